// The version gate and the two upgrade scripts on real embedded databases:
// a version-1 database (the creation script without what the upgrades add)
// reaches version 4, and running the upgrades again changes nothing.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowBoxes.h"
#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uScriptRunner.h"
#include "planner/data/uSessionState.h"
#include "planner/access/uVersionGate.h"
#include "velmora_config.h"

#include <QtTest>

namespace {

// Ends in a slash because upgradeScript and missingScriptOfVersionFour append the file name
// directly. Tests that point ScriptFolder elsewhere add the slash themselves for the same reason.
QString scriptsDir()
{
    return TestSupport::binDir() + QStringLiteral("/data/");
}

// The tests compare this text whole with what the dialog shows, so a reworded message in the
// program has to be changed here too. question(2) asks about version x.2.
QString question(int n)
{
    return QStringLiteral("Baza danych na której pracuje program nie została jeszcze zaktualizowana do wersji x.%1. "
                          "Czy zaktualizować ją teraz? Podczas aktualizacji bazy upewnij się, że żaden z "
                          "użytkowników nie pracuje z programie Velmora. Czy kontynuować aktualizację?")
        .arg(n);
}

// The message expected straight after a question that was answered yes and whose script moved the
// version. It is compared whole, like question().
QString upgraded(int n)
{
    return QStringLiteral("Baza danych została zaktualizowana poprawnie do wersji x.%1.").arg(n);
}

// Expected when a script breaks off, and also when it runs to its end but leaves the version too
// low.
const QString kFailed =
    QStringLiteral("Aktualizacja bazy zakończyła się niepowodzeniem. Program zostanie zamknięty.");
// Expected after question() when the answer is no. It tells a refused upgrade from a failed one,
// which shows kFailed.
const QString kRefused = QStringLiteral("Baza danych nie została zaktualizowana. Ta wersja programu nie może "
                                        "pracować z niezaktualizowaną bazą. Program zostanie zamknięty.");

// Everything the schema is made of, in a form that two databases can be
// compared by: columns with their types in order, indices, procedures,
// generators, and the system parameters.
QStringList schema(TestSupport::Sql &s)
{
    QStringList out;
    // Types live in RDB$FIELDS, reached through RDB$FIELD_SOURCE. The position is used for sorting
    // but not selected, so two databases match when their columns stand in the same order,
    // whatever the position numbers are. The COALESCE is there because the system flag of a user's
    // object may be null.
    out << s.rows("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
                  "F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG "
                  "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                  "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                  "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                  "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
    // One row for each segment, so an index over two columns gives two rows in segment order. The
    // index name is part of the row, so an upgrade has to create an index under the same name as
    // the creation script does.
    out << s.rows("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, S.RDB$FIELD_NAME, I.RDB$UNIQUE_FLAG "
                  "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                  "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, S.RDB$FIELD_POSITION");
    // Procedures and generators are compared by name alone. A changed procedure body does not show
    // up as a difference here.
    out << s.rows("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    out << s.rows("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // These are rows, not structure, but they belong to the comparison: an upgrade that forgets to
    // add a parameter, or records another version number, makes the two lists differ.
    out << s.rows("SELECT ID, IVALUE FROM SYSTEMPARAMS ORDER BY ID");
    return out;
}

// Reads two tables that makeVersionOne drops, so it can be called on such a database only after
// the upgrades have brought them back. Sorting by the first two columns keeps the row order the
// same between two readings.
QStringList data(TestSupport::Sql &s)
{
    QStringList out;
    for (const char *t : {"EMPLOYEES", "EMPLOYEESSETTINGS", "USERS", "GLOBALNOTES", "EMPLOYEECONSTDAYS",
                          "SYSTEMPARAMS"})
        out << s.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
    return out;
}

// Upgrade script text as lines, and the scrambled file of a made-up script.
QStringList upgradeScript(int n)
{
    // Takes the text from the installed scripts folder, whatever ScriptFolder is set to at the
    // moment. The number goes into the name after "10", so 2 gives fb_update102.dat.
    QStringList lines;
    LoadScriptFile(scriptsDir() + QStringLiteral("fb_update10%1.dat").arg(n), lines);
    return lines;
}

// Encodes to Windows-1250 first and scrambles the bytes after that, so that the gate can load the
// result like an installed script. The text needs its own separator lines, because a statement is
// run when its separator is reached.
void writeScript(const QString &fileName, const QString &text)
{
    QFile f(fileName);
    // A failed check leaves this helper, not the test that called it. The test is marked as failed
    // but still runs on without the script.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(EncryptString(cp1250::encode(text), velmora::config::streamKey));
}

} // namespace

// Drives checkDBVersion and ExecuteScript against database files made for each case. A test makes
// a database with makeFresh or makeVersionOne, connects the data module to it, queues the answers
// for the dialogs and calls the gate. It then checks three traces: the dialogs recorded by
// m_dialogs, the log lines added since init, and the database itself, read through a separate
// connection. The database in m_fresh is the model that upgraded schemas are compared with.
// fManageDB, EmployeeMode and the connection are shared by the tests, so init puts the first two
// back and each test connects anew.
class TestVersionGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before each test function and again before each data row, so the rows of
    // one table do not see each other's dialogs or log lines.
    void init();

    void scriptsFollowTheRunnerRules_data();
    void scriptsFollowTheRunnerRules();
    void versionOneReachesFour();
    void secondRunChangesNothing();
    void halfUpgradedDatabase_data();
    void halfUpgradedDatabase();
    void gateAnswers_data();
    void gateAnswers();
    void employeeLoginIsRefused();
    void missingScriptOfVersionFour();
    void scriptThatDoesNotRecordTheVersion();
    void failingScript();
    void versionUnreadable();

private:
    // Returns the path of the new file and leaves the data module's connection alone; the caller
    // has to call connectTo before using the gate.
    QString makeVersionOne(const QString &name);
    QString makeFresh(const QString &name);
    void connectTo(const QString &path);
    QString logAdded();

    TestSupport::DataModuleFixture m_fx;   // no database of its own
    // The whole error log as it stood when the current test began; logAdded uses its length as the
    // starting point.
    QString m_log;
    // Path of the reference database. secondRunChangesNothing runs the upgrades on it as well, and
    // halfUpgradedDatabase still compares with it afterwards, so no test may leave its schema
    // changed.
    QString m_fresh;
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    // Points into the object owned by m_boxes and is not deleted on its own.
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestVersionGate::initTestCase()
{
    QString error;
    // The empty path opens the module without a database; connectTo supplies one in each test.
    QVERIFY2(m_fx.open(QString(), &error), qPrintable(error));
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    // The tests steer the gate through this global object: the ScriptFolder set on it decides
    // which upgrade scripts checkDBVersion finds.
    fManageDB = new TfManageDB;
    m_fresh = makeFresh(QStringLiteral("fresh"));
}

void TestVersionGate::cleanupTestCase()
{
    delete fManageDB;
    fManageDB = nullptr;
    m_fx.close();
    // Cleared before the reset below, which destroys the driver it points to.
    m_dialogs = nullptr;
    m_boxes.reset();
}

void TestVersionGate::init()
{
    m_dialogs->clear();
    // Some tests set this to a temporary folder that is deleted when they end, so the next test
    // must not inherit it.
    fManageDB->ScriptFolder = scriptsDir();
    // employeeLoginIsRefused leaves this true, and the gate would then refuse to upgrade in
    // whichever test runs next.
    EmployeeMode = false;
    m_log = TestSupport::errorLog(m_fx.userData());
}

QString TestVersionGate::logAdded()
{
    // Works as long as the log only grows during a test. With 300 characters at init and 420 now,
    // the last 120 are returned; with nothing added the result is empty.
    return TestSupport::errorLog(m_fx.userData()).mid(m_log.size());
}

void TestVersionGate::connectTo(const QString &path)
{
    // A failed check here ends connectTo but not its caller, so the test goes on and reports
    // further failures after this one.
    QVERIFY(myDataBase->ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
}

QString TestVersionGate::makeFresh(const QString &name)
{
    // The name becomes the file name in the fixture's folder, so each test, and each data row, has
    // to pass a name of its own.
    const QString path = m_fx.dir().path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    QString error;
    // A failure is only printed and the path is returned all the same, so it shows up later, in
    // the test that tries to use the database.
    if (!TestSupport::createDatabase(path, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

// The creation script's schema without what the two upgrades add, with a few
// rows that the upgrades must keep.
QString TestVersionGate::makeVersionOne(const QString &name)
{
    const QString path = makeFresh(name);
    // A connection of its own, closed on return, so the data module later connects to a file that
    // already has the version-1 schema.
    TestSupport::Sql s(path);
    s.exec("DROP TABLE GLOBALNOTES");
    s.exec("DROP TABLE EMPLOYEECONSTDAYS");
    // The upgrades have to bring back these columns, and at the right place among the others,
    // since schema() lists columns in order.
    s.exec("ALTER TABLE EMPLOYEESSETTINGS DROP MATERNITYDAYS, DROP UNPAIDDAYS, DROP SICKDAYS");
    s.exec("DELETE FROM SYSTEMPARAMS WHERE ID = 'ALLOWEMPLLOGIN'");
    // The number must go back together with the schema. Left at 4, it would let the gate pass
    // without running a script.
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'DBUPDATEDTO'");
    // The surname has a Polish letter, so the check in versionOneReachesFour also shows that text
    // survives the upgrade.
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, ACT) VALUES ('P1', 'Wróbel', 'Ala', -1, 'T')");
    // The four day counts are all different (3, 26, 2, 1), so a value that lands in a neighbouring
    // column is noticed.
    s.exec("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS, OTHERDAYS, "
           "OTHERDESCR, CHECKSUM) VALUES (2024, 'P1', 3, 26, 2, 1, 'inne', 7)");
    return path;
}

void TestVersionGate::scriptsFollowTheRunnerRules_data()
{
    QTest::addColumn<int>("version");
    // The upgrade steps are 2 and 4. There is no row for 3, and a database at version 3 is taken
    // to 4 by the script for 4.
    QTest::newRow("2") << 2;
    QTest::newRow("4") << 4;
}

void TestVersionGate::scriptsFollowTheRunnerRules()
{
    QFETCH(int, version);
    const QStringList lines = upgradeScript(version);
    QVERIFY(!lines.isEmpty());
    // Every statement ends with a separator line, none is empty, no statement
    // line holds a separator, and the last statement records the version.
    QVERIFY(lines.last().contains("/*"));
    QStringList statement;
    QStringList statements;
    for (const QString &l : lines) {
        // The mark counts anywhere in the line, not just at its start, as it does for the script
        // runner. The lines gathered so far then form one statement.
        if (l.contains("/*")) {
            // The runner fails on a separator with nothing before it, so two separators in a row
            // would stop an upgrade half-way.
            QVERIFY2(!statement.join("").trimmed().isEmpty(), qPrintable(l));
            statements << statement.join("\n");
            statement.clear();
        } else {
            statement << l;
        }
    }
    for (const QString &st : statements) {
        QStringList names;
        fb::RewriteParams(st, &names);   // throws on a stray colon
        // Nothing supplies parameter values when a script is run, so a name found here means a
        // colon that would be taken for a parameter.
        QVERIFY2(names.isEmpty(), qPrintable(st));
    }
    // The last statement has to hold both forms: the list of values for a database without the
    // row, and the SET for one that has it. Because it comes last, a run that stops earlier leaves
    // the old number and the gate asks again.
    QVERIFY(statements.last().contains(QStringLiteral("'DBUPDATEDTO', %1").arg(version)));
    QVERIFY(statements.last().contains(QStringLiteral("SET IVALUE = %1").arg(version)));
}

void TestVersionGate::versionOneReachesFour()
{
    const QString path = makeVersionOne(QStringLiteral("v1"));
    connectTo(path);
    // One answer for each question; the two success messages take none.
    m_dialogs->answers = {true, true};
    // Each call does one step, so the order matters: the script for 4 expects what the script for
    // 2 has made.
    QVERIFY(checkDBVersion(2));
    QVERIFY(checkDBVersion(4));
    QCOMPARE(m_dialogs->texts(), QStringList({question(2), upgraded(2), question(4), upgraded(4)}));
    QCOMPARE(m_dialogs->seen[0].caption, QStringLiteral("Uwaga"));
    QCOMPARE(m_dialogs->seen[1].caption, QStringLiteral("Informacja"));
    const QString log = logAdded();
    QVERIFY(log.contains("[2000001935]  Start aktualizacji do wersji x.2."));
    QVERIFY(log.contains("[2000001935]  Start aktualizacji do wersji x.4."));
    // Once for each of the two steps.
    QCOMPARE(log.count("[2000001941]  Aktualizacja zakonczona sukcesem."), 2);

    TestSupport::Sql upgradedDb(path);
    TestSupport::Sql freshDb(m_fresh);
    // Covers the system parameters too, so this also proves that the version is 4 and that the
    // deleted ALLOWEMPLLOGIN row is back with its initial value.
    QCOMPARE(schema(upgradedDb), schema(freshDb));
    // Rows kept; the new columns are empty.
    QCOMPARE(upgradedDb.rows("SELECT IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS, MATERNITYDAYS, "
                             "UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM FROM EMPLOYEESSETTINGS"),
             QStringList{"P1|3|26|2||||1|inne|7"});
    QCOMPARE(upgradedDb.value("SELECT SURNAME FROM EMPLOYEES"), QStringLiteral("Wróbel"));
    // The planner works on it: the notes mirror and the login check.
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {QStringLiteral("n%1").arg(n), QString(), QString()};
    // Writes to GLOBALNOTES, which version 1 did not have.
    QVERIFY(myDataBase->SaveGlobalNotes());
    QList<TmyDataBase::TSummaryRow> summary;
    // 2024 is the year of the settings row that makeVersionOne stored for P1, hence one row in the
    // result.
    QVERIFY(myDataBase->ReadSummary({2024, 0, QString()}, summary));
    QCOMPARE(summary.size(), 1);
    QVERIFY(myDataBase->CheckLogin(QString::fromUtf8(velmora::config::adminLogin),
                                   QString::fromUtf8(velmora::config::adminPassword)));
    // A second start asks nothing.
    m_dialogs->clear();
    QVERIFY(checkDBVersion(2));
    QVERIFY(checkDBVersion(4));
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestVersionGate::secondRunChangesNothing()
{
    const QString path = makeVersionOne(QStringLiteral("twice"));
    connectTo(path);
    // Runs the scripts directly. Through the gate the second round would be skipped, because the
    // version would already be high enough.
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(2)));
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(4)));
    QStringList schemaOnce, dataOnce;
    {
        // The block ends this connection before the scripts run again; the second reading uses a
        // new one.
        TestSupport::Sql s(path);
        schemaOnce = schema(s);
        dataOnce = data(s);
    }
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(2)));
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(4)));
    TestSupport::Sql s(path);
    QCOMPARE(schema(s), schemaOnce);
    QCOMPARE(data(s), dataOnce);
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"), QStringLiteral("4"));
    // Version 2's script never lowers a later version.
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(2)));
    // The database is at 4 here, so the statement that records version 2 must leave a higher
    // number as it is.
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"), QStringLiteral("4"));
    // On a database made new they change nothing either.
    connectTo(m_fresh);
    // The creation script already contains everything the upgrades add, so each of their
    // statements has to cope with finding its work done.
    TestSupport::Sql f(m_fresh);
    const QStringList freshSchema = schema(f);
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(2)));
    QVERIFY(fManageDB->ExecuteScript(upgradeScript(4)));
    QCOMPARE(schema(f), freshSchema);
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestVersionGate::halfUpgradedDatabase_data()
{
    QTest::addColumn<int>("version");
    // Counts separators, which is the same as counting statements, since each statement ends with
    // one.
    QTest::addColumn<int>("statementsRun");
    QTest::newRow("2 after 1 statement") << 2 << 1;
    QTest::newRow("2 after 2 statements") << 2 << 2;
    QTest::newRow("4 after 1 statement") << 4 << 1;
    QTest::newRow("4 after 3 statements") << 4 << 3;
    QTest::newRow("4 after 5 statements") << 4 << 5;
}

