/*
 * Builds the employees page: its grid, a pop-up menu and a bottom bar of buttons that offer the
 * same commands. Button clicks, menu actions and grid double clicks all arrive at this page's
 * slots, which ask FAdmin first and only then forward to the routine of the same name in Commands.
 * Commands in turn asks the page, through closures, which page is showing and whether editing and
 * deleting are enabled. A second grid can join through ServeGrid, so one set of actions serves
 * both.
 */
#include "planner/registers/uRegisterPage.h"
#include "foundation/KXWidgets.h"

#include "foundation/KXDialogLook.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/ui/uEmployeesModel.h"
#include "planner/registers/uAdminCommands.h"
#include "planner/registers/uImportPracownik.h"
#include "planner/registers/uRegisterCommands.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using shelltools::MenuItem;
using shelltools::SpeedButton;

// FAdmin is kept as a reference, so the object passed in has to outlive the page. The order inside
// matters: ServeGrid comes last because it hands out the menu actions created above.
TRegisterPage::TRegisterPage(const TAdminCommands &admin, QWidget *parent)
    : QWidget(parent)
    , FAdmin(admin)
{
    setObjectName(QStringLiteral("OsobowaTab"));
    auto *ol = new QVBoxLayout(this);
    osobowaGrid = new QTableView(this);
    osobowaGrid->setObjectName(QStringLiteral("osobowaGrid"));
    shelltools::SetupGrid(osobowaGrid);
    ol->addWidget(osobowaGrid);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Podgld2 = MenuItem(PopupMenu1, "Podgld2", QStringLiteral("Podgląd"));
    Podgld2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Dodaj2 = MenuItem(PopupMenu1, "Dodaj2", QStringLiteral("Dodaj pozycję"));
    Dodaj2->setShortcut(QKeySequence(Qt::Key_Insert));
    kopiuj2 = MenuItem(PopupMenu1, "kopiuj2", QStringLiteral("Kopiuj pozycję"));
    kopiuj2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    edytuj2 = MenuItem(PopupMenu1, "edytuj2", QStringLiteral("Edytuj pozycję"));
    edytuj2->setShortcut(QKeySequence(Qt::Key_F2));
    Usun2 = MenuItem(PopupMenu1, "Usun2", QStringLiteral("Usuń pozycję"));
    Usun2->setShortcut(QKeySequence(Qt::Key_Delete));
    Szukaj1 = MenuItem(PopupMenu1, "Szukaj1", QStringLiteral("Szukaj"));
    Szukaj1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // With this context a shortcut fires only while a widget holding the action, or a child of it,
    // has the focus. Delete or Ctrl+C typed in some other field of the window therefore does not
    // reach the register commands.
    for (QAction *a : {Podgld2, Dodaj2, kopiuj2, edytuj2, Usun2, Szukaj1})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(Podgld2, &QAction::triggered, this, &TRegisterPage::SBPodgladClick);
    connect(Dodaj2, &QAction::triggered, this, &TRegisterPage::SBDodajClick);
    connect(kopiuj2, &QAction::triggered, this, &TRegisterPage::SBKopiujClick);
    connect(edytuj2, &QAction::triggered, this, &TRegisterPage::SBEdytujClick);
    connect(Usun2, &QAction::triggered, this, &TRegisterPage::SBUsunClick);
    connect(Szukaj1, &QAction::triggered, this, &TRegisterPage::SBSzukajClick);
    buildBottomBar();

    Commands = new TRegisterCommands(osobowaGrid, this);
    // Worked out afresh on each call, because the parent changes when the page is put into a
    // QStackedWidget. Without such a parent, or with another page on top, the answer is Other.
    Commands->ActivePage = [this] {
        auto *pages = qobject_cast<QStackedWidget *>(parentWidget());
        QWidget *shown = pages ? pages->currentWidget() : nullptr;
        if (shown == this)
            return TRegisterCommands::TPage::Employees;
        // The deadlines page is recognised by its object name alone, so renaming that widget would
        // turn the answer into Other.
        if (shown && shown->objectName() == QLatin1String("terminarzTab"))
            return TRegisterCommands::TPage::Deadlines;
        return TRegisterCommands::TPage::Other;
    };
    Commands->Restricted = [this] { return FAdmin.Restricted(); };
    // The button itself holds the permission: what EnableEditButtons sets on SBEdytuj and SBUsun
    // is what Commands reads back here.
    Commands->EditEnabled = [this] { return SBEdytuj->isEnabled(); };
    Commands->DeleteEnabled = [this] { return SBUsun->isEnabled(); };
    ServeGrid(osobowaGrid);
}

