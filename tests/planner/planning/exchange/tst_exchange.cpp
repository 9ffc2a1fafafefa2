// Plan preview, export, import and the changed-plan scan, opened from the plans
// page of the running main window on a real embedded database.
#include "dates/uDefinicje.h"
#include "editor/uQuenbyProgram.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/UKXUtilities.h"
#include "planfile/UTCalendarSelector.h"
#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/UWorkingWithXml.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uEmployeesPlans.h"
#include "planner/planning/uPlanExchange.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/planning/uPlansModel.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uVelmoraApp.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using TestSupport::ModalDriver;

namespace {

const QString kYear = QStringLiteral("2025");

// One plan file as an employee's editor would leave it.
bool writePlan(const QString &path, int year, const QString &id, int checkSum, const QStringList &chosen,
               const QStringList &fixed = {})
{
    // The names are the same for every plan; the tests vary the year, the number, the checksum and
    // the days. The checksum is what a scan compares with the database: a file with 1 against a
    // stored 0 counts as changed, one with 0 does not.
    TEmployeeCommonData e;
    e.IdEmployee = id;
    e.Name = QStringLiteral("Imię");
    e.Surname = QStringLiteral("Nazwisko");
    e.SelectedDays = chosen;
    e.UnchangeableDays = fixed;
    const QString text = planfile::BuildPlanText(year, e, checkSum, {}, QString(), false);
    return planfile::SavePlanFile(planfile::ScramblePlanText(text), path);
}

bool writePlanText(const QString &path, const QString &text)
{
    // Takes the text as it is, so a test can store a plan that BuildPlanText would not produce,
    // such as one without a year. It still goes through the scrambling, since the planner
    // unscrambles whatever it loads.
    return planfile::SavePlanFile(planfile::ScramblePlanText(text), path);
}

// Opens a named pipe for writing now and then, so that a reader that waits on
// it (as the planner once did) is let go and the test ends instead of hanging.
class PipeReleaser
{
public:
    explicit PipeReleaser(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] {
            while (!m_stop) {
                struct stat st;
                // lstat looks at the entry itself and not through a link. Anything that is no
                // pipe, or not there at all, is left alone and looked at again 200 ms later, so
                // the same object can be used with every kind of planted entry.
                if (::lstat(m_path.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    continue;
                }
                // Opening a pipe for writing with O_NONBLOCK fails at once when nobody has it open
                // for reading. A descriptor therefore proves that a reader is there, and closing
                // it again gives that reader an end of file to return with.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // Counted so that a test can tell a run that never waited on the pipe from one
                    // that was merely let go.
                    ++m_released;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        })
    {
    }
    ~PipeReleaser()
    {
        // The flag goes up before the join, or the loop would never end. The thread looks at it
        // once a round, so leaving the scope takes about 200 ms at most.
        m_stop = true;
        m_thread.join();
    }
    // How often a reader was found waiting on the pipe.
    int released() const { return m_released; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_released{0};
    // Must stay the last member: members are built in the order they are declared, and the thread
    // starts running at once on the path, the flag and the counter above it.
    std::thread m_thread;
};

QToolButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
    // A wrong name gives a warning and a null pointer. click() then does nothing, so the test goes
    // on and fails at a later check, with the name of the button in its output.
    if (!b)
        qWarning("no button %s", name);
    return b;
}

void click(QWidget *w, const char *name)
{
    if (QToolButton *b = button(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

ModalDriver::Action okInfo(QString *text = nullptr)
{
    // The pointer is kept in the returned action and used when the box appears, so the string it
    // points to must live until then. The text is taken before the click, which closes the box.
    return [text](QWidget *w) {
        if (text)
            *text = TestSupport::MessageText(w);
        click(w, "SpeedButton1");
    };
}

// Stops the next run's progress window once it reaches `at` (at once when it
// is already past it): the run then stops before its next employee, at the
// same place however fast the machine is.
class StopProgressAt : public QObject
{
public:
    // The filter sits on the application because the progress window does not exist yet when this
    // object is made; the run creates it later. The destructor takes the filter off again, so only
    // runs within the object's scope are stopped.
    explicit StopProgressAt(int at) : m_at(at) { qApp->installEventFilter(this); }
    ~StopProgressAt() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *p = qobject_cast<QProgressDialog *>(o);
        // Acts on the first Show of each progress window and ignores every other event. A window
        // shown a second time is already in m_armed and gets no second connection.
        if (e->type() != QEvent::Show || !p || m_armed.contains(p))
            return false;
        m_armed << p;
        // With 0 this holds as soon as the window is shown with its first value, so the run stops
        // before anything is stored. With 150 the window is still below it, and the bar's later
        // values have to be watched.
        if (p->value() >= m_at) {
            p->cancel();
        } else if (auto *bar = p->findChild<QProgressBar *>()) {
            // The window is the connection's context, so the connection ends with it. The limit is
            // copied into the lambda instead of being read through this, so it would not matter if
            // the filter object went first.
            connect(bar, &QProgressBar::valueChanged, p, [p, at = m_at](int v) {
                if (v >= at && !p->wasCanceled())
                    p->cancel();
            });
        }
        // Never swallows the event; the window shows as it would without the filter.
        return false;
    }

private:
    int m_at;
    QList<QPointer<QProgressDialog>> m_armed;
};

} // namespace

// Runs the real main window, dialogs and database in one process and plays the user through a
// ModalDriver. The dialogs are modal, so the click that opens one returns only after it has
// closed: what is to happen inside must be queued with the driver first, and results are checked
// afterwards. init() puts the tables, the plan folder, the log and the global switches back before
// each data row, while the windows stay from initTestCase on.
class TestExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_userData;
    QString m_db;
    QString m_planDir;

    void sql(const QString &text, const QVariantList &params = {})
    {
        // Opens the database beside the program's own connection and lets go at the end of the
        // call, so the test holds no transaction open while the program works.
        TestSupport::Sql s(m_db);
        s.exec(text, params);
    }
    QStringList rows(const QString &text)
    {
        TestSupport::Sql s(m_db);
        return s.rows(text);
    }
    // The employee's file name in the database and the name used here are the same word, for
    // example kowalski, to which the planner's extension is added.
    QString file(const char *name) const { return m_planDir + u'/' + QString::fromLatin1(name) + QStringLiteral(".kxvm"); }
    // Log lines without their time stamps.
    QStringList logLines() const
    {
        QStringList out;
        // Lines end with CR LF and the first 21 characters of each are the time stamp. What is
        // left begins with the ten-digit code in brackets, such as [0000061103], and can be
        // compared as a whole.
        for (const QString &l : TestSupport::errorLog(m_userData).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << l.mid(21);
        return out;
    }
    void clearLog() { QFile::remove(m_userData + QStringLiteral("/debug/error.log")); }
    // The plans list stands on the plan of the year.
    void selectPlan(int year)
    {
        // The page is activated first so that the list stands on the rows init() has just written.
        // The comparison returns from this helper only, not from the test that called it, but it
        // does mark the test as failed.
        fMain->Plans->Activate();
        TPlansModel::ShowYear(fMain->Plans->planGrid, year);
        QCOMPARE(currentPlan().Year, year);
    }
    // The plan of the plans list's current row (zeros when it has none).
    static TmyDataBase::TPlanRow currentPlan()
    {
        TmyDataBase::TPlanRow row;
        TPlansModel::CurrentOf(fMain->Plans->planGrid, row);
        return row;
    }
    // A missing plan gives 0, since value(0) is then an empty string; the tests use the values 2
    // to 5, so the two do not mix.
    int status(int year) { return rows(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=%1").arg(year)).value(0).toInt(); }
    QStringList days(const char *table, const char *id)
    {
        // Always of 2025 and in the order of the days, each as a text like 20250102, so the result
        // can be compared with a plain list. The table name is put into the text because it cannot
        // be a parameter.
        return rows(QStringLiteral("SELECT SELECTEDDAY FROM %1 WHERE IDYEAR=2025 AND IDEMPLOYEE='%2' ORDER BY SELECTEDDAY")
                        .arg(QString::fromLatin1(table), QString::fromLatin1(id)));
    }
    // Runs the export from the plans page for every employee listed.
    void exportAll(bool withDays = true);
    // The import or export of the plan of 2025 run from the plans page, its
    // dialog's start button pressed; driver answers the boxes of the run.
    enum class Run { Import, Export };
    void runFromPlansPage(ModalDriver &driver, Run run)
    {
        selectPlan(2025);
        // other is the handler for dialogs that no expect() was queued for. It presses the start
        // button of the two plan dialogs and leaves all else alone, so message boxes of the run
        // fall to the driver, which needs AnswerMessages for that.
        driver.other = [](QDialog *d) {
            if (qobject_cast<TfImportPlan *>(d) || qobject_cast<TfExportPlan *>(d))
                click(d, "SpeedButton4");
        };
        if (run == Run::Import)
            fMain->Plans->SBImportujClick();
        else
            fMain->Plans->SBEksportujClick();
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void previewModelPassesTheModelTester();
    void previewFromPlansPageShowsThePlan();
    void previewShowsAThousandEmployees();
    void previewListsEachEmployeeOnce();
    void previewOpensTheLeaveEditor();
    void csvSheetBytes();
    void approvalSetsStatusFive();
    void leaveEditorEmployeeMode_data();
    void leaveEditorEmployeeMode();
    void exportQuenbyImportRoundTrip();
    void partialImportKeepsTheRest();
    void refusedFile_data();
    void refusedFile();
    void scanMarksExactlyTheChangedFiles();
    void exportFolderChecks_data();
    void exportFolderChecks();
    void longRunsShowProgressAndStopWhole();
    void exportReplacesALinkNotItsTarget();
    void hostileFileIsSkippedAndNamed_data();
    void hostileFileIsSkippedAndNamed();
    void anotherYearsFileIsSkippedAndNamed_data();
    void anotherYearsFileIsSkippedAndNamed();
    void runCannotBeStartedTwiceNorClosed_data();
    void runCannotBeStartedTwiceNorClosed();
    void unreadablePlanFolderIsSaidOnce_data();
    void unreadablePlanFolderIsSaidOnce();
    void boxRaisedInARunStaysAboveItsProgress();
};

void TestExchange::initTestCase()
{
    QVERIFY(m_root.isValid());
    TestSupport::usePrivateFirebird();
    // Everything the program keeps per user is led into the test's own temporary folder, so a run
    // touches neither the files nor a running program of whoever starts it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
    m_userData = TestSupport::makeUserData(m_root.path() + QStringLiteral("/home"));
    // The global object is made anew after the environment has been changed, so that it works with
    // the test's folders and not with those found at the start of the process.
    delete Utilities;
    Utilities = new TKXUtilities;
    Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
    m_db = m_userData + QStringLiteral("/database/test.fdb");
    QString err;
    QVERIFY2(TestSupport::createDatabase(m_db, &err), qPrintable(err));
    m_planDir = m_root.path() + QStringLiteral("/plany");
    QVERIFY(QDir().mkpath(m_planDir));
    // The clock stands at 15 March 2026. The plan of 2025 is therefore last year's, and the
    // preview still scrolls to the same day and month within it; the column expected there depends
    // on this date.
    SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
    CreateProgramWindows({QStringLiteral("ENABLEMULTIRUN")});
    QVERIFY(myDataBase->ConnectDatabase(m_db, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    // What the start-up makes once the login is answered.
    CreateWorkWindows();
}

void TestExchange::cleanupTestCase()
{
    // The windows go while the set clock is still in force; the empty function after it gives the
    // real time back.
    FreeProgramWindows();
    SetClock({});
}

// Four employees in two teams; the plan of 2025 (files generated) and the
// plan of 2024 it was copied from, sharing its folder.
void TestExchange::init()
{
    // Global switches that single tests change. A test that fails half-way returns before it puts
    // them back, so they are set here and not left to the tests.
    EmployeeMode = false;
    LoggedEmployeeId.clear();
    configPP.DisallowEditApproved = false;
    // Milliseconds a run lasts before its progress window comes up. Tests that need the window at
    // once or not at all set another value after this.
    TPlanEmployeesDialog::ProgressDelayMs = 400;
    // The rows that name an employee or a year go first, then the plans, the employees and the
    // dictionary they refer to, so no row is left pointing at a deleted one.
    for (const char *t : {"EMPLOYEEHOLIDAYS", "EMPLOYEECONSTDAYS", "EMPLOYEESSETTINGS", "CALENDAR", "HOLIDAYPLANS",
                          "EMPLOYEES", "DICTIONARY"})
        sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // Takes away whatever the test before left in the folder, including pipes, links and folders
    // in the place of plan files; the folder is then made anew and empty.
    QDir(m_planDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_planDir));
    clearLog();
    sql(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                       "VALUES (5, 'ZESPO', 'Kadry', '', '')"));
    sql(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                       "VALUES (6, 'ZESPO', 'Biuro', '', '')"));
    struct E { const char *id, *surname, *name; int unit; const char *file; };
    const E emps[] = {{"0001", "Kowalski", "Jan", 5, "kowalski"},
                      {"0002", "Nowak", "Anna", 6, "nowak"},
                      {"0003", "Zając", "Ewa", 5, "zajac"},
                      {"0004", "Wiśniewski", "Piotr", 6, "wisniewski"}};
    for (const E &e : emps) {
        sql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                           "VALUES (?, ?, ?, ?, '', ?, ?, 'T')"),
            {QString::fromLatin1(e.id), QString::fromUtf8(e.surname), QString::fromUtf8(e.name), e.unit,
             QString::fromLatin1(e.file),
             pwdhash::MakeWithSalt(QStringLiteral("tajne"), QByteArrayLiteral("testsalt"), 1000)});
        // Everyone gets 26 days and 2 left from the year before. The stored checksum is 7 for 2024
        // and 0 for 2025, so a run that read or wrote the wrong year's row would show a number
        // that does not fit.
        for (int year : {2024, 2025})
            sql(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                               "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                               "VALUES (?, ?, 2, 26, 0, 0, 0, 0, 0, '', ?)"),
                {year, QString::fromLatin1(e.id), year == 2024 ? 7 : 0});
    }
    // The folder is stored with a closing slash here and without one for 2024, so both forms name
    // the same place; messages quote it as it is stored.
    sql(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2025, 3, ?)"), {m_planDir + u'/'});
    sql(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2024, 4, ?)"), {m_planDir});
    // Three days off, two of them in January and the third on 21 April. The sixth of January is
    // also chosen by Kowalski below, which makes it the case of a leave day that falls on a day
    // off.
    for (int d : {20250101, 20250106, 20250421})
        sql(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2025, ?)"), {d});
    // Kowalski: 2 and 3 January chosen (3rd unchangeable), 6 January on a day
    // off, 10 February unchangeable only, and a value that is no date.
    for (int d : {20250102, 20250103, 20250106, 20250231})
        sql(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, '0001', ?)"), {d});
    for (int d : {20250103, 20250210})
        sql(QStringLiteral("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, '0001', ?)"), {d});
    sql(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, '0003', 20250303)"));
}

void TestExchange::previewModelPassesTheModelTester()
{
    TfEmployeesPlans form;
    // Watches the model from before it has any rows, so every reset and change of size made by the
    // three builds below is checked for consistency, not just the finished state.
    QAbstractItemModelTester tester(form.Model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.SetPlan(2025, 0);
    form.BuildList();
    QCOMPARE(form.Model->rowCount(), 4);
    // Four fixed columns stand before the days, so 2025 has 369 columns and the leap year 2024 has
    // 370.
    QCOMPARE(form.Model->columnCount(), 365 + 4);
    form.SetPlan(2024, 0);   // a leap year
    form.BuildList();
    QCOMPARE(form.Model->columnCount(), 366 + 4);
    // The second argument is the team: 0 lists everybody, 5 only Kowalski and Zając.
    form.SetPlan(2025, 5);
    form.BuildList();
    QCOMPARE(form.Model->rowCount(), 2);
    // Both views show the one model.
    QCOMPARE(form.DrawGrid->Frozen()->model(), form.Model);
    QCOMPARE(form.DrawGrid->model(), form.Model);
}

void TestExchange::previewFromPlansPageShowsThePlan()
{
    selectPlan(2025);
    ModalDriver driver;
    bool checked = false;
    // Plays while the preview is open. A failed comparison in here returns from the lambda alone,
    // so checked is set at the very end and looked at after the click: it stays false if any step
    // before it failed.
    driver.expect(QStringLiteral("fEmployeesPlans"), [&](QWidget *w) {
        auto *f = static_cast<TfEmployeesPlans *>(w);
        TEmployeesPlansModel *m = f->Model;
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Jan Kowalski (0001)"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("26 (2)"));
        // 28 days less the two chosen working days.
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("26"));
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("1 Sty"));
        // Column 4 is 1 January, so 31 columns on is 1 February.
        QCOMPARE(m->headerData(4 + 31, Qt::Horizontal).toString(), QStringLiteral("1 Lut"));
        // A day's column is 3 plus its number in the year: 2 January is column 5, and 10 February,
        // day 41, is column 44. The row given is the employee's place in the list, 0 being
        // Kowalski.
        auto bg = [m](int row, int day) { return m->index(row, 3 + day).data(Qt::BackgroundRole).value<QColor>(); };
        auto kind = [m](int row, int day) { return m->index(row, 3 + day).data(TEmployeesPlansModel::DayKindRole).toInt(); };
        QCOMPARE(bg(0, 1), QColor(0xDD, 0xDD, 0xDD));                // day off
        QCOMPARE(kind(0, 1), int(TEmployeesPlansModel::DayOff));
        QCOMPARE(bg(0, 2), QColor(0xFF, 0xFF, 0x00));                // chosen
        QCOMPARE(bg(0, 3), QColor(0x00, 0xFF, 0x00));                // chosen and unchangeable
        QCOMPARE(kind(0, 3), int(TEmployeesPlansModel::ChosenFixed));
        // Chosen on a day off: the day off wins and the cell is grey, just like one nobody chose.
        QCOMPARE(bg(0, 6), QColor(0xDD, 0xDD, 0xDD));                // chosen on a day off
        QCOMPARE(bg(0, 41), QColor(0x00, 0xFF, 0x00));               // 10 Feb, unchangeable only
        QCOMPARE(kind(0, 41), int(TEmployeesPlansModel::Fixed));
        QCOMPARE(bg(0, 4), QColor(0xDD, 0xDD, 0xFF));                // Saturday 4 January
        QCOMPARE(bg(0, 5), QColor(0xFF, 0xDD, 0xDD));                // Sunday
        QCOMPARE(bg(0, 7), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(m->index(0, 3 + 7).data().toString(), QStringLiteral("Wt"));
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0x90, 0xA0, 0xC0));
        // Frozen columns: the fixed view shows columns 0..3 only.
        QTableView *frozen = f->DrawGrid->Frozen();
        QVERIFY(!frozen->isColumnHidden(3));
        QVERIFY(frozen->isColumnHidden(4));
        QCOMPARE(f->DrawGrid->columnWidth(0), 200);
        // Day columns: one width, at least 45 and room for the widest title.
        QCOMPARE(f->DrawGrid->columnWidth(5), f->DrawGrid->horizontalHeader()->defaultSectionSize());
        QVERIFY(f->DrawGrid->columnWidth(5) >= 45);
        QVERIFY(f->DrawGrid->columnWidth(5)
                >= f->DrawGrid->horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromUtf8("30 Paź")) + 6);
        // Today (15 March) in the plan year: its column is the first day shown.
        const int first = f->DrawGrid->columnAt(f->DrawGrid->Frozen()->width() + 1);
        // 15 March is day 74 of 2025, so the column is 4 + 74 - 1 = 77. It is looked for one pixel
        // right of the frozen columns, which cover the left part of the grid.
        QCOMPARE(first, 4 + QDate(2025, 3, 15).dayOfYear() - 1);
        // A click on another column opens nothing.
        int opened = 0;
        // The editor is replaced by a counter, so a click can be judged without another modal
        // window. Only column 3 opens it; the same row clicked in column 1 leaves the count at 0.
        f->LeaveEditor = [&opened](int, const QString &) { ++opened; };
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(m->index(1, 0)).center());
        QCOMPARE(opened, 0);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(m->index(1, 3)).center());
        QCOMPARE(opened, 1);
        // Taken off again before the counter it refers to goes out of scope.
        f->LeaveEditor = nullptr;
        checked = true;
        click(w, "SpeedButton1");
    });
    QTest::mouseClick(fMain->Plans->SBOtworz, Qt::LeftButton);
    QVERIFY(checked);
    QCOMPARE(driver.unexpected, QStringList());
    // The pop-up entry opens it too.
    driver.expect(QStringLiteral("fEmployeesPlans"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    fMain->Plans->MenuItem1->trigger();
    // Two, because the driver is still the same one and has also noted the window opened by the
    // button.
    QCOMPARE(driver.names().count(QStringLiteral("fEmployeesPlans")), 2);
}

void TestExchange::previewShowsAThousandEmployees()
{
    {
        TestSupport::Sql s(m_db);
        for (int i = 0; i < 1000; ++i) {
            // Four digits with leading zeros, from X0000 to X0999, so the order of the texts is
            // the order of the numbers.
            const QString id = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
            s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                                  "VALUES (?, 'Test', 'Osoba', 5, '', ?, '', 'T')"), {id, id});
            s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (2025, ?, 0, 26, 0, 0, 0, 0, 0, '', 0)"), {id});
            for (int d : {20250303, 20250304, 20250305})
                s.exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, ?, ?)"), {id, d});
        }
    }
    // How fast is the benchmark's to say; here every employee is listed
    // once with his days, and the grid paints wherever it is scrolled.
    TfEmployeesPlans form;
    form.resize(1200, 700);
    // Only the plan is set here; BuildList is not called as in the tests before, since showing the
    // form fills the list.
    form.SetPlan(2025, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    // The thousand added ones and the four of init().
    QCOMPARE(form.Model->rowCount(), 1004);
    const auto kind = [&](int row, int day) {
        return form.Model->index(row, TEmployeesPlansModel::FixedColumns - 1 + day)
            .data(TEmployeesPlansModel::DayKindRole)
            .toInt();
    };
    int added = 0;
    for (int row = 0; row < form.Model->rowCount(); ++row) {
        if (!form.Model->index(row, 0).data().toString().startsWith(QStringLiteral("Osoba Test (X")))
            continue;
        ++added;
        // 3 March is day 31 + 28 + 3 = 62, the first of the three chosen days. Day 65 is 6 March,
        // a Thursday that follows the last of them, and must be an ordinary working day: one day
        // read too many or shifted would show here.
        QCOMPARE(kind(row, 62), int(TEmployeesPlansModel::Chosen));   // 3 March
        QCOMPARE(kind(row, 65), int(TEmployeesPlansModel::Working));
    }
    // Guards the loop above, which would pass without a single check if the names had another form
    // and every row were skipped.
    QCOMPARE(added, 1000);
    for (int i = 0; i < 20; ++i) {
        // The later steps lie beyond the end of the range; the scroll bar keeps such a value at
        // its maximum, so the last corner gets painted too. repaint() draws at once instead of
        // waiting for the event loop.
        form.DrawGrid->verticalScrollBar()->setValue(i * 800);
        form.DrawGrid->horizontalScrollBar()->setValue(i * 700);
        form.DrawGrid->viewport()->repaint();
    }
    form.close();
}