void TestVersionGate::halfUpgradedDatabase()
{
    QFETCH(int, version);
    QFETCH(int, statementsRun);
    const QString path = makeVersionOne(QStringLiteral("half%1_%2").arg(version).arg(statementsRun));
    connectTo(path);
    if (version == 4)
        QVERIFY(fManageDB->ExecuteScript(upgradeScript(2)));
    // A run that stopped part-way: only the first statements are in.
    QStringList part;
    // The count goes up only on separator lines, because the && tests for the mark first. The
    // separator itself is copied before the loop stops; without it the runner would ignore the
    // last statement. For 4 and 3 the part ends with the third separator of the script.
    int seen = 0;
    for (const QString &l : upgradeScript(version)) {
        part << l;
        if (l.contains("/*") && ++seen == statementsRun)
            break;
    }
    QVERIFY(fManageDB->ExecuteScript(part));
    // In the rows for version 4 the first call passes without a question, as script 2 has been run
    // in full, so one of the answers is left over.
    m_dialogs->answers = {true, true};
    QVERIFY(checkDBVersion(2));
    QVERIFY(checkDBVersion(4));
    // The gate runs the script again from its first statement, so statements already carried out
    // must not make it fail.
    QVERIFY(!m_dialogs->texts().contains(kFailed));
    TestSupport::Sql s(path);
    TestSupport::Sql f(m_fresh);
    QCOMPARE(schema(s), schema(f));
}

