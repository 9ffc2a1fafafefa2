// The planner's start-up, login, restrictions, reminders and closing, driven
// through the real windows on fresh embedded databases. Built twice: the
// login and options cases (SHELL_TEST_LOGIN) apart, so that both run at once.
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"

#include "platform/fb/FbError.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/KXIniFile.h"
#include "platform/os/KXSingleInstance.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDBWarmUp.h"
#include "planner/data/uDataBase.h"
#include "planner/registers/uImportPracownik.h"
#include "planner/shell/Ushownotatka.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/access/uLogin.h"
#include "planner/access/uManageDB.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/uFiszka.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uNotatki.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QToolButton>
#include <QtTest>

namespace {

// The administrator's name and both passwords come from the configuration header, so the cases
// follow it when it changes. The staff login name is written out as a literal where it is used.
const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);
const QString kStaffPwd = QString::fromUtf8(velmora::config::staffPassword);

// Clicks a tool button found by its object name. A missing button fails the case, yet QVERIFY2
// returns from this helper alone and the caller goes on. When the click opens a modal window the
// call comes back only after that window has closed, so whatever is expected of it must be
// registered first.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives an action for the modal driver, which runs it on the awaited window. Nothing is clicked
// when the helper itself is called.
TestSupport::ModalDriver::Action pressOk()
{
    return [](QWidget *w) { click(w, "SpeedButton1"); };
}

// The login build calls neither this helper nor answerNo and closeTip, so they are marked
// maybe_unused to keep that build free of unused-function warnings. In a question SpeedButton1 is
// Yes, in a message box the same name is OK.
[[maybe_unused]] TestSupport::ModalDriver::Action answerYes()
{
    return [](QWidget *w) { click(w, "SpeedButton1"); };
}

[[maybe_unused]] TestSupport::ModalDriver::Action answerNo()
{
    return [](QWidget *w) { click(w, "SpeedButton2"); };
}

[[maybe_unused]] TestSupport::ModalDriver::Action closeTip()
{
    return [](QWidget *w) { click(w, "SpeedButton51"); };
}

// Decodes the file as Windows-1250. A file that cannot be opened gives a null string, so a log
// that was never written reads like an empty one, and a contains() check is false for both.
QString readFile(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return cp1250::decode(f.readAll());
}

} // namespace

using TestSupport::ShellFixture;

// A typical case goes in a fixed order: freshUserData, databaseInSettings when a database should
// exist already, createWindows, the script of expected windows on a ModalDriver, and then the call
// that opens them. The program's windows and settings are globals, so init and cleanup reset them
// around each case.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Root of everything the run writes: the home1, home2 and later folders, and the model
    // database copied for the cases. It is removed together with this object.
    QTemporaryDir m_root;
    QString m_dataHome;
    QString m_userData;
    int m_dirNo = 0;
    // Exit codes caught in place of ending the process. resetState does not empty the list, so a
    // case that needs a clean start clears it itself, as exceptionHandler does.
    QStringList m_exits;

    // A fresh user-data folder (with debug/ and database/) for each case.
    void freshUserData()
    {
        // The counter is raised before use, so the first call gives home1 and no two calls share a
        // folder. Settings and logs of one case are therefore out of reach of the next.
        m_dataHome = m_root.path() + QStringLiteral("/home%1").arg(++m_dirNo);
        m_userData = TestSupport::makeUserData(m_dataHome);
        // Utilities carries the application's subfolder, so a new object is made for each data
        // folder. Deleting a null pointer does nothing, which covers a call made when no object
        // exists.
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
    }

    // A database made by the creation script, stored in the settings as the
    // planner's own.
    QString databaseInSettings()
    {
        // One database made by the creation script, copied for every case.
        return ShellFixture::databaseInSettings(m_dataHome, m_root.path() + QStringLiteral("/model.fdb"));
    }

    // The shell's globals, but the program's exits recorded.
    void resetState()
    {
        ShellFixture::resetGlobals();
        // Set after resetGlobals, so that this hook is the one left in force whatever the reset
        // does. Without it an exit asked for by the program would end the test process and the
        // remaining cases with it.
        TfMain::ExitProcess = [this](int code) { m_exits << QString::number(code); };
    }

    // Runs a SQL text on a database of its own connection.
    void execSql(const QString &path, const QStringList &statements)
    {
        // The connection belongs to this call only and is separate from the planner's own, so the
        // program meets the change as if another user had made it.
        TestSupport::Sql sql(path);
        for (const QString &text : statements)
            sql.exec(text);
    }

    // Reads the log anew at each call, from the folder of the running case. freshUserData moves
    // m_userData, so entries of earlier cases are not seen.
    QString errorLog() { return readFile(m_userData + QStringLiteral("/debug/error.log")); }

private slots:
    void initTestCase()
    {
        // Every path in the cases is built on this folder. When initTestCase fails, Qt Test skips
        // the test functions, so nothing is written elsewhere.
        QVERIFY(m_root.isValid());
        TestSupport::ShellFixture::prepareProcess(m_root.path());
    }

    void init() { resetState(); }

    // Runs after a failed case too, so one that returned early leaves no windows behind. The
    // windows are freed before the reset, while the globals they were made with are still in
    // place.
    void cleanup()
    {
        FreeProgramWindows();
        resetState();
    }