// An employee is listed once, with the first record read for him, however
// many plans are added.
void TestExchange::previewListsEachEmployeeOnce()
{
    THolidayPlans plans;
    const auto plan = [](const QString &id, int days) {
        TEmployeePlan p;
        p.IDEMPLOYEE = id;
        p.THISYEARDAYS = days;
        return p;
    };
    // Number i is added at place i and gets i days, so place, number and content can be checked
    // against one another.
    for (int i = 0; i < 3000; ++i)
        plans.AddPlan(plan(QString::number(i), i));
    // A second plan for a listed employee is dropped: the count stays 3000 and number 17 keeps his
    // 17 days instead of the 99.
    plans.AddPlan(plan(QStringLiteral("17"), 99));
    QCOMPARE(plans.Count(), 3000);
    QCOMPARE(plans.IndexOfEmployee(QStringLiteral("17")), 17);
    QCOMPARE(plans.At(17).THISYEARDAYS, 17);
    QCOMPARE(plans.IndexOfEmployee(QStringLiteral("2999")), 2999);
    QCOMPARE(plans.IndexOfEmployee(QStringLiteral("3000")), -1);
    // Clearing must also forget where each employee stood. If the lookup kept the old place, 17
    // would still be found, or adding him again would be taken for a repeat and leave the list
    // empty.
    plans.Clear();
    QCOMPARE(plans.IndexOfEmployee(QStringLiteral("17")), -1);
    plans.AddPlan(plan(QStringLiteral("17"), 5));
    QCOMPARE(plans.IndexOfEmployee(QStringLiteral("17")), 0);
    QCOMPARE(plans.At(0).THISYEARDAYS, 5);
}

