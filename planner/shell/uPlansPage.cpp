/*
 * Builds the page with the list of leave plans and a column of command buttons, and leads the
 * buttons, the context menu, the shortcut keys and the double click to the same slots. Most slots
 * hand the work to Commands, which acts on the grid it was given. Preview, export and import run
 * here on the grid's current row. The plan's status sets their order: export needs at least 2 and
 * raises a finished plan to 3, import needs at least 3 and takes it to 4. After such a run the
 * list is reread with the same year current.
 */
#include "planner/shell/uPlansPage.h"
#include "foundation/KXWidgets.h"

#include "foundation/uInfoForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uEmployeesPlans.h"
#include "planner/planning/uPlanExchange.h"
#include "planner/planning/uPlansModel.h"
#include "planner/registers/uAdminCommands.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using shelltools::MenuItem;
using shelltools::SpeedButton;

// The page keeps only a reference to admin, so that object must outlive the page. The grid is
// created without a model; AttachGrid supplies it later.
TPlansPage::TPlansPage(const TAdminCommands &admin, QWidget *parent)
    : QWidget(parent)
    , FAdmin(admin)
{
    setObjectName(QStringLiteral("PlanyTab"));
    auto *lay = new QHBoxLayout(this);
    auto *cmds = new QVBoxLayout;
    // Each call also adds the button to the column, so the order of the calls below is the order
    // on the screen.
    auto make = [&](const char *name, const QString &caption, const QString &hint) {
        QToolButton *b = SpeedButton(this, name, caption, hint);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        cmds->addWidget(b);
        return b;
    };
    SBStworz = make("SBStworz", QStringLiteral("Stwórz nowy"), QStringLiteral("Utwórz nowy plan urlopowy"));
    SBSkopiuj = make("SBSkopiuj", QStringLiteral("Utwórz z istniejącego"), QString());
    SBOtworz = make("SBOtworz", QStringLiteral("Podgląd planu"), QStringLiteral("Otwórz wskazany plan urlopowy"));
    SBKonfiguruj = make("SBKonfiguruj", QStringLiteral("Pracownicy w planie"),
                        QStringLiteral("Edycja pracowników przypisanych do planu urlopowego oraz konfiguracji planu"));
    SBEdytujKalendarz = make("SBEdytujKalendarz", QStringLiteral("Edytuj dni wolne"),
                             QStringLiteral("Edytuj kalendarz dni wolnych od pracy"));
    SBEksportuj = make("SBEksportuj", QStringLiteral("Wygeneruj do edycji"),
                       QStringLiteral("Stwórz lub uaktualnij plany urlopowe pracowników (w zewnętrznych plikach)"));
    SBImportuj = make("SBImportuj", QStringLiteral("Wczytaj wypełnione"),
                      QStringLiteral("Wczytaj wypełnione plany urlopowe pracowników (z zewnętrznych plików)"));
    SBOpenDir = make("SBOpenDir", QStringLiteral("Otwórz folder planów"),
                     QStringLiteral("Otwórz zewnętrzny katalog z planami urlopowymi"));
    SBSkasujPlan = make("SBSkasujPlan", QStringLiteral("Usuń plan"),
                        QStringLiteral("Usuń całkowicie zaznaczony plan urlopowy"));
    cmds->addStretch();
    auto *cmdPanel = new QWidget(this);
    cmdPanel->setObjectName(QStringLiteral("planCommandPanel"));
    cmdPanel->setLayout(cmds);
    cmdPanel->setFixedWidth(180);
    lay->addWidget(cmdPanel);
    planGrid = new QTableView(this);
    planGrid->setObjectName(QStringLiteral("planGrid"));
    shelltools::SetupGrid(planGrid);
    lay->addWidget(planGrid, 1);
    // Commands works on this grid, so it can be told of it only after the grid has been created.
    Commands.SetList(planGrid);

    connect(SBStworz, &QToolButton::clicked, this, &TPlansPage::SBStworzClick);
    connect(SBSkopiuj, &QToolButton::clicked, this, &TPlansPage::SBSkopiujClick);
    connect(SBOtworz, &QToolButton::clicked, this, &TPlansPage::SBOtworzClick);
    connect(SBKonfiguruj, &QToolButton::clicked, this, &TPlansPage::SBKonfigurujClick);
    connect(SBEdytujKalendarz, &QToolButton::clicked, this, &TPlansPage::SBEdytujKalendarzClick);
    connect(SBEksportuj, &QToolButton::clicked, this, &TPlansPage::SBEksportujClick);
    connect(SBImportuj, &QToolButton::clicked, this, &TPlansPage::SBImportujClick);
    connect(SBOpenDir, &QToolButton::clicked, this, &TPlansPage::SBOpenDirClick);
    connect(SBSkasujPlan, &QToolButton::clicked, this, &TPlansPage::SBSkasujPlanClick);

    PopupMenuPlany = new QMenu(this);
    PopupMenuPlany->setObjectName(QStringLiteral("PopupMenuPlany"));
    MenuItem1 = MenuItem(PopupMenuPlany, "MenuItem1", QStringLiteral("Podgląd planu"));
    MenuItem1->setShortcut(QKeySequence(Qt::Key_Return));
    MenuItem2 = MenuItem(PopupMenuPlany, "MenuItem2", QStringLiteral("Pracownicy w planie"));
    MenuItem3 = MenuItem(PopupMenuPlany, "MenuItem3", QStringLiteral("Edytuj dni wolne"));
    MenuItem4 = MenuItem(PopupMenuPlany, "MenuItem4", QStringLiteral("Usuń plan"));
    MenuItem4->setShortcut(QKeySequence(Qt::Key_Delete));
    PopupMenuPlany->addSeparator();
    for (QAction *a : {MenuItem1, MenuItem2, MenuItem3, MenuItem4}) {
        // With this context Return and Delete act only while the keyboard focus is in the grid or
        // the menu, so pressing Delete elsewhere in the window does not start removing a plan. The
        // actions must also be added to the grid itself, because belonging to the popup menu alone
        // would not make the keys work there.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        planGrid->addAction(a);
    }
    planGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the signal gives the point in viewport coordinates, so it is mapped
    // from the viewport; mapping from the grid would shift the menu by the height of the header.
    connect(planGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuPlany->popup(planGrid->viewport()->mapToGlobal(p)); });
    connect(MenuItem1, &QAction::triggered, this, &TPlansPage::SBOtworzClick);
    connect(MenuItem2, &QAction::triggered, this, &TPlansPage::SBKonfigurujClick);
    connect(MenuItem3, &QAction::triggered, this, &TPlansPage::SBEdytujKalendarzClick);
    connect(MenuItem4, &QAction::triggered, this, &TPlansPage::SBSkasujPlanClick);
    connect(planGrid, &QAbstractItemView::doubleClicked, this, &TPlansPage::SBOtworzClick);
}

