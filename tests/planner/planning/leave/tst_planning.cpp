// Leave planning on fresh embedded databases: the days-off calendar, the
// plan commands with the status machine, plan creation from an existing plan,
// the plan configuration with its dialogs and the leave editor, driven
// through their windows headless.
#include "tests/planner/planning/leave/PlanningFixture.h"

#include "dates/uDefinicje.h"
#include "planfile/UTCalendarSelector.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uNewPlan.h"
#include "planner/planning/uNumberBox.h"
#include "planner/planning/uPlanCommands.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/planning/uPlansModel.h"
#include "planner/ui/uErrorBox.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <memory>
#include <sys/stat.h>

using namespace planning;

namespace {

// Searches the month's grid for the cell holding the day and looks up its check box by the name
// built from column, row, month and year. Row 0 is left out of the search, so days are looked for
// in rows 1 to 6. The result is null when no cell has the day or the cell has no box. Callers that
// click the result at once must therefore name a day that has a box.
QCheckBox *dayBox(TYearCalendarSelector *cal, int year, int month, int day)
{
    TCalendarSelector *m = cal->Months[month];
    for (int col = 0; col < 7; ++col)
        for (int row = 1; row < 7; ++row)
            if (m->Cells[col][row].Day == day)
                return cal->HostPanel->findChild<QCheckBox *>(TCalendarSelector::BoxName(col, row, month, year));
    return nullptr;
}

// Turns YYYYMMDD numbers into the texts that rows() gives for a one-column SELECT, so both can be
// compared as lists. The order is kept as given, so the caller has to bring the days into the
// order of its ORDER BY.
QStringList dates(const QList<int> &days)
{
    QStringList out;
    for (int d : days)
        out << QString::number(d);
    return out;
}

// Puts any text, also an invalid one such as "abc", into a field found by its object name. The
// number box is tried first so that its own SetText does the work, and a plain line edit is the
// fallback. A failed check here leaves only this helper, and the calling dialog action runs on.
void setText(QWidget *w, const char *name, const QString &text)
{
    auto *box = w->findChild<TNumberBox *>(QLatin1String(name));
    if (box) {
        box->SetText(text);
        return;
    }
    auto *e = w->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(e, name);
    e->setText(text);
}

} // namespace

// Each case gets a database file of its own, while the windows, the plans list and myDataBase are
// made once and shared by all cases. State left in those windows is therefore reset in init().
// Dialogs are modal: a case first tells its Pilot which windows to expect and what to do in them,
// then runs the command, which returns only when they are closed, and last compares the database
// with the expected rows.
class TestPlanning : public QObject
{
    Q_OBJECT

private:
    // Holds the model database, the case copies, the user data and the files the cases write. As
    // the first member it is destroyed last, and the folder goes with it.
    QTemporaryDir m_dir;
    // The planner's user data folder inside m_dir. Its debug/error.log is what errorLog() reads
    // and init() removes.
    QString m_userData;
    // Path of the database made once in initTestCase() and only copied afterwards, so the cases
    // don't pay for the creation script again.
    QString m_model;
    // Goes up with each init(), so with each data row too. It numbers the database copies
    // (case1.fdb, case2.fdb and so on) and some of the files and folders the cases make.
    int m_no = 0;
    // Holds the path of the current case's copy. It is replaced in the next init(), not in
    // cleanup().
    std::unique_ptr<Db> m_db;
    // The plans list the commands work on, as the plans page's grid.
    std::unique_ptr<QTableView> m_list;
    // The test's own access to the case's database, beside the planner's myDataBase. It prepares
    // rows without going through the planner and checks what the planner has stored.
    std::unique_ptr<TestSupport::Sql> m_sql;
    // A case whose check failed inside a dialog leaves it open: closed here
    // after a while, so the run goes on to report the failure.
    QTimer m_reaper;
    // Restarted in init(), so the reaper measures from the start of the case and not from the
    // opening of a dialog.
    QElapsedTimer m_caseTime;

    // Usable only between init() and cleanup(), since the pointer is empty outside a case.
    TestSupport::Sql &sql() { return *m_sql; }
    // Gives one text for each row with the columns joined by "|". A plan with year 1999 and status
    // 1 read as two columns is "1999|1".
    QStringList rows(const QString &text) { return m_sql->rows(text); }
    // The log text of the current case only, because init() removes the file left by the case
    // before.
    QString errorLog() { return TestSupport::errorLog(m_userData); }