// An employee logged in with his register number edits his own row in the
// planner's leave editor and sees the others read-only.
void TestExchange::previewOpensTheLeaveEditor()
{
    // Set before the preview opens, because the approve button and the editor's rights depend on
    // both values.
    EmployeeMode = true;
    LoggedEmployeeId = QStringLiteral("0001");
    selectPlan(2025);
    ModalDriver driver;
    QList<bool> canSave;
    QStringList shown;
    auto editor = [&](QWidget *w) {
        QCOMPARE(w, static_cast<QWidget *>(fEditCalendar));
        shown << fEditCalendar->EmployeeId;
        canSave << fEditCalendar->SBZapisz->isEnabled();
        // Left with the cancel button, so neither visit stores anything and the second row starts
        // from the same data.
        click(w, "SBAnuluj");
    };
    driver.expect(QStringLiteral("fEmployeesPlans"), [&](QWidget *w) {
        auto *f = static_cast<TfEmployeesPlans *>(w);
        QVERIFY(!f->SBZatwierdz->isEnabled());
        QTableView *frozen = f->DrawGrid->Frozen();
        // Row 0 is the logged-in employee's own, row 1 is Nowak's. The first must open with saving
        // allowed, the second without.
        for (int row : {0, 1}) {
            // Queued before the click and ahead of whatever still waits, since the click does not
            // return until the editor has closed.
            driver.expectNext(QStringLiteral("fEditCalendar"), editor);
            QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                              frozen->visualRect(f->Model->index(row, 3)).center());
            // For his own row the mode is switched off while the editor is open, so it has to be
            // on again after each visit, or the next row would open with saving allowed.
            QVERIFY(EmployeeMode);
        }
        click(w, "SpeedButton1");
    });
    QTest::mouseClick(fMain->Plans->SBOtworz, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(shown, (QStringList{"0001", "0002"}));
    QCOMPARE(canSave, (QList<bool>{true, false}));
    QVERIFY(EmployeeMode);
    EmployeeMode = false;
    LoggedEmployeeId.clear();
}

void TestExchange::csvSheetBytes()
{
    selectPlan(2025);
    const QString sheet = m_root.path() + QStringLiteral("/Velmora-2025.csv");
    // A sheet left from before would let the test read old bytes, or bring up a question about
    // replacing it.
    QFile::remove(sheet);
    ModalDriver driver;
    QString info;
    driver.expect(QStringLiteral("fEmployeesPlans"), [&](QWidget *w) {
        auto *f = static_cast<TfEmployeesPlans *>(w);
        // Only the team "Kadry": Kowalski and Zając.
        f->fIDDICUNIT->setCurrentIndex(f->fIDDICUNIT->findText(QStringLiteral("Kadry")));
        emit f->fIDDICUNIT->activated(f->fIDDICUNIT->currentIndex());
        QCOMPARE(f->Model->rowCount(), 2);
        driver.expectNext(QStringLiteral("CSVFileName"), [&](QWidget *d) {
            auto *fd = static_cast<QFileDialog *>(d);
            QCOMPARE(fd->windowTitle(), QStringLiteral("Eksportuj dane do arkusza .CSV"));
            QCOMPARE(fd->nameFilters(), (QStringList{QStringLiteral("Arkusz .CSV (*.csv)"),
                                                     QStringLiteral("Wszystkie pliki (*.*)")}));
            fd->selectFile(sheet);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call
            // still reaches the file dialog's own version.
            static_cast<QDialog *>(fd)->accept();
        });
        driver.expect(QStringLiteral("infoForm"), okInfo(&info));
        click(w, "SpeedButton3");
        click(w, "SpeedButton1");
    });
    QTest::mouseClick(fMain->Plans->SBOtworz, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(info, QStringLiteral("Eksport zakończony poprawnie"));

    QFile f(sheet);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting at the line feed leaves an empty seventh part after the last line, which shows
    // that this line too is ended.
    QCOMPARE(lines.size(), 7);   // six lines, each ending CR LF
    QVERIFY(lines.last().isEmpty());
    static const char *const months[] = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz",
                                         "Pa\x9F", "Lis", "Gru"};
    static const char *const weekdays[] = {"Pn", "Wt", "\x8Cr", "Cz", "Pt", "Sb", "Nd"};
    QByteArray head = "\"Nazwisko pracownika\";\"Nale\xBFny\";\"Pozost.\"";
    QByteArray week = "\"\";\"\";\"\"";
    QByteArray kowalski = "\"Jan Kowalski (0001)\";\"26 (2)\";\"26\"";
    // The literal is split in two because c is a hexadecimal digit: written together it would be
    // read as part of the escape before it. Zając has 28 days less the one chosen, so 27 are left.
    QByteArray zajac = "\"Ewa Zaj\xB9" "c (0003)\";\"26 (2)\";\"27\"";
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1)) {
        head += ";\"" + QByteArray::number(d.day()) + ' ' + months[d.month() - 1] + '"';
        week += ";\"" + QByteArray(weekdays[d.dayOfWeek() - 1]) + '"';
        const int n = d.dayOfYear();
        const bool off = n == 1 || n == 6 || d == QDate(2025, 4, 21);
        // For Kowalski days 1 and 6 give x, though he chose the sixth; day 2 gives v, day 3,
        // chosen and unchangeable, v!, and day 41, unchangeable only, an exclamation mark alone.
        // Days off are tested first, as the sheet does it.
        const QByteArray k = off ? "x" : n == 2 ? "v" : n == 3 ? "v!" : n == 41 ? "!" : "";
        const QByteArray z = off ? "x" : d == QDate(2025, 3, 3) ? "v" : "";
        kowalski += ";\"" + k + '"';
        zajac += ";\"" + z + '"';
    }
    QByteArray empty = "\"\"";
    // The sheet has 3 + 365 = 368 columns. One is written by the line above the loop, the other
    // 367 here; the legend below is filled up in the same way.
    for (int i = 1; i < 368; ++i)
        empty += ";\"\"";
    QByteArray legend = "\"Legenda:\r x dzien wolny\r v urlop\r ! niezmienialny dzien urlopu\"";
    for (int i = 1; i < 368; ++i)
        legend += ";\"\"";
    const QByteArray expected = head + "\r\n" + week + "\r\n" + kowalski + "\r\n" + zajac + "\r\n" + empty + "\r\n"
                                + legend + "\r\n";
    // Only finds the first byte that differs and prints its surroundings; the whole contents,
    // length included, are judged by the comparison after the loop.
    for (int i = 0; i < qMin(bytes.size(), expected.size()); ++i)
        if (bytes[i] != expected[i]) {
            qDebug() << i << bytes.mid(i - 40, 80) << expected.mid(i - 40, 80);
            break;
        }
    QCOMPARE(bytes, expected);
}

