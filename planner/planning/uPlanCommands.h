#pragma once

#include "planner/data/uDataBase.h"

#include <QString>
#include <QUrl>

#include <functional>

class QAbstractItemView;

// The plans page's commands on the plan of the current row of the page's
// list (a view over a TPlansModel): creating, copying and deleting plans, the
// days-off calendar, the plan configuration and the plan folder. The page's
// buttons, menu entries and keys call these; each administrative one does
// nothing under an employee login.
class TPlanCommands
{
public:
    explicit TPlanCommands(QAbstractItemView *list = nullptr) : FList(list) {}
    void SetList(QAbstractItemView *list) { FList = list; }

    // Copy source from "Utwórz z istniejącego" to the create command it runs.
    int FCopySourceYear = 0;
    QString FCopySourcePlanDir;

    void Create();
    void CreateFromExisting();
    void EditDaysOff();
    void Configure();
    void OpenDir();
    void Delete();

    // Rereads the list and makes the year's plan current.
    void Refresh(int year);

    // How the plan folder is opened (tests replace it).
    static std::function<void(const QUrl &)> OpenUrl;

private:
    using TPlanRow = TmyDataBase::TPlanRow;
    bool CurrentPlan(TPlanRow &row) const;
    static bool MayChangeApproved(const TPlanRow &row);
    QAbstractItemView *FList = nullptr;
};

// Creates the planning windows once (fNewPlan, fCalendar, fPlanConfig and its
// dialogs, fEditCalendar); the database module exists by then.
void CreatePlanningWindows();
void FreePlanningWindows();