    // The first name is always Jan, so surname Adamski with id E1 shows as "Jan Adamski (E1)" in
    // the windows. The team is a DICTIONARY id, with 0 for none, and act "N" makes an employee
    // whom the configuration does not offer for adding.
    void addEmployee(const QString &id, const QString &surname, int team = 0, const char *act = "T")
    {
        sql().exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, ACT) VALUES (?, ?, ?, ?, ?)"),
                   {id, surname, QStringLiteral("Jan"), team, QString::fromLatin1(act)});
    }
    // Writes the plan straight into the table, past the status rules of the commands, so a case
    // can start from any status. Without a folder planRow() shows nothing after the bar, as in
    // "1|".
    void addPlan(int year, int status, const QString &dir = QString())
    {
        sql().exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, ?, ?)"), {year, status, dir});
    }
    // Puts an employee into a year's plan with the other day counts at zero. The leave limit is
    // the sum of both counts: last 6 and this year 20 give 26. No HOLIDAYPLANS row is needed,
    // which createFromExisting() uses to block a copy.
    void addSettings(int year, const QString &id, int last, int thisYear, int checksum = 0)
    {
        sql().exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, '', ?)"),
                   {year, id, last, thisYear, checksum});
    }
    // Days are YYYYMMDD numbers, one row each. The table name goes into the text because SQL takes
    // no parameter in that place, while the values are bound.
    void addDays(const char *table, int year, const QString &id, const QList<int> &days)
    {
        for (int d : days)
            sql().exec(QStringLiteral("INSERT INTO %1 (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)")
                           .arg(QLatin1String(table)),
                       {year, id, d});
    }
    void addFreeDays(int year, const QList<int> &days)
    {
        for (int d : days)
            sql().exec(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (?, ?)"), {year, d});
    }
    QString planRow(int year)
    {
        return sql().value(QStringLiteral("SELECT STATUS, PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR=%1").arg(year));
    }
    // The plan list, standing on the year.
    void listOn(int year)
    {
        // The cases insert plans with SQL behind the model's back, so the check that follows also
        // shows that the list has been reread and really stands on the wanted year.
        TPlansModel::ShowYear(m_list.get(), year);
        QCOMPARE(currentPlan().Year, year);
    }
    // Makes the employee's row of a window's list the current one.
    static bool standOn(QTableView *grid, const QString &id)
    {
        // The rows carry the employee's id under Qt::UserRole, so the search does not depend on
        // the displayed name or the sort order. It starts at the first row and stops at the first
        // exact hit.
        const QModelIndexList found =
            grid->model()->match(grid->model()->index(0, 0), Qt::UserRole, id, 1, Qt::MatchExactly);
        // The miss is handed back as false, and the callers wrap the call in QVERIFY so that the
        // failure is reported in their own place.
        if (found.isEmpty())
            return false;
        grid->setCurrentIndex(found.constFirst());
        // Asks the view again instead of taking the move for granted, because the commands act on
        // the view's current row.
        return grid->currentIndex().data(Qt::UserRole).toString() == id;
    }
    // The plan of the list's current row (zeros when it has none).
    TmyDataBase::TPlanRow currentPlan() const
    {
        TmyDataBase::TPlanRow row;
        TPlansModel::CurrentOf(m_list.get(), row);
        return row;
    }
    // Both ends are included and the steps are plain integers, so a range must stay within one
    // month: 20250630 to 20250701 would also give 20250631 and the numbers up to 20250700, which
    // are no dates. Longer periods are put together from one range per month. With from above to
    // the list is empty.
    static QList<int> range(int from, int to)
    {
        QList<int> out;
        for (int d = from; d <= to; ++d)
            out << d;
        return out;
    }

private slots:
    // Runs once before the first case. The order matters: the private Firebird is set up before
    // the model database is made, and the dialogs and myDataBase exist before the planning windows
    // are created.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestSupport::usePrivateFirebird();
        m_userData = TestSupport::makeUserData(m_dir);
        SetDateSeparator(u'-');
        m_model = m_dir.path() + QStringLiteral("/model.fdb");
        QString err;
        // A failed check in initTestCase() keeps QtTest from running the cases, so the database
        // error is passed on as the message.
        QVERIFY2(TestSupport::createDatabase(m_model, &err), qPrintable(err));
        CreateMessageDialogs();
        InstallErrorBox();
        // One database object serves the whole run. init() connects it to a new file for each case
        // and cleanup() detaches it, so the windows can stay as they are.
        myDataBase = new TmyDataBase;
        CreatePlanningWindows();
        m_list = std::make_unique<QTableView>();
        // setModel() does not take ownership, so the model gets the view as its parent and goes
        // away with m_list.
        m_list->setModel(new TPlansModel({TPlansModel::PlanName, TPlansModel::Status}, m_list.get()));
        // Keeps the commands from opening a folder on the desktop of the machine that runs the
        // tests. openFolder() puts a recording function here for its own checks.
        TPlanCommands::OpenUrl = [](const QUrl &) {};
        // The timer keeps firing while a dialog is open, because exec() runs an event loop of its
        // own. That is why it can end a dialog the test code is blocked in.
        m_reaper.setInterval(200);
        connect(&m_reaper, &QTimer::timeout, this, [this] {
            // A case has 30 seconds from init() before its dialogs are taken for stuck. Before
            // that the timer only looks and leaves.
            if (m_caseTime.elapsed() < 30000)
                return;
            // Only the active modal dialog is rejected at each tick. With dialogs nested in each
            // other the innermost goes first and the next one about 200 ms later.
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        m_reaper.start();
    }

    // Takes things down in the reverse order of their creation: the windows and the list with its
    // model go before the database object, and the message dialogs last. The global pointer is
    // cleared so that it doesn't dangle.
    void cleanupTestCase()
    {
        FreePlanningWindows();
        m_list.reset();
        delete myDataBase;
        myDataBase = nullptr;
        FreeMessageDialogs();
    }

    // QtTest calls this before each test function and again for each of its data rows. When a
    // check in here fails, the case itself is not run.
    void init()
    {
        m_caseTime.start();
        // The number is raised before use, so the first copy is case1.fdb and no case meets rows
        // written by another.
        m_db = std::make_unique<Db>(m_dir, m_model, ++m_no);
        QVERIFY(myDataBase->ConnectDatabase(m_db->path, QString::fromLatin1(TestSupport::kUser),
                                            QString::fromLatin1(TestSupport::kPassword)));
        m_sql = std::make_unique<TestSupport::Sql>(m_db->path);
        // Starts from default options so that nothing set by an earlier case stays. Only the check
        // of the leave limit is switched on, and cases that need other options set them
        // themselves.
        configPP = TconfigPP{};
        configPP.sprawdzZakresUrlopu = true;
        // Set back here because a case that stops at a failed check never reaches its own
        // resetting line.
        EmployeeMode = false;
        // The marking mode is kept in the calendars of windows that live through the whole run, so
        // it has to be switched off in both.
        fCalendar->YearCalendar->SetMarkUnchangeableMode(false);
        fEditCalendar->YearCalendar->SetMarkUnchangeableMode(false);
        // Without this a case could find its expected error code in the log of an earlier one.
        QFile::remove(m_userData + QStringLiteral("/debug/error.log"));
    }

    // Runs after failed cases too. The test's own access is closed first, then the planner's, and
    // the database file stays in m_dir until the end of the run.
    void cleanup()
    {
        m_sql.reset();
        myDataBase->FBDataBase.detach();
    }

    // --- days off ---

    void statutoryHolidays_data()
    {
        // Easter days are full YYYYMMDD dates because they move. The fixed ones leave out the
        // year, so 1224 stands for 24 December and the two lists serve several rows.
        QTest::addColumn<int>("year");
        QTest::addColumn<QList<int>>("easterDays");
        QTest::addColumn<QList<int>>("fixedDays");   // month * 100 + day
        const QList<int> before2025{101, 106, 501, 503, 815, 1101, 1111, 1225, 1226};
        const QList<int> since2025{101, 106, 501, 503, 815, 1101, 1111, 1224, 1225, 1226};
        // The four moving days are Easter Sunday and the days 1, 49 and 60 after it. From 31 March
        // 2024 that gives 1 April, 19 May and 30 May.
        QTest::newRow("2024, Easter on 31 March")
            << 2024 << QList<int>{20240331, 20240401, 20240519, 20240530} << before2025;
        QTest::newRow("2025, Christmas Eve off") << 2025 << QList<int>{20250420, 20250421, 20250608, 20250619} << since2025;
        // 2100 divides by four but is no leap year, so a calendar that only looks at the division
        // by four would be a day off after February.
        QTest::newRow("2100") << 2100 << QList<int>{21000328, 21000329, 21000516, 21000527} << since2025;
    }

    void statutoryHolidays()
    {
        QFETCH(int, year);
        QFETCH(QList<int>, easterDays);
        QFETCH(QList<int>, fixedDays);
        Pilot pilot;
        // Has to be registered before ShowFor(), which blocks until the window closes. The action
        // runs while the window is open and ends by saving, which closes it.
        pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
            // The answer is set up before the click, because the click itself does not return
            // until the question is closed.
            pilot.expectNext(QStringLiteral("questionForm"), yes());
            click(w, "SpeedButton4");
            click(w, "SpeedButton1");
        });
        fCalendar->ShowFor(year);
        // The names are joined and compared with an empty text, so a failure shows which windows
        // came up unasked.
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QVERIFY(fCalendar->Saved);
        const QStringList stored = rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=%1 ORDER BY FREEDAY").arg(year));
        // Equal size together with the containment checks below rules out extra days: 2024 must
        // have 4 + 9 = 13 rows and 2025 must have 4 + 10 = 14.
        QCOMPARE(stored.size(), easterDays.size() + fixedDays.size());
        for (int d : easterDays)
            QVERIFY2(stored.contains(QString::number(d)), qPrintable(QString::number(d)));
        // Puts the year back in front: 2025 * 10000 + 1224 is 20251224.
        for (int md : fixedDays)
            QVERIFY2(stored.contains(QString::number(year * 10000 + md)), qPrintable(QString::number(md)));
        // The function is checked against what the window has stored. Lists are compared element
        // by element, so it must also give its days in ascending order.
        QCOMPARE(dates(StatutoryHolidays(year)), stored);
    }

    // A year whose days off could not be read is never saved: saving would
    // replace every stored day off of the year with the empty year shown.
    void daysOffNotSavedAfterFailedLoad()
    {
        addPlan(2025, 1);
        addFreeDays(2025, {20250101, 20250506});
        // Renaming the column makes the planner's reading of the days fail while the rows
        // themselves stay, so they can be compared at the end.
        sql().exec(QStringLiteral("ALTER TABLE CALENDAR ALTER FREEDAY TO FREEDAY_GONE"));
        {
            Pilot pilot;
            // The error comes while the year is being loaded, before the calendar window shows, so
            // it stands first in the queue.
            pilot.expect(QStringLiteral("infoForm"), ok());   // the failed load
            pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
                QVERIFY(!fCalendar->SpeedButton1->isEnabled());
                // The column is back while the window is open; a save now would
                // find nothing in the way.
                sql().exec(QStringLiteral("ALTER TABLE CALENDAR ALTER FREEDAY_GONE TO FREEDAY"));
                // The disabled button can't be clicked, so the handler is called directly. The
                // window staying open shows that it returned without saving.
                fCalendar->SpeedButton1Click();   // the handler guards itself
                QVERIFY(w->isVisible());
                click(w, "SpeedButton6");
            });
            fCalendar->ShowFor(2025);
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        // Closing with Anuluj must leave Saved false, since the callers decide by it whether the
        // plan's status moves.
        QVERIFY(!fCalendar->Saved);
        QCOMPARE(rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=2025 ORDER BY FREEDAY")),
                 (QStringList{QStringLiteral("20250101"), QStringLiteral("20250506")}));
        // Read again, the year can be saved once more.
        Pilot again;
        // The same window object is used again, so this also shows that the block from the failed
        // load is lifted by a good one.
        again.expect(QStringLiteral("fCalendar"), [](QWidget *w) {
            QVERIFY(fCalendar->SpeedButton1->isEnabled());
            click(w, "SpeedButton1");
        });
        // exec() without ShowFor() reads the year set before, 2025, once more.
        fCalendar->exec();
        QCOMPARE(again.unexpected.join(u'\n'), QString());
        QVERIFY(fCalendar->Saved);
        QCOMPARE(rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=2025 ORDER BY FREEDAY")),
                 (QStringList{QStringLiteral("20250101"), QStringLiteral("20250506")}));
    }

    // The help on the days-off file shows each example date on a line of its own.
    void daysOffHelpOneDatePerLine()
    {
        // The info dialog opens from inside the calendar's action, so its checks run in a second
        // action nested in the first.
        Pilot pilot;
        pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("infoForm"), [](QWidget *info) {
                const QString text = info->findChild<QLabel *>(QStringLiteral("napis1"))->text();
                // A carriage return left in the text would stay at the end of a line after the
                // split below and show as a stray character.
                QVERIFY(!text.contains(u'\r'));
                QVERIFY(text.startsWith(QStringLiteral("Plik dni wolnych, to plik tekstowy zawierający w kolejnych wierszach  "
                                                       "poszczególne daty w formacie DD-MM-RRRR. Przykład:\n")));
                // The first piece is the introduction and is skipped. The rest must be exactly the
                // three dates, so a blank line at the end would fail too.
                QCOMPARE(text.split(u'\n').mid(1), (QStringList{QStringLiteral("01-01-2012"), QStringLiteral("03-01-2012"),
                                                                QStringLiteral("25-12-2012")}));
                // ok() only builds an action. The second pair of brackets runs it on this dialog
                // at once, which closes it.
                ok()(info);
            });
            // Help first, then Anuluj. The second click is reached only after the help dialog has
            // been closed.
            click(w, "SpeedButton7");
            click(w, "SpeedButton6");
        });
        fCalendar->ShowFor(2025);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
    }

    void daysOffFile_data()
    {
        // "marked" lists the days the file should add to the year 2025. Rows with an empty list
        // are files that open without a message but contain no usable date for that year.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("CR LF lines") << QByteArray("01-01-2025\r\n03-01-2025\r\n25-12-2025\r\n")
                                     << QList<int>{20250101, 20250103, 20251225};
        QTest::newRow("LF lines, no final line end") << QByteArray("06-01-2025\n11-11-2025")
                                                     << QList<int>{20250106, 20251111};
        // A valid date of another year is passed over and neither marked in 2025 nor reported.
        QTest::newRow("another year") << QByteArray("25-12-2024\r\n") << QList<int>{};
        QTest::newRow("separators not looked at") << QByteArray("25.12.2025\r\n") << QList<int>{20251225};
        // The extra blank makes the line eleven characters long, and such a line is not trimmed
        // but dropped. The next row has the right ten characters, but its day begins with a blank
        // instead of a digit.
        QTest::newRow("trailing blank") << QByteArray("25-12-2025 \r\n") << QList<int>{};
        QTest::newRow("leading blank") << QByteArray(" 5-12-2025\r\n") << QList<int>{};
        // April has 30 days and 2025 is no leap year, so the first two lines name no day. The
        // third is still marked, so a bad line does not end the reading.
        QTest::newRow("no such day") << QByteArray("31-04-2025\r\n29-02-2025\r\n30-04-2025\r\n")
                                     << QList<int>{20250430};
        QTest::newRow("month 13") << QByteArray("01-13-2025\r\n") << QList<int>{};
        // The length is given because the content has a zero byte in it: built from the plain C
        // string, the array would end after four bytes. The second line has hyphens in the right
        // places but no digits for the day.
        QTest::newRow("foreign file") << QByteArray("PK\x03\x04\x00\xff\xfe\r\n\xb9\xea-01-2025\r\n", 20) << QList<int>{};
        QTest::newRow("empty file") << QByteArray() << QList<int>{};
    }

    void daysOffFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, marked);
        // The case number keeps the files of the data rows apart, since all of them lie in the
        // same folder.
        const QString name = m_dir.path() + QStringLiteral("/days%1.txt").arg(m_no);
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // A day stored before the file is read. It shows that reading a file adds to the marked
        // days and does not replace them.
        addFreeDays(2025, {20250704});
        // Takes the place of the file dialog. The name is captured by value because the function
        // stays set after this method has ended.
        TfCalendar::ChooseFile = [name](QWidget *) { return name; };
        Pilot pilot;
        // Reads the file and saves at once, so the check can look at the database instead of the
        // window.
        pilot.expect(QStringLiteral("fCalendar"), [](QWidget *w) {
            click(w, "SpeedButton5");
            click(w, "SpeedButton1");
        });
        fCalendar->ShowFor(2025);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QList<int> expected = marked;
        expected << 20250704;   // a day already marked stays
        // The SELECT gives its days in ascending order, and 20250704 was put at the end. With the
        // first data row the result is 20250101, 20250103, 20250704, 20251225.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=2025 ORDER BY FREEDAY")), dates(expected));
    }

    void daysOffFileUnreadable_data()
    {
        // "kind" tells the test what to create under the chosen name, and "reason" is the end of
        // the message the planner must show for it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "dir" << "to jest folder, nie plik";
        // A pipe once held the planner for ever; a huge file filled its memory.
        QTest::newRow("named pipe") << "fifo" << "to nie jest zwykły plik";
        QTest::newRow("sparse file over the limit") << "large" << "plik jest większy niż 1 MB";
    }

    void daysOffFileUnreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // One stored day and a plan with status 3 are there to show what a failed reading changes.
        // A saved calendar would move that status to 6.
        addFreeDays(2025, {20250704});
        addPlan(2025, 3);
        QString name = m_dir.path();
        if (kind != u"dir") {
            name = m_dir.path() + QStringLiteral("/dni%1.txt").arg(m_no);
            if (kind == u"fifo") {
                // Opening a pipe for reading normally waits until someone opens it for writing,
                // and nobody does here. The planner has to recognise it before such an open.
                QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0666), 0);
            } else {
                QFile f(name);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The file starts with good dates, so reading just its beginning would mark 5 July
                // and raise the count below from 1 to 2.
                QVERIFY(f.write("04-07-2025\r\n05-07-2025\r\n") > 0);
                // Enlarging the file leaves the rest as a hole on file systems that support it, so
                // 2 MB are over the limit at hardly any cost.
                QVERIFY(f.resize(2 * 1024 * 1024));
            }
        }
        TfCalendar::ChooseFile = [name](QWidget *) { return name; };
        Pilot pilot;
        pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
            // The message appears inside the click on the next line, so its answer must already be
            // waiting.
            pilot.expectNext(QStringLiteral("infoForm"), ok());
            click(w, "SpeedButton5");
            // Takes the calendar's state after the failed reading. Months and days count from 1,
            // and the loops also visit days that don't exist, such as 31 April, which must not be
            // selected either.
            const TYearDays year = fCalendar->YearData();
            int count = 0;
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 31; ++d)
                    count += year[m][d].Selected;
            QCOMPARE(count, 1);
            QCOMPARE(year[7][4].Selected, quint8(1));
            click(w, "SpeedButton6");
        });
        listOn(2025);
        TPlanCommands(m_list.get()).EditDaysOff();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // Built once, because the same text must appear both in the message and in the log, there
        // behind its code.
        const QString text = QStringLiteral("Wystąpił błąd podczas odczytu pliku. Powód: ") + reason + u'.';
        QVERIFY(pilot.lines().contains(QStringLiteral("infoForm: Wystąpił nieoczekiwany błąd. Orginalny komunikat: ")
                                       + text));
        QVERIFY(errorLog().contains(QStringLiteral("[0000101854]  ") + text));
        QVERIFY(!fCalendar->Saved);
        QCOMPARE(rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=2025")), QStringList{QStringLiteral("20250704")});
        // The calendar was left with Anuluj, so the plan keeps status 3.
        QCOMPARE(planRow(2025), QStringLiteral("3|"));
        // For the folder row the name is m_dir itself, which the cases after this one still need.
        if (kind != u"dir")
            QFile::remove(name);
    }

    void weekdayAndClearAll()
    {
        // 4 July 2023 is a Tuesday. It can't come back with the Sundays marked later, so its
        // absence at the end proves the clearing.
        addFreeDays(2023, {20230704});
        fCalendar->YearCalendar->SetMarkUnchangeableMode(true);   // left on by an earlier showing
        Pilot pilot;
        pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
            QVERIFY(!fCalendar->YearCalendar->MarkUnchangeableMode());
            // Clicking a box must choose the day, which works this way only with the marking mode
            // off. Now 4 and 5 July are both marked, one from the database and one by hand.
            dayBox(fCalendar->YearCalendar, 2023, 7, 5)->click();
            QCOMPARE(fCalendar->YearData()[7][5].Selected, quint8(1));
            // Clears the whole year after a yes to the question, so the stored day goes as well as
            // the one just clicked.
            pilot.expectNext(QStringLiteral("questionForm"), yes());
            click(w, "SpeedButton3");
            // The list begins with Monday, so index 6 is Sunday, the "Niedziela" of the question
            // checked below.
            fCalendar->cbWeekDay->setCurrentIndex(6);
            pilot.expectNext(QStringLiteral("questionForm"), yes());
            click(w, "SpeedButton2");
            click(w, "SpeedButton1");
        });
        fCalendar->ShowFor(2023);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QVERIFY(pilot.lines().contains(QStringLiteral("questionForm: Czy zaznaczyć wszyskie wybrane dni tygodnia (Niedziela) ?")));
        const QStringList stored = rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=2023 ORDER BY FREEDAY"));
        // 2023 begins on a Sunday, and 52 weeks later, on 31 December, it ends on one: 53 Sundays.
        // One more row would mean that a day from before the clearing was left.
        QCOMPARE(stored.size(), 53);
        QCOMPARE(stored.first(), QStringLiteral("20230101"));
        QCOMPARE(stored.last(), QStringLiteral("20231231"));
    }

    // --- plans page commands and the status machine ---

    void statusTransitions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("expected");
        // Runs five events on each of the six statuses. A change to a plan with status 3 or higher
        // gives 6. Below that, a saved calendar leaves the status alone and a changed
        // configuration gives 2. Cancelling or changing nothing keeps the status.
        for (int s = 1; s <= 6; ++s) {
            QTest::addRow("days off saved on %d", s) << s << QStringLiteral("daysOff") << (s >= 3 ? 6 : s);
            QTest::addRow("days off cancelled on %d", s) << s << QStringLiteral("daysOffCancel") << s;
            QTest::addRow("employee added on %d", s) << s << QStringLiteral("config") << (s >= 3 ? 6 : 2);
            QTest::addRow("folder changed on %d", s) << s << QStringLiteral("folder") << (s >= 3 ? 6 : 2);
            QTest::addRow("configuration unchanged on %d", s) << s << QStringLiteral("configNoChange") << s;
        }
        // Status 5 is the one that asks before it lets the plan be changed. The loop answers yes,
        // and this row answers no.
        QTest::newRow("approved, answer no") << 5 << QStringLiteral("approvedNo") << 5;
    }

    void statusTransitions()
    {
        QFETCH(int, status);
        QFETCH(QString, event);
        QFETCH(int, expected);
        // The "config" event adds the first employee of the list, so there must be one.
        addEmployee(QStringLiteral("E1"), QStringLiteral("Nowak"));
        // A folder is stored from the start so that the events which must not touch it can be seen
        // to keep it.
        addPlan(2025, status, QStringLiteral("/old"));
        listOn(2025);
        Pilot pilot;
        // The question comes before the window, for the days off as well as for the configuration,
        // so it goes into the queue first.
        if (status == 5)
            pilot.expect(QStringLiteral("questionForm"), event == QStringLiteral("approvedNo") ? no() : yes());
        TPlanCommands commands(m_list.get());
        // The prefix covers both "daysOff" and "daysOffCancel", which differ only in the button
        // that closes the calendar.
        if (event.startsWith(QStringLiteral("daysOff"))) {
            const bool save = event == QStringLiteral("daysOff");
            pilot.expect(QStringLiteral("fCalendar"), press(save ? "SpeedButton1" : "SpeedButton6"));
            commands.EditDaysOff();
        } else if (event != QStringLiteral("approvedNo")) {
            // For "configNoChange" neither branch applies: the window is only closed with its save
            // button, which must not count as a change.
            pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
                if (event == QStringLiteral("config")) {
                    fPlanConfig->emploreeToAdd->item(0)->setSelected(true);
                    click(w, "SpeedButton7");
                } else if (event == QStringLiteral("folder")) {
                    fPlanConfig->fPLANDIR->setText(m_dir.path());
                }
                click(w, "SpeedButton1");
            });
            commands.Configure();
        } else {
            // No configuration window is expected here. If it opened in spite of the no, it would
            // be listed as unexpected.
            commands.Configure();
        }
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // Catches the opposite of an unexpected window: one that was expected but never came up.
        QCOMPARE(pilot.pending(), 0);
        const QString dir = event == QStringLiteral("folder") ? m_dir.path() : QStringLiteral("/old");
        // For "employee added on 4" this reads "6|/old". Only the "folder" event may change the
        // part after the bar.
        QCOMPARE(planRow(2025), QString::number(expected) + u'|' + dir);
        // The list was reread and stands on the plan.
        QCOMPARE(currentPlan().Year, 2025);
        QCOMPARE(currentPlan().Status, expected);
    }

    // The plans list and the configuration's list of the plan's employees
    // are the windows' own models over rows read as values.
    void planListsAreWellFormedModels()
    {
        // The years and the employees are inserted in another order than the lists must show, so
        // the row numbers below also test the sorting: the newest year first, the employees by
        // surname.
        addPlan(2024, 5);
        addPlan(2025, 1);
        addEmployee(QStringLiteral("E1"), QStringLiteral("Adamski"));
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bielski"));
        addSettings(2025, QStringLiteral("E2"), 3, 26);
        addSettings(2025, QStringLiteral("E1"), 0, 20);

        TPlansModel plans({TPlansModel::PlanName, TPlansModel::Status, TPlansModel::Year});
        // The tester listens to the model's signals and turns broken rules into test failures. It
        // is attached before Reload() so that it watches the filling, and being declared after the
        // model it is destroyed first.
        QAbstractItemModelTester plansTester(&plans, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(plans.Reload());
        QCOMPARE(plans.rowCount(), 2);
        QCOMPARE(plans.columnCount(), 3);
        QCOMPARE(plans.index(0, 0).data().toString(), QStringLiteral("Plan urlopowy na rok 2025"));
        QCOMPARE(plans.index(0, 1).data().toString(), QStringLiteral("Utworzony, dodaj pracowników"));
        QCOMPARE(plans.index(1, 1).data().toString(), QStringLiteral("Grafik zatwierdzony"));
        QCOMPARE(plans.index(1, 2).data().toString(), QStringLiteral("2024"));
        // Qt::UserRole gives the year as a number in the name column too, which is how a row is
        // tied to its plan.
        QCOMPARE(plans.index(1, 0).data(Qt::UserRole).toInt(), 2024);
        QCOMPARE(plans.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwa planu"));
        QCOMPARE(plans.RowOfYear(2024), 1);
        // A year without a plan gives -1, which is no valid row.
        QCOMPARE(plans.RowOfYear(2030), -1);

        // This model belongs to a window that lives through the run. Taken before the window is
        // shown, it lets the tester watch the list being loaded.
        QAbstractItemModel *employees = fPlanConfig->calendarGrid->model();
        QAbstractItemModelTester employeesTester(employees, QAbstractItemModelTester::FailureReportingMode::QtTest);
        listOn(2025);
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            QCOMPARE(employees->rowCount(), 2);
            QCOMPARE(employees->columnCount(), 9);
            QCOMPARE(employees->index(0, 0).data().toString(), QStringLiteral("Jan Adamski (E1)"));
            // Row 1 is E2 with last year 3 and this year 26, although E2 was inserted before E1.
            QCOMPARE(employees->index(1, 1).data().toString(), QStringLiteral("3"));
            QCOMPARE(employees->index(1, 2).data().toString(), QStringLiteral("26"));
            QCOMPARE(employees->index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("E2"));
            QCOMPARE(employees->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Wymiar urlopu"));
            // The window opens on the first of them.
            QCOMPARE(fPlanConfig->calendarGrid->currentIndex().row(), 0);
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(pilot.pending(), 0);
    }

    void createAndDelete()
    {
        // Turned on for the first two deletions below, which have to ask. Later in this test it is
        // turned off to see the other way.
        configPP.pytajPrzedKasowaniem = true;
        const QString thisYear = QString::number(CurrentDate().year());
        TPlanCommands commands(m_list.get());
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fNewPlan"), [&](QWidget *w) {
                QCOMPARE(fNewPlan->idYear->text(), thisYear);
                // 1998 and 3000 lie just outside the accepted years, and 1999 and 2999, used
                // later, are the first and last inside. A wrong year gives a message and leaves
                // the dialog open, so one showing serves all four texts.
                for (const char *bad : {"1998", "3000", "abc", ""}) {
                    setText(w, "idYear", QString::fromLatin1(bad));
                    pilot.expectNext(QStringLiteral("infoForm"), ok());
                    click(w, "SpeedButton4");
                    QVERIFY(fNewPlan->isVisible());
                }
                setText(w, "idYear", QStringLiteral("1999"));
                click(w, "SpeedButton4");
            });
            commands.Create();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
            QCOMPARE(pilot.lines().count(QStringLiteral("infoForm: Niepoprawny rok.")), 4);
        }
        // A new plan without employees starts with status 1 and no folder.
        QCOMPARE(planRow(1999), QStringLiteral("1|"));
        QCOMPARE(currentPlan().Year, 1999);
        {
            // The same year again: the message and the dialog once more,
            // preset to the current year; Anuluj ends it.
            Pilot pilot;
            // The three windows come one after another and not inside each other, so they are
            // queued with expect() in the order of their appearance.
            pilot.expect(QStringLiteral("fNewPlan"), [](QWidget *w) {
                setText(w, "idYear", QStringLiteral("1999"));
                click(w, "SpeedButton4");
            });
            pilot.expect(QStringLiteral("infoForm"), ok());
            pilot.expect(QStringLiteral("fNewPlan"), [&](QWidget *w) {
                QCOMPARE(fNewPlan->idYear->text(), thisYear);
                click(w, "SpeedButton6");
            });
            commands.Create();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
            QVERIFY(pilot.lines().contains(QStringLiteral("infoForm: Istnieje już plan urlopowy na podany rok")));
        }
        {
            // The upper end of the accepted years, which must pass without a message.
            Pilot pilot;
            pilot.expect(QStringLiteral("fNewPlan"), [](QWidget *w) {
                setText(w, "idYear", QStringLiteral("2999"));
                click(w, "SpeedButton4");
            });
            commands.Create();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        QCOMPARE(rows(QStringLiteral("SELECT IDYEAR, STATUS FROM HOLIDAYPLANS ORDER BY IDYEAR")),
                 (QStringList{QStringLiteral("1999|1"), QStringLiteral("2999|1")}));

        // Delete: the question; no keeps the plan, yes deletes it alone.
        addSettings(1999, QStringLiteral("E1"), 1, 2);
        // Creating 2999 moved the list, and Delete() works on the current row, so it is set back
        // first.
        listOn(1999);
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("questionForm"), no());
            commands.Delete();
            QVERIFY(pilot.lines().contains(QStringLiteral(
                "questionForm: Czy na pewno usunąć wkazany plan? Operacja nie będzie mogła być cofnięta!")));
        }
        QCOMPARE(planRow(1999), QStringLiteral("1|"));
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("questionForm"), yes());
            commands.Delete();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        QCOMPARE(planRow(1999), QStringLiteral("<none>"));
        // The settings row put in before the deletion is still there, because deleting a plan
        // touches HOLIDAYPLANS alone.
        QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS WHERE IDYEAR=1999")), QStringLiteral("1"));
        // Option off: at once.
        configPP.pytajPrzedKasowaniem = false;
        listOn(2999);
        {
            Pilot pilot;
            commands.Delete();
            // An empty list of seen windows proves that nothing was asked, not merely that nothing
            // unexpected came.
            QCOMPARE(pilot.lines(), QStringList());
        }
        QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM HOLIDAYPLANS")), QStringLiteral("0"));
        // An empty list: every command but create does nothing.
        QVERIFY(static_cast<TPlansModel *>(m_list->model())->Reload());
        {
            Pilot pilot;
            commands.CreateFromExisting();
            commands.EditDaysOff();
            commands.Configure();
            commands.OpenDir();
            commands.Delete();
            // Lets waiting events run, so that a window opened with a delay would still be seen by
            // the Pilot.
            QTest::qWait(30);
            QCOMPARE(pilot.lines(), QStringList());
        }
    }

    void employeeLoginDoesNothing()
    {
        // A current plan and deletion without a question give each command something to do, so
        // only the employee mode can be what stops it.
        addPlan(2025, 1);
        listOn(2025);
        EmployeeMode = true;
        configPP.pytajPrzedKasowaniem = false;
        Pilot pilot;
        TPlanCommands commands(m_list.get());
        commands.Create();
        commands.CreateFromExisting();
        commands.EditDaysOff();
        commands.Configure();
        commands.Delete();
        QTest::qWait(30);
        QCOMPARE(pilot.lines(), QStringList());
        QCOMPARE(planRow(2025), QStringLiteral("1|"));
    }

    void openFolder()
    {
        // Collects the addresses in place of opening them, so both the address and the number of
        // calls can be compared.
        QList<QUrl> opened;
        TPlanCommands::OpenUrl = [&](const QUrl &u) { opened << u; };
        addPlan(2024, 2);
        addPlan(2025, 2, QStringLiteral("/srv/plany 2025"));
        TPlanCommands commands(m_list.get());
        listOn(2024);
        {
            // A plan without a folder gives a message. Nothing is passed to OpenUrl, which the
            // single entry compared below confirms.
            Pilot pilot;
            pilot.expect(QStringLiteral("infoForm"), ok());
            commands.OpenDir();
            QCOMPARE(pilot.lines(), QStringList{QStringLiteral(
                "infoForm: Nie wskazano katalogu, w którym przechowywane będą pliki planów urlopowych")});
        }
        listOn(2025);
        commands.OpenDir();
        // The blank in the folder name has to survive. fromLocalFile() takes a plain path and does
        // the encoding that a URL needs.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/plany 2025"))});
        // The function set above refers to the local list, so the empty one is put back while that
        // list still exists.
        TPlanCommands::OpenUrl = [](const QUrl &) {};
    }

    void createFromExisting()
    {
        addEmployee(QStringLiteral("A"), QStringLiteral("Adamski"));
        addEmployee(QStringLiteral("B"), QStringLiteral("Bielski"), 0, "N");   // dismissed
        addPlan(2024, 4, QStringLiteral("/plany/2024"));
        // Written out in full because addSettings() puts zeros into these columns. The five counts
        // differ from each other, so a copy that mixes up two columns shows.
        sql().exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (2024, 'A', 20, 26, 1, 2, 3, 4, 5, 'szkolenie', 7)"));
        // The checksum 3 here and the 7 above must both become 0 in the new plan.
        addSettings(2024, QStringLiteral("B"), 0, 46, 3);
        addFreeDays(2024, {20240101, 20240506});
        // A: 30 chosen days, 2 of them on days off; unchangeable days do not count.
        addDays("EMPLOYEEHOLIDAYS", 2024, QStringLiteral("A"), QList<int>{20240101, 20240506} + range(20240701, 20240728));
        // These five days would bring the carried-over leave of A down from 18 to 13 if they were
        // counted.
        addDays("EMPLOYEECONSTDAYS", 2024, QStringLiteral("A"), range(20240801, 20240805));
        // B: 50 chosen working days.
        addDays("EMPLOYEEHOLIDAYS", 2024, QStringLiteral("B"), range(20240201, 20240229) + range(20240301, 20240321));
        listOn(2024);
        TPlanCommands commands(m_list.get());
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fNewPlan"), [](QWidget *w) {
                setText(w, "idYear", QStringLiteral("2025"));
                click(w, "SpeedButton4");
            });
            commands.CreateFromExisting();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        // The source year is set only while the copy runs. Left in place, it would turn the next
        // plain create into a copy.
        QCOMPARE(commands.FCopySourceYear, 0);
        // The folder is taken over. The status is 2 and not 1, because the new plan already has
        // employees.
        QCOMPARE(planRow(2025), QStringLiteral("2|/plany/2024"));
        // What is left of the old year becomes the new LASTYEARDAYS. For A that is 20 + 26 - (30 -
        // 2) = 18, and for B it is 0 + 46 - 50 = -4, so overdrawn leave is carried as a negative
        // count. B is copied although dismissed.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS, MATERNITYDAYS, "
                                     "UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM FROM EMPLOYEESSETTINGS "
                                     "WHERE IDYEAR=2025 ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("A|18|26|1|2|3|4|5|szkolenie|0"), QStringLiteral("B|-4|46|0|0|0|0|0||0")}));
        // Only the entitlements go over. The chosen days, the unchangeable days and the days off
        // belong to the old year.
        for (const char *t : {"EMPLOYEEHOLIDAYS", "EMPLOYEECONSTDAYS", "CALENDAR"})
            QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDYEAR=2025").arg(QLatin1String(t))),
                     QStringLiteral("0"));
        QCOMPARE(currentPlan().Year, 2025);

        // A copy that fails half-way (B still has a row in 2026) leaves no plan.
        addSettings(2026, QStringLiteral("B"), 9, 9);
        listOn(2024);
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fNewPlan"), [](QWidget *w) {
                setText(w, "idYear", QStringLiteral("2026"));
                click(w, "SpeedButton4");
            });
            // This message comes after the year dialog has closed, so it is queued behind it.
            pilot.expect(QStringLiteral("infoForm"), ok());
            commands.CreateFromExisting();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        QVERIFY(errorLog().contains(QStringLiteral("[0002109312]")));
        QCOMPARE(planRow(2026), QStringLiteral("<none>"));
        // Only the row put in by the test is left. A would have to be here too if the rows copied
        // before the failure had stayed.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS FROM EMPLOYEESSETTINGS WHERE IDYEAR=2026")),
                 QStringList{QStringLiteral("B|9")});

        // A plain create afterwards starts empty.
        {
            // Uses the commands object whose copy has just failed, so it also shows that a failure
            // does not leave the source year set.
            Pilot pilot;
            pilot.expect(QStringLiteral("fNewPlan"), [](QWidget *w) {
                setText(w, "idYear", QStringLiteral("2027"));
                click(w, "SpeedButton4");
            });
            commands.Create();
        }
        QCOMPARE(planRow(2027), QStringLiteral("1|"));
        QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS WHERE IDYEAR=2027")), QStringLiteral("0"));
    }

    // --- plan configuration ---

    void configurationWrites()
    {
        // Rows of the type ZESPO fill the team list of the window, and the employees point to them
        // by IDDICTIONARY.
        sql().exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION) VALUES (1, 'ZESPO', 'Alfa')"));
        sql().exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION) VALUES (2, 'ZESPO', 'Beta')"));
        addEmployee(QStringLiteral("E1"), QStringLiteral("Adamski"), 1);
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bielski"), 2);
        addEmployee(QStringLiteral("E3"), QStringLiteral("Cichy"), 1);
        addEmployee(QStringLiteral("E4"), QStringLiteral("Dudek"), 1, "N");
        addPlan(2025, 1);
        listOn(2025);
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            QListWidget *list = fPlanConfig->emploreeToAdd;
            // Four employees exist, but E4 has ACT "N" and is not offered.
            QCOMPARE(list->count(), 3);
            QCOMPARE(fPlanConfig->nameYear->text(), QStringLiteral("Plan na rok 2025"));
            // Team Alfa only.
            const int alfa = fPlanConfig->fIDDICUNIT->findText(QStringLiteral("Alfa"));
            QVERIFY(alfa >= 0);
            fPlanConfig->fIDDICUNIT->setCurrentIndex(alfa);
            // setCurrentIndex() from code does not send activated(), which comes only with a
            // choice by the user. It is sent by hand so that the window filters its list.
            emit fPlanConfig->fIDDICUNIT->activated(alfa);
            QCOMPARE(list->count(), 2);
            list->selectAll();
            // Another user adds E3 meanwhile: passed over without a word.
            addSettings(2025, QStringLiteral("E3"), 0, 10);
            // E1 gets its row now with the default of 26 days. E3 already has one, so its
            // insertion would clash, and it only disappears from the list.
            click(w, "SpeedButton7");
            QCOMPARE(list->count(), 0);
            QVERIFY(fPlanConfig->Changed);
            // Shows the employees of all teams again. E1 and E3 are in the plan, so only E2 of
            // team Beta is left.
            click(w, "SpeedButton2");
            QCOMPARE(list->count(), 1);
            // A default out of range.
            setText(w, "holidaySize", QStringLiteral("400"));
            list->item(0)->setSelected(true);
            pilot.expectNext(QStringLiteral("infoForm"), ok());
            click(w, "SpeedButton7");
            // The refused default must not add him: E2 is still on offer and can be added with 20
            // in the next step.
            QCOMPARE(list->count(), 1);
            setText(w, "holidaySize", QStringLiteral("20"));
            click(w, "SpeedButton7");
            QCOMPARE(list->count(), 0);

            // Remove E3 (asks nothing).
            configPP.pytajPrzedKasowaniem = true;
            QVERIFY(standOn(fPlanConfig->calendarGrid, QStringLiteral("E3")));
            click(w, "SpeedButton8");
            // Removed from the plan, E3 is on offer again. No question is expected although the
            // option to ask before deleting is on.
            QCOMPARE(list->count(), 1);

            // Edit E1: a stored -4 kept, CHECKSUM left as the file's.
            sql().exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET LASTYEARDAYS=-4, CHECKSUM=3 WHERE IDEMPLOYEE='E1'"));
            // The row was changed with SQL while the window was open, so its list has to be read
            // again before E1 is edited.
            fPlanConfig->Refill();
            QVERIFY(standOn(fPlanConfig->calendarGrid, QStringLiteral("E1")));
            pilot.expectNext(QStringLiteral("fEditHolidayDays"), [&](QWidget *d) {
                QCOMPARE(fEditHolidayDays->fLASTYEARDAYS->text(), QStringLiteral("-4"));
                QCOMPARE(fEditHolidayDays->fTHISYEARDAYS->text(), QStringLiteral("26"));
                // 366 and -1 are outside what a day count may be. The same save accepts the -4 of
                // last year's days, since a carried-over balance may be below zero.
                for (const char *bad : {"abc", "366", "-1"}) {
                    setText(d, "fSICKDAYS", QString::fromLatin1(bad));
                    pilot.expectNext(QStringLiteral("infoForm"), ok());
                    click(d, "SpeedButton4");
                    QVERIFY(d->isVisible());
                }
                setText(d, "fSICKDAYS", QStringLiteral("7"));
                // 300 letters are more than the column takes, and the stored text is cut to 255. A
                // two-byte letter is used so that a limit counted in bytes would give another
                // length.
                setText(d, "fOTHERDESCR", QString(300, u'ą'));
                // Changed while the dialog is open. If saving wrote back the checksum read at the
                // opening, the final row would show 3 and not 4.
                sql().exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM=4 WHERE IDEMPLOYEE='E1'"));
                click(d, "SpeedButton4");
            });
            click(w, "SpeedButton9");

            // Batch: SICKDAYS of the marked rows.
            pilot.expectNext(QStringLiteral("fBatchEdit"), [&](QWidget *d) {
                QCOMPARE(fBatchEdit->fSERIA->currentIndex(), 0);
                // Index 5 is the sick days, as the final rows show. The 7 just saved for E1 makes
                // the batch value 9 visible as a change.
                fBatchEdit->fSERIA->setCurrentIndex(5);
                QTableView *grid = fBatchEdit->employeesGrid;
                QCOMPARE(grid->model()->rowCount(), 2);
                grid->selectAll();
                for (const char *bad : {"abc", "-3"}) {
                    setText(d, "fDAYS", QString::fromLatin1(bad));
                    pilot.expectNext(QStringLiteral("infoForm"), ok());
                    click(d, "DBZastosuj");
                }
                setText(d, "fDAYS", QStringLiteral("9"));
                // A successful change also ends with a message, "Gotowe!", which has to be
                // answered before the window can be closed.
                pilot.expectNext(QStringLiteral("infoForm"), ok());
                click(d, "DBZastosuj");
                click(d, "SpeedButton1");
            });
            click(w, "SpeedButton3");
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // The counts tie each message to its source: one for the default of 400, three for the bad
        // values in the edit dialog, two for those in the batch window and one for the success.
        QCOMPARE(pilot.lines().count(QStringLiteral("infoForm: Niepoprawna ilość dni urlopu.")), 1);
        QCOMPARE(pilot.lines().count(QStringLiteral("infoForm: Niepoprawna ilość dni urlopu. Sprawdź pola.")), 3);
        QCOMPARE(pilot.lines().count(QStringLiteral("infoForm: Niepoprawny format liczby dni.")), 2);
        QCOMPARE(pilot.lines().count(QStringLiteral("infoForm: Gotowe!")), 1);
        // E1 keeps -4 from the edit, has 26 from the default and 9 from the batch. E2 has the
        // changed default of 20 and the same 9. E3 is gone after its removal.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, SICKDAYS, CHECKSUM, "
                                     "CHAR_LENGTH(OTHERDESCR) FROM EMPLOYEESSETTINGS WHERE IDYEAR=2025 ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("E1|-4|26|9|4|255"), QStringLiteral("E2|0|20|9|0|0")}));
        QCOMPARE(planRow(2025), QStringLiteral("2|"));
    }

    void batchWithoutMarks()
    {
        addEmployee(QStringLiteral("E1"), QStringLiteral("Adamski"));
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bielski"));
        addPlan(2025, 3);
        addSettings(2025, QStringLiteral("E1"), 0, 26);
        addSettings(2025, QStringLiteral("E2"), 0, 26);
        listOn(2025);
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("fBatchEdit"), [&](QWidget *d) {
                // Index 1 is last year's days, the column compared at the end.
                fBatchEdit->fSERIA->setCurrentIndex(1);
                QVERIFY(standOn(fBatchEdit->employeesGrid, QStringLiteral("E2")));
                // Clearing the selection leaves the current row where it is. With nothing marked,
                // the change applies to that row alone.
                fBatchEdit->employeesGrid->clearSelection();
                setText(d, "fDAYS", QStringLiteral("0"));
                pilot.expectNext(QStringLiteral("infoForm"), ok());
                click(d, "DBZastosuj");
                click(d, "SpeedButton1");
            });
            // Sets both rows to 5 before the batch window opens. The new value 0 then stands out
            // against it, and the row that must stay untouched is not zero by chance.
            sql().exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET LASTYEARDAYS=5"));
            click(w, "SpeedButton3");
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS FROM EMPLOYEESSETTINGS ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("E1|5"), QStringLiteral("E2|0")}));
        // The batch change alone is no change of the plan.
        QCOMPARE(planRow(2025), QStringLiteral("3|"));
    }

    void folderChooser()
    {
        addPlan(2025, 1);
        listOn(2025);
        const QString base = m_dir.path() + QStringLiteral("/plany");
        QDir().mkpath(base);
        // A plain file stands in for a place where no folder can be created, since a file can't
        // have anything below it.
        QFile file(m_dir.path() + QStringLiteral("/plik"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("fSelectDir"), [&](QWidget *d) {
                // Inside a file: no folder can be made there.
                fSelectDir->SetDirectory(file.fileName());
                // expectNext() puts its window in front of those already waiting, so the two are
                // given in reverse: the prompt for the name comes first and the message about the
                // failed folder after it.
                pilot.expectNext(QStringLiteral("infoForm"), ok());
                pilot.expectNext(QStringLiteral("promptForm"), [](QWidget *p) {
                    p->findChild<QLineEdit *>(QStringLiteral("wynik"))->setText(QStringLiteral("x"));
                    click(p, "SpeedButton1");
                });
                click(d, "SpeedButton4");
                // The path ends with a slash on purpose. The result checked below must contain a
                // single one before "2025".
                fSelectDir->SetDirectory(base + u'/');
                pilot.expectNext(QStringLiteral("promptForm"), [](QWidget *p) {
                    p->findChild<QLineEdit *>(QStringLiteral("wynik"))->setText(QStringLiteral("2025"));
                    click(p, "SpeedButton1");
                });
                click(d, "SpeedButton4");
                // The new folder becomes the current one by itself, so the confirmation that
                // follows takes it without another choice.
                QCOMPARE(fSelectDir->Directory(), base + QStringLiteral("/2025"));
                click(d, "SpeedButton3");
            });
            click(w, "OpenSlowniki1");
            QCOMPARE(fPlanConfig->fPLANDIR->text(), base + QStringLiteral("/2025"));
            QVERIFY(fPlanConfig->Changed);
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QVERIFY(pilot.lines().contains(QStringLiteral("infoForm: Nie można utworzyć katalogu ") + file.fileName()
                                    + QStringLiteral("/x")));
        // The text in the window could be right without the folder, so the disk is asked as well.
        QVERIFY(QFileInfo(base + QStringLiteral("/2025")).isDir());
        // Choosing a folder counts as a change of the plan: status 1 becomes 2 although no
        // employee was added.
        QCOMPARE(planRow(2025), QStringLiteral("2|") + base + QStringLiteral("/2025"));
    }

    // Keys and the pop-up of the configuration window.
    void configurationKeys()
    {
        addEmployee(QStringLiteral("E1"), QStringLiteral("Adamski"));
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bielski"));
        addPlan(2025, 1);
        listOn(2025);
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            // A double click on a name adds him.
            QListWidget *list = fPlanConfig->emploreeToAdd;
            QListWidgetItem *first = list->item(0);
            first->setSelected(true);
            // Sends the list's signal itself in place of two mouse clicks, so the test does not
            // depend on where the item is drawn.
            emit list->itemDoubleClicked(first);
            QCOMPARE(list->count(), 1);
            // F2 on the grid edits; Enter in a count box saves.
            pilot.expectNext(QStringLiteral("fEditHolidayDays"), [](QWidget *d) {
                fEditHolidayDays->fTHISYEARDAYS->SetText(QStringLiteral("30"));
                // Enter has to store the value and close the dialog just as its save button does.
                QTest::keyClick(fEditHolidayDays->fTHISYEARDAYS, Qt::Key_Return);
                QVERIFY(!d->isVisible());
            });
            // Triggers the action behind the key, which works without the grid having the keyboard
            // focus.
            fPlanConfig->edytuj2->trigger();
            // The configuration window is still open here, so this shows that an edit is stored at
            // once and not when the window closes.
            QCOMPARE(sql().value(QStringLiteral("SELECT THISYEARDAYS FROM EMPLOYEESSETTINGS WHERE IDEMPLOYEE='E1'")),
                     QStringLiteral("30"));
            // Del on the grid removes him again.
            fPlanConfig->Usun2->trigger();
            QCOMPARE(list->count(), 2);
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS")), QStringLiteral("0"));
        // The plan ends without employees, as it began, but it was changed on the way. The status
        // follows from the change and not from what is left.
        QCOMPARE(planRow(2025), QStringLiteral("2|"));
    }

    // The wheel over the configuration's grids moves the current record, on
    // which "<< Usuń z planu" and the batch change act.
    void configurationGridsWheelMovesRecord()
    {
        for (const char *id : {"E1", "E2", "E3"}) {
            // The id is part of the surname, so sorting by surname keeps E1, E2, E3 in rows 0, 1,
            // 2.
            addEmployee(QString::fromLatin1(id), QStringLiteral("Nowak") + QString::fromLatin1(id));
            addSettings(2025, QString::fromLatin1(id), 0, 26);
        }
        addPlan(2025, 1);
        listOn(2025);
        // Builds a wheel event with an angle only, as a mouse with notches sends it: 120 is one
        // notch, and negative values go down. It is sent to the viewport, where a real one would
        // arrive, and has been handled when the call returns.
        const auto wheel = [](QTableView *grid, int delta) {
            QWidget *vp = grid->viewport();
            const QPointF pos(10, 10);
            QWheelEvent e(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(vp, &e);
        };
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            QTableView *grid = fPlanConfig->calendarGrid;
            QCOMPARE(grid->currentIndex().row(), 0);
            // -240 is two notches, so the current row goes from 0 to 2, and the single notch up
            // then brings it to 1.
            wheel(grid, -240);   // two notches down
            QCOMPARE(grid->currentIndex().row(), 2);
            wheel(grid, 120);    // one up
            QCOMPARE(grid->currentIndex().row(), 1);
            click(w, "SpeedButton8");   // "<< Usuń z planu": the current one goes
            pilot.expectNext(QStringLiteral("fBatchEdit"), [&](QWidget *d) {
                auto *batch = d->findChild<QTableView *>(QStringLiteral("employeesGrid"));
                // Puts the list on its first row, because only E1 and E3 are left and there is
                // just one row to move down to.
                batch->setCurrentIndex(batch->model()->index(0, 0));
                wheel(batch, -120);
                QCOMPARE(batch->currentIndex().row(), 1);
                // The batch change works on the marked rows, so the mark has to move with the
                // current row and must not stay behind on the old one.
                QCOMPARE(batch->selectionModel()->selectedRows().size(), 1);
                QCOMPARE(batch->selectionModel()->selectedRows().constFirst().row(), 1);
                click(d, "SpeedButton1");
            });
            click(w, "SpeedButton3");
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // E2, the row the wheel had stopped on, is the one removed. Had the wheel only scrolled,
        // E1 would be missing.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE FROM EMPLOYEESSETTINGS ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("E1"), QStringLiteral("E3")}));
    }

    // The folder chooser gives the folder its list stands on, however it got
    // there: here by the keyboard, for "OK" and for "Nowy folder".
    void folderChooserFollowsKeyboard()
    {
        addPlan(2025, 1);
        listOn(2025);
        // Symbolic links in the temporary path are resolved first, because the folders are
        // compared as texts. The case number keeps this folder apart from those of other cases.
        const QString base = QDir(m_dir.path()).canonicalPath() + QStringLiteral("/klawisze%1").arg(m_no);
        QVERIFY(QDir().mkpath(base + QStringLiteral("/2025")));
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("fSelectDir"), [&](QWidget *d) {
                fSelectDir->SetDirectory(base + QStringLiteral("/2025"));
                // The left arrow moves the list from 2025 to its parent without SetDirectory(),
                // and Directory() must follow it.
                QTest::keyClick(fSelectDir->aDir, Qt::Key_Left);   // up to the parent folder
                QCOMPARE(fSelectDir->Directory(), base);
                pilot.expectNext(QStringLiteral("promptForm"), [](QWidget *p) {
                    p->findChild<QLineEdit *>(QStringLiteral("wynik"))->setText(QStringLiteral("2026"));
                    click(p, "SpeedButton1");
                });
                click(d, "SpeedButton4");   // made in the folder the list stands on
                QCOMPARE(fSelectDir->Directory(), base + QStringLiteral("/2026"));
                // Making the folder moved the list into it, so one more step up is needed before
                // OK gives the parent.
                QTest::keyClick(fSelectDir->aDir, Qt::Key_Left);
                click(d, "SpeedButton3");
            });
            click(w, "OpenSlowniki1");
            QCOMPARE(fPlanConfig->fPLANDIR->text(), base);
            click(w, "SpeedButton1");
        });
        TPlanCommands(m_list.get()).Configure();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QVERIFY(QFileInfo(base + QStringLiteral("/2026")).isDir());
        // A chooser that remembered the folder given at the opening would have created 2026 inside
        // 2025.
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("/2025/2026")));
    }

    // A write the server refuses half-way stores nothing of it.
    void failedSavesStoreNothing()
    {
        // One day off and one chosen day are stored beforehand. Both must still be there after the
        // two failed saves.
        addEmployee(QStringLiteral("A"), QStringLiteral("Adamski"));
        addPlan(2025, 3);
        addSettings(2025, QStringLiteral("A"), 0, 26);
        addFreeDays(2025, {20250101});
        addDays("EMPLOYEEHOLIDAYS", 2025, QStringLiteral("A"), {20250602});
        // The triggers refuse inserts into the tables of unchangeable days and of days off.
        // EMPLOYEEHOLIDAYS has none, so the leave save gets through its first part and fails in
        // the second.
        sql().exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
        sql().exec(QStringLiteral("CREATE TRIGGER T_CONST FOR EMPLOYEECONSTDAYS BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END"));
        sql().exec(QStringLiteral("CREATE TRIGGER T_CAL FOR CALENDAR BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END"));
        // Leave editor: the chosen days would go in, the unchangeable ones not.
        fEditCalendar->PlanYear = 2025;
        fEditCalendar->EmployeeId = QStringLiteral("A");
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fEditCalendar"), [&](QWidget *w) {
                // 3 June becomes a chosen day. Then, in the marking mode, 2 June gets the mark,
                // and storing that mark is what the trigger refuses.
                dayBox(fEditCalendar->YearCalendar, 2025, 6, 3)->click();
                click(w, "SBNiezmienialne");
                dayBox(fEditCalendar->YearCalendar, 2025, 6, 2)->click();
                pilot.expectNext(QStringLiteral("infoForm"), ok());
                click(w, "SBZapisz");
            });
            fEditCalendar->exec();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        QVERIFY(errorLog().contains(QStringLiteral("[0000151801]")));
        // The editor closes after the message even though nothing was stored.
        QVERIFY(!fEditCalendar->isVisible());
        // 3 June is missing, so the part that had gone through was taken back together with the
        // failed one.
        QCOMPARE(rows(QStringLiteral("SELECT SELECTEDDAY FROM EMPLOYEEHOLIDAYS")), QStringList{QStringLiteral("20250602")});
        // Days off: the old day stays, the status does not move.
        listOn(2025);
        {
            Pilot pilot;
            // Marking the statutory holidays gives the save several days to insert. The first
            // insert is refused, after which the earlier content must be back.
            pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
                pilot.expectNext(QStringLiteral("questionForm"), yes());
                click(w, "SpeedButton4");
                pilot.expectNext(QStringLiteral("infoForm"), ok());
                click(w, "SpeedButton1");
            });
            TPlanCommands(m_list.get()).EditDaysOff();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        QVERIFY(!fCalendar->Saved);
        QVERIFY(errorLog().contains(QStringLiteral("[0000041816]")));
        QCOMPARE(rows(QStringLiteral("SELECT FREEDAY FROM CALENDAR")), QStringList{QStringLiteral("20250101")});
        // A successful save would have moved status 3 to 6.
        QCOMPARE(planRow(2025), QStringLiteral("3|"));
    }

    // --- leave editor ---

    void leaveEditorLimitAndMarking()
    {
        addEmployee(QStringLiteral("A"), QStringLiteral("Adamski"));
        addPlan(2025, 4);
        // The limit is 6 + 20 = 26 days, two fewer than the working days chosen below.
        addSettings(2025, QStringLiteral("A"), 6, 20);
        addFreeDays(2025, {20250505});
        // 28 working days plus one that has since become a day off.
        const QList<int> chosen = range(20250602, 20250606) + range(20250609, 20250613) + range(20250616, 20250620)
                                  + range(20250623, 20250627) + range(20250630, 20250630) + range(20250701, 20250704)
                                  + range(20250707, 20250709);
        // Guards the sums below against a slip in the ranges: four full weeks are 20, then one day
        // in June and 4 + 3 in July make 28.
        QCOMPARE(chosen.size(), 28);
        // 29 rows are stored, but 5 May is a day off by now and does not count, so 26 - 28 leaves
        // -2.
        addDays("EMPLOYEEHOLIDAYS", 2025, QStringLiteral("A"), chosen + QList<int>{20250505});
        addDays("EMPLOYEECONSTDAYS", 2025, QStringLiteral("A"), {20250602});
        fEditCalendar->PlanYear = 2025;
        fEditCalendar->EmployeeId = QStringLiteral("A");

        // Marking mode left on by an earlier showing is off again.
        fEditCalendar->YearCalendar->SetMarkUnchangeableMode(true);
        Pilot pilot;
        pilot.expect(QStringLiteral("fEditCalendar"), [&](QWidget *w) {
            QVERIFY(!fEditCalendar->YearCalendar->MarkUnchangeableMode());
            QCOMPARE(fEditCalendar->SBNiezmienialne->text(), QStringLiteral("&Włącz tryb oznaczania niezmienialnych dni urlopu"));
            QCOMPARE(fEditCalendar->labelEmployee->text(), QStringLiteral("Jan Adamski (A)"));
            QCOMPARE(fEditCalendar->labelSummary->text(), QStringLiteral("26"));
            QCOMPARE(fEditCalendar->labelLeft->text(), QStringLiteral("-2"));
            // The number turns red only below zero. At 0 it has the same colour as the summary
            // again, which is checked further down.
            QCOMPARE(fEditCalendar->labelLeft->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
            QVERIFY(!dayBox(fEditCalendar->YearCalendar, 2025, 5, 5));   // a day off has no box
            // With the limit check on and -2 days left, saving brings a message and the window
            // stays open.
            pilot.expectNext(QStringLiteral("infoForm"), ok());
            click(w, "SBZapisz");
            QVERIFY(w->isVisible());
            // Marking: a chosen day gets its mark, the counter stays.
            click(w, "SBNiezmienialne");
            QVERIFY(fEditCalendar->YearCalendar->MarkUnchangeableMode());
            // In this mode a click on 9 July sets the mark without taking away the choice, so the
            // day must be in both tables at the end.
            dayBox(fEditCalendar->YearCalendar, 2025, 7, 9)->click();
            dayBox(fEditCalendar->YearCalendar, 2025, 8, 1)->click();   // not chosen: unchangeable only
            QCOMPARE(fEditCalendar->DaysLeft, -2);
            // Back in the normal mode a click changes the choice again. Dropping 8 and 7 July
            // brings -2 up to 0.
            click(w, "SBNiezmienialne");
            dayBox(fEditCalendar->YearCalendar, 2025, 7, 8)->click();
            dayBox(fEditCalendar->YearCalendar, 2025, 7, 7)->click();
            QCOMPARE(fEditCalendar->labelLeft->text(), QStringLiteral("0"));
            QCOMPARE(fEditCalendar->labelLeft->palette().color(QPalette::WindowText),
                     fEditCalendar->labelSummary->palette().color(QPalette::WindowText));
            // Exactly no days left is within the limit, so this save goes through.
            click(w, "SBZapisz");
        });
        fEditCalendar->exec();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QVERIFY(pilot.lines().contains(QStringLiteral("infoForm: Wybrano więcej dni urlopu niż przysługujący limit. Popraw grafik.")));
        // What remains is 28 - 2 = 26 days. 5 May is not among them: the save writes the calendar
        // as shown, and a day off can't be chosen there.
        QList<int> expected = chosen;
        expected.removeAll(20250707);
        expected.removeAll(20250708);
        QCOMPARE(rows(QStringLiteral("SELECT SELECTEDDAY FROM EMPLOYEEHOLIDAYS WHERE IDEMPLOYEE='A' ORDER BY SELECTEDDAY")),
                 dates(expected));
        // 2 June was stored before, 9 July is chosen and marked, and 1 August is marked without
        // being chosen.
        QCOMPARE(rows(QStringLiteral("SELECT SELECTEDDAY FROM EMPLOYEECONSTDAYS WHERE IDEMPLOYEE='A' ORDER BY SELECTEDDAY")),
                 (QStringList{QStringLiteral("20250602"), QStringLiteral("20250709"), QStringLiteral("20250801")}));
    }

    void leaveEditorReadOnlyAndOptionOff()
    {
        addEmployee(QStringLiteral("A"), QStringLiteral("Adamski"));
        addPlan(2025, 4);
        // Two days against three chosen ones leave -1, so the second part of this test can show a
        // save above the limit.
        addSettings(2025, QStringLiteral("A"), 0, 2);
        addDays("EMPLOYEEHOLIDAYS", 2025, QStringLiteral("A"), range(20250602, 20250604));
        fEditCalendar->PlanYear = 2025;
        fEditCalendar->EmployeeId = QStringLiteral("A");
        // An employee's login may look at the calendar but not change it.
        EmployeeMode = true;
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fEditCalendar"), [&](QWidget *w) {
                QVERIFY(!fEditCalendar->SBZapisz->isEnabled());
                QVERIFY(!fEditCalendar->SBNiezmienialne->isEnabled());
                QVERIFY(!fEditCalendar->panelCalendar->isEnabled());
                QCOMPARE(fEditCalendar->labelLeft->text(), QStringLiteral("-1"));
                // Called directly because the disabled button takes no click. It must return
                // without a message, which would be listed as unexpected.
                fEditCalendar->SBZapiszClick();   // the handler guards itself
                // The entitlement, read-only.
                pilot.expectNext(QStringLiteral("fEditHolidayDays"), [](QWidget *d) {
                    QVERIFY(fEditHolidayDays->fTHISYEARDAYS->isReadOnly());
                    QCOMPARE(fEditHolidayDays->fTHISYEARDAYS->text(), QStringLiteral("2"));
                    click(d, "SpeedButton6");
                });
                click(w, "SpeedButton7");
                // The dialog is shared with the configuration window, so the read-only state must
                // be gone once it closes.
                QVERIFY(!fEditHolidayDays->fTHISYEARDAYS->isReadOnly());
                click(w, "SBAnuluj");
            });
            fEditCalendar->exec();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
        EmployeeMode = false;
        // With the option off the editor no longer looks at the limit, so -1 is saved without a
        // message.
        configPP.sprawdzZakresUrlopu = false;
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fEditCalendar"), press("SBZapisz"));
            fEditCalendar->exec();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
            // The window itself is the only entry, which shows that no message or question came
            // with the save.
            QCOMPARE(pilot.lines(), QStringList{QStringLiteral("fEditCalendar")});
        }
        // All three days are still stored after the save above the limit.
        QCOMPARE(sql().value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS")), QStringLiteral("3"));
        // An employee outside the plan: nothing loaded, nothing can be saved.
        fEditCalendar->EmployeeId = QStringLiteral("X");
        {
            Pilot pilot;
            pilot.expect(QStringLiteral("fEditCalendar"), [](QWidget *w) {
                QVERIFY(!fEditCalendar->SBZapisz->isEnabled());
                click(w, "SBAnuluj");
            });
            fEditCalendar->exec();
            QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        }
    }
};

// Supplies the main function with an application object for the widgets and runs the private slots
// as tests. The .moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestPlanning)
#include "tst_planning.moc"