namespace {

// The export or import window, made at its first use.
template <typename T>
T *exchangeWindow(T *&dialog, QWidget *parent)
{
    // dialog refers to the caller's own pointer variable, so the new window is remembered there
    // between uses. When the window is destroyed, for instance along with its parent, the handler
    // sets that variable to null and the next use makes a new window instead of following a dead
    // pointer. The variable must therefore live longer than the window.
    if (!dialog) {
        dialog = new T(parent);
        QObject::connect(dialog, &QObject::destroyed, [&dialog] { dialog = nullptr; });
    }
    return dialog;
}

// Runs a plan-exchange window on the plan of the year; a run that went
// through every chosen employee moves the plan to DoneStatus.
void runExchange(TPlanEmployeesDialog *dialog, int year, int doneStatus, const std::function<void(int)> &refresh)
{
    dialog->ShowFor(year, 0);
    // Done is read only after ShowFor has returned. A run that was broken off leaves both the
    // status and the list as they were, so the same step can be started again.
    if (dialog->Done) {
        myDataBase->SetPlanStatus(year, doneStatus);
        refresh(year);
    }
}

} // namespace

void TPlansPage::Activate()
{
    TPlansModel::ShowYear(planGrid, 0);
}

void TPlansPage::AttachGrid()
{
    // A second call changes nothing, so the grid never gets two models. The model is a child of
    // the grid and is deleted with it, since setModel does not take ownership.
    if (FPlans)
        return;
    FPlans = new TPlansModel({TPlansModel::PlanName, TPlansModel::Status}, planGrid);
    FPlans->setObjectName(planGrid->objectName() + QStringLiteral("Source"));
    planGrid->setModel(FPlans);
    // The widths come after setModel because a view without a model has no columns to size.
    kxw::SetColumnWidth(planGrid, 0, 215);
    kxw::SetColumnWidth(planGrid, 1, 251);
}

