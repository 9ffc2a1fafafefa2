/*
 * Plays whole runs of TfQuenbyMain against plan files written to a temporary folder. A typical
 * test writes a plan, queues one ModalDriver action for each dialog it expects, in the order they
 * should appear, and then calls run, which hands the command line to FormShow. The actions are
 * queued first because FormShow returns only after its modal dialogs have closed. Afterwards the
 * test compares the dialog names, the finished signal and the file on disk. The forms are rebuilt
 * for each data row, while the message dialogs last for the whole test case.
 */
#include "foundation/KXDialogs.h"
#include "tests/support/ModalDriver.h"
#include "tests/editor/PlanFiles.h"
#include "planfile/UTCalendarSelector.h"
#include "editor/uEditSingleCalendar.h"
#include "foundation/uPromptForm.h"
#include "editor/uQuenbyMain.h"
#include "editor/uQuenbyProgram.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// Quenby run end to end on real plan files, a user playing every dialog.
class TestQuenby : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rightPasswordChooseAndSave();
    void wrongPassword_data();
    void wrongPassword();
    void promptCancelled_data();
    void promptCancelled();
    void emptyStoredPassword_data();
    void emptyStoredPassword();
    void commentShownFirst();
    void blankCommentGoesStraightToCalendar();
    void startScreenClosedWritesNothing();
    void calendarCancelledStillCounts();
    void openDialog();
    void loadFailureEndsRun_data();
    void loadFailureEndsRun();
    void fileDeletedWhileCalendarOpen();
    void failedWriteKeepsOldFile();
    void programWaitsForPassword();
    void programBlockEnds_data();
    void programBlockEnds();

private:
    static TestSupport::ModalDriver::Action typePassword(const QString &password);
    static TestSupport::ModalDriver::Action clickDaysAndSave(const QList<QPair<int, int>> &days);
    static TestSupport::ModalDriver::Action okInfo();
    QString makePlan(const PlanSpec &spec);
    void run(const QStringList &args);

    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    // Owned by the fixture and rebuilt in init, because a run leaves the form finished; a test
    // that needs a second run has to make a new one.
    TfQuenbyMain *m_main = nullptr;
    // Counts the finished signals of m_main. It is attached before run, since a run can end inside
    // FormShow and a later spy would miss the signal.
    QSignalSpy *m_finished = nullptr;
};

void TestQuenby::initTestCase()
{
    // The message dialogs are made once and shared by the tests, unlike the forms, which init
    // makes anew.
    CreateMessageDialogs();
}

void TestQuenby::cleanupTestCase()
{
    FreeMessageDialogs();
}

void TestQuenby::init()
{
    m_dir = new QTemporaryDir;
    // The name holds Polish letters and a blank, so runs through m_path also cover opening and
    // saving under such a path.
    m_path = m_dir->filePath(QString::fromUtf8("Łucja Wąs.kxvm"));
    fEditSingleCalendar = new TfEditSingleCalendar;
    m_main = new TfQuenbyMain;
    m_finished = new QSignalSpy(m_main, &TfQuenbyMain::finished);
}

void TestQuenby::cleanup()
{
    // Frees in the reverse order of init. The global calendar pointer is cleared after the delete
    // so that it does not dangle until the next init, and deleting the QTemporaryDir removes the
    // folder with the plan in it.
    delete m_finished;
    delete m_main;
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;
    delete m_dir;
}

QString TestQuenby::makePlan(const PlanSpec &spec)
{
    // QVERIFY expands to a bare return and so cannot be used in a function that returns a QString.
    // qFatal ends the program instead, as no test makes sense without its plan.
    if (!writePlan(m_path, spec))
        qFatal("cannot write the plan file");
    return m_path;
}

void TestQuenby::run(const QStringList &args)
{
    m_main->FormShow(args);
}