void TestExchange::approvalSetsStatusFive()
{
    selectPlan(2025);
    ModalDriver driver;
    driver.expect(QStringLiteral("fEmployeesPlans"), [&](QWidget *w) {
        auto *f = static_cast<TfEmployeesPlans *>(w);
        // The administrator may approve a plan that is not approved yet. The button goes off with
        // the approval and must stay off when the list is built anew for another team.
        QVERIFY(f->SBZatwierdz->isEnabled());
        driver.expectNext(QStringLiteral("questionForm"), [](QWidget *q) {
            QCOMPARE(TestSupport::MessageText(q), QStringLiteral("Czy na pewno zatwierdzić plan?"));
            click(q, "SpeedButton1");
        });
        click(w, "SBZatwierdz");
        QVERIFY(!f->SBZatwierdz->isEnabled());
        // Read from the database while the preview is still open, so the approval is stored by the
        // answer to the question and not when the window closes.
        QCOMPARE(status(2025), 5);
        // Another team: still approved.
        f->fIDDICUNIT->setCurrentIndex(f->fIDDICUNIT->findText(QStringLiteral("Biuro")));
        emit f->fIDDICUNIT->activated(f->fIDDICUNIT->currentIndex());
        QVERIFY(!f->SBZatwierdz->isEnabled());
        QVERIFY(f->PlanApproved);
        click(w, "SpeedButton1");
    });
    QTest::mouseClick(fMain->Plans->SBOtworz, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.names(), (QStringList{QStringLiteral("fEmployeesPlans"), QStringLiteral("questionForm")}));
    // The list stands on the approved plan.
    QCOMPARE(currentPlan().Year, 2025);
    // The page behind must have read the plan again: its row was loaded with status 3 before the
    // preview opened.
    QCOMPARE(currentPlan().Status, 5);
}

void TestExchange::leaveEditorEmployeeMode_data()
{
    QTest::addColumn<bool>("modeBefore");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("approved");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<int>("row");
    // Employee mode as the editor finds it. False means that the row can be edited, true that it
    // can only be looked at.
    QTest::addColumn<bool>("modeInEditor");
    // The administrator keeps his rights even for an approved plan with the lock on. An account
    // with employee mode but no number gets them for no row.
    QTest::newRow("administrator") << false << "" << true << true << 0 << false;
    QTest::newRow("staff account") << true << "" << false << false << 0 << true;
    QTest::newRow("own row") << true << "0001" << false << true << 0 << false;
    // Approval alone does not take away his own row, and neither does the lock alone: the rows
    // around this one have one without the other and stay open. Only both together close it.
    QTest::newRow("own row, approved, lock on") << true << "0001" << true << true << 0 << true;
    QTest::newRow("own row, approved, lock off") << true << "0001" << true << false << 0 << false;
    QTest::newRow("another's row") << true << "0001" << false << false << 1 << true;
}

void TestExchange::leaveEditorEmployeeMode()
{
    QFETCH(bool, modeBefore);
    QFETCH(QString, logged);
    QFETCH(bool, approved);
    QFETCH(bool, lock);
    QFETCH(int, row);
    QFETCH(bool, modeInEditor);
    if (approved)
        sql(QStringLiteral("UPDATE HOLIDAYPLANS SET STATUS=5 WHERE IDYEAR=2025"));
    EmployeeMode = modeBefore;
    LoggedEmployeeId = logged;
    configPP.DisallowEditApproved = lock;
    TfEmployeesPlans form;
    form.SetPlan(2025, 0);
    form.BuildList();
    // Only the unrestricted user may approve, and only an unapproved plan.
    QCOMPARE(form.SBZatwierdz->isEnabled(), !modeBefore && !approved);
    QCOMPARE(form.PlanApproved, approved);
    QList<bool> seen;
    QStringList ids;
    // Stands in for the editor and notes the mode at the moment of the call, which is the only
    // time it may differ from the value set above.
    form.LeaveEditor = [&](int year, const QString &id) {
        QCOMPARE(year, 2025);
        seen << EmployeeMode;
        ids << id;
    };
    form.CellReleased(row, 3);
    QCOMPARE(seen, QList<bool>{modeInEditor});
    // The number handed to the editor must be that of the row clicked, in the order in which the
    // list was built.
    QCOMPARE(ids, QStringList{form.Plans.At(row).IDEMPLOYEE});
    QCOMPARE(EmployeeMode, modeBefore);
    // An editor that fails still leaves the mode as it was.
    form.LeaveEditor = [](int, const QString &) { throw std::runtime_error("editor failed"); };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.CellReleased(row, 3));
    QCOMPARE(EmployeeMode, modeBefore);
    // The editor that throws is still in place, so a call made for this column would end the test
    // with an exception.
    form.CellReleased(row, 2);   // another column: nothing
    EmployeeMode = false;
    LoggedEmployeeId.clear();
}

void TestExchange::exportAll(bool withDays)
{
    selectPlan(2025);
    ModalDriver driver;
    QString info;
    driver.expect(QStringLiteral("fExportPlan"), [&](QWidget *w) {
        auto *f = static_cast<TfExportPlan *>(w);
        // Everybody is listed and selected when the dialog opens, and the day option is ticked.
        // The start button therefore exports all four without any choice being made.
        QCOMPARE(f->fEMPLOYEES->count(), 4);
        QCOMPARE(f->fEMPLOYEES->selectedItems().size(), 4);
        QVERIFY(f->fADDDAYS->isChecked());
        if (!withDays) {
            // Choosing a team starts the dialog afresh: comment emptied,
            // day option ticked again.
            QTest::keyClicks(f->fCOMMENTS, QStringLiteral("pierwszy"));
            f->fADDDAYS->setChecked(false);
            f->fIDDICUNIT->setCurrentIndex(f->fIDDICUNIT->findText(QStringLiteral("Biuro")));
            // Sent by hand, since setting the index does not count as the user's choice. The
            // comment typed before and the cleared option are there to see that they are reset.
            emit f->fIDDICUNIT->activated(f->fIDDICUNIT->currentIndex());
            QCOMPARE(f->fEMPLOYEES->count(), 2);
            QCOMPARE(f->fCOMMENTS->toPlainText(), QString());
            QVERIFY(f->fADDDAYS->isChecked());
            // Lists all four again after the team had narrowed them to two; the comment and the
            // limit rule are set only after this, as a change of the team would empty the comment.
            click(w, "SpeedButton2");
            QCOMPARE(f->fEMPLOYEES->count(), 4);
            f->fCOMMENTS->setPlainText(QStringLiteral("Plan do 15 marca,\nproszę."));
            f->fCHECKRANGE->setChecked(true);
        }
        // Set last for the same reason: the option is ticked again whenever a team is chosen.
        f->fADDDAYS->setChecked(withDays);
        driver.expectNext(QStringLiteral("infoForm"), okInfo(&info));
        click(w, "SpeedButton4");
    });
    QTest::mouseClick(fMain->Plans->SBEksportuj, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(info, QStringLiteral("Generowanie planów zakończyło się sukcesem."));
    // Exporting leaves a plan whose files had been generated before at the same status.
    QCOMPARE(status(2025), 3);
}

void TestExchange::exportQuenbyImportRoundTrip()
{
    exportAll();
    for (const char *n : {"kowalski", "nowak", "zajac", "wisniewski"})
        QVERIFY2(QFile::exists(file(n)), n);

    // Kowalski edits his plan in Quenby: two more days in March.
    {
        // A driver for the editor alone. It ends with this block, before the one for the import is
        // made, so the two do not both answer the windows.
        ModalDriver driver;
        driver.expect(QStringLiteral("promptForm"), [](QWidget *w) {
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("wynik")), QStringLiteral("tajne"));
            // The employee's own password, as init() stored its hash; the export put it into the
            // file, and the editor asks for it before it shows the plan.
            QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("wynik")), Qt::Key_Return);
        });
        driver.expect(QStringLiteral("fEditSingleCalendar"), [](QWidget *w) {
            for (int day : {4, 5}) {
                // Finds the box of a day from its place in the month's grid. 1 March 2025 is a
                // Saturday, so dayOfWeek() is 6 and the fourth gives k = 8: place 1 in a week
                // counted from 0, which is Tuesday, and 1 + 8 / 7 = 2, the second week. The fifth
                // gives 9 and the place beside it.
                const int k = day - 2 + QDate(2025, 3, 1).dayOfWeek();
                auto *b = w->findChild<QCheckBox *>(TCalendarSelector::BoxName(k % 7, 1 + k / 7, 3, 2025));
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton);
            }
            click(w, "SBZapisz");
        });
        // Runs the editor inside this process on the same application object. The first argument
        // takes the place of the program's name, the second is the plan to open; 0 means that it
        // ended well.
        QCOMPARE(RunQuenby(*qApp, {QStringLiteral("Quenby"), file("kowalski")}), 0);
        QCOMPARE(driver.unexpected, QStringList());
        QCOMPARE(driver.names(), (QStringList{QStringLiteral("promptForm"), QStringLiteral("fEditSingleCalendar")}));
    }

    // The import: the scan marks Kowalski alone, and his days come back.
    selectPlan(2025);
    ModalDriver driver;
    QString info;
    driver.expect(QStringLiteral("fImportPlan"), [&](QWidget *w) {
        auto *f = static_cast<TfImportPlan *>(w);
        click(w, "SpeedButton1");
        // The scan selects the files whose checksum differs from the stored one. Saving raised
        // Kowalski's to 1, while the other three still carry the 0 they were exported with.
        QCOMPARE(f->SelectedIds(), QStringList{QStringLiteral("0001")});
        driver.expectNext(QStringLiteral("infoForm"), okInfo(&info));
        click(w, "SpeedButton4");
    });
    QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(info, QStringLiteral("Wczytywanie planów zakończyło się sukcesem."));
    QCOMPARE(status(2025), 4);
    // Every day kept: the stored ones on working days (the day off and the
    // value that is no date never left the database) and the two new ones.
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"),
             (QStringList{"20250102", "20250103", "20250304", "20250305"}));
    QCOMPARE(days("EMPLOYEECONSTDAYS", "0001"), (QStringList{"20250103", "20250210"}));
    // The import takes the checksum over from the file together with the days, so the next scan
    // finds the plan up to date.
    QCOMPARE(rows(QStringLiteral("SELECT CHECKSUM FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 AND IDEMPLOYEE='0001'")),
             QStringList{"1"});
    // Zając was not selected, so his day is untouched by the run.
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0003"), QStringList{"20250303"});
    QCOMPARE(logLines(), QStringList());
}

