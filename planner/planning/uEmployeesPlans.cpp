/*
 * Presents one year's leave plan as a grid with a row per employee and a column per day, and
 * offers a team filter, approval, CSV export and a way into the leave editor. BuildList is the
 * centre: it reads the plan from the database, turns integer dates into day-of-year indices, fills
 * Plans and DayTable and hands copies to the model. The view and its frozen twin share that model,
 * and the delegate paints from its roles. The CSV sheet comes from Plans and DayTable, not from
 * the model, so the two agree because BuildList fills both together. SetPlan must come before
 * showing, as showEvent builds from the year and team it stores.
 */
#include "planner/planning/uEmployeesPlans.h"

#include "dates/uDefinicje.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uKXExportToCSV.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uDataBase.h"
#include "foundation/uFormTools.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/ui/uTeamsModel.h"

#include "planner/planning/uEditCalendar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TfEmployeesPlans *fEmployeesPlans = nullptr;

namespace {

// Colours of the grid.
const QColor SundayColor(0xFF, 0xDD, 0xDD);
const QColor SaturdayColor(0xDD, 0xDD, 0xFF);
const QColor DayColor(0xFF, 0xFF, 0xFF);
const QColor DayFontColor(0x00, 0x00, 0x00);
const QColor HeaderColor(0x90, 0xA0, 0xC0);
const QColor HeaderFontColor(0xFF, 0xFF, 0xFF);
const QColor ChosenColor(0xFF, 0xFF, 0x00);
const QColor FixedColor(0x00, 0xFF, 0x00);
const QColor FreeDayFrame(0x80, 0x80, 0x80);
const QColor FreeDayFill(0xDD, 0xDD, 0xDD);
const QColor FreeDaySaturdayFont(0xAA, 0xAA, 0xCC);
const QColor FreeDaySundayFont(0xDD, 0xBB, 0xBB);
const QColor GridBackground(0xC0, 0xD0, 0xF0);

constexpr int DefaultColumnWidth = 45;
constexpr int RowHeight = 17;
// Pixel widths in the order of the columns: employee, entitlement, days left, editor icon. They
// are what LayoutColumns asks for and what FrozenWidth falls back on, 337 in total.
constexpr int FixedWidths[TEmployeesPlansModel::FixedColumns] = {200, 60, 55, 22};

// Qt has no year 0, which is what PlanYear holds until SetPlan is called, so an invalid year
// counts as 365 days instead of giving a zero length.
int DaysInYear(int year)
{
    return QDate(year, 1, 1).isValid() ? QDate(year, 1, 1).daysInYear() : 365;
}

// The day of the year of an integer date of year; 0 when it is no real date
// of that year (such values are never used as indices).
int DayIndex(int value, int year)
{
    if (IntDateYear(value) != year)
        return 0;
    // QDate does the leap-year arithmetic: 1 March is day 60 in a common year and day 61 in a leap
    // year, while 31 April is invalid and ends as 0.
    const QDate d(year, IntDateMonth(value), IntDateDay(value));
    return d.isValid() ? d.dayOfYear() : 0;
}

QFont CellFont(bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

// A day column wide enough for the widest of its titles ("30 Paź").
int DayColumnWidth(const QFontMetrics &fm)
{
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
        widest = std::max(widest, fm.horizontalAdvance(QStringLiteral("30 ") + TEmployeesPlansModel::MonthShortName(m)));
    // Ten pixels of padding with 45 as the floor: a widest title of 30 pixels gives 45, one of 52
    // gives 62.
    return std::max(DefaultColumnWidth, widest + 10);
}

} // namespace

// --- THolidayPlans ---

int THolidayPlans::IndexOfEmployee(const QString &id) const
{
    // An unknown id gives -1, which must be tested before the result is passed to At.
    return FIndex.value(id, -1);
}

void THolidayPlans::AddPlan(const TEmployeePlan &record)
{
    if (FIndex.contains(record.IDEMPLOYEE))
        return;
    // The size before the append is the position the record is about to take. Appending first
    // would leave the stored positions one too high.
    FIndex.insert(record.IDEMPLOYEE, int(FPlans.size()));
    FPlans.append(record);
}

// --- the model ---

TEmployeesPlansModel::TEmployeesPlansModel(QObject *parent) : QAbstractTableModel(parent)
{
}

// Takes copies of the tables, so later changes to the form's Plans or DayTable show up only after
// another Reset. The begin/end pair makes attached views drop their old indexes, and its
// modelReset signal also triggers TFrozenPlanView::LayoutColumns.
void TEmployeesPlansModel::Reset(int year, const std::array<quint8, 367> &dayTable, const THolidayPlans &plans)
{
    beginResetModel();
    FYear = year;
    // The leading :: is needed: inside the class the member DaysInYear(), which takes no argument,
    // hides the free function.
    FDays = ::DaysInYear(year);
    FDayTable = dayTable;
    FRows.clear();
    FRows.reserve(plans.Count());
    for (int i = 0; i < plans.Count(); ++i)
        FRows.append(plans.At(i));
    const QDate first(year, 1, 1);
    // Weekdays are worked out once here, because data() needs one for each day cell it is asked
    // about. Index 1 is 1 January; 366 entries are filled in a leap year, which the 367 elements
    // just hold. An invalid year falls back to Monday.
    for (int d = 1; d <= FDays; ++d)
        FWeekday[d] = first.isValid() ? first.addDays(d - 1).dayOfWeek() : 1;
    endResetModel();
}

int TEmployeesPlansModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent must report none.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TEmployeesPlansModel::columnCount(const QModelIndex &parent) const
{
    // There are no columns before the first Reset. After it a common year gives 365 + 4 = 369, and
    // data() and headerData() take their bounds from here.
    return parent.isValid() || FYear == 0 ? 0 : FDays + FixedColumns;
}

QString TEmployeesPlansModel::MonthShortName(int month)
{
    // Some names hold letters outside ASCII, hence fromUtf8. A month outside 1..12 gives an empty
    // string.
    static const char *const names[] = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze",
                                        "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString TEmployeesPlansModel::WeekdayShortName(int isoWeekday)
{
    static const char *const names[] = {"Pn", "Wt", "Śr", "Cz", "Pt", "Sb", "Nd"};
    return isoWeekday >= 1 && isoWeekday <= 7 ? QString::fromUtf8(names[isoWeekday - 1]) : QString();
}

// The order of the tests is the precedence: a day off hides both a chosen and a fixed mark on the
// same day. On a working day the two marks combine, so fixed and chosen gives ChosenFixed, while
// fixed alone gives Fixed.
TEmployeesPlansModel::TDayKind TEmployeesPlansModel::Kind(const TEmployeePlan &p, int day) const
{
    if (FDayTable[day] == 0)
        return DayOff;
    if (p.SelectedDays[day])
        return p.FixedDays[day] ? ChosenFixed : Chosen;
    return p.FixedDays[day] ? Fixed : Working;
}

QVariant TEmployeesPlansModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FRows.size() || index.column() >= columnCount())
        return {};
    const TEmployeePlan &p = FRows.at(index.row());
    const int c = index.column();
    if (c < FixedColumns) {
        switch (role) {
        case Qt::DisplayRole:
            switch (c) {
            case 0: return p.NAME + u' ' + p.SURNAME + QStringLiteral(" (") + p.IDEMPLOYEE + u')';
            // This year's entitlement with last year's days in brackets, as in "26 (4)".
            // BuildSheet writes the same format, so change both together.
            case 1: return QString::number(p.THISYEARDAYS) + QStringLiteral(" (") + QString::number(p.LASTYEARDAYS) + u')';
            case 2: return QString::number(p.DaysLeft);
            // The icon column has no text; the delegate recognises it by its number and draws the
            // picture.
            default: return QString();
            }
        case Qt::BackgroundRole: return HeaderColor;
        case Qt::ForegroundRole: return HeaderFontColor;
        case Qt::FontRole: return CellFont(true);
        case Qt::TextAlignmentRole:
            return c == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
        default: return {};
        }
    }
    // Turns a column into a day of the year: column 4 is day 1 and column 368 is day 365. The
    // fixed columns have returned above, so the day is at least 1.
    const int day = c - FixedColumns + 1;
    const int weekday = FWeekday[day];
    const TDayKind kind = Kind(p, day);
    switch (role) {
    case Qt::DisplayRole: return WeekdayShortName(weekday);
    // Hands the delegate the kind itself, since the colours alone cannot tell ChosenFixed from
    // Fixed.
    case DayKindRole: return int(kind);
    case Qt::BackgroundRole:
        switch (kind) {
        case DayOff: return FreeDayFill;
        case Chosen: return ChosenColor;
        // Both fixed kinds share one green; the picture and the bold font mark the one that is
        // also chosen.
        case ChosenFixed:
        case Fixed: return FixedColor;
        // The weekend tints appear just for Saturdays and Sundays that DayTable counts as working;
        // the others have already become DayOff.
        case Working: return weekday == 7 ? SundayColor : weekday == 6 ? SaturdayColor : DayColor;
        }
        return {};
    case Qt::ForegroundRole:
        if (kind == DayOff)
            return weekday == 6 ? FreeDaySaturdayFont : weekday == 7 ? FreeDaySundayFont : DayFontColor;
        return DayFontColor;
    case Qt::FontRole: return CellFont(kind == DayOff || kind == Chosen || kind == ChosenFixed);
    default: return {};
    }
}

