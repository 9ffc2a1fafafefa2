/*
 * Carries one employee's plan year from the plan object into the calendar and back. LoadYear turns
 * the dates, held as decimal text, into marks on month and day cells, and StoreYear turns the
 * marks into dates again. Both use Plan without a null test, unlike FormShow and SBZapiszClick, so
 * Plan must be set before either runs. The form does not own the plan object.
 */
#include "editor/uEditSingleCalendar.h"

#include "planfile/UTCalendarSelector.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "dates/uDefinicje.h"

#include <QLabel>

#include <algorithm>

TfEditSingleCalendar *fEditSingleCalendar = nullptr;

namespace {

int wholeNumber(const QString &s)
{
    int n = 0;
    planfile::ParseWholeNumber(s, n);
    return n;
}

} // namespace

TfEditSingleCalendar::TfEditSingleCalendar(QWidget *parent)
    : TLeaveCalendarForm(QStringLiteral("fEditSingleCalendar"), parent)
{
    // Each caption names its value (screen readers announce them together).
    Label1->setBuddy(yearName);
    Label2->setBuddy(labelThisYear);
    Label3->setBuddy(labelLastYear);
    Label5->setBuddy(labelSummary);
    Label6->setBuddy(labelLeft);

    FitToMonths();
}

void TfEditSingleCalendar::FormShow()
{
    if (Plan)
        ShowPlanYear(Plan->FPlanData.IdYear);
}

void TfEditSingleCalendar::LoadYear(TYearDays &year)
{
    const TPlanCommonData &plan = Plan->FPlanData;
    const TEmployeeCommonData &emp = Plan->FEmployeeData;

    labelEmployee->setText(emp.Name + u' ' + emp.Surname + QStringLiteral(" (") + emp.IdEmployee + u')');
    labelLastYear->setText(QString::number(emp.LastYearDays));
    labelThisYear->setText(QString::number(emp.ThisYearDays));
    // Kept within what a plan can hold, so the sums below cannot overflow.
    const auto bounded = [](int n) { return std::clamp(n, -kMaxDayCount, kMaxDayCount); };
    // With 5 days from last year and 26 from this year labelSummary shows 31; three selected days
    // then bring DaysLeft down to 28, while labelSummary keeps 31.
    DaysLeft = bounded(emp.LastYearDays) + bounded(emp.ThisYearDays);
    labelSummary->setText(QString::number(DaysLeft));

    // Only the month and the day of a value count.
    for (const QString &v : plan.FreeDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Active = 0;
    }
    for (const QString &v : emp.SelectedDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Selected = 1;
        --DaysLeft;
    }
    for (const QString &v : emp.UnchangeableDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Fixed = 1;
    }
}

void TfEditSingleCalendar::SBZapiszClick()
{
    if (Plan)
        SaveYear(Plan->FPlanData.CheckRange);
}

// Both lists are rebuilt from the grid, so they come out in month and day order with each date
// once, and each date gets the plan's IdYear whatever year it was loaded with.
void TfEditSingleCalendar::StoreYear(const TYearDays &year)
{
    TEmployeeCommonData &emp = Plan->FEmployeeData;
    emp.SelectedDays.clear();
    emp.UnchangeableDays.clear();
    const int idYear = Plan->FPlanData.IdYear;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            const QString date = QString::number(EncodeIntDate(d, m, idYear));
            if (year[m][d].Selected)
                emp.SelectedDays.append(date);
            if (year[m][d].Fixed)
                emp.UnchangeableDays.append(date);
        }
}
