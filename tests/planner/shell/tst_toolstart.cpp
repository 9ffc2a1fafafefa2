// Programs of the add-ons menu: the archiver's slot starts Holmfray with VM,
// sibling programs behind "#", and failures are reported by result.
#include "foundation/KXDialogs.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uToolStart.h"
#include "planner/ui/uErrorBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <pthread.h>

// Starts real programs through ToolSlotCommand and StartCommandLine and checks what reached them.
// The programs are small shell scripts that makeStub plants below a temporary program folder; each
// writes down its working folder and arguments, and recorded reads them back. A started program
// runs on its own, so the tests poll for its output file before comparing. The slots come from the
// global ToolSlots table, which some tests overwrite before asking for a command.
class TestToolStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_program;

    // A stand-in program that records its arguments and working folder.
    QString makeStub(const QString &relative)
    {
        const QString path = m_program + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        // The script writes to a temporary name and renames it at the end. The tests wait only for
        // the .args file to exist, so that name must not appear before the content is complete.
        f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.args.tmp\"\n"
                "mv \"$0.args.tmp\" \"$0.args\"\n");
        // Closing flushes the script to disk, and Linux refuses to execute a file that is still
        // open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // The first entry is the working folder, then one entry per argument: "/x/archiwizacja\nVM\n"
    // gives two entries. Skipping empty parts removes the one after the last newline, but would
    // also hide an empty argument. A missing file gives an empty list.
    static QStringList recorded(const QString &stub)
    {
        QFile f(stub + QStringLiteral(".args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Both variables are set before TKXUtilities is created, so code reading them from then on
        // finds the temporary folder and not the user's own data.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("VELMORA_REGISTRY", (m_home.path() + QStringLiteral("/no-registry.ini")).toUtf8());
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        QDir().mkpath(m_home.path() + QStringLiteral("/Tarnwick/Velmora/debug"));
        // A program folder with a blank in its name, as installations have.
        m_program = m_home.path() + QStringLiteral("/Program Files/Velmora");
        QDir().mkpath(m_program);
        SetProgramFolder(m_program);
        CreateMessageDialogs();
        InstallErrorBox();
    }

    // QtTest calls this before each test function and again before each data row.
    void init() { ResetSettingsForTests(); }

    void archiverSlotStartsHolmfrayWithVM()
    {
        const QString stub = makeStub(QStringLiteral("/archiwizacja/Holmfray"));
        // This test takes slot 15 as the settings load it; the other slot tests write the path
        // themselves.
        LoadSettings();
        QVERIFY(StartCommandLine(ToolSlotCommand(15)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stub + QStringLiteral(".args")), 5000);
        // The working folder is the program's own, not that of the test, and VM is the sole
        // argument. The path has a blank in "Program Files", so this also shows that the command
        // is not split there.
        QCOMPARE(recorded(stub), QStringList({m_program + QStringLiteral("/archiwizacja"), QStringLiteral("VM")}));
    }

    void hashStandsForSiblingPrograms_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("program");
        QTest::newRow("slot 0") << 0 << QStringLiteral("/Fennick/Fennick");
        QTest::newRow("slot 1") << 1 << QStringLiteral("/banki/Brisgate");
    }

    void hashStandsForSiblingPrograms()
    {
        QFETCH(int, slot);
        QFETCH(QString, program);
        const QString stub = makeStub(program);
        ToolSlots[size_t(slot)].path = QStringLiteral("#");
        const QString command = ToolSlotCommand(slot);
        // The table in memory now holds the path, so a later click uses it.
        QCOMPARE(ToolSlots[size_t(slot)].path, command);
        QVERIFY(StartCommandLine(command));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stub + QStringLiteral(".args")), 5000);
        // A single entry means that the program ran in its own folder and got no arguments.
        QCOMPARE(recorded(stub), QStringList({QFileInfo(stub).absolutePath()}));
    }

    // Slot 2 gets its "#" back unchanged, and starting that as a command has to report failure.
    void hashInOtherSlotsIsNoProgram()
    {
        ToolSlots[2].path = QStringLiteral("#");
        QCOMPARE(ToolSlotCommand(2), QStringLiteral("#"));
        QVERIFY(!StartCommandLine(ToolSlotCommand(2)));
    }

    // Arguments with blanks and shell characters arrive as they were written.
    void argumentsAreNeverGivenToAShell()
    {
        const QString stub = makeStub(QStringLiteral("/dodatek/prog"));
        // The quotes keep the stub's path and "a b" whole; elsewhere the blanks separate. The rest
        // therefore becomes three arguments: $(touch, pwned) and ;x.
        ToolSlots[4].path = QStringLiteral("\"") + stub + QStringLiteral("\" \"a b\" $(touch pwned) ;x");
        QVERIFY(StartCommandLine(ToolSlotCommand(4)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stub + QStringLiteral(".args")), 5000);
        QCOMPARE(recorded(stub).mid(1), QStringList({QStringLiteral("a b"), QStringLiteral("$(touch"),
                                                     QStringLiteral("pwned)"), QStringLiteral(";x")}));
        QVERIFY(!QFile::exists(QFileInfo(stub).absolutePath() + QStringLiteral("/pwned")));
    }

    // The planner blocks its termination signals in every thread; a program
    // it starts begins without that, so it can be ended as usual.
    void startedProgramCanBeEnded()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGHUP);
        sigset_t old;
        // A child process inherits the signal mask of the thread that starts it, so the block must
        // be in place before StartCommandLine is called.
        QCOMPARE(pthread_sigmask(SIG_BLOCK, &set, &old), 0);
        // The guard restores the old mask even when a failing check returns early; otherwise later
        // tests would run with the signals blocked.
        auto restore = qScopeGuard([&old] { pthread_sigmask(SIG_SETMASK, &old, nullptr); });
        // cp copies its own status: the signals it blocks and ignores.
        const QString status = m_home.path() + QStringLiteral("/status.txt");
        QVERIFY(StartCommandLine(QStringLiteral("/bin/cp /proc/self/status \"") + status + u'"'));
        // cp creates the target before it fills it, so the wait is for a size above zero and not
        // for mere existence.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(status).size() > 0, 5000);
        QFile f(status);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The mask is hexadecimal with signal n at bit n-1. Inherited SIGHUP (1) and SIGTERM (15)
        // would show as 0000000000004001.
        QVERIFY2(text.contains("SigBlk:\t0000000000000000"), text.constData());
    }

    void missingOrEmptyProgramFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/folder/program VM");
    }

    void missingOrEmptyProgramFails()
    {
        QFETCH(QString, command);
        QVERIFY(!StartCommandLine(command));
    }
};

QTEST_MAIN(TestToolStart)
#include "tst_toolstart.moc"
