// Faults of the archiver mended: runs from a copied program folder, the
// outcome of gbak, the password kept off argument lists, private archives,
// labelled fields.

#include "platform/fb/Fb.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "tests/archiver/ArchiverTestFiles.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Processes.h"
#include "tests/support/TestSupport.h"
#include "archiver/uArchiwizacja.h"
#include "archiver/uBladSkryptu.h"
#include "foundation/uInfoForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Closes every message that pops up and keeps its caption and text; of a
// failed run's message also the script's own words below it.
class MessageCloser
{
public:
    // The hook captures this, so the object has to stay where it was built. The details are read
    // before accept(), while the dialog is still open, and accept() ends the dialog's modal loop
    // so that the window's code can go on.
    MessageCloser()
    {
        m_driver.other = [this](QDialog *d) {
            if (auto *box = qobject_cast<TfBladSkryptu *>(d)) {
                m_details << box->memoKomunikat->toPlainText();
                // Nothing of the sentence above is cut off.
                m_fits << (box->napis1->height() >= box->napis1->heightForWidth(box->napis1->width()));
            }
            d->accept();
        };
    }

    // Questions and other kinds are left out, so a test that counts the entries counts only
    // notices and failure messages, each as "caption|text".
    QStringList texts() const
    {
        QStringList r;
        for (const auto &seen : m_driver.seen)
            if (seen.kind == QLatin1String("info") || seen.kind == QLatin1String("box")
                || seen.kind == QLatin1String("TfBladSkryptu"))
                r << seen.caption + u'|' + seen.text;
        return r;
    }
    // Filled together with fits(): one entry in each for every TfBladSkryptu shown, so equal
    // indices belong to the same dialog.
    const QStringList &details() const { return m_details; }
    const QList<bool> &fits() const { return m_fits; }

private:
    TestSupport::ModalDriver m_driver{TestSupport::ModalDriver::AnswerMessages};
    QStringList m_details;
    QList<bool> m_fits;
};

} // namespace

using namespace ArchiverTest;

