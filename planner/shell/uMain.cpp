/*
 * Runs the main window from its construction through start-up and daily use to closing. FormCreate
 * builds the side bar, the page stack and the menus; the first show then queues FormShow, which
 * reads the settings, connects the database, logs in and fills the pages. The paint after that
 * leads to FormPaint with the tip and the reminders. FirstShowPending, FStarting, FStartupDone and
 * FStartupEnded record how far this has got and decide whether settings may be written. The plans,
 * scheduler and reports pages come later than the window, so their makers repeat the attaching
 * that earlier pages got from AttachGrids.
 */
#include "planner/shell/uMain.h"

#include "dates/uDefinicje.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "foundation/UKXGridStorage.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uFileOperations.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/access/uLogin.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/access/uVersionGate.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uEditCalendar.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/registers/uRegisterCommands.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/Ushownotatka.h"
#include "planner/shell/uFiszka.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uSplashScreen.h"
#include "planner/shell/uabout.h"
#include "platform/os/KXSingleInstance.h"
#include "planner/ui/uErrorBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QHash>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdlib>

using shelltools::MenuItem;
using shelltools::SetHint;
using shelltools::SpeedButton;

TfMain *fMain = nullptr;
bool FirstShowPending = false;

// Ends the process on the spot: no destructors and no exit handlers run, so nothing is saved on
// this way out. Being a std::function, it can be replaced.
std::function<void(int)> TfMain::ExitProcess = [](int code) { std::_Exit(code); };
std::function<void(const QString &, const QString &)> TfMain::SystemMessage =
    [](const QString &caption, const QString &text) {
        QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
    };

namespace {

const char *const kInstanceName = "ApplicationQorVelmora";

void setShortcut(QAction *a, const QKeySequence &k)
{
    // The key belongs to the window that holds the action and does not fire while a separate
    // top-level window is active.
    a->setShortcut(k);
    a->setShortcutContext(Qt::WindowShortcut);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TfMain::TfMain(const QStringList &args, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    FormCreate(args);
}

TfMain::~TfMain()
{
    // Must run while the child widgets still exist; they go later, in the base class destructor.
    // The global pointer is cleared only when it points to this very window.
    FormDestroy();
    if (fMain == this)
        fMain = nullptr;
}

// ---------------------------------------------------------------- creation

void TfMain::FormCreate(const QStringList &args)
{
    AppClosing = false;

    // An object made earlier is kept and used, but FormDestroy deletes it whoever made it.
    if (!Utilities)
        Utilities = new TKXUtilities;
    Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));

    BuildDateTexts(DateSeparator());

    // One running copy unless the first argument asks for more.
    if (args.value(0) != QLatin1String("ENABLEMULTIRUN")) {
        FInstanceMapping = std::make_unique<TKXSingleInstance>(QString::fromLatin1(kInstanceName));
        // A guard that could not be made at all is not reported; only one
        // that another process holds is.
        if (!FInstanceMapping->Acquire() && FInstanceMapping->AlreadyRunning()) {
            // Construction goes on below even after Terminate, so this flag is what keeps a second
            // copy from laying out the tips.
            FInstanceBusy = true;
            if (fSplashScreen)
                fSplashScreen->hide();   // it stays on top and would hide the notice
            SystemMessage(QStringLiteral("Informacja"), QStringLiteral("Program Velmora RQ+ jest już uruchomiony!"));
            kxapp::Terminate();
        }
    }

    // The tips of the day come with the program: a first start lays them
    // into the user-data folder before the tip window reads them.
    if (!FInstanceBusy)
        LayOutTips(ProgramFolder(), UserDataPath());

    FirstShowPending = true;
    // Stays true until FormShow has applied the stored size. Until then FormResize records no size
    // and mayWriteSettings refuses, so the resizes of building the window leave the settings
    // alone.
    FStarting = true;
    FFileOperations = std::make_unique<TFileOperations>();

