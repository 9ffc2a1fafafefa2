/*
 * Builds the deadlines page: a grid in a vertical layout and the TTermsModel that supplies its
 * rows. The constructor creates both but does not join them; AttachGrid does that and then sets
 * the widths, while Activate reads the rows anew and gives the grid the focus. The deadline check
 * runs unless FAdmin denies it.
 */
#include "planner/registers/uSchedulerPage.h"
#include "foundation/KXWidgets.h"

#include "foundation/uShellTools.h"
#include "planner/registers/uAdminCommands.h"
#include "planner/registers/uRegisterCommands.h"
#include "planner/registers/uTermsModel.h"

#include <QTableView>
#include <QVBoxLayout>

TSchedulerPage::TSchedulerPage(const TAdminCommands &admin, QWidget *parent)
    : QWidget(parent)
    , FAdmin(admin)
{
    setObjectName(QStringLiteral("terminarzTab"));
    auto *tl = new QVBoxLayout(this);
    terminarzGrid = new QTableView(this);
    terminarzGrid->setObjectName(QStringLiteral("terminarzGrid"));
    shelltools::SetupGrid(terminarzGrid);
    tl->addWidget(terminarzGrid);
    Terms = new TTermsModel(this);
    Terms->setObjectName(terminarzGrid->objectName() + QStringLiteral("Source"));
    Terms->setColumns({{QStringLiteral("SACT"), QStringLiteral("Akt.")},
                       {QStringLiteral("DATESINCE"), QStringLiteral("Data od")},
                       {QStringLiteral("CLASSNAME"), QStringLiteral("Rodzaj terminu")},
                       {QStringLiteral("EMPLOYEE"), QStringLiteral("Pracownik")},
                       {QStringLiteral("SDESCRIPTION"), QStringLiteral("Opis")},
                       {QStringLiteral("SOTHER"), QStringLiteral("Inne")}});
}

void TSchedulerPage::Activate()
{
    Terms->Reload();
    terminarzGrid->setFocus();
}

void TSchedulerPage::AttachGrid()
{
    Terms->attachView(terminarzGrid);
    // One width per column, in the order given to setColumns, so a new column needs an entry here
    // too. The model is attached first because the columns come from it.
    const int widths[] = {30, 93, 147, 197, 284, 272};
    for (int i = 0; i < int(std::size(widths)); ++i)
        kxw::SetColumnWidth(terminarzGrid, i, widths[i]);
}

void TSchedulerPage::SprawdzterminyClick()
{
    if (FAdmin.Denied(__func__))
        return;
    CheckTerms(true);
}