void TRegisterPage::buildBottomBar()
{
    bottomEditPanel = new QFrame(this);
    bottomEditPanel->setObjectName(QStringLiteral("bottomEditPanel"));
    auto *lay = new QHBoxLayout(bottomEditPanel);
    SBPodglad = SpeedButton(bottomEditPanel, "SBPodglad", QStringLiteral("Podgląd"));
    SBDodaj = SpeedButton(bottomEditPanel, "SBDodaj", QStringLiteral("Dodaj"));
    SBEdytuj = SpeedButton(bottomEditPanel, "SBEdytuj", QStringLiteral("Edytuj"));
    SBUsun = SpeedButton(bottomEditPanel, "SBUsun", QStringLiteral("Usuń"));
    SBKopiuj = SpeedButton(bottomEditPanel, "SBKopiuj", QStringLiteral("Kopiuj"));
    SBSzukaj = SpeedButton(bottomEditPanel, "SBSzukaj", QStringLiteral("Szukaj"));
    SBCsv = SpeedButton(bottomEditPanel, "SBCsv", QStringLiteral("do CSV"));
    for (QToolButton *b : {SBPodglad, SBDodaj, SBEdytuj, SBUsun, SBKopiuj, SBSzukaj, SBCsv})
        lay->addWidget(b);
    lay->addStretch();
    // The bar starts hidden, so whoever places it must also show it.
    bottomEditPanel->hide();
    connect(SBPodglad, &QToolButton::clicked, this, &TRegisterPage::SBPodgladClick);
    connect(SBDodaj, &QToolButton::clicked, this, &TRegisterPage::SBDodajClick);
    connect(SBEdytuj, &QToolButton::clicked, this, &TRegisterPage::SBEdytujClick);
    connect(SBUsun, &QToolButton::clicked, this, &TRegisterPage::SBUsunClick);
    connect(SBKopiuj, &QToolButton::clicked, this, &TRegisterPage::SBKopiujClick);
    connect(SBSzukaj, &QToolButton::clicked, this, &TRegisterPage::SBSzukajClick);
    connect(SBCsv, &QToolButton::clicked, this, &TRegisterPage::SBCsvClick);
}

// Call it once for each grid; a second call would connect the signals again and a double click
// would then run the edit command twice. Commands must already exist when the grid is not the
// page's own.
void TRegisterPage::ServeGrid(QTableView *grid)
{
    for (QAction *a : {Podgld2, Dodaj2, kopiuj2, edytuj2, Usun2, Szukaj1})
        grid->addAction(a);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For an item view the requested position is in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid would shift the menu by the size of the headers.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &p) { PopupMenu1->popup(grid->viewport()->mapToGlobal(p)); });
    connect(grid, &QAbstractItemView::doubleClicked, this, &TRegisterPage::SBEdytujClick);
    if (grid != osobowaGrid)
        Commands->SetDeadlineGrid(grid);
}

// The editing buttons need both flags: with view false and edit true all seven stay disabled, with
// view true and edit false only view and search can be enabled. FAdmin can still veto each button.
// The menu actions are not changed here.
void TRegisterPage::EnableEditButtons(bool view, bool edit)
{
    // Under an employee login the register commands stay disabled.
    for (QToolButton *b : {SBPodglad, SBSzukaj})
        b->setEnabled(view && !FAdmin.Blocks(b));
    for (QToolButton *b : {SBDodaj, SBEdytuj, SBUsun, SBKopiuj, SBCsv})
        b->setEnabled(view && edit && !FAdmin.Blocks(b));
}

void TRegisterPage::Activate()
{
    // The empty key puts the grid on the first row, so the row selected before is not kept.
    Commands->ShowEmployees(QString());
    // The menu shortcuts work only with the focus in a served grid, so the focus makes them usable
    // at once.
    osobowaGrid->setFocus();
}

// The model is attached before the widths are set, because the view has no columns until it has a
// model. Widths go by position: column 0 gets 30 and column 5 gets 243, so a change in the model's
// column order needs the same change here.
void TRegisterPage::AttachGrid()
{
    auto *model = new TEmployeesModel(osobowaGrid);
    model->setObjectName(osobowaGrid->objectName() + QStringLiteral("Source"));
    model->attachView(osobowaGrid);
    const int widths[] = {30, 101, 202, 183, 201, 243};
    for (int i = 0; i < int(std::size(widths)); ++i)
        kxw::SetColumnWidth(osobowaGrid, i, widths[i]);
}

// Under an employee login the table of administrator-only commands refuses
// the commands below.

void TRegisterPage::SBPodgladClick()
{
    // __func__ yields the bare name, here "SBPodgladClick", and that text is what FAdmin looks at.
    // Renaming a slot therefore changes what is asked.
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBPodgladClick();
}

void TRegisterPage::SBDodajClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBDodajClick();
}

void TRegisterPage::SBEdytujClick()
{
    // Double clicks in the grids come here too, so they pass the same check as the button and the
    // menu.
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBEdytujClick();
}

void TRegisterPage::SBUsunClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBUsunClick();
}

void TRegisterPage::SBKopiujClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBKopiujClick();
}

void TRegisterPage::SBSzukajClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBSzukajClick();
}

void TRegisterPage::SBCsvClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands->SBCsvClick();
}

void TRegisterPage::ImportujpracownikowClick()
{
    // The login is checked first, then the window; if the import window was not created, the
    // command ends quietly.
    if (FAdmin.Denied(__func__) || !fImportPracownik)
        return;
    // The result is ignored, so the list is refreshed however the window was closed.
    kxlook::RunModal(fImportPracownik);
    // The employee page shows what was added.
    if (ShowEmployees)
        ShowEmployees();
}