void TestExchange::partialImportKeepsTheRest()
{
    // In list order (Kowalski, Nowak, Wiśniewski, Zając): the first file good,
    // the second missing, the third damaged, the fourth of last year.
    QVERIFY(writePlan(file("kowalski"), 2025, QStringLiteral("0001"), 4, {"20250707", "20250708"}, {"20250708"}));
    QFile damaged(file("wisniewski"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest plan urlopowy");
    damaged.close();
    // Last year's file stands behind the damaged one. It would be a reason for a message of its
    // own, but the run has stopped before it gets there, which the two log lines below confirm.
    QVERIFY(writePlan(file("zajac"), 2024, QStringLiteral("0003"), 9, {"20240805"}));
    // Taken before the run, so that untouched can be judged by comparison and not by a value
    // written down a second time.
    const QStringList zajacBefore = days("EMPLOYEEHOLIDAYS", "0003");

    selectPlan(2025);
    ModalDriver driver;
    QStringList infos;
    driver.expect(QStringLiteral("fImportPlan"), [&](QWidget *w) {
        driver.expectNext(QStringLiteral("infoForm"), okInfo());      // 61103
        driver.expectNext(QStringLiteral("infoForm"), okInfo());      // 61104
        driver.expectNext(QStringLiteral("infoForm"), [&](QWidget *i) {
            infos << TestSupport::MessageText(i);
            click(i, "SpeedButton1");
        });
        // Reverse order: each expectNext goes ahead of the queue.
        click(w, "SpeedButton4");
    });
    QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    const QStringList texts = driver.texts(QStringLiteral("info"));
    // One box for the missing file, one for the damaged one and the closing message: a missing
    // file is passed over, a damaged one ends the run.
    QCOMPARE(texts.size(), 3);
    // One of four was read. The missing file is counted as passed over and named with its reason;
    // the damaged one is not in that list, since it stopped the run and was not skipped.
    QCOMPARE(texts.at(2), QStringLiteral("Wczytywanie planów zostało przerwane. Wczytano 1 z 4 wskazanych planów "
                                         "urlopowych; plany pozostałych pracowników nie zostały zmienione. Pominięto "
                                         "jednak 1 planów urlopowych ze względu na brak dostępu do plików planów "
                                         "urlopowych. Pominięte pliki: nowak.kxvm (plik nie istnieje)."));
    QCOMPARE(logLines(),
             (QStringList{QStringLiteral("[0000061103]  Nie powiodła się próba odczytu pliku ") + file("nowak")
                              + QStringLiteral(". Plik jest niedostępny lub zablokowany. Plan ten zostanie pominięty. "
                                               "Dalszy import będzie mimo to kontynuowany"),
                          QStringLiteral("[0000061104]  Pojawił się błąd podczas próby wczytywania planu. Plik planu "
                                         "jest niepoprawny lub został uszkodzony.")}));
    // The first is stored whole, the others untouched; the status stays.
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"), (QStringList{"20250707", "20250708"}));
    QCOMPARE(days("EMPLOYEECONSTDAYS", "0001"), QStringList{"20250708"});
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0003"), zajacBefore);
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0004"), QStringList());
    // Only the first took over its checksum of 4. The others keep 0, so a later scan still finds
    // whatever they have changed.
    QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, CHECKSUM FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 ORDER BY 1")),
             (QStringList{"0001|4", "0002|0", "0003|0", "0004|0"}));
    // Status 4 is for a run that went through to its end; a stopped one leaves the plan where it
    // was, although one employee has been stored.
    QCOMPARE(status(2025), 3);
    QVERIFY(!fImportPlan->Done);
}

void TestExchange::refusedFile_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("log");
    const QString path = m_planDir + QStringLiteral("/kowalski.kxvm");
    // The year is right but the number inside is Nowak's, while the file bears Kowalski's name.
    // Storing it would put one person's days under another.
    QTest::newRow("another employee") << 2025 << "0002" << QStringList{"20250805"}
                                      << QStringLiteral("[0000061105]  Plik planu zawiera niepoprawne dane.");
    // The first day is good and the second is no date. The whole file is refused, so the good one
    // must not be stored either.
    QTest::newRow("30 February") << 2025 << "0001" << QStringList{"20250805", "20250230"}
                                 << QStringLiteral("[0000061109]  Plik planu ") + path
                                        + QStringLiteral(" zawiera dzień 20250230, który nie jest datą roku 2025. Plan "
                                                         "ten nie zostanie wczytany.");
    // 20260105 is a real date but not of the plan's year.
    QTest::newRow("a day of another year") << 2025 << "0001" << QStringList{"20260105"}
                                           << QStringLiteral("[0000061109]  Plik planu ") + path
                                                  + QStringLiteral(" zawiera dzień 20260105, który nie jest datą roku "
                                                                   "2025. Plan ten nie zostanie wczytany.");
    // The fifth character is the letter O and not a zero, so the value looks right and is no
    // number.
    QTest::newRow("a day that is no number") << 2025 << "0001" << QStringList{"2025O805"}
                                             << QStringLiteral("[0000061109]  Plik planu ") + path
                                                    + QStringLiteral(" zawiera dzień 2025O805, który nie jest datą "
                                                                     "roku 2025. Plan ten nie zostanie wczytany.");
    // A value of any length with control characters: the message and the
    // log line quote it short and clean.
    QTest::newRow("a huge day with ESC") << 2025 << "0001"
                                         << QStringList{QStringLiteral("2025\x1b[2J") + QString(300000, u'7')}
                                         << QStringLiteral("[0000061109]  Plik planu ") + path
                                                + QStringLiteral(" zawiera dzień 2025[2J7777777777777…, który nie "
                                                                 "jest datą roku 2025. Plan ten nie zostanie wczytany.");
}

void TestExchange::refusedFile()
{
    QFETCH(int, year);
    QFETCH(QString, id);
    QFETCH(QStringList, chosen);
    QFETCH(QString, log);
    // The checksum of 3 differs from the stored 0, so the file counts as changed and the 0 found
    // afterwards shows that nothing of it was taken over.
    QVERIFY(writePlan(file("kowalski"), year, id, 3, chosen));
    const QStringList before = days("EMPLOYEEHOLIDAYS", "0001");

    TWorkingWithXML xml(2025);
    ModalDriver driver(ModalDriver::AnswerMessages);
    // A refused file gives false and stops the run. That differs from a file passed over, after
    // which the import goes on and can still end well.
    QVERIFY(!xml.ImportPlans({QStringLiteral("0001")}));
    QVERIFY(xml.Stopped());
    QCOMPARE(logLines(), QStringList{log});
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"), before);
    QCOMPARE(rows(QStringLiteral("SELECT CHECKSUM FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 AND IDEMPLOYEE='0001'")),
             QStringList{"0"});

    // Through the dialog: no success, the status stays.
    clearLog();
    runFromPlansPage(driver, Run::Import);
    QVERIFY(!fImportPlan->Done);
    QCOMPARE(status(2025), 3);
    QVERIFY(driver.texts(QStringLiteral("info")).filter(QStringLiteral("sukcesem")).isEmpty());
}

