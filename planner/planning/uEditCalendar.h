#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;
class QShowEvent;
class QToolButton;
class TYearCalendarSelector;

// One employee's leave plan of one plan year on the year calendar: chosen
// days, unchangeable days and the count of days left; saving replaces both
// day tables of the year in one transaction.
class TfEditCalendar : public QDialog
{
    Q_OBJECT
public:
    explicit TfEditCalendar(QWidget *parent = nullptr);
    ~TfEditCalendar() override;

    int PlanYear = 0;
    QString EmployeeId;
    int DaysLeft = 0;
    TYearCalendarSelector *YearCalendar = nullptr;

    QLabel *yearName = nullptr;
    QLabel *labelEmployee = nullptr;
    QLabel *labelThisYear = nullptr;
    QLabel *labelLastYear = nullptr;
    QLabel *labelSummary = nullptr;
    QLabel *labelLeft = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *panelCalendar = nullptr;
    QToolButton *SBNiezmienialne = nullptr;
    QToolButton *SBZapisz = nullptr;
    QToolButton *SBAnuluj = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;

    void FormShow();
    void DayToggled(bool chosen);
    void SBZapiszClick();
    void SBAnulujClick();
    void SBNiezmienialneClick();
    void SpeedButton7Click();

    // True when the last showing loaded everything it needs.
    bool Loaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ShowDaysLeft();
    void SetPanelColor(const QColor &c);
    bool m_loaded = false;
};

extern TfEditCalendar *fEditCalendar;