#if !SHELL_TEST_LOGIN
    // A newcomer: no settings, quick create, administrator login, main window.
    void fullStartupOnFreshFolder()
    {
        freshUserData();
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        // The script follows the order of a first start: the database window with its quick
        // create, the message about the new database, then the login. The three are registered
        // before FormShow, which returns only when the whole start-up is over.
        pilot.expect(QStringLiteral("fManageDB"), [](QWidget *w) { click(w, "SpeedButton3"); });
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            // The default account is shown as a hint at this first login. isVisibleTo asks whether
            // the label would show within its window, so the answer does not depend on the window
            // being on screen.
            QVERIFY(w->findChild<QLabel *>(QStringLiteral("info1"))->isVisibleTo(w));
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("info1"))->text(), QStringLiteral("domyślnie: ") + kAdmin);
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("info2"))->text(), QStringLiteral("domyślnie: ") + kAdminPwd);
            ShellFixture::typeLogin(kAdmin, kAdminPwd)(w);
        });
        QVERIFY(fMain->FormShow());
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().value(1),
                 QStringLiteral("infoForm: Baza danych została utworzona. Możesz rozpocząć już pracę z programem."));
        QVERIFY(!EmployeeMode);
        QCOMPARE(fMain->windowTitle(), QStringLiteral("Velmora RQ+ 2.5"));
        QCOMPARE(fMain->zakladki->currentWidget(), fMain->StartTab);
        QVERIFY(fFiszka->MemoFiszka->toPlainText().startsWith(QStringLiteral("To jest notatnik")));
        QVERIFY(configPP.DisallowEditApproved);
        // The first-login mark is down after a successful login, and the INI check below finds it
        // stored as 0 as well.
        QVERIFY(!configPP.cbFirstLog);
        QVERIFY(DBLocation.contains(QStringLiteral("_FB_VELMORA_DEMO.FDB")));

        // First paint: the tip of the day, switched off by its check box.
        pilot.expect(QStringLiteral("fPoradaDnia"), [](QWidget *w) {
            auto *cb = w->findChild<QCheckBox *>(QStringLiteral("niePokazuj"));
            QVERIFY(!cb->isChecked());
            cb->setChecked(true);
            click(w, "SpeedButton51");
        });
        // Called directly in place of a paint event. The check box means "do not show" while the
        // setting means "show", so a ticked box is stored as 0.
        fMain->FormPaint();
        QCOMPARE(pilot.pending(), 0);
        TKXIniFile ini(SettingsFileName());
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("PokazujPoradeDnia"), QString()), QStringLiteral("0"));
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("cbFirstLog"), QString()), QStringLiteral("0"));
        // Later paints do nothing.
        fMain->FormPaint();
        // The four lines are the database window, the message, the login and the tip. A second tip
        // would add a fifth.
        QCOMPARE(pilot.lines().size(), 4);

        // Sections.
        fMain->SBOsobowaClick();
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(fMain->Register));
        QAbstractItemModel *staff = fMain->Register->osobowaGrid->model();
        QCOMPARE(staff->columnCount(), 6);
        QCOMPARE(staff->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nr ewid."));
        // isHidden looks at the panel's own state, while isVisible would also need the main window
        // to be on screen. The panel comes with the staff section and goes when the plans are
        // opened.
        QVERIFY(!fMain->Register->bottomEditPanel->isHidden());
        QVERIFY(fMain->Register->SBDodaj->isEnabled());
        fMain->SBPlanyClick();
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(fMain->Plans));
        QVERIFY(fMain->Register->bottomEditPanel->isHidden());
        fMain->menuWstepClick();
        QCOMPARE(fMain->zakladki->currentWidget(), fMain->StartTab);
        QVERIFY(!fMain->Register->SBPodglad->isEnabled());

        // Closing asks first; No keeps the window.
        pilot.expect(QStringLiteral("questionForm"), answerNo());
        // The result says whether the window may close: No gives false and Yes gives true. Each
        // call asks anew, so each needs its own expected question.
        QVERIFY(!fMain->FormCloseQuery());
        pilot.expect(QStringLiteral("questionForm"), answerYes());
        QVERIFY(fMain->FormCloseQuery());
        QVERIFY(pilot.lines().last().endsWith(QStringLiteral("Czy zakończyć pracę i zamknąć program?")));
        // A new object reads the file as the closing left it; the one above was opened before
        // that.
        TKXIniFile after(SettingsFileName());
        // One width for each of the six columns counted above, joined by commas in column order.
        QCOMPARE(after.ReadString(QStringLiteral("DBGRID"), QStringLiteral("osobowaGrid"), QString()),
                 QStringLiteral("30,101,202,183,201,243"));
        QVERIFY(after.ValueExists(QStringLiteral("DBGRID"), QStringLiteral("planGrid")));
        QVERIFY(after.ValueExists(QStringLiteral("DBGRID"), QStringLiteral("terminarzGrid")));
        QVERIFY(after.ValueExists(QStringLiteral("OPTIONS"), QStringLiteral("mainWinWidth")));
    }

    // The same through the event loop, as the program runs it: showing the
    // window starts the start-up, its first paint the tip, closing ends the loop.
    void wholeProgramThroughEventLoop()
    {
        freshUserData();
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fManageDB"), [](QWidget *w) { click(w, "SpeedButton3"); });
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(kAdmin, kAdminPwd));
        pilot.expect(QStringLiteral("fPoradaDnia"), closeTip());
        pilot.expect(QStringLiteral("questionForm"), answerYes());
        // Polls from inside the event loop, because exec() below does not return until the program
        // ends and the test has no other place to close the window from.
        QTimer closer;
        connect(&closer, &QTimer::timeout, fMain, [&] {
            // One expected window left means that only the closing question is still to come, so
            // the tip has been dealt with. The other two conditions hold the close back while a
            // modal window is open or the first showing is unfinished, and so also prevent a
            // second close during the question.
            if (pilot.pending() == 1 && !QApplication::activeModalWidget() && !FirstShowPending)
                fMain->close();
        });
        closer.start(20);
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::quit(); });   // never hang
        fMain->show();
        // If the time limit ends the loop instead of the closing, the checks below fail: the
        // question is still pending or the window still visible.
        QCoreApplication::exec();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        QVERIFY(!fMain->isVisible());
        TKXIniFile ini(SettingsFileName());
        QVERIFY(ini.ValueExists(QStringLiteral("DBGRID"), QStringLiteral("osobowaGrid")));
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("cbFirstLog"), QString()), QStringLiteral("0"));
    }

    void secondInstance_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("no argument") << QStringList() << true;
        // The switch counts only as the first argument and only in capitals. The rows after this
        // one give it in lower case and in second place, and both are still blocked.
        QTest::newRow("ENABLEMULTIRUN") << QStringList{QStringLiteral("ENABLEMULTIRUN")} << false;
        QTest::newRow("lower case") << QStringList{QStringLiteral("enablemultirun")} << true;
        QTest::newRow("second argument") << QStringList{QStringLiteral("x"), QStringLiteral("ENABLEMULTIRUN")} << true;
    }

    void secondInstance()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, blocked);
        // Takes the lock under the name the main window uses. Holding it in this same process is
        // enough for the TfMain made below to find it busy.
        TKXSingleInstance first(QStringLiteral("ApplicationQorVelmora"));
        QVERIFY(first.Acquire());
        QStringList messages;
        // The hook is static and has to be set before the window is made, because the constructor
        // itself checks the guard and reports. Caption and text are joined with a bar so that one
        // comparison covers both.
        TfMain::SystemMessage = [&](const QString &c, const QString &t) { messages << c + u'|' + t; };
        {
            // Made in a block of its own, so this window is gone before the first lock is
            // released. A blocked copy also marks the program as terminated, an allowed one does
            // not.
            TfMain second(args);
            QCOMPARE(second.InstanceGuardBusy(), blocked);
            QCOMPARE(kxapp::Terminated(), blocked);
            if (blocked)
                QCOMPARE(messages, QStringList{QStringLiteral("Informacja|Program Velmora RQ+ jest już uruchomiony!")});
            else
                QVERIFY(messages.isEmpty());
        }
        first.Release();
    }

    // The lock goes with the process: a killed first copy blocks nothing.
    void killedFirstInstance()
    {
        // Used for its file name only; it does not take the lock.
        TKXSingleInstance probe(QStringLiteral("ApplicationQorVelmora"));
        const QString lockFile = probe.LockFileName();
        QProcess holder;
        // With -o, flock closes the lock's descriptor before it runs sleep, so the lock hangs on
        // the flock process alone. Without it the surviving sleep would keep the lock for up to 30
        // seconds after the kill.
        holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), lockFile, QStringLiteral("sleep"), QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        // Waits until a guard can no longer be taken, which tells that flock has the lock. A probe
        // that succeeds gives the lock up again at the end of the expression, and flock by default
        // waits for a busy lock, so the two do not spoil each other.
        QTRY_VERIFY_WITH_TIMEOUT(!TKXSingleInstance(QStringLiteral("ApplicationQorVelmora")).Acquire(), 20000);
        // A kill leaves the process no chance to tidy up, so it is the kernel that has to drop the
        // lock.
        holder.kill();
        QVERIFY(holder.waitForFinished());
        // flock's child may still hold the inherited descriptor for a moment
        // before it closes it: wait for the kernel to let go.
        QTRY_VERIFY_WITH_TIMEOUT(TKXSingleInstance(QStringLiteral("ApplicationQorVelmora")).Acquire(), 5000);
        QStringList messages;
        TfMain::SystemMessage = [&](const QString &, const QString &t) { messages << t; };
        TfMain again({});
        QVERIFY(!again.InstanceGuardBusy());
        QVERIFY(messages.isEmpty());
    }

    // A guard that cannot be made is no second instance: nothing is reported.
    void unusableGuardIsNotReported()
    {
        const QString runtime = m_root.path() + QStringLiteral("/runtime-broken");
        // A folder under the lock file's name cannot be opened for writing as a file, so the guard
        // cannot be made. That is a failure other than a lock held by someone else, and the window
        // must tell the two apart.
        QVERIFY(QDir().mkpath(runtime + QStringLiteral("/ApplicationQorVelmora.lock")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QStringList messages;
        TfMain::SystemMessage = [&](const QString &, const QString &t) { messages << t; };
        {
            TfMain main({});
            QVERIFY(!main.InstanceGuardBusy());
        }
        // Put back before the checks that follow, because a failing QVERIFY returns at once and
        // would leave the broken folder to the later cases.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        QVERIFY(messages.isEmpty());
        QVERIFY(!kxapp::Terminated());
    }

    // A second instance stops at its first dialog and saves nothing.
    void secondInstanceStartupEndsQuietly()
    {
        freshUserData();
        databaseInSettings();
        // The lock is taken before createWindows, since the main window asks for it in its
        // constructor: the program already counts as terminated when the start-up begins.
        TKXSingleInstance first(QStringLiteral("ApplicationQorVelmora"));
        QVERIFY(first.Acquire());
        ShellFixture::createWindows();
        QVERIFY(kxapp::Terminated());
        TestSupport::ModalDriver pilot;
        QVERIFY(!fMain->FormShow());
        QVERIFY(fMain->StartupEnded());
        fMain->FormPaint();
        // Gives the closing a changed size to save. The missing mainWinWidth below then shows that
        // a terminated copy writes nothing, rather than that there was nothing to write.
        fMain->resize(640, 480);
        // A terminated copy may close at once, without the question, which is why none is expected
        // here.
        QVERIFY(fMain->FormCloseQuery());
        QVERIFY(pilot.lines().filter(QStringLiteral("fPoradaDnia")).isEmpty());
        QVERIFY(pilot.lines().filter(QStringLiteral("questionForm")).isEmpty());
        TKXIniFile ini(SettingsFileName());
        QVERIFY(!ini.SectionExists(QStringLiteral("DBGRID")));
        QVERIFY(!ini.ValueExists(QStringLiteral("OPTIONS"), QStringLiteral("mainWinWidth")));
        first.Release();
    }

    // A broken location: both messages, one pass through the dialog, the end.
    void noConnection()
    {
        freshUserData();
        // The folder exists and the file does not, so the settings are complete and only the
        // connection fails. They are saved before the start-up, which reads them back.
        DBLocation = m_userData + QStringLiteral("/database/missing.fdb");
        DBUser = QStringLiteral("SYSDBA");
        DBPassword = QStringLiteral("masterkey");
        SaveDatabaseSettings();
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        // The script is the message about the failed connection, the database window left by
        // SpeedButton4, and the message that the program will close. The window is offered once,
        // not in a loop.
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fManageDB"), [](QWidget *w) { click(w, "SpeedButton4"); });
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        QVERIFY(!fMain->FormShow());
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(pilot.lines().value(0).contains(QStringLiteral("Spróbuj uruchomić program w trybie \"Jako Administrator\"")));
        QVERIFY(pilot.lines().value(2).contains(QStringLiteral("Program zostanie zamknięty.")));
        QVERIFY(kxapp::Terminated());
        // The failure is written to error.log as well as shown.
        QVERIFY(errorLog().contains(QStringLiteral("[0000571413]  log:")));
        QVERIFY(pilot.lines().filter(QStringLiteral("fLogin")).isEmpty());
    }

    // No settings at all: the configuration dialog without the first message.
    void noSettingsCancelledDialog()
    {
        freshUserData();
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        // With nothing stored no connection has failed, so the database window comes first and
        // there are two windows in all, against three in noConnection.
        pilot.expect(QStringLiteral("fManageDB"), [](QWidget *w) { click(w, "SpeedButton4"); });
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        QVERIFY(!fMain->FormShow());
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().size(), 2);
    }

#endif
#if SHELL_TEST_LOGIN
    void loginAttempts_data()
    {
        QTest::addColumn<QStringList>("attempts");   // "login|password", one per OK
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("employeeMode");
        QTest::addColumn<int>("failed");
        QTest::newRow("administrator") << QStringList{kAdmin + u'|' + kAdminPwd} << true << false << 0;
        // Three failures end the login. The unknown name in the last pair counts like a wrong
        // password for a known one.
        QTest::newRow("three wrong") << QStringList{kAdmin + QStringLiteral("|x"), kAdmin + QStringLiteral("|y"),
                                                    QStringLiteral("nobody|z")}
                                     << false << false << 3;
        // Two failures still leave the third attempt open. The entry "|" stands for an empty login
        // with an empty password, and that is counted as a failure too.
        QTest::newRow("two wrong then right")
            << QStringList{kAdmin + QStringLiteral("|x"), QStringLiteral("|"), kAdmin + u'|' + kAdminPwd} << true << false << 2;
        QTest::newRow("pracownik") << QStringList{QStringLiteral("pracownik|") + kStaffPwd} << true << true << 0;
        // The login name is compared exactly: capitals and a trailing blank both make it a
        // different name.
        QTest::newRow("PRACOWNIK is no account")
            << QStringList{QStringLiteral("PRACOWNIK|") + kStaffPwd, QStringLiteral("pracownik |") + kStaffPwd,
                           QStringLiteral("x|y")}
            << false << false << 3;
        // A password of one blank is a real attempt and raises the count by one.
        QTest::newRow("blank password counts")
            << QStringList{kAdmin + QStringLiteral("| "), kAdmin + u'|' + kAdminPwd} << true << false << 1;
    }

    void loginAttempts()
    {
        QFETCH(QStringList, attempts);
        QFETCH(bool, loggedIn);
        QFETCH(bool, employeeMode);
        QFETCH(int, failed);
        freshUserData();
        databaseInSettings();
        ShellFixture::createWindows();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), [&](QWidget *w) {
            auto *info = w->findChild<QLabel *>(QStringLiteral("info"));
            for (const QString &a : attempts) {
                // The window may have closed itself already; the entries left over must not be
                // typed into a hidden one.
                if (!w->isVisible())
                    break;
                // Splits at the first bar. For "|" the position is 0, so left(0) and mid(1) both
                // give an empty string.
                const int bar = a.indexOf(u'|');
                ShellFixture::typeLogin(a.left(bar), a.mid(bar + 1))(w);
                // After a refused attempt the notice is shown and the password emptied, while the
                // window stays open for another try.
                if (!fLogin->LoggedIn() && w->isVisible()) {
                    QVERIFY(info->isVisibleTo(w));
                    QVERIFY(fLogin->pwd->text().isEmpty());
                    // Shift is a key press that types nothing, so the notice goes while the login
                    // field keeps its text.
                    QTest::keyClick(fLogin->user, Qt::Key_Shift);
                    QVERIFY(!info->isVisibleTo(w));   // any key hides the notice
                }
            }
            // Without this a window left open would keep Execute waiting and hang the run.
            if (w->isVisible())
                qobject_cast<QDialog *>(w)->reject();
        });
        QCOMPARE(fLogin->Execute(), loggedIn);
        QCOMPARE(EmployeeMode, employeeMode);
        QCOMPARE(fLogin->FailedAttempts(), failed);
        // Running out of attempts makes Execute return false but does not itself mark the program
        // as terminated. Esc in the login field, tested in loginEscape, does.
        QVERIFY(!kxapp::Terminated());
    }

    void loginEscape()
    {
        freshUserData();
        databaseInSettings();
        ShellFixture::createWindows();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            // Esc in the password does nothing; in the login it ends the program.
            QTest::keyClick(fLogin->pwd, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QVERIFY(!kxapp::Terminated());
            QTest::keyClick(fLogin->user, Qt::Key_Escape);
        });
        // The result is the same false as after three wrong passwords; the difference is the
        // terminated mark checked next.
        QVERIFY(!fLogin->Execute());
        QVERIFY(kxapp::Terminated());
    }

    // "Otwórz istniejącą" from the login window with a location that does
    // not open: the message, and the working database is still there, so
    // the login that follows succeeds at its first attempt.
    void failedOpenKeepsTheWorkingDatabase()
    {
        freshUserData();
        const QString db = databaseInSettings();
        ShellFixture::createWindows();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        const QString missing = m_root.path() + QStringLiteral("/nie-ma-takiej.fdb");
        // The windows are nested: the login's button opens the database window, and that one's
        // button opens the message. Each inner window is announced from within the running action
        // just before the click that brings it up.
        pilot.expect(QStringLiteral("fLogin"), [&pilot, missing](QWidget *w) {
            pilot.expectNext(QStringLiteral("fManageDB"), [&pilot, missing](QWidget *m) {
                // The driver hands over a plain QWidget. The cast relies on the object name
                // fManageDB belonging to a TfManageDB.
                auto *d = static_cast<TfManageDB *>(m);
                d->opName->setText(missing);
                d->opUser->setText(QStringLiteral("SYSDBA"));
                d->opPassword->setText(QStringLiteral("masterkey"));
                pilot.expectNext(QStringLiteral("infoForm"), pressOk());
                // The message is shown and closed inside this click. The database window is still
                // open afterwards, so that another location could be tried, and has to be rejected
                // by hand.
                click(m, "SpeedButton2");
                QVERIFY(m->isVisible());
                d->reject();
            });
            click(w, "SpeedButton1");
            // Reached only after the database window has closed. The login needs a working
            // connection, so its success shows that the failed opening did not take the old one
            // away.
            ShellFixture::typeLogin(kAdmin, kAdminPwd)(w);
        });
        QVERIFY(fLogin->Execute());
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.names(), (QStringList{QStringLiteral("fLogin"), QStringLiteral("fManageDB"), QStringLiteral("infoForm")}));
        // The failed location has not replaced the stored one, and no exit was asked for.
        QCOMPARE(DBLocation, db);
        QCOMPARE(m_exits, QStringList());
    }

