// The database module core, the creation script and the statement runner on
// real embedded databases made by the project's creation script.

#include "foundation/EncryptIt.h"
#include "platform/fb/Fb.h"
#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "tools/scramble/ScriptSource.h"
#include "tests/support/TestSupport.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/data/uScriptRunner.h"
#include "velmora_config.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Checks the data module, the creation script and the script runner against database files built
// from the creation script. Most tests make a TmyDataBase of their own and hand it to
// freshDatabase, so they cannot disturb each other; columnsHoldTheEntryLimits keeps one database
// for all its rows. Look-ups go through count and mySQL under DBFMySqlTransaction, while writes go
// through DBFWorkingSQL under DBFTransaction, and several tests rely on the two being separate.
// The error log is one file for the whole run, so a test that counts its lines has to call
// clearLog first.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Holds the database files and the private data folder. It is declared before m_shared and
    // therefore destroyed after it, when no connection uses the files.
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<TmyDataBase> m_shared;
    // Raises the counter first, so the names run db1.fdb, db2.fdb and so on, and no path is given
    // out twice.
    QString newPath() { return m_dir.filePath(QStringLiteral("db%1.fdb").arg(++m_n)); }

    // A fresh database and a module connected to it.
    QString freshDatabase(TmyDataBase &m)
    {
        const QString path = newPath();
        QString error;
        // The check macros return without a value and cannot be used in a function that returns a
        // path, so a failure here stops the whole program.
        if (!TestSupport::createDatabase(path, &error))
            qFatal("createDatabase: %s", qPrintable(error));
        if (!m.ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                               QString::fromLatin1(TestSupport::kPassword)))
            qFatal("ConnectDatabase failed");
        return path;
    }

    // A missing file and an empty one both give an empty list. failedReadIsReturnedUnlogged needs
    // that difference and asks for the file itself.
    QStringList logLines() const
    {
        QFile f(ErrorLogFileName());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each entry ends with a line break, so splitting leaves an empty piece at the end: "a"
        // and "b" with their breaks give "a", "b" and "". That last piece is dropped to make the
        // size equal the number of entries.
        QStringList l = cp1250::decode(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    void clearLog() { QFile::remove(ErrorLogFileName()); }

    // One row count through mySQL.
    int count(TmyDataBase &m, const QString &sql)
    {
        // Starts the transaction that mySQL uses, so this must not be called while another guard
        // on it is open or while rows of mySQL are being read.
        fb::TransactionGuard tx(m.DBFMySqlTransaction);
        m.mySQL.setSql(sql);
        m.mySQL.execute();
        // Copied out before close, while the row is still there.
        const int n = m.mySQL.field(0).asInt();
        m.mySQL.close();
        tx.commit();
        return n;
    }

    // An insert through the write discipline; returns the SQL code (0 = stored).
    int insertEmployee(TmyDataBase &m, const QString &id)
    {
        try {
            // Inside the try block, so that on an error the guard ends the transaction before the
            // handler returns the code. The next insert can then start a new one.
            fb::TransactionGuard tx(m.DBFTransaction);
            // Uses the module's own insert text, so the parameter names below have to be the ones
            // in DBFUEmployees.
            m.DBFWorkingSQL.setSql(m.DBFUEmployees.insertSql);
            m.DBFWorkingSQL.prepare();
            m.DBFWorkingSQL.param("IDEMPLOYEE") = id;
            m.DBFWorkingSQL.param("SURNAME") = QStringLiteral("Źdźbło");
            m.DBFWorkingSQL.param("NAME") = QStringLiteral("Jan");
            m.DBFWorkingSQL.param("IDDICUNIT") = -1;
            m.DBFWorkingSQL.param("EMAIL") = QString();
            m.DBFWorkingSQL.param("FILENAME") = id;
            m.DBFWorkingSQL.param("PWD") = QString();
            m.DBFWorkingSQL.param("ACT") = QStringLiteral("T");
            m.DBFWorkingSQL.execute();
            // Also inside the try block: an error raised by the commit comes back as a code too.
            tx.commit();
            return 0;
        } catch (const fb::Error &e) {
            return e.sqlCode();
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before UserDataPath is asked for the first time, so that the log these tests
        // delete and read lies in the temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("xdg"))));
        // The error log needs its folder to exist.
        QVERIFY(QDir().mkpath(UserDataPath() + QStringLiteral("/debug")));
        TestSupport::usePrivateFirebird();
    }

    // Closes the shared connection while its file still exists; the temporary folder is removed
    // later, with the test object.
    void cleanupTestCase() { m_shared.reset(); }

    void creationScriptIsTheSourceWithInstallationValues()
    {
        QFile src(QStringLiteral(VELMORA_SOURCE_DIR "/data/fb_crtdemodb.sql"));
        QVERIFY(src.open(QIODevice::ReadOnly));
        QFile dat(TestSupport::creationScriptPath());
        QVERIFY(dat.open(QIODevice::ReadOnly));
        const QByteArray plain = DecryptString(dat.readAll(), velmora::config::streamKey);

        const QString text = cp1250::decode(plain);
        // Takes everything from the scheme's name up to the closing quote of the SQL text.
        QRegularExpression hashRe(QStringLiteral("pbkdf2_sha256\\$[^']+"));
        QStringList hashes;
        for (auto it = hashRe.globalMatch(text); it.hasNext();)
            hashes << it.next().captured(0);
        QCOMPARE(hashes.size(), 2);
        // Salted hashes cannot be worked out in advance. They are taken from the finished script
        // and checked against the passwords here, then put into the source again below, so that
        // the rest can be compared byte for byte. The administrator's hash comes first in the
        // script.
        QVERIFY(pwdhash::Check(QString::fromUtf8(velmora::config::adminPassword), hashes[0]));
        QVERIFY(pwdhash::Check(QString::fromUtf8(velmora::config::staffPassword), hashes[1]));

        const QByteArray expected = velmora::scripts::ScriptText(
            src.readAll(), QString::fromUtf8(velmora::config::adminLogin), hashes[0], hashes[1]);
        QCOMPARE(plain, expected);
        QVERIFY(plain.contains("\r\n"));
        // The place-holders of the source must all have been replaced.
        QVERIFY(!plain.contains("@ADMIN"));
        // Equal counts mean that no line ends with a bare line feed.
        QCOMPARE(plain.count('\n'), plain.count("\r\n"));
    }

    void creationScriptFollowsTheRunnerRules()
    {
        const QStringList script = TestSupport::creationScript();
        QVERIFY(!script.isEmpty());
        // A separator on the first line would have no statement before it, which makes the runner
        // fail.
        QVERIFY(!script.first().contains(QStringLiteral("/*")));
        QStringList statement;
        int statements = 0;
        for (const QString &line : script) {
            if (!line.contains(QStringLiteral("/*"))) {
                statement << line;
                continue;
            }
            QVERIFY2(!statement.join(QString()).trimmed().isEmpty(), qPrintable(line));
            QStringList names;
            fb::RewriteParams(statement.join(QLatin1Char('\n')), &names);
            // Scripts are run without parameter values, so a colon that reads as a parameter would
            // break the statement.
            QVERIFY2(names.isEmpty(), qPrintable(statement.join(QLatin1Char(' '))));
            statement.clear();
            ++statements;
        }
        // The runner ignores text after the last separator without an error, so a forgotten
        // separator would silently lose a statement.
        QVERIFY(statement.join(QString()).trimmed().isEmpty());   // nothing left unrun
        // A lower bound, not the exact number: it catches a script that was cut short and leaves
        // room for new statements.
        QVERIFY(statements > 15);
    }

    void createdDatabaseHoldsSchemaAndInitialRows()
    {
        TmyDataBase m;
        freshDatabase(m);
        for (const char *t : {"EMPLOYEES", "DICTIONARY", "CALENDAR", "HOLIDAYPLANS", "EMPLOYEESSETTINGS",
                              "EMPLOYEEHOLIDAYS", "EMPLOYEECONSTDAYS", "SCHEDULER", "GLOBALNOTES"})
            QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0);
        QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM USERS")), 2);
        QCOMPARE(m.FBDataBase.sqlDialect(), 1);

        // Opened after the last count(), which needs the same transaction. It is not committed, as
        // the reads below have nothing to store.
        fb::TransactionGuard tx(m.DBFMySqlTransaction);
        m.mySQL.setSql(QStringLiteral("SELECT LOGIN, PWD FROM USERS ORDER BY LOGIN"));
        m.mySQL.execute();
        QMap<QString, QString> users;
        for (; !m.mySQL.eof(); m.mySQL.next())
            users.insert(m.mySQL.field("LOGIN").asString(), m.mySQL.field("PWD").asString());
        QVERIFY(pwdhash::Check(QString::fromUtf8(velmora::config::adminPassword),
                               users.value(QString::fromUtf8(velmora::config::adminLogin))));
        QVERIFY(pwdhash::Check(QString::fromUtf8(velmora::config::staffPassword),
                               users.value(QStringLiteral("pracownik"))));
        m.mySQL.setSql(QStringLiteral("SELECT ID, IVALUE FROM SYSTEMPARAMS ORDER BY ID"));
        m.mySQL.execute();
        QMap<QString, int> params;
        for (; !m.mySQL.eof(); m.mySQL.next())
            params.insert(m.mySQL.field("ID").asString(), m.mySQL.field("IVALUE").asInt());
        QCOMPARE(params.size(), 2);
        // The default of -1 tells a missing row from a stored 0.
        QCOMPARE(params.value(QStringLiteral("ALLOWEMPLLOGIN"), -1), 0);
        // A new database already carries the latest version, so the version gate has nothing to
        // ask on it.
        QCOMPARE(params.value(QStringLiteral("DBUPDATEDTO"), -1), 4);
    }

    void columnsHoldTheEntryLimits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // The least size the column must have; a wider column passes as well.
        QTest::addColumn<int>("limit");
        QTest::newRow("register number") << "EMPLOYEES" << "IDEMPLOYEE" << 20;
        QTest::newRow("surname") << "EMPLOYEES" << "SURNAME" << 50;
        QTest::newRow("first name") << "EMPLOYEES" << "NAME" << 30;
        QTest::newRow("e-mail") << "EMPLOYEES" << "EMAIL" << 100;
        QTest::newRow("plan file") << "EMPLOYEES" << "FILENAME" << 200;
        QTest::newRow("password hash") << "EMPLOYEES" << "PWD" << 120;
        QTest::newRow("dictionary text") << "DICTIONARY" << "DESCRIPTION" << 100;
        QTest::newRow("dictionary additional") << "DICTIONARY" << "ADDITIONAL1" << 20;
        QTest::newRow("plan folder") << "HOLIDAYPLANS" << "PLANDIR" << 200;
        QTest::newRow("deadline") << "SCHEDULER" << "DESCRIPTION" << 1000;
        QTest::newRow("deadline other") << "SCHEDULER" << "OTHER" << 254;
        QTest::newRow("note") << "GLOBALNOTES" << "DESCRIPTION" << 255;
        QTest::newRow("note date") << "GLOBALNOTES" << "DATA" << 10;
        QTest::newRow("account hash") << "USERS" << "PWD" << 120;
    }
    void columnsHoldTheEntryLimits()
    {
        // Built for the first row and kept for the other thirteen, which just read the system
        // tables.
        if (!m_shared) {
            m_shared = std::make_unique<TmyDataBase>();
            freshDatabase(*m_shared);
        }
        TmyDataBase *m = m_shared.get();
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, limit);
        fb::TransactionGuard tx(m->DBFMySqlTransaction);
        // RDB$FIELD_LENGTH counts bytes. It equals the number of characters only in a character
        // set with one byte for each.
        m->mySQL.setSql(QStringList{
            QStringLiteral("SELECT F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R"),
            QStringLiteral("JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"),
            QStringLiteral("WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :C")});
        m->mySQL.param("T") = table;
        m->mySQL.param("C") = column;
        m->mySQL.execute();
        // A misspelt table or column gives no row, and this reports it before the field is read.
        QVERIFY(!m->mySQL.eof());
        QVERIFY2(m->mySQL.field(0).asInt() >= limit, qPrintable(m->mySQL.field(0).asString()));
    }

    void everyHolderTextPreparesAgainstTheSchema()
    {
        TmyDataBase m;
        freshDatabase(m);
        const QList<TStatementHolder *> holders{
            &m.DBFUEmployees, &m.DBFUDictionary, &m.DBFUCalendar, &m.DBFUHolidayPlans, &m.DBFUPlanDir,
            &m.DBFUEmployeesSettings, &m.DBFUEmployeeHolidays, &m.DBFUEmployeeConstDays, &m.DBFUScheduler};
        int prepared = 0;
        fb::TransactionGuard tx(m.DBFTransaction);
        for (TStatementHolder *h : holders)
            for (const QStringList &sql : {h->insertSql, h->updateSql, h->deleteSql}) {
                // A holder need not have all three texts. The final count makes sure that an empty
                // one is not skipped unnoticed.
                if (sql.isEmpty())
                    continue;
                m.DBFWorkingSQL.setSql(sql);
                try {
                    // Preparing makes the server check table and column names without running the
                    // statement, so no values are needed and no data changes.
                    m.DBFWorkingSQL.prepare();
                } catch (const fb::Error &e) {
                    QFAIL(qPrintable(sql.join(QLatin1Char(' ')) + QStringLiteral(": ") + e.message()));
                }
                ++prepared;
            }
        // Nine holders with three texts each make 27, of which 5 are empty. Adding or removing a
        // text means changing this number.
        QCOMPARE(prepared, 22);
    }

    void duplicateRegisterNumberIs803AndStoresNothing()
    {
        TmyDataBase m;
        freshDatabase(m);
        QCOMPARE(insertEmployee(m, QStringLiteral("E1")), 0);
        QCOMPARE(insertEmployee(m, QStringLiteral("E1")), fb::kDuplicateKey);
        QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES")), 1);
        // The failed insert must not leave its transaction open, or the insert of E2 below could
        // not start its own.
        QVERIFY(!m.DBFTransaction.active());
        QCOMPARE(insertEmployee(m, QStringLiteral("E2")), 0);
    }

    void readsSeeCommittedRowsWhileAWriteIsOpen()
    {
        TmyDataBase m;
        freshDatabase(m);
        QCOMPARE(insertEmployee(m, QStringLiteral("E1")), 0);
        // Stays open across the reads below, which therefore have to run in another transaction.
        fb::TransactionGuard tx(m.DBFTransaction);
        m.DBFWorkingSQL.setSql(QStringLiteral("UPDATE EMPLOYEES SET NAME = 'Anna' WHERE IDEMPLOYEE = 'E1'"));
        m.DBFWorkingSQL.execute();
        m.DBFWorkingSQL.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE) VALUES ('E2')"));
        m.DBFWorkingSQL.execute();
        // Neither a look-up nor a list waits for or trips over the open write;
        // both see what is committed.
        QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES")), 1);
        QList<TmyDataBase::TEmployeeRow> rows;
        QVERIFY(m.ReadEmployees({}, rows));
        QCOMPARE(rows.size(), 1);
        // The name from before the open update, so the uncommitted change is not seen.
        QCOMPARE(rows.first().Name, QStringLiteral("Jan"));
        tx.commit();
        QVERIFY(m.ReadEmployees({}, rows));
        // The same call now finds E2, so the list is read anew and not kept from the first call.
        QCOMPARE(rows.size(), 2);
    }

    void uniqueKeys_data()
    {
        QTest::addColumn<QString>("insert");
        // The SQL code expected when the same row is stored a second time; 0 means that the table
        // accepts the repeat.
        QTest::addColumn<int>("secondInsert");
        QTest::newRow("plan year") << "INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2025, 1, '')"
                                   << fb::kDuplicateKey;
        QTest::newRow("employee in plan")
            << "INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE) VALUES (2025, 'E1')" << fb::kDuplicateKey;
        QTest::newRow("leave day twice") << "INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) "
                                            "VALUES (2025, 'E1', 20250102)" << 0;
        QTest::newRow("unchangeable day twice")
            << "INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, 'E1', 20250102)"
            << 0;
        QTest::newRow("day off twice") << "INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2025, 20250101)" << 0;
    }
    void uniqueKeys()
    {
        QFETCH(QString, insert);
        QFETCH(int, secondInsert);
        TmyDataBase m;
        freshDatabase(m);
        int codes[2] = {0, 0};
        // Each round has a transaction of its own, so the second insert meets a row that is
        // already committed. A round without an error leaves its code at 0.
        for (int &code : codes) {
            try {
                fb::TransactionGuard tx(m.DBFTransaction);
                m.DBFWorkingSQL.setSql(insert);
                m.DBFWorkingSQL.execute();
                tx.commit();
            } catch (const fb::Error &e) {
                code = e.sqlCode();
            }
        }
        // Without this, an insert that fails both times could pass for a duplicate.
        QCOMPARE(codes[0], 0);
        QCOMPARE(codes[1], secondInsert);
    }

    void getNewKeyGivesNewKeysAndRecovers()
    {
        clearLog();
        TmyDataBase m;
        freshDatabase(m);
        int a = 0, b = 0, c = 0, d = 0;
        QVERIFY(m.GetNewKey(1, a).IsDone());
        QVERIFY(m.GetNewKey(1, b).IsDone());
        QVERIFY(a > 0);
        QVERIFY(b > 0);
        // Two calls for the same kind must differ. Nothing is said about the keys being
        // consecutive.
        QVERIFY(a != b);
        QVERIFY(m.GetNewKey(2, d).IsDone());
        QVERIFY(d > 0);
        // Unknown kind: the procedure refuses; the failure is returned, not logged.
        int refused = 0;
        const TDbResult r = m.GetNewKey(99, refused);
        // The result is set even on failure, so a caller that ignores the returned state gets -1
        // and not an old value.
        QCOMPARE(refused, -1);
        QVERIFY(r.IsFailed());
        QCOMPARE(r.PlaceCode(), 79001);
        QVERIFY(r.Unexpected());
        QVERIFY2(r.Message().contains(QStringLiteral("Unknown key kind")), qPrintable(r.Message()));
        // The key has a transaction of its own, and a refusal must end it. The next call could not
        // work otherwise, which the last lines of this test check.
        QVERIFY(!m.DBFGetKeyTransaction.active());
        QVERIFY(logLines().isEmpty());
        QVERIFY(m.GetNewKey(1, c).IsDone());
        QVERIFY(c > 0);
        QVERIFY(c != a && c != b);
    }

    void getNewKeyWithoutConnectionIsMinusOne()
    {
        TmyDataBase m;
        int key = 0;
        const TDbResult r = m.GetNewKey(1, key);
        // Starts at 0 so that the -1 is known to come from the call. Without a connection the
        // failure is returned like a refusal by the server, with the same place code.
        QCOMPARE(key, -1);
        QVERIFY(r.IsFailed());
        QCOMPARE(r.PlaceCode(), 79001);
    }

    // With no reporter installed a server's failure is only returned: its
    // text and place code, and not a line in the error log.
    void failedReadIsReturnedUnlogged()
    {
        // Removes the file itself, because the last check asks whether it exists and not how many
        // lines it has.
        clearLog();
        TmyDataBase m;
        freshDatabase(m);
        {
            // Committed in a block of its own, so the table is gone before ReadTerms looks for it.
            fb::TransactionGuard tx(m.DBFTransaction);
            m.DBFWorkingSQL.setSql(QStringLiteral("DROP TABLE SCHEDULER"));
            m.DBFWorkingSQL.execute();
            tx.commit();
        }
        // Starts with one row to prove that a failed read empties the list; a caller does not keep
        // rows from before.
        QList<TTermRow> rows{TTermRow{}};
        const TDbResult r = m.ReadTerms({}, rows);
        QVERIFY(r.IsFailed());
        QCOMPARE(r.PlaceCode(), 301910);
        QVERIFY(r.Unexpected());
        QVERIFY2(r.Message().contains(QStringLiteral("Table unknown")), qPrintable(r.Message()));
        QVERIFY(r.Message().contains(QStringLiteral("SCHEDULER")));
        QVERIFY(rows.isEmpty());
        QVERIFY(!m.DBFMySqlTransaction.active());
        QVERIFY(!QFile::exists(ErrorLogFileName()));
    }

    void getSystemParamInsertsMissingRow()
    {
        TmyDataBase m;
        freshDatabase(m);
        const QString count1 = QStringLiteral("SELECT COUNT(*) FROM SYSTEMPARAMS WHERE ID = 'DISALLOWEDIT'");
        QCOMPARE(count(m, count1), 0);
        // There is no such row yet, so the given 1 is returned and also stored, as the count after
        // it shows.
        QCOMPARE(m.GetSystemParam(QStringLiteral("DISALLOWEDIT"), 1), 1);
        QCOMPARE(count(m, count1), 1);
        {
            fb::TransactionGuard tx(m.DBFTransaction);
            m.DBFWorkingSQL.setSql(QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE = 0 WHERE ID = 'DISALLOWEDIT'"));
            m.DBFWorkingSQL.execute();
            tx.commit();
        }
        // The stored 0 wins over the default of 1. The default matters just once, when the row is
        // missing.
        QCOMPARE(m.GetSystemParam(QStringLiteral("DISALLOWEDIT"), 1), 0);
        QCOMPARE(count(m, count1), 1);
        // A stored 0 must not be taken for a missing value; that would return 7 here.
        QCOMPARE(m.GetSystemParam(QStringLiteral("ALLOWEMPLLOGIN"), 7), 0);
        QCOMPARE(m.GetSystemParam(QStringLiteral("DBUPDATEDTO"), 0), 4);
    }

    void connectToWrongLocationLogsTwoLines()
    {
        clearLog();
        TmyDataBase m;
        const QString good = freshDatabase(m);
        QVERIFY(m.FBDataBase.connected());
        // The folder "no" does not exist, so the file cannot be opened.
        const QString wrong = m_dir.filePath(QStringLiteral("no/such.fdb"));
        QVERIFY(!m.ConnectDatabase(wrong, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
        // A failed attempt does not fall back to the earlier database; the caller has to connect
        // again.
        QVERIFY(!m.FBDataBase.connected());      // the old connection is gone too
        const QStringList log = logLines();
        QCOMPARE(log.size(), 2);
        const QRegularExpression first(
            QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}  \\[0000571413\\]  log:2 \\S.*$"));
        QVERIFY2(first.match(log[0]).hasMatch(), qPrintable(log[0]));
        QVERIFY(log[0].contains(QStringLiteral("no/such.fdb")));
        // The first 21 characters are the time stamp, 19 for date and time and 2 blanks. The rest
        // of the second line is fixed apart from the path.
        QCOMPARE(log[1].mid(21), QStringLiteral("[0000000000]  db source:") + wrong);
        QVERIFY(m.ConnectDatabase(good, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
        QVERIFY(m.FBDataBase.connected());
        // A successful connection adds nothing to the two lines of the failed one.
        QCOMPARE(logLines().size(), 2);
    }

    void runnerStopsAtFailingStatement()
    {
        TmyDataBase m;
        freshDatabase(m);
        // The first statement covers two lines, which the runner has to join. The third one fails,
        // with a good one after it to show that the run does not go on.
        const QStringList script{
            QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY)"),
            QStringLiteral("VALUES (2030, 20300101)"),
            QStringLiteral("/* 1 */"),
            QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2030, 20300102)"),
            QStringLiteral("/* 2 */"),
            QStringLiteral("INSERT INTO NO_SUCH_TABLE (A) VALUES (1)"),
            QStringLiteral("/* 3 */"),
            QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2030, 20300103)"),
            QStringLiteral("/* 4 */")};
        // The runner changes this variable as it goes, so after an exception it tells how far the
        // run had come.
        int step = 2;
        bool failed = false;
        try {
            RunScript(script, m.mySQL, m.DBFMySqlTransaction, step);
        } catch (const fb::Error &e) {
            failed = true;
            QVERIFY(e.message().contains(QStringLiteral("NO_SUCH_TABLE")));
        }
        QVERIFY(failed);
        QCOMPARE(step, 6);
        // After a failure the caller ends the transaction, which count() below needs again.
        m.DBFMySqlTransaction.rollbackQuietly();
        // The two statements before the failure survive the rollback, so each was committed on its
        // own.
        QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE IDYEAR = 2030")), 2);
    }

    void runnerIgnoresTextAfterLastSeparator()
    {
        TmyDataBase m;
        freshDatabase(m);
        const QStringList script{
            QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2031, 20310101)"),
            QStringLiteral("-- /* a comment line ends the statement too"),
            QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2031, 20310102)")};
        int step = 2;
        RunScript(script, m.mySQL, m.DBFMySqlTransaction, step);
        // Nine is the step after a complete run, against 6 when a statement fails.
        QCOMPARE(step, 9);
        QVERIFY(!m.DBFMySqlTransaction.active());
        // The third line has no separator after it, so its insert was dropped without an error.
        QCOMPARE(count(m, QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE IDYEAR = 2031")), 1);
    }

    void runnerFailsOnEmptyStatement()
    {
        TmyDataBase m;
        freshDatabase(m);
        int step = 2;
        // An empty statement is an error and is not skipped, which is why the script tests insist
        // on text before each separator.
        QVERIFY_THROWS_EXCEPTION(fb::Error, RunScript({QStringLiteral("/* nothing before */")}, m.mySQL,
                                                      m.DBFMySqlTransaction, step));
        QCOMPARE(step, 6);
    }

    void splitScriptLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A break at the very end does not produce an extra empty line.
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("LF only") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("CR only") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        // Carriage return and line feed count as one break in that order alone. Reversed, they are
        // two breaks with an empty line between them.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    }
    void splitScriptLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitScriptLines(text), lines);
        // The overload for bytes has to agree with the one for text.
        QCOMPARE(SplitScriptLines(cp1250::encode(text)), lines);
    }

    void splitScriptBytesAreWindows1250()
    {
        // In Windows-1250 the bytes 8F and 9F are the capital and small z with acute. The literal
        // is split before the d because d is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        QCOMPARE(SplitScriptLines(QByteArray("\x8f" "d\r\n\x9f")),
                 (QStringList{QStringLiteral("Źd"), QStringLiteral("ź")}));
    }
};

// Nothing here opens a window, so a plain core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