TestSupport::ModalDriver::Action TestQuenby::typePassword(const QString &password)
{
    // The password is captured by value because the action runs later, inside run, when the
    // caller's argument may be gone. A failed QCOMPARE in here leaves only the lambda, not the
    // test.
    return [password](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("wynik");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, password);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Clicks the boxes of (month, day) dates of 2025, then "&Zapisz zmiany".
TestSupport::ModalDriver::Action TestQuenby::clickDaysAndSave(const QList<QPair<int, int>> &days)
{
    return [days](QWidget *w) {
        for (const auto &md : days) {
            // Turns a date into its cell in the month's grid, whose weeks start on Monday.
            // dayOfWeek gives 1 for Monday, so k counts cells from 0. For 3 March 2025 the month
            // starts on a Saturday (6), so k = 3 - 2 + 6 = 7, which is column 0 of row 2. For 8
            // July the month starts on a Tuesday (2), so k = 8, column 1 of row 2.
            const int k = md.second - 2 + QDate(2025, md.first, 1).dayOfWeek();
            auto *b = w->findChild<QCheckBox *>(TCalendarSelector::BoxName(k % 7, 1 + k / 7, md.first, 2025));
            // Stops on a wrong box name here, before the click would use a null pointer.
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTest::mouseClick(w->findChild<QToolButton *>("SBZapisz"), Qt::LeftButton);
    };
}

TestSupport::ModalDriver::Action TestQuenby::okInfo()
{
    return [](QWidget *w) { QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton); };
}

void TestQuenby::rightPasswordChooseAndSave()
{
    const PlanSpec spec = samplePlan();
    makePlan(spec);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    // The days are clicked out of date order on purpose: the saved list has to come out sorted. A
    // click toggles, so 8 July, already chosen in the sample plan, is removed, while 29 December
    // and 3 March are added.
    driver.add(clickDaysAndSave({{12, 29}, {3, 3}, {7, 8}}));
    run({"Quenby", m_path});

    QCOMPARE(driver.names(), (QStringList{"promptForm", "fEditSingleCalendar"}));
    QCOMPARE(driver.seen[0].caption, QString::fromUtf8("Hasło"));
    QCOMPARE(driver.seen[0].text, QString::fromUtf8("Podaj hasło dostępu do planu."));
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_main->isVisible());
    // promptForm outlives the run, so the password mode has to be off again or the next ordinary
    // prompt would hide its text.
    QVERIFY(!promptForm->PasswordMode);

    // Only the checksum and the days may differ from the plan that was written; comparing the
    // whole text catches a change in any other field.
    PlanSpec expected = spec;
    expected.employee.CheckSum = 8;
    expected.employee.SelectedDays = {"20250303", "20250707", "20250709", "20251229"};
    QCOMPARE(fileText(m_path), planText(expected));
}

void TestQuenby::wrongPassword_data()
{
    QTest::addColumn<QString>("typed");
    // The rows show that the entry is compared exactly: case matters, a trailing blank is not
    // trimmed, and an empty entry does not pass for a stored password.
    QTest::newRow("letter case") << "tajne1";
    QTest::newRow("trailing blank") << "Tajne1 ";
    QTest::newRow("empty") << "";
}

void TestQuenby::wrongPassword()
{
    QFETCH(QString, typed);
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    driver.add(typePassword(typed));
    driver.add(okInfo());
    run({"Quenby", m_path});
    // Exactly two dialogs: one wrong entry ends the run with a message, and the prompt does not
    // come back for another try.
    QCOMPARE(driver.names(), (QStringList{"promptForm", "infoForm"}));
    QCOMPARE(driver.seen[1].caption, QString::fromUtf8("Błąd"));
    QCOMPARE(driver.seen[1].text, QString::fromUtf8("Niepoprawne hasło dostępu do planu."));
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_main->isVisible());
    QCOMPARE(fileBytes(m_path), before);
}

void TestQuenby::promptCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Anuluj") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

void TestQuenby::promptCancelled()
{
    QFETCH(QString, how);
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    // The right password is typed before each way of cancelling, so a run that took the entry
    // anyway would go on to the calendar and fail the name check below.
    driver.add([how](QWidget *w) {
        QTest::keyClicks(w->findChild<QLineEdit *>("wynik"), "Tajne1");
        // Button names are local to their window: SpeedButton2 cancels this prompt, but on the
        // main form it is the OK button, and SpeedButton1 closes the message.
        if (how == "button")
            QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton2"), Qt::LeftButton);
        else if (how == "esc")
            QTest::keyClick(w->findChild<QLineEdit *>("wynik"), Qt::Key_Escape);
        else
            w->close();
    });
    run({"Quenby", m_path});
    QCOMPARE(driver.names(), QStringList{"promptForm"});
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(fileBytes(m_path), before);
}

void TestQuenby::emptyStoredPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // A plan without a password still shows the prompt. Only an empty entry gets through; typing
    // something is refused like any wrong password.
    QTest::newRow("empty entry") << "" << true;
    QTest::newRow("something typed") << "x" << false;
}

