/*
 * Drives the yearly leave calendar as a user would and checks both what it shows and what it
 * writes back. Each test gets a fresh plan and form; loadPlan parses a sample plan into the first
 * and shows the second. Clicks on day boxes, day numbers and buttons then change the calendar, and
 * the labels are read to follow the day counter. The lists in the plan's FEmployeeData are
 * compared at the end: saving replaces them, cancelling leaves them alone. ModalDriver answers the
 * message that a refused save brings up.
 */
#include "foundation/KXDialogs.h"
#include "tests/support/ModalDriver.h"
#include "tests/editor/PlanFiles.h"
#include "planfile/UTCalendarSelector.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "editor/uEditSingleCalendar.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

// The plan editor's calendar form, driven by its named controls.
class TestCalendarForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void countersOnShow();
    void limitRuleWithCheckRange();
    void noLimitWithoutCheckRange();
    void markingModeKeepsCounter();
    void cancelKeepsLists_data();
    void cancelKeepsLists();
    void savedListsInDateOrderAndPastMonthEnd();
    void dayOffListedAsChosen();
    void showingResetsMarkingMode();

private:
    // Returns null for a day off, which has a number but no box. Tests use that to tell the two
    // kinds of day apart.
    QCheckBox *box(int month, int day);
    QLabel *dayLabel(int month, int day);
    void click(const char *button);
    void loadPlan(const PlanSpec &spec);

    TWorkingWithSingleXML *m_plan = nullptr;
    TfEditSingleCalendar *m_form = nullptr;
};

void TestCalendarForm::initTestCase()
{
    // The message form must exist before a test runs into the limit message, so it is made once
    // for all of them.
    CreateMessageDialogs();
}

void TestCalendarForm::cleanupTestCase()
{
    FreeMessageDialogs();
}

void TestCalendarForm::init()
{
    m_plan = new TWorkingWithSingleXML;
    m_form = new TfEditSingleCalendar;
    // The form works on this plan through a bare pointer, which has to be set before loadPlan
    // shows the form.
    m_form->Plan = m_plan;
}

void TestCalendarForm::cleanup()
{
    // The form goes first because it still points to the plan.
    delete m_form;
    delete m_plan;
}

// The plan is parsed before the form is shown, as showing is what fills the calendar and counters
// from it.
void TestCalendarForm::loadPlan(const PlanSpec &spec)
{
    QVERIFY(m_plan->ParsePlan(planText(spec)));
    m_form->show();
    QVERIFY(m_form->isVisible());
}

// The named box of a date of the plan year (2025).
QCheckBox *TestCalendarForm::box(int month, int day)
{
    const QDate first(2025, month, 1);
    // k is the day's place in a grid of weeks that start on Monday, counted from 0: (day - 1) +
    // (weekday of the 1st - 1). For 8 July 2025 the 1st is a Tuesday, so k = 8 - 2 + 2 = 8, which
    // gives column 1 and row 2. Rows of days start at 1.
    const int k = day - 2 + first.dayOfWeek();
    const QString name = TCalendarSelector::BoxName(k % 7, 1 + k / 7, month, 2025);
    return m_form->findChild<QCheckBox *>(name);
}

QLabel *TestCalendarForm::dayLabel(int month, int day)
{
    const QDate first(2025, month, 1);
    // Same grid place as in box, but the number label is there for days off as well.
    const int k = day - 2 + first.dayOfWeek();
    return m_form->findChild<QLabel *>(TCalendarSelector::LabelName(k % 7, 1 + k / 7, month, 2025));
}

