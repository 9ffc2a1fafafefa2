#include "uProgramBlock.h"

#include "KXDialogs.h"
#include "UKXUtilities.h"
#include "Ushownotatka.h"
#include "uDataBase.h"
#include "uFiszka.h"
#include "uLogin.h"
#include "uMain.h"
#include "uManageDB.h"
#include "uNotatki.h"
#include "uOpcjeProgramu.h"
#include "uPoradaDnia.h"
#include "uabout.h"

void CreateProgramWindows(const QStringList &args)
{
    fMain = new TfMain(args);
    fPoradaDnia = new TfPoradaDnia;
    fPoradaDnia->LoadTips(Utilities->GetAppDataPath() + QStringLiteral("/porady.dat"));
    fFiszka = new TfFiszka;
    CreateMessageDialogs();
    myDataBase = new TmyDataBase;
    fMain->AttachGrids();
    fAbout = new TfAbout;
    fNotatki = new TfNotatki;
    fShowNotatka = new TfShowNotatka;
    fLogin = new TfLogin;
    fOpcjeProgramu = new TfOpcjeProgramu;
    fManageDB = new TfManageDB;
}

namespace {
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
    freeWindow(fManageDB);
    freeWindow(fOpcjeProgramu);
    freeWindow(fLogin);
    freeWindow(fShowNotatka);
    freeWindow(fNotatki);
    freeWindow(fAbout);
    freeWindow(myDataBase);
    freeWindow(fFiszka);
    freeWindow(fPoradaDnia);
    FreeMessageDialogs();
}