#endif
#if !SHELL_TEST_LOGIN
    // An employee login: administrative commands hidden or disabled and inert,
    // the tip still shown, no note reminder.
    void employeeLoginRestrictions()
    {
        freshUserData();
        const QString db = databaseInSettings();
        const QString today = CurrentDate().toString(QStringLiteral("dd-MM-yyyy"));
        // A note due today would bring up a reminder for an administrator, as noteReminders shows.
        // With it in the table, a missing reminder is the effect of the restriction and not of an
        // empty table.
        execSql(db, {QStringLiteral("DELETE FROM GLOBALNOTES"),
                     QStringLiteral("INSERT INTO GLOBALNOTES (IDNOTE,DATA,DESCRIPTION,RESERVED) VALUES (1,'%1','due','')").arg(today)});
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(QStringLiteral("pracownik"), kStaffPwd));
        QVERIFY(fMain->FormShow());
        QVERIFY(EmployeeMode);
        QVERIFY(fMain->Restricted());
        // These commands vanish from the menus altogether, while the menus and buttons checked
        // after them stay in sight but disabled.
        for (QAction *a : {fMain->Opcje1, fMain->menuSlowniki, fMain->menuTerminarz, fMain->menuOsobowa,
                           fMain->menuNotatnik, fMain->Plans->MenuItem2, fMain->Plans->MenuItem3, fMain->Plans->MenuItem4})
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
        QVERIFY(!fMain->Dodatki->isEnabled());
        QVERIFY(!fMain->MenuNarzedzia->isEnabled());
        QVERIFY(!fMain->Sprawdzterminy->isEnabled());
        for (QToolButton *b : {fMain->SBSlowniki, fMain->SBOsobowa, fMain->SBTerminarz, fMain->SBNotatnik, fMain->Plans->SBStworz,
                               fMain->Plans->SBSkopiuj, fMain->Plans->SBKonfiguruj, fMain->Plans->SBEdytujKalendarz, fMain->Plans->SBEksportuj,
                               fMain->Plans->SBImportuj, fMain->Plans->SBSkasujPlan})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // What an employee keeps: the plans section, the reports and the opening of a plan.
        QVERIFY(fMain->SBPlany->isEnabled());
        QVERIFY(fMain->SBRaporty->isEnabled());
        QVERIFY(fMain->Plans->SBOtworz->isEnabled());
        QVERIFY(fShowNotatka->Usun->isHidden());

        // Shortcuts and direct calls of the hidden commands do nothing. The
        // first paint shows the tip, but no note reminder.
        pilot.expect(QStringLiteral("fPoradaDnia"), closeTip());
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        // The three shortcuts must leave the start page in place. Ctrl+F1 further down does change
        // the page, which proves that key presses reach the window and that the silence here means
        // something.
        QTest::keyClick(fMain, Qt::Key_F3, Qt::ControlModifier);
        QTest::keyClick(fMain, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(fMain, Qt::Key_F6, Qt::ControlModifier);
        fMain->SBOsobowaClick();
        fMain->SBTerminarzClick();
        fMain->menuOsobowaClick();
        fMain->menuNotatnikClick();
        fMain->Opcje1Click();
        // trigger() goes through the hidden action while the calls above go around it, so both the
        // action and the method's own check are covered.
        fMain->Opcje1->trigger();
        QCOMPARE(fMain->zakladki->currentWidget(), fMain->StartTab);
        // The plans section stays reachable by its shortcut.
        QTest::keyClick(fMain, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(fMain->Plans));

        // The tip comes with the first paint event, which may arrive well after show(), so the
        // case waits for it before calling FormPaint once more.
        QTRY_COMPARE_WITH_TIMEOUT(pilot.pending(), 0, 20000);
        fMain->FormPaint();
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(pilot.lines().filter(QStringLiteral("fShowNotatka")).isEmpty());
        QVERIFY(pilot.lines().filter(QStringLiteral("fNotatki")).isEmpty());
        QVERIFY(pilot.lines().filter(QStringLiteral("fOpcjeProgramu")).isEmpty());
        fMain->hide();
    }

    // Due notes give reminders in slot order; deleting one saves the table.
    void noteReminders()
    {
        freshUserData();
        const QString db = databaseInSettings();
        const QDate d = CurrentDate();
        auto text = [](const QDate &x) { return x.toString(QStringLiteral("dd-MM-yyyy")); };
        // The notes surround the limits. Due today, in 7 days and three years ago are shown; in 8
        // days is too far ahead. Slot 2 is due but holds blanks only, slot 6 has the empty date
        // mask and slot 7 a date without leading zeros, and none of these is shown.
        execSql(db, {QStringLiteral("DELETE FROM GLOBALNOTES"),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (1,'%1','first','')").arg(text(d)),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (2,'%1','   ','')").arg(text(d)),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (3,'%1','second','')").arg(text(d.addDays(7))),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (4,'%1','too late','')").arg(text(d.addDays(8))),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (5,'%1','long ago','')").arg(text(d.addYears(-3))),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (6,'  -  -    ','undated','')"),
                     QStringLiteral("INSERT INTO GLOBALNOTES VALUES (7,'1-1-2020','short date','')")});
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(kAdmin, kAdminPwd));
        QVERIFY(fMain->FormShow());
        QStringList shown;
        // Builds the action for one reminder. The flag is captured by value because the inner
        // lambda runs long after this call has returned, while shown and pilot live as long as the
        // case.
        auto note = [&](bool remove) {
            return [&, remove](QWidget *w) {
                shown << w->findChild<QPlainTextEdit *>(QStringLiteral("notatka"))->toPlainText();
                if (remove) {
                    // expectNext and not expect, because the next reminder is already in the queue
                    // and the question comes before it.
                    pilot.expectNext(QStringLiteral("questionForm"), answerYes());
                    click(w, "Usun");
                } else {
                    click(w, "SpeedButton1");
                }
            };
        };
        pilot.expect(QStringLiteral("fPoradaDnia"), closeTip());
        pilot.expect(QStringLiteral("fShowNotatka"), note(false));
        pilot.expect(QStringLiteral("fShowNotatka"), note(true));
        pilot.expect(QStringLiteral("fShowNotatka"), note(false));
        fMain->FormPaint();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(shown, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("long ago")}));
        // Deleting empties slot 3 and leaves the others in their places; the slots do not move up.
        QVERIFY(NoteSlot(3).Text.isEmpty());
        // The table went to the database at the deletion.
        for (int n = 1; n <= 30; ++n)
            NoteSlot(n).Text = QStringLiteral("x");
        // The slots were filled with "x" first, so what they hold after this call can only come
        // from the database.
        myDataBase->LoadGlobalNotes();
        QCOMPARE(NoteSlot(1).Text, QStringLiteral("first"));
        QVERIFY(NoteSlot(3).Text.isEmpty());
        QCOMPARE(NoteSlot(5).Text, QStringLiteral("long ago"));
    }

    // The start-up gives the windows of the plans page their stored sizes;
    // a window never stored keeps its designed size.
    void startupRestoresStoredWindowSizes()
    {
        freshUserData();
        databaseInSettings();
        {
            TKXIniFile ini(SettingsFileName());
            // Each window gets a size of its own, so a size given to the wrong window shows up in
            // the comparisons.
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("PlanConfWinWidth"), 1301);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("PlanConfWinHeight"), 901);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("CalendarWinWidth"), 1302);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("CalendarWinHeight"), 902);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("EditCalWinWidth"), 1303);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("EditCalWinHeight"), 903);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("EmplPlanWinWidth"), -1);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("EmplPlanWinHeight"), -1);
            // The file must be written before the start-up reads it. The block ends the object's
            // life here, so nothing is held back in it.
            QVERIFY(ini.UpdateFile());
        }
        ShellFixture::createWindows();
        // The plan windows are made once the login is answered.
        QVERIFY(!fEditCalendar);
        // A temporary editor that has not been through the start-up tells the designed size. The
        // last check of the case makes sure it differs from the stored one, or the comparison
        // would pass without any restoring.
        const QSize designed = TfEditCalendar().size();
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(kAdmin, kAdminPwd));
        QVERIFY(fMain->FormShow());
        QCOMPARE(fPlanConfig->size(), QSize(1301, 901));
        QCOMPARE(fCalendar->size(), QSize(1302, 902));
        QCOMPARE(fEditCalendar->size(), QSize(1303, 903));
        QVERIFY(designed != QSize(1303, 903));
    }

    // Closing writes the window size and the grids' column widths; a
    // settings file that cannot be written is logged and closing goes on.
    void closingSavesSizesAndWidths()
    {
        freshUserData();
        databaseInSettings();
        ShellFixture::createWindows();
        // The columns have to exist before the start-up, because the widths 40, 50 and 60 set here
        // become the design widths that the menu command brings back later.
        QStandardItemModel model(0, 3);
        fMain->Plans->planGrid->setModel(&model);
        fMain->Plans->planGrid->setColumnWidth(0, 40);
        fMain->Plans->planGrid->setColumnWidth(1, 50);
        fMain->Plans->planGrid->setColumnWidth(2, 60);
        configPP.pytajPrzedZamknieciem = false;
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(kAdmin, kAdminPwd));
        QVERIFY(fMain->FormShow());
        // Set a second time because the start-up loads the settings into configPP. With the
        // question still on, FormCloseQuery would wait for an answer that nobody gives.
        configPP.pytajPrzedZamknieciem = false;
        fMain->resize(777, 555);
        fMain->Plans->planGrid->setColumnWidth(1, 123);
        // A dragged column goes back to its place.
        fMain->Plans->planGrid->horizontalHeader()->moveSection(0, 2);
        QCOMPARE(fMain->Plans->planGrid->horizontalHeader()->visualIndex(0), 0);
        QVERIFY(fMain->FormCloseQuery());
        TKXIniFile ini(SettingsFileName());
        // The widths stand in the designed column order with the one changed width in the middle;
        // the attempt to drag column 0 leaves no trace.
        QCOMPARE(ini.ReadString(QStringLiteral("DBGRID"), QStringLiteral("planGrid"), QString()), QStringLiteral("40,123,60"));
        // The plan configuration's grid is kept with the main window's.
        QVERIFY(ini.ReadString(QStringLiteral("DBGRID"), QStringLiteral("calendarGrid"), QString()).startsWith(QStringLiteral("218,68,126,60,")));
        QCOMPARE(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("mainWinWidth"), 0), 777);
        QCOMPARE(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("mainWinHeight"), 0), 555);

        // Restoring the design widths.
        fMain->Przywrcdomylneszerokocitabel1->trigger();
        QCOMPARE(fMain->Plans->planGrid->columnWidth(1), 50);

        // An unwritable settings file.
        QFile::remove(SettingsFileName());
        // A folder in the place of the settings file makes writing fail for any user, root
        // included, where a read-only mark on a file would not stop root.
        QVERIFY(QDir().mkdir(SettingsFileName()));
        QVERIFY(fMain->FormCloseQuery());
        QVERIFY(errorLog().contains(QStringLiteral("velmora.ini")));
        // The model lives on the stack and ends with this case, while the grid lives on until
        // cleanup, so they are parted first.
        fMain->Plans->planGrid->setModel(nullptr);
    }

