/*
 * Turns the plans page's commands into window runs and database calls. A command on an existing
 * plan first copies the current row and stops when there is none. The windows are shared global
 * instances that CreatePlanningWindows must have built beforehand, and the commands read the
 * results from their public members after they close. Commands that change a plan's row end in
 * Refresh, so that the list shows the new state.
 */
#include "planner/planning/uPlanCommands.h"

#include "foundation/KXDialogLook.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uNewPlan.h"
#include "planner/planning/uNumberBox.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/planning/uPlansModel.h"

#include <QDesktopServices>
#include <QLineEdit>

std::function<void(const QUrl &)> TPlanCommands::OpenUrl = [](const QUrl &url) {
    QDesktopServices::openUrl(url);
};

namespace {

// The size the window had when it was last closed, once one is stored.
void restoreSize(QWidget *w, int width, int height)
{
    if (width > 0 && height > 0)
        w->resize(width, height);
}

} // namespace

bool TPlanCommands::CurrentPlan(TPlanRow &row) const
{
    return TPlansModel::CurrentOf(FList, row);
}

bool TPlanCommands::MayChangeApproved(const TPlanRow &row)
{
    // The question is put only for status 5; any other status passes at once, and a No makes the
    // caller stop before its window opens.
    return row.Status != 5
           || questionForm->Ask(QStringLiteral("Uwaga"),
                                QStringLiteral("Plan jest już zatwierdzony. Czy mimo to chcesz zmienić jego konfigurację?"));
}

void TPlanCommands::Refresh(int year)
{
    TPlansModel::ShowYear(FList, year);
}

void TPlanCommands::Create()
{
    if (EmployeeMode)
        return;
    // The source year is taken over and cleared before anything else can return, so a cancelled
    // copy does not turn the next plain Create into a copy.
    const int sourceYear = FCopySourceYear;
    FCopySourceYear = 0;
    for (;;) {
        kxlook::Centre(fNewPlan);
        fNewPlan->exec();
        if (!fNewPlan->Accepted)
            return;
        const int year = fNewPlan->idYear->TypedValue();
        const TDbResult created = myDataBase->CreateHolidayPlan(year, sourceYear, FCopySourcePlanDir);
        if (created.IsDuplicate()) {
            infoForm->ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Istnieje już plan urlopowy na podany rok"));
            // Asking again reopens the dialog, whose FormShow puts the current year back in place
            // of the refused one.
            continue;
        }
        // The plan's own row not stored: the year may be asked again.
        if (created.IsFailed() && created.PlaceCode() == TmyDataBase::kPlanInsertPlace)
            continue;
        Refresh(year);
        return;
    }
}

void TPlanCommands::CreateFromExisting()
{
    if (EmployeeMode)
        return;
    // Cleared first, so that with no current row no earlier source year is left behind.
    FCopySourceYear = 0;
    TPlanRow row;
    if (!CurrentPlan(row))
        return;
    FCopySourcePlanDir = row.PlanDir;
    FCopySourceYear = row.Year;
    Create();
}

void TPlanCommands::EditDaysOff()
{
    if (EmployeeMode)
        return;
    TPlanRow row;
    if (!CurrentPlan(row) || !MayChangeApproved(row))
        return;
    restoreSize(fCalendar, configPP.CalendarWinWidth, configPP.CalendarWinHeight);
    kxlook::Centre(fCalendar);
    fCalendar->ShowFor(row.Year);
    // Stored however the calendar was closed, so the size does not depend on its Saved flag.
    configPP.CalendarWinWidth = fCalendar->width();
    configPP.CalendarWinHeight = fCalendar->height();
    SaveSettings(true);
    // A saved calendar moves a plan of status 3, 4 or 5 to 6, while one of status 2 keeps its
    // status.
    if (fCalendar->Saved && row.Status >= 3) {
        myDataBase->SetPlanStatus(row.Year, 6);
        Refresh(row.Year);
    }
}

void TPlanCommands::Configure()
{
    if (EmployeeMode)
        return;
    TPlanRow row;
    if (!CurrentPlan(row) || !MayChangeApproved(row))
        return;
    restoreSize(fPlanConfig, configPP.PlanConfWinWidth, configPP.PlanConfWinHeight);
    kxlook::Centre(fPlanConfig);
    fPlanConfig->ShowFor(row.Year, row.PlanDir, 0);
    configPP.PlanConfWinWidth = fPlanConfig->width();
    configPP.PlanConfWinHeight = fPlanConfig->height();
    SaveSettings(true);
    const QString folder = fPlanConfig->fPLANDIR->text();
    // The folder is compared with the row as well, because a path typed by hand does not set
    // Changed.
    const bool folderChanged = folder != row.PlanDir;
    bool refresh = false;
    if (fPlanConfig->Changed || folderChanged) {
        myDataBase->SetPlanStatus(row.Year, 2);
        refresh = true;
    }
    if (folderChanged) {
        myDataBase->StorePlanDir(row.Year, folder);
        refresh = true;
    }
    if (refresh)
        Refresh(row.Year);
}

void TPlanCommands::OpenDir()
{
    TPlanRow row;
    if (!CurrentPlan(row))
        return;
    if (row.PlanDir.isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie wskazano katalogu, w którym przechowywane będą pliki planów urlopowych"));
        return;
    }
    // Calling an empty std::function would throw, so an unset opener is passed over.
    if (OpenUrl)
        OpenUrl(QUrl::fromLocalFile(row.PlanDir));
}

void TPlanCommands::Delete()
{
    if (EmployeeMode)
        return;
    TPlanRow row;
    if (!CurrentPlan(row))
        return;
    if (configPP.pytajPrzedKasowaniem
        && !questionForm->Ask(QStringLiteral("Pytanie"),
                              QStringLiteral("Czy na pewno usunąć wkazany plan? Operacja nie będzie mogła być cofnięta!")))
        return;
    if (myDataBase->DeleteHolidayPlan(row.Year))
        Refresh(0);
}

void CreatePlanningWindows()
{
    // No parent is given to the windows, so FreePlanningWindows has to delete them; the null tests
    // make a second call keep the existing ones.
    if (!fNewPlan)
        fNewPlan = new TfNewPlan;
    if (!fCalendar)
        fCalendar = new TfCalendar;
    if (!fPlanConfig)
        fPlanConfig = new TfPlanConfig;
    if (!fEditHolidayDays)
        fEditHolidayDays = new TfEditHolidayDays;
    if (!fBatchEdit)
        fBatchEdit = new TfBatchEdit;
    if (!fSelectDir)
        fSelectDir = new TfSelectDir;
    if (!fEditCalendar)
        fEditCalendar = new TfEditCalendar;
}

namespace {
// The pointer comes by reference so that the global itself becomes null and CreatePlanningWindows
// can build the window anew.
template <typename T>
void freeWindow(T *&w)
{
    delete w;
    w = nullptr;
}
} // namespace

void FreePlanningWindows()
{
    // Destroyed in the reverse of the order of creation.
    freeWindow(fEditCalendar);
    freeWindow(fSelectDir);
    freeWindow(fBatchEdit);
    freeWindow(fEditHolidayDays);
    freeWindow(fPlanConfig);
    freeWindow(fCalendar);
    freeWindow(fNewPlan);
}
