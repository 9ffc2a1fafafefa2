/*
 * Drives a calendar of twelve month grids through its public calls and mouse clicks, then compares
 * the year data read back with the cells, ticks, labels and colours. The usual path is to change a
 * few days of a fresh year, pass it to SetYearData, create the day controls with ShowYear, click,
 * and read the result with GetYearData. In each grid column 0 is Monday and column 6 is Sunday,
 * row 0 holds the weekday names and rows 1 to 6 hold the weeks. Qt Test runs init and cleanup
 * around each test function and each data row, so no clicks, modes or event counts carry over.
 */
#include "planfile/UTCalendarSelector.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include <memory>

// The year calendar driven as a user would: by clicking the named boxes and
// day numbers of a shown year.
class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void daysInMonth_data();
    void daysInMonth();
    void monthTitlesAndPanels();
    void layoutSundayFirst();
    void layoutFebruary2027();
    void emptyCellColours();
    void click_data();
    void click();
    void dayOffHasNoBoxAndNoClick();
    void marksColourOnlyActiveDays_data();
    void marksColourOnlyActiveDays();
    void entriesPastMonthEndKept();
    void markWeekDayTicksSundays();
    void hideFreesDayControls();
    void readOnlyLabelsTakeNoClick();
    void markingModeBelongsToOneCalendar();

private:
    static TYearDays freshYear();
    QCheckBox *box(int column, int row, int month);
    QLabel *label(int column, int row, int month);

    // Owns the whole widget tree, including the calendar that m_cal points to. m_cal must
    // therefore not be deleted separately or used after cleanup.
    std::unique_ptr<QWidget> m_panel;
    TYearCalendarSelector *m_cal = nullptr;
    // Counts OnDayChange calls since init. The arguments of those calls are collected in
    // m_eventArgs in the same order.
    int m_events = 0;
    QList<bool> m_eventArgs;
    // Goes into the control names that box and label search for, so it has to equal the year
    // passed to SetYearData. A test for another year changes it first, as layoutFebruary2027 does.
    int m_year = 2025;
};

// Gives a year in which every day can be chosen and none is chosen or fixed. All twelve months get
// 31 entries, so entries such as 30 February exist in the data although no calendar cell shows
// them. Months and days are indexed from 1.
TYearDays TestCalendar::freshYear()
{
    TYearDays y;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            y[m][d] = TDayState{0, 1, 0, 0};
    return y;
}

void TestCalendar::init()
{
    m_year = 2025;
    m_panel = std::make_unique<QWidget>();
    m_panel->setObjectName("panelCalendar");
    m_panel->resize(1185, 529);
    m_cal = new TYearCalendarSelector(m_panel.get());
    m_events = 0;
    m_eventArgs.clear();
    // The argument is the day's new choice, true for chosen and false for cleared. The lambda
    // writes to members of this test object, which outlives the calendar because cleanup destroys
    // the calendar after each run.
    m_cal->OnDayChange = [this](bool chosen) {
        ++m_events;
        m_eventArgs << chosen;
    };
    m_panel->show();
}

void TestCalendar::cleanup()
{
    m_panel.reset();   // frees the calendar with it
    m_cal = nullptr;
}

// Returns null when the cell has no box: outside the month, on a day off, or while the year is
// hidden. Tests use that null as a result, so a caller that goes on to use the pointer must know
// the box exists. The search stays within one month panel and ignores deeper children.
QCheckBox *TestCalendar::box(int column, int row, int month)
{
    return m_cal->MonthPanels[month]->findChild<QCheckBox *>(
        TCalendarSelector::BoxName(column, row, month, m_year), Qt::FindDirectChildrenOnly);
}

// Works like box, but a day off still has a label, so null here means that the cell holds no day
// or the year is not shown.
QLabel *TestCalendar::label(int column, int row, int month)
{
    return m_cal->MonthPanels[month]->findChild<QLabel *>(
        TCalendarSelector::LabelName(column, row, month, m_year), Qt::FindDirectChildrenOnly);
}