#endif
#if SHELL_TEST_LOGIN
    // An employee's register number and password, while employees may log in.
    void employeeNumberLogin()
    {
        freshUserData();
        const QString db = databaseInSettings();
        // Both employees share one hash, so the same password fits both and the refusal of 008
        // comes from its ACT value 'N' and not from a mistyped password.
        const QString hash = pwdhash::Make(QStringLiteral("tajne1"));
        execSql(db, {QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE,SURNAME,NAME,IDDICUNIT,EMAIL,FILENAME,PWD,ACT) "
                                    "VALUES ('007','Kowal','Jan',-1,'','jan','%1','T')").arg(hash),
                     QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE,SURNAME,NAME,IDDICUNIT,EMAIL,FILENAME,PWD,ACT) "
                                    "VALUES ('008','Nowak','Ewa',-1,'','ewa','%1','N')").arg(hash)});
        ShellFixture::createWindows();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            ShellFixture::typeLogin(QStringLiteral("007"), QStringLiteral("tajne1"))(w);   // not allowed yet
            QVERIFY(w->isVisible());
            qobject_cast<QDialog *>(w)->reject();
        });
        QVERIFY(!fLogin->Execute());
        // Changed from outside while the planner stays connected. The next Execute follows the new
        // value without a reconnect.
        execSql(db, {QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE=1 WHERE ID='ALLOWEMPLLOGIN'")});
        // A dismissed employee cannot log in.
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            ShellFixture::typeLogin(QStringLiteral("008"), QStringLiteral("tajne1"))(w);
            QVERIFY(w->isVisible());
            ShellFixture::typeLogin(QStringLiteral("007"), QStringLiteral("tajne1"))(w);
            if (w->isVisible())
                qobject_cast<QDialog *>(w)->reject();
        });
        QVERIFY(fLogin->Execute());
        // Just the refusal of 008 is counted. The attempt made in the first window is not carried
        // over, so each Execute starts its own count.
        QCOMPARE(fLogin->FailedAttempts(), 1);
        QVERIFY(EmployeeMode);
        // The mode says that an employee is logged in, this one says which. The number keeps its
        // leading zeros because it is text.
        QCOMPARE(LoggedEmployeeId, QStringLiteral("007"));
    }

    // The options window: check boxes, reminder numbers and the switches.
    void optionsSave()
    {
        freshUserData();
        databaseInSettings();
        ShellFixture::createWindows();
        // FormShow does not run in this case, so the settings are loaded and the database is
        // connected by hand, in that order: the connection uses the stored location and account.
        LoadSettings();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        QCOMPARE(myDataBase->GetSystemParam(QStringLiteral("DISALLOWEDIT"), 1), 1);   // as the start-up does
        configPP.DisallowEditApproved = true;
        // A value of its own, set so that the window can be seen to show it and, after an empty
        // entry, to keep it.
        configPP.dataWsteczna = 7;
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fOpcjeProgramu"), [](QWidget *w) {
            auto *o = fOpcjeProgramu;
            QCOMPARE(o->opcjeTab->currentWidget(), o->ogolne);
            QVERIFY(!o->cbAllowEmployeeToLogin->isChecked());
            QVERIFY(o->cbDisallowEditApprovedPlans->isChecked());
            QVERIFY(o->PokazujPoradeDnia->isChecked());
            QCOMPARE(o->dataPrzed->text(), QStringLiteral("7"));
            o->cbAllowEmployeeToLogin->setChecked(true);
            o->cbDisallowEditApprovedPlans->setChecked(false);
            o->PokazujPoradeDnia->setChecked(false);
            o->sprawdzajNotatki->setChecked(false);
            o->dataPrzed->setText(QString());      // not a number: kept
            o->dataPo->setText(QStringLiteral("5"));
            click(w, "SpeedButton1");
        });
        kxlook::RunModal(fOpcjeProgramu);
        QCOMPARE(pilot.unexpected, QStringList());
        // The field dataPrzed goes with dataWsteczna and dataPo with dataWstecznaMin. The emptied
        // field leaves the old 7 in place, while the 5 beside it is taken over, so one unusable
        // number does not hold up the rest of the saving.
        QCOMPARE(configPP.dataWsteczna, 7);
        QCOMPARE(configPP.dataWstecznaMin, 5);
        QVERIFY(!configPP.pokazujPoradeDnia);
        QVERIFY(!configPP.sprawdzajNotatki);
        QVERIFY(!configPP.DisallowEditApproved);
        // These two switches are kept in the database and not in the settings file. The second
        // argument, 7, is neither 0 nor 1, so the results can only be the stored values.
        QCOMPARE(myDataBase->GetSystemParam(QStringLiteral("ALLOWEMPLLOGIN"), 7), 1);
        QCOMPARE(myDataBase->GetSystemParam(QStringLiteral("DISALLOWEDIT"), 7), 0);
        TKXIniFile ini(SettingsFileName());
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("dataWstecznaMin"), QString()), QStringLiteral("5"));
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("sprawdzajNotatki"), QString()), QStringLiteral("0"));

        // Esc closes without saving.
        pilot.expect(QStringLiteral("fOpcjeProgramu"), [](QWidget *w) {
            // The second opening reads the saved state again: this box was off the first time and
            // is on now.
            QVERIFY(fOpcjeProgramu->cbAllowEmployeeToLogin->isChecked());
            fOpcjeProgramu->sprawdzajNotatki->setChecked(true);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        kxlook::RunModal(fOpcjeProgramu);
        QVERIFY(!configPP.sprawdzajNotatki);
    }

    void passwordChanges_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");
        // Four characters with the blanks counted, and still refused as too short.
        QTest::newRow("admin too short") << true << kAdminPwd << QStringLiteral(" ab ") << QStringLiteral(" ab ")
                               << QStringLiteral("Hasło zbyt krótkie. Popraw pole.") << false;
        // Accepted, and kept exactly as typed: the case logs in afterwards with the outer blanks
        // included.
        QTest::newRow("admin, blanks kept") << true << kAdminPwd << QStringLiteral(" abc ") << QStringLiteral(" abc ")
                               << QStringLiteral("Hasło dla administratora zostało zmienione") << true;
        QTest::newRow("admin mismatch") << true << kAdminPwd << QStringLiteral("abcd") << QStringLiteral("abce")
                                        << QStringLiteral("Podane nowe hasło oraz jego powtórka są różne. Popraw pola.") << false;
        QTest::newRow("admin wrong current") << true << QStringLiteral("zle") << QStringLiteral("abcd")
                                             << QStringLiteral("abcd") << QStringLiteral("Niepoprawne bieżące hasło") << false;
        // Changing the staff password does not ask for the current one, so that column is empty
        // and the case does not use it.
        QTest::newRow("pracownik") << false << QString() << QStringLiteral("nowe1") << QStringLiteral("nowe1")
                                   << QStringLiteral("Hasło dla pracownika zostało zmienione") << true;
        QTest::newRow("pracownik too short") << false << QString() << QStringLiteral("ab") << QStringLiteral("ab")
                                             << QStringLiteral("Hasło zbyt krótkie. Popraw pole.") << false;
    }

    void passwordChanges()
    {
        QFETCH(bool, admin);
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(bool, changed);
        freshUserData();
        const QString db = databaseInSettings();
        ShellFixture::createWindows();
        LoadSettings();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fOpcjeProgramu"), [&](QWidget *w) {
            auto *o = fOpcjeProgramu;
            if (admin) {
                o->fPWDCURRENT->setText(current);
                o->fPWDNEW->setText(newPwd);
                o->fPWDRENEW->setText(again);
                // The message opens inside the click below, so it is announced first. Each row
                // ends in exactly one message, whether the change went through or not.
                pilot.expectNext(QStringLiteral("infoForm"), pressOk());
                click(w, "SpeedButton3");
            } else {
                o->fPRACPWDNEW->setText(newPwd);
                o->fPRACPWDRENEW->setText(again);
                pilot.expectNext(QStringLiteral("infoForm"), pressOk());
                click(w, "SpeedButton4");
            }
            // Closes the window without the button that saves the options. The password buttons
            // act at once, so the change is already stored by now.
            click(w, "SpeedButton2");
        });
        kxlook::RunModal(fOpcjeProgramu);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: ") + message);
        const QString login = admin ? kAdmin : QStringLiteral("pracownik");
        const QString oldPwd = admin ? kAdminPwd : kStaffPwd;
        // After a change the new password must work, after a refusal the old one still has to.
        QVERIFY(myDataBase->CheckLogin(login, changed ? newPwd : oldPwd));
        // Stored as a salted hash, never in the clear.
        fb::Database check;
        // Reads the row through a second connection, which sees committed data only, so a change
        // left in an open transaction would not pass.
        check.attach(db, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        fb::Transaction tr(check);
        tr.start();
        fb::Statement st(check, tr);
        st.setSql(QStringLiteral("SELECT PWD FROM USERS WHERE LOGIN='%1'").arg(login));
        st.execute(true);
        // The statement is closed before the commit and the transaction ended before the detach;
        // keep this order when adding further reads.
        QVERIFY(pwdhash::IsHash(st.field(0).asString()));
        st.close();
        tr.commit();
        check.detach();
    }

    // A password change that finds no account row is a failure, not a success.
    void staffPasswordWithoutAccount()
    {
        freshUserData();
        const QString db = databaseInSettings();
        // An UPDATE that matches no row is no error in SQL, so nothing is thrown. The window has
        // to notice by itself that no password was changed.
        execSql(db, {QStringLiteral("DELETE FROM USERS WHERE LOGIN='pracownik'")});
        ShellFixture::createWindows();
        LoadSettings();
        QVERIFY(myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword));
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fOpcjeProgramu"), [&](QWidget *w) {
            fOpcjeProgramu->fPRACPWDNEW->setText(QStringLiteral("nowe1"));
            fOpcjeProgramu->fPRACPWDRENEW->setText(QStringLiteral("nowe1"));
            pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            click(w, "SpeedButton4");
            click(w, "SpeedButton2");
        });
        kxlook::RunModal(fOpcjeProgramu);
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(pilot.lines().value(1).startsWith(QStringLiteral("infoForm: Hasło nie zostało zmienione")));
    }

