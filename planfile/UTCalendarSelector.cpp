/*
 * Shows a year of months whose days can be chosen or marked unchangeable. SetYearData gives each
 * month its days; ShowYear makes each month place them in Cells by weekday and week, with a label
 * per day and a check box per active day over a painted grid. A click on either control ends in
 * DayBoxClick, which changes Cells, used for drawing, and Days, returned by GetYearData, together.
 * New data does not redraw anything, so call SetYearData before ShowYear, or RedrawYear after a
 * change.
 */
#include "planfile/UTCalendarSelector.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kColumnWidth = 40;
constexpr int kRowHeight = 20;

// Monday comes first, so column = QDate::dayOfWeek() - 1; columns 5 and 6 are the weekend.
const char16_t *const kWeekDays[7] = {u"Pn", u"Wt", u"Śr", u"Cz", u"Pt", u"Sb", u"Nd"};

// Each attribute is set on or off, so a bold base font loses its bold when s lacks fsBold.
QFont styledFont(QFont f, TFontStyles s)
{
    f.setBold(s & fsBold);
    f.setItalic(s & fsItalic);
    f.setUnderline(s & fsUnderline);
    f.setStrikeOut(s & fsStrikeOut);
    return f;
}

void setBackground(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // Without this a child widget does not paint its own Window colour and the parent shows
    // through.
    w->setAutoFillBackground(true);
}

} // namespace

// The month's grid: paints backgrounds and weekday names only; the per-day
// controls lie on the month panel above it.
class TDayGrid : public QWidget
{
public:
    TDayGrid(TCalendarSelector *owner, QWidget *parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column)
                m_owner->DrawCell(painter, column, row, m_owner->CellRect(column, row));
    }

private:
    TCalendarSelector *m_owner;
};

// The day number over a cell; a click toggles the day like its box.
class TDayLabel : public QLabel
{
public:
    TDayLabel(TCalendarSelector *owner, int column, int row, QWidget *parent)
        : QLabel(parent), m_owner(owner), m_column(column), m_row(row)
    {
    }
    bool Clickable = false;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Only a release inside the label counts, so dragging off it before letting go abandons
        // the click, as with a button.
        if (Clickable && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_owner->DayLabelClick(m_column, m_row);
        else
            QLabel::mouseReleaseEvent(e);
    }

private:
    TCalendarSelector *m_owner;
    int m_column;
    int m_row;
};

// ---------------------------------------------------------------------------

TCalendarSelector::TCalendarSelector(QWidget *monthPanel) : QObject(monthPanel), HostPanel(monthPanel)
{
    // Until SetMonthData is called every day is inactive, so none would get a check box.
    for (int d = 1; d <= 31; ++d)
        Days[d] = TDayState{quint8(d), 0, 0, 0};
    OnDayChange = [this](bool chosen) { DefaultDayChange(chosen); };

    // The grid is created before any day control, and newer siblings are stacked on top, so labels
    // and boxes stay above it.
    DayGrid = new TDayGrid(this, monthPanel);
    DayGrid->setObjectName(QStringLiteral("DayGrid"));
    DayGrid->setGeometry(0, 0, 290, 147);
    DayGrid->hide();
}

TCalendarSelector::~TCalendarSelector()
{
    // The labels and boxes belong to HostPanel and would outlive this object, while the labels
    // keep a pointer to it.
    FreeDayControls();
    delete DayGrid;
}

QString TCalendarSelector::LabelName(int column, int row, int month, int year)
{
    // For column 2, row 1 of March 2024 this gives "l2132024".
    return QStringLiteral("l%1%2%3%4").arg(column).arg(row).arg(month).arg(year);
}

QString TCalendarSelector::BoxName(int column, int row, int month, int year)
{
    return QStringLiteral("c%1%2%3%4").arg(column).arg(row).arg(month).arg(year);
}

int TCalendarSelector::DaysInMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    // Any month not listed above is counted as February: 29 days in 2024 and 2000, 28 in 2023 and
    // 1900.
    default:
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    }
}

void TCalendarSelector::SetMonthData(int month, int year, const TMonthDays &days)
{
    Month = month;
    Year = year;
    Days = days;
}

void TCalendarSelector::GetMonthData(TMonthDays &days) const
{
    days = Days;
}