QVariant TEmployeesPlansModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range go to the base class. This also covers the model
    // before its first Reset, when there are no sections, so FYear is a real setting below.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        switch (section) {
        case 0: return QStringLiteral("Nazwisko pracownika");
        case 1: return QString::fromUtf8("Należny");
        case 2: return QStringLiteral("Pozost.");
        case 3: return QString();
        default: {
            // Section 4 adds nothing and is 1 January. Section 63 adds 59 days, which is 1 March
            // in a common year and 29 February in a leap year.
            const QDate d = QDate(FYear, 1, 1).addDays(section - FixedColumns);
            return QString::number(d.day()) + u' ' + MonthShortName(d.month());
        }
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// --- the delegate ---

TEmployeesPlansDelegate::TEmployeesPlansDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

namespace {
// Prepares a transparent 12 x 12 pixmap whose painter already has fill as its brush, then lets
// draw add the shape. The callback sets its own pen.
QPixmap Picture(const QColor &fill, const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    draw(p);
    return pm;
}
} // namespace

QPixmap TEmployeesPlansDelegate::EditorIcon()
{
    // Static inside the function, so the pixmap is made on the first call. A QPixmap needs the
    // running GUI application, which a global would be built ahead of.
    static const QPixmap pm = Picture(Qt::white, [](QPainter &p) {
        p.setPen(QColor(0x30, 0x30, 0x60));
        p.drawRect(1, 2, 10, 9);
        p.fillRect(2, 3, 9, 2, QColor(0xC0, 0x30, 0x30));
        p.drawLine(3, 7, 9, 7);
        p.drawLine(3, 9, 7, 9);
    });
    return pm;
}