    setWindowTitle(QStringLiteral("Velmora RQ+"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    // The buttons must exist before the page handler below is connected: the first page added to
    // the stack becomes current at once and so already calls that handler.
    buildSections();
    row->addWidget(sectionPanel);
    zakladki = new QStackedWidget(central);
    zakladki->setObjectName(QStringLiteral("zakladki"));
    // The side bar marks the page shown, however it came to be shown.
    connect(zakladki, &QStackedWidget::currentChanged, this, [this] {
        // The object name of the page is the key, so renaming a page means changing this table
        // too. A page without an entry, such as StartTab, gives a null button and no section is
        // named.
        const QString page = zakladki->currentWidget() ? zakladki->currentWidget()->objectName() : QString();
        const QHash<QString, QToolButton *> sections{{QStringLiteral("PlanyTab"), SBPlany},
                                                      {QStringLiteral("terminarzTab"), SBTerminarz},
                                                      {QStringLiteral("OsobowaTab"), SBOsobowa},
                                                      {QStringLiteral("RaportyTab"), SBRaporty}};
        HighlightSectionButton(sections.value(page));
    });
    row->addWidget(zakladki, 1);
    outer->addLayout(row, 1);
    buildStartPage();
    // Register must be there before its bottom panel is taken on the next line and before
    // buildMenus connects an action to it. The panel goes into the outer layout, below the side
    // bar and the pages alike.
    buildPages();
    outer->addWidget(Register->bottomEditPanel);
    setCentralWidget(central);
    buildMenus();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusPanel0 = label(StatusBar, "StatusPanel0", QStringLiteral("Data"));
    StatusPanel0->setFixedWidth(100);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    StatusPanel1 = label(StatusBar, "StatusPanel1", QString());
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    setStatusBar(StatusBar);

    resize(900, 623);
    // Subtracts the window's own centre from that of the free screen area. On an area of 1920 by
    // 1080 at 0,0 the centres are 959,539 and 449,311, which puts the corner at 510,228. Without a
    // primary screen the position is left as it is.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    zakladki->setCurrentWidget(StartTab);
    EnableEditButtons(false, false);
}

void TfMain::buildMenus()
{
    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));

    Program1 = mb->addMenu(QStringLiteral("&Program"));
    Program1->setObjectName(QStringLiteral("Program1"));
    Opcje1 = MenuItem(Program1, "Opcje1", QStringLiteral("Opcje"));
    Program1->addSeparator();
    Zakocz1 = MenuItem(Program1, "Zakocz1", QStringLiteral("Zakończ"));
    connect(Opcje1, &QAction::triggered, this, &TfMain::Opcje1Click);
    connect(Zakocz1, &QAction::triggered, this, &TfMain::Zakocz1Click);

    Widok1 = mb->addMenu(QStringLiteral("&Widok"));
    Widok1->setObjectName(QStringLiteral("Widok1"));
    menuWstep = MenuItem(Widok1, "menuWstep", QStringLiteral("Wstęp"));
    menuPlanyUrlopowe = MenuItem(Widok1, "menuPlanyUrlopowe", QStringLiteral("Plany urlopowe"));
    setShortcut(menuPlanyUrlopowe, QKeySequence(Qt::CTRL | Qt::Key_F1));
    menuTerminarz = MenuItem(Widok1, "menuTerminarz", QStringLiteral("Terminarz"));
    setShortcut(menuTerminarz, QKeySequence(Qt::CTRL | Qt::Key_F2));
    menuOsobowa = MenuItem(Widok1, "menuOsobowa", QStringLiteral("Pracownicy"));
    setShortcut(menuOsobowa, QKeySequence(Qt::CTRL | Qt::Key_F3));
    menuSlowniki = MenuItem(Widok1, "menuSlowniki", QStringLiteral("Słowniki"));
    setShortcut(menuSlowniki, QKeySequence(Qt::CTRL | Qt::Key_F4));
    Raporty1 = MenuItem(Widok1, "Raporty1", QStringLiteral("Raporty"));
    setShortcut(Raporty1, QKeySequence(Qt::CTRL | Qt::Key_F5));
    menuNotatnik = MenuItem(Widok1, "menuNotatnik", QStringLiteral("Notatnik"));
    setShortcut(menuNotatnik, QKeySequence(Qt::CTRL | Qt::Key_F6));
    menuFiszka = MenuItem(Widok1, "menuFiszka", QStringLiteral("Fiszka"));
    setShortcut(menuFiszka, QKeySequence(Qt::CTRL | Qt::Key_F7));
    Widok1->addSeparator();
    Przywrcdomylneszerokocitabel1 =
        MenuItem(Widok1, "Przywrcdomylneszerokocitabel1", QStringLiteral("Przywróc domyślne szerokości tabel"));
    connect(menuWstep, &QAction::triggered, this, &TfMain::menuWstepClick);
    connect(menuPlanyUrlopowe, &QAction::triggered, this, &TfMain::menuPlanyUrlopoweClick);
    connect(menuTerminarz, &QAction::triggered, this, &TfMain::SBTerminarzClick);
    connect(menuOsobowa, &QAction::triggered, this, &TfMain::menuOsobowaClick);
    connect(menuSlowniki, &QAction::triggered, this, &TfMain::menuSlownikiClick);
    connect(Raporty1, &QAction::triggered, this, &TfMain::Raporty1Click);
    connect(menuNotatnik, &QAction::triggered, this, &TfMain::menuNotatnikClick);
    connect(menuFiszka, &QAction::triggered, this, &TfMain::menuFiszkaClick);
    connect(Przywrcdomylneszerokocitabel1, &QAction::triggered, this,
            &TfMain::Przywrcdomylneszerokocitabel1Click);

