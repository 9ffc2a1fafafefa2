// The Firebird layer on real embedded databases.

#include "platform/fb/Fb.h"
#include "platform/os/KXTerminationSignals.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/stat.h>
#include <QTimer>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString kUser() { return QString::fromLatin1(TestSupport::kUser); }
QString kPassword() { return QString::fromLatin1(TestSupport::kPassword); }

// Second process of the sharing test: attaches the database the parent holds
// open, and answers the parent's commands on stdin line by line.
int runChild(const QString &path)
{
    // Any fb::Error ends the child with an "error ..." line and exit code 1. The parent, which
    // waits for a line, then compares the error text with the reply it expected and does not run
    // into its timeout.
    try {
        fb::Database db;
        db.attach(path, kUser(), kPassword());
        // Read committed with record versions lets each new command see the rows the parent has
        // committed meanwhile. Wait makes a conflicting change wait for the other side instead of
        // failing at once.
        fb::Transaction tr(db, {fb::Tpb::Write, fb::Tpb::ReadCommitted, fb::Tpb::RecVersion, fb::Tpb::Wait});
        fb::Statement st(db, tr);
        // std::endl matters here and in the replies below: stdout is a pipe, and without the flush
        // the line would stay in the buffer while the parent waits for it.
        std::cout << "attached" << std::endl;
        std::string cmd;
        while (std::getline(std::cin, cmd)) {
            const QString c = QString::fromStdString(cmd);
            // One transaction per command: the guard starts it, and commit ends it before the
            // reply goes out, so the parent can rely on an "inserted" row being visible to its
            // next transaction.
            fb::TransactionGuard g(tr);
            if (c.startsWith(QLatin1String("insert "))) {
                st.setSql(QStringLiteral("INSERT INTO T (ID, NOTE) VALUES (:ID, 'child')"));
                // "insert " is seven characters long, so for "insert 2" mid(7) is "2" and the new
                // row gets ID 2.
                st.param("ID") = c.mid(7).toInt();
                st.execute();
                g.commit();
                std::cout << "inserted" << std::endl;
            } else if (c.startsWith(QLatin1String("count"))) {
                st.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
                // execute(true) is the form for queries: the first row can be read right after it,
                // with no call of next().
                st.execute(true);
                const int n = st.field(0).asInt();
                st.close();
                g.commit();
                std::cout << "count " << n << std::endl;
            } else {
                // Any other line, such as the parent's "quit", leaves the loop, as does the end of
                // stdin. Both lead to the detach and exit code 0. The guard goes out of scope
                // without a commit, which rolls back an empty transaction.
                break;
            }
        }
        db.detach();
        return 0;
    } catch (const fb::Error &e) {
        std::cout << "error " << e.message().toStdString() << std::endl;
        return 1;
    }
}

// Termination test, as the planner takes a termination signal: blocked in
// every thread, taken by the watcher and handed to the event loop. The
// engine's threads are never interrupted, the open connection keeps working
// and the detach afterwards returns at once.
int runTerminationChild(const QString &path)
{
    int calls = 0;
    // Every watched signal ends the event loop with 0, but only SIGTERM is counted, so the check
    // after exec() can tell the expected signal from another one. The counter is captured by
    // reference and lives until this function returns.
    kxos::WatchTerminationSignals([&calls](int sig) {
        if (sig == SIGTERM)
            ++calls;
        QCoreApplication::exit(0);
    });
    try {
        const QString user = kUser();
        const QString pwd = kPassword();
        fb::Database db;
        db.create(path, user, pwd);
        {
            // The engine sets up its threads and signal handling with its
            // first work: let it run a statement before the signal comes.
            fb::Transaction warm(db);
            fb::Statement st(db, warm);
            // The block ends this transaction and its statement before the signal is sent, so only
            // the bare connection is open at that moment.
            fb::TransactionGuard g(warm);
            st.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            st.execute(true);
            st.close();
            g.commit();
        }
        ::kill(::getpid(), SIGTERM);
        // The signal is sent before the loop runs and is handled once exec() starts. If it does
        // not arrive, this timer ends the loop with 2 after 20 seconds, sooner than the 30 seconds
        // the parent waits, so the child reports the failure itself.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(2); });
        if (QCoreApplication::exec() != 0 || calls != 1)
            return 2;
        std::cout << "handler called" << std::endl;
        {
            fb::Transaction tr(db);
            fb::Statement st(db, tr);
            fb::TransactionGuard g(tr);
            // COUNT returns one row even when nothing matches, and 1 = 0 matches nothing, so the
            // line reads exactly "still connected 0", the text the parent looks for.
            st.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE 1 = 0"));
            st.execute(true);
            std::cout << "still connected " << st.field(0).asInt() << std::endl;
            st.close();
            g.commit();
        }
        QElapsedTimer t;
        t.start();
        // The line below is printed only once detach has returned. The time is for information: a
        // hang is caught by the parent's time limit, not by this figure.
        db.detach();
        std::cout << "detached in " << t.elapsed() << " ms" << std::endl;
        return 0;
    } catch (const fb::Error &e) {
        std::cout << "error " << e.message().toStdString() << std::endl;
        return 1;
    }
}

} // namespace