// The tests share one real database and one copied program folder, both made in initTestCase().
// Each test writes under its own file names or subfolder, so that what one leaves behind does not
// meet another's checks.
class TestArchiverFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QTemporaryDir m_copy;      // a program folder copied away from the build
    QString m_source;          // a real database made by the creation script
    // The value of FIREBIRD after the private setup, put back by the test that unsets it.
    QString m_savedRoot;

    QString copiedScripts() const { return m_copy.path() + QStringLiteral("/bin/archiwizacja"); }

    // Runs a copied script as the archiver starts it: through /bin/sh, in
    // the script's folder, with no Firebird root set.
    int runScript(const QString &script, const QStringList &args, QByteArray *output = nullptr,
                  const QString &password = QString())
    {
        // Starts from this process's environment and takes the Firebird variables out, so the
        // script has to find its root by itself and gets a password only from what is passed in
        // here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        // Tests for null, not for empty: the default argument leaves the variable out altogether,
        // while an empty but non-null string would still set it.
        if (!password.isNull())
            env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), password);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(copiedScripts());
        // Error output is merged in, so the text shown when a check fails includes what gbak and
        // the shell complained about.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/bin/sh"), QStringList{copiedScripts() + u'/' + script} + args);
        // A script that does not start or runs longer than 60 seconds gives -1 and leaves output
        // untouched. A process still running then is killed when p is destroyed. A crash gives -1
        // as well, so 0 means a normal, successful end.
        if (!p.waitForFinished(60000))
            return -1;
        if (output)
            *output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Returns a shown window that uses the copied scripts. Tests wanting a stub change
    // ScriptFolder or ShellProgram afterwards, before they click. A late first showing gives only
    // a warning, because QVERIFY returns without a value and cannot be used in a function that
    // returns one.
    std::unique_ptr<TfArchiwizacja> openWindow()
    {
        auto w = std::make_unique<TfArchiwizacja>();
        w->Arguments = {QStringLiteral("VM")};
        w->ScriptFolder = copiedScripts();
        QSignalSpy shown(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        if (!shown.wait(5000))
            qWarning("first showing did not finish");
        return w;
    }

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        // Read after usePrivateFirebird(), so that it keeps whatever root that call leaves in the
        // environment.
        m_savedRoot = qEnvironmentVariable("FIREBIRD");
        QVERIFY(m_runtime.isValid());
        QVERIFY(m_dir.isValid());
        QVERIFY(m_copy.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // These are set before any window is made or any log file name is asked for, which keeps
        // files placed by these variables inside the temporary folder.
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("VELMORA_REGISTRY", (m_dir.path() + QStringLiteral("/no-registry.ini")).toLocal8Bit());
        CreateMessageDialogs();

        // cp -a keeps the symbolic links of the private Firebird root.
        QProcess cp;
        // The target "bin" does not exist yet, so cp makes it the copy itself; if it existed, the
        // program folder would land one level deeper and copiedScripts() would point at nothing.
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(VELMORA_BIN_DIR),
                                        m_copy.path() + QStringLiteral("/bin")});
        QVERIFY(cp.waitForFinished(30000));
        QCOMPARE(cp.exitCode(), 0);
        QVERIFY(QFileInfo(m_copy.path() + QStringLiteral("/bin/firebird/plugins")).isSymLink());

        m_source = m_dir.path() + QStringLiteral("/źródło.fdb");
        QString error;
        QVERIFY2(TestSupport::createDatabase(m_source, &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        FreeMessageDialogs();
    }

    void init()
    {
        // Qt Test calls init() before every test function and before every data row, so
        // failedRunsAreReported() gets four resets, one for each of its rows.
        kxapp::ResetForTests();
    }

    // ---- a copied program folder without a Firebird root -------------------------

    void scriptsRunFromACopiedFolderWithoutRoot()
    {
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString pwd = QString::fromLatin1(TestSupport::kPassword);
        const QString archive = m_dir.path() + QStringLiteral("/kopia.fbk");
        const QString restored = m_dir.path() + QStringLiteral("/odtworzona.fdb");
        QByteArray out;
        // The two scripts take their paths in opposite order: doBackup.sh gets the database and
        // then the archive, doRestore.sh the archive and then the database. The source of the work
        // comes third in both, its result fourth.
        QCOMPARE(runScript(QStringLiteral("doBackup.sh"), {user, pwd, m_source, archive}, &out, pwd), 0);
        QVERIFY2(QFileInfo(archive).size() > 0, out.constData());
        QCOMPARE(runScript(QStringLiteral("doRestore.sh"), {user, pwd, archive, restored}, &out, pwd), 0);
        QVERIFY2(QFileInfo(restored).size() > 0, out.constData());
        // Equal counts in two tables show that the data came through, not merely that a file of
        // some size was made.
        QCOMPARE(countRows(restored, QStringLiteral("USERS")), countRows(m_source, QStringLiteral("USERS")));
        QCOMPARE(countRows(restored, QStringLiteral("SYSTEMPARAMS")),
                 countRows(m_source, QStringLiteral("SYSTEMPARAMS")));
    }

    void windowRunsFromACopiedFolderWithoutRoot()
    {
        // The window's scripts inherit this process's environment, so the root has to be unset
        // here and not just for a child. It is put back once both scripts are over, before
        // countRows() opens databases from this process.
        qunsetenv("FIREBIRD");
        MessageCloser messages;
        auto w = openWindow();
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString pwd = QString::fromLatin1(TestSupport::kPassword);
        const QString archive = m_dir.path() + QStringLiteral("/okno.fbk");
        const QString restored = m_dir.path() + QStringLiteral("/okno.fdb");
        w->editDBUrl1->setText(m_source);
        w->editDBUser1->setText(user);
        w->editDBPwd1->setText(pwd);
        w->editDBBakDir1->setText(archive);
        QTest::mouseClick(w->stworz, Qt::LeftButton);
        // The notice is awaited first and the process after it, so the archive is complete before
        // the restore fields are filled in.
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, 60000));
        QVERIFY(TestSupport::waitForProcessEnd(w->LastScriptPid, 60000));
        w->editDBBakDir2->setText(archive);
        w->editDBUser2->setText(user);
        w->editDBPwd2->setText(pwd);
        w->editDBUrl2->setText(restored);
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return messages.texts().size() == 2; }, 60000));
        QVERIFY(TestSupport::waitForProcessEnd(w->LastScriptPid, 60000));
        qputenv("FIREBIRD", m_savedRoot.toLocal8Bit());
        QCOMPARE(messages.texts(),
                 (QStringList{QStringLiteral("Informacja|Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + archive,
                              QStringLiteral("Informacja|Po zakończeniu wskaż w programie nową bazę danych: ") + restored}));
        QCOMPARE(countRows(restored, QStringLiteral("USERS")), countRows(m_source, QStringLiteral("USERS")));
    }

    // ---- the outcome of gbak --------------------------------------------------------

    void failedRunsAreReported_data()
    {
        // For a restore, database is the file to be made and archive the input; for a backup it is
        // the other way round. The path that is to be made is the one named in the message and
        // checked for leftovers.
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("database");   // relative to the work folder; "@": the real source
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("archiveKind"); // "", "garbage", "truncated"
        QTest::addColumn<QString>("said");        // in the script's or gbak's message
        // The folder "brak" is not created by the test, so the script fails before gbak has
        // anything to write, and the expected words are the script's own.
        QTest::newRow("backup into a missing folder") << false << "@" << "brak/k.fbk" << ""
                                                      << "cannot make a temporary folder";
        QTest::newRow("backup of a missing database") << false << "nie ma.fdb" << "k.fbk" << ""
                                                      << "gbak: ERROR:I/O error";
        QTest::newRow("restore of a damaged archive") << true << "n.fdb" << "zepsute.fbk" << "garbage"
                                                      << "gbak: ERROR:expected backup description record";
        QTest::newRow("restore of a cut archive") << true << "n.fdb" << "ucięte.fbk" << "truncated"
                                                  << "ERROR: Backup incomplete";
    }

    void failedRunsAreReported()
    {
        QFETCH(bool, restore);
        QFETCH(QString, database);
        QFETCH(QString, archive);
        QFETCH(QString, archiveKind);
        QFETCH(QString, said);
        // Each row works in a folder named after its tag, "restore of a cut archive" becoming
        // "restore_of_a_cut_archive", so the search for leftovers sees the files of that row
        // alone.
        const QString work = m_dir.path() + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        QVERIFY(QDir().mkpath(work));
        const QString db = database == QLatin1String("@") ? m_source : work + u'/' + database;
        const QString bak = work + u'/' + archive;
        if (archiveKind == QLatin1String("garbage")) {
            QFile f(bak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (archiveKind == QLatin1String("truncated")) {
            // A good archive cut in the middle: gbak makes the database, then fails.
            const QString full = work + QStringLiteral("/pełne.fbk");
            QCOMPARE(runScript(QStringLiteral("doBackup.sh"),
                               {QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword),
                                m_source, full}, nullptr, QString::fromLatin1(TestSupport::kPassword)), 0);
            const QByteArray bytes = readAll(full);
            // Makes sure the archive is big enough that the cut leaves a real beginning for gbak
            // to read.
            QVERIFY(bytes.size() > 4096);
            QFile f(bak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Keeps the first two thirds: 9000 bytes would leave 6000. The file is flushed and
            // closed at the end of this block, before the window starts the restore.
            f.write(bytes.left(bytes.size() * 2 / 3));
        }
        const QString log = TfArchiwizacja::LogFileName();
        // Starts the log afresh, so that the lines looked for at the end can come only from this
        // run.
        QFile::remove(log);

        MessageCloser messages;
        auto w = openWindow();
        if (restore) {
            w->editDBBakDir2->setText(bak);
            w->editDBUser2->setText(QString::fromLatin1(TestSupport::kUser));
            w->editDBPwd2->setText(QString::fromLatin1(TestSupport::kPassword));
            w->editDBUrl2->setText(db);
            QTest::mouseClick(w->odtworz, Qt::LeftButton);
        } else {
            w->editDBUrl1->setText(db);
            w->editDBUser1->setText(QString::fromLatin1(TestSupport::kUser));
            w->editDBPwd1->setText(QString::fromLatin1(TestSupport::kPassword));
            w->editDBBakDir1->setText(bak);
            QTest::mouseClick(w->stworz, Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, 60000));
        // Gives a second message time to appear; without the pause, the count of one would be
        // checked too early to notice it.
        QTest::qWait(100);
        QCOMPARE(messages.texts().size(), 1);
        const QString text = messages.texts().first();
        // A failed restore names the database that was not made, a failed backup the archive.
        const QString expected = restore ? QStringLiteral("Błąd|Nie udało się odtworzyć bazy danych: ") + db
                                         : QStringLiteral("Błąd|Nie udało się utworzyć archiwum: ") + bak;
        // What failed, what to check, and gbak's message whole below.
        QVERIFY2(text.startsWith(expected + QStringLiteral("\nSprawdź")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Komunikat programu gbak:")), qPrintable(text));
        QCOMPARE(messages.details().size(), 1);
        const QString details = messages.details().first();
        QVERIFY2(details.contains(said), qPrintable(details));
        // One entry, and true: the label is at least as high as its wrapped text needs at its
        // width.
        QCOMPARE(messages.fits(), QList<bool>{true});
        // Nothing half-made is left to block a retry, not even beside it.
        QVERIFY(!QFileInfo::exists(restore ? db : bak));
        // Looks in the folder of the file that was to be made, since work in progress lies there
        // under a name starting with a dot.
        QCOMPARE(hiddenEntries(QFileInfo(restore ? db : bak).path()), QStringList());
        if (restore)
            QVERIFY(QFileInfo(bak).size() > 0);
        // Logged too, whole.
        QVERIFY2(readAll(log).contains(cp1250::encode(expected.mid(5))), qPrintable(log));
        // The log is compared in cp1250, line by line and trimmed, so differences in line ends do
        // not matter. In the check before this, mid(5) drops the five characters of "Błąd|",
        // because the caption is not part of the logged text.
        for (const QString &line : details.split(u'\n'))
            QVERIFY2(readAll(log).contains(cp1250::encode(line.trimmed())), qPrintable(line));
        // A failed run must also switch both commands on again, or the user could not retry
        // without reopening the window.
        QVERIFY(w->stworz->isEnabled());
        QVERIFY(w->odtworz->isEnabled());
    }

    // A script that does not stop when asked is killed after the bound, with
    // whatever it started, and the window removes the temporary folder it
    // left beside the target; a file under the chosen name is never touched.
    void stubbornScriptIsKilledAndCleanedUp()
    {
        const QString stub = m_dir.path() + QStringLiteral("/uparty");
        QVERIFY(QDir().mkpath(stub));
        // The stub ignores TERM, INT and HUP, and its sleep inherits that, so only a forced kill
        // ends either of them. $4 is the database path: for a.fdb the temporary folder is named
        // ".a.fdb.", then the shell's process number and six random characters. The child's number
        // is written last, so once the test can read it, the temporary folder and its half-made
        // file are already there.
        writeExecutable(stub + QStringLiteral("/doRestore.sh"),
                        "#!/bin/sh\n"
                        "trap '' TERM INT HUP\n"
                        "t=$(mktemp -d \"$(dirname \"$4\")/.$(basename \"$4\").$$.XXXXXX\")\n"
                        "printf 'half' > \"$t/$(basename \"$4\")\"\n"
                        "sleep 600 &\n"
                        "echo $! > \"$(dirname \"$4\")/child.pid\"\n"
                        "wait\n");
        const QString bak = stub + QStringLiteral("/a.fbk");
        const QString db = stub + QStringLiteral("/a.fdb");
        {
            QFile f(bak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        const QString log = TfArchiwizacja::LogFileName();
        QFile::remove(log);
        TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
        // Answers yes to the question whether to break off the running restore.
        driver.answers = {true};
        auto w = openWindow();
        w->ScriptFolder = stub;
        // Shortens the time allowed for a polite stop to 300 ms, so the forced kill comes quickly.
        w->StopBoundMs = 300;
        w->editDBBakDir2->setText(bak);
        w->editDBUser2->setText(QStringLiteral("SYSDBA"));
        w->editDBPwd2->setText(QStringLiteral("pw"));
        w->editDBUrl2->setText(db);
        qint64 child = 0;
        bool sawTemporary = false;
        // The click below does not return until the run is over, so the closing has to come from a
        // timer that fires inside the window's own event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, w.get(), [&] {
            const QString pidFile = stub + QStringLiteral("/child.pid");
            // The redirection creates child.pid before echo fills it, so an existing but still
            // empty file means trying again at the next tick.
            if (!w->ScriptRunning() || !QFileInfo::exists(pidFile) || readAll(pidFile).trimmed().isEmpty())
                return;
            // Stopped first, because close() brings up a question with its own event loop, in
            // which this timer would otherwise fire again.
            poll.stop();
            child = readAll(pidFile).trimmed().toLongLong();
            sawTemporary = hiddenEntries(stub).size() == 1;
            // Something else makes a file under the chosen name meanwhile.
            QFile other(db);
            if (other.open(QIODevice::WriteOnly))
                other.write("made by someone else");
            // Closed here so that the foreign content is on disk before the window begins to stop
            // the script and clean up.
            other.close();
            w->close();
        });
        poll.start(20);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(sawTemporary);
        // Well under the 600 seconds of the stub's sleep, so the end came from the kill and not
        // from the script finishing.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(driver.texts(QStringLiteral("question")),
                 QStringList{QStringLiteral("Trwa odtwarzanie bazy danych. Czy przerwać?")});
        QCOMPARE(driver.texts(QStringLiteral("box")),
                 QStringList{QStringLiteral("Przerwano odtwarzanie bazy danych. Baza danych nie została utworzona: ") + db});
        QVERIFY(TestSupport::waitForProcessEnd(w->LastScriptPid, 5000));
        QVERIFY(TestSupport::waitForProcessEnd(child, 5000));      // the script's child went with it
        QCOMPARE(hiddenEntries(stub), QStringList());
        // The clean-up may remove only the dotted temporary folder; the file bearing the chosen
        // name was made by someone else and must keep its content.
        QCOMPARE(readAll(db), QByteArray("made by someone else"));
        QVERIFY(!w->isVisible());                                   // closed, as asked
        const QString logged = cp1250::decode(readAll(log));
        QVERIFY2(logged.contains(QStringLiteral("Skrypt nie zakończył się")), qPrintable(logged));
        QVERIFY2(logged.contains(QStringLiteral("Usunięto plik tymczasowy: ") + stub + QStringLiteral("/.a.fdb.")),
                 qPrintable(logged));
        QVERIFY2(logged.contains(QStringLiteral("Przerwano odtwarzanie bazy danych")), qPrintable(logged));
    }

    // The window goes on drawing and taking events while a script runs, and
    // its commands are off until the script ends.
    void windowStaysAliveWhileTheScriptRuns()
    {
        const QString stub = m_dir.path() + QStringLiteral("/slow");
        QVERIFY(QDir().mkpath(stub));
        // Runs for about a second and only then writes the archive to $4. The database path set
        // below need not exist, as the stub does not look at it.
        writeExecutable(stub + QStringLiteral("/doBackup.sh"), "#!/bin/sh\nsleep 1\nprintf 'x' > \"$4\"\n");
        MessageCloser messages;
        auto w = openWindow();
        w->ScriptFolder = stub;
        w->editDBUrl1->setText(QStringLiteral("/d/a.fdb"));
        w->editDBUser1->setText(QStringLiteral("SYSDBA"));
        w->editDBPwd1->setText(QStringLiteral("pw"));
        w->editDBBakDir1->setText(stub + QStringLiteral("/a.fbk"));
        bool ticked = false;
        bool offDuring = false;
        bool noNoticeYet = false;
        // Started before the click, so it fires whether the click waits in a nested event loop or
        // returns at once. At 400 ms the script is still in its one-second sleep, which is the
        // moment when the commands must be off and no notice shown.
        QTimer::singleShot(400, w.get(), [&] {
            ticked = true;
            offDuring = !w->stworz->isEnabled() && !w->odtworz->isEnabled();
            noNoticeYet = messages.texts().isEmpty();
        });
        QTest::mouseClick(w->stworz, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, 10000));
        QVERIFY(ticked);
        QVERIFY(offDuring);
        QVERIFY(noNoticeYet);   // the notice comes after the end
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Informacja|Po zakończeniu kopia bazy zostanie zapisana w pliku: ")
                                             + stub + QStringLiteral("/a.fbk")});
        QVERIFY(w->stworz->isEnabled());
    }

    // ---- the password off every argument list ---------------------------------------

    void passwordRidesInTheEnvironment_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }

    void passwordRidesInTheEnvironment()
    {
        QFETCH(bool, restore);
        // The space and the Polish letter would show up a password that was split by the shell or
        // encoded differently on its way to gbak.
        const QString pwd = QStringLiteral("Tajne hasło 123");
        const QString work = m_dir.path() + (restore ? QStringLiteral("/env_r") : QStringLiteral("/env_b"));
        const QString fakeBin = work + QStringLiteral("/fakebin");
        QVERIFY(QDir().mkpath(fakeBin));
        // A stand-in gbak keeps its arguments, ISC_PASSWORD, and the argument
        // list of the script that started it, as other users would see it.
        writeExecutable(fakeBin + QStringLiteral("/gbak"),
                        "#!/bin/sh\n"
                        "out=\"$(dirname \"$0\")/..\"\n"
                        "printf '%s' \"$ISC_PASSWORD\" > \"$out/isc.txt\"\n"
                        "printf '%s\\n' \"$@\" > \"$out/gbak-args.txt\"\n"
                        "printf '%s' \"${VELMORA_DB_PASSWORD-unset}\" > \"$out/left.txt\"\n"
                        "printf 'x' > \"$3\"\n");
        const QString bak = work + QStringLiteral("/a.fbk");
        const QString db = work + QStringLiteral("/a.fdb");
        if (restore) {
            QFile f(bak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // The shell the window starts records the argument list it is given
        // (what /proc/PID/cmdline shows every user) and runs the script.
        const QString shell = work + QStringLiteral("/sh");
        // The arguments are written with a NUL after each, which keeps the empty one visible. exec
        // then replaces this shell by the real one under the same process number, so the window
        // watches the script itself.
        writeExecutable(shell, "#!/bin/sh\n"
                               "printf '%s\\0' \"$0\" \"$@\" > \"$(dirname \"$0\")/script-cmdline.txt\"\n"
                               "exec /bin/sh \"$@\"\n");
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(fakeBin) + ':' + savedPath);
        MessageCloser messages;
        auto w = openWindow();
        w->ShellProgram = shell;
        if (restore) {
            w->editDBBakDir2->setText(bak);
            w->editDBUser2->setText(QStringLiteral("SYSDBA"));
            w->editDBPwd2->setText(pwd);
            w->editDBUrl2->setText(db);
            QTest::mouseClick(w->odtworz, Qt::LeftButton);
        } else {
            w->editDBUrl1->setText(db);
            w->editDBUser1->setText(QStringLiteral("SYSDBA"));
            w->editDBPwd1->setText(pwd);
            w->editDBBakDir1->setText(bak);
            QTest::mouseClick(w->stworz, Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, 10000));
        qputenv("PATH", savedPath);
        QVERIFY2(messages.texts().first().startsWith(QStringLiteral("Informacja|")), qPrintable(messages.texts().first()));

        const QByteArray secret = pwd.toUtf8();
        QCOMPARE(readAll(work + QStringLiteral("/isc.txt")), secret);          // gbak still gets it
        QCOMPARE(readAll(work + QStringLiteral("/left.txt")), QByteArray("unset"));
        const QByteArray gbakArgs = readAll(work + QStringLiteral("/gbak-args.txt"));
        // Comes before the search for the password, which an empty or missing record would pass
        // without proving anything.
        QVERIFY(!gbakArgs.isEmpty());
        QVERIFY(!gbakArgs.contains(secret));
        // Six arguments, each ended by a NUL, split into seven pieces, the last one empty; hence
        // the check for at least six.
        const QList<QByteArray> cmdline = readAll(work + QStringLiteral("/script-cmdline.txt")).split('\0');
        // sh, the script, user, an empty placeholder, then the two paths.
        QVERIFY2(cmdline.size() >= 6, qPrintable(QString::fromUtf8(cmdline.join(' '))));
        QCOMPARE(cmdline.at(2), QByteArray("SYSDBA"));
        QCOMPARE(cmdline.at(3), QByteArray());
        // The third and fourth script arguments swap with the direction: archive then database for
        // a restore, database then archive for a backup.
        QCOMPARE(cmdline.at(4), QFile::encodeName(restore ? bak : db));
        QCOMPARE(cmdline.at(5), QFile::encodeName(restore ? db : bak));
        for (const QByteArray &a : cmdline)
            QVERIFY(!a.contains(secret));
    }

    // ---- archives for their owner only ---------------------------------------------

    void archiveIsOwnerOnly()
    {
        const QString archive = m_dir.path() + QStringLiteral("/prywatne.fbk");
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString pwd = QString::fromLatin1(TestSupport::kPassword);
        QByteArray out;
        // The password argument is left empty and the password goes in through the environment,
        // the way the window starts the script.
        QCOMPARE(runScript(QStringLiteral("doBackup.sh"), {user, QString(), m_source, archive}, &out, pwd), 0);
        // The mask drops Qt's separate owner bits (0x7000) and keeps those for user, group and
        // others. ReadUser | WriteUser is 0x0600, so one more bit, such as 0x0040 for group
        // reading, would fail the comparison.
        QCOMPARE(QFileInfo(archive).permissions() & 0x0777,
                 QFile::ReadUser | QFile::WriteUser);   // 0600: nothing for group or others
    }

    // ---- labelled fields -------------------------------------------------------------

    void everyFieldHasItsLabel()
    {
        MessageCloser messages;
        auto w = openWindow();
        const auto edits = w->findChildren<QLineEdit *>();
        // Four fields for the backup and four for the restore: database, user, password and
        // archive. A field added to the window has to be counted here as well.
        QCOMPARE(edits.size(), 8);
        const auto labels = w->findChildren<QLabel *>();
        for (QLineEdit *e : edits) {
            // Stays null when no label names this field as its buddy, and the check below then
            // fails with the field's object name.
            const QLabel *label = nullptr;
            for (const QLabel *l : labels)
                if (l->buddy() == e)
                    label = l;
            QVERIFY2(label, qPrintable(e->objectName()));
            QVERIFY(!label->text().isEmpty());
        }
    }
};

// Provides main() with a QApplication, without which no widget could be created; the moc output
// for the class above is included right after it.
QTEST_MAIN(TestArchiverFaults)
#include "tst_archiver_faults.moc"