    MenuNarzedzia = mb->addMenu(QStringLiteral("&Narzędzia"));
    MenuNarzedzia->setObjectName(QStringLiteral("MenuNarzedzia"));
    Sprawdzterminy = MenuItem(MenuNarzedzia, "Sprawdzterminy", QStringLiteral("Sprawdź terminy"));
    Importujpracownikow = MenuItem(MenuNarzedzia, "Importujpracownikow", QStringLiteral("Importuj pracowników"));
    // Goes through Scheduler at the moment of the click, as no scheduler page has been made when
    // the menus are built.
    connect(Sprawdzterminy, &QAction::triggered, this, [this] { Scheduler->SprawdzterminyClick(); });
    connect(Importujpracownikow, &QAction::triggered, Register, &TRegisterPage::ImportujpracownikowClick);

    Dodatki = mb->addMenu(QStringLiteral("D&odatki"));
    Dodatki->setObjectName(QStringLiteral("Dodatki"));
    instalujDodatki1 = MenuItem(Dodatki, "instalujDodatki1", QStringLiteral("Zainstaluj dodatek"));
    Dodatki->addSeparator();
    connect(instalujDodatki1, &QAction::triggered, this, &TfMain::instalujDodatki1Click);
    // The entries start hidden and without text until FillToolsMenu names them. Each handler
    // captures i by value and so passes on its own slot number, 0 to 15.
    for (int i = 0; i < 16; ++i) {
        tool[i] = Dodatki->addAction(QString());
        tool[i]->setObjectName(QStringLiteral("tool%1").arg(i));
        tool[i]->setVisible(false);
        connect(tool[i], &QAction::triggered, this, [this, i] { toolClick(i); });
    }

    Pomoc1 = mb->addMenu(QStringLiteral("Pomo&c"));
    Pomoc1->setObjectName(QStringLiteral("Pomoc1"));
    Pomoc2 = MenuItem(Pomoc1, "Pomoc2", QStringLiteral("Pomoc"));
    setShortcut(Pomoc2, QKeySequence(Qt::Key_F1));
    Pomoctechniczna1 = MenuItem(Pomoc1, "Pomoctechniczna1", QStringLiteral("Pomoc techniczna via Internet"));
    Otwrzlogbdwerrorlog1 = MenuItem(Pomoc1, "Otwrzlogbdwerrorlog1", QStringLiteral("Otwórz log błędów error.log"));
    setShortcut(Otwrzlogbdwerrorlog1, QKeySequence(Qt::Key_F12));
    Poradadnia1 = MenuItem(Pomoc1, "Poradadnia1", QStringLiteral("Porada dnia"));
    Pomoc1->addSeparator();
    Oprogramie1 = MenuItem(Pomoc1, "Oprogramie1", QStringLiteral("O prog&ramie"));
    connect(Pomoc2, &QAction::triggered, this, &TfMain::Pomoc2Click);
    connect(Pomoctechniczna1, &QAction::triggered, this, &TfMain::Pomoctechniczna1Click);
    connect(Otwrzlogbdwerrorlog1, &QAction::triggered, this, &TfMain::Otwrzlogbdwerrorlog1Click);
    connect(Poradadnia1, &QAction::triggered, this, &TfMain::Poradadnia1Click);
    connect(Oprogramie1, &QAction::triggered, this, &TfMain::Oprogramie1Click);
}