// Runs the layer against database files in one temporary folder that is removed at the end. The
// tests share no database: each one that needs a database makes its own and detaches it when its
// fb::Database goes out of scope, if not sooner. The helpers stand outside the private slots so
// that Qt Test does not run them as tests.
class TestFb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    // Each call counts up, giving t1.fdb, then t2.fdb and so on. A test that needs the same path
    // twice must keep the result, since a second call names another file.
    QString newPath() { return m_dir.filePath(QStringLiteral("t%1.fdb").arg(++m_n)); }

    // A bare database with one table T(ID, NOTE) and a unique key on ID.
    void makeTable(fb::Database &db)
    {
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        // Each CREATE TABLE is committed in a transaction of its own, so the tables can be used as
        // soon as this returns. U has the columns ID and NOTE in common with T but no key, which
        // the test of the ambiguous column needs.
        for (const char *sql : {"CREATE TABLE T (ID INTEGER NOT NULL, NOTE VARCHAR(40), NUM DOUBLE PRECISION, "
                                "CONSTRAINT PK_T PRIMARY KEY (ID))",
                                "CREATE TABLE U (ID INTEGER, NOTE VARCHAR(40))"}) {
            fb::TransactionGuard g(tr);
            st.setSql(QString::fromLatin1(sql));
            st.execute();
            g.commit();
        }
    }

    // A new database holding the tables of makeTable.
    void createWithTables(fb::Database &db)
    {
        db.create(newPath(), kUser(), kPassword());
        makeTable(db);
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first database is opened. The child processes do not run this
        // slot, so main makes the same call for those that open a database.
        TestSupport::usePrivateFirebird();
        QVERIFY(m_dir.isValid());
    }

    void createUsesDialectOneAndWin1250()
    {
        fb::Database db;
        db.create(newPath(), kUser(), kPassword());
        QVERIFY(db.connected());
        QCOMPARE(db.sqlDialect(), 1);
        fb::Transaction tr(db, {fb::Tpb::Read, fb::Tpb::ReadCommitted, fb::Tpb::Wait});
        fb::Statement st(db, tr);
        // Started by hand, without a guard: creating the Transaction object does not start it, and
        // the statement needs an active one to execute.
        tr.start();
        st.setSql(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"));
        st.execute(true);
        // The system column is a fixed-width CHAR, so its value may come padded with blanks;
        // trimmed() takes them off.
        QCOMPARE(st.field(0).asString().trimmed(), QStringLiteral("WIN1250"));
        tr.commit();
    }

    // Databases may live in folders with Polish letters.
    void polishFolderName()
    {
        // The name holds letters outside ASCII. Finding the file through QFile after the detach
        // shows that the engine wrote it under the same name Qt uses, and the second attach shows
        // that an existing file is found there too.
        const QString dir = m_dir.filePath(QStringLiteral("Łódź żółw"));
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/baza.fdb");
        const QString user = kUser();
        const QString pwd = kPassword();
        fb::Database db;
        db.create(path, user, pwd);
        db.detach();
        QVERIFY(QFile::exists(path));
        db.attach(path, user, pwd);
        QVERIFY(db.connected());
    }

    // A termination signal reaches the program's handler in its event loop,
    // the open connection keeps working and the detach afterwards returns at
    // once (a signal handled inside the process left the engine looping in
    // its next detach). In a process of its own, started as a program starts.
    void terminationSignalGoesToTheProgram()
    {
        // Three rounds, each with a new process and a new database, give a hang that depends on
        // timing more than one chance to show.
        for (int round = 0; round < 3; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--termination-child"), newPath()});
            QVERIFY(child.waitForStarted());
            // The limit is longer than the child's own 20 seconds, so reaching it means the child
            // is stuck outside its event loop. It is killed and waited for, so that no running
            // process is left when QProcess is destroyed.
            if (!child.waitForFinished(30000)) {
                child.kill();
                child.waitForFinished();
                QFAIL("the child did not end: its detach hangs");
            }
            const QByteArray out = child.readAllStandardOutput();
            // The exit code means something only after a normal exit, so the status is compared
            // first. A child ended by SIGTERM itself would show up here as a crash exit.
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            QVERIFY2(out.contains("handler called") && out.contains("still connected 0") && out.contains("detached in"),
                     out.constData());
        }
    }

    // The engine's lock folder of a user who has none set: one that depends
    // on the user alone, made owner-only; one that another user could reach
    // is refused. A folder the user set is kept. Run as a user of its own,
    // so the machine's real folders are never touched.
    void lockFolderIsTheUsersOwn_data()
    {
        QTest::addColumn<QString>("state");   // of the default folder before the run
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("own, owner-only") << "own" << true;
        // The link leads to a folder that is the user's own and owner-only, so the refusal can
        // come only from its being a link.
        QTest::newRow("a link to the user's own folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("another user's") << "foreign" << false;
        QTest::newRow("open to others") << "open" << false;
        QTest::newRow("set by the user") << "chosen" << true;
    }

    void lockFolderIsTheUsersOwn()
    {
        QFETCH(QString, state);
        QFETCH(bool, usable);
        // Changing owners and starting a process under another user ID are reserved to root, so
        // the test is skipped for anyone else.
        if (::geteuid() != 0)
            QSKIP("needs root to run the check as a user of its own");
        // Root's own default tells the pattern.
        QCOMPARE(fb::DefaultLockFolder(), QStringLiteral("/tmp/velmora-firebird-0"));
        const TestSupport::OtherUser user(62000);
        const uid_t uid = user.uid();
        const QString lock = user.lockFolder();
        const QByteArray lockName = QFile::encodeName(lock);
        QTemporaryDir shared(QStringLiteral("/tmp/velmora-lockcheck-XXXXXX"));
        QVERIFY(shared.isValid());
        const QByteArray sharedName = QFile::encodeName(shared.path());
        // QTemporaryDir makes its folder for the owner alone, here root. With 0755 the other user
        // can enter it, run the program copied below and reach the folder "own".
        QVERIFY(::chmod(sharedName.constData(), 0755) == 0);
        const QString own = shared.path() + QStringLiteral("/own");
        QVERIFY(QDir().mkpath(own));
        // "own" serves two cases: as the target of the link and as the folder the user chose
        // through FIREBIRD_LOCK. It meets the demands on ownership and mode in both.
        QVERIFY(::chown(QFile::encodeName(own).constData(), uid, uid) == 0);
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0700) == 0);
        if (state == u"link") {
            QVERIFY(::symlink(QFile::encodeName(own).constData(), lockName.constData()) == 0);
        } else if (state == u"file") {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The file is given to the user, so ownership is right and only its type is wrong.
            QVERIFY(::chown(lockName.constData(), uid, uid) == 0);
        } else if (state == u"own" || state == u"foreign" || state == u"open") {
            QVERIFY(::mkdir(lockName.constData(), 0700) == 0);
            // The mode passed to mkdir is cut down by the umask, so chmod sets it exactly;
            // otherwise "open" might not end up as 0777.
            QVERIFY(::chmod(lockName.constData(), state == u"open" ? 0777 : 0700) == 0);
            // Each refused folder has one fault: "foreign" stays root's with mode 0700, while
            // "open" belongs to the user but lets everybody in.
            if (state != u"foreign")
                QVERIFY(::chown(lockName.constData(), uid, uid) == 0);
        }
        const QString self = shared.path() + QStringLiteral("/test_fb_layer");
        // The other user may have no access to the build folder, so the child runs from a copy in
        // the shared one.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
        QVERIFY(::chmod(QFile::encodeName(self).constData(), 0755) == 0);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An inherited value would count as a folder set by the user, and the default folder
        // prepared above would not be tested.
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        if (state == u"chosen")
            env.insert(QStringLiteral("FIREBIRD_LOCK"), own);
        p.setProcessEnvironment(env);
        // setpriv changes the user and group IDs and drops root's extra groups, so the child has
        // only the rights of that user. The "--" ends setpriv's own options, which leaves
        // --lock-folder-child to the test program.
        p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                                            QStringLiteral("--clear-groups"), QStringLiteral("--"), self,
                                            QStringLiteral("--lock-folder-child")});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        // The child returns 0 for a refusal as well, so this only shows that setpriv and the
        // program ran. The outcome is in the text it printed.
        QCOMPARE(p.exitCode(), 0);
        if (!usable) {
            // A refusal has to name the folder in its reason, so that the user can tell which one
            // to put right.
            QVERIFY2(out.startsWith(QStringLiteral("refused ")) && out.contains(lock), qPrintable(out));
            return;
        }
        const QString expected = state == u"chosen" ? own : lock;
        // Both parts must match: the folder the call returned and FIREBIRD_LOCK as the child's
        // environment holds it afterwards, for a default folder as well as for a chosen one.
        QCOMPARE(out, QStringLiteral("folder %1 env %1").arg(expected));
        const QFileInfo made(expected);
        // isDir() follows links, so a link to a folder would pass it alone; the second check rules
        // that out.
        QVERIFY(made.isDir() && !made.isSymLink());
        QCOMPARE(made.ownerId(), uint(uid));
        // Masking with all group and other bits must leave nothing. A mode of 0700 passes, while
        // 0750 would leave the group's read and execute bits.
        QCOMPARE(made.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                       | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    // Names come back in upper case, in the order of the question marks and one for each: a bare
    // "?" gives an empty name and a repeated name appears twice. The index in the list is
    // therefore the position in the rewritten SQL.
    void rewriteParams_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("named") << "SELECT * FROM T WHERE A=:A AND B = :bee"
                               << "SELECT * FROM T WHERE A=? AND B = ?" << QStringList{"A", "BEE"};
        QTest::newRow("colon in single quotes") << "SELECT 'a:b', :X FROM T"
                                                << "SELECT 'a:b', ? FROM T" << QStringList{"X"};
        QTest::newRow("colon in double quotes") << "WHERE ID = \"x:y\" AND K=:K"
                                                << "WHERE ID = \"x:y\" AND K=?" << QStringList{"K"};
        QTest::newRow("doubled quote stays inside") << "SELECT 'it''s :no' || :YES FROM T"
                                                    << "SELECT 'it''s :no' || ? FROM T" << QStringList{"YES"};
        QTest::newRow("other quote inside") << "SELECT '\":a' , \"':b\" , :C FROM T"
                                            << "SELECT '\":a' , \"':b\" , ? FROM T" << QStringList{"C"};
        QTest::newRow("bare question mark") << "VALUES (?, :A, ?)" << "VALUES (?, ?, ?)"
                                            << QStringList{"", "A", ""};
        QTest::newRow("repeated name") << ":A + :A" << "? + ?" << QStringList{"A", "A"};
    }
    void rewriteParams()
    {
        QFETCH(QString, sql);
        QFETCH(QString, rewritten);
        QFETCH(QStringList, names);
        QStringList got;
        QCOMPARE(fb::RewriteParams(sql, &got), rewritten);
        QCOMPARE(got, names);
    }

    void colonWithoutNameIsAnError()
    {
        // The colon is followed by a blank, so there is no name to take. The list of names is
        // optional: nullptr is passed, and the error is still raised.
        QVERIFY_THROWS_EXCEPTION(fb::Error, fb::RewriteParams(QStringLiteral("SELECT 1 : FROM T"), nullptr));
    }

    void paramsByNameAndPosition()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        fb::TransactionGuard g(tr);
        // The SQL may be given as a list of lines that form one statement. The :ID inside the
        // quoted text is not counted, so there are two parameters, not three.
        st.setSql(QStringList{QStringLiteral("INSERT INTO T (ID, NOTE, NUM)"),
                              QStringLiteral("VALUES (:ID, ':ID is not a parameter here', :NUM)")});
        QCOMPARE(st.paramCount(), 2);
        st.param(0) = 7;
        // Parameters are found without regard to case: "num" sets :NUM.
        st.param("num") = 2.5;
        st.execute();
        // The second row reuses the statement with new values, without another setSql.
        st.param(0) = qint64(8);            // BIGINT into INTEGER
        st.param("NUM") = qsizetype(3);
        st.execute();
        st.setSql(QStringLiteral("SELECT NOTE, NUM FROM T WHERE ID = :ID AND :ID > 0"));
        // Although :ID stands twice in the SQL and RewriteParams lists it twice, the statement
        // counts it once, and one assignment fills both places.
        QCOMPARE(st.paramCount(), 1);
        st.param("ID") = 7;
        st.execute(true);
        QVERIFY(!st.eof());
        QCOMPARE(st.field("NOTE").asString(), QStringLiteral(":ID is not a parameter here"));
        QCOMPARE(st.field(1).asDouble(), 2.5);
        QCOMPARE(st.recordCount(), 1);
        st.next();
        QVERIFY(st.eof());
        // The cursor has run to its end, and executing again with another value starts over on the
        // same SQL: row 8 holds NUM 3.
        st.param("ID") = 8u;
        st.execute(true);
        QCOMPARE(st.field("NUM").asInt(), 3);
        QVERIFY_THROWS_EXCEPTION(fb::Error, st.param("NOPE"));
        QVERIFY_THROWS_EXCEPTION(fb::Error, st.field("NOPE"));
        g.commit();
    }

    void doubleQuotedLiteralInDialectOne()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        fb::TransactionGuard g(tr);
        // In dialect 1 double quotes enclose a string. In dialect 3 they would enclose an
        // identifier, and this INSERT would fail.
        st.setSql(QStringLiteral("INSERT INTO U (ID, NOTE) VALUES (1, \"dialect one\")"));
        st.execute();
        st.setSql(QStringLiteral("SELECT ID FROM U WHERE NOTE = \"dialect one\""));
        st.execute(true);
        QVERIFY(!st.eof());
        QCOMPARE(st.field("ID").asInt(), 1);
        g.commit();
    }

    void polishTextIsWindows1250()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        const QString word = QStringLiteral("Źdźbło");
        fb::TransactionGuard g(tr);
        st.setSql(QStringLiteral("INSERT INTO U (ID, NOTE) VALUES (:ID, :NOTE)"));
        st.param("ID") = 1;
        st.param("NOTE") = word;
        st.execute();
        st.setSql(QStringLiteral("SELECT NOTE, OCTET_LENGTH(NOTE) AS OL, CHAR_LENGTH(NOTE) AS CL FROM U"));
        st.execute(true);
        QCOMPARE(st.field("NOTE").asString(), word);
        // Six letters take six bytes in Windows-1250. In UTF-8 the word would need nine, as Ź, ź
        // and ł take two each, so equal lengths show the single-byte character set.
        QCOMPARE(st.field("OL").asInt(), 6);
        QCOMPARE(st.field("CL").asInt(), 6);
        g.commit();
    }

    void emptyTextIsNotNullAndNullReadsEmpty()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        fb::TransactionGuard g(tr);
        st.setSql(QStringLiteral("INSERT INTO T (ID, NOTE, NUM) VALUES (:ID, :NOTE, :NUM)"));
        st.param("ID") = 1;
        // A null QString is stored as empty text; SQL NULL has to be asked for with nullptr, as
        // for NUM below.
        st.param("NOTE") = QString();
        st.param("NUM") = nullptr;
        st.execute();
        st.setSql(QStringLiteral("SELECT NOTE, NUM, NOTE IS NULL AS N1 FROM T"));
        st.setSql(QStringLiteral("SELECT NOTE, NUM, (SELECT COUNT(*) FROM T WHERE NOTE IS NULL) AS NULLS FROM T"));
        st.execute(true);
        QVERIFY(!st.field("NOTE").isNull());
        QCOMPARE(st.field("NOTE").asString(), QString());
        // Here the engine itself counts the NULL notes, so the result does not rest on isNull()
        // alone.
        QCOMPARE(st.field("NULLS").asInt(), 0);
        QVERIFY(st.field("NUM").isNull());
        // Reading a NULL gives 0 or empty text without an error, so code that must tell NULL from
        // a real zero has to ask isNull().
        QCOMPARE(st.field("NUM").asInt(), 0);
        QCOMPARE(st.field("NUM").asString(), QString());
        g.commit();
    }

    void duplicateKeyIsSqlCode803()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        {
            fb::TransactionGuard g(tr);
            st.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
            st.param("ID") = 5;
            st.execute();
            g.commit();
        }
        int code = 0;
        {
            fb::TransactionGuard g(tr);
            // The statement keeps its SQL across the commit, so in the new transaction only the
            // value changes.
            st.param("ID") = 6;
            st.execute();
            st.param("ID") = 5;
            try {
                // Row 5 is already committed, so this breaks the primary key. The error is caught
                // inside the guard's scope, and the guard then ends without a commit.
                st.execute();
            } catch (const fb::Error &e) {
                code = e.sqlCode();
                QVERIFY(!e.message().isEmpty());
            }
        }   // guard rolls back: row 6 is gone too
        QCOMPARE(code, fb::kDuplicateKey);
        QVERIFY(!tr.active());
        fb::TransactionGuard g(tr);
        st.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        st.execute(true);
        // Only row 5 of the first transaction is left; a count of 2 would mean that row 6 had
        // survived the rollback.
        QCOMPARE(st.field(0).asInt(), 1);
    }

    void ambiguousColumnIsOnlyAWarning()
    {
        fb::Database db;
        createWithTables(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        fb::TransactionGuard g(tr);
        st.setSql(QStringLiteral("INSERT INTO U (ID, NOTE) VALUES (3, 'u')"));
        st.execute();
        st.setSql(QStringLiteral("INSERT INTO T (ID, NOTE) VALUES (3, 't')"));
        st.execute();
        // ID exists in both tables: dialect 1 warns and goes on.
        st.setSql(QStringLiteral("SELECT ID FROM T, U WHERE T.ID = U.ID"));
        st.execute(true);
        QVERIFY(!st.eof());
        // Both rows have ID 3, so the value is the same whichever table the engine takes the
        // column from.
        QCOMPARE(st.field(0).asInt(), 3);
        g.commit();
    }

    void serverErrorCarriesTextAndCodes()
    {
        fb::Database db;
        try {
            db.attach(m_dir.filePath(QStringLiteral("missing.fdb")), QStringLiteral("SYSDBA"), QStringLiteral("x"));
            QFAIL("attach to a missing file succeeded");
        } catch (const fb::Error &e) {
            // The layer passes on both codes of the engine, the negative SQLCODE and the gds code,
            // with a message on one line that names the file.
            QVERIFY(e.sqlCode() < 0);
            QVERIFY(e.gdsCode() != 0);
            QVERIFY(e.message().contains(QLatin1String("missing.fdb")));
            QVERIFY(!e.message().contains(QLatin1Char('\n')));
        }
        QVERIFY(!db.connected());
    }

    void executeNeedsActiveTransaction()
    {
        fb::Database db;
        // The database is real and connected, so the error can come only from the transaction that
        // was not started.
        db.create(newPath(), kUser(), kPassword());
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        st.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        try {
            st.execute(true);
            QFAIL("executed without a transaction");
        } catch (const fb::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Transaction is not active"));
        }
    }

    void detachRollsBackAndClosesStatements()
    {
        const QString path = newPath();
        fb::Database db;
        db.create(path, kUser(), kPassword());
        makeTable(db);
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        fb::Statement cursor(db, tr);
        // No guard here: the transaction and the cursor must still be open when detach is called,
        // as that is the case under test.
        tr.start();
        st.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        st.execute();
        cursor.setSql(QStringLiteral("SELECT ID FROM T"));
        cursor.execute(true);
        db.detach();
        QVERIFY(!db.connected());
        QVERIFY(!tr.active());
        QVERIFY(!cursor.prepared());
        db.attach(path, kUser(), kPassword());
        // The same transaction and statement objects work again after the new attach. The count of
        // 0 shows that the uncommitted row was rolled back.
        fb::TransactionGuard g(tr);
        st.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        st.execute(true);
        QCOMPARE(st.field(0).asInt(), 0);
    }

    void privateRootOnlyWhenFirebirdIsUnset()
    {
        const QByteArray saved = qgetenv("FIREBIRD");
        // A FIREBIRD that is already set wins: it is returned and left as it was, and the
        // program's folder is ignored.
        qputenv("FIREBIRD", "/opt/other-firebird");
        QCOMPARE(fb::UsePrivateRoot(QStringLiteral("/prog")), QStringLiteral("/opt/other-firebird"));
        QCOMPARE(qgetenv("FIREBIRD"), QByteArray("/opt/other-firebird"));
        qunsetenv("FIREBIRD");
        // The slash at the end of the folder is not doubled: "/prog/" gives "/prog/firebird". The
        // result is also written to the environment.
        QCOMPARE(fb::UsePrivateRoot(QStringLiteral("/prog/")), QStringLiteral("/prog/firebird"));
        QCOMPARE(qgetenv("FIREBIRD"), QByteArray("/prog/firebird"));
        // The environment belongs to the whole process, so the earlier value is put back for the
        // test that follows.
        qputenv("FIREBIRD", saved);
    }

    void twoProcessesShareOneEmbeddedDatabase()
    {
        const QString path = newPath();
        fb::Database db;
        db.create(path, kUser(), kPassword());
        makeTable(db);
        // The same options as in the child: each side sees what the other has committed as soon as
        // it starts a new transaction or statement.
        fb::Transaction tr(db, {fb::Tpb::Write, fb::Tpb::ReadCommitted, fb::Tpb::RecVersion, fb::Tpb::Wait});
        fb::Statement st(db, tr);
        {
            fb::TransactionGuard g(tr);
            st.setSql(QStringLiteral("INSERT INTO T (ID, NOTE) VALUES (1, 'parent')"));
            st.execute();
            g.commit();
        }

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path});
        QVERIFY(child.waitForStarted());
        // Sends one command and returns one line of reply. An empty command sends nothing and only
        // reads, which is how the child's first "attached" is fetched. Each wait is limited to 10
        // seconds; on a timeout the child's stderr is returned, so that the failed comparison
        // shows it.
        auto ask = [&](const QByteArray &cmd) -> QByteArray {
            if (!cmd.isEmpty())
                child.write(cmd + '\n');
            while (!child.canReadLine())
                if (!child.waitForReadyRead(10000))
                    return "timeout " + child.readAllStandardError();
            return child.readLine().trimmed();
        };
        // The parent still holds its attachment while the child attaches.
        QCOMPARE(ask({}), QByteArray("attached"));
        QCOMPARE(ask("count"), QByteArray("count 1"));
        QCOMPARE(ask("insert 2"), QByteArray("inserted"));
        {
            fb::TransactionGuard g(tr);
            st.setSql(QStringLiteral("SELECT NOTE FROM T WHERE ID = 2"));
            st.execute(true);
            QVERIFY(!st.eof());
            QCOMPARE(st.field(0).asString(), QStringLiteral("child"));
            st.setSql(QStringLiteral("INSERT INTO T (ID, NOTE) VALUES (3, 'parent')"));
            st.execute();
            g.commit();
        }
        // Row 1 and row 3 come from the parent and row 2 from the child, so the child now has to
        // count 3.
        QCOMPARE(ask("count"), QByteArray("count 3"));
        // "quit" is not a command the child knows, so it leaves its loop. Exit code 0 then shows
        // that its detach raised no error either.
        child.write("quit\n");
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
    }
};

// The program is also its own helper: the tests start it again with a special first argument.
// These cases are handled before Qt Test sees the arguments, as it would reject options it does
// not know.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        TestSupport::usePrivateFirebird();
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    // Calls nothing that sets up Firebird first, so the lock folder depends only on the user and
    // the environment the parent passed. Both outcomes return 0, and the parent reads the printed
    // line to tell them apart.
    if (argc == 2 && qstrcmp(argv[1], "--lock-folder-child") == 0) {
        QString why;
        const QString folder = fb::UsePrivateLockFolder(&why);
        if (folder.isEmpty())
            std::cout << "refused " << why.toStdString() << std::endl;
        else
            std::cout << "folder " << folder.toStdString() << " env " << qgetenv("FIREBIRD_LOCK").toStdString()
                      << std::endl;
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--termination-child") == 0) {
        // Must come before QCoreApplication and the engine: a new thread inherits the signal mask
        // of the thread that starts it, so blocking now covers the threads made later.
        kxos::BlockTerminationSignals();
        QCoreApplication app(argc, argv);
        TestSupport::usePrivateFirebird();
        return runTerminationChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestFb t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fb.moc"