void TestCalendar::daysInMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    // The four February rows cover the whole leap year rule: 2024 divides by 4, 2000 divides by
    // 400, 2023 does not divide by 4, and 1900 divides by 100 but not by 400, so it has 28 days.
    QTest::newRow("February 2024") << 2 << 2024 << 29;
    QTest::newRow("February 2000") << 2 << 2000 << 29;
    QTest::newRow("February 2023") << 2 << 2023 << 28;
    QTest::newRow("February 1900") << 2 << 1900 << 28;
    QTest::newRow("April") << 4 << 2025 << 30;
    QTest::newRow("November") << 11 << 2025 << 30;
    QTest::newRow("July") << 7 << 2025 << 31;
    QTest::newRow("August") << 8 << 2025 << 31;
    QTest::newRow("December") << 12 << 2025 << 31;
}

void TestCalendar::daysInMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(TCalendarSelector::DaysInMonth(month, year), days);
}

void TestCalendar::monthTitlesAndPanels()
{
    QCOMPARE(m_cal->MonthTitles[1]->text(), QString::fromUtf8("Styczeń"));
    QCOMPARE(m_cal->MonthTitles[10]->text(), QString::fromUtf8("Październik"));
    QCOMPARE(m_cal->MonthTitles[12]->text(), QString::fromUtf8("Grudzień"));
    // Four months a row, three rows.
    QCOMPARE(m_cal->MonthPanels[1]->geometry(), QRect(8, 26, 286, 147));
    // Month 6 is the second month of the second row, so its panel is moved by one column step of
    // 295 and one row step of 173 from the place of January. The title sits directly above, 17
    // pixels high.
    QCOMPARE(m_cal->MonthPanels[6]->geometry(), QRect(295 + 8, 173 + 26, 286, 147));
    QCOMPARE(m_cal->MonthTitles[6]->geometry(), QRect(295 + 8, 173 + 26 - 17, 286, 17));
    QCOMPARE(m_cal->MonthTitles[1]->palette().color(QPalette::Window), QColor(0xB0, 0xC0, 0xE0));
    // No per-day control exists before the first showing.
    QVERIFY(m_panel->findChildren<QCheckBox *>().isEmpty());
}

void TestCalendar::layoutSundayFirst()
{
    m_cal->SetYearData(m_year, freshYear());
    m_cal->ShowYear(false);
    // 1 June 2025 is a Sunday, so the first week holds a single day in column 6 and the 30th falls
    // on the Monday of row 6. This is a month that needs all six week rows. A Day of 0 marks a
    // cell outside the month.
    TCalendarSelector *june = m_cal->Months[6];
    QCOMPARE(int(june->Cells[6][1].Day), 1);
    QCOMPARE(int(june->Cells[0][6].Day), 30);
    QCOMPARE(int(june->Cells[1][6].Day), 0);
    QCOMPARE(int(june->Cells[5][1].Day), 0);
    QVERIFY(label(6, 1, 6));
    // The label text ends with a blank after the number, so comparisons with label texts need it
    // too.
    QCOMPARE(label(6, 1, 6)->text(), QString("1 "));
    QVERIFY(box(0, 6, 6));
    QVERIFY(!label(1, 6, 6));
    QCOMPARE(m_cal->MonthPanels[6]->findChildren<QCheckBox *>().size(), 30);
    // Box and label places over the cell of 2 June (column 0, row 2).
    QCOMPARE(box(0, 2, 6)->geometry(), QRect(40 - 15, 40 + 6, 13, 13));
    // Cells are 40 pixels wide and 20 high, so row 2 starts at y = 40. The label covers x from 3
    // to 24 and the box starts at 25, so the two do not overlap and each takes its own clicks.
    QCOMPARE(label(0, 2, 6)->geometry(), QRect(3, 40 + 5, 22, 13));
}

void TestCalendar::layoutFebruary2027()
{
    m_year = 2027;
    m_cal->SetYearData(2027, freshYear());
    m_cal->ShowYear(false);
    // 1 February 2027 is a Monday and the month has 28 days, so it fills exactly four rows. Rows 5
    // and 6 must then stay empty.
    TCalendarSelector *feb = m_cal->Months[2];
    QCOMPARE(int(feb->Cells[0][1].Day), 1);
    QCOMPARE(int(feb->Cells[6][4].Day), 28);
    for (int row = 5; row <= 6; ++row)
        for (int c = 0; c < 7; ++c)
            QCOMPARE(int(feb->Cells[c][row].Day), 0);
}