void TfMain::buildSections()
{
    sectionPanel = new QFrame(this);
    sectionPanel->setObjectName(QStringLiteral("sectionPanel"));
    sectionPanel->setAutoFillBackground(true);
    QPalette pal = sectionPanel->palette();
    pal.setColor(QPalette::Window, QColor(0x60, 0x70, 0x90));
    sectionPanel->setPalette(pal);
    sectionPanel->setFixedWidth(140);
    auto *lay = new QVBoxLayout(sectionPanel);
    auto *logo = kxw::Heading(sectionPanel, "Image1", QStringLiteral("Velmora RQ+"), 3);
    logo->setAlignment(Qt::AlignCenter);
    lay->addWidget(logo);
    // Each call appends to the layout, so the order of the calls is the order of the buttons on
    // the bar.
    auto make = [&](const char *name, const QString &caption) {
        QToolButton *b = SpeedButton(sectionPanel, name, caption);
        b->setMinimumHeight(36);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        lay->addWidget(b);
        return b;
    };
    SBPlany = make("SBPlany", QStringLiteral("Plany urlopowe"));
    SBTerminarz = make("SBTerminarz", QStringLiteral("Terminarz"));
    SBOsobowa = make("SBOsobowa", QStringLiteral("Pracownicy"));
    SBSlowniki = make("SBSlowniki", QStringLiteral("Słowniki"));
    SBRaporty = make("SBRaporty", QStringLiteral("Raporty"));
    // A page's section stays marked (dark, white caption) while its page is
    // shown; the button under the mouse only gets a thin frame, so that it
    // is not taken for the page shown.
    for (QToolButton *b : {SBPlany, SBTerminarz, SBOsobowa, SBRaporty})
        b->setCheckable(true);
    // The sheet reaches the child buttons, including the two made after it. Those two and
    // SBSlowniki are not made checkable here, so the checked style does not apply to them.
    sectionPanel->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid transparent; border-radius: 3px; background: transparent; }"
        "QToolButton:hover { border-color: #B0C0E0; }"
        "QToolButton:checked { background: #304060; border-color: #203050; }"));
    SBNotatnik = make("SBNotatnik", QStringLiteral("Notatnik"));
    SBFiszka = make("SBFiszka", QStringLiteral("Fiszka"));
    lay->addStretch();
    connect(SBPlany, &QToolButton::clicked, this, &TfMain::SBPlanyClick);
    connect(SBTerminarz, &QToolButton::clicked, this, &TfMain::SBTerminarzClick);
    connect(SBOsobowa, &QToolButton::clicked, this, &TfMain::SBOsobowaClick);
    connect(SBSlowniki, &QToolButton::clicked, this, &TfMain::SBSlownikiClick);
    connect(SBRaporty, &QToolButton::clicked, this, &TfMain::SBRaportyClick);
    connect(SBNotatnik, &QToolButton::clicked, this, &TfMain::SBNotatnikClick);
    connect(SBFiszka, &QToolButton::clicked, this, &TfMain::SBFiszkaClick);
    HighlightSectionButton(nullptr);
}

void TfMain::buildStartPage()
{
    StartTab = new QWidget(zakladki);
    StartTab->setObjectName(QStringLiteral("StartTab"));
    auto *lay = new QVBoxLayout(StartTab);
    auto *t1 = kxw::Heading(StartTab, "Label1", QStringLiteral("Witamy w programie Velmora RQ+"), 6);
    lay->addWidget(t1);
    auto *t2 = label(StartTab, "Label2",
                     QStringLiteral("Wybierz dział z lewej strony okna lub z menu \"Widok\": plany urlopowe, "
                                    "terminarz, pracowników, słowniki, raporty, notatnik albo fiszkę."));
    t2->setWordWrap(true);
    lay->addWidget(t2);
    lay->addStretch();
    zakladki->addWidget(StartTab);
}

// Only Register is built together with the window. It does not pass through pageMade: its grid is
// registered by setupGridStorage and its limits come with ApplyEmployeeRestrictions.
void TfMain::buildPages()
{
    Register = new TRegisterPage(FAdmin, zakladki);
    Register->ShowEmployees = [this] { SBOsobowaClick(); };
    zakladki->addWidget(Register);
}

// Common last step of the page makers, right at whatever moment the page is made. A page without a
// grid passes null and skips the layout part; when GridStorage does not exist yet,
// setupGridStorage picks the grid up later.
void TfMain::pageMade(QWidget *page, QTableView *grid, const QString &gridName)
{
    zakladki->addWidget(page);
    // ApplyEmployeeRestrictions covers the widgets present when it runs, so a page made after it
    // has to be limited here.
    if (FAdmin.Restricted())
        FAdmin.Apply(page);
    if (grid && GridStorage) {
        // Joins the shared storage as well, so that saveGridLayouts writes this grid along with
        // the others.
        GridStorage->AddDBGrid(grid, gridName);
        // Only this grid takes its stored widths: the others keep what the
        // user has made of them since the start.
        TKXGridStorage stored(GridStorage->IniFileName());
        stored.AddDBGrid(grid, gridName);
        stored.Load();
    }
}

