// The five printouts, started from the reports page of the running main
// window on fresh embedded databases; the prepared pages of the previews are
// inspected, and each printout is rendered to PDF.
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestSupport.h"

#include "dates/uDefinicje.h"
#include "foundation/KXApplication.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrorLog.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/reports/uDMRaporty.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uReportsPage.h"
#include "platform/report/Report.h"
#include "velmora_config.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using TestSupport::ModalDriver;
using TestSupport::ShellFixture;

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Turns a PDF into plain text by writing it to a temporary file and running pdftotext on it, with
// "-" sending the result to standard output. Failures come back as marker texts, so the caller's
// search for an expected phrase fails and shows the marker.
QString pdfText(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return QStringLiteral("<cannot write>");
    // Closing flushes the data to disk before the other process opens the file.
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // The wait is limited to one minute, and it also reports false when the program could not be
    // started.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    // The PDF keeps the font's ligatures ("fi" as one glyph).
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Cells of one name, page by page.
QList<const rpt::PreparedCell *> cellsNamed(const rpt::PreparedPage &page, const QString &name)
{
    // The result points into the page's own cell list, so the page has to outlive it. Callers keep
    // the prepared report in a local variable for that reason.
    QList<const rpt::PreparedCell *> out;
    for (const rpt::PreparedCell &c : page.cells)
        if (c.name == name)
            out << &c;
    return out;
}

// Collects in page order and then in cell order, so an index counts detail rows through the whole
// report, across page breaks.
QList<const rpt::PreparedCell *> cellsNamed(const rpt::PreparedReport &r, const QString &name)
{
    QList<const rpt::PreparedCell *> out;
    for (const rpt::PreparedPage &p : r.pages)
        out += cellsNamed(p, name);
    return out;
}

// Text that is no number counts as 0, so an empty or broken cell shows up as a wrong total.
// Negative cells such as "-14" are subtracted as they should be.
int sumOf(const QList<const rpt::PreparedCell *> &cells)
{
    int s = 0;
    for (const rpt::PreparedCell *c : cells)
        s += c->text.toInt();
    return s;
}

const rpt::PreparedCell *firstNamed(const rpt::PreparedReport &r, const QString &name)
{
    const auto cells = cellsNamed(r, name);
    return cells.isEmpty() ? nullptr : cells.first();
}

// Gives the text of the first cell with that name. A missing cell yields a marker with the name in
// it, so it can't be mistaken for a cell that is present but empty.
QString textOf(const rpt::PreparedReport &r, const QString &name)
{
    const rpt::PreparedCell *c = firstNamed(r, name);
    return c ? c->text : QStringLiteral("<no cell %1>").arg(name);
}

} // namespace

