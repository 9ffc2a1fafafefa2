/*
 * Creates and frees the program's global windows and data modules in two stages. The first stage
 * makes what the start-up needs and hands the main window a callback for the second, which makes
 * the work windows once. The freeing goes through both stages and resets the pointers it handles
 * here to null.
 */
#include "planner/shell/uProgramBlock.h"

#include "foundation/KXDialogs.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uLogin.h"
#include "planner/access/uManageDB.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/planning/uPlanCommands.h"
#include "planner/registers/uImportPracownik.h"
#include "planner/registers/uRegisterCommands.h"
#include "planner/reports/uDMRaporty.h"
#include "planner/shell/Ushownotatka.h"
#include "planner/shell/uFiszka.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uNotatki.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uabout.h"
#include "planner/ui/uErrorBox.h"

void CreateProgramWindows(const QStringList &args)
{
    fMain = new TfMain(args);
    fMain->MakeWorkWindows = CreateWorkWindows;
    fPoradaDnia = new TfPoradaDnia;
    fPoradaDnia->LoadTips(Utilities->GetAppDataPath() + QStringLiteral("/porady.dat"));
    fFiszka = new TfFiszka;
    CreateMessageDialogs();
    InstallErrorBox();
    myDataBase = new TmyDataBase;
    DMRaporty = new TDMRaporty;
    // TSchedulerPage::AttachGrid binds to a data set inside myDataBase, so grids can be attached
    // only once the data module exists.
    fMain->AttachGrids();
    fAbout = new TfAbout;
    fNotatki = new TfNotatki;
    fShowNotatka = new TfShowNotatka;
    fLogin = new TfLogin;
    fOpcjeProgramu = new TfOpcjeProgramu;
    fManageDB = new TfManageDB;
}

bool CreateWorkWindows()
{
    // The import window is made last, so a pointer that is set means the whole stage has run.
    if (fImportPracownik)
        return false;
    CreatePlanningWindows();
    CreateRegisterWindows();
    fImportPracownik = new TfImportPracownik;
    return true;
}

namespace {
// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing, so a window that was not created needs no test.
template <typename T>
void freeWindow(T *&w)
{
    delete w;
    w = nullptr;
}
} // namespace

void FreeProgramWindows()
{
    freeWindow(fMain);
    freeWindow(fImportPracownik);
    freeWindow(fManageDB);
    freeWindow(fOpcjeProgramu);
    freeWindow(fLogin);
    freeWindow(fShowNotatka);
    freeWindow(fNotatki);
    freeWindow(fAbout);
    FreeRegisterWindows();
    freeWindow(DMRaporty);
    FreePlanningWindows();
    freeWindow(myDataBase);
    freeWindow(fFiszka);
    freeWindow(fPoradaDnia);
    FreeMessageDialogs();
}