void TestCalendar::emptyCellColours()
{
    m_cal->SetYearData(m_year, freshYear());
    m_cal->ShowYear(false);
    // The month ends on Friday in row 5, which leaves row 6 wholly empty. The weekend tint depends
    // on the column alone, so empty and filled cells of one column have the same background.
    TCalendarSelector *feb = m_cal->Months[2];   // February 2025: 1st on Saturday
    QCOMPARE(feb->CellColor(0, 1), QColor(0xFF, 0xFF, 0xFF));   // empty weekday cell
    QCOMPARE(feb->CellColor(5, 6), QColor(0xDD, 0xDD, 0xFF));   // empty Saturday cell
    QCOMPARE(feb->CellColor(6, 6), QColor(0xFF, 0xDD, 0xDD));   // empty Sunday cell
    QCOMPARE(feb->CellColor(2, 0), QColor(0x90, 0xA0, 0xC0));   // weekday names
    QCOMPARE(feb->CellColor(5, 1), QColor(0xDD, 0xDD, 0xFF));   // 1 February, Saturday
    QCOMPARE(feb->CellColor(0, 2), QColor(0xFF, 0xFF, 0xFF));   // 3 February, Monday
}

// June 2025, Wednesday 4th: column 2, row 2.
void TestCalendar::click_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("newSelected");
    QTest::addColumn<int>("newFixed");
    QTest::addColumn<int>("events");
    QTest::addColumn<QColor>("colour");

    const QColor white(0xFF, 0xFF, 0xFF), chosen(0xFF, 0xFF, 0x00), fixed(0xC2, 0xFF, 0xAE),
        fixedChosen(0x70, 0xD0, 0x60);
    // Each row gives the state before the click, then the state, event count and colour after it.
    // Normal mode changes only Selected and reports one event; marking mode changes only Fixed and
    // reports none. A fixed day can still be chosen in normal mode, and read-only wins over
    // marking.
    QTest::newRow("normal: box chooses") << "normal" << false << 0 << 0 << 1 << 0 << 1 << chosen;
    QTest::newRow("normal: box clears") << "normal" << false << 1 << 0 << 0 << 0 << 1 << white;
    QTest::newRow("normal: label chooses") << "normal" << true << 0 << 0 << 1 << 0 << 1 << chosen;
    QTest::newRow("normal: fixed day chosen") << "normal" << false << 0 << 1 << 1 << 1 << 1 << fixedChosen;
    QTest::newRow("marking: chosen day fixed") << "marking" << false << 1 << 0 << 1 << 1 << 0 << fixedChosen;
    QTest::newRow("marking: fixed chosen day unfixed") << "marking" << false << 1 << 1 << 1 << 0 << 0 << chosen;
    QTest::newRow("marking: free day fixed") << "marking" << false << 0 << 0 << 0 << 1 << 0 << fixed;
    QTest::newRow("marking: label fixes") << "marking" << true << 0 << 0 << 0 << 1 << 0 << fixed;
    QTest::newRow("read-only: box") << "readonly" << false << 0 << 0 << 0 << 0 << 0 << white;
    QTest::newRow("read-only: chosen box") << "readonly" << false << 1 << 0 << 1 << 0 << 0 << chosen;
    QTest::newRow("read-only in marking mode") << "readonly+marking" << false << 1 << 0 << 1 << 0 << 0 << chosen;
    QTest::newRow("read-only: label") << "readonly" << true << 0 << 0 << 0 << 0 << 0 << white;
}