TPlansPage *TfMain::makePlans()
{
    auto *page = new TPlansPage(FAdmin, zakladki);
    // Before AttachGrids has run there is nothing to do here: AttachGrids will then find the page
    // made and attach it. Afterwards it is not called for this page, so the maker does it.
    if (FGridsAttached)
        page->AttachGrid();
    pageMade(page, page->planGrid, QStringLiteral("planGrid"));
    return page;
}

TSchedulerPage *TfMain::makeScheduler()
{
    auto *page = new TSchedulerPage(FAdmin, zakladki);
    // Register takes part in serving this grid, so it must have been built before the scheduler
    // page is made.
    Register->ServeGrid(page->terminarzGrid);
    if (FGridsAttached)
        page->AttachGrid();
    pageMade(page, page->terminarzGrid, QStringLiteral("terminarzGrid"));
    return page;
}

TReportsPage *TfMain::makeReports()
{
    auto *page = new TReportsPage(zakladki);
    // The lookups follow the same rule as the grids of the other makers. The filters are reset
    // here only after a finished start-up, because during it FormShow resets them itself right
    // after MakePages.
    if (FGridsAttached) {
        page->AttachLookups();
        // The filters as the start-up leaves them.
        if (FStartupDone)
            page->ResetFilters();
    }
    pageMade(page, nullptr, QString());
    return page;
}

void TfMain::MakePages()
{
    // The returned pages are not used; the calls are there to have each page made if it is not
    // yet.
    Plans.get();
    Scheduler.get();
    Reports.get();
}

void TfMain::AttachGrids()
{
    // Set before the calls below, so a page made from now on attaches itself in its maker. Made is
    // asked first so that attaching does not itself bring a page into being.
    FGridsAttached = true;
    Register->AttachGrid();
    if (Plans.Made())
        Plans->AttachGrid();
    if (Scheduler.Made())
        Scheduler->AttachGrid();
    if (Reports.Made())
        Reports->AttachLookups();
}

// ---------------------------------------------------------------- start-up

TKXGridStorage *GridStorage = nullptr;

void TfMain::setupGridStorage()
{
    // A second call starts with an empty storage, so the grids that exist by then have to be
    // registered again below. Those made later join through pageMade or AttachWorkWindows.
    delete GridStorage;
    GridStorage = new TKXGridStorage(SettingsFileName());
    GridStorage->AddDBGrid(Register->osobowaGrid, QStringLiteral("osobowaGrid"));
    if (Plans.Made())
        GridStorage->AddDBGrid(Plans->planGrid, QStringLiteral("planGrid"));
    if (Scheduler.Made())
        GridStorage->AddDBGrid(Scheduler->terminarzGrid, QStringLiteral("terminarzGrid"));
    if (fPlanConfig)
        GridStorage->AddDBGrid(fPlanConfig->calendarGrid, QStringLiteral("calendarGrid"));
    GridStorage->Load();
}

void TfMain::AttachWorkWindows()
{
    // Made after the settings were read: their grid and sizes join now.
    if (GridStorage && fPlanConfig) {
        // Load works on the shared storage and so reaches the grids registered earlier too, unlike
        // the single-grid load in pageMade.
        GridStorage->AddDBGrid(fPlanConfig->calendarGrid, QStringLiteral("calendarGrid"));
        GridStorage->Load();
    }
    if (!SettingsLoaded())
        return;
    shelltools::ApplyStoredSize(fPlanConfig, configPP.PlanConfWinWidth, configPP.PlanConfWinHeight);
    shelltools::ApplyStoredSize(fCalendar, configPP.CalendarWinWidth, configPP.CalendarWinHeight);
    shelltools::ApplyStoredSize(fEditCalendar, configPP.EditCalWinWidth, configPP.EditCalWinHeight);
}

// Gives up the start-up for good. FStartupEnded stops a further FormShow, makes mayWriteSettings
// answer false so that a failed start leaves the stored settings alone, and spares the user the
// closing question.
void TfMain::endStartup()
{
    FStartupEnded = true;
    FirstShowPending = false;
    kxapp::Terminate();
}