// Changes Selected in Days only, for active and inactive days alike, and leaves Fixed alone. Cells
// keeps the old values until LayoutMonth copies Days again, and OnDayChange is not called, so a
// caller that counts chosen days must recount.
void TCalendarSelector::MarkWeekDay(int weekday, bool value)
{
    const int n = DaysInMonth(Month, Year);
    for (int d = 1; d <= n; ++d) {
        // An unset month or year gives an invalid date, and then nothing is marked.
        const QDate date(Year, Month, d);
        if (date.isValid() && date.dayOfWeek() == weekday)
            Days[d].Selected = value ? 1 : 0;
    }
}

QRect TCalendarSelector::CellRect(int column, int row) const
{
    return QRect(column * kColumnWidth, row * kRowHeight, kColumnWidth, kRowHeight);
}

void TCalendarSelector::ShowMonth(bool readOnly)
{
    ReadOnly = readOnly;
    LayoutMonth();
    DayGrid->show();
    HostPanel->show();
}

void TCalendarSelector::HideMonth()
{
    DayGrid->hide();
    HostPanel->hide();
    FreeDayControls();
}

// Removes the day controls of the last layout. The stored pointers are cleared first, so nothing
// can reach a control that is on its way out.
void TCalendarSelector::FreeDayControls()
{
    for (int column = 0; column < 7; ++column)
        for (int row = 1; row < 7; ++row) {
            QWidget *ws[2] = {m_labels[column][row].data(), m_boxes[column][row].data()};
            m_labels[column][row] = nullptr;
            m_boxes[column][row] = nullptr;
            for (QWidget *w : ws) {
                if (!w)
                    continue;
                if (m_inClick) {
                    // A handler run from this very box may not delete it.
                    w->hide();
                    // The old control lives on until the event loop runs again; without its name,
                    // a lookup by name finds the new control instead.
                    w->setObjectName(QString());
                    w->deleteLater();
                } else {
                    delete w;
                }
            }
        }
}

// Rebuilds Cells from Days and makes new controls for them. Rows 1 to 6 hold 42 cells, enough for
// the longest case: a 31-day month starting on Sunday ends at k = 36, which is row 6, column 1.
void TCalendarSelector::LayoutMonth()
{
    FreeDayControls();
    const QDate first(Year, Month, 1);
    const int w = first.isValid() ? first.dayOfWeek() : 1;
    const int n = DaysInMonth(Month, Year);
    for (int k = 0; k < 42; ++k) {
        const int row = 1 + k / 7;
        const int column = k % 7;
        // The first day must land in column w - 1. With a month starting on Wednesday, w is 3: k =
        // 0 gives -1 and k = 1 gives 0, both empty, and k = 2 gives day 1.
        const int d = k + 2 - w;
        if (d >= 1 && d <= n)
            Cells[column][row] = TDayState{quint8(d), Days[d].Active, Days[d].Selected, Days[d].Fixed};
        else
            Cells[column][row] = TDayState{};
    }

    // The per-day controls are made here, once per showing, never while painting.
    const QPoint g = DayGrid->pos();
    for (int row = 1; row < 7; ++row)
        for (int column = 0; column < 7; ++column) {
            const TDayState &cell = Cells[column][row];
            if (cell.Day == 0)
                continue;
            const QRect r = CellRect(column, row);
            auto *label = new TDayLabel(this, column, row, HostPanel);
            label->setObjectName(LabelName(column, row, Month, Year));
            // In a cell 40 wide the number takes x 3 to 24 and the box starts at 25, so the two do
            // not overlap.
            label->setGeometry(g.x() + r.left() + 3, g.y() + r.top() + 5, r.width() - 18, 13);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setText(QString::number(cell.Day) + u' ');
            m_labels[column][row] = label;
            if (cell.Active) {
                auto *box = new QCheckBox(HostPanel);
                box->setObjectName(BoxName(column, row, Month, Year));
                // Nearest integer to (height - 7) / 2, halves to even: 6 for 20.
                const int top = int(std::nearbyint((r.height() - 7) / 2.0));
                box->setGeometry(g.x() + r.left() + r.width() - 15, g.y() + r.top() + top, 13, 13);
                box->setFocusPolicy(Qt::NoFocus);
                box->setChecked(cell.Selected);
                // clicked, unlike toggled, is not raised by setChecked, so UpdateDayControls can
                // set the ticks without coming back to DayBoxClick.
                connect(box, &QCheckBox::clicked, this,
                        [this, column, row](bool ticked) { DayBoxClick(column, row, ticked); });
                m_boxes[column][row] = box;
            }
        }
    // Colours the new controls and shows them; a widget added to a panel that is already visible
    // stays hidden until show() is called.
    UpdateDayControls();
}