void TestVersionGate::gateAnswers_data()
{
    QTest::addColumn<QString>("version");   // "" = no DBUPDATEDTO row
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("texts");
    // One line that must be among those added to the log; empty means that the log is not checked.
    QTest::addColumn<QString>("logLine");
    // In the rows that pass, the answer is set to no although no question is expected. If the gate
    // did ask, the result would turn false and the row would fail.
    QTest::newRow("4 passes 2") << "4" << 2 << false << true << QStringList{} << "";
    QTest::newRow("4 passes 4") << "4" << 4 << false << true << QStringList{} << "";
    // A newer database is accepted: the gate wants at least the required version, not exactly that
    // one.
    QTest::newRow("7 passes 4") << "7" << 4 << false << true << QStringList{} << "";
    QTest::newRow("3 passes 2") << "3" << 2 << false << true << QStringList{} << "";
    QTest::newRow("3 asks for 4, refused") << "3" << 4 << false << false << QStringList{question(4), kRefused}
                                           << "[2000001091]  Administrator nie wyrazil zgody na zaktualizowanie bazy.";
    // A missing row counts as a version that is too old, not as an error.
    QTest::newRow("no row asks for 2, refused") << "" << 2 << false << false << QStringList{question(2), kRefused}
                                                << "[2000001091]  Administrator nie wyrazil zgody na zaktualizowanie bazy.";
    // The database is a fresh one with just the number set back, so the script runs over a schema
    // that is already complete.
    QTest::newRow("3 asks for 4, done") << "3" << 4 << true << true << QStringList{question(4), upgraded(4)}
                                        << "[2000001941]  Aktualizacja zakonczona sukcesem.";
    QTest::newRow("no row upgraded to 2") << "" << 2 << true << true << QStringList{question(2), upgraded(2)}
                                          << "[2000001935]  Start aktualizacji do wersji x.2.";
}