// Carries out the start-up and tells whether it was completed. The order is binding: the settings
// name the database, the login needs the connection, and the pages are filled after the login and
// the schema check.
bool TfMain::FormShow()
{
    // A call after the end only reports the outcome: true after a completed start, false after one
    // that was given up.
    if (!FirstShowPending || FStartupDone || FStartupEnded)
        return FStartupDone;

    // Grid layouts, settings, the window's stored size and the caption.
    setupGridStorage();
    LoadSettings();
    shelltools::ApplyStoredSize(this, configPP.mainWinWidth, configPP.mainWinHeight);
    // Windows made already take their stored sizes now, the rest when made.
    shelltools::ApplyStoredSize(fPlanConfig, configPP.PlanConfWinWidth, configPP.PlanConfWinHeight);
    shelltools::ApplyStoredSize(fCalendar, configPP.CalendarWinWidth, configPP.CalendarWinHeight);
    shelltools::ApplyStoredSize(fEditCalendar, configPP.EditCalWinWidth, configPP.EditCalWinHeight);
    // Cleared only once the stored size has been applied. Any sooner, the default 900 by 623 could
    // be recorded over the size the user had left.
    FStarting = false;
    setWindowTitle(QStringLiteral("Velmora RQ+ ") + configPP.Version);

    // The database, with one pass through the configuration dialog.
    int r = ConnectFromSettings();
    // Any result but connected opens the configuration dialog, while the message before it appears
    // for DBSettingsNotConnected alone. The second attempt is the last: if it fails too, the
    // start-up ends.
    if (r != DBSettingsConnected) {
        if (r == DBSettingsNotConnected)
            infoForm->ShowInfo(QStringLiteral("Informacja"),
                               QStringLiteral("Nie udało się połączyć z bazą danych. Spróbuj uruchomić program w trybie "
                                              "\"Jako Administrator\", zmienić konfigurację bazy danych lub sprawdź "
                                              "połączenie z serwerem bazy danych."));
        kxlook::RunModal(fManageDB);
        r = ConnectFromSettings();
        if (r != DBSettingsConnected) {
            infoForm->ShowInfo(QStringLiteral("Informacja"),
                               QStringLiteral("Nie udało się połączyć z bazą danych. Sprawdź połączenie z serwerem i "
                                              "konfigurację bazdy danych. Program zostanie zamknięty. Sprawdź też czy "
                                              "na pewno zainstalowano serwer Firebird i czy został on uruchomiony."));
            endStartup();
            return false;
        }
    }

    // The login.
    fLogin->ShowDefaultAccount(configPP.cbFirstLog);
    if (!fLogin->Execute()) {
        endStartup();
        return false;
    }
    // Cleared after the login has succeeded, so a cancelled login leaves it as it was.
    // MakeWorkWindows may be unset; the work windows are attached only when it is set and returns
    // true.
    configPP.cbFirstLog = false;
    if (MakeWorkWindows && MakeWorkWindows())
        AttachWorkWindows();

    // The schema must have reached versions 2 and 4.
    if (!checkDBVersion(2) || !checkDBVersion(4)) {
        // Version 4 is asked for only when version 2 was reached; either one missing ends the
        // start.
        endStartup();
        return false;
    }

    // Approved-plan lock, scratch pad, report filters, add-ons, start page, notes.
    configPP.DisallowEditApproved = myDataBase->GetSystemParam(QStringLiteral("DISALLOWEDIT"), 1) == 1;
    fFiszka->ShowIntroduction();
    // The pages have to be there before the filters are reset and before the employee restrictions
    // pass over the window.
    MakePages();
    Reports->ResetFilters();
    FillToolsMenu();
    zakladki->setCurrentWidget(StartTab);
    StatusPanel0->setText(CurrentDate().toString(DateFormatText));
    EnableEditButtons(false, false);
    FNotesLoaded = myDataBase->LoadGlobalNotes().IsDone();

    // An employee login sees only what it may use.
    if (EmployeeMode)
        ApplyEmployeeRestrictions();

    // Set last, since FormPaint and paintEvent wait for it: neither the tip nor a reminder appears
    // before the login is through.
    FStartupDone = true;
    // The reminders follow once the window has painted (a window that is not
    // shown gets them when a caller runs FormPaint).
    if (isVisible())
        QTimer::singleShot(0, this, &TfMain::FormPaint);
    // The paint this asks for may queue FormPaint a second time. Whichever call comes later finds
    // FirstShowPending cleared and returns.
    update();
    return true;
}

void TfMain::FillToolsMenu()
{
    // An empty name marks a free slot, whose entry stays hidden. The tool array is filled for 16
    // entries, so ToolSlotCount must not go above that.
    for (int i = 0; i < ToolSlotCount; ++i) {
        tool[i]->setText(ToolSlots[i].name);
        tool[i]->setVisible(!ToolSlots[i].name.isEmpty());
    }
}