void TestCalendarForm::click(const char *button)
{
    auto *b = m_form->findChild<QToolButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

static QString text(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(name);
    // A missing label gives a text no label is expected to hold, so the comparison fails with a
    // readable message instead of a crash.
    return l ? l->text() : QStringLiteral("<none>");
}

// The label must exist, as the result of the search is used directly.
static QColor fontColour(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(name)->palette().color(QPalette::WindowText);
}

// The total is 4 + 26 = 30 and the three chosen days leave 27; 8 July is in both lists but is
// counted once.
void TestCalendarForm::countersOnShow()
{
    loadPlan(samplePlan());
    QCOMPARE(text(m_form, "yearName"), QString("2025"));
    QCOMPARE(text(m_form, "labelEmployee"), QString::fromUtf8("Łucja Źdźbło-Wąsowska (0042)"));
    QCOMPARE(text(m_form, "labelLastYear"), QString("4"));
    QCOMPARE(text(m_form, "labelThisYear"), QString("26"));
    QCOMPARE(text(m_form, "labelSummary"), QString("30"));
    QCOMPARE(text(m_form, "labelLeft"), QString("27"));
    QCOMPARE(text(m_form, "Label2"), QString::fromUtf8("Urlop należny:"));
    QCOMPARE(text(m_form, "Label3"), QString::fromUtf8("Urlop zaległy:"));
    QCOMPARE(text(m_form, "Label5"), QString::fromUtf8("Urlopu do wykorzystania łącznie:"));
    QCOMPARE(text(m_form, "Label6"), QString::fromUtf8("Pozostało:"));
    QCOMPARE(m_form->findChild<QToolButton *>("SBZapisz")->text(), QString("&Zapisz zmiany"));
    QCOMPARE(m_form->findChild<QToolButton *>("SBAnuluj")->text(), QString("&Anuluj zmiany"));
    QCOMPARE(m_form->findChild<QWidget *>("panelCalendar")->palette().color(QPalette::Window),
             QColor(0xC0, 0xD0, 0xF0));
    // Days off have no box; chosen days are ticked.
    QVERIFY(!box(1, 1));
    QVERIFY(dayLabel(1, 1));
    QVERIFY(box(1, 2) && !box(1, 2)->isChecked());
    QVERIFY(box(7, 7)->isChecked());
    QCOMPARE(m_form->YearCalendar->Months[7]->CellColor(1, 2), QColor(0x70, 0xD0, 0x60));   // 8 July, fixed+chosen
}

// With 0 + 3 days allowed and 3 chosen the counter starts at 0, which is still within the limit.
// One more day makes it -1, turns it red and makes saving fail until a day is cleared.
void TestCalendarForm::limitRuleWithCheckRange()
{
    PlanSpec spec = samplePlan();
    spec.employee.LastYearDays = 0;
    spec.employee.ThisYearDays = 3;
    loadPlan(spec);
    QCOMPARE(text(m_form, "labelLeft"), QString("0"));
    // Taken while the counter is at 0, to show that 0 is not yet drawn as an error and that the
    // colour returns later.
    const QColor normal = fontColour(m_form, "labelSummary");
    QCOMPARE(fontColour(m_form, "labelLeft"), normal);

    QTest::mouseClick(box(3, 3), Qt::LeftButton);
    QCOMPARE(text(m_form, "labelLeft"), QString("-1"));
    QCOMPARE(fontColour(m_form, "labelLeft"), QColor(0xFF, 0x00, 0x00));

    // The driver and its action must be in place before the click: the message is modal, so the
    // click does not return until something closes it.
    TestSupport::ModalDriver driver;
    driver.add([](QWidget *w) { QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton); });
    click("SBZapisz");
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].caption, QString("Informacja"));
    QCOMPARE(driver.seen[0].text,
             QString::fromUtf8("Wybrano więcej dni urlopu niż przysługujący limit. Popraw grafik."));
    QVERIFY(m_form->isVisible());
    // A refused save must not leave 3 March in the plan.
    QCOMPARE(m_plan->FEmployeeData.SelectedDays, spec.employee.SelectedDays);

    // Clearing a day by its number brings the counter back.
    QTest::mouseClick(dayLabel(3, 3), Qt::LeftButton);
    QCOMPARE(text(m_form, "labelLeft"), QString("0"));
    QCOMPARE(fontColour(m_form, "labelLeft"), normal);
    click("SBZapisz");
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    // Still one message in total, so the second save went through without asking.
    QCOMPARE(driver.seen.size(), 1);
}