void TestExchange::scanMarksExactlyTheChangedFiles()
{
    exportAll(false);
    // The comment and the limit rule go into every file; without the day
    // option the lists are empty even for Kowalski.
    QFile exported(file("kowalski"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The export writes scrambled bytes, so the text has to be brought back before its elements
    // can be looked for.
    const QString text = planfile::UnscramblePlanText(exported.readAll());
    QVERIFY2(text.contains(QStringLiteral("<COMMENT>Plan do 15 marca,\nproszę.</COMMENT><CHECKRANGE>1</CHECKRANGE>"
                                          "</SETTINGS><SELECTEDDAYS></SELECTEDDAYS><UNCHANGEABLEDAYS></UNCHANGEABLEDAYS>")),
             qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("<VELMORA><IDYEAR>2025</IDYEAR>")));
    // Nowak and Wiśniewski saved in the editor; Zając's file is last year's.
    QVERIFY(writePlan(file("nowak"), 2025, QStringLiteral("0002"), 1, {"20250505"}));
    QVERIFY(writePlan(file("wisniewski"), 2025, QStringLiteral("0004"), 2, {}));
    QVERIFY(writePlan(file("zajac"), 2024, QStringLiteral("0003"), 5, {"20240505"}));

    TWorkingWithXML xml(2025);
    QStringList changed;
    QVERIFY(xml.FindChangedPlans(changed));
    // Zając's checksum of 5 differs too, but the year is looked at first: his file is passed over
    // and named instead of being offered for the import.
    QCOMPARE(changed, (QStringList{"0002", "0004"}));
    QCOMPARE(xml.SkippedFiles(), QStringList{"zajac.kxvm"});

    selectPlan(2025);
    ModalDriver driver;
    QString info;
    driver.expect(QStringLiteral("fImportPlan"), [&](QWidget *w) {
        auto *f = static_cast<TfImportPlan *>(w);
        // The scan has something to say because of the file it passed over; with changed files
        // found and nothing skipped it would only select them, as in the round trip above.
        driver.expectNext(QStringLiteral("infoForm"), okInfo(&info));
        click(w, "SpeedButton1");
        QCOMPARE(f->SelectedIds(), (QStringList{"0002", "0004"}));
        // Team "Kadry" chosen: nobody of it changed.
        f->fIDDICUNIT->setCurrentIndex(f->fIDDICUNIT->findText(QStringLiteral("Kadry")));
        emit f->fIDDICUNIT->activated(f->fIDDICUNIT->currentIndex());
        driver.expectNext(QStringLiteral("infoForm"), okInfo());
        click(w, "SpeedButton1");
        // Kowalski's file is as it was exported and Zając's is of another year, so nobody of this
        // team is left to select. The message is still the one for changed plans found, since
        // those of the other team count.
        QCOMPARE(f->SelectedIds(), QStringList());
        click(w, "SpeedButton6");
    });
    QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(info, QStringLiteral("Pominięto pliki planów, których nie można wczytać: zajac.kxvm (plan roku 2024)."));
    // Changed files of the other team still count as found.
    QCOMPARE(driver.texts(QStringLiteral("info")).last(), info);

    // Once nothing has changed, the message says so and names the file.
    sql(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM=1 WHERE IDYEAR=2025 AND IDEMPLOYEE='0002'"));
    sql(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM=2 WHERE IDYEAR=2025 AND IDEMPLOYEE='0004'"));
    TfImportPlan dialog;
    dialog.SetPlan(2025, 0);
    // Called by hand because the dialog is never shown here; it fills the list that the scan
    // selects in.
    dialog.FormShow();
    driver.expect(QStringLiteral("infoForm"), okInfo(&info));
    click(&dialog, "SpeedButton1");
    QCOMPARE(info, QStringLiteral("Nie znaleziono żadnego planu który wymagałby wczytania. Wszyskie plany są "
                                  "aktualne. Pominięto pliki planów, których nie można wczytać: zajac.kxvm (plan "
                                  "roku 2024)."));
    // With nothing to import the selection is emptied, so the start button would not run on
    // everybody listed.
    QCOMPARE(dialog.SelectedIds(), QStringList());
    QCOMPARE(status(2025), 3);
}

void TestExchange::exportFolderChecks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("empty folder setting") << "empty";
    QTest::newRow("plan file cannot be written") << "readonly";
}

void TestExchange::exportFolderChecks()
{
    QFETCH(QString, how);
    // Back to the status of a plan without generated files, so a run that counted as done would be
    // seen by a change to 3.
    sql(QStringLiteral("UPDATE HOLIDAYPLANS SET STATUS=2 WHERE IDYEAR=2025"));
    QString dir = m_planDir;
    if (how == QStringLiteral("missing"))
        dir = m_root.path() + QStringLiteral("/nie-ma");
    else if (how == QStringLiteral("empty"))
        dir.clear();
    else   // a folder where the first file should go: no one can write it
        QVERIFY(QDir().mkpath(file("kowalski")));
    sql(QStringLiteral("UPDATE HOLIDAYPLANS SET PLANDIR=? WHERE IDYEAR=2025"), {dir});

    ModalDriver driver(ModalDriver::AnswerMessages);
    runFromPlansPage(driver, Run::Export);
    QVERIFY(!fExportPlan->Done);
    QCOMPARE(status(2025), 2);
    // Hidden files are looked for as well, so a temporary file left behind by the failed write
    // would be found. The folder standing in the way is not counted, as only files are listed.
    QVERIFY(QDir(m_planDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const QString first = how == QStringLiteral("readonly")
                              ? QStringLiteral("[0000061101]  Zapis do pliku nie powiódł się. Katalog jest niedostępny "
                                               "lub zablokowany przez inny program / użytkownika. Sprawdź dostępność "
                                               "ścieżki: ")
                                    + m_planDir + QStringLiteral("/kowalski.kxvm")
                              : QStringLiteral("[0000061102]  Niepoprawna ścieżka zapisu generowanych planów. Sprawdź "
                                               "dostępność ścieżki: ")
                                    + dir;
    // A single line: the export stops at the first file it cannot write, or before any of them
    // when the folder itself is wrong, instead of repeating the message four times.
    QCOMPARE(logLines(), QStringList{first});
    QVERIFY(driver.texts(QStringLiteral("info")).filter(QStringLiteral("sukcesem")).isEmpty());
}

// Hundreds of employees: the runs show their progress; a run stopped in the
// middle leaves every employee either read whole or untouched.
void TestExchange::longRunsShowProgressAndStopWhole()
{
    constexpr int n = 300;
    {
        TestSupport::Sql s(m_db);
        for (int i = 0; i < n; ++i) {
            const QString id = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
            s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                                  "VALUES (?, 'Test', 'Osoba', 5, '', ?, '', 'T')"), {id, id.toLower()});
            s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (2025, ?, 0, 26, 0, 0, 0, 0, 0, '', 0)"), {id});
        }
    }
    // Shows the progress window from the start, so the tests do not depend on how long the machine
    // needs for 300 employees.
    TPlanEmployeesDialog::ProgressDelayMs = 0;
    selectPlan(2025);
    ModalDriver driver;
    QString info;
    driver.expect(QStringLiteral("fExportPlan"), [&](QWidget *w) {
        driver.expectNext(QStringLiteral("infoForm"), okInfo(&info));
        // expectNext puts an action ahead of the queue, so this one is played before the message
        // box queued just above, in the order in which the windows appear. The action does
        // nothing: the window only has to be seen.
        driver.expectNext(QStringLiteral("progressDialog"), [](QWidget *) {});
        click(w, "SpeedButton4");
    });
    QTest::mouseClick(fMain->Plans->SBEksportuj, Qt::LeftButton);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(info, QStringLiteral("Generowanie planów zakończyło się sukcesem."));
    // One file each for the 300 added employees and the four of init(), and no temporary files
    // beside them.
    QCOMPARE(QDir(m_planDir).entryList(QDir::Files).size(), n + 4);

    // Every employee edits his plan.
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(writePlan(m_planDir + u'/' + id.toLower() + QStringLiteral(".kxvm"), 2025, id, 1,
                          {"20250707", "20250708", "20250709"}, {"20250708"}));
    }
    // The user stops the import part-way: at once, before the first plan is
    // stored, and then after 150 of them.
    ModalDriver &answers = driver;
    // From here on message boxes are answered without being queued, since the number of them is
    // itself what is checked.
    answers.autoAnswer = true;
    // The first run must store nobody, so the second starts from the same state; the number in
    // each closing message is the limit the run was stopped at.
    for (int at : {0, 150}) {
        answers.clear();
        // Made before the dialog opens and gone at the end of each pass, so the limit of one run
        // does not reach into the next.
        StopProgressAt stop(at);
        answers.expect(QStringLiteral("fImportPlan"), [](QWidget *w) { click(w, "SpeedButton4"); });
        QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
        QCOMPARE(answers.unexpected, QStringList());
        const QStringList texts = answers.texts(QStringLiteral("info"));
        QVERIFY2(texts.size() == 1, qPrintable(answers.lines().join(QStringLiteral(", "))));
        info = texts.first();
        QVERIFY2(info.startsWith(QStringLiteral("Wczytywanie planów zostało przerwane. Wczytano %1 z ").arg(at)),
                 qPrintable(info));
    }
    QCOMPARE(status(2025), 3);
    const QStringList stored = rows(QStringLiteral("SELECT IDEMPLOYEE FROM EMPLOYEESSETTINGS "
                                                   "WHERE IDYEAR=2025 AND CHECKSUM=1 ORDER BY IDEMPLOYEE"));
    // Some must be left unread, or the run was not stopped at all and the checks on the rest would
    // say nothing.
    QVERIFY(stored.size() < n);
    QVERIFY(info.contains(QStringLiteral(" z %1 wskazanych").arg(n + 4)));
    // Stored in list order: the first ones, then nobody.
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(stored.at(i), QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')));
    // Whole or nothing per employee: three days and one unchangeable day for
    // the stored, none for the rest.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS H JOIN EMPLOYEESSETTINGS S "
                                 "ON S.IDEMPLOYEE=H.IDEMPLOYEE AND S.IDYEAR=H.IDYEAR WHERE H.IDYEAR=2025 "
                                 "AND H.IDEMPLOYEE STARTING WITH 'X' AND S.CHECKSUM=1")),
             QStringList{QString::number(3 * stored.size())});
    // The same count as before but without asking for the checksum. The two are equal only if no
    // day belongs to an employee whose checksum was not stored, which would mean one read by half.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS WHERE IDYEAR=2025 AND IDEMPLOYEE STARTING WITH 'X'")),
             QStringList{QString::number(3 * stored.size())});
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEECONSTDAYS WHERE IDYEAR=2025 AND IDEMPLOYEE STARTING WITH 'X'")),
             QStringList{QString::number(stored.size())});

    // The operation stops before the next employee when told to.
    TWorkingWithXML xml(2025);
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
    // Only the checksums go back to 0; the days stored by the runs before stay and do not matter,
    // as an import replaces an employee's days.
    sql(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM=0 WHERE IDYEAR=2025"));
    // The function is asked before each employee with the number done so far: 0 to 149 let it go
    // on, 150 stops it. Being stopped by the user is no failure, so the call returns true, and
    // only Stopped() tells that the list was not finished.
    QVERIFY(xml.ImportPlans(ids, [](int done, int) { return done < 150; }));
    QVERIFY(xml.Stopped());
    QCOMPARE(xml.StoredCount(), 150);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 AND CHECKSUM=1")),
             QStringList{"150"});
}