#endif
#if !SHELL_TEST_LOGIN
    // Help menu: tip of the day on demand and the about box.
    void helpMenu()
    {
        freshUserData();
        ShellFixture::createWindows();
        LoadSettings();
        // With the tip switched off the menu command still shows it, with its box ticked. Clearing
        // the box turns the setting on again and stores a 1.
        configPP.pokazujPoradeDnia = false;
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fPoradaDnia"), [](QWidget *w) {
            auto *cb = w->findChild<QCheckBox *>(QStringLiteral("niePokazuj"));
            QVERIFY(cb->isChecked());
            cb->setChecked(false);
            click(w, "SpeedButton51");
        });
        // trigger() returns once the modal tip has closed, so its effects can be read on the next
        // line.
        fMain->Poradadnia1->trigger();
        QVERIFY(configPP.pokazujPoradeDnia);
        TKXIniFile ini(SettingsFileName());
        QCOMPARE(ini.ReadString(QStringLiteral("OPTIONS"), QStringLiteral("PokazujPoradeDnia"), QString()), QStringLiteral("1"));
        pilot.expect(QStringLiteral("fAbout"), [](QWidget *w) {
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("wersja"))->text(), QStringLiteral("2.5"));
            click(w, "SpeedButton2");
        });
        fMain->Oprogramie1->trigger();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
    }

    // Notes that could not be loaded are never saved over: saving starts by
    // deleting every stored note, so the notepad refuses with a message and
    // the notes stored meanwhile survive.
    void notepadRefusesToSaveUnloadedNotes()
    {
        freshUserData();
        const QString db = databaseInSettings();
        // Without the table the loading fails in a way the user is told about, once at start-up
        // and again when the notepad opens.
        execSql(db, {QStringLiteral("DROP TABLE GLOBALNOTES")});
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), ShellFixture::typeLogin(kAdmin, kAdminPwd));
        pilot.expect(QStringLiteral("infoForm"), pressOk());   // the failed load at start-up
        QVERIFY(fMain->FormShow());
        QCOMPARE(pilot.pending(), 0);

        pilot.expect(QStringLiteral("infoForm"), pressOk());   // the failed load when opening
        pilot.expect(QStringLiteral("fNotatki"), [&](QWidget *w) {
            // The notes come back while the window is open.
            execSql(db, {QStringLiteral("CREATE TABLE GLOBALNOTES (IDNOTE INTEGER, DATA VARCHAR(10), "
                                        "DESCRIPTION VARCHAR(255), RESERVED VARCHAR(10))")});
            execSql(db, {QStringLiteral("INSERT INTO GLOBALNOTES VALUES (1,'01-01-2030','keep me','')")});
            static_cast<QDialog *>(w)->accept();
        });
        QString refusal;
        pilot.expect(QStringLiteral("infoForm"), [&](QWidget *w) {
            // Gathers the text of all labels of the message, so the check does not depend on which
            // of them carries the refusal.
            for (QLabel *l : w->findChildren<QLabel *>())
                refusal += l->text();
            pressOk()(w);
        });
        fMain->SBNotatnikClick();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        QVERIFY2(refusal.contains(QStringLiteral("nie zostaną zapisane")), qPrintable(refusal));

        fb::Database check;
        check.attach(db, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        fb::Transaction tr(check);
        tr.start();
        fb::Statement st(check, tr);
        // One row answers both questions: a count of 1 and the text "keep me" mean that the note
        // was neither deleted nor joined by others.
        st.setSql(QStringLiteral("SELECT COUNT(*), MAX(DESCRIPTION) FROM GLOBALNOTES"));
        st.execute(true);
        QCOMPARE(st.field(0).asString(), QStringLiteral("1"));
        QCOMPARE(st.field(1).asString(), QStringLiteral("keep me"));
        st.close();
        tr.commit();
        check.detach();

        // Once the notes load, the notepad saves again.
        pilot.expect(QStringLiteral("fNotatki"), [&](QWidget *w) {
            // This time no message is expected: the table is back, the load succeeds and the
            // stored note appears in the first slot.
            QCOMPARE(w->findChild<QPlainTextEdit *>(QStringLiteral("notatka"))->toPlainText(),
                     QStringLiteral("keep me"));
            static_cast<QDialog *>(w)->accept();
        });
        fMain->SBNotatnikClick();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
    }

    // Uncaught exceptions: the lost connection may end the program at once.
    void exceptionHandler_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<long>("gds");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("exits");
        // The phrase is found anywhere in the message, here with other text on both sides and with
        // no error code at all. The third row carries an error code and a different text, the last
        // one neither of the two signs.
        QTest::newRow("transaction not active, yes") << QStringLiteral("x Transaction is not active y") << 0L << true << true;
        QTest::newRow("transaction not active, no") << QStringLiteral("Transaction is not active") << 0L << false << false;
        QTest::newRow("network error") << QStringLiteral("Error writing data to the connection") << 335544726L << true << true;
        QTest::newRow("other") << QStringLiteral("something else") << 0L << true << false;
    }

    void exceptionHandler()
    {
        QFETCH(QString, message);
        QFETCH(long, gds);
        // This local flag hides the helper function of the same name, which is why the helpers are
        // called with a leading :: further down.
        QFETCH(bool, answerYes);
        QFETCH(bool, exits);
        freshUserData();
        ShellFixture::createWindows();
        // resetState keeps the recorded exits, so those of an earlier row must go before this one
        // is compared.
        m_exits.clear();
        TestSupport::ModalDriver pilot;
        // Asks the application's own test for a lost connection, which decides between a question
        // and a plain message. The exit codes and the log are then checked against the row.
        const bool lost = TVelmoraApplication::IsConnectionLost(gds, message);
        if (lost)
            pilot.expect(QStringLiteral("questionForm"), answerYes ? ::answerYes() : ::answerNo());
        else
            pilot.expect(QStringLiteral("infoForm"), pressOk());
        // Thrown from an event handler, caught by the application object.
        struct Thrower : QObject {
            QString msg;
            long code;
            bool event(QEvent *e) override
            {
                // Throws on the one event sent below. Other events go on to QObject, since Qt may
                // send the object some of its own.
                if (e->type() == QEvent::User)
                    throw fb::Error(msg, -902, code);
                return QObject::event(e);
            }
        } thrower;
        thrower.msg = message;
        thrower.code = gds;
        QEvent ev(QEvent::User);
        // Delivers the event at once through the application object, whose handling is under test.
        // Calling thrower.event() directly would go around it and let the exception out into the
        // test.
        QCoreApplication::sendEvent(&thrower, &ev);
        QCOMPARE(pilot.unexpected, QStringList());
        // Only a lost connection answered with Yes asks for an exit, once and with code 1. After
        // No, and after any other error, the program goes on.
        QCOMPARE(m_exits, exits ? QStringList{QStringLiteral("1")} : QStringList());
        const QString log = errorLog();
        if (lost)
            QVERIFY(log.contains(QStringLiteral("[0000731233]  ") + message + QStringLiteral(" (")));
        else
            QVERIFY(log.contains(QStringLiteral("[0000000000]  something else (")));
    }

    // The mouse wheel over a grid moves its current row, one row a notch.
    void gridWheelMovesRows()
    {
        freshUserData();
        ShellFixture::createWindows();
        QStandardItemModel model(5, 2);
        fMain->Register->osobowaGrid->setModel(&model);
        // The grids of the staff, plans and schedule sections each carry the filter as a child
        // object; the movement itself is then tried on the first of them.
        for (QTableView *g : {fMain->Register->osobowaGrid, fMain->Plans->planGrid, fMain->Scheduler->terminarzGrid})
            QVERIFY(g->findChild<TKXGridWheelFilter *>());
        fMain->Register->osobowaGrid->resize(400, 300);
        fMain->Register->osobowaGrid->setCurrentIndex(model.index(1, 0));
        QWidget *vp = fMain->Register->osobowaGrid->viewport();
        const QPointF pos(10, 10);
        // Qt counts 120 units for one notch, negative when the wheel turns towards the user. From
        // row 1 this single notch leads to row 2, and the 240 units up further down are two
        // notches, back to row 0.
        QWheelEvent down(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // Sent to the viewport and not to the grid, as that is the widget under the pointer in a
        // scrolling view.
        QCoreApplication::sendEvent(vp, &down);
        QCOMPARE(fMain->Register->osobowaGrid->currentIndex().row(), 2);
        QWheelEvent up(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &up);
        QCOMPARE(fMain->Register->osobowaGrid->currentIndex().row(), 0);
        // Parts the grid from the model on the stack before the model ends with this case.
        fMain->Register->osobowaGrid->setModel(nullptr);
    }

    void hintsGoToTheStatusBar()
    {
        freshUserData();
        ShellFixture::createWindows();
        // Qt sends this event when the pointer enters an action or widget that has a status tip,
        // so the test needs no mouse movement.
        QStatusTipEvent tip(QStringLiteral("Utwórz nowy plan urlopowy"));
        QCoreApplication::sendEvent(fMain, &tip);
        QCOMPARE(fMain->StatusPanel1->text(), QStringLiteral("Utwórz nowy plan urlopowy"));
        // In a hint of two parts the text after the bar is the long one, and that is what the
        // status bar shows.
        fMain->AppHint(QStringLiteral("krótko|długi opis"));
        QCOMPARE(fMain->StatusPanel1->text(), QStringLiteral("długi opis"));
        // The duration is in milliseconds, so the tip stays for 20 seconds.
        QCOMPARE(fMain->Plans->SBStworz->toolTipDuration(), 20000);
        QCOMPARE(fMain->Plans->SBStworz->focusPolicy(), Qt::NoFocus);
    }
#endif
#if !SHELL_TEST_LOGIN
    // The plan, register and import windows wait for the login; once it is
    // answered they exist, take their stored sizes and the plan
    // configuration's grid takes its stored column widths.
    void workWindowsMadeAfterLogin()
    {
        freshUserData();
        databaseInSettings();
        QStringList widths{QStringLiteral("201"), QStringLiteral("67")};
        ShellFixture::createWindows();
        {
            // Made only to learn how many columns the grid has, and destroyed with the block. It
            // is not the program's own window: fPlanConfig is still null afterwards.
            const TfPlanConfig probe;
            const int columns = probe.calendarGrid->horizontalHeader()->count();
            QVERIFY(columns > 2);
            // The columns after the first two get 42, 43 and so on. Column 2 is compared with 42
            // below, so the widths have to arrive in the right columns.
            for (int i = 2; i < columns; ++i)
                widths << QString::number(40 + i);
        }
        {
            TKXIniFile ini(SettingsFileName());
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("PlanConfWinWidth"), 1311);
            ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("PlanConfWinHeight"), 911);
            ini.WriteString(QStringLiteral("DBGRID"), QStringLiteral("calendarGrid"), widths.join(u','));
            QVERIFY(ini.UpdateFile());
        }
        QVERIFY(!fPlanConfig);
        QVERIFY(!fImportPracownik);
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            // Checked from inside the login window, the only moment that tells "made once the
            // login is answered" from "made before it opens".
            QVERIFY(!fPlanConfig);   // not yet while the login is open
            ShellFixture::typeLogin(kAdmin, kAdminPwd)(w);
        });
        QVERIFY(fMain->FormShow());
        QCOMPARE(pilot.pending(), 0);
        QVERIFY(fPlanConfig && fCalendar && fEditCalendar && fImportPracownik);
        QCOMPARE(fPlanConfig->size(), QSize(1311, 911));
        QCOMPARE(fPlanConfig->calendarGrid->columnWidth(0), 201);
        QCOMPARE(fPlanConfig->calendarGrid->columnWidth(1), 67);
        QCOMPARE(fPlanConfig->calendarGrid->columnWidth(2), 42);
        // A second call changes nothing.
        TfPlanConfig *made = fPlanConfig;
        // Comparing the pointers shows that the existing window was kept. A second one would lose
        // the sizes and widths just restored and leave the first without its global.
        CreateWorkWindows();
        QCOMPARE(fPlanConfig, made);
    }

    // A cancelled login leaves them unmade; freeing the windows copes.
    void cancelledLoginMakesNoWorkWindows()
    {
        freshUserData();
        databaseInSettings();
        ShellFixture::createWindows();
        TestSupport::ModalDriver pilot;
        // The work windows stay null, and cleanup then calls FreeProgramWindows in that state, so
        // the freeing has to accept windows that were never made.
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        QVERIFY(!fMain->FormShow());
        QVERIFY(!fPlanConfig);
        QVERIFY(!fImportPracownik);
    }

    // The database window makes its file dialogs only when asked, pointed
    // at the folders of its last showing.
    void databaseFileDialogsOnFirstUse()
    {
        freshUserData();
        const QString path = databaseInSettings();
        ShellFixture::createWindows();
        QVERIFY(fManageDB->findChildren<QFileDialog *>().isEmpty());
        LoadDatabaseSettings();
        // Showing the window is what takes over the folders from the loaded settings, so the
        // settings are loaded before it. Neither showing nor hiding may create a file dialog.
        fManageDB->show();
        fManageDB->hide();
        QVERIFY(fManageDB->findChildren<QFileDialog *>().isEmpty());
        // The first call creates the dialog, already pointed at the folder of the stored database.
        QCOMPARE(QDir(fManageDB->SelectDB2()->directory()).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(fManageDB->SelectDB()->acceptMode(), QFileDialog::AcceptSave);
        // One dialog for each of the two calls, both owned by the window and freed with it.
        QCOMPARE(fManageDB->findChildren<QFileDialog *>().size(), 2);
    }

    // The stored account is read without a word; the warm-up opens only a
    // local database file that exists, and the real connection follows.
    void databaseWarmUp()
    {
        freshUserData();
        const QString path = databaseInSettings();
        QString location, user, password;
        // Fills the three variables from the stored settings and leaves the program's own
        // connection alone. The result is false when there is nothing to read, as tried at the end
        // of this case.
        QVERIFY(PeekDatabaseSettings(location, user, password));
        QCOMPARE(location, path);
        QCOMPARE(user, QString::fromLatin1(TestSupport::kUser));
        QCOMPARE(password, QString::fromLatin1(TestSupport::kPassword));
        ShellFixture::createWindows();
        {
            TDatabaseWarmUp warmUp;
            // Start only sets the work going and Wait lets it finish. After that Started is false
            // again, and the attachment can be used from here.
            warmUp.Start();
            QVERIFY(warmUp.Started());
            warmUp.Wait();
            QVERIFY(!warmUp.Started());
        }
        // The module's attachment is made ahead, and the real connection
        // takes it rather than making another.
        QVERIFY(myDataBase->FBDataBase.connected());
        // CURRENT_CONNECTION is Firebird's number for the attachment that runs the query, so equal
        // numbers before and after mean the same attachment and a different number means a new
        // one. RDB$DATABASE is used because it holds a single row.
        auto connectionId = [] {
            fb::Transaction tr(myDataBase->FBDataBase);
            fb::TransactionGuard g(tr);
            fb::Statement st(myDataBase->FBDataBase, tr);
            st.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            st.execute(true);
            const int id = st.field(0).asInt();
            st.close();
            g.commit();
            return id;
        };
        const int ahead = connectionId();
        // The settings name the same place and account as the warm-up used, so its attachment is
        // taken over and the number stays the same.
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));
        QCOMPARE(connectionId(), ahead);
        // Another account or place is a connection of its own.
        QVERIFY(myDataBase->AttachAhead(path, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
        const int second = connectionId();
        // The path is unchanged and only the account differs, which is enough to rule the waiting
        // attachment out.
        QVERIFY(myDataBase->ConnectDatabase(path, QStringLiteral("INNY"), QString::fromLatin1(TestSupport::kPassword)));
        QVERIFY(connectionId() != second);
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));

        // A server location or a missing file: nothing is opened.
        for (const QString &where : {QStringLiteral("localhost:") + path, path + QStringLiteral(".missing")}) {
            // The first location names a server even though its file exists here, the second is
            // local but has no file. The warm-up reads the stored settings, so each location is
            // saved before Start.
            DBLocation = where;
            QVERIFY(SaveDatabaseSettings());
            TDatabaseWarmUp warmUp;
            warmUp.Start();
            QVERIFY(!warmUp.Started());
        }
        // No password file: nothing read, no message, no log.
        QVERIFY(QFile::remove(PasswordFileName()));
        QVERIFY(!PeekDatabaseSettings(location, user, password));
        TDatabaseWarmUp warmUp;
        warmUp.Start();
        QVERIFY(!warmUp.Started());
        QVERIFY(!errorLog().contains(QStringLiteral("config.dat")));
    }
#endif
};

// Written out instead of QTEST_MAIN because the application object must be a TVelmoraApplication:
// exceptionHandler relies on it to catch what an event handler throws. It is made before the test
// object and outlives it, as Qt widgets need an application for as long as they exist.
int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