void TestVersionGate::gateAnswers()
{
    QFETCH(QString, version);
    QFETCH(int, required);
    QFETCH(bool, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, texts);
    QFETCH(QString, logLine);
    // The row's name becomes part of the file name, without blanks and commas: "3 asks for 4,
    // refused" gives gate3asksfor4refused.fdb.
    const QString path = makeFresh(QStringLiteral("gate%1").arg(QTest::currentDataTag()).remove(' ').remove(','));
    TestSupport::Sql s(path);
    if (version.isEmpty())
        s.exec("DELETE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'");
    else
        s.exec("UPDATE SYSTEMPARAMS SET IVALUE = ? WHERE ID = 'DBUPDATEDTO'", {version.toInt()});
    connectTo(path);
    m_dialogs->answers = {answer};
    QCOMPARE(checkDBVersion(required), result);
    QCOMPARE(m_dialogs->texts(), texts);
    if (!logLine.isEmpty())
        QVERIFY(logAdded().contains(logLine));
    // Limited to rows where an upgrade took place. Version 7 passes 4 as well, and its number must
    // stay 7.
    if (result && !texts.isEmpty())
        QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'").toInt(), required);
    if (!result)   // nothing was run
        QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"),
                 version.isEmpty() ? QStringLiteral("<none>") : version);
}

