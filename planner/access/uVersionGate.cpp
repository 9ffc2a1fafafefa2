/*
 * Lets the program go on only with a database whose recorded schema version has reached N,
 * offering the administrator an upgrade when it has not. Control runs straight down
 * checkDBVersion: a database that is new enough goes directly to acceptDatabase, while an older
 * one passes the login check, the question, the loading and running of the script, and a second
 * reading of the version. Both successful paths end in acceptDatabase, so stored clear passwords
 * are hashed with or without an upgrade. The code uses the global database module, the database
 * window and the two message forms without testing them, so they must exist before the call.
 */
#include "planner/access/uVersionGate.h"

#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "foundation/uInfoForm.h"
#include "planner/access/uManageDB.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uScriptRunner.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"
#include "planner/ui/uErrorBox.h"

namespace {

// The recorded schema version: -1 when the row is missing. False (after the
// error box) when it cannot be read.
bool readVersion(int &version)
{
    return myDataBase->ReadDbVersion(version).IsDone();
}

// Every database the gate lets through keeps no password in clear: what the
// older program stored is replaced by its hash (only the number is logged).
bool acceptDatabase()
{
    int count = 0;
    // A failure here refuses the database even though its schema version is right.
    if (!myDataBase->HashClearPasswords(count))
        return false;
    // The count stays 0 once every stored password is a hash, so later starts add no log line.
    if (count > 0)
        WriteErrorLog(QStringLiteral("[2000001942]  Zastapiono hasla jawne ich skrotami: ")
                      + QString::number(count) + QLatin1Char('.'));
    return true;
}

QString olderText(int N)
{
    return QStringLiteral("Baza danych na której pracuje program nie została jeszcze zaktualizowana "
                          "do wersji x.")
        + QString::number(N);
}

} // namespace

bool checkDBVersion(int N)
{
    int version = -1;
    if (!readVersion(version))
        return false;
    // A database newer than N is accepted too. A missing version row reads as -1, so with N = 7
    // both -1 and 6 go on to the upgrade, while 7 and 8 are accepted here.
    if (version >= N)
        return acceptDatabase();

    // Tested before the question, so that an employee login is told to call the administrator and
    // is not offered the upgrade.
    if (EmployeeMode) {
        infoForm->ShowInfo(QStringLiteral("Uwaga"),
                           olderText(N)
                               + QStringLiteral(". Operację tą może wykonać tylko administrator logując się "
                                                "do programu (użytkownik: \"")
                               + QString::fromUtf8(velmora::config::adminLogin)
                               + QStringLiteral("\"). Program zostanie zamknięty."));
        WriteErrorLog(QStringLiteral("[2000001090]  Baza moze byc zaktualizowana tylko przez administratora."));
        return false;
    }

    if (!questionForm->Ask(QStringLiteral("Uwaga"),
                           olderText(N)
                               + QStringLiteral(". Czy zaktualizować ją teraz? Podczas aktualizacji bazy "
                                                "upewnij się, że żaden z użytkowników nie pracuje z programie "
                                                "Velmora. Czy kontynuować aktualizację?"))) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Baza danych nie została zaktualizowana. Ta wersja programu nie "
                                          "może pracować z niezaktualizowaną bazą. Program zostanie zamknięty."));
        WriteErrorLog(QStringLiteral("[2000001091]  Administrator nie wyrazil zgody na zaktualizowanie bazy."));
        return false;
    }

    WriteErrorLog(QStringLiteral("[2000001935]  Start aktualizacji do wersji x.") + QString::number(N)
                  + QStringLiteral("."));

    QStringList script;
    // N follows the 10 directly: N = 7 gives fb_update107.dat. ScriptFolder is joined as it
    // stands, so it has to end with a separator.
    const QString fileName = fManageDB->ScriptFolder + QStringLiteral("fb_update10") + QString::number(N)
        + QStringLiteral(".dat");
    if (!LoadScriptFile(fileName, script)) {
        ShowError(QStringLiteral("Wystąpił błąd podczas wczytywania skryptów SQL."), true, 142053);
        return false;
    }

    bool done = fManageDB->ExecuteScript(script);
    if (done) {
        // The script must have recorded the version it brings the database to.
        int after = -1;
        // The version is compared only when the second reading worked; a failed reading counts as
        // a failed upgrade.
        done = readVersion(after) && after >= N;
    }
    if (done) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Baza danych została zaktualizowana poprawnie do wersji x.")
                               + QString::number(N) + QStringLiteral("."));
        WriteErrorLog(QStringLiteral("[2000001941]  Aktualizacja zakonczona sukcesem."));
        return acceptDatabase();
    }
    infoForm->ShowInfo(QStringLiteral("Błąd"),
                       QStringLiteral("Aktualizacja bazy zakończyła się niepowodzeniem. Program zostanie "
                                      "zamknięty."));
    WriteErrorLog(QStringLiteral("[2000001936]  Aktualizacja nie powiodla sie."));
    return false;
}
