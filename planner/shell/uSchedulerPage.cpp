/*
 * Shows the scheduler's entries in a grid and starts the check of terms. AttachGrid binds the grid
 * to the scheduler data set in myDataBase, and Activate opens that data set when the page is used,
 * so myDataBase must exist before either is called.
 */
#include "planner/shell/uSchedulerPage.h"
#include "foundation/KXWidgets.h"

#include "planner/data/uDataBase.h"
#include "planner/data/uDataSetModel.h"
#include "planner/shell/uAdminCommands.h"
#include "planner/shell/uRegisterCommands.h"
#include "planner/shell/uShellTools.h"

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
}

void TSchedulerPage::Activate()
{
    myDataBase->OpenScheduler();
    terminarzGrid->setFocus();
}

void TSchedulerPage::AttachGrid()
{
    // The model keeps to the data module's own data set and is a child of the grid, which frees
    // it.
    auto *model = new TDataSetModel(&myDataBase->DBFScheduler, terminarzGrid);
    model->setObjectName(terminarzGrid->objectName() + QStringLiteral("Source"));
    model->setKeyField(QStringLiteral("IDTERM"));
    model->setColumns({{QStringLiteral("SACT"), QStringLiteral("Akt.")},
                       {QStringLiteral("DATESINCE"), QStringLiteral("Data od")},
                       {QStringLiteral("CLASSNAME"), QStringLiteral("Rodzaj terminu")},
                       {QStringLiteral("EMPLOYEE"), QStringLiteral("Pracownik")},
                       {QStringLiteral("SDESCRIPTION"), QStringLiteral("Opis")},
                       {QStringLiteral("SOTHER"), QStringLiteral("Inne")}});
    model->attachView(terminarzGrid);
    // The widths follow the column order above, so 80 belongs to "Data od". A column added or
    // moved there needs its width here.
    const int widths[] = {40, 80, 150, 150, 250, 150};
    for (int i = 0; i < int(std::size(widths)); ++i)
        kxw::SetColumnWidth(terminarzGrid, i, widths[i]);
}

void TSchedulerPage::SprawdzterminyClick()
{
    // __func__ yields the text "SprawdzterminyClick", so renaming this method also changes the
    // name that the permission check receives.
    if (FAdmin.Denied(__func__))
        return;
    CheckTerms(true);
}