QPixmap TEmployeesPlansDelegate::FreeDayIcon()
{
    static const QPixmap pm = Picture(QColor(0xAA, 0xAA, 0xAA), [](QPainter &p) {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawLine(2, 2, 9, 9);
        p.drawLine(9, 2, 2, 9);
    });
    return pm;
}

QPixmap TEmployeesPlansDelegate::SelectedIcon()
{
    static const QPixmap pm = Picture(QColor(0xE0, 0x90, 0x00), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.drawEllipse(2, 2, 8, 8);
    });
    return pm;
}

QPixmap TEmployeesPlansDelegate::SelectedFixedIcon()
{
    static const QPixmap pm = Picture(QColor(0x00, 0x80, 0x00), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.drawRect(2, 2, 8, 8);
    });
    return pm;
}

// Draws the whole cell itself from the model's roles and does not call the base class, so no
// selection or focus marking appears. It serves both the scrolling and the frozen view, whose
// cells differ just by column number.
void TEmployeesPlansDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QRect r = option.rect;
    painter->save();
    const QColor fill = index.data(Qt::BackgroundRole).value<QColor>();
    painter->fillRect(r, fill);
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    const int c = index.column();
    if (c < TEmployeesPlansModel::FixedColumns) {
        if (c == 3) {
            const QPixmap pm = EditorIcon();
            // Centres the picture vertically: in a 17 pixel row a 12 pixel picture starts (17 -
            // 12) / 2 = 2 pixels down.
            painter->drawPixmap(r.left() + 3, r.top() + (r.height() - pm.height()) / 2, pm);
        } else if (c == 0) {
            painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              index.data(Qt::DisplayRole).toString());
        } else {
            painter->drawText(r, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        }
        // This early exit needs its own restore to balance the save at the top; without it the
        // font and pen would leak into the next cell.
        painter->restore();
        return;
    }
    const auto kind = TEmployeesPlansModel::TDayKind(index.data(TEmployeesPlansModel::DayKindRole).toInt());
    QPixmap pm;
    if (kind == TEmployeesPlansModel::DayOff) {
        // The inner save keeps the font colour chosen above: the frame changes the pen, and the
        // weekday text below still has to use the old one.
        painter->save();
        painter->setPen(FreeDayFrame);
        painter->setBrush(Qt::NoBrush);
        // Moves the top left corner out by one pixel; drawRect puts the right and bottom lines one
        // pixel past the cell as well, so the frame runs around the cell and not over its
        // contents.
        painter->drawRect(r.adjusted(-1, -1, 0, 0));
        painter->restore();
        pm = FreeDayIcon();
    } else if (kind == TEmployeesPlansModel::Chosen) {
        pm = SelectedIcon();
    } else if (kind == TEmployeesPlansModel::ChosenFixed) {
        pm = SelectedFixedIcon();
    }
    // Working and Fixed set no picture and reach this with a null pixmap.
    if (!pm.isNull())
        painter->drawPixmap(r.left() + 5, r.top() + (r.height() - pm.height()) / 2, pm);
    // The text starts at 26 whether or not there is a picture, so weekdays line up down a column.
    // A picture covers pixels 5 to 16, and at the least width of 45 the text has 19 left.
    painter->drawText(QRect(r.left() + 26, r.top() + 2, r.width() - 26, r.height() - 2), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// --- the grid with its frozen columns ---

TFrozenPlanView::TFrozenPlanView(QWidget *parent) : QTableView(parent)
{
    FFrozen = new QTableView(this);
    FFrozen->setObjectName(QStringLiteral("DrawGridFixed"));
    // Both views get identical settings because they must look like one grid: a different row
    // height, font or scroll mode would put the frozen names out of step with their days.
    for (QTableView *v : {static_cast<QTableView *>(this), FFrozen}) {
        v->setSelectionMode(QAbstractItemView::NoSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->verticalHeader()->hide();
        v->setWordWrap(false);   // one line a row: long names end in "…"
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The minimum is brought down to the row height too, so that a style's larger minimum does
        // not stand in the way of rows this low.
        v->verticalHeader()->setMinimumSectionSize(RowHeight);
        v->verticalHeader()->setDefaultSectionSize(RowHeight);
        // Titles in bold Arial; set as the header's font so that the
        // columns can be measured for it.
        QFont titles = v->horizontalHeader()->font();
        titles.setFamily(QStringLiteral("Arial"));
        titles.setBold(true);
        v->horizontalHeader()->setFont(titles);
        // Day columns keep this default width, and VisibleDayColumns divides by it. Giving single
        // day columns their own width would break that count.
        v->horizontalHeader()->setDefaultSectionSize(DayColumnWidth(v->horizontalHeader()->fontMetrics()));
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setHighlightSections(false);
        // Pixel scrolling is what lets ShowFirstColumn and moveCursor treat scroll bar values as
        // pixel distances.
        v->setHorizontalScrollMode(ScrollPerPixel);
        v->setVerticalScrollMode(ScrollPerPixel);
        v->setStyleSheet(QStringLiteral("QTableView { background-color: #C0D0F0; gridline-color: #808080; }"
                                        "QHeaderView::section { background-color: #90A0C0; color: #FFFFFF;"
                                        " border: 1px solid #808080; }"));
    }
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the frozen view above the scrolling viewport, so the day columns slide beneath it.
    viewport()->stackUnder(FFrozen);
    // The two vertical bars drive each other. This does not loop, because a slider emits
    // valueChanged just when its value really changes.
    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFrozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void TFrozenPlanView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    FFrozen->setModel(model);
    // setModel gives a view a selection model of its own, so sharing the main view's has to come
    // after both setModel calls.
    FFrozen->setSelectionModel(selectionModel());
    // A reset can change the number of columns, from 0 to 369 or from 369 to 370, so widths and
    // hidden columns are applied again afterwards.
    connect(model, &QAbstractItemModel::modelReset, this, &TFrozenPlanView::LayoutColumns);
    LayoutColumns();
}

void TFrozenPlanView::LayoutColumns()
{
    if (!model())
        return;
    const int n = model()->columnCount();
    for (int c = 0; c < TEmployeesPlansModel::FixedColumns && c < n; ++c) {
        kxw::SetColumnWidth(this, c, FixedWidths[c]);
        // Copies the width the main view ended up with, not the designed one, so the frozen
        // columns cover exactly those beneath them.
        FFrozen->setColumnWidth(c, columnWidth(c));
    }
    // Runs over the whole column range so that the fixed columns are shown as well as the day
    // columns hidden.
    for (int c = 0; c < n; ++c)
        FFrozen->setColumnHidden(c, c >= TEmployeesPlansModel::FixedColumns);
    UpdateFrozenGeometry();
}

int TFrozenPlanView::FrozenWidth() const
{
    // The frozen columns as laid out: wider than designed where the font
    // needs it.
    int w = 0;
    // Before the first Reset the model has no columns to measure, so the designed widths stand in.
    for (int c = 0; c < TEmployeesPlansModel::FixedColumns; ++c)
        w += model() && c < model()->columnCount() ? columnWidth(c) : FixedWidths[c];
    return w;
}

int TFrozenPlanView::VisibleDayColumns() const
{
    // Whole columns only: a viewport of 1000 with 337 frozen and columns of 45 gives 663 / 45 =
    // 14. A viewport narrower than the frozen part gives 0.
    return qMax(0, (viewport()->width() - FrozenWidth()) / horizontalHeader()->defaultSectionSize());
}

void TFrozenPlanView::ShowFirstColumn(int column)
{
    // Columns before the day columns lie under the frozen view.
    const int x = columnViewportPosition(column) + horizontalScrollBar()->value();
    // Adding the scroll value turned the viewport position into one within the full table; taking
    // off the frozen width puts the column right at the frozen edge. With 337 frozen and days of
    // 45, column 4 needs scroll 0 and column 14 needs 450. The bar clamps values beyond its range,
    // which is why Settle has to run first when the range is stale.
    horizontalScrollBar()->setValue(x - FrozenWidth());
}

// The order matters: pending item layout first, then the scroll ranges that depend on it, then the
// frozen view, which is sized from the resulting viewport.
void TFrozenPlanView::Settle()
{
    executeDelayedItemsLayout();
    updateGeometries();
    UpdateFrozenGeometry();
}

void TFrozenPlanView::UpdateFrozenGeometry()
{
    // The frozen view is a child of the table, not of its viewport, so it starts inside the frame
    // and its height has to include the header.
    FFrozen->setGeometry(frameWidth(), frameWidth(), FrozenWidth() + 1,
                         viewport()->height() + horizontalHeader()->height());
}

void TFrozenPlanView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

QModelIndex TFrozenPlanView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A step left may land on a day cell hidden behind the frozen columns, which the base class
    // regards as visible. The scroll value drops by the covered part: a cell at x = 300 with 337
    // frozen scrolls back by 37.
    if (cursorAction == MoveLeft && current.column() >= TEmployeesPlansModel::FixedColumns
        && visualRect(current).topLeft().x() < FrozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).topLeft().x()
                                        - FrozenWidth());
    return current;
}