void TfMain::ApplyEmployeeRestrictions()
{
    // Works on the whole window and thus on the pages already made in it; the note window is dealt
    // with on its own.
    FAdmin.Apply(this);
    fShowNotatka->SetDeleteAllowed(false);
}

// ---------------------------------------------------------------- first paint

void TfMain::showTipOfTheDay()
{
    fPoradaDnia->SetShowAtStart(configPP.pokazujPoradeDnia);
    if (configPP.pokazujPoradeDnia)
        kxlook::RunModal(fPoradaDnia);
    // Read back even when the tip was not shown; it is then the value set above and nothing
    // changes. Saving at once keeps the user's choice without waiting for the window to close.
    configPP.pokazujPoradeDnia = fPoradaDnia->ShowAtStart();
    SaveSettings(false);
}

// Shows the filled notes whose date falls into a span around today, one dialog after another in
// slot order.
void TfMain::showNoteReminders()
{
    const TIntDate today = EncodeIntDate(CurrentDate().day(), CurrentDate().month(), CurrentDate().year());
    const TIntDate upper = IntDateAddDays(today, configPP.dataWsteczna);
    // With today 10 March, dataWsteczna 7 and dataWstecznaMin 3, upper is 17 March and lower 6
    // March. As lower itself is left out, notes of 7 to 17 March are shown. A dataWstecznaMin of 0
    // lifts the limit on the past.
    const TIntDate lower = configPP.dataWstecznaMin == 0 ? 0 : IntDateAddDays(today, -(configPP.dataWstecznaMin + 1));
    for (int n = 1; n <= NoteSlotCount; ++n) {
        // Asked again for each slot, because a note's dialog runs its own event loop and the
        // program may be ended during it.
        if (kxapp::Terminated())
            return;
        // Slots count from 1 and the table from 0: slot 1 is NoteTable[0], while NoteIndex gets
        // the slot number.
        const TGlobalNote &note = NoteTable[n - 1];
        if (TrimLen(note.Text) == 0)
            continue;
        const TIntDate d = TextToIntDate(note.Date, true);
        // The lower comparison is strict, so a date that came out as 0 brings no reminder even
        // when lower is 0.
        if (d > lower && d <= upper) {
            fShowNotatka->NoteIndex = n;
            fShowNotatka->SetNote(note.Text);
            kxlook::RunModal(fShowNotatka);
        }
    }
}

// May be called more than once, from the timer, from a paint or directly, but its dialogs run for
// the first call after a completed start-up only.
void TfMain::FormPaint()
{
    FPaintQueued = false;
    if (!FirstShowPending || !FStartupDone)
        return;
    // Cleared before the dialogs open: their event loops let the main window paint again, and
    // paintEvent would otherwise queue another pass.
    FirstShowPending = false;
    showTipOfTheDay();
    // The tip is for every login; notes and terms are skipped for an employee, and terms for a
    // restricted login as well.
    if (!EmployeeMode && configPP.sprawdzajNotatki)
        showNoteReminders();
    if (!EmployeeMode && !Restricted() && configPP.sprawdzajTerminy)
        CheckTerms(false);
}

// ---------------------------------------------------------------- handlers

void TfMain::AppHint(const QString &hint)
{
    // What follows the first bar goes to the status panel: "A|B" shows "B", "A" shows "A", and
    // "A|" empties the panel.
    const int bar = hint.indexOf(u'|');
    StatusPanel1->setText(bar < 0 ? hint : hint.mid(bar + 1));
}

// Sends an error one of two ways: trouble with the connection is logged and offers to end the
// program, anything else goes to ShowError. A null sender is named TApplication.
void TfMain::AppException(QObject *sender, const QString &message, bool connectionLost)
{
    const QString className = sender ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("TApplication");
    const QString text = message + QStringLiteral(" (") + className + QStringLiteral("; ") + QString::number(errno)
                         + QStringLiteral(")");
    // The message text is checked as well, since a broken connection may arrive without the flag
    // set. The match depends on upper and lower case.
    if (connectionLost || message.contains(QLatin1String("Transaction is not active"))) {
        WriteErrorLog(QStringLiteral("[0000731233]  ") + text);
        // The log line is written before this test, so an error that comes before questionForm
        // exists is still recorded.
        if (!questionForm)
            return;
        if (questionForm->Ask(QStringLiteral("Błąd"),
                              QStringLiteral("Wystąpił nieoczekiwany błąd który może być spowodowany problemami z "
                                             "siecią i dostępem do serwera bazy danych. Program może nie działać "
                                             "prawidłowo. Zamknij program, sprawdź połączenie z serwerem i spróbuj "
                                             "uruchomić go ponownie. Czy chcesz teraz zamknąć program?"))) {
            // Lets the closed question vanish from the screen, as ExitProcess leaves at once by
            // default. The closing steps are not run on this way, so window sizes and grid layouts
            // are not saved by it.
            QCoreApplication::processEvents();
            ExitProcess(1);
        }
        return;
    }
    ShowError(text, true, 0);
}

