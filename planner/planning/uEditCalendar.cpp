/*
 * Connects the shared leave calendar form to the planner database for one employee and one year.
 * PlanYear and EmployeeId must be set before the form is shown, since loading, saving and the
 * entitlement window all use them. LoadYear records in m_loaded whether every read succeeded, and
 * FormShow and SBZapiszClick allow saving only then. EmployeeMode turns the form into a view
 * without editing.
 */
#include "planner/planning/uEditCalendar.h"

#include <algorithm>

#include "foundation/KXDialogLook.h"
#include "dates/uDefinicje.h"
#include "foundation/KXWidgets.h"
#include "planfile/UTCalendarSelector.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uEditHolidayDays.h"
#include "foundation/uFormTools.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

TfEditCalendar *fEditCalendar = nullptr;

namespace {

// A day of the plan year, when the value is one.
bool dayOf(int value, int year, int &month, int &day)
{
    // Month and day are written even when the result is false, so callers may use them only after
    // a true result.
    month = IntDateMonth(value);
    day = IntDateDay(value);
    return IntDateYear(value) == year && QDate::isValid(year, month, day);
}

} // namespace

TfEditCalendar::TfEditCalendar(QWidget *parent) : TLeaveCalendarForm(QStringLiteral("fEditCalendar"), parent)
{
    SpeedButton7 = kxw::SpeedButton(this, "SpeedButton7", QString(), QString());
    SetPicture(SpeedButton7, QStyle::SP_FileDialogDetailedView, QStringLiteral("Wymiar"));
    // Inserted in front of the last item of the line: with five items the button takes index 4 and
    // the old last item moves to 5.
    CountsLine->insertWidget(CountsLine->count() - 1, SpeedButton7);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfEditCalendar::SpeedButton7Click);

    FitToMonths();
}

void TfEditCalendar::FormShow()
{
    ShowPlanYear(PlanYear);

    const bool editable = !EmployeeMode;
    panelCalendar->setEnabled(editable);
    // Read after ShowPlanYear, so that the button follows the outcome of this load and not of the
    // one before.
    SBZapisz->setEnabled(editable && m_loaded);
    SBNiezmienialne->setEnabled(editable);
}

void TfEditCalendar::LoadYear(TYearDays &year)
{
    // Whatever could not be read leaves the form unable to save: saving would
    // replace the stored days with the part that was shown.
    std::optional<TmyDataBase::TPlanEmployee> emp;
    myDataBase->ReadPlanEmployee(PlanYear, EmployeeId, emp);
    bool loaded = emp.has_value();
    int lastYear = 0, thisYear = 0;
    if (loaded) {
        labelEmployee->setText(emp->Employee);
        lastYear = emp->LastYearDays;
        thisYear = emp->ThisYearDays;
    } else {
        labelEmployee->setText(QString());
        loaded = false;
    }
    labelLastYear->setText(QString::number(lastYear));
    labelThisYear->setText(QString::number(thisYear));
    DaysLeft = lastYear + thisYear;
    // The summary shows the full entitlement, so it is set before chosen days are taken off
    // DaysLeft. With 5 days carried over and 26 for this year it shows 31; ten chosen days then
    // bring DaysLeft to 21.
    labelSummary->setText(QString::number(DaysLeft));

    int m = 0, d = 0;
    QList<int> days;
    // The read stands left of && so that it runs even after an earlier failure; swapping the
    // operands would skip it.
    loaded = myDataBase->ReadFreeDays(PlanYear, days) && loaded;
    for (int day : days)
        if (dayOf(day, PlanYear, m, d)) {
            year[m][d].Active = 0;
            year[m][d].Fixed = 0;
        }
    loaded = myDataBase->ReadChosenDays(PlanYear, EmployeeId, days) && loaded;
    for (int day : days)
        if (dayOf(day, PlanYear, m, d)) {
            year[m][d].Selected = 1;
            --DaysLeft;
        }
    loaded = myDataBase->ReadFixedDays(PlanYear, EmployeeId, days) && loaded;
    for (int day : days)
        if (dayOf(day, PlanYear, m, d))
            year[m][d].Fixed = 1;
    m_loaded = loaded;
}

void TfEditCalendar::SBZapiszClick()
{
    // The handler checks for itself: a disabled button is not the only guard.
    if (EmployeeMode || !m_loaded)
        return;
    SaveYear(configPP.sprawdzZakresUrlopu);
}

void TfEditCalendar::StoreYear(const TYearDays &year)
{
    QList<int> chosen, fixed;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            // The array has 31 slots for each month; those without a real date must not be
            // encoded.
            if (!QDate::isValid(PlanYear, m, d))
                continue;
            if (year[m][d].Selected)
                chosen << EncodeIntDate(d, m, PlanYear);
            // Tested independently of Selected, so a day can go into both lists, or into the fixed
            // one alone.
            if (year[m][d].Fixed)
                fixed << EncodeIntDate(d, m, PlanYear);
        }
    myDataBase->SaveEmployeeDays(PlanYear, EmployeeId, chosen, fixed);
}

void TfEditCalendar::SBNiezmienialneClick()
{
    if (EmployeeMode)
        return;
    TLeaveCalendarForm::SBNiezmienialneClick();
}

void TfEditCalendar::SpeedButton7Click()
{
    QList<TmyDataBase::TPlanEntitlementRow> rows;
    const bool read = myDataBase->ReadPlanEntitlements(PlanYear, 0, rows).IsDone();
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                  [this](const TmyDataBase::TPlanEntitlementRow &r) { return r.IdEmployee == EmployeeId; });
    if (!read || row == rows.cend())
        return;
    fEditHolidayDays->setData(*row);
    // The entitlement window is a shared object, so it is made read-only just for this showing and
    // editable again afterwards. Its result is ignored, as nothing is changed from here.
    SetFormEditable(fEditHolidayDays, false);
    kxlook::Centre(fEditHolidayDays);
    fEditHolidayDays->exec();
    SetFormEditable(fEditHolidayDays, true);
}