void TFrozenPlanView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The fixed columns are on screen at any scroll position. Letting the base class scroll to one
    // would throw the day columns back to January.
    if (index.column() >= TEmployeesPlansModel::FixedColumns)
        QTableView::scrollTo(index, hint);
}

// --- the form ---

TfEmployeesPlans::TfEmployeesPlans(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEmployeesPlans"));
    setWindowTitle(QStringLiteral("Podgląd planu urlopowego"));
    resize(1000, 640);
    auto *lay = new QVBoxLayout(this);

    auto *title = new QHBoxLayout;
    title->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Podgląd planu urlopowego")));
    title->addStretch();
    title->addWidget(kxw::Heading(this, "Label4", QStringLiteral("Plan na rok")));
    yearName = kxw::Heading(this, "yearName", QString());
    title->addWidget(yearName);
    lay->addLayout(title);

    auto *filter = new QHBoxLayout;
    Label21 = new QLabel(QStringLiteral("Plan urlopowy dla zespołu"), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    fIDDICUNIT = new QComboBox(this);
    fIDDICUNIT->setObjectName(QStringLiteral("fIDDICUNIT"));
    fIDDICUNIT->setToolTip(QStringLiteral("Wybierz zespół, dla którego pokazać plan urlopowy"));
    fIDDICUNIT->setMinimumWidth(200);
    Teams = new TTeamsModel(this);
    Teams->Attach(fIDDICUNIT);
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral(" Wszyscy pracownicy"),
                                    QStringLiteral("Pokaż pełny plan urlopowy dla wszystkich pracowników"));
    StaticText1 = new QLabel(QStringLiteral("Dni niezmienialne"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    // The two legend labels repeat FixedColor and ChosenColor as style text; a change to those
    // constants has to be made here as well.
    StaticText1->setStyleSheet(QStringLiteral("background-color: #00FF00; padding: 2px;"));
    StaticText2 = new QLabel(QStringLiteral("Dni urlopu"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setStyleSheet(QStringLiteral("background-color: #FFFF00; padding: 2px;"));
    Label21->setBuddy(fIDDICUNIT);
    filter->addWidget(Label21);
    filter->addWidget(fIDDICUNIT);
    filter->addWidget(SpeedButton2);
    filter->addStretch();
    filter->addWidget(StaticText1);
    filter->addWidget(StaticText2);
    lay->addLayout(filter);

    Model = new TEmployeesPlansModel(this);
    Model->setObjectName(QStringLiteral("DrawGridModel"));
    DrawGrid = new TFrozenPlanView(this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    auto *delegate = new TEmployeesPlansDelegate(DrawGrid);
    // One delegate serves both views, and DrawGrid owns it.
    DrawGrid->setItemDelegate(delegate);
    DrawGrid->Frozen()->setItemDelegate(delegate);
    DrawGrid->setModel(Model);
    // Mouse events reach the viewport and not the view itself, so the filter is installed on both
    // viewports.
    DrawGrid->viewport()->installEventFilter(this);
    DrawGrid->Frozen()->viewport()->installEventFilter(this);
    lay->addWidget(DrawGrid, 1);

    auto *bottom = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Kliknij na ikonę"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    editCalendar = new QLabel(this);
    editCalendar->setObjectName(QStringLiteral("editCalendar"));
    editCalendar->setPixmap(TEmployeesPlansDelegate::EditorIcon());
    Label3 = new QLabel(QStringLiteral("przy nazwisku wskazanego pracownika aby edytować jego plan urlopowy"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    SBZatwierdz = kxw::SpeedButton(this, "SBZatwierdz", QStringLiteral("Zatwierdź grafik"),
                                   QStringLiteral("Zmienia status grafiku na 'Zatwierdzony'"), false);
    SpeedButton3 = kxw::SpeedButton(this, "SpeedButton3", QStringLiteral("Eksport do CSV"),
                                    QStringLiteral("Zapisz grafik do arkusza .CSV / MS Excel"), false);
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("&Zamknij"), QString(), false);
    bottom->addWidget(Label2);
    bottom->addWidget(editCalendar);
    bottom->addWidget(Label3);
    bottom->addStretch();
    bottom->addWidget(SBZatwierdz);
    bottom->addWidget(SpeedButton3);
    bottom->addWidget(SpeedButton1);
    lay->addLayout(bottom);

    connect(SBZatwierdz, &QToolButton::clicked, this, &TfEmployeesPlans::SBZatwierdzClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfEmployeesPlans::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfEmployeesPlans::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::reject);
    // activated fires on a choice by the user and not on changes made in code, so reloading the
    // team list or calling SelectKey does not rebuild the plan.
    connect(fIDDICUNIT, &QComboBox::activated, this, &TfEmployeesPlans::fIDDICUNITCloseUp);
}

void TfEmployeesPlans::SetPlan(int year, int team)
{
    // Stores the choice without reading anything; on a window already open the grid stays as it
    // was until BuildList runs.
    SetTeamKey(team);
    PlanYear = year;
}

int TfEmployeesPlans::ShowFor(int year, int team)
{
    SetPlan(year, team);
    return exec();
}

void TfEmployeesPlans::SetTeamKey(int key)
{
    // The key is kept apart from the combo box because showEvent reloads the team list and then
    // needs it to select the team again.
    TeamKey = key;
    TTeamsModel::SelectKey(fIDDICUNIT, key);
}

void TfEmployeesPlans::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Those leave the team list alone, while the plan is read again either way.
    if (!event->spontaneous()) {
        Teams->Reload();
        TTeamsModel::SelectKey(fIDDICUNIT, TeamKey);
    }
    BuildList();
    kxlook::Centre(this);
}

// Rebuilds everything from the database, starting from an empty plan with each day working and the
// approval open. If there is no database or nothing is read, those defaults stand and the grid is
// hidden. It also runs after a team change and after the leave editor closes.
void TfEmployeesPlans::BuildList()
{
    DayTable.fill(1);
    Plans.Clear();
    SBZatwierdz->setEnabled(true);
    PlanApproved = false;

    std::optional<TmyDataBase::TPlanRow> plan;
    // Status 5 is the approved state, the same value SBZatwierdzClick writes. The tests run left
    // to right, so a missing database or plan row is ruled out before the status is read.
    if (myDataBase && myDataBase->ReadPlanRow(PlanYear, plan) && plan && plan->Status == 5) {
        SBZatwierdz->setEnabled(false);
        PlanApproved = true;
    }
    // In the restricted mode approval stays closed whatever the plan's status.
    if (EmployeeMode)
        SBZatwierdz->setEnabled(false);

    QList<TmyDataBase::TPlanGridRow> rows;
    QList<int> freeDays;
    if (myDataBase)
        myDataBase->ReadPlanGrid(PlanYear, TeamKey, rows, freeDays);
    // Dates that are invalid or belong to another year come back as 0 and are skipped, which
    // leaves the unused index 0 alone.
    for (int d : freeDays)
        if (const int i = DayIndex(d, PlanYear))
            DayTable[i] = 0;
    for (const TmyDataBase::TPlanGridRow &r : rows) {
        TEmployeePlan p;
        p.IDEMPLOYEE = r.IdEmployee;
        p.NAME = r.Name;
        p.SURNAME = r.Surname;
        p.LASTYEARDAYS = r.LastYearDays;
        p.THISYEARDAYS = r.ThisYearDays;
        int chosen = 0;
        // The flag is tested before counting, so a date listed twice costs one day, and dates
        // outside the year cost none.
        for (int d : r.SelectedDays)
            if (const int i = DayIndex(d, PlanYear); i && !p.SelectedDays[i]) {
                p.SelectedDays[i] = 1;
                ++chosen;
            }
        // 26 days for this year plus 4 from last year with 10 chosen leaves 20. The result is not
        // clamped, so 26 + 0 - 28 shows as -2.
        p.DaysLeft = r.ThisYearDays + r.LastYearDays - chosen;
        for (int d : r.FixedDays)
            if (const int i = DayIndex(d, PlanYear))
                p.FixedDays[i] = 1;
        Plans.AddPlan(p);
    }
    yearName->setText(QString::number(PlanYear));
    Model->Reset(PlanYear, DayTable, Plans);
    DrawGrid->setVisible(Plans.Count() > 0);
    // Comes after the grid is made visible and the model filled, since the scroll position depends
    // on the real width and column count.
    if (Plans.Count() > 0)
        ScrollToToday();
}

void TfEmployeesPlans::ScrollToToday()
{
    // On the first showing the grid is shown and filled just now: its width
    // and scroll range are settled first, or the day is placed against the
    // stale ones and ends up cut off at the frozen edge.
    if (layout())
        layout()->activate();
    DrawGrid->Settle();
    const QDate today = CurrentDate();
    // The plan may be for another year, so today's day and month are looked up in the plan's year.
    QDate same(PlanYear, today.month(), today.day());
    if (!same.isValid())   // 29 February outside a leap year
        same = QDate(PlanYear, today.month(), today.day() - 1);
    const int h = same.dayOfYear();
    const int columns = Model->columnCount();
    const int visible = DrawGrid->VisibleDayColumns();
    // When fewer days remain after this one than fit, the last full page is shown; otherwise the
    // day itself comes first. With 369 columns and 14 visible, day 360 gives column 355, so the
    // page ends on the last day, while day 100 gives column 103.
    const int first = visible > columns - TEmployeesPlansModel::FixedColumns - h ? columns - visible
                                                                                 : TEmployeesPlansModel::FixedColumns + h - 1;
    // In a window wide enough for more than the whole year the subtraction falls below 4, so the
    // first day column is the limit.
    DrawGrid->ShowFirstColumn(qMax(first, int(TEmployeesPlansModel::FixedColumns)));
}

bool TfEmployeesPlans::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // indexAt expects coordinates of the view that was clicked, so the viewport decides which
        // view to ask. Both show the same model, so row and column mean the same afterwards.
        QTableView *view = watched == DrawGrid->viewport() ? static_cast<QTableView *>(DrawGrid)
                           : watched == DrawGrid->Frozen()->viewport() ? DrawGrid->Frozen()
                                                                         : nullptr;
        if (view) {
            const QModelIndex idx = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (idx.isValid())
                CellReleased(idx.row(), idx.column());
        }
    }
    // The release is passed on and not consumed, so the views still handle it.
    return QDialog::eventFilter(watched, event);
}

namespace {
// Puts the restricted mode back however the leave editor ends.
class TEmployeeModeRestore
{
public:
    // Saves the global mode on construction and puts it back in the destructor, so an early return
    // or an exception restores it too. Copying is ruled out because a second object would restore
    // it twice.
    TEmployeeModeRestore() : FSaved(EmployeeMode) {}
    ~TEmployeeModeRestore() { EmployeeMode = FSaved; }
    TEmployeeModeRestore(const TEmployeeModeRestore &) = delete;
    TEmployeeModeRestore &operator=(const TEmployeeModeRestore &) = delete;

private:
    bool FSaved;
};

void OpenPlannerLeaveEditor(int year, const QString &id)
{
    // The editor is created on first use and then kept for later calls, so year and employee have
    // to be set before each exec.
    if (!fEditCalendar)
        fEditCalendar = new TfEditCalendar;
    fEditCalendar->PlanYear = year;
    fEditCalendar->EmployeeId = id;
    kxlook::Centre(fEditCalendar);
    fEditCalendar->exec();
}
} // namespace

void TfEmployeesPlans::CellReleased(int row, int column)
{
    // Clicks on day cells end here as well; just the icon column of an existing row goes on.
    if (column != 3 || row < 0 || row >= Plans.Count())
        return;
    // A copy and not a reference, since BuildList clears Plans.
    const QString id = Plans.At(row).IDEMPLOYEE;
    {
        // The block ends before BuildList below, so EmployeeMode is back to its old value when
        // BuildList uses it to decide on the approval button.
        TEmployeeModeRestore restore;
        // An employee edits his own row, unless the plan is approved and the
        // approved-plan lock is on; every other row opens read-only.
        if (!LoggedEmployeeId.isEmpty() && LoggedEmployeeId == id)
            EmployeeMode = PlanApproved && configPP.DisallowEditApproved;
        // An empty std::function tests false, which selects the planner's own editor. Calling it
        // empty would throw.
        if (LeaveEditor)
            LeaveEditor(PlanYear, id);
        else
            OpenPlannerLeaveEditor(PlanYear, id);
    }
    // Reads the plan again however the editor was closed; this also scrolls the grid back to
    // today's date.
    BuildList();
}

void TfEmployeesPlans::SBZatwierdzClick()
{
    // Covers calls that do not come from the button, which BuildList disables for an approved plan
    // and in the restricted mode.
    if (!SBZatwierdz->isEnabled())
        return;
    if (!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno zatwierdzić plan?")))
        return;
    // The window changes state just when the write reports success; after a failure the button
    // stays enabled and approval can be tried again.
    if (myDataBase->SetPlanStatus(PlanYear, 5)) {
        SBZatwierdz->setEnabled(false);
        PlanApproved = true;
    }
}

void TfEmployeesPlans::SpeedButton2Click()
{
    // Any key of 0 or below lists all employees; going through SetTeamKey brings the combo box
    // into line.
    SetTeamKey(-1);
    BuildList();
}

void TfEmployeesPlans::fIDDICUNITCloseUp(int index)
{
    // Sets TeamKey directly, as the combo box already shows the user's choice.
    TeamKey = Teams->KeyOfRow(index, TeamKey);
    BuildList();
}

// Lays the sheet out as a title row, a weekday row, one row per employee, a blank row and a
// legend. Day i stands at list position i + 2, after the three text columns, so head, weekdays and
// the employee rows must keep the same number of leading cells.
QList<QStringList> TfEmployeesPlans::BuildSheet() const
{
    const int n = ::DaysInYear(PlanYear);
    QList<QStringList> sheet;
    QStringList head{QStringLiteral("Nazwisko pracownika"), QString::fromUtf8("Należny"), QStringLiteral("Pozost.")};
    QStringList weekdays{QString(), QString(), QString()};
    const QDate first(PlanYear, 1, 1);
    for (int i = 1; i <= n; ++i) {
        const QDate d = first.addDays(i - 1);
        head << QString::number(d.day()) + u' ' + TEmployeesPlansModel::MonthShortName(d.month());
        weekdays << TEmployeesPlansModel::WeekdayShortName(d.dayOfWeek());
    }
    sheet << head << weekdays;
    for (int k = 0; k < Plans.Count(); ++k) {
        const TEmployeePlan &p = Plans.At(k);
        QStringList row{p.NAME + u' ' + p.SURNAME + QStringLiteral(" (") + p.IDEMPLOYEE + u')',
                        QString::number(p.THISYEARDAYS) + QStringLiteral(" (") + QString::number(p.LASTYEARDAYS) + u')',
                        QString::number(p.DaysLeft)};
        for (int i = 1; i <= n; ++i) {
            // A day off gives "x" and hides other marks, the same precedence as Kind. Otherwise
            // the marks join: chosen is "v", fixed is "!", both are "v!", and a plain working day
            // is an empty cell.
            if (DayTable[i] == 0)
                row << QStringLiteral("x");
            else
                row << QString(p.SelectedDays[i] ? QStringLiteral("v") : QString())
                           + (p.FixedDays[i] ? QStringLiteral("!") : QString());
        }
        sheet << row;
    }
    sheet << QStringList{QString()};
    // The legend is a single cell whose lines are parted by carriage returns, so it adds one row
    // to the sheet.
    sheet << QStringList{QStringLiteral("Legenda:\r x dzien wolny\r v urlop\r ! niezmienialny dzien urlopu")};
    return sheet;
}

void TfEmployeesPlans::SpeedButton3Click()
{
    QFileDialog dialog(this);
    kxw::PrepareCsvExportDialog(&dialog, QStringLiteral("Velmora-") + QString::number(PlanYear));
    // A cancelled dialog or an empty selection ends quietly, before anything is written.
    if (kxlook::RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Exports the list as last built, including the team filter, without reading the database
    // again.
    if (TKXExportToCSV::ExportGrid(BuildSheet(), dialog.selectedFiles().constFirst()))
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Eksport zakończony poprawnie"));
    else
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Nie udało się wyeksportować danych"));
}
