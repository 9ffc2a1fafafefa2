// Commands of the main window's frame: the sections, the program, view,
// add-on and help menus. The pages' own commands live with their pages. A
// command an employee login may not use is refused by the table of
// administrator-only commands, whatever started it.
#include "planner/shell/uMain.h"

#include "foundation/KXDialogLook.h"
#include "foundation/UKXGridStorage.h"
#include "foundation/uKXTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/data/uSettings.h"
#include "foundation/MapiSendMail.h"
#include "planner/registers/uBiblioteka.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/uAddOnInstaller.h"
#include "planner/shell/uFiszka.h"
#include "planner/shell/uHelpCommands.h"
#include "planner/shell/uNotatki.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uToolStart.h"
#include "planner/shell/uabout.h"
#include "planner/ui/uErrorBox.h"

#include <QFrame>
#include <QStackedWidget>
#include <QToolButton>

// ---------------------------------------------------------------- sections

void TfMain::HighlightSectionButton(QToolButton *button)
{
    // Every call repaints all five section buttons, so the section that was active loses its white
    // caption and checked state without anyone remembering which it was. A null button, as the
    // start page passes, matches none of them and leaves no section marked. The Active and
    // Inactive groups get the same caption colour, so the mark stays when the window loses focus.
    for (QToolButton *b : {SBPlany, SBRaporty, SBSlowniki, SBOsobowa, SBTerminarz}) {
        QPalette p = b->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::ButtonText, b == button ? Qt::white : Qt::black);
        // A section an employee login may not open must look unusable.
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa8, 0xb0, 0xc0));
        // The raised look under the mouse keeps the panel's colour, so the
        // white caption of the active section stays readable.
        p.setColor(QPalette::Button, sectionPanel->palette().color(QPalette::Window).lighter(120));
        b->setPalette(p);
        b->setChecked(b == button);
    }
}

void TfMain::EnableEditButtons(bool view, bool edit)
{
    Register->EnableEditButtons(view, edit);
}

// Common path for bringing a page forward. The start page has nothing to edit, so it alone turns
// both edit flags off. The edit panel belongs to Register but is also shown for the scheduler, so
// each caller states through commandBar whether it is wanted.
void TfMain::showPage(QWidget *page, QToolButton *section, bool commandBar)
{
    HighlightSectionButton(section);
    zakladki->setCurrentWidget(page);
    EnableEditButtons(page != StartTab, page != StartTab);
    Register->bottomEditPanel->setVisible(commandBar);
}

void TfMain::menuWstepClick()
{
    showPage(StartTab, nullptr, false);
}

void TfMain::SBPlanyClick()
{
    showPage(Plans, SBPlany, false);
    Plans->Activate();
}

void TfMain::SBTerminarzClick()
{
    // The method's own name is the key for the table of refused commands. Renaming the method
    // changes what is looked up, and inside a lambda __func__ would give another name, so the
    // check has to stand in the method body.
    if (FAdmin.Denied(__func__))
        return;
    showPage(Scheduler, SBTerminarz, true);
    Scheduler->Activate();
}

void TfMain::SBOsobowaClick()
{
    if (FAdmin.Denied(__func__))
        return;
    showPage(Register, SBOsobowa, true);
    Register->Activate();
}

void TfMain::SBRaportyClick()
{
    showPage(Reports, SBRaporty, false);
    Reports->Activate();
}

void TfMain::SBSlownikiClick()
{
    if (FAdmin.Denied(__func__))
        return;
    // Unlike the other sections, this one does not go through showPage here, so the command itself
    // moves neither the current page nor the section mark.
    fBiblioteka->Execute(0);
}

void TfMain::SBNotatnikClick()
{
    if (FAdmin.Denied(__func__))
        return;
    // A failed load is tried again at the next opening. After a successful one the notes in memory
    // are used, so opening the window again does not read them over.
    if (!FNotesLoaded)
        FNotesLoaded = myDataBase->LoadGlobalNotes().IsDone();
    kxlook::RunModal(fNotatki);
    if (!FNotesLoaded) {
        ShowError(QStringLiteral("Nie udało się wczytać notatek z bazy danych, dlatego zmiany w notatkach nie "
                                 "zostaną zapisane (zapis zastąpiłby notatki zapisane w bazie)."),
                  false, 24);
        return;
    }
    // Reached only with loaded notes and after the window has closed, because closing is what puts
    // the last shown note into the table being saved.
    myDataBase->SaveGlobalNotes();
}

void TfMain::SBFiszkaClick()
{
    fFiszka->show();
    fFiszka->raise();
    fFiszka->activateWindow();
}

// The menu commands call the button handlers instead of repeating their work, so the refusal check
// sees the same SB... name whichever way the command was started.
void TfMain::menuPlanyUrlopoweClick() { SBPlanyClick(); }
void TfMain::menuOsobowaClick() { SBOsobowaClick(); }
void TfMain::menuSlownikiClick() { SBSlownikiClick(); }
void TfMain::menuNotatnikClick() { SBNotatnikClick(); }
void TfMain::menuFiszkaClick() { SBFiszkaClick(); }
void TfMain::Raporty1Click() { SBRaportyClick(); }

// ---------------------------------------------------------------- menus

void TfMain::Opcje1Click()
{
    if (FAdmin.Denied(__func__))
        return;
    kxlook::RunModal(fOpcjeProgramu);
    // The start page comes forward however the options window was closed.
    menuWstepClick();
}

void TfMain::Zakocz1Click()
{
    close();
}

void TfMain::Poradadnia1Click()
{
    // The setting goes into the window's check box before it opens and is read back afterwards, so
    // the choice is kept whichever button closes the window.
    fPoradaDnia->SetShowAtStart(configPP.pokazujPoradeDnia);
    kxlook::RunModal(fPoradaDnia);
    configPP.pokazujPoradeDnia = fPoradaDnia->ShowAtStart();
    SaveSettings(false);
}

void TfMain::Oprogramie1Click()
{
    fAbout->SetVersion(configPP.Version, configPP.Email);
    kxlook::RunModal(fAbout);
}

void TfMain::Przywrcdomylneszerokocitabel1Click()
{
    if (GridStorage)
        GridStorage->RestoreDefaults();
}

// ---------------------------------------------------------------- add-ons and help

void TfMain::instalujDodatki1Click()
{
    if (FAdmin.Denied(__func__))
        return;
    // The callback lets the installer have the tools menu rebuilt without knowing the main
    // window's menus.
    RunAddOnInstaller(this, *FFileOperations, [this] { FillToolsMenu(); });
}

void TfMain::toolClick(int slot)
{
    // Slots run from 0 to 15. The login is checked first, so a refused login is turned away
    // whatever the slot number.
    if (FAdmin.Denied(__func__) || slot < 0 || slot > 15)
        return;
    const QString command = ToolSlotCommand(slot);
    // A program that does not start is said to be so, never passed over.
    if (!StartCommandLine(command))
        ShowError(QStringLiteral("Nie udało się uruchomić programu: ") + TKXTools::ShownValue(command, 200), false,
                  2124063);
}

void TfMain::Pomoc2Click()
{
    helpcmd::OpenManual();
}

void TfMain::Pomoctechniczna1Click()
{
    TMapiSendMail mail;
    helpcmd::FillSupportMail(mail);
    helpcmd::SendSupportMail(mail);
}

void TfMain::Otwrzlogbdwerrorlog1Click()
{
    helpcmd::OpenErrorLog();
}