// Gives one fill for both the grid and the label above it, so the number blends into its cell.
// Weekend columns keep their colour even where there is no day. An active Saturday that is chosen
// and fixed gets FixedChosenColor; an inactive one stays SaturdayColor whatever its marks.
QColor TCalendarSelector::CellColor(int column, int row) const
{
    if (row == 0)
        return Colors.HeaderColor;
    const TDayState &cell = Cells[column][row];
    QColor fill;
    if (column == 5)
        fill = Colors.SaturdayColor;
    else if (column == 6)
        fill = Colors.SundayColor;
    else
        fill = cell.Day ? Colors.DayColor : Colors.EmptyColor;
    // Only a day that can be chosen shows its chosen and unchangeable marks.
    if (cell.Day == 0 || !cell.Active)
        return fill;
    if (cell.Selected)
        fill = Colors.ChosenColor;
    if (cell.Fixed)
        fill = cell.Selected ? Colors.FixedChosenColor : Colors.FixedColor;
    return fill;
}

// Brings the existing controls in line with Cells without creating or deleting any, so it can run
// inside a click on one of them.
void TCalendarSelector::UpdateDayControls()
{
    for (int row = 1; row < 7; ++row)
        for (int column = 0; column < 7; ++column) {
            const TDayState &cell = Cells[column][row];
            // The cast holds because LayoutMonth fills m_labels with TDayLabel objects only.
            auto *label = static_cast<TDayLabel *>(m_labels[column][row].data());
            if (!label)
                continue;
            QColor fontColor = Colors.DayFontColor;
            TFontStyles style = Colors.DayFontStyle;
            if (column == 5) {
                fontColor = Colors.SaturdayFontColor;
                style = Colors.SaturdayFontStyle;
            } else if (column == 6) {
                fontColor = Colors.SundayFontColor;
                style = Colors.SundayFontStyle;
            }
            // The chosen style replaces the weekday or weekend style, but the font colour stays
            // that of the column.
            if (cell.Active && cell.Selected)
                style = Colors.ChosenFontStyle;
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, fontColor);
            label->setPalette(pal);
            setBackground(label, CellColor(column, row));
            label->setFont(styledFont(HostPanel->font(), style));
            label->Clickable = cell.Active && !ReadOnly;
            label->show();
            if (QCheckBox *box = m_boxes[column][row]) {
                box->setChecked(cell.Selected);   // setChecked raises no click
                box->show();
            }
        }
    DayGrid->update();
}

void TCalendarSelector::DrawCell(QPainter &painter, int column, int row, const QRect &r)
{
    painter.fillRect(r, CellColor(column, row));
    if (row == 0) {
        painter.setFont(styledFont(HostPanel->font(), Colors.HeaderFontStyle));
        painter.setPen(Colors.HeaderFontColor);
        painter.drawText(r, Qt::AlignCenter, QString::fromUtf16(kWeekDays[column]));
    }
}

// Going through the box flips its tick and raises clicked, so label and box share DayBoxClick. A
// day that is not active has no box, and nothing happens.
void TCalendarSelector::DayLabelClick(int column, int row)
{
    // Exactly as a click on the day's box.
    if (QCheckBox *box = m_boxes[column][row])
        box->click();
}

// Handles a click after the box has already flipped its own tick; ticked is that new state.
void TCalendarSelector::DayBoxClick(int column, int row, bool ticked)
{
    // While this is above 0, FreeDayControls postpones deletion, so an OnDayChange handler may
    // redraw the month from inside the click.
    ++m_inClick;
    TDayState &cell = Cells[column][row];
    const int d = cell.Day;
    // A read-only calendar takes no change of either kind.
    if (!ReadOnly && d >= 1 && d <= 31) {
        if (MarkUnchangeableMode) {
            // Flips 0 and 1 in both copies. Selected is not changed, so the tick goes back to
            // where it was.
            cell.Fixed ^= 1;
            Days[d].Fixed ^= 1;
        } else {
            // The handler runs before the new state is stored, so GetMonthData called from it
            // still returns the old one.
            if (OnDayChange)
                OnDayChange(ticked);
            cell.Selected = ticked ? 1 : 0;
            Days[d].Selected = ticked ? 1 : 0;
        }
    }
    // Puts the tick back from the stored state where it did not change.
    UpdateDayControls();
    --m_inClick;
}