// Those an employee login may not use are refused by the table of
// administrator-only commands; preview, export and import come with their own
// windows.

void TPlansPage::SBStworzClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands.Create();
}

void TPlansPage::SBSkopiujClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands.CreateFromExisting();
}

// Without a current row the outputs keep the caller's values. A row whose year is not above 0
// fills them and still returns false, so callers must go by the result and not by the numbers.
bool TPlansPage::CurrentPlan(int &Year, int &Status) const
{
    TmyDataBase::TPlanRow row;
    if (!TPlansModel::CurrentOf(planGrid, row))
        return false;
    Year = row.Year;
    Status = row.Status;
    return Year > 0;
}

void TPlansPage::RefreshPlans(int Year)
{
    Commands.Refresh(Year);
}

void TPlansPage::SBOtworzClick()
{
    int year = 0;
    int status = 0;
    // With no usable row the command ends quietly, before any window is made.
    if (!CurrentPlan(year, status))
        return;
    if (!fEmployeesPlans) {
        fEmployeesPlans = new TfEmployeesPlans(window());
        // The window belongs to the main window and is destroyed with it. Clearing the global
        // pointer then keeps the test above correct.
        connect(fEmployeesPlans, &QObject::destroyed, [] { fEmployeesPlans = nullptr; });
        // The stored size is applied only when the window is made; on later openings the same
        // object still has the size the user left it with.
        shelltools::ApplyStoredSize(fEmployeesPlans, configPP.EmplPlanWinWidth, configPP.EmplPlanWinHeight);
    }
    fEmployeesPlans->ShowFor(year, 0);
    // The preview may have approved the plan.
    RefreshPlans(year);
    // The sizes are taken once the preview has returned, so they include any resizing done during
    // it. The calendar window may not have been created, so its stored size is left alone unless
    // it exists.
    configPP.EmplPlanWinWidth = fEmployeesPlans->width();
    configPP.EmplPlanWinHeight = fEmployeesPlans->height();
    if (fEditCalendar) {
        configPP.EditCalWinWidth = fEditCalendar->width();
        configPP.EditCalWinHeight = fEditCalendar->height();
    }
    SaveSettings(true);
}

void TPlansPage::SBKonfigurujClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands.Configure();
}

void TPlansPage::SBEdytujKalendarzClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands.EditDaysOff();
}

void TPlansPage::SBEksportujClick()
{
    if (FAdmin.Denied(__func__))
        return;
    int year = 0;
    int status = 0;
    if (!CurrentPlan(year, status))
        return;
    // Statuses 0 and 1 are turned away with a message, while 2 and above may be exported, so a
    // plan that was already exported or imported can be exported again.
    if (status < 2) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Musisz uprzednio dodać pracowników do planu."));
        return;
    }
    // A complete export of a plan at status 2 moves it to 3, which is exactly what the check in
    // SBImportujClick asks for.
    runExchange(exchangeWindow(fExportPlan, window()), year, 3, [this](int y) { RefreshPlans(y); });
}

void TPlansPage::SBImportujClick()
{
    if (FAdmin.Denied(__func__))
        return;
    int year = 0;
    int status = 0;
    if (!CurrentPlan(year, status))
        return;
    // A plan at 2 is stopped here, one at 3 goes on. Status 4 passes too, so filled-in plans can
    // be read again after a complete import.
    if (status < 3) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Musisz uprzednio wygenerować plany do edycji dla poszczególnych "
                                          "pracowników."));
        return;
    }
    // Stored days show in the list's status only after a run that read
    // every chosen plan.
    runExchange(exchangeWindow(fImportPlan, window()), year, 4, [this](int y) { RefreshPlans(y); });
}

void TPlansPage::SBOpenDirClick()
{
    Commands.OpenDir();
}

void TPlansPage::SBSkasujPlanClick()
{
    if (FAdmin.Denied(__func__))
        return;
    Commands.Delete();
}