// Drives the reports page as a user would and inspects what reaches the preview. startProgram()
// copies the model database into a new user folder, lets the test add rows, logs in and opens the
// section. The test then sets filters with choose() and presses a command button through press(),
// which takes the prepared report out of the preview and closes it. cleanup() frees the windows
// and the report module, so page() and DMRaporty can be used only within a running test.
class TestReports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // An empty database made once in initTestCase(). Tests work on copies, so the schema is not
    // built again for each one and the model stays unchanged.
    QString m_model;
    QString m_db;
    // Numbers the user folders home1, home2 and so on, so settings and logs of one run don't reach
    // the next.
    int m_dirNo = 0;

    // A fresh user-data folder and database, the main window started and
    // logged in as the administrator; the reports section shown.
    void startProgram(bool sample, const std::function<void(TestSupport::Sql &)> &fill)
    {
        const QString userData =
            TestSupport::makeUserData(m_root.path() + QStringLiteral("/home%1").arg(++m_dirNo));
        // The global is replaced after the new user folder has been made.
        // databaseErrorStopsAfterOneMessage later asks this object for the folder that holds the
        // error log.
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));

        m_db = userData + QStringLiteral("/database/test.fdb");
        // QFile::copy does not overwrite an existing file, so this depends on the folder being
        // new.
        QVERIFY(QFile::copy(m_model, m_db));
        if (sample)
            TestSupport::fillSample(m_db);
        // The block ends the helper's connection before the program opens the same database, and
        // fill has finished by then. Tests may therefore collect their expected totals inside fill
        // and use them right after startProgram().
        if (fill) {
            TestSupport::Sql sql(m_db);
            fill(sql);
        }
        // The location and login are stored in the globals and saved before the main window is
        // started on this database.
        DBLocation = m_db;
        DBUser = QString::fromLatin1(TestSupport::kUser);
        DBPassword = QString::fromLatin1(TestSupport::kPassword);
        SaveDatabaseSettings();

        QVERIFY(ShellFixture::startMain(QString::fromUtf8(velmora::config::adminLogin),
                                        QString::fromUtf8(velmora::config::adminPassword), ShellFixture::Quiet::None,
                                        {QStringLiteral("ENABLEMULTIRUN")}));
        // The section is opened by its real button, since showing it is also what opens the filter
        // lists that the tests choose from.
        QTest::mouseClick(fMain->findChild<QToolButton *>(QStringLiteral("SBRaporty")), Qt::LeftButton);
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(page()));
    }

    static TReportsPage *page() { return fMain->Reports; }

    // Picks an entry by the text the user sees. A text that is not in the list fails with that
    // text as the message, instead of silently clearing the box with index -1.
    static void choose(QComboBox *combo, const QString &shown)
    {
        const int i = combo->findText(shown);
        QVERIFY2(i >= 0, qPrintable(shown));
        combo->setCurrentIndex(i);
    }

    // Presses a command button; the preview it opens is captured and closed.
    // Messages are answered and recorded in pilot.
    static QList<rpt::PreparedReport> press(const char *button, ModalDriver &pilot)
    {
        QList<rpt::PreparedReport> reports;
        pilot.autoAnswer = true;
        // The preview is modal and runs inside the mouse click below. This handler copies the
        // report and then rejects the dialog, which lets the click return with the list complete.
        // Dialogs that are not a preview are just rejected.
        pilot.other = [&reports](QDialog *d) {
            if (auto *preview = qobject_cast<rpt::Preview *>(d))
                reports << preview->report();
            d->reject();
        };
        auto *b = page()->findChild<QToolButton *>(QLatin1String(button));
        // A wrong button name is a slip in the test itself, so the run is aborted here rather than
        // going on with a null pointer.
        if (!b)
            qFatal("no button %s", button);
        QTest::mouseClick(b, Qt::LeftButton);
        return reports;
    }

    static rpt::PreparedReport pressForOne(const char *button)
    {
        ModalDriver pilot;
        const QList<rpt::PreparedReport> r = press(button, pilot);
        // Messages are printed as a hint and the test goes on. Without a preview the caller gets
        // an empty report, and its own checks on pages or cells then fail.
        if (r.size() != 1 || !pilot.texts(QStringLiteral("info")).isEmpty())
            qWarning() << "messages:" << pilot.lines();
        return r.value(0);
    }

    // Adds the employee and the row that puts him in the year's plan. The leave kinds all start at
    // 0, so the summary prints no extra description for him.
    static void addEmployee(TestSupport::Sql &s, const QString &id, const QString &name, const QString &surname,
                            int team, int year, int thisYear, int lastYear)
    {
        s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                              "VALUES (?, ?, ?, ?, '', '', '', 'T')"),
               {id, surname, name, team});
        s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                              "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                              "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, '', 0)"),
               {year, id, lastYear, thisYear});
    }

    static void addPlan(TestSupport::Sql &s, int year)
    {
        s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, 3, '')"), {year});
    }

    static void addTeam(TestSupport::Sql &s, int id, const QString &name)
    {
        s.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                              "VALUES (?, 'ZESPO', ?, '', '')"),
               {id, name});
    }

    // The table name can't be a bound parameter, so it is put into the text. Days are whole
    // numbers such as 20240102. A row in EMPLOYEEHOLIDAYS prints as V and one in EMPLOYEECONSTDAYS
    // as an exclamation mark.
    static void addDay(TestSupport::Sql &s, const char *table, int year, const QString &id, int day)
    {
        s.exec(QStringLiteral("INSERT INTO %1 (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)")
                   .arg(QLatin1String(table)),
               {year, id, day});
    }

    static void addFreeDay(TestSupport::Sql &s, int year, int day)
    {
        s.exec(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (?, ?)"), {year, day});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::ShellFixture::prepareProcess(m_root.path());
        BuildDateTexts(u'-');
        SetProgramFolder(TestSupport::binDir());
        m_model = m_root.path() + QStringLiteral("/model.fdb");
        QString err;
        QVERIFY2(TestSupport::createDatabase(m_model, &err), qPrintable(err));
    }

    void init() { ShellFixture::resetGlobals(); }

    void cleanup()
    {
        FreeProgramWindows();
        // The report module has to go with the windows, otherwise its sums and filters could carry
        // over into the next test.
        QVERIFY(!DMRaporty);
    }

    // With the filters as at start every grid report answers with the
    // missing-plan message alone; the monthly one also wants a month.
    void gridReportsCheckTheirFilters_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("withPlan");
        QTest::addColumn<QString>("message");
        const QString noPlan = QStringLiteral("Nie wybrano planu uropowego, dla którego ma być generowany raport");
        QTest::newRow("monthly") << "SpeedButton37" << false << noPlan;
        QTest::newRow("summary") << "SpeedButton38" << false << noPlan;
        QTest::newRow("yearly") << "SpeedButton3" << false << noPlan;
        // The sample plan is chosen but no month, which brings out the second check of the monthly
        // report.
        QTest::newRow("monthly, whole year")
            << "SpeedButton37" << true
            << QStringLiteral("Nie wybrano w filtrze miesiąca, dla którego ma być generowany raport");
    }

    void gridReportsCheckTheirFilters()
    {
        QFETCH(QString, button);
        QFETCH(bool, withPlan);
        QFETCH(QString, message);
        startProgram(true, {});
        if (withPlan)
            choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        // The plan's key is its year, and 0 stands for no plan chosen.
        QCOMPARE(page()->PlanKey(), withPlan ? 2024 : 0);
        ModalDriver pilot;
        const auto reports = press(button.toLatin1().constData(), pilot);
        QCOMPARE(reports.size(), 0);
        // The whole list is compared, so one message and no more may appear. The monthly report
        // without a plan also has no month, yet it reports just the plan, which shows that the
        // plan is checked first.
        QCOMPARE(pilot.lines(), QStringList{QStringLiteral("infoForm: ") + message});
        QCOMPARE(pilot.captions(), QStringList{QStringLiteral("Informacja")});
    }

    // The filters survive the lists' reopening when the section is shown again.
    void filtersKeepTheirChoiceOverReopening()
    {
        startProgram(true, {});
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2023"));
        choose(page()->filtrZespol, QStringLiteral("Biuro"));
        choose(page()->filtrPracownik, QStringLiteral("Anna Nowak"));
        QTest::mouseClick(fMain->findChild<QToolButton *>(QStringLiteral("SBPlany")), Qt::LeftButton);
        // The section must really have been left, or the menu entry below would have nothing to
        // show again.
        QVERIFY(fMain->zakladki->currentWidget() != page());
        // The menu entry of the section reopens the lists as the button does.
        fMain->findChild<QAction *>(QStringLiteral("Raporty1"))->trigger();
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(page()));
        QCOMPARE(page()->PlanKey(), 2023);
        // The keys are checked and not just the shown texts, because reopened lists could keep a
        // text while losing the record behind it.
        QCOMPARE(page()->TeamKey(), 6);
        QCOMPARE(page()->EmployeeKey(), QStringLiteral("P002"));
        QCOMPARE(page()->filtrPracownik->currentText(), QStringLiteral("Anna Nowak"));
        // The two buttons empty the team and employee filters. The keys then fall back to 0 and an
        // empty string, which mean no restriction.
        QTest::mouseClick(page()->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(page()->SpeedButton1, Qt::LeftButton);
        QCOMPARE(page()->TeamKey(), 0);
        QCOMPARE(page()->EmployeeKey(), QString());
        QCOMPARE(page()->filtrZespol->currentText(), QString());
    }

    // The running sums equal the column totals over every page, also on a
    // second preview; leave beyond the entitlement makes DAYSLEFT negative.
    void summarySumsEqualColumnTotals()
    {
        int thisYear = 0, lastYear = 0, left = 0;
        startProgram(false, [&](TestSupport::Sql &s) {
            addPlan(s, 2024);
            // Seventy rows are enough to run past one page, which the check for at least two pages
            // relies on.
            for (int i = 0; i < 70; ++i) {
                // The number is padded to three digits so that sorting as text keeps the order of
                // i, and row 3 of the report is employee 3.
                const QString id = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
                // The figures vary with different periods, so mixed-up columns or a lost row would
                // change the totals. Employee 3 gets 20 + 3 = 23 days this year and 3 from last
                // year.
                const int t = 20 + i % 7, l = i % 5;
                addEmployee(s, id, QStringLiteral("Imię"), QStringLiteral("Nazwisko%1").arg(i, 3, 10, QLatin1Char('0')),
                            5, 2024, t, l);
                const int days = i == 3 ? 40 : i % 4;   // employee 3 takes more than is due
                // The days follow one another from 2 January, weekends included. The 40 days of
                // employee 3 end on 10 February, so the step has to go through the calendar and
                // not just add 1 to the number.
                for (int d = 0; d < days; ++d)
                    addDay(s, "EMPLOYEEHOLIDAYS", 2024, id, IntDateAddDays(20240102, d));
                thisYear += t;
                lastYear += l;
                left += t + l - days;
            }
        });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        // The second run shows that the sums start again from zero; without that they would come
        // out doubled.
        for (int run = 0; run < 2; ++run) {
            const rpt::PreparedReport r = pressForOne("SpeedButton38");
            QVERIFY(r.pages.size() >= 2);
            QCOMPARE(cellsNamed(r, QStringLiteral("thisYear")).size(), 70);
            QCOMPARE(sumOf(cellsNamed(r, QStringLiteral("thisYear"))), thisYear);
            QCOMPARE(sumOf(cellsNamed(r, QStringLiteral("lastYear"))), lastYear);
            QCOMPARE(sumOf(cellsNamed(r, QStringLiteral("daysLeft"))), left);
            QCOMPARE(textOf(r, QStringLiteral("sum1")), QString::number(thisYear));
            QCOMPARE(textOf(r, QStringLiteral("sum2")), QString::number(lastYear));
            QCOMPARE(textOf(r, QStringLiteral("sum3")), QString::number(left));
            // Employee 3: 23 + 3 - 40.
            QCOMPARE(cellsNamed(r, QStringLiteral("daysLeft")).at(3)->text, QStringLiteral("-14"));
            // The page total has to be known on the first page already, so each page is checked
            // against the final count.
            for (int p = 0; p < r.pages.size(); ++p)
                QCOMPARE(cellsNamed(r.pages[p], QStringLiteral("pageNo")).value(0)->text,
                         QStringLiteral("Strona %1 z %2").arg(p + 1).arg(r.pages.size()));
            QCOMPARE(DMRaporty->SumThisYear, thisYear);
        }
    }

    void summaryDetailsDaysAndFilters()
    {
        startProgram(true, [](TestSupport::Sql &s) {
            // One other day with an empty description checks that the brackets are still printed,
            // as "Inne: 1 ()". The kinds that stay at 0 must not get a line.
            s.exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET NURSINGDAYS=2, OTHERDAYS=1, OTHERDESCR='' "
                                  "WHERE IDEMPLOYEE='P002'"));
            s.exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET MATERNITYDAYS=5, UNPAIDDAYS=3, SICKDAYS=4, "
                                  "OTHERDAYS=2, OTHERDESCR='Krwiodawstwo' WHERE IDEMPLOYEE='P003'"));
        });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        rpt::PreparedReport r = pressForOne("SpeedButton38");
        const auto employees = cellsNamed(r, QStringLiteral("employee"));
        QCOMPARE(employees.size(), 3);
        QCOMPARE(employees[0]->text, QStringLiteral("Jan Kowalski (P001)"));
        QCOMPARE(employees[1]->text, QStringLiteral("Anna Nowak (P002)\n\n    Opis dodatkowych dni urlopu:\n"
                                                    "    Opieka nad dzieckiem: 2\n    Inne: 1 ()"));
        QCOMPARE(employees[2]->text, QStringLiteral("Piotr Zieliński (P003)\n\n    Opis dodatkowych dni urlopu:\n"
                                                    "    Macierzyńskie / urlop ojcowski: 5\n    Urlop bezpłatny: 3\n"
                                                    "    Pobyt w szpitalu / choroba: 4\n    Inne: 2 (Krwiodawstwo)"));
        // The whole year, days off included; the count too.
        QCOMPARE(cellsNamed(r, QStringLiteral("days")).at(0)->text,
                 QStringLiteral("05-01-2024\n10-02-2024\n15-03-2024\n01-05-2024"));
        // The four days listed above are all taken off, including 1 May, so 26 left means that 30
        // were due.
        QCOMPARE(cellsNamed(r, QStringLiteral("daysLeft")).at(0)->text, QStringLiteral("26"));
        QCOMPARE(textOf(r, QStringLiteral("month")), QString());
        QCOMPARE(textOf(r, QStringLiteral("team")), QString());
        QCOMPARE(textOf(r, QStringLiteral("title")), QStringLiteral("Zestawienie dni urlopów – plan urlopowy na rok 2024"));

        // One month's days; one team; then all teams again.
        page()->filtrMiesiac->setCurrentIndex(2);
        choose(page()->filtrZespol, QStringLiteral("Kadry"));
        r = pressForOne("SpeedButton38");
        QCOMPARE(textOf(r, QStringLiteral("month")), QStringLiteral("Luty"));
        QCOMPARE(textOf(r, QStringLiteral("team")), QStringLiteral("Zespół: Kadry"));
        // Two of the three sample employees belong to Kadry, and the count rises again once the
        // team filter is cleared.
        QCOMPARE(cellsNamed(r, QStringLiteral("employee")).size(), 2);
        QCOMPARE(cellsNamed(r, QStringLiteral("days")).at(0)->text, QStringLiteral("10-02-2024"));
        // The team is cleared before the employee is chosen, so the single row left below is the
        // work of the employee filter alone.
        QTest::mouseClick(page()->SpeedButton2, Qt::LeftButton);
        choose(page()->filtrPracownik, QStringLiteral("Anna Nowak"));
        r = pressForOne("SpeedButton38");
        QCOMPARE(textOf(r, QStringLiteral("team")), QString());
        QCOMPARE(cellsNamed(r, QStringLiteral("employee")).size(), 1);
        QVERIFY(textOf(r, QStringLiteral("employee")).startsWith(QStringLiteral("Anna Nowak (P002)")));
    }

    // Days past the month's end are hidden: the first with side lines, the
    // rest without; in February of a leap year day 29 stays.
    void monthlyFebruary_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("monthDays");
        QTest::addColumn<int>("firstSaturday");
        // The first Saturday is given as a day number: 3 February 2024 and 1 February 2025.
        QTest::newRow("leap year") << 2024 << 29 << 3;
        QTest::newRow("common year") << 2025 << 28 << 1;
    }

    void monthlyFebruary()
    {
        QFETCH(int, year);
        QFETCH(int, monthDays);
        QFETCH(int, firstSaturday);
        startProgram(false, [year](TestSupport::Sql &s) {
            addPlan(s, year);
            addEmployee(s, QStringLiteral("A1"), QStringLiteral("Jan"), QStringLiteral("Luty"), 0, year, 26, 0);
            // Gives 20240228 or 20250228, a day that exists in both years, so the mark is expected
            // in D28 either way.
            addDay(s, "EMPLOYEEHOLIDAYS", year, QStringLiteral("A1"), year * 10000 + 228);
        });
        choose(page()->filtrPlanUrlopowy, QString::number(year));
        page()->filtrMiesiac->setCurrentIndex(2);
        const rpt::PreparedReport r = pressForOne("SpeedButton37");
        QCOMPARE(r.orientation, QPageLayout::Landscape);
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(textOf(r, QStringLiteral("title")), QStringLiteral("Grafik urlopów – Luty %1").arg(year));
        QCOMPARE(textOf(r, QStringLiteral("D28")), QStringLiteral("V"));
        // Starts at 28, which is a real day in both years. For 2024, days 28 and 29 keep frame 15,
        // day 30 has 5 and day 31 has 0. For 2025, day 29 has 5 and the last two have 0.
        for (int d = 28; d <= 31; ++d) {
            for (const QString &name : {QStringLiteral("hD%1").arg(d), QStringLiteral("D%1").arg(d)}) {
                const rpt::PreparedCell *c = firstNamed(r, name);
                QVERIFY2(c, qPrintable(name));
                if (d <= monthDays) {
                    QCOMPARE(c->frame, 15);
                    QVERIFY(c->fill != kWhite);
                } else {
                    QCOMPARE(c->text, QString());
                    QCOMPARE(c->fill, kWhite);
                    QCOMPARE(c->frame, d == monthDays + 1 ? 5 : 0);
                }
            }
        }
        QCOMPARE(textOf(r, QStringLiteral("hD28")), QStringLiteral("28"));
        // Cell names use two digits, so day 3 is hD03. Saturday and Sunday must be grey and the
        // Monday after them must not, which pins the weekend down on both sides.
        QCOMPARE(firstNamed(r, QStringLiteral("hD%1").arg(firstSaturday, 2, 10, QLatin1Char('0')))->fill, kGrey);
        QCOMPARE(firstNamed(r, QStringLiteral("hD%1").arg(firstSaturday + 1, 2, 10, QLatin1Char('0')))->fill, kGrey);
        QVERIFY(firstNamed(r, QStringLiteral("hD%1").arg(firstSaturday + 2, 2, 10, QLatin1Char('0')))->fill != kGrey);
    }

    // May 2026: weekend headers grey (30 and 31 too); a day off is an empty
    // grey cell for everybody, also when chosen as leave; marks V, V!, !.
    void monthlyMarksAndDaysOff()
    {
        startProgram(false, [](TestSupport::Sql &s) {
            addPlan(s, 2026);
            addEmployee(s, QStringLiteral("A1"), QStringLiteral("Adam"), QStringLiteral("Adamski"), 0, 2026, 26, 0);
            addEmployee(s, QStringLiteral("B2"), QStringLiteral("Beata"), QStringLiteral("Bednarek"), 0, 2026, 26, 0);
            // 1 May 2026 is a Friday and 3 May a Sunday. Adam also chose 1 May as leave, and the
            // day off must win over his mark.
            for (int d : {20260501, 20260503})
                addFreeDay(s, 2026, d);
            for (int d : {20260501, 20260504, 20260505})
                addDay(s, "EMPLOYEEHOLIDAYS", 2026, QStringLiteral("A1"), d);
            // Together with the leave above, 4 May is in both tables and prints "V!", 5 May is
            // leave only, and 6 May is unchangeable only.
            for (int d : {20260504, 20260506})
                addDay(s, "EMPLOYEECONSTDAYS", 2026, QStringLiteral("A1"), d);
            addDay(s, "EMPLOYEEHOLIDAYS", 2026, QStringLiteral("B2"), 20260611);   // another month
        });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2026"));
        page()->filtrMiesiac->setCurrentIndex(5);
        const rpt::PreparedReport r = pressForOne("SpeedButton37");
        const QList<int> weekend{2, 3, 9, 10, 16, 17, 23, 24, 30, 31};
        for (int d = 1; d <= 31; ++d) {
            const rpt::PreparedCell *h = firstNamed(r, QStringLiteral("hD%1").arg(d, 2, 10, QLatin1Char('0')));
            QCOMPARE(h->text, QString::number(d));
            // The comparison works both ways: a weekend without grey fails, and so does a weekday
            // with it.
            QCOMPARE(h->fill == kGrey, weekend.contains(d));
        }
        // Row 0 is Adam and row 1 is Beata, because cells of one name come back in the order the
        // rows were printed.
        auto day = [&](int row, int d) { return cellsNamed(r, QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'))).at(row); };
        QCOMPARE(cellsNamed(r, QStringLiteral("employee")).at(0)->text, QStringLiteral("Adam Adamski (A1)"));
        for (int row : {0, 1}) {
            for (int d : {1, 3}) {
                QCOMPARE(day(row, d)->text, QString());
                QCOMPARE(day(row, d)->fill, kGrey);
            }
            // A Saturday that is no day off stays white in the rows.
            QVERIFY(day(row, 2)->fill != kGrey);
        }
        QCOMPARE(day(0, 4)->text, QStringLiteral("V!"));
        QCOMPARE(day(0, 5)->text, QStringLiteral("V"));
        QCOMPARE(day(0, 6)->text, QStringLiteral("!"));
        QCOMPARE(day(0, 7)->text, QString());
        // Beata's leave is on 11 June, so the cell for 11 May must stay empty. A filter that
        // looked at the day alone would put a V here.
        QCOMPARE(day(1, 11)->text, QString());
    }

    // One month per page, pages numbered on through the year and from 1
    // again on a second preview; each month greys its own days off.
    void yearlyMonthsGreyTheirOwnDaysOff()
    {
        startProgram(false, [](TestSupport::Sql &s) {
            addPlan(s, 2024);
            addEmployee(s, QStringLiteral("A1"), QStringLiteral("Adam"), QStringLiteral("Adamski"), 0, 2024, 26, 0);
            addEmployee(s, QStringLiteral("B2"), QStringLiteral("Beata"), QStringLiteral("Bednarek"), 0, 2024, 26, 0);
            for (int d : {20240101, 20240501, 20241225})
                addFreeDay(s, 2024, d);
            // The marks lie in different months, so a month that showed another one's days would
            // be caught. Beata's 24 December is looked for again in January, where the cell must
            // be empty.
            addDay(s, "EMPLOYEEHOLIDAYS", 2024, QStringLiteral("A1"), 20240102);
            addDay(s, "EMPLOYEECONSTDAYS", 2024, QStringLiteral("A1"), 20240502);
            addDay(s, "EMPLOYEEHOLIDAYS", 2024, QStringLiteral("B2"), 20241224);
        });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        const QStringList months{QStringLiteral("Styczeń"), QStringLiteral("Luty"), QStringLiteral("Marzec"),
                                 QStringLiteral("Kwiecień"), QStringLiteral("Maj"), QStringLiteral("Czerwiec"),
                                 QStringLiteral("Lipiec"), QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
                                 QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
        // Two runs show that page numbers and month flags start afresh with each preview.
        for (int run = 0; run < 2; ++run) {
            const rpt::PreparedReport r = pressForOne("SpeedButton3");
            QCOMPARE(DMRaporty->EmployeeCount, 2);
            // Two employees fit on one page, so twelve months give twelve pages and page p stands
            // for month p + 1.
            QCOMPARE(r.pages.size(), 12);
            for (int p = 0; p < 12; ++p) {
                const rpt::PreparedPage &pg = r.pages[p];
                QCOMPARE(cellsNamed(pg, QStringLiteral("pageNo")).value(0)->text, QStringLiteral("Strona %1 z 12").arg(p + 1));
                QCOMPARE(cellsNamed(pg, QStringLiteral("month")).value(0)->text, months[p] + QStringLiteral(" 2024"));
                QCOMPARE(cellsNamed(pg, QStringLiteral("employee")).size(), 2);
                QCOMPARE(cellsNamed(pg, QStringLiteral("employee")).at(1)->text, QStringLiteral("Beata Bednarek (B2)"));
                const int monthDays = QDate(2024, p + 1, 1).daysInMonth();
                for (int d = 1; d <= 31; ++d) {
                    const QString name = QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'));
                    // The three days off of this plan, with p counted from 0. 1 January and 1 May
                    // share a day number, while 1 February must stay ungreyed.
                    const bool off = (p == 0 && d == 1) || (p == 4 && d == 1) || (p == 11 && d == 25);
                    // Runs over the rows of both employees. The header cell carries an "h" before
                    // the name, so it is not among them and is checked separately below.
                    for (const rpt::PreparedCell *c : cellsNamed(pg, name)) {
                        if (d > monthDays) {
                            QCOMPARE(c->fill, kWhite);
                            QCOMPARE(c->frame, d == monthDays + 1 ? 5 : 0);
                        } else {
                            QVERIFY2((c->fill == kGrey) == off, qPrintable(months[p] + u' ' + name));
                        }
                    }
                    const rpt::PreparedCell *h = cellsNamed(pg, QStringLiteral("h") + name).value(0);
                    // The header text has no leading zero although the cell name does, and it is
                    // empty past the end of the month.
                    QCOMPARE(h->text, d > monthDays ? QString() : QString::number(d));
                }
            }
            QCOMPARE(cellsNamed(r.pages[0], QStringLiteral("D02")).at(0)->text, QStringLiteral("V"));
            QCOMPARE(cellsNamed(r.pages[4], QStringLiteral("D02")).at(0)->text, QStringLiteral("!"));
            QCOMPARE(cellsNamed(r.pages[11], QStringLiteral("D24")).at(1)->text, QStringLiteral("V"));
            QCOMPARE(cellsNamed(r.pages[0], QStringLiteral("D24")).at(1)->text, QString());
            QCOMPARE(textOf(r, QStringLiteral("title")), QStringLiteral("Roczny grafik urlopów na rok 2024"));
        }
    }

    // The yearly schedule reads the days once, not per employee and month.
    void yearlyScheduleOfAThousandEmployees()
    {
        startProgram(false, [](TestSupport::Sql &s) {
            addPlan(s, 2024);
            for (int d : {20240101, 20240501, 20241225})
                addFreeDay(s, 2024, d);
            // One transaction, statements prepared once.
            fb::Transaction tr(s.database());
            fb::TransactionGuard guard(tr);
            fb::Statement emp(s.database(), tr), plan(s.database(), tr), day(s.database(), tr),
                fixed(s.database(), tr);
            emp.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, "
                                      "PWD, ACT) VALUES (?, ?, 'Jan', 5, '', '', '', 'T')"));
            plan.setSql(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                       "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, "
                                       "CHECKSUM) VALUES (2024, ?, 0, 26, 0, 0, 0, 0, 0, '', 0)"));
            day.setSql(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2024, ?, ?)"));
            fixed.setSql(QStringLiteral("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2024, ?, ?)"));
            // Every employee gets two marks a month, which makes 24 rows per person and 24000 in
            // all.
            for (int i = 1; i <= 1000; ++i) {
                const QString id = QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0'));
                emp.param(0) = id;
                emp.param(1) = QStringLiteral("Nazwisko%1").arg(i, 4, 10, QLatin1Char('0'));
                emp.execute(false);
                plan.param(0) = id;
                plan.execute(false);
                for (int m = 1; m <= 12; ++m) {
                    day.param(0) = id;
                    // For m = 1 this is 20240103 and for m = 12 it is 20241203; the fixed day is
                    // the one after. None of them meets the days off added above, which would hide
                    // a mark.
                    day.param(1) = 20240003 + m * 100;
                    day.execute(false);
                    fixed.param(0) = id;
                    fixed.param(1) = 20240004 + m * 100;
                    fixed.execute(false);
                }
            }
            // The commit has to come before fill returns, because the program reads the rows
            // through a connection of its own.
            guard.commit();
        });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        QElapsedTimer clock;
        clock.start();
        const rpt::PreparedReport r = pressForOne("SpeedButton3");
        // This time covers the click, the page's own work and the preview. It is reported but has
        // no limit, since just the preparation below is held to one.
        const qint64 viaPage = clock.elapsed();
        QCOMPARE(DMRaporty->EmployeeCount, 1000);
        // 1000 employees on twelve monthly schedules.
        QCOMPARE(cellsNamed(r, QStringLiteral("employee")).size(), 12000);
        int marks = 0;
        for (const rpt::PreparedPage &p : r.pages)
            for (const rpt::PreparedCell &c : p.cells)
                marks += c.text == u"V" || c.text == u"!";
        // 1000 employees times 12 months times 2 marks. "V!" would not be counted, but no day here
        // is in both tables.
        QCOMPARE(marks, 24000);
        clock.restart();
        // Prepares the report again directly, with the filters and data module left as the button
        // press set them, so the page and the dialog don't count in the time.
        const rpt::PreparedReport again = DMRaporty->frGrafikRok.prepare();
        const qint64 prepared = clock.elapsed();
        QCOMPARE(again.pages.size(), r.pages.size());
        qInfo() << "1000 employees: through the page" << viaPage << "ms, preparation" << prepared << "ms";
        // The limit of 15 seconds applies to one preparation, and a failure prints the time it
        // took.
        QVERIFY2(prepared < 15000, qPrintable(QString::number(prepared)));
    }

    // A database error stops the preparation after its one message.
    void databaseErrorStopsAfterOneMessage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("monthly") << "SpeedButton37";
        QTest::newRow("summary") << "SpeedButton38";
        QTest::newRow("yearly") << "SpeedButton3";
    }

    void databaseErrorStopsAfterOneMessage()
    {
        QFETCH(QString, button);
        // The table is dropped after the sample has been filled, so the filters still find their
        // plan and the error comes up while the report is being prepared.
        startProgram(true, [](TestSupport::Sql &s) { s.exec(QStringLiteral("DROP TABLE EMPLOYEECONSTDAYS")); });
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        // The monthly report needs a month to get past its own check and reach the database.
        page()->filtrMiesiac->setCurrentIndex(2);
        ModalDriver pilot;
        const auto reports = press(button.toLatin1().constData(), pilot);
        QCOMPARE(reports.size(), 0);
        // Comparing the full list shows that there is exactly one message, although several later
        // queries could have failed as well.
        QCOMPARE(pilot.captions(), QStringList{QStringLiteral("Błąd")});
        QVERIFY(pilot.texts().value(0).startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd.")));
        QVERIFY(TestSupport::errorLog(Utilities->GetAppDataPath()).contains(QStringLiteral("[0000162045]")));
    }

    void leaveApplicationChecksItsDates_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // With both dates blank just the first one is reported, so the check stops at the first
        // wrong field.
        QTest::newRow("both blank") << "" << "" << "Niepoprawny format daty urlopu (Od). Popraw pole.";
        QTest::newRow("last blank") << "01-07-2024" << "" << "Niepoprawny format daty urlopu (Do). Popraw pole.";
        // The text has the right shape but names a month 13, so the check must test for a real
        // date and not just for the mask.
        QTest::newRow("month 13") << "01-07-2024" << "01-13-2024" << "Niepoprawny format daty urlopu (Do). Popraw pole.";
    }

    void leaveApplicationChecksItsDates()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        startProgram(true, {});
        page()->filtrUrlopOd->setText(from);
        page()->filtrUrlopDo->setText(to);
        ModalDriver pilot;
        QCOMPARE(press("SpeedButton5", pilot).size(), 0);
        QCOMPARE(pilot.lines(), QStringList{QStringLiteral("infoForm: ") + message});
        QCOMPARE(pilot.captions(), QStringList{QStringLiteral("Uwaga")});
    }

    void leaveApplicationPrintsTheForm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("printed");
        QTest::newRow("annual") << 0 << "Urlopu wypoczynkowego";
        QTest::newRow("unpaid") << 1 << "Urlopu bezpłatngo";
        // The fixed wording ends in a row of 72 dots, and the length is compared exactly.
        QTest::newRow("special") << 2 << QStringLiteral("Urlopu okolicznościowego z tytułu ") + QString(72, u'.');
        QTest::newRow("child care") << 3 << "Opieki nad dzieckiem";
    }

    void leaveApplicationPrintsTheForm()
    {
        QFETCH(int, kind);
        QFETCH(QString, printed);
        startProgram(true, {});
        choose(page()->filtrDlaPracownika, QStringLiteral("Jan Kowalski"));
        page()->filtrRodzajWniosku->setCurrentIndex(kind);
        // The dates are set through the pickers. The check that follows shows that a picked date
        // reaches the text field, in the day-month-year form that is then printed.
        page()->DTPfiltrUrlopOd->setDate(QDate(2024, 7, 1));
        page()->DTPfiltrUrlopDo->setDate(QDate(2024, 7, 12));
        QCOMPARE(page()->filtrUrlopDo->text(), QStringLiteral("12-07-2024"));
        page()->filtrIleDni->setText(QStringLiteral("10"));
        page()->dataWydruku->setText(QStringLiteral("jutro"));   // printed as typed
        const rpt::PreparedReport r = pressForOne("SpeedButton5");
        QCOMPARE(textOf(r, QStringLiteral("employee")), QStringLiteral("Jan Kowalski"));
        QCOMPARE(textOf(r, QStringLiteral("kind")), printed);
        QCOMPARE(textOf(r, QStringLiteral("period")), QStringLiteral("w okresie od 01-07-2024 do 12-07-2024 włącznie,"));
        QCOMPARE(textOf(r, QStringLiteral("count")), QStringLiteral("w wymiarze 10 dni roboczych."));
        // Just the end is compared, because the text before the date is not this test's concern.
        QVERIFY(textOf(r, QStringLiteral("place")).endsWith(QStringLiteral(", dnia jutro")));
    }

    void carersStatementWithoutEmployee()
    {
        startProgram(true, {});
        choose(page()->filtrDlaPracownika, QStringLiteral("Anna Nowak"));
        // An employee is chosen first and then cleared, so the empty name below comes from the
        // button and not from a box that was never filled.
        QTest::mouseClick(page()->SpeedButton6, Qt::LeftButton);
        QCOMPARE(page()->FormEmployeeKey(), QString());
        const rpt::PreparedReport r = pressForOne("SpeedButton4");
        QCOMPARE(textOf(r, QStringLiteral("employee")), QString());
        // With no name the sentence stays whole, and the blank before the comma marks where the
        // name would stand.
        QVERIFY(textOf(r, QStringLiteral("declaration")).startsWith(QStringLiteral("Ja, niżej podpisany(-a) , oświadczam")));
        // The print date is left untouched, so the form must show today's date in the program's
        // own format.
        QVERIFY(textOf(r, QStringLiteral("place")).endsWith(CurrentDate().toString(DateFormatText)));
    }

    // Every printout renders to a PDF that holds its Polish text.
    void printoutsRenderToPdf_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("needles");
        QTest::newRow("summary") << "SpeedButton38" << false
                                 << QStringList{QStringLiteral("Zestawienie dni urlopów"),
                                                QStringLiteral("Piotr Zieliński (P003)"), QStringLiteral("Razem:"),
                                                QStringLiteral("Zespół: Kadry")};
        QTest::newRow("monthly") << "SpeedButton37" << true
                                 << QStringList{QStringLiteral("Grafik urlopów – Luty 2024"),
                                                QStringLiteral("Piotr Zieliński (P003)"),
                                                QStringLiteral("Oznaczenia: V – dzień urlopu")};
        // The month filter is set to February for this row too, and October and December must
        // still appear: the yearly schedule does not follow it.
        QTest::newRow("yearly") << "SpeedButton3" << true
                                << QStringList{QStringLiteral("Roczny grafik urlopów na rok 2024"),
                                               QStringLiteral("Październik 2024"), QStringLiteral("Grudzień 2024"),
                                               QStringLiteral("Piotr Zieliński (P003)")};
        QTest::newRow("application") << "SpeedButton5" << false
                                     << QStringList{QStringLiteral("WNIOSEK URLOPOWY"),
                                                    QStringLiteral("Proszę o udzielenie mi:"),
                                                    QStringLiteral("Urlopu wypoczynkowego"),
                                                    QStringLiteral("Jan Kowalski")};
        QTest::newRow("statement") << "SpeedButton4" << false
                                   << QStringList{QStringLiteral("OŚWIADCZENIE"), QStringLiteral("Kodeksu pracy"),
                                                  QStringLiteral("Jan Kowalski"), QStringLiteral("(podpis pracownika)")};
    }

    void printoutsRenderToPdf()
    {
        QFETCH(QString, button);
        QFETCH(bool, landscape);
        QFETCH(QStringList, needles);
        startProgram(true, {});
        // All filters are set whichever button is tested. The summary needs the team for its
        // heading, the monthly schedule needs the month, and the two forms need the employee.
        choose(page()->filtrPlanUrlopowy, QStringLiteral("2024"));
        page()->filtrMiesiac->setCurrentIndex(2);
        choose(page()->filtrZespol, QStringLiteral("Kadry"));
        choose(page()->filtrDlaPracownika, QStringLiteral("Jan Kowalski"));
        const rpt::PreparedReport r = pressForOne(button.toLatin1().constData());
        QVERIFY(!r.pages.isEmpty());
        // Widths are in millimetres: A4 is 297 wide in landscape and 210 in portrait.
        QCOMPARE(r.pages[0].size.width(), landscape ? 297.0 : 210.0);
        const QString text = pdfText(rpt::Renderer::pdf(r));
        // A phrase that is missing is shown with the first 1500 characters of the extracted text,
        // which also reveals a marker returned by pdfText().
        for (const QString &n : needles)
            QVERIFY2(text.contains(n), qPrintable(n + QStringLiteral(" not in:\n") + text.left(1500)));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
