// An office sharing one database through a Firebird server: a private server
// on a loopback port, the database window creating the database at a server
// location, two planner processes writing and reading at once, a duplicate
// key met by both, a write waiting on the other's lock, and the archiver's
// backup and restore of the server's database.

#include "tests/support/DbFixture.h"
#include "tests/support/FbServer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowBoxes.h"
#include "tests/server/PlannerProcess.h"
#include "archiver/uArchiwizacja.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uErrorLog.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uManageDB.h"
#include "platform/fb/FbConnectionLost.h"
#include "velmora_config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextStream>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Both box texts are compared whole with what the dialog driver recorded, so a change of wording
// in the program, even of one letter, has to be made here as well.
const QString kCreated = QStringLiteral("Baza danych została utworzona. Możesz rozpocząć już pracę z programem.");
const QString kOpenFailed = QStringLiteral(
    "Nie udało się połączyć z bazą danych. Sprawdź czy podana lokalizacja, użytkownik i hasło są poprawne. "
    "Sprawdź też czy zainstalowano i uruchomiono serwer baz danych Firebird. Format lokalizacji, np. "
    "IP_SERWERA:C:\\katalog\\baza.fdb");


} // namespace

// Qt Test runs the slots in the order they are declared, and they build on each other's rows: A01
// is added by twoPlannersShareTheDatabase, renamed by waitingWriteTimesOut and looked for under
// the new surname after the restore. A slot moved or run alone will not find the data it expects.
class TestServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_userData;
    TestSupport::FbServer m_server;
    // Owns the dialog driver that m_dialogs points into, so m_dialogs must not be used once this
    // is reset.
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    TestSupport::ModalDriver *m_dialogs = nullptr;
    QString m_path;       // the database file on the server
    QString m_location;   // and its location
    // Two child processes driven by tab-separated commands. The slots use send and read apart when
    // both must be at work together, and ask when a command and its answer belong in one step.
    Planner m_a, m_b;

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        QVERIFY(m_dir.isValid());
        m_userData = TestSupport::makeUserData(m_dir);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qputenv("VELMORA_REGISTRY", QFile::encodeName(m_dir.path() + QStringLiteral("/no-registry.ini")));
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(QStringLiteral("cannot start a Firebird server: ") + error));
        m_boxes = std::make_unique<TestSupport::WindowBoxes>();
        m_dialogs = &m_boxes->driver();
        myDataBase = new TmyDataBase;
        fManageDB = new TfManageDB;
        fManageDB->ScriptFolder = TestSupport::binDir() + QStringLiteral("/data/");
        // The lambda captures nothing and reads the global myDataBase at the time of the call, so
        // the module has to exist whenever the window connects. That is why it is made before
        // fManageDB and deleted after it.
        fManageDB->ConnectMain = [](const QString &l, const QString &u, const QString &p) {
            return myDataBase->ConnectDatabase(l, u, p);
        };
        // The plain path serves the checks on the file itself; connections go through m_location,
        // which leads to the same file by way of the server.
        m_path = m_server.dataDir() + QStringLiteral("/biuro.fdb");
        m_location = m_server.location(m_path);
    }

    // After a full run the planners have already quit and the server is already stopped, so quit
    // and stop are called here a second time and must put up with that. The planners go before the
    // server, so neither is still attached when it stops.
    void cleanupTestCase()
    {
        m_a.quit();
        m_b.quit();
        delete fManageDB;
        fManageDB = nullptr;
        delete myDataBase;
        myDataBase = nullptr;
        m_dialogs = nullptr;
        m_boxes.reset();
        m_server.stop();
        QVERIFY(!m_server.running());
    }

    // Checks the values a new module starts with, without a connection. The time-out slots further
    // down shorten the wait in the second planner only.
    void writesWaitThirtySecondsAtMost()
    {
        TmyDataBase db;
        QCOMPARE(db.LockTimeout(), 30);
        QCOMPARE(db.DBFMySqlTransaction.lockTimeout(), 30);
        QCOMPARE(db.DBFGetKeyTransaction.lockTimeout(), 30);
    }

    void createAtServerLocation()
    {
        fManageDB->show();
        QVERIFY(QTest::qWaitForWindowExposed(fManageDB));
        fManageDB->crName->setText(m_location);
        fManageDB->crUser->setText(user());
        fManageDB->crPassword->setText(password());
        // The click is handled before mouseClick returns, the message box included, so the
        // recorded texts can be compared on the next line without waiting.
        QTest::mouseClick(fManageDB->SpeedButton1, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(), QStringList{kCreated});
        QVERIFY(!fManageDB->isVisible());
        // The server made the file; the planner is connected through it.
        QVERIFY(QFileInfo(m_path).isFile());
        QCOMPARE(DBLocation, m_location);
        QVERIFY(myDataBase->FBDataBase.connected());
        QCOMPARE(myDataBase->FBDataBase.databaseName(), m_location);
        QVERIFY(TestSupport::errorLog(m_userData).contains(QStringLiteral("db created:") + m_location));
        TestSupport::Sql check(m_location);
        // The database file lies on this same machine, so a successful query alone would not show
        // how it was reached. The protocol column is null for an embedded attachment and names TCP
        // for one that came over the network.
        QCOMPARE(check.value(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                            "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
                 QStringLiteral("TCPv4"));
        QVERIFY(check.value(QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt() > 0);
        // The stored settings bring the same location back.
        DBLocation.clear();
        // DBLocation was emptied just before, so the match below shows that the value was read
        // from the settings and not left over from the window.
        QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
        QCOMPARE(DBLocation, m_location);
    }

    void wrongPasswordIsRefusedByTheServer()
    {
        // The list still holds the box from the creation, and the comparison below is with the
        // whole list, so it has to be emptied first.
        m_dialogs->clear();
        fManageDB->show();
        QVERIFY(QTest::qWaitForWindowExposed(fManageDB));
        fManageDB->opName->setText(m_location);
        fManageDB->opUser->setText(user());
        fManageDB->opPassword->setText(QStringLiteral("nie-to-haslo"));
        QTest::mouseClick(fManageDB->SpeedButton2, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(), QStringList{kOpenFailed});
        QVERIFY(fManageDB->isVisible());
        fManageDB->hide();
        // The refused attempt must not have overwritten the stored settings: after a fresh load
        // the location and the working password are both expected back.
        DBLocation.clear();
        QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
        QCOMPARE(DBLocation, m_location);   // settings unchanged
        QCOMPARE(DBPassword, password());
        // Shows that the refusal left the shared module able to connect again with the right
        // password.
        QVERIFY(myDataBase->ConnectDatabase(m_location, user(), password()));
    }

    void twoPlannersShareTheDatabase()
    {
        QVERIFY2(m_a.start(m_location), "first planner did not connect");
        QVERIFY2(m_b.start(m_location), "second planner did not connect");
        // Both log in at once with the administrator's account.
        const QString login = QStringLiteral("login\t") + QString::fromUtf8(velmora::config::adminLogin) + u'\t'
            + QString::fromUtf8(velmora::config::adminPassword);
        // Both commands go out before either answer is read, so the two logins can overlap. With
        // ask the first planner would be finished before the second began.
        m_a.send(login);
        m_b.send(login);
        QCOMPARE(m_a.read(), QStringLiteral("Done"));
        QCOMPARE(m_b.read(), QStringLiteral("Done"));
        // The password is the last field of the command, so the added letter makes it a wrong
        // password for the same login.
        QCOMPARE(m_b.ask(login + QStringLiteral("x")), QStringLiteral("Refused"));
        // Both write at once.
        m_a.send(QStringLiteral("emp\tA01\tAdamczyk"));
        m_b.send(QStringLiteral("emp\tB01\tBielecka"));
        QCOMPARE(m_a.read(), QStringLiteral("Done"));
        QCOMPARE(m_b.read(), QStringLiteral("Done"));
        QCOMPARE(m_a.ask(QStringLiteral("plan\t2025")), QStringLiteral("Done"));
        QCOMPARE(m_b.ask(QStringLiteral("plan\t2026")), QStringLiteral("Done"));
        // Days are sent as year, month, day and listed the other way round: 20250714 comes back as
        // 14-07-2025. Several days are separated by commas in both directions.
        m_a.send(QStringLiteral("savedays\t2025\tA01\t20250714"));
        m_b.send(QStringLiteral("savedays\t2025\tB01\t20250715,20250716"));
        QCOMPARE(m_a.read(), QStringLiteral("Done"));
        QCOMPARE(m_b.read(), QStringLiteral("Done"));
        // Each sees the other's committed rows in its lists.
        for (Planner *p : {&m_a, &m_b}) {
            QCOMPARE(p->ask(QStringLiteral("employees")), QStringLiteral("A01,B01"));
            QCOMPARE(p->ask(QStringLiteral("plans")), QStringLiteral("2025,2026"));
            QCOMPARE(p->ask(QStringLiteral("days\t2025\tA01")), QStringLiteral("14-07-2025"));
            QCOMPARE(p->ask(QStringLiteral("days\t2025\tB01")), QStringLiteral("15-07-2025,16-07-2025"));
        }
        // The administrator's own connection too.
        TestSupport::Sql check(m_location);
        // Columns are joined with a bar, one string for each row. The extra parentheses round the
        // expected list keep the commas inside its braces from being taken as separate macro
        // arguments.
        QCOMPARE(check.rows(QStringLiteral("SELECT IDEMPLOYEE, SURNAME FROM EMPLOYEES ORDER BY 1")),
                 (QStringList{QStringLiteral("A01|Adamczyk"), QStringLiteral("B01|Bielecka")}));
    }

    void duplicateKeyWrittenByBoth()
    {
        // The same moment: one of them gets the duplicate key, nothing is lost.
        m_a.send(QStringLiteral("emp\tC01\tCzajka"));
        m_b.send(QStringLiteral("emp\tC01\tCieślak"));
        // A braced list is evaluated from left to right, so index 0 is the first planner's answer
        // and index 1 the second's. The choice of the winner's surname below depends on this.
        const QStringList results = {m_a.read(), m_b.read()};
        // Either planner may win the race, so the counts are checked and not who got which answer.
        QCOMPARE(results.count(QStringLiteral("Done")), 1);
        QCOMPARE(results.count(QStringLiteral("Duplicate")), 1);
        const QString winner = results[0] == QLatin1String("Done") ? QStringLiteral("Czajka") : QStringLiteral("Cieślak");
        // The same with a plan of the same year.
        m_a.send(QStringLiteral("plan\t2027"));
        m_b.send(QStringLiteral("plan\t2027"));
        const QStringList plans = {m_a.read(), m_b.read()};
        QCOMPARE(plans.count(QStringLiteral("Done")), 1);
        QCOMPARE(plans.count(QStringLiteral("Exists")), 1);

        // And while the other's insert is not committed yet: the second waits,
        // then gets the duplicate key when the first commits.
        QCOMPARE(m_a.ask(QStringLiteral("holdinsert\tD01")), QStringLiteral("Held"));
        // Sent without reading, because no answer can come until the first planner lets go; ask
        // would wait here while the release is still to be sent.
        m_b.send(QStringLiteral("emp\tD01\tDrugi"));
        // Silence during the short wait shows that the insert is blocked by the uncommitted row
        // and was not refused at once.
        QVERIFY2(!m_b.waitBriefly(700), "the second insert did not wait for the first");
        QCOMPARE(m_a.ask(QStringLiteral("release")), QStringLiteral("Released"));
        QCOMPARE(m_b.read(), QStringLiteral("Duplicate"));

        TestSupport::Sql check(m_location);
        // D01 must carry the surname from the held insert, Pierwszy, and not Drugi from the one
        // that waited. For C01 the surname is that of whichever planner answered Done.
        QCOMPARE(check.rows(QStringLiteral("SELECT IDEMPLOYEE, SURNAME FROM EMPLOYEES ORDER BY 1")),
                 (QStringList{QStringLiteral("A01|Adamczyk"), QStringLiteral("B01|Bielecka"),
                              QStringLiteral("C01|") + winner, QStringLiteral("D01|Pierwszy")}));
        for (Planner *p : {&m_a, &m_b})
            QCOMPARE(p->ask(QStringLiteral("employees")), QStringLiteral("A01,B01,C01,D01"));
        QCOMPARE(check.value(QStringLiteral("SELECT COUNT(*) FROM HOLIDAYPLANS WHERE IDYEAR = 2027")), QStringLiteral("1"));
    }

    void waitingWriteTimesOut()
    {
        // Shortens the lock wait of the second planner from the default 30 seconds to 2. It stays
        // in force for the next slot, which sets no time-out of its own.
        QCOMPARE(m_b.ask(QStringLiteral("timeout\t2")), QStringLiteral("OK"));
        QCOMPARE(m_a.ask(QStringLiteral("hold\tA01")), QStringLiteral("Held"));
        // The second planner's write waits on the lock, then gives up.
        const QStringList r = m_b.ask(QStringLiteral("upd\tA01\tNowakowski"), 25000).split(u'\t');
        // The answer is a status and the milliseconds spent, separated by a tab. value() gives an
        // empty string for a missing field, so a short answer fails the comparison instead of
        // reading past the end of the list.
        QCOMPARE(r.value(0), QStringLiteral("Failed"));
        const int ms = r.value(1).toInt();
        // About 2000 ms is expected. The lower bound shows that the write really waited; the upper
        // one lies well under the default 30 seconds, so it shows that the shortened time-out was
        // used.
        QVERIFY2(ms >= 900 && ms < 15000, qPrintable(QStringLiteral("waited %1 ms").arg(ms)));
        // Reported (box and log) with the update's place code.
        const QString log = TestSupport::errorLog(m_userData);
        // Place codes are padded with zeros to ten digits, so code 15 is looked for as 0000000015.
        // The write failed in the child process, yet its report is found in this test's user-data
        // folder, which the two share.
        QVERIFY2(log.contains(QStringLiteral("[0000000015]  deadlock")), qPrintable(log));
        // It stays usable: other writes go on, and the same one once the lock is gone.
        QCOMPARE(m_b.ask(QStringLiteral("emp\tE01\tEmerich")), QStringLiteral("Done"));
        // The E01 insert above went through while A01 was still locked; only after this release
        // can the same update succeed.
        QCOMPARE(m_a.ask(QStringLiteral("release")), QStringLiteral("Released"));
        QCOMPARE(m_b.ask(QStringLiteral("upd\tA01\tNowakowski")).section(u'\t', 0, 0), QStringLiteral("Done"));
        TestSupport::Sql check(m_location);
        QCOMPARE(check.value(QStringLiteral("SELECT SURNAME FROM EMPLOYEES WHERE IDEMPLOYEE = 'A01'")),
                 QStringLiteral("Nowakowski"));
        QCOMPARE(m_a.ask(QStringLiteral("employees")), QStringLiteral("A01,B01,C01,D01,E01"));
    }

    void waitingCodeBuiltWriteTimesOut()
    {
        // The read-committed transaction of the code-built statements.
        QCOMPARE(m_a.ask(QStringLiteral("holdparam\tALLOWEMPLLOGIN")), QStringLiteral("Held"));
        const QStringList r = m_b.ask(QStringLiteral("switches\t1"), 25000).split(u'\t');
        QCOMPARE(r.value(0), QStringLiteral("Failed"));
        const int ms = r.value(1).toInt();
        QVERIFY2(ms >= 900 && ms < 15000, qPrintable(QStringLiteral("waited %1 ms").arg(ms)));
        QVERIFY(TestSupport::errorLog(m_userData).contains(QStringLiteral("[0000101525]")));
        TestSupport::Sql check(m_location);
        const QString id = QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'ALLOWEMPLLOGIN'");
        // Read while the first planner still holds the row, hence its place before the release. It
        // is kept for the last check of the slot.
        const QString before = check.value(id);
        QCOMPARE(m_a.ask(QStringLiteral("release")), QStringLiteral("Released"));
        QCOMPARE(m_b.ask(QStringLiteral("switches\t1")).section(u'\t', 0, 0), QStringLiteral("Done"));
        QCOMPARE(check.value(id), QStringLiteral("1"));
        QVERIFY(before != QLatin1String("<none>"));
    }

    void archiverBacksUpAndRestoresOnTheServer()
    {
        // With both planners gone nothing of theirs can change the tables between the snapshot
        // below and the backup.
        m_a.quit();
        m_b.quit();
        TestSupport::Sql source(m_location);
        const QStringList tables = {QStringLiteral("EMPLOYEES"), QStringLiteral("HOLIDAYPLANS"),
                                    QStringLiteral("EMPLOYEEHOLIDAYS"), QStringLiteral("USERS")};
        // One string for each table, in the order of the tables list; the restored copy is
        // compared with it index by index.
        QStringList before;
        for (const QString &t : tables)   // fixed table names only
            before << source.rows(QStringLiteral("SELECT * FROM ") + t).join(u';');

        m_dialogs->clear();
        TfArchiwizacja w;
        QVERIFY(!w.AlreadyRunning());
        w.Arguments = {QStringLiteral("VM")};
        w.ScriptFolder = TestSupport::binDir() + QStringLiteral("/archiwizacja");
        QSignalSpy shown(&w, &TfArchiwizacja::FirstShowDone);
        w.show();
        // wait() counts only emissions that arrive after it is called, so FirstShowDone has to
        // come from the event loop once show() has returned.
        QVERIFY(shown.wait(5000));

        const QString archive = m_dir.path() + QStringLiteral("/archiwum_biuro.fbk");
        w.editDBUrl1->setText(m_location);
        w.editDBUser1->setText(user());
        w.editDBPwd1->setText(password());
        w.editDBBakDir1->setText(archive);
        QTest::mouseClick(w.stworz, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(),
                 QStringList{QStringLiteral("Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + archive});
        // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
        // missing and an empty archive.
        QVERIFY2(QFileInfo(archive).size() > 0, "no archive made");

        // Restored under another name, so the source stays in place for the next slot, which
        // connects to it again.
        const QString restoredPath = m_server.dataDir() + QStringLiteral("/odtworzona.fdb");
        const QString restored = m_server.location(restoredPath);
        w.editDBBakDir2->setText(archive);
        w.editDBUser2->setText(user());
        w.editDBPwd2->setText(password());
        w.editDBUrl2->setText(restored);
        QTest::mouseClick(w.odtworz, Qt::LeftButton);
        // The list was not cleared after the backup, so the restore's box is the second entry. A
        // missing box gives an empty string and fails the comparison.
        QCOMPARE(m_dialogs->texts().value(1),
                 QStringLiteral("Po zakończeniu wskaż w programie nową bazę danych: ") + restored);
        QVERIFY(QFileInfo(restoredPath).isFile());

        TestSupport::Sql copy(restored);
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(copy.rows(QStringLiteral("SELECT * FROM ") + tables[i]).join(u';'), before[i]);
        // Two empty tables would also compare equal, so this makes sure the snapshot held real
        // rows, the renamed employee among them.
        QVERIFY(before[0].contains(QStringLiteral("Nowakowski")));
        // The planner opens the restored database through the server.
        QVERIFY(myDataBase->ConnectDatabase(restored, user(), password()));
        QCOMPARE(employeeIds(*myDataBase), QStringLiteral("A01,B01,C01,D01,E01"));
        myDataBase->FBDataBase.detach();
    }

    // Last: the server goes away under a connected planner.
    void serverGoingDown()
    {
        QVERIFY(myDataBase->ConnectDatabase(m_location, user(), password()));
        fb::Database raw;
        raw.attach(m_location, user(), password());
        fb::Transaction tr(raw);
        // Started while the server is still up, so that the failure tested below comes from the
        // statement and not from opening the transaction.
        tr.start();
        m_dialogs->clear();
        m_server.stop();
        QVERIFY(!m_server.running());

        // A lost connection is told apart from other errors.
        fb::Statement st(raw, tr);
        // Stays false if the statement unexpectedly succeeds, so the check after the catch fails
        // in that case too.
        bool lost = false;
        try {
            st.setSql(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES"));
            st.execute(true);
        } catch (const fb::Error &e) {
            lost = fb::IsConnectionLost(e);
            QVERIFY2(lost, qPrintable(e.message()));
        }
        QVERIFY(lost);
        raw.detach();

        // The planner's write fails, reported, and nothing pretends success.
        TEmployeeRecord r;
        // A number none of the earlier slots stored, so the insert cannot fail as a duplicate and
        // the lost server is the reason left.
        r.IdEmployee = QStringLiteral("F01");
        r.Surname = QStringLiteral("Filipiak");
        r.Act = QStringLiteral("T");
        QVERIFY(myDataBase->InsertEmployee(r).IsFailed());
        QCOMPARE(m_dialogs->captions(), QStringList{QStringLiteral("Błąd")});
        QVERIFY(TestSupport::errorLog(m_userData).contains(QStringLiteral("[0000000009]")));

        // Start-up with the server down: not connected, no box from the settings.
        m_dialogs->clear();
        QCOMPARE(ConnectFromSettings(), int(DBSettingsNotConnected));
        QCOMPARE(m_dialogs->texts(), QStringList());
        QVERIFY(!myDataBase->FBDataBase.connected());
    }
};

int main(int argc, char **argv)
{
    // The test program is also the planner process: started with --planner and one more argument
    // it runs the command loop and no tests. This is decided before qExec, which would not know
    // the option.
    if (argc == 3 && qstrcmp(argv[1], "--planner") == 0) {
        QCoreApplication app(argc, argv);
        return runPlanner(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestServer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_server.moc"