// Same counts as in limitRuleWithCheckRange, but with checkRange off the counter may show -1 and
// the save is still accepted.
void TestCalendarForm::noLimitWithoutCheckRange()
{
    PlanSpec spec = samplePlan();
    spec.employee.LastYearDays = 0;
    spec.employee.ThisYearDays = 3;
    spec.checkRange = false;
    loadPlan(spec);
    QTest::mouseClick(box(3, 3), Qt::LeftButton);
    QCOMPARE(text(m_form, "labelLeft"), QString("-1"));
    // No action is scripted, so a message that did come up would be recorded and closed rather
    // than hang the test.
    TestSupport::ModalDriver driver;
    click("SBZapisz");
    QVERIFY(driver.seen.isEmpty());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_plan->FEmployeeData.SelectedDays,
             (QStringList{"20250303", "20250707", "20250708", "20250709"}));
}

// In marking mode a click changes only the unchangeable list; the chosen days and the counter stay
// as they were. The list starts with 8 July, gains 9 July, loses 8 July and gains 1 August, which
// leaves 9 July and 1 August to be saved.
void TestCalendarForm::markingModeKeepsCounter()
{
    loadPlan(samplePlan());
    auto *mark = m_form->findChild<QToolButton *>("SBNiezmienialne");
    QCOMPARE(mark->text(), QString::fromUtf8("&Włącz tryb oznaczania niezmienialnych dni urlopu"));
    QCOMPARE(mark->toolTip(), QString::fromUtf8("&Włącz tryb oznaczania dni urlopu, które nie powinny być zmieniane"));
    click("SBNiezmienialne");
    QVERIFY(m_form->YearCalendar->MarkUnchangeableMode());
    QCOMPARE(mark->text(), QString::fromUtf8("&Wyłącz tryb oznaczania niezmienialnych dni urlopu"));
    QCOMPARE(m_form->findChild<QWidget *>("panelCalendar")->palette().color(QPalette::Window),
             QColor(0xC2, 0xFF, 0xAE));

    QTest::mouseClick(box(7, 9), Qt::LeftButton);   // chosen day becomes unchangeable
    QTest::mouseClick(box(7, 8), Qt::LeftButton);   // unchangeable chosen day loses the mark
    QTest::mouseClick(dayLabel(8, 1), Qt::LeftButton);   // free day marked only
    QCOMPARE(text(m_form, "labelLeft"), QString("27"));
    QVERIFY(box(7, 9)->isChecked());
    // 1 August is marked without being chosen, so a day can be in the unchangeable list alone.
    QVERIFY(!box(8, 1)->isChecked());

    click("SBNiezmienialne");
    QVERIFY(!m_form->YearCalendar->MarkUnchangeableMode());
    QCOMPARE(mark->text(), QString::fromUtf8("&Włącz tryb oznaczania niezmienialnych dni urlopu"));
    click("SBZapisz");
    QCOMPARE(m_plan->FEmployeeData.SelectedDays, (QStringList{"20250707", "20250708", "20250709"}));
    QCOMPARE(m_plan->FEmployeeData.UnchangeableDays, (QStringList{"20250709", "20250801"}));
}

// The button, the Esc key and the window's close box must all end in the same rejected result.
void TestCalendarForm::cancelKeepsLists_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Anuluj") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