void TestCalendar::click()
{
    QFETCH(QString, mode);
    QFETCH(bool, onLabel);
    QFETCH(int, selected);
    QFETCH(int, fixed);
    QFETCH(int, newSelected);
    QFETCH(int, newFixed);
    QFETCH(int, events);
    QFETCH(QColor, colour);

    TYearDays y = freshYear();
    y[6][4].Selected = quint8(selected);
    y[6][4].Fixed = quint8(fixed);
    m_cal->SetYearData(m_year, y);
    // The mode string is read in two parts, so "readonly+marking" turns on both. Marking is
    // switched on after the year is shown, which means that the controls already on screen have to
    // follow the change.
    m_cal->ShowYear(mode.startsWith("readonly"));
    m_cal->SetMarkUnchangeableMode(mode.contains("marking"));

    QCheckBox *b = box(2, 2, 6);
    QLabel *l = label(2, 2, 6);
    // A failed QVERIFY leaves the function, so the pointers are not used below when a control is
    // missing.
    QVERIFY(b && l);
    QCOMPARE(l->text(), QString("4 "));
    QCOMPARE(b->isChecked(), bool(selected));
    // A check box normally flips its own tick when clicked. For "marking: free day fixed" the box
    // must nevertheless end unticked, because only Fixed went from 0 to 1. The casts give both
    // branches of the conditional one common pointer type.
    QTest::mouseClick(onLabel ? static_cast<QWidget *>(l) : static_cast<QWidget *>(b), Qt::LeftButton);

    QCOMPARE(m_events, events);
    // The list is empty when no event came, and constFirst needs at least one element.
    if (events)
        QCOMPARE(m_eventArgs.constFirst(), bool(newSelected));
    TYearDays out;
    m_cal->GetYearData(out);
    QCOMPARE(int(out[6][4].Selected), newSelected);
    QCOMPARE(int(out[6][4].Fixed), newFixed);
    // The month's cell holds the marks as well as the year data, so both places are checked; a
    // click has to update them together.
    QCOMPARE(int(m_cal->Months[6]->Cells[2][2].Selected), newSelected);
    QCOMPARE(int(m_cal->Months[6]->Cells[2][2].Fixed), newFixed);
    // The tick always shows the stored choice.
    QCOMPARE(b->isChecked(), bool(newSelected));
    QCOMPARE(m_cal->Months[6]->CellColor(2, 2), colour);
    QCOMPARE(l->palette().color(QPalette::Window), colour);
    QCOMPARE(l->font().bold(), bool(newSelected));
    // Nothing else of the year changed.
    out[6][4] = y[6][4];
    // The clicked day was put back to its old value just above, so all 372 entries can be compared
    // without an exception, including those past the end of a month.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            QCOMPARE(out[m][d].Selected, y[m][d].Selected);
            QCOMPARE(out[m][d].Fixed, y[m][d].Fixed);
        }
}

void TestCalendar::dayOffHasNoBoxAndNoClick()
{
    TYearDays y = freshYear();
    y[6][4].Active = 0;
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(false);
    QVERIFY(!box(2, 2, 6));
    QLabel *l = label(2, 2, 6);
    QVERIFY(l);
    // The label is still there on a day off, so it is clicked in both modes. Neither click may
    // change Selected or Fixed, or report an event.
    QTest::mouseClick(l, Qt::LeftButton);
    m_cal->SetMarkUnchangeableMode(true);
    QTest::mouseClick(l, Qt::LeftButton);
    TYearDays out;
    m_cal->GetYearData(out);
    QCOMPARE(int(out[6][4].Selected), 0);
    QCOMPARE(int(out[6][4].Fixed), 0);
    QCOMPARE(m_events, 0);
    QCOMPARE(m_cal->Months[6]->CellColor(2, 2), QColor(0xFF, 0xFF, 0xFF));
}

void TestCalendar::marksColourOnlyActiveDays_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("bold");
    const QColor day(0xFF, 0xFF, 0xFF);
    QTest::newRow("active, chosen") << 1 << 1 << 0 << QColor(0xFF, 0xFF, 0x00) << true;
    QTest::newRow("active, unchangeable") << 1 << 0 << 1 << QColor(0xC2, 0xFF, 0xAE) << false;
    QTest::newRow("active, chosen, unchangeable") << 1 << 1 << 1 << QColor(0x70, 0xD0, 0x60) << true;
    // In the three day off rows the marks are present in the data, but the cell keeps the plain
    // weekday colour and the label stays unbold.
    QTest::newRow("day off, chosen") << 0 << 1 << 0 << day << false;
    QTest::newRow("day off, unchangeable") << 0 << 0 << 1 << day << false;
    QTest::newRow("day off, chosen, unchangeable") << 0 << 1 << 1 << day << false;
}

