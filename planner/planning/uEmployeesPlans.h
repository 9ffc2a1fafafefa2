#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

// One employee's part of the plan as the preview shows it.
struct TEmployeePlan
{
    QString IDEMPLOYEE;
    QString SURNAME;
    QString NAME;
    int LASTYEARDAYS = 0;
    int THISYEARDAYS = 0;
    int DaysLeft = 0;
    // Index n = day n of the year (1 = 1 January); index 0 is unused.
    std::array<quint8, 367> SelectedDays{};
    std::array<quint8, 367> FixedDays{};
};

// The plans of the preview, in the order they were added; an employee is
// listed once (the first record counts).
class THolidayPlans
{
public:
    int Count() const { return int(FPlans.size()); }
    void GetPlan(int index, TEmployeePlan &record) const { record = FPlans.at(index); }
    const TEmployeePlan &At(int index) const { return FPlans.at(index); }
    void Clear()
    {
        FPlans.clear();
        FIndex.clear();
    }
    int IndexOfEmployee(const QString &id) const;
    void AddPlan(const TEmployeePlan &record);

private:
    QList<TEmployeePlan> FPlans;
    // Where each employee stands: a plan of thousands is added one by one.
    QHash<QString, int> FIndex;
};

// The plan as a table: a row per employee, four fixed columns (employee,
// entitlement, days left, editor icon) and a column per day of the year.
class TEmployeesPlansModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // What a day cell holds, for the delegate's picture.
    enum TDayKind { Working, Chosen, ChosenFixed, Fixed, DayOff };
    static constexpr int DayKindRole = Qt::UserRole + 1;
    static constexpr int FixedColumns = 4;

    explicit TEmployeesPlansModel(QObject *parent = nullptr);

    // Takes the year, the days off (DayTable: 1 working, 0 off) and the plans.
    void Reset(int year, const std::array<quint8, 367> &dayTable, const THolidayPlans &plans);
    int Year() const { return FYear; }
    int DaysInYear() const { return FDays; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Texts of the grid.
    static QString MonthShortName(int month);
    static QString WeekdayShortName(int isoWeekday);

private:
    TDayKind Kind(const TEmployeePlan &p, int day) const;
    int FYear = 0;
    int FDays = 0;
    std::array<quint8, 367> FDayTable{};
    std::array<int, 367> FWeekday{};
    QList<TEmployeePlan> FRows;
};

// Paints the preview's cells: the colours, the pictures and the day frame.
class TEmployeesPlansDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TEmployeesPlansDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The four pictures (left to the program's own drawing).
    static QPixmap EditorIcon();
    static QPixmap FreeDayIcon();
    static QPixmap SelectedIcon();
    static QPixmap SelectedFixedIcon();
};

// The preview grid: the day columns scroll under a second view over the same
// model that shows the four fixed columns.
class TFrozenPlanView : public QTableView
{
    Q_OBJECT
public:
    explicit TFrozenPlanView(QWidget *parent = nullptr);
    QTableView *Frozen() const { return FFrozen; }
    int FrozenWidth() const;
    // Scrollable columns fully in view.
    int VisibleDayColumns() const;
    // Makes column the first day column shown.
    void ShowFirstColumn(int column);
    // Lays the grid out now (size, columns, scroll range), not on the next
    // turn of the event loop.
    void Settle();
    void setModel(QAbstractItemModel *model) override;
    // Applies the fixed widths and hides the day columns in the frozen view.
    void LayoutColumns();

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    void UpdateFrozenGeometry();
    QTableView *FFrozen = nullptr;
};

// The plan preview: the whole plan as one grid, the team filter, the
// approval, the CSV sheet and the way into the leave editor.
class TfEmployeesPlans : public QDialog
{
    Q_OBJECT
public:
    explicit TfEmployeesPlans(QWidget *parent = nullptr);

    // The plan of the year and the team choice (0: none chosen), before
    // showing; ShowFor also runs the window.
    void SetPlan(int year, int team);
    int ShowFor(int year, int team);
    int Year() const { return PlanYear; }

    THolidayPlans Plans;
    bool PlanApproved = false;
    std::array<quint8, 367> DayTable{};
    // Team key: 0 or below lists every employee of the plan.
    int TeamKey = 0;

    // Opens the leave editor for one employee (modal); set by whoever
    // provides it, the planner's own leave editor when left empty.
    std::function<void(int year, const QString &employeeId)> LeaveEditor;

    TEmployeesPlansModel *Model = nullptr;
    TFrozenPlanView *DrawGrid = nullptr;
    QLabel *yearName = nullptr;
    QLabel *Label21 = nullptr;
    QComboBox *fIDDICUNIT = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QToolButton *SBZatwierdz = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *editCalendar = nullptr;
    QLabel *Label3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    // Sets the team choice (0: none chosen) before showing; the team list
    // is read again at every showing.
    void SetTeamKey(int key);
    // Builds the list from the database and shows it.
    void BuildList();
    // The CSV sheet of the list as last built.
    QList<QStringList> BuildSheet() const;
    // Opens the leave editor for model row (when column is 3).
    void CellReleased(int row, int column);

public slots:
    void SBZatwierdzClick();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void fIDDICUNITCloseUp(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int PlanYear = 0;
    void ScrollToToday();
    class TTeamsModel *Teams = nullptr;
};

extern TfEmployeesPlans *fEmployeesPlans;