void TestVersionGate::employeeLoginIsRefused()
{
    const QString path = makeVersionOne(QStringLiteral("employee"));
    connectTo(path);
    EmployeeMode = true;
    QTemporaryDir noScripts;   // the refusal reads no script
    fManageDB->ScriptFolder = noScripts.path() + QStringLiteral("/");
    QVERIFY(!checkDBVersion(2));
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("Baza danych na której pracuje program nie została jeszcze zaktualizowana do "
                                        "wersji x.2. Operację tą może wykonać tylko administrator logując się do "
                                        "programu (użytkownik: \"")
                         + QString::fromUtf8(velmora::config::adminLogin)
                         + QStringLiteral("\"). Program zostanie zamknięty.")});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Uwaga"));
    QCOMPARE(m_dialogs->count("question"), 0);
    QVERIFY(logAdded().contains("[2000001090]  Baza moze byc zaktualizowana tylko przez administratora."));
    // This is the code logged when a script cannot be loaded. The folder is empty, so its absence
    // shows that the refusal came before any attempt to load.
    QVERIFY(!logAdded().contains("[0000142053]"));
}

void TestVersionGate::missingScriptOfVersionFour()
{
    const QString path = makeVersionOne(QStringLiteral("missing4"));
    connectTo(path);
    QTemporaryDir scripts;
    // With just the first script in the folder, the step to 2 works and the step to 4 has nothing
    // to load.
    QVERIFY(QFile::copy(scriptsDir() + "fb_update102.dat", scripts.path() + "/fb_update102.dat"));
    fManageDB->ScriptFolder = scripts.path() + QStringLiteral("/");
    m_dialogs->answers = {true, true};
    QVERIFY(checkDBVersion(2));
    QVERIFY(!checkDBVersion(4));
    // The question for 4 still appears, so the script is looked for after the user has agreed.
    QCOMPARE(m_dialogs->texts(),
             QStringList({question(2), upgraded(2), question(4),
                          QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: Wystąpił błąd podczas "
                                         "wczytywania skryptów SQL.")}));
    QVERIFY(logAdded().contains("[0000142053]  Wystąpił błąd podczas wczytywania skryptów SQL."));
    TestSupport::Sql s(path);
    // The finished step to 2 is kept when the next one fails.
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"), QStringLiteral("2"));
}