void TestQuenby::emptyStoredPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    PlanSpec spec = samplePlan();
    spec.employee.Password.clear();
    makePlan(spec);
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    driver.add(typePassword(typed));
    driver.add(accepted ? clickDaysAndSave({}) : okInfo());
    run({"Quenby", m_path});
    QCOMPARE(driver.names(), (QStringList{"promptForm", accepted ? "fEditSingleCalendar" : "infoForm"}));
    // One comparison covers both rows: the bytes must be unchanged when the entry is refused and
    // changed when it is accepted. Saving without clicking a day still changes the file, because
    // the checksum is updated.
    QCOMPARE(fileBytes(m_path) == before, !accepted);
    QVERIFY(m_main->IsFinished());
}

void TestQuenby::commentShownFirst()
{
    PlanSpec spec = samplePlan();
    spec.comment = QString::fromUtf8("Proszę wybrać urlop do 15 lutego.\r\nKadry");
    makePlan(spec);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    run({"Quenby", m_path});
    // With a comment to show, FormShow returns after the password with the main form still open.
    // The run is then unfinished and no signal has been sent until the user presses OK.
    QCOMPARE(driver.names(), QStringList{"promptForm"});
    QVERIFY(!m_main->IsFinished());
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->windowTitle(), QString("Quenby RQ+"));
    QCOMPARE(m_main->findChild<QLabel *>("Label4")->text(), QString("Plan Urlopowy na rok"));
    QCOMPARE(m_main->findChild<QLabel *>("labelIDYear")->text(), QString("2025"));
    // The plan holds \r\n, but toPlainText separates lines with \n alone, hence the different
    // expected text.
    QCOMPARE(m_main->findChild<QPlainTextEdit *>("comments")->toPlainText(),
             QString::fromUtf8("Proszę wybrać urlop do 15 lutego.\nKadry"));
    QVERIFY(m_main->findChild<QPlainTextEdit *>("comments")->isReadOnly());
    QCOMPARE(m_finished->count(), 0);

    // The same driver is still in place, so an action added now serves the calendar that the OK
    // click opens. The click returns only once that calendar has closed, which lets the checks
    // follow it directly.
    driver.add([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    auto *ok = m_main->findChild<QToolButton *>("SpeedButton2");
    QCOMPARE(ok->text(), QString("    &OK       "));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(driver.names(), (QStringList{"promptForm", "fEditSingleCalendar"}));
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_main->isVisible());
    // Leaving the calendar with Esc still updates the checksum, and nothing else: spec keeps its
    // days and its original comment.
    spec.employee.CheckSum = 8;
    QCOMPARE(fileText(m_path), planText(spec));
}

void TestQuenby::blankCommentGoesStraightToCalendar()
{
    PlanSpec spec = samplePlan();
    // A comment made of blanks, tabs and line ends counts as none, so the start screen is skipped.
    // The text compared at the end still contains it, so saving must not trim it away.
    spec.comment = " \r\n\t \r\n ";
    makePlan(spec);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    driver.add(clickDaysAndSave({}));
    run({"Quenby", m_path});
    QCOMPARE(driver.names(), (QStringList{"promptForm", "fEditSingleCalendar"}));
    QVERIFY(m_main->IsFinished());
    spec.employee.CheckSum = 8;
    QCOMPARE(fileText(m_path), planText(spec));
}

void TestQuenby::startScreenClosedWritesNothing()
{
    PlanSpec spec = samplePlan();
    spec.comment = "Uwaga";
    makePlan(spec);
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    run({"Quenby", m_path});
    QVERIFY(m_main->isVisible());
    // Closing the start screen ends the run before the calendar opens. Unlike cancelling the
    // calendar, this leaves even the checksum alone.
    m_main->close();
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(fileBytes(m_path), before);
}

void TestQuenby::calendarCancelledStillCounts()
{
    const PlanSpec spec = samplePlan();
    makePlan(spec);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    driver.add([](QWidget *w) {
        // Same cell arithmetic as in clickDaysAndSave, here for 3 March. A day is really clicked
        // so that cancelling has something to discard.
        const int k = 3 - 2 + QDate(2025, 3, 1).dayOfWeek();
        QTest::mouseClick(w->findChild<QCheckBox *>(TCalendarSelector::BoxName(k % 7, 1 + k / 7, 3, 2025)),
                          Qt::LeftButton);
        QTest::mouseClick(w->findChild<QToolButton *>("SBAnuluj"), Qt::LeftButton);
    });
    run({"Quenby", m_path});
    PlanSpec expected = spec;
    expected.employee.CheckSum = 8;
    // Compares the raw bytes with the scrambled text, which checks the form on disk as well as the
    // content. The clicked day is absent, yet the checksum has moved.
    QCOMPARE(fileBytes(m_path), planfile::ScramblePlanText(planText(expected)));
    QCOMPARE(m_finished->count(), 1);
}