// ---------------------------------------------------------------------------

QString TYearCalendarSelector::MonthName(int month)
{
    static const char16_t *const names[12] = {u"Styczeń", u"Luty", u"Marzec", u"Kwiecień",
                                              u"Maj", u"Czerwiec", u"Lipiec", u"Sierpień",
                                              u"Wrzesień", u"Październik", u"Listopad", u"Grudzień"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

TYearCalendarSelector::TYearCalendarSelector(QWidget *hostPanel) : QObject(hostPanel), HostPanel(hostPanel)
{
    OnDayChange = [this](bool chosen) { DefaultDayChange(chosen); };
    for (int m = 1; m <= 12; ++m) {
        // Four months to a row: June, m = 6, gives c = 1 and r = 1, so its panel stands at (303,
        // 199) with the title 17 pixels above it.
        const int c = (m - 1) % 4;
        const int r = (m - 1) / 4;
        auto *panel = new QFrame(hostPanel);
        panel->setObjectName(QStringLiteral("MonthPanel%1").arg(m));
        panel->setGeometry(295 * c + 8, 173 * r + 26, 286, 147);
        panel->show();
        MonthPanels[m] = panel;

        auto *title = new QLabel(MonthName(m), hostPanel);
        title->setObjectName(QStringLiteral("MonthTitle%1").arg(m));
        title->setGeometry(panel->x(), panel->y() - 17, 286, 17);
        title->setAlignment(Qt::AlignCenter);
        setBackground(title, Colors.TitleColor);
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, Colors.TitleFontColor);
        title->setPalette(pal);
        title->setFont(styledFont(title->font(), Colors.TitleFontStyle));
        title->show();
        MonthTitles[m] = title;

        auto *month = new TCalendarSelector(panel);
        // This is a copy taken once; a later change to the year's Colors does not reach the months
        // by itself.
        month->Colors = Colors;
        Months[m] = month;
    }
}

TYearCalendarSelector::~TYearCalendarSelector()
{
    for (int m = 1; m <= 12; ++m) {
        // The month is a child of its panel and must go first; deleting the panel would delete it
        // too and leave Months[m] dangling.
        delete Months[m];
        delete MonthTitles[m];
        delete MonthPanels[m];
    }
}

void TYearCalendarSelector::ShowYear(bool readOnly)
{
    ReadOnly = readOnly;
    HostPanel->show();
    for (int m = 1; m <= 12; ++m) {
        // The handler is copied to the months here, so one assigned later takes effect at the next
        // ShowYear.
        Months[m]->OnDayChange = OnDayChange;
        Months[m]->ShowMonth(readOnly);
    }
}

void TYearCalendarSelector::HideYear()
{
    HostPanel->hide();
    for (int m = 1; m <= 12; ++m)
        Months[m]->HideMonth();
}

// Makes the months lay out their stored days again, which brings changes such as MarkWeekDay to
// the screen with ReadOnly as it was.
void TYearCalendarSelector::RedrawYear()
{
    HideYear();
    ShowYear(ReadOnly);
}

void TYearCalendarSelector::SetYearData(int year, const TYearDays &days)
{
    for (int m = 1; m <= 12; ++m)
        Months[m]->SetMonthData(m, year, days[m]);
}

void TYearCalendarSelector::GetYearData(TYearDays &days) const
{
    for (int m = 1; m <= 12; ++m)
        Months[m]->GetMonthData(days[m]);
}

void TYearCalendarSelector::MarkWeekDay(int weekday, bool value)
{
    for (int m = 1; m <= 12; ++m)
        Months[m]->MarkWeekDay(weekday, value);
}

// Needs no redraw: DayBoxClick reads the flag at each click.
void TYearCalendarSelector::SetMarkUnchangeableMode(bool on)
{
    m_markUnchangeable = on;
    for (int m = 1; m <= 12; ++m)
        Months[m]->MarkUnchangeableMode = on;
}