// An employee replaced his plan file by a link to the database: the export
// replaces the link and leaves the database whole.
void TestExchange::exportReplacesALinkNotItsTarget()
{
    const qint64 sizeBefore = QFileInfo(m_db).size();
    // The link stands where the export will write Kowalski's plan. A write that followed it would
    // put the plan over the database.
    QVERIFY(QFile::link(m_db, file("kowalski")));
    // What an export killed part-way leaves, and a link planted under such a
    // name: the run clears the first and never touches the database.
    const QString stale = m_planDir + QStringLiteral("/.velmora-9c1e52ab07.tmp");
    const QString planted = m_planDir + QStringLiteral("/.velmora-77.tmp");
    {
        QFile f(stale);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The same form of name, but a link. It is left where it is, neither followed nor removed, as
    // the check on isSymLink() shows.
    QVERIFY(QFile::link(m_db, planted));
    exportAll();
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo(planted).isSymLink());
    // The size alone would miss a change of the same length, so the database is also opened and
    // read below.
    QCOMPARE(QFileInfo(m_db).size(), sizeBefore);
    QVERIFY(QFileInfo(m_db).isFile());
    // A new connection opens the database file as it is on the disk.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES")), QStringList{"4"});
    const QFileInfo plan(file("kowalski"));
    QVERIFY(!plan.isSymLink());
    QVERIFY(plan.isFile());
    QByteArray bytes;
    // Loaded with links refused, so a link left in place would fail here too, even one that leads
    // to a good plan.
    QVERIFY(planfile::LoadPlanFile(file("kowalski"), kxfile::TLinks::Refuse, bytes).Ok());
    TEmployeeCommonData e;
    QVERIFY(planfile::ParsePlannerPlan(planfile::UnscramblePlanText(bytes), e));
    // The file is not just a regular one but Kowalski's plan, whole enough to be read back.
    QCOMPARE(e.IdEmployee, QStringLiteral("0001"));
    QCOMPARE(logLines(), QStringList());
}

void TestExchange::hostileFileIsSkippedAndNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "to nie jest zwykły plik";
    QTest::newRow("link to a plan elsewhere") << "link" << "plik jest dowiązaniem symbolicznym";
    QTest::newRow("sparse file over the limit") << "large" << "plik jest większy niż 1 MB";
    QTest::newRow("folder") << "dir" << "to jest folder, nie plik";
}

// What anyone can plant in the plan folder under an employee's name: the scan
// and the import return, pass it over and name it; the others are read.
void TestExchange::hostileFileIsSkippedAndNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(writePlan(file("nowak"), 2025, QStringLiteral("0002"), 1, {"20250505"}));
    QVERIFY(writePlan(file("zajac"), 2025, QStringLiteral("0003"), 2, {"20250606"}));
    // The checksum equals the stored 0: the scan must leave this file out, while the import, which
    // is given all four, reads it without changing anything.
    QVERIFY(writePlan(file("wisniewski"), 2025, QStringLiteral("0004"), 0, {}));
    const QString planted = file("kowalski");
    const QString elsewhere = m_root.path() + QStringLiteral("/elsewhere.kxvm");
    if (kind == u"fifo") {
        // Opening a pipe for reading waits until somebody writes to it, so the planner has to see
        // what it is before it opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0666), 0);
    } else if (kind == u"link") {
        // A good plan of his, but not in the folder: only his own file counts.
        QVERIFY(writePlan(elsewhere, 2025, QStringLiteral("0001"), 3, {"20250707"}));
        QVERIFY(QFile::link(elsewhere, planted));
    } else if (kind == u"large") {
        // A plan file with 2 MB of comment: no real plan comes near.
        TEmployeeCommonData e;
        e.IdEmployee = QStringLiteral("0001");
        e.Name = QStringLiteral("Jan");
        e.Surname = QStringLiteral("Kowalski");
        e.SelectedDays = QStringList{"20250707"};
        // The plan would be good in every other way and its checksum differs, so the size is the
        // only reason to pass it over.
        QVERIFY(writePlanText(planted, planfile::BuildPlanText(2025, e, 3, {}, QString(2 * 1024 * 1024, u'x'), false)));
    } else {
        QVERIFY(QDir().mkdir(planted));
    }
    // Started after the entry has been planted and running until the end of the test; for the
    // three kinds that are no pipe it only looks and waits.
    PipeReleaser releaser(planted);
    const QStringList kowalskiBefore = days("EMPLOYEEHOLIDAYS", "0001");

    // The scan: the changed files found, the planted one named.
    TWorkingWithXML scan(2025);
    QStringList changed;
    QVERIFY(scan.FindChangedPlans(changed));
    QCOMPARE(changed, (QStringList{"0002", "0003"}));
    QCOMPARE(scan.SkippedFiles(), QStringList{"kowalski.kxvm"});
    QCOMPARE(scan.SkippedText(), QStringLiteral("kowalski.kxvm (") + reason + u')');

    // The import of all four through the dialog: the planted file is skipped
    // with its message, the others stored, and the closing message names it.
    ModalDriver driver(ModalDriver::AnswerMessages);
    runFromPlansPage(driver, Run::Import);
    // Zero means that neither the scan nor the import ever stood waiting on the pipe; without this
    // check a run let go by the releaser would look like a good one.
    QCOMPARE(releaser.released(), 0);
    QCOMPARE(logLines(),
             QStringList{QStringLiteral("[0000061103]  Nie powiodła się próba odczytu pliku ") + planted
                         + QStringLiteral(". Plik jest niedostępny lub zablokowany. Plan ten zostanie pominięty. "
                                          "Dalszy import będzie mimo to kontynuowany")});
    QCOMPARE(driver.texts(QStringLiteral("info")).last(),
             QStringLiteral("Wczytywanie planów zakończyło się sukcesem. Pominięto jednak 1 planów urlopowych ze "
                            "względu na brak dostępu do plików planów urlopowych. Pominięte pliki: kowalski.kxvm (")
                 + reason + QStringLiteral(")."));
    QVERIFY(fImportPlan->Done);
    // A skipped file does not keep the plan from counting as read, unlike a refused one, which
    // leaves the status at 3.
    QCOMPARE(status(2025), 4);
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"), kowalskiBefore);
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0002"), QStringList{"20250505"});
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0003"), QStringList{"20250606"});
    QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, CHECKSUM FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 ORDER BY 1")),
             (QStringList{"0001|0", "0002|1", "0003|2", "0004|0"}));
    // The link itself must still be there: passing an entry over means not changing it either.
    if (kind == u"link")
        QVERIFY(QFileInfo(planted).isSymLink());
    // The scan through the dialog names it as well.
    TfImportPlan dialog;
    dialog.SetPlan(2025, 0);
    dialog.FormShow();
    // Forgets the boxes of the import, so the list below holds those of the scan alone. The
    // changed files have been imported by then, hence the message that everything is up to date.
    driver.clear();
    click(&dialog, "SpeedButton1");
    QCOMPARE(driver.texts(QStringLiteral("info")),
             QStringList{QStringLiteral("Nie znaleziono żadnego planu który wymagałby wczytania. Wszyskie plany są "
                                        "aktualne. Pominięto pliki planów, których nie można wczytać: kowalski.kxvm (")
                         + reason + QStringLiteral(").")});
}

void TestExchange::anotherYearsFileIsSkippedAndNamed_data()
{
    QTest::addColumn<QString>("year");    // the IDYEAR element as written; "-" for none
    QTest::addColumn<QString>("message"); // 61108 after "Plik planu <path>"
    QTest::addColumn<QString>("reason");
    // The year can be read and is another one, so the reason names it. In the rows below no year
    // can be read from the element, and they share one reason, though the log tells an absent year
    // from one that is not a number.
    QTest::newRow("last year's file") << "<IDYEAR>2024</IDYEAR>"
                                      << " dotyczy roku 2024, a nie roku planu 2025. Plan ten nie zostanie wczytany."
                                      << "plan roku 2024";
    QTest::newRow("no year") << "-"
                             << " nie podaje roku, którego dotyczy, więc nie może być planem roku 2025. Plan ten nie "
                                "zostanie wczytany."
                             << "plik nie podaje roku planu";
    QTest::newRow("empty year") << "<IDYEAR></IDYEAR>"
                                << " nie podaje roku, którego dotyczy, więc nie może być planem roku 2025. Plan ten "
                                   "nie zostanie wczytany."
                                << "plik nie podaje roku planu";
    QTest::newRow("a year that is no number") << "<IDYEAR>dwa tysiące</IDYEAR>"
                                              << " zamiast roku podaje „dwa tysiące”, więc nie może być planem roku "
                                                 "2025. Plan ten nie zostanie wczytany."
                                              << "plik nie podaje roku planu";
}

