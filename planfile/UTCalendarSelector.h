#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPainter;
class QWidget;

// One day of the year calendar's data.
struct TDayState
{
    quint8 Day = 0;        // day of the month, 1..31
    quint8 Active = 0;     // 1 = the day can be chosen (gets a check box)
    quint8 Selected = 0;   // 1 = the day is chosen
    quint8 Fixed = 0;      // 1 = the day is marked unchangeable
};

// Days 1..31 of a month; entries past the month's end are kept as given.
struct TMonthDays
{
    std::array<TDayState, 31> Items{};
    TDayState &operator[](int day) { return Items[day - 1]; }
    const TDayState &operator[](int day) const { return Items[day - 1]; }
};

// Months 1..12.
struct TYearDays
{
    std::array<TMonthDays, 12> Items{};
    TMonthDays &operator[](int month) { return Items[month - 1]; }
    const TMonthDays &operator[](int month) const { return Items[month - 1]; }
};

// Font style set: bold, italic, underline, strike-out.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Colours of the calendar; the plan preview paints with the same values.
struct TCalendarColors
{
    QColor EmptyColor{0xFF, 0xFF, 0xFF};
    QColor SundayColor{0xFF, 0xDD, 0xDD};
    QColor SundayFontColor{0x00, 0x00, 0x00};
    TFontStyles SundayFontStyle = 0;
    QColor SaturdayColor{0xDD, 0xDD, 0xFF};
    QColor SaturdayFontColor{0x00, 0x00, 0x00};
    TFontStyles SaturdayFontStyle = 0;
    QColor HeaderColor{0x90, 0xA0, 0xC0};
    QColor HeaderFontColor{0xFF, 0xFF, 0xFF};
    TFontStyles HeaderFontStyle = fsBold;
    QColor DayColor{0xFF, 0xFF, 0xFF};
    QColor DayFontColor{0x00, 0x00, 0x00};
    TFontStyles DayFontStyle = 0;
    QColor ChosenColor{0xFF, 0xFF, 0x00};
    TFontStyles ChosenFontStyle = fsBold;
    QColor FixedColor{0xC2, 0xFF, 0xAE};
    QColor FixedChosenColor{0x70, 0xD0, 0x60};
    QColor TitleColor{0xB0, 0xC0, 0xE0};
    QColor TitleFontColor{0x00, 0x00, 0x00};
    TFontStyles TitleFontStyle = fsBold;
};

using TDayChangeEvent = std::function<void(bool chosen)>;

class TDayGrid;

// One month: a 7 x 7 owner-drawn grid on a month panel, with a label for every
// day cell and a check box for every day that can be chosen.
class TCalendarSelector : public QObject
{
    Q_OBJECT
public:
    explicit TCalendarSelector(QWidget *monthPanel);
    ~TCalendarSelector() override;

    void ShowMonth(bool readOnly);
    void HideMonth();
    void SetMonthData(int month, int year, const TMonthDays &days);
    void GetMonthData(TMonthDays &days) const;
    static int DaysInMonth(int month, int year);
    // weekday 1 = Monday .. 7 = Sunday; the screen follows at the next layout.
    void MarkWeekDay(int weekday, bool value);

    // The colour a week cell (column 0..6, row 0..6) is filled with now.
    QColor CellColor(int column, int row) const;
    QRect CellRect(int column, int row) const;

    QWidget *HostPanel = nullptr;
    TDayGrid *DayGrid = nullptr;
    TDayState Cells[7][7] = {};   // [column][row]; row 0 (weekday names) unused
    TMonthDays Days;
    int Month = 0;
    int Year = 0;
    bool ReadOnly = false;
    // While set, a click on a day toggles its unchangeable mark instead of
    // choosing it; the year calendar sets it for all its months.
    bool MarkUnchangeableMode = false;
    TCalendarColors Colors;
    TDayChangeEvent OnDayChange;

    // Named per-day controls: "l"/"c" + column + row + month + year.
    static QString LabelName(int column, int row, int month, int year);
    static QString BoxName(int column, int row, int month, int year);

private:
    friend class TDayGrid;
    friend class TDayLabel;
    void LayoutMonth();
    void FreeDayControls();
    void UpdateDayControls();
    void DrawCell(QPainter &painter, int column, int row, const QRect &r);
    void DayLabelClick(int column, int row);
    void DayBoxClick(int column, int row, bool ticked);
    void DefaultDayChange(bool) {}

    QPointer<QLabel> m_labels[7][7];
    QPointer<QCheckBox> m_boxes[7][7];
    int m_inClick = 0;
};

// The twelve months of a year on the form's panel (panelCalendar).
class TYearCalendarSelector : public QObject
{
    Q_OBJECT
public:
    explicit TYearCalendarSelector(QWidget *hostPanel);
    ~TYearCalendarSelector() override;

    void ShowYear(bool readOnly);
    void HideYear();
    void RedrawYear();
    void SetYearData(int year, const TYearDays &days);
    void GetYearData(TYearDays &days) const;
    void MarkWeekDay(int weekday, bool value);
    // While on (only the leave editors switch it on), a click on a day
    // toggles its unchangeable mark instead of choosing it.
    void SetMarkUnchangeableMode(bool on);
    bool MarkUnchangeableMode() const { return m_markUnchangeable; }

    QWidget *HostPanel = nullptr;
    std::array<TCalendarSelector *, 13> Months{};   // 1..12
    std::array<QFrame *, 13> MonthPanels{};         // 1..12
    std::array<QLabel *, 13> MonthTitles{};         // 1..12
    bool ReadOnly = false;
    TDayChangeEvent OnDayChange;
    TCalendarColors Colors;

    static QString MonthName(int month);

private:
    void DefaultDayChange(bool) {}
    bool m_markUnchangeable = false;
};