// June 2025, Wednesday 4th (column 2, row 2): the cell as painted and its
// label show a chosen or unchangeable mark only on a day that can be chosen.
void TestCalendar::marksColourOnlyActiveDays()
{
    QFETCH(int, active);
    QFETCH(int, selected);
    QFETCH(int, fixed);
    QFETCH(QColor, fill);
    QFETCH(bool, bold);
    TYearDays y = freshYear();
    y[6][4] = TDayState{0, quint8(active), quint8(selected), quint8(fixed)};
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(false);
    TCalendarSelector *june = m_cal->Months[6];
    QCOMPARE(june->CellColor(2, 2), fill);
    QLabel *l = label(2, 2, 6);
    QVERIFY(l);
    QCOMPARE(l->palette().color(QPalette::Window), fill);
    QCOMPARE(l->font().bold(), bold);
    // The month as painted (its grid at the panel's corner), beside the label.
    const QImage painted = m_cal->MonthPanels[6]->grab().toImage();
    // The point (81, 41) lies one pixel inside the cell's top left corner. The label starts 3
    // pixels in and 5 down, so this reads the fill painted by the panel and not the label's own
    // background.
    QCOMPARE(painted.pixelColor(2 * 40 + 1, 2 * 20 + 1), fill);
}

void TestCalendar::entriesPastMonthEndKept()
{
    TYearDays y = freshYear();
    // April has no 31st, so this entry has no cell. The Day value of 77 cannot come from laying
    // out a month and would be lost if the calendar rebuilt the entry instead of keeping it.
    y[4][31] = TDayState{77, 1, 1, 1};
    y[2][30] = TDayState{0, 0, 1, 0};
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(false);
    for (QLabel *l : m_cal->MonthPanels[4]->findChildren<QLabel *>())
        QVERIFY(l->text() != "31 ");
    QCOMPARE(m_cal->MonthPanels[4]->findChildren<QCheckBox *>().size(), 30);
    // Clicking every box of April leaves the 31st alone.
    for (QCheckBox *b : m_cal->MonthPanels[4]->findChildren<QCheckBox *>())
        QTest::mouseClick(b, Qt::LeftButton);
    TYearDays out;
    m_cal->GetYearData(out);
    QCOMPARE(int(out[4][31].Day), 77);
    QCOMPARE(int(out[4][31].Active), 1);
    QCOMPARE(int(out[4][31].Selected), 1);
    QCOMPARE(int(out[4][31].Fixed), 1);
    QCOMPARE(int(out[2][30].Selected), 1);
    QCOMPARE(int(out[4][30].Selected), 1);
    // One event for each of April's 30 boxes; the chosen entry for the 31st adds none.
    QCOMPARE(m_events, 30);
}

void TestCalendar::markWeekDayTicksSundays()
{
    TYearDays y = freshYear();
    y[1][5].Active = 0;   // Sunday 5 January 2025, a day off
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(false);
    // Weekdays count from 1 for Monday to 7 for Sunday, one more than the grid column. The call
    // writes to the year data only, and the boxes follow at RedrawYear. Days off are marked too,
    // which is why 5 January counts as selected below.
    m_cal->MarkWeekDay(7, true);
    // Only the data changed so far.
    QVERIFY(!box(6, 2, 6)->isChecked());
    m_cal->RedrawYear();
    TYearDays out;
    m_cal->GetYearData(out);
    int sundays = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= TCalendarSelector::DaysInMonth(m, m_year); ++d) {
            const bool sunday = QDate(m_year, m, d).dayOfWeek() == 7;
            QCOMPARE(bool(out[m][d].Selected), sunday);
            sundays += sunday;
        }
    // The first Sunday of 2025 is 5 January and the last is 28 December, 51 weeks later, which
    // makes 52.
    QCOMPARE(sundays, 52);
    QVERIFY(box(6, 1, 6)->isChecked());        // 1 June
    QVERIFY(!box(0, 2, 6)->isChecked());       // 2 June
    // 5 January, a day off: ticked in the data, but shown as any Sunday.
    QCOMPARE(m_cal->Months[1]->CellColor(6, 1), QColor(0xFF, 0xDD, 0xDD));
    m_cal->MarkWeekDay(7, false);
    // Read without a redraw, because clearing also takes effect in the data at once.
    m_cal->GetYearData(out);
    QCOMPARE(int(out[6][1].Selected), 0);
}

