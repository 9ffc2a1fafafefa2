// Backup and restore of a real embedded database through the archiver's
// window and the shipped scripts, while this process keeps the database open.

#include "platform/fb/Fb.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogs.h"
#include "tests/archiver/ArchiverTestFiles.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Processes.h"
#include "tests/support/TestSupport.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uInfoForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Each message dialog and message box shown, as "caption|text".
QStringList messageTexts(const TestSupport::ModalDriver &d)
{
    // Only "info" and "box" entries are kept, in the order the driver saw them, so the positions
    // 0, 1 and 2 used below number messages and nothing else.
    QStringList r;
    for (const TestSupport::ModalDriver::Seen &s : d.seen)
        if (s.kind == QLatin1String("info") || s.kind == QLatin1String("box"))
            r << s.caption + u'|' + s.text;
    return r;
}

// The && sets the order: the size is read only once the process is gone, so a file still being
// written is not taken for a result. A missing file has size 0 and fails like an empty one.
bool waitForScript(qint64 pid, const QString &output)
{
    return TestSupport::waitForProcessEnd(pid, 60000) && QFileInfo(output).size() > 0;
}

struct Employee
{
    QString id, surname, name;
    bool operator==(const Employee &o) const { return id == o.id && surname == o.surname && name == o.name; }
};

// Runs in a transaction of its own on an attached database. The ORDER BY lets the result be
// compared directly with a list written in ascending IDEMPLOYEE order.
QList<Employee> readEmployees(fb::Database &db)
{
    QList<Employee> rows;
    fb::Transaction tr(db);
    tr.start();
    fb::Statement sql(db, tr);
    sql.setSql(QStringLiteral("SELECT IDEMPLOYEE, SURNAME, NAME FROM EMPLOYEES ORDER BY IDEMPLOYEE"));
    sql.execute(true);
    // Fields are read before next(), since the statement stands on the first row after execute();
    // an empty table gives an empty list.
    while (!sql.eof()) {
        rows.append({sql.field(0).asString(), sql.field(1).asString(), sql.field(2).asString()});
        sql.next();
    }
    tr.commit();
    return rows;
}

} // namespace

using ArchiverTest::countRows;

class TestArchiverBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    // Holds the source, the archive and the restored database, and is deleted with the test
    // object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        QVERIFY(m_runtime.isValid());
        QVERIFY(m_dir.isValid());
        // Set before any window exists; the scripts and isql inherit these values from this
        // process.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("VELMORA_REGISTRY", (m_dir.path() + QStringLiteral("/no-registry.ini")).toLocal8Bit());
        CreateMessageDialogs();
    }

    void cleanupTestCase()
    {
        FreeMessageDialogs();
    }

    void backupAndRestoreWhileTheDatabaseIsOpen()
    {
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString password = QString::fromLatin1(TestSupport::kPassword);
        // The space and the Polish letters take the path through every quoting and encoding step
        // between the window, the shell and gbak.
        const QString source = m_dir.path() + QStringLiteral("/baza źródłowa.fdb");
        QString error;
        QVERIFY2(TestSupport::createDatabase(source, &error), qPrintable(error));

        const QList<Employee> employees = {
            {QStringLiteral("001"), QStringLiteral("Żółkiewska"), QStringLiteral("Łucja")},
            {QStringLiteral("002"), QStringLiteral("Kowalski"), QStringLiteral("Jan")},
            {QStringLiteral("017"), QStringLiteral("O'Brien; $(x)"), QStringLiteral("Ścibor")},
        };
        // The database stays attached, with a transaction running, while the
        // backup runs in its own process.
        fb::Database open;
        open.attach(source, user, password);
        {
            fb::Transaction tr(open);
            fb::TransactionGuard guard(tr);
            fb::Statement ins(open, tr);
            ins.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) VALUES (:ID, :SURNAME, :NAME, 'T')"));
            for (const Employee &e : employees) {
                ins.param(QStringLiteral("ID")) = e.id;
                ins.param(QStringLiteral("SURNAME")) = e.surname;
                ins.param(QStringLiteral("NAME")) = e.name;
                ins.execute(false);
            }
            // The rows must be committed here, because the second process counts them from its own
            // connection and cannot see uncommitted work.
            guard.commit();
        }
        // Stays open across both the backup and the restore, and is committed only once the
        // restored copy has been compared.
        fb::Transaction reading(open);
        reading.start();

        // A second process holds the database open too.
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // isql takes its login from these two variables, so its argument list needs only the
        // database.
        env.insert(QStringLiteral("ISC_USER"), user);
        env.insert(QStringLiteral("ISC_PASSWORD"), password);
        holder.setProcessEnvironment(env);
        holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), source});
        QVERIFY(holder.waitForStarted());
        // The count that isql prints under its "=====" rule, -1 when none.
        auto holderCount = [&holder]() -> int {
            // Throws away output left from an earlier call, so that an old count cannot pass for
            // the new one.
            holder.readAll();
            holder.write("SELECT COUNT(*) FROM EMPLOYEES;\n");
            QByteArray out;
            int count = -1;
            (void)QTest::qWaitFor([&] {
                // Output may come in pieces, so it is gathered and parsed again from the start on
                // each poll. With three rows, the line after the "=====" rule trims to "3" and
                // count becomes 3, which ends the wait.
                out += holder.readAll();
                const QList<QByteArray> lines = out.split('\n');
                for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                    bool ok = false;
                    if (lines[i].trimmed().startsWith("===")) {
                        const int n = lines[i + 1].trimmed().toInt(&ok);
                        if (ok)
                            count = n;
                    }
                }
                return count >= 0;
            }, 10000);
            return count;
        };
        QCOMPARE(holderCount(), int(employees.size()));
        const int users = countRows(open, QStringLiteral("USERS"));
        const int params = countRows(open, QStringLiteral("SYSTEMPARAMS"));
        // Makes the later comparison with the copy mean something: two empty tables would match as
        // well.
        QVERIFY(users > 0);

        TestSupport::ModalDriver messages(TestSupport::ModalDriver::AnswerMessages);
        TfArchiwizacja w;
        QVERIFY(!w.AlreadyRunning());
        w.Arguments = {QStringLiteral("VM")};
        w.ScriptFolder = QStringLiteral(VELMORA_BIN_DIR "/archiwizacja");
        // The spy is connected before show(), and wait() then runs the event loop in which the
        // first showing finishes.
        QSignalSpy shown(&w, &TfArchiwizacja::FirstShowDone);
        w.show();
        QVERIFY(shown.wait(5000));

        // Backup.
        const QString archive = m_dir.path() + QStringLiteral("/archiwum_baza źródłowa.fbk");
        w.editDBUrl1->setText(source);
        w.editDBUser1->setText(user);
        w.editDBPwd1->setText(password);
        w.editDBBakDir1->setText(archive);
        QTest::mouseClick(w.stworz, Qt::LeftButton);
        QCOMPARE(messageTexts(messages),
                 QStringList{QStringLiteral("Informacja|Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + archive});
        QVERIFY2(waitForScript(w.LastScriptPid, archive), "no archive made");

        // Restore into the proposed new database.
        w.editDBBakDir2->setText(archive);
        // Derives the target from the archive's name in the same folder: "archiwum_baza
        // źródłowa.fbk" becomes "odtworzone_baza źródłowa.fdb".
        w.ProposeRestoreTarget();
        const QString restored = m_dir.path() + QStringLiteral("/odtworzone_baza źródłowa.fdb");
        QCOMPARE(w.editDBUrl2->text(), restored);
        w.editDBPwd2->setText(password);
        QCOMPARE(w.editDBUser2->text(), QString());
        w.editDBUser2->setText(user);
        QTest::mouseClick(w.odtworz, Qt::LeftButton);
        // The driver's list keeps growing over the whole test, so the restore's message is the
        // second entry, at index 1.
        QCOMPARE(messageTexts(messages).size(), 2);
        QCOMPARE(messageTexts(messages)[1],
                 QStringLiteral("Informacja|Po zakończeniu wskaż w programie nową bazę danych: ") + restored);
        QVERIFY2(waitForScript(w.LastScriptPid, restored), "no database restored");

        {
            // The inner scope ends this connection before the file is read byte for byte further
            // down.
            fb::Database copy;
            copy.attach(restored, user, password);
            QCOMPARE(readEmployees(copy), employees);
            QCOMPARE(countRows(copy, QStringLiteral("USERS")), users);
            QCOMPARE(countRows(copy, QStringLiteral("SYSTEMPARAMS")), params);
            copy.detach();
        }
        // The source is still attached and sound.
        QVERIFY(open.connected());
        reading.commit();
        QCOMPARE(readEmployees(open), employees);

        // A second restore onto the same file is refused in the window ...
        const qint64 restorePid = w.LastScriptPid;
        QTest::mouseClick(w.odtworz, Qt::LeftButton);
        QCOMPARE(w.LastScriptPid, restorePid);   // no script started
        QCOMPARE(messageTexts(messages).size(), 3);
        QCOMPARE(messageTexts(messages)[2], QStringLiteral("Błąd|Baza danych o podanej nazwie już istnieje. "
                                                   "Wprowadź inną nazwę pliku bazy danych."));
        // ... and by the script itself, which leaves the file alone.
        const QByteArray before = [&] {
            // Read whole before the script runs, as the reference for the comparison after it.
            QFile f(restored);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QProcess script;
        // The arguments arrive in the script as $1 to $4: user, password, archive, then the target
        // database, which exists by now.
        script.start(QStringLiteral("/bin/sh"),
                     {w.ScriptFolder + QStringLiteral("/doRestore.sh"), user, password, archive, restored});
        QVERIFY(script.waitForFinished(30000));
        QVERIFY(script.exitCode() != 0);
        QFile after(restored);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == before);
        QCOMPARE(holderCount(), int(employees.size()));   // still attached
        holder.write("quit;\n");
        // End of input also ends isql, and the wait after it makes sure that the second connection
        // is gone before the test finishes.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        open.detach();
    }
};

// Supplies main() with a QApplication for the widgets. The .moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestArchiverBackup)
#include "tst_archiver_backup.moc"
