#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The plans page's commands on the current row of the plan list
// (myDataBase->DBFHolidayPlans): creating, copying and deleting plans, the
// days-off calendar, the plan configuration and the plan folder. The page's
// buttons, menu entries and keys call these; each administrative one does
// nothing under an employee login.
class TPlanCommands
{
public:
    // Copy source from "Utwórz z istniejącego" to the create command it runs.
    int FCopySourceYear = 0;
    QString FCopySourcePlanDir;

    void Create();
    void CreateFromExisting();
    void EditDaysOff();
    void Configure();
    void OpenDir();
    void Delete();

    // Reopens the list and moves it to the year.
    static void Refresh(int year);

    // How the plan folder is opened (tests replace it).
    static std::function<void(const QUrl &)> OpenUrl;

private:
    struct TPlanRow {
        int Year = 0;
        int Status = 0;
        QString PlanDir;
    };
    static bool CurrentPlan(TPlanRow &row);
    static bool MayChangeApproved(const TPlanRow &row);
};

// Creates the planning windows once (fNewPlan, fCalendar, fPlanConfig and its
// dialogs, fEditCalendar); the database module exists by then.
void CreatePlanningWindows();
void FreePlanningWindows();
