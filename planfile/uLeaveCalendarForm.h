#pragma once

#include <QDialog>

class QColor;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QShowEvent;
class QToolButton;
class QVBoxLayout;
class TYearCalendarSelector;
struct TYearDays;

// One employee's leave plan of one plan year on the year calendar: chosen
// days, unchangeable days and the count of days left. The planner's leave
// editor and the plan editor's calendar form differ only in where the year
// comes from and where it goes: a subclass loads it (LoadYear) and stores
// it (StoreYear).
class TLeaveCalendarForm : public QDialog
{
    Q_OBJECT
public:
    ~TLeaveCalendarForm() override;

    int DaysLeft = 0;
    TYearCalendarSelector *YearCalendar = nullptr;

    QLabel *Label1 = nullptr;
    QLabel *yearName = nullptr;
    QLabel *labelEmployee = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labelThisYear = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *labelLastYear = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *labelSummary = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *labelLeft = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *panelCalendar = nullptr;
    QToolButton *SBNiezmienialne = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QToolButton *SBZapisz = nullptr;
    QToolButton *SBAnuluj = nullptr;

    virtual void FormShow() = 0;
    virtual void SBZapiszClick() = 0;
    void SBAnulujClick();
    virtual void SBNiezmienialneClick();
    void DayToggled(bool chosen);

protected:
    TLeaveCalendarForm(const QString &name, QWidget *parent);

    // Sizes the window to its months; called by the subclass once its own
    // controls are in place.
    void FitToMonths();

    // Shows `planYear` afresh: marking off, every day choosable, then what
    // LoadYear reads, then the count of days left.
    void ShowPlanYear(int planYear);
    // Fills the employee's line, the counts and DaysLeft, and marks the days
    // off, the chosen days and the unchangeable days in `year`.
    virtual void LoadYear(TYearDays &year) = 0;

    // Refuses a choice over the limit when `checkLimit` is set; otherwise
    // hands the year to StoreYear and closes the form.
    void SaveYear(bool checkLimit);
    virtual void StoreYear(const TYearDays &year) = 0;

    void ShowDaysLeft();
    void SetMarking(bool on);
    void showEvent(QShowEvent *e) override;

    // The line of the counts; a subclass adds its own controls before the
    // closing stretch.
    QHBoxLayout *CountsLine = nullptr;

private:
    void SetPanelColor(const QColor &c);
    QVBoxLayout *m_top = nullptr;
};
