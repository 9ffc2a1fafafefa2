#pragma once

#include "planfile/uLeaveCalendarForm.h"

class QToolButton;

// One employee's leave plan of one plan year on the year calendar: chosen
// days, unchangeable days and the count of days left; saving replaces both
// day tables of the year in one transaction.
class TfEditCalendar : public TLeaveCalendarForm
{
    Q_OBJECT
public:
    explicit TfEditCalendar(QWidget *parent = nullptr);

    int PlanYear = 0;
    QString EmployeeId;

    QToolButton *SpeedButton7 = nullptr;

    void FormShow() override;
    void SBZapiszClick() override;
    void SBNiezmienialneClick() override;
    void SpeedButton7Click();

    // True when the last showing loaded everything it needs.
    bool Loaded() const { return m_loaded; }

protected:
    void LoadYear(TYearDays &year) override;
    void StoreYear(const TYearDays &year) override;

private:
    bool m_loaded = false;
};

extern TfEditCalendar *fEditCalendar;
