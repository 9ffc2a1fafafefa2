#pragma once

#include "planfile/uLeaveCalendarForm.h"

class TWorkingWithSingleXML;

// The plan editor's leave calendar: one employee's plan year from the plan
// object; saving hands the chosen and unchangeable days back to the object.
class TfEditSingleCalendar : public TLeaveCalendarForm
{
    Q_OBJECT
public:
    explicit TfEditSingleCalendar(QWidget *parent = nullptr);

    TWorkingWithSingleXML *Plan = nullptr;

    void FormShow() override;
    void SBZapiszClick() override;

protected:
    void LoadYear(TYearDays &year) override;
    void StoreYear(const TYearDays &year) override;
};

extern TfEditSingleCalendar *fEditSingleCalendar;
