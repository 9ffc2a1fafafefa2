#include "planner/shell/uPlannerRun.h"

#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "planner/data/uDBWarmUp.h"
#include "planner/data/uErrorLog.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uSplashScreen.h"
#include "planner/shell/uVelmoraApp.h"
#include "platform/fb/FbPrivateRoot.h"
#include "platform/os/KXTerminationSignals.h"

#include <QMessageBox>

namespace {

// How long the end may take: after a termination signal the whole orderly
// end (a run stopping, settings saved, the database detached), after the
// event loop the detach alone. Past that the program logs it and ends anyway;
// committed work is on disk and the system frees the engine's locks.
constexpr int kEndAfterSignalMs = 8000;
constexpr int kDetachMs = 5000;

void ArmWatchdog(int ms, const QString &what)
{
    const QString log = ErrorLogFileName();
    kxos::ArmEndWatchdog(ms, 1, [log, what, ms] {
        WriteErrorLogFile(log, PlaceCodeText(0) + QStringLiteral("  ") + what
                                   + QStringLiteral(" nie zakończyło się w ciągu %1 s; program zakończono bez czekania.")
                                         .arg(ms / 1000));
    });
}

void EndBySignal()
{
    static bool armed = false;
    if (!armed) {
        armed = true;
        ArmWatchdog(kEndAfterSignalMs, QStringLiteral("Zamykanie programu po sygnale zakończenia"));
    }
    if (fMain)
        fMain->TerminateBySignal();
    else
        kxapp::Terminate();
}

} // namespace

int RunPlanner(TVelmoraApplication &app, const std::function<void(const char *)> &step)
{
    const auto reached = [&step](const char *stage) {
        if (step)
            step(stage);
    };
    kx::InstallPolishTranslations(app);
    kxos::WatchTerminationSignals([](int) { EndBySignal(); });
    QCoreApplication::setApplicationName(QStringLiteral("Velmora RQ+"));
    // A start without the installer's lay-out still has its folders.
    LayOutUserDataFolder();
    fb::UsePrivateRoot(QCoreApplication::applicationDirPath());
    QString lockError;
    if (fb::UsePrivateLockFolder(&lockError).isEmpty()) {
        WriteErrorLog(PlaceCodeText(0) + QStringLiteral("  ") + lockError);
        QMessageBox::critical(nullptr, QStringLiteral("Błąd"),
                              QStringLiteral("Nie można użyć folderu blokad bazy danych %1. "
                                             "Usuń ten folder albo wskaż inny w zmiennej FIREBIRD_LOCK.")
                                  .arg(lockError));
        return 1;
    }

    fSplashScreen = new TfSplashScreen;
    fSplashScreen->show();
    QCoreApplication::processEvents();
    reached("splash shown");
    try {
        CreateProgramWindows(QCoreApplication::arguments().mid(1));
    } catch (...) {
        delete fSplashScreen;
        fSplashScreen = nullptr;
        throw;
    }
    reached("windows created");
    // The database engine gets ready while the splash window keeps its second.
    TDatabaseWarmUp warmUp;
    if (!kxapp::Terminated())
        warmUp.Start();
    fSplashScreen->FormHide();
    delete fSplashScreen;
    fSplashScreen = nullptr;
    warmUp.Wait();
    reached("splash hidden");

    // The start-up runs from the loop once the window shows. After a second
    // instance's notice its first dialog closes at once and the loop ends.
    fMain->show();
    reached("main window shown");
    const int rc = app.exec();
    ArmWatchdog(kDetachMs, QStringLiteral("Zamykanie połączenia z bazą danych"));
    FreeProgramWindows();
    return rc;
}