// After a plan is copied the folder still holds last year's files of those
// not exported yet: each is passed over and named, the others are read.
void TestExchange::anotherYearsFileIsSkippedAndNamed()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QVERIFY(writePlan(file("kowalski"), 2025, QStringLiteral("0001"), 4, {"20250707"}));
    QVERIFY(writePlan(file("zajac"), 2025, QStringLiteral("0003"), 2, {"20250606"}));
    QVERIFY(writePlan(file("wisniewski"), 2025, QStringLiteral("0004"), 1, {"20250808"}));
    TEmployeeCommonData e;
    e.IdEmployee = QStringLiteral("0002");
    e.Name = QStringLiteral("Anna");
    e.Surname = QStringLiteral("Nowak");
    e.SelectedDays = QStringList{"20240805"};
    QString text = planfile::BuildPlanText(2025, e, 9, {}, QString(), false);
    // The year is exchanged in the finished text because BuildPlanText always writes a number. For
    // the mark of a dash the whole element is taken out, not just emptied, which is the next row's
    // case.
    text.replace(QStringLiteral("<IDYEAR>2025</IDYEAR>"), year == u"-" ? QString() : year);
    QVERIFY(writePlanText(file("nowak"), text));

    ModalDriver driver(ModalDriver::AnswerMessages);
    runFromPlansPage(driver, Run::Import);
    // The only line in the log: the file gives its own message, and the run goes on with the three
    // others without a word.
    QCOMPARE(logLines(), QStringList{QStringLiteral("[0000061108]  Plik planu ") + file("nowak") + message});
    QCOMPARE(driver.texts(QStringLiteral("info")).last(),
             QStringLiteral("Wczytywanie planów zakończyło się sukcesem. Pominięto jednak 1 planów urlopowych ze "
                            "względu na brak dostępu do plików planów urlopowych. Pominięte pliki: nowak.kxvm (")
                 + reason + QStringLiteral(")."));
    QVERIFY(fImportPlan->Done);
    // Passing over another year's file does not stop the run, so the plan reaches status 4 as it
    // would with all of them read.
    QCOMPARE(status(2025), 4);
    // Nothing of the skipped file is stored; the others are.
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0002"), QStringList());
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"), QStringList{"20250707"});
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0003"), QStringList{"20250606"});
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0004"), QStringList{"20250808"});
    // Nowak keeps 0 and not the 9 of his file, so his plan will still be noticed once a file of
    // the right year is there.
    QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, CHECKSUM FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 ORDER BY 1")),
             (QStringList{"0001|4", "0002|0", "0003|2", "0004|1"}));
}

void TestExchange::runCannotBeStartedTwiceNorClosed_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("closing");   // the one message the run ends with
    QTest::newRow("export") << "fExportPlan" << "SpeedButton4" << "Generowanie planów zakończyło się sukcesem.";
    QTest::newRow("import") << "fImportPlan" << "SpeedButton4" << "Wczytywanie planów zakończyło się sukcesem.";
    QTest::newRow("scan") << "fImportPlan" << "SpeedButton1"
                          << "Nie znaleziono żadnego planu który wymagałby wczytania. Wszyskie plany są aktualne.";
}

// Until the progress window shows, the dialog still takes input between two
// employees: a second click starts no second run and Esc closes nothing.
void TestExchange::runCannotBeStartedTwiceNorClosed()
{
    QFETCH(QString, dialog);
    QFETCH(QString, command);
    QFETCH(QString, closing);
    // Counted up along the names, so kowalski gets 0001, nowak 0002, zajac 0003 and wisniewski
    // 0004, the numbers given in init(). The checksums are all 0, so the scan finds nothing
    // changed.
    int id = 0;
    for (const char *n : {"kowalski", "nowak", "zajac", "wisniewski"})
        QVERIFY(writePlan(file(n), 2025, QStringLiteral("000%1").arg(++id), 0, {}));
    // About a quarter of an hour, so the progress window does not come up during the test and
    // cannot take the input away from the dialog.
    TPlanEmployeesDialog::ProgressDelayMs = 1000000;
    selectPlan(2025);
    ModalDriver driver;
    bool visibleAfterEsc = false;
    bool commandsOff = false;
    bool during = false;
    driver.expect(dialog, [&](QWidget *w) {
        // Played at the first pause of the run, between two employees.
        QTimer::singleShot(0, w, [&, w] {
            during = true;
            commandsOff = !button(w, "SpeedButton4")->isEnabled() && !button(w, "SpeedButton6")->isEnabled();
            for (const char *b : {"SpeedButton4", "SpeedButton1"})
                if (QToolButton *t = w->findChild<QToolButton *>(QString::fromLatin1(b))) {
                    // Sends the signal past the disabled state of the button, so the handler
                    // itself has to refuse a second run; the double click after it tries the way a
                    // user would take.
                    emit t->clicked();   // what a click that got through would do
                    QTest::mouseDClick(t, Qt::LeftButton);
                }
            QTest::keyClick(w, Qt::Key_Escape);
            // Esc normally closes a dialog at once, so being visible straight after it shows that
            // the key was refused.
            visibleAfterEsc = w->isVisible();
        });
        driver.expectNext(QStringLiteral("infoForm"), okInfo());
        click(w, qPrintable(command));
        if (command == u"SpeedButton1") {
            // The scan leaves the dialog open, its commands on again.
            QVERIFY(w->isVisible());
            QVERIFY(button(w, "SpeedButton4")->isEnabled());
            // The refusal lasts only as long as the run: the same key now closes the dialog.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
    });
    if (dialog == u"fExportPlan")
        QTest::mouseClick(fMain->Plans->SBEksportuj, Qt::LeftButton);
    else
        QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
    QVERIFY(during);
    QVERIFY(commandsOff);
    QVERIFY(visibleAfterEsc);
    QCOMPARE(driver.unexpected, QStringList());
    // Exactly one closing message: a second run started by the clicks would have ended with one of
    // its own.
    QCOMPARE(driver.texts(QStringLiteral("info")), QStringList{closing});
    QCOMPARE(logLines(), QStringList());
}

void TestExchange::unreadablePlanFolderIsSaidOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder removed") << "removed";
    QTest::newRow("a file in its place") << "file";
}

// With the plan folder gone the import and the scan say so once and read no
// file, instead of one box per employee.
void TestExchange::unreadablePlanFolderIsSaidOnce()
{
    QFETCH(QString, kind);
    QVERIFY(QDir(m_planDir).removeRecursively());
    if (kind == u"file") {
        // Opening it for writing creates an empty file under the folder's name, so the path exists
        // and is still no folder.
        QFile f(m_planDir);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString message = QStringLiteral("Niepoprawna ścieżka odczytu planów urlopowych. Katalog planów nie istnieje "
                                           "lub jest niedostępny. Sprawdź dostępność ścieżki: ")
                            + m_planDir + u'/';
    const QStringList before = days("EMPLOYEEHOLIDAYS", "0001");

    ModalDriver driver(ModalDriver::AnswerMessages);
    runFromPlansPage(driver, Run::Import);
    // One box for four employees, and no closing message after it, since the run has not begun.
    QCOMPARE(driver.texts(QStringLiteral("info")), QStringList{message});
    QCOMPARE(logLines(), QStringList{QStringLiteral("[0000061111]  ") + message});
    QVERIFY(!fImportPlan->Done);
    QCOMPARE(status(2025), 3);
    QCOMPARE(days("EMPLOYEEHOLIDAYS", "0001"), before);

    clearLog();
    TfImportPlan dialog;
    dialog.SetPlan(2025, 0);
    dialog.FormShow();
    driver.clear();
    click(&dialog, "SpeedButton1");
    QCOMPARE(driver.texts(QStringLiteral("info")), QStringList{message});
    QCOMPARE(logLines(), QStringList{QStringLiteral("[0000061111]  ") + message});
    // The folder could not be read, so nothing may be selected as changed.
    QCOMPARE(dialog.fEMPLOYEES->selectedItems().size(), 0);
    // A plain file in this place would outlive the removal of a folder in init(), and making the
    // folder again would then fail for every later test. In the other case there is nothing to
    // remove.
    QFile::remove(m_planDir);
}

// A message raised before the progress window's delay ends used to have that
// window come up over it when the delay ran out, hiding its text: the
// progress window is shown first and the box stays above it.
void TestExchange::boxRaisedInARunStaysAboveItsProgress()
{
    QVERIFY(writePlan(file("nowak"), 2025, QStringLiteral("0002"), 1, {"20250505"}));
    QVERIFY(writePlan(file("zajac"), 2025, QStringLiteral("0003"), 2, {"20250606"}));
    QVERIFY(writePlan(file("wisniewski"), 2025, QStringLiteral("0004"), 0, {}));
    // Kowalski, the first of the list, has no file: 61103 at once.
    TPlanEmployeesDialog::ProgressDelayMs = 300;
    selectPlan(2025);
    ModalDriver driver(ModalDriver::AnswerMessages);
    bool shownBefore = false, boxOnTop = false, transientOfProgress = false;
    QString text;
    driver.expect(QStringLiteral("fImportPlan"), [](QWidget *w) { click(w, "SpeedButton4"); });
    driver.expect(QStringLiteral("infoForm"), [&](QWidget *w) {
        auto *progress = fImportPlan->findChild<QProgressDialog *>(QStringLiteral("progressDialog"));
        QVERIFY(progress);
        // Noted as soon as the box is up, well before the 300 ms are over, so a window that came
        // by its delay would not be visible yet.
        shownBefore = progress->isVisible();
        // The box must belong to the progress window and not to the dialog below it, since that
        // relation is what keeps it above.
        transientOfProgress = w->windowHandle() && w->windowHandle()->transientParent() == progress->windowHandle();
        // Past the progress window's delay, the box is still the one on top.
        QTest::qWait(600);
        // Asked of both the widgets and the windows below them, as either could name another
        // window as the modal one.
        boxOnTop = QApplication::activeModalWidget() == w && QGuiApplication::modalWindow() == w->windowHandle();
        text = TestSupport::MessageText(w);
        static_cast<TinfoForm *>(w)->SpeedButton1->click();
    });
    fMain->Plans->SBImportujClick();
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(text.startsWith(QStringLiteral("Nie powiodła się próba odczytu pliku ") + file("kowalski")));
    QVERIFY(shownBefore);
    QVERIFY(transientOfProgress);
    QVERIFY(boxOnTop);
    // Kowalski's missing file was only passed over, so the run went on to its end after the box
    // had been answered.
    QVERIFY(driver.texts(QStringLiteral("info")).last().startsWith(QStringLiteral("Wczytywanie planów zakończyło się "
                                                                                   "sukcesem.")));
}

int main(int argc, char **argv)
{
    // The program's own application class, not a plain QApplication, because the real main window
    // and its dialogs run on it. The test object is made after it, as its members and the windows
    // need the application to exist.
    TVelmoraApplication app(argc, argv);
    TestExchange t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exchange.moc"