void TestCalendar::hideFreesDayControls()
{
    m_cal->SetYearData(m_year, freshYear());
    m_cal->ShowYear(false);
    QCOMPARE(m_panel->findChildren<QCheckBox *>().size(), 365);
    QTest::mouseClick(box(2, 2, 6), Qt::LeftButton);
    m_cal->HideYear();
    // Checked straight after HideYear without returning to the event loop, so boxes merely queued
    // for later deletion would still be found here.
    QVERIFY(m_panel->findChildren<QCheckBox *>().isEmpty());
    QVERIFY(!m_panel->isVisible());
    m_cal->ShowYear(false);
    QCOMPARE(m_panel->findChildren<QCheckBox *>().size(), 365);
    // The click made before hiding survives, because the new boxes take their ticks from the year
    // data and not from the freed controls.
    QVERIFY(box(2, 2, 6)->isChecked());
    // Names are unique within each month panel.
    for (int m = 1; m <= 12; ++m) {
        QSet<QString> names;
        for (QObject *o : m_cal->MonthPanels[m]->children())
            if (!o->objectName().isEmpty()) {
                // findChild returns just one match, so with a duplicate name box and label could
                // hand back the wrong control.
                QVERIFY(!names.contains(o->objectName()));
                names.insert(o->objectName());
            }
    }
}

void TestCalendar::readOnlyLabelsTakeNoClick()
{
    TYearDays y = freshYear();
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(true);
    for (QCheckBox *b : m_cal->MonthPanels[3]->findChildren<QCheckBox *>())
        QTest::mouseClick(b, Qt::LeftButton);
    for (QLabel *l : m_cal->MonthPanels[3]->findChildren<QLabel *>())
        QTest::mouseClick(l, Qt::LeftButton);
    TYearDays out;
    m_cal->GetYearData(out);
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(int(out[3][d].Selected), 0);
    QCOMPARE(m_events, 0);
    // Back to normal mode on the next showing.
    m_cal->RedrawYear();
    // RedrawYear keeps the read-only state; only the argument of the next ShowYear changes it.
    QVERIFY(m_cal->ReadOnly);
    m_cal->HideYear();
    m_cal->ShowYear(false);
    QTest::mouseClick(label(2, 2, 6), Qt::LeftButton);
    QCOMPARE(m_events, 1);
}

void TestCalendar::markingModeBelongsToOneCalendar()
{
    QWidget otherPanel;
    // The panel is the parent and deletes this calendar when otherPanel goes out of scope, so
    // there is no delete here.
    auto *other = new TYearCalendarSelector(&otherPanel);
    const TYearDays y = freshYear();
    m_cal->SetYearData(m_year, y);
    m_cal->ShowYear(false);
    other->SetYearData(m_year, y);
    other->ShowYear(false);
    otherPanel.show();

    m_cal->SetMarkUnchangeableMode(true);
    QVERIFY(m_cal->MarkUnchangeableMode());
    QVERIFY(!other->MarkUnchangeableMode());
    QTest::mouseClick(label(2, 2, 6), Qt::LeftButton);
    // The same cell has the same control name in both calendars, so the search has to start from
    // the other calendar's own month panel.
    QTest::mouseClick(other->MonthPanels[6]->findChild<QLabel *>(TCalendarSelector::LabelName(2, 2, 6, m_year),
                                                                 Qt::FindDirectChildrenOnly),
                      Qt::LeftButton);

    TYearDays marked, chosen;
    m_cal->GetYearData(marked);
    other->GetYearData(chosen);
    QCOMPARE(int(marked[6][4].Fixed), 1);
    QCOMPARE(int(marked[6][4].Selected), 0);
    QCOMPARE(int(chosen[6][4].Fixed), 0);
    QCOMPARE(int(chosen[6][4].Selected), 1);

    // Switched off, a click chooses again.
    m_cal->SetMarkUnchangeableMode(false);
    QTest::mouseClick(label(2, 2, 6), Qt::LeftButton);
    m_cal->GetYearData(marked);
    // Choosing the day leaves the mark set earlier in place, so both flags are now 1.
    QCOMPARE(int(marked[6][4].Fixed), 1);
    QCOMPARE(int(marked[6][4].Selected), 1);
}

// Creates the QApplication that widgets need. The .moc include below has to stay, because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
