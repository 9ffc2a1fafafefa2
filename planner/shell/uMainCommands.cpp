// Commands of the main window whose windows and routines come with the
// plans, registers, deadlines, reports and add-ons. Each one that an employee
// login may not use is inert under the restrictions, shortcut or not.
#include "planner/shell/uMain.h"

#include "planner/data/uDataSetModel.h"
#include "planner/data/uErrors.h"
#include "planner/shell/uToolStart.h"

#include <QComboBox>

// Tools and add-ons.
void TfMain::SprawdzterminyClick()
{
    if (FRestricted)
        return;
}

void TfMain::ImportujpracownikowClick()
{
    if (FRestricted)
        return;
}

void TfMain::instalujDodatki1Click()
{
    if (FRestricted)
        return;
}

void TfMain::toolClick(int slot)
{
    if (FRestricted || slot < 0 || slot > 15)
        return;
    const QString command = ToolSlotCommand(slot);
    // A program that does not start is said to be so, never passed over.
    if (!StartCommandLine(command))
        ShowError(QStringLiteral("Nie udało się uruchomić programu: ") + command, false, 2124063);
}

// Help commands that leave the planner.
void TfMain::Pomoc2Click() {}
void TfMain::Pomoctechniczna1Click() {}
void TfMain::Otwrzlogbdwerrorlog1Click() {}

// Plans page.
void TfMain::SBStworzClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBSkopiujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBOtworzClick() {}

void TfMain::SBKonfigurujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBEdytujKalendarzClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBEksportujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBImportujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBOpenDirClick() {}

void TfMain::SBSkasujPlanClick()
{
    if (FRestricted)
        return;
}

// Register commands (employees and deadlines pages only).
void TfMain::SBPodgladClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBDodajClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBEdytujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBUsunClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBKopiujClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBSzukajClick()
{
    if (FRestricted)
        return;
}

void TfMain::SBCsvClick()
{
    if (FRestricted)
        return;
}

// Reports page.
void TfMain::SpeedButton37Click() {}
void TfMain::SpeedButton38Click() {}
void TfMain::SpeedButton3Click() {}
void TfMain::SpeedButton4Click() {}
void TfMain::SpeedButton5Click() {}

void TfMain::SpeedButton2Click()
{
    TDataSetModel::selectKey(filtrZespol, 0);
}

void TfMain::SpeedButton1Click()
{
    TDataSetModel::selectKey(filtrPracownik, QString());
}

void TfMain::SpeedButton6Click()
{
    TDataSetModel::selectKey(filtrDlaPracownika, QString());
}