void TestCalendarForm::cancelKeepsLists()
{
    QFETCH(QString, how);
    const PlanSpec spec = samplePlan();
    loadPlan(spec);
    // One day is added and one taken away, so a leak in either direction would show in the plan's
    // lists.
    QTest::mouseClick(box(3, 3), Qt::LeftButton);
    QTest::mouseClick(box(7, 7), Qt::LeftButton);
    if (how == "button")
        click("SBAnuluj");
    else if (how == "esc")
        QTest::keyClick(m_form, Qt::Key_Escape);
    else
        m_form->close();
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QCOMPARE(m_plan->FEmployeeData.SelectedDays, spec.employee.SelectedDays);
    QCOMPARE(m_plan->FEmployeeData.UnchangeableDays, spec.employee.UnchangeableDays);
}

// The lists come in out of order and are saved sorted by date. 31 February does not exist, yet it
// is kept, sorted before July and counted: 30 - 4 = 26.
void TestCalendarForm::savedListsInDateOrderAndPastMonthEnd()
{
    PlanSpec spec = samplePlan();
    spec.employee.SelectedDays = {"20251224", "20250231", "20250102", "20250709"};
    spec.employee.UnchangeableDays = {"20251224", "20250103"};
    loadPlan(spec);
    QCOMPARE(text(m_form, "labelLeft"), QString("26"));
    click("SBZapisz");
    QCOMPARE(m_plan->FEmployeeData.SelectedDays, (QStringList{"20250102", "20250231", "20250709", "20251224"}));
    QCOMPARE(m_plan->FEmployeeData.UnchangeableDays, (QStringList{"20250103", "20251224"}));
}

// 6 January is a day off in the sample plan but listed as chosen, so it still uses up a day: 30 -
// 1 = 29. The cell tested below is that date: k = 6 - 2 + 3 = 7, so column 0, row 2. Both lists
// must survive the save although neither day can be clicked.
void TestCalendarForm::dayOffListedAsChosen()
{
    PlanSpec spec = samplePlan();
    spec.employee.SelectedDays = {"20250106"};   // a day off
    spec.employee.UnchangeableDays = {"20251225"};   // a day off
    loadPlan(spec);
    QVERIFY(!box(1, 6));
    QCOMPARE(text(m_form, "labelLeft"), QString("29"));
    QTest::mouseClick(dayLabel(1, 6), Qt::LeftButton);   // no click on a day off
    QCOMPARE(text(m_form, "labelLeft"), QString("29"));
    // Kept as chosen, but shown as a day off: only a day that can be chosen shows the mark.
    QCOMPARE(m_form->YearCalendar->Months[1]->CellColor(0, 2), QColor(0xFF, 0xFF, 0xFF));
    click("SBZapisz");
    QCOMPARE(m_plan->FEmployeeData.SelectedDays, QStringList{"20250106"});
    QCOMPARE(m_plan->FEmployeeData.UnchangeableDays, QStringList{"20251225"});
}

void TestCalendarForm::showingResetsMarkingMode()
{
    loadPlan(samplePlan());
    click("SBNiezmienialne");
    QVERIFY(m_form->YearCalendar->MarkUnchangeableMode());
    click("SBAnuluj");
    // Cancelling only hid the form, so the same object is shown again with the plan parsed
    // earlier. Showing must switch the mode, the button text and the panel colour back.
    m_form->show();
    QVERIFY(!m_form->YearCalendar->MarkUnchangeableMode());
    QCOMPARE(m_form->findChild<QToolButton *>("SBNiezmienialne")->text(),
             QString::fromUtf8("&Włącz tryb oznaczania niezmienialnych dni urlopu"));
    QCOMPARE(m_form->findChild<QWidget *>("panelCalendar")->palette().color(QPalette::Window),
             QColor(0xC0, 0xD0, 0xF0));
    // The year is built afresh: the clicks of the last showing are gone.
    QVERIFY(!box(3, 3)->isChecked());
    QCOMPARE(text(m_form, "labelLeft"), QString("27"));
}

// Widgets need an application object, which this macro creates before running the tests.
QTEST_MAIN(TestCalendarForm)
#include "tst_calendar_form.moc"