bool TfMain::event(QEvent *e)
{
    // Taken over from QMainWindow, which would show the whole tip as a temporary status bar
    // message covering the panels. Returning true ends the handling.
    if (e->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Queued and not called directly, because FormShow opens modal dialogs and these should not
    // run inside the show event.
    if (FirstShowPending && !FStartupDone && !FStartupEnded)
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfMain::paintEvent(QPaintEvent *e)
{
    QMainWindow::paintEvent(e);
    // Dialogs must not open from within a paint event, so FormPaint waits for the event loop.
    // FPaintQueued keeps several paints before that from queuing it several times.
    if (FirstShowPending && FStartupDone && !FPaintQueued) {
        FPaintQueued = true;
        QTimer::singleShot(0, this, &TfMain::FormPaint);
    }
}

// ---------------------------------------------------------------- closing

bool TfMain::mayWriteSettings() const
{
    // During the start, after one that was given up or with settings not read, configPP may hold
    // values that are not the user's, and writing them would replace the stored ones.
    return !FStartupEnded && !FStarting && SettingsLoaded();
}

void TfMain::saveWindowSizes()
{
    if (mayWriteSettings())
        SaveSettings(true);
}

void TfMain::saveGridLayouts()
{
    if (!mayWriteSettings() || !GridStorage)
        return;
    // A failed save is logged and not shown, so it does not hold up the closing.
    if (!GridStorage->Save())
        WriteErrorLog(QStringLiteral("[0000000000]  DBGRID: ") + GridStorage->ErrorString());
}

// False means the user chose to stay, and nothing has been saved then. After a start-up that was
// given up the question is left out.
bool TfMain::FormCloseQuery()
{
    if (!FStartupEnded && configPP.pytajPrzedZamknieciem
        && !questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy zakończyć pracę i zamknąć program?")))
        return false;
    QCoreApplication::processEvents();
    FormResize();   // records the size as it is now and saves the sizes
    saveGridLayouts();
    return true;
}

void TfMain::FormClose()
{
    saveGridLayouts();
}

// Saves what a normal close saves but asks nothing. It reads widgets, so it belongs on the GUI
// thread. FClosing makes a close event that follows pass without question or second save; if
// closing is already under way, only Terminate is left to do.
void TfMain::TerminateBySignal()
{
    if (!FClosing) {
        FClosing = true;
        FormResize();
        saveGridLayouts();
    }
    kxapp::Terminate();
}

void TfMain::closeEvent(QCloseEvent *e)
{
    if (FClosing) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // Set only after FormCloseQuery has agreed, so that a refused close asks again next time. Once
    // it is set, a further close event is accepted straight away.
    FClosing = true;
    FormClose();
    e->accept();
    // Windows shown without being modal (the scratch pad) must not keep the program alive.
    QCoreApplication::quit();
}

void TfMain::FormDestroy()
{
    // Raised first, so that a resize during the teardown no longer reaches FormResize and the
    // settings.
    AppClosing = true;
    FFileOperations.reset();
    // Goes while the grids registered in it still exist, as they are destroyed with the child
    // widgets afterwards. The pointer is cleared because other methods test it for null.
    delete GridStorage;
    GridStorage = nullptr;
    delete Utilities;
    Utilities = nullptr;
    // Given up last in this method, so a new copy is held off until the helpers above are gone.
    FInstanceMapping.reset();
}

void TfMain::FormResize()
{
    // Only the size in the normal state is recorded: a window of 1000 by 700 that is then
    // maximized keeps 1000 by 700 in configPP. The save below runs in either case and writes the
    // last recorded size.
    if (!FStarting && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        configPP.mainWinWidth = width();
        configPP.mainWinHeight = height();
    }
    saveWindowSizes();
}

void TfMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (!AppClosing)
        FormResize();
}