void TestQuenby::openDialog()
{
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    {
        // Cancelled: the program ends silently.
        TestSupport::ModalDriver driver;
        // With no path after the program name, the run asks for a file first. The driver hands
        // over a plain QWidget, so the cast relies on this being the file dialog.
        driver.add([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        run({"Quenby"});
        QCOMPARE(driver.names(), QStringList{"loadFile"});
        QCOMPARE(driver.seen[0].caption, QString("Wybierz plik planu urlopowego"));
        QVERIFY(m_main->IsFinished());
        QCOMPARE(m_finished->count(), 1);
    }
    // The first run has left this form finished and its signal counted. The second run needs an
    // unused form and a new spy attached to it.
    delete m_finished;
    delete m_main;
    m_main = new TfQuenbyMain;
    m_finished = new QSignalSpy(m_main, &TfQuenbyMain::finished);
    {
        // A file chosen in the dialog is opened.
        const QString path = m_path;
        TestSupport::ModalDriver driver;
        driver.add([path](QWidget *w) {
            auto *fd = static_cast<QFileDialog *>(w);
            QCOMPARE(fd->nameFilters(), QStringList{QString::fromUtf8("Pliki planów (*.kxvm)")});
            // fileNameEdit is the object name inside Qt's own file dialog. The path is set as text
            // rather than typed, since its Polish letters cannot be sent as simulated key clicks.
            auto *name = fd->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        driver.add([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        run({"Quenby"});
        QCOMPARE(driver.names(), (QStringList{"loadFile", "promptForm"}));
        QVERIFY(m_main->IsFinished());
    }
    QCOMPARE(fileBytes(m_path), before);
}

void TestQuenby::loadFailureEndsRun_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    // <missing> is a marker the test looks for, not file content: no file is written for that row.
    // The messages are compared only by their beginning.
    QTest::newRow("no file") << "<missing>" << "Nie powiodła się próba odczytu pliku ";
    QTest::newRow("damaged") << "<VELMORA><IDYEAR>2025</IDYEAR>" << "Pojawił się błąd podczas próby wczytywania planu.";
    QTest::newRow("year 0") << planText(samplePlan()).replace("<IDYEAR>2025<", "<IDYEAR>0<")
                            << "Pojawił się błąd podczas próby wczytywania planu.";
}

void TestQuenby::loadFailureEndsRun()
{
    QFETCH(QString, content);
    QFETCH(QString, message);
    if (content != "<missing>")
        QVERIFY(writeRaw(m_path, content));
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    driver.add(okInfo());
    // The extra argument must make no difference: the plan is taken from the entry after the
    // program name.
    run({"Quenby", m_path, "ignored"});
    QCOMPARE(driver.names(), QStringList{"infoForm"});
    QVERIFY(driver.seen[0].text.startsWith(message));
    QVERIFY(m_main->IsFinished());
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_main->isVisible());
    QCOMPARE(fileBytes(m_path), before);
    // Equal bytes alone do not prove that a missing file stayed missing, so its existence is
    // checked too.
    QCOMPARE(QFile::exists(m_path), content != "<missing>");
}

void TestQuenby::fileDeletedWhileCalendarOpen()
{
    makePlan(samplePlan());
    const QString path = m_path;
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    driver.add([path](QWidget *w) {
        // The file goes while the calendar is open, after the plan was loaded. Saving then has to
        // report the path and must not create the file again.
        QVERIFY(QFile::remove(path));
        QTest::mouseClick(w->findChild<QToolButton *>("SBZapisz"), Qt::LeftButton);
    });
    driver.add(okInfo());
    run({"Quenby", m_path});
    QCOMPARE(driver.names(), (QStringList{"promptForm", "fEditSingleCalendar", "infoForm"}));
    QCOMPARE(driver.seen[2].text,
             QString::fromUtf8("Niepoprawna ścieżka zapisu planu. Sprawdź dostępność ścieżki: ") + m_path);
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(m_main->IsFinished());
}

void TestQuenby::failedWriteKeepsOldFile()
{
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    // Passing the file size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Static, so that the two lambdas below can use it without a capture.
    static rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    TestSupport::ModalDriver driver;
    driver.add(typePassword("Tajne1"));
    driver.add([](QWidget *w) {
        // Only the soft limit in the copy is lowered. The hard limit stays, so the process may
        // raise the soft one again without special rights.
        rlimit tight = old;
        tight.rlim_cur = 16;   // the disk takes no more than a few bytes per file
        setrlimit(RLIMIT_FSIZE, &tight);
        QTest::mouseClick(w->findChild<QToolButton *>("SBZapisz"), Qt::LeftButton);
    });
    driver.add([](QWidget *w) {
        // Lifted as soon as the message is up, because the limit holds for all files this process
        // writes, a redirected test log included.
        setrlimit(RLIMIT_FSIZE, &old);
        QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    });
    run({"Quenby", m_path});
    // Repeats the restore for a run in which the message never came up, so that the limit cannot
    // reach later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(driver.names(), (QStringList{"promptForm", "fEditSingleCalendar", "infoForm"}));
    QVERIFY(driver.seen[2].text.startsWith(QString::fromUtf8("Zapis do pliku nie powiódł się.")));
    QVERIFY(driver.seen[2].text.endsWith(m_path));
    QCOMPARE(fileBytes(m_path), before);
    // The plan must be the only file left, with no partial copy beside it. Hidden files are
    // counted because a name starting with a dot would otherwise go unnoticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(m_main->IsFinished());
}

void TestQuenby::programWaitsForPassword()
{
    // The program itself: started with a path it loads the plan and waits at
    // the password prompt; ended there, it leaves the file as it was.
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    QProcess quenby;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its windows on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    quenby.setProcessEnvironment(env);
    quenby.start(QStringLiteral(VELMORA_BIN_DIR "/Quenby"), {m_path});
    QVERIFY(quenby.waitForStarted(5000));
    // A timeout is the wanted result here: the program must still be running after 1.5 seconds, as
    // it waits for an answer.
    QVERIFY(!quenby.waitForFinished(1500));
    QCOMPARE(quenby.state(), QProcess::Running);
    // kill ends the process at once without its closing code, so the comparison below shows that
    // nothing was written before the password.
    quenby.kill();
    QVERIFY(quenby.waitForFinished(5000));
    QCOMPARE(fileBytes(m_path), before);
}

void TestQuenby::programBlockEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("unreadable file") << "missing";
    QTest::newRow("wrong password") << "wrong";
    QTest::newRow("open dialog cancelled") << "nofile";
    QTest::newRow("calendar saved") << "save";
}

// The program block's event loop ends after every run, the failed ones
// included: no hidden window keeps the program alive.
void TestQuenby::programBlockEnds()
{
    QFETCH(QString, how);
    makePlan(samplePlan());
    const QByteArray before = fileBytes(m_path);
    // The test's own forms stand aside for the program block's.
    delete m_finished;
    // Cleared because a failed check below returns early; cleanup then deletes null pointers,
    // which does nothing, instead of freeing the same objects twice.
    m_finished = nullptr;
    delete m_main;
    m_main = nullptr;
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;

    TestSupport::ModalDriver driver;
    QStringList args{"Quenby", m_path};
    if (how == "missing") {
        args[1] = m_path + ".none";
        driver.add(okInfo());
    } else if (how == "wrong") {
        driver.add(typePassword("zle"));
        driver.add(okInfo());
    } else if (how == "nofile") {
        args.removeLast();
        driver.add([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    } else {
        driver.add(typePassword("Tajne1"));
        driver.add(clickDaysAndSave({}));
    }
    // RunQuenby blocks for as long as its event loop runs, so a loop that never ended would hang
    // the test. After 15 seconds the timer quits it and sets stuck, which tells a forced end from
    // a normal one.
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::quit();
    });
    guard.start(15000);
    QCOMPARE(RunQuenby(*qApp, args), 0);
    QVERIFY(!stuck);
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(fQuenbyMain == nullptr);
    // Only the saved row may change the plan. In the missing row the run is given another path,
    // and the plan beside it must stay as it was.
    QCOMPARE(fileBytes(m_path) == before, how != "save");

    // cleanup() frees what init() made.
    fEditSingleCalendar = new TfEditSingleCalendar;
    m_main = new TfQuenbyMain;
    m_finished = new QSignalSpy(m_main, &TfQuenbyMain::finished);
}

QTEST_MAIN(TestQuenby)
#include "tst_quenby.moc"