void TestVersionGate::scriptThatDoesNotRecordTheVersion()
{
    const QString path = makeVersionOne(QStringLiteral("norecord"));
    connectTo(path);
    QTemporaryDir scripts;
    // Runs fine, but leaves the version where it was.
    writeScript(scripts.path() + "/fb_update102.dat",
                "UPDATE SYSTEMPARAMS SET IVALUE = IVALUE WHERE ID = 'DBUPDATEDTO'\r\n/* 1 */\r\n");
    fManageDB->ScriptFolder = scripts.path() + QStringLiteral("/");
    m_dialogs->answers = {true};
    // The statement succeeds, but the version is still 1 afterwards. The gate judges by the number
    // in the database, not by the script having run without an error.
    QVERIFY(!checkDBVersion(2));
    QCOMPARE(m_dialogs->texts(), QStringList({question(2), kFailed}));
    QCOMPARE(m_dialogs->seen.last().caption, QStringLiteral("Błąd"));
    QVERIFY(logAdded().contains("[2000001936]  Aktualizacja nie powiodla sie."));
    QVERIFY(!logAdded().contains("[2000001941]"));
}

void TestVersionGate::failingScript()
{
    const QString path = makeVersionOne(QStringLiteral("failing"));
    connectTo(path);
    QTemporaryDir scripts;
    writeScript(scripts.path() + "/fb_update102.dat",
                "CREATE TABLE GLOBALNOTES (IDNOTE INTEGER)\r\n/* 1 */\r\n"
                "ALTER TABLE NOSUCHTABLE ADD X INTEGER\r\n/* 2 */\r\n"
                "UPDATE SYSTEMPARAMS SET IVALUE = 2 WHERE ID = 'DBUPDATEDTO'\r\n/* 3 */\r\n");
    fManageDB->ScriptFolder = scripts.path() + QStringLiteral("/");
    m_dialogs->answers = {true};
    QVERIFY(!checkDBVersion(2));
    QCOMPARE(m_dialogs->texts(), QStringList({question(2), kFailed}));
    const QString log = logAdded();
    // Six is also the step that the runner's own tests expect when a statement fails.
    QVERIFY(log.contains("[0000131936]  log:6 "));
    QVERIFY(log.contains("[2000001936]  Aktualizacja nie powiodla sie."));
    TestSupport::Sql s(path);
    // The statement before the failure stays committed; the version does not move.
    QCOMPARE(s.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'GLOBALNOTES'"),
             QStringLiteral("1"));
    // The third statement would have set 2, but the run ended at the second.
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"), QStringLiteral("1"));
}

void TestVersionGate::versionUnreadable()
{
    const QString path = makeFresh(QStringLiteral("noparams"));
    {
        // Closed before connectTo, so the table is gone by the time the gate looks for it.
        TestSupport::Sql s(path);
        s.exec("DROP TABLE SYSTEMPARAMS");
    }
    connectTo(path);
    // The failed read becomes a false result and one message. An unreadable version is not treated
    // like a missing row, which would bring up the question.
    QVERIFY(!checkDBVersion(2));
    QCOMPARE(m_dialogs->seen.size(), 1);
    QVERIFY(m_dialogs->seen.first().text.startsWith("Wystąpił nieoczekiwany błąd. Orginalny komunikat: "));
    QVERIFY(logAdded().contains("[0000131904]"));
    QCOMPARE(m_dialogs->count("question"), 0);
}

// The dialogs need a full application object, which this macro creates and the guiless one does
// not.
QTEST_MAIN(TestVersionGate)
#include "tst_versiongate.moc"
