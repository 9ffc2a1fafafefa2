#include "planner/shell/uMain.h"

#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"
#include "platform/os/KXSingleInstance.h"
#include "foundation/KXWidgets.h"
#include "foundation/UKXGridStorage.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "foundation/uFileOperations.h"
#include "planner/shell/uFiszka.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uLogin.h"
#include "planner/data/uManageDB.h"
#include "planner/shell/uNotatki.h"
#include "planner/data/uOpcjeProgramu.h"
#include "planner/shell/uPoradaDnia.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uShellTools.h"
#include "planner/shell/uSplashScreen.h"
#include "planner/data/uVersionGate.h"
#include "planner/shell/Ushownotatka.h"
#include "planner/shell/uabout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTextEdit>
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

std::function<void(int)> TfMain::ExitProcess = [](int code) { std::_Exit(code); };
std::function<void(const QString &, const QString &)> TfMain::SystemMessage =
    [](const QString &caption, const QString &text) {
        QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
    };

namespace {

const char *const kInstanceName = "ApplicationQorVelmora";

void setShortcut(QAction *a, const QKeySequence &k)
{
    a->setShortcut(k);
    a->setShortcutContext(Qt::WindowShortcut);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10);
    return e;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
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
    FormDestroy();
    if (fMain == this)
        fMain = nullptr;
}

// ---------------------------------------------------------------- creation

void TfMain::FormCreate(const QStringList &args)
{
    AppClosing = false;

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
            FInstanceBusy = true;
            if (fSplashScreen)
                fSplashScreen->hide();   // it stays on top and would hide the notice
            SystemMessage(QStringLiteral("Informacja"), QStringLiteral("Program Velmora RQ+ jest już uruchomiony!"));
            kxapp::Terminate();
        }
    }

    FirstShowPending = true;
    FStarting = true;
    FFileOperations = std::make_unique<TFileOperations>();

    setWindowTitle(QStringLiteral("Velmora RQ+"));
    buildMenus();
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    buildSections();
    row->addWidget(sectionPanel);
    zakladki = new QStackedWidget(central);
    zakladki->setObjectName(QStringLiteral("zakladki"));
    row->addWidget(zakladki, 1);
    outer->addLayout(row, 1);
    buildStartPage();
    buildPlansPage();
    buildRegisterPages();
    buildReportsPage();
    buildBottomBar();
    outer->addWidget(bottomEditPanel);
    setCentralWidget(central);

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
    connect(Sprawdzterminy, &QAction::triggered, this, &TfMain::SprawdzterminyClick);
    connect(Importujpracownikow, &QAction::triggered, this, &TfMain::ImportujpracownikowClick);

    Dodatki = mb->addMenu(QStringLiteral("D&odatki"));
    Dodatki->setObjectName(QStringLiteral("Dodatki"));
    instalujDodatki1 = MenuItem(Dodatki, "instalujDodatki1", QStringLiteral("Zainstaluj dodatek"));
    Dodatki->addSeparator();
    connect(instalujDodatki1, &QAction::triggered, this, &TfMain::instalujDodatki1Click);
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

void TfMain::setupGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The columns keep their designed order: a dragged column is put back.
    grid->horizontalHeader()->setSectionsMovable(false);
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this, grid](int, int oldVisual, int newVisual) { osobowaGridColumnMoved(grid, oldVisual, newVisual); });
    TKXUtilities::GridMouseWheel(grid);
}

void TfMain::AttachGrids()
{
    using Col = TDataSetModel::Column;
    struct Design {
        QTableView *grid;
        fb::DataSet *set;
        const char *key;
        QList<Col> columns;
        QList<int> widths;
    };
    const QList<Design> designs = {
        {planGrid, &myDataBase->DBFHolidayPlans, "IDYEAR",
         {{QStringLiteral("PLANNAME"), QStringLiteral("Nazwa planu")}, {QStringLiteral("STATUS"), QStringLiteral("Status")}},
         {215, 251}},
        {osobowaGrid, &myDataBase->DBFEmployees, "IDEMPLOYEE",
         {{QStringLiteral("ACT"), QStringLiteral("Zw?")},
          {QStringLiteral("IDEMPLOYEE"), QStringLiteral("Nr ewid.")},
          {QStringLiteral("NAME_O"), QStringLiteral("Imię i nazwisko")},
          {QStringLiteral("UNIT_O"), QStringLiteral("Zespół")},
          {QStringLiteral("FILENAME"), QStringLiteral("Nazwa pliku planu urlopowego")},
          {QStringLiteral("EMAIL"), QStringLiteral("Email")}},
         {30, 101, 202, 183, 201, 243}},
        {terminarzGrid, &myDataBase->DBFScheduler, "IDTERM",
         {{QStringLiteral("SACT"), QStringLiteral("Akt.")},
          {QStringLiteral("DATESINCE"), QStringLiteral("Data od")},
          {QStringLiteral("CLASSNAME"), QStringLiteral("Rodzaj terminu")},
          {QStringLiteral("EMPLOYEE"), QStringLiteral("Pracownik")},
          {QStringLiteral("SDESCRIPTION"), QStringLiteral("Opis")},
          {QStringLiteral("SOTHER"), QStringLiteral("Inne")}},
         {40, 80, 150, 150, 250, 150}},
    };
    for (const Design &d : designs) {
        auto *model = new TDataSetModel(d.set, d.grid);
        model->setObjectName(d.grid->objectName() + QStringLiteral("Source"));
        model->setKeyField(QString::fromLatin1(d.key));
        model->setColumns(d.columns);
        model->attachView(d.grid);
        for (int i = 0; i < d.widths.size(); ++i)
            d.grid->setColumnWidth(i, d.widths.at(i));
    }
}

void TfMain::osobowaGridColumnMoved(QTableView *grid, int fromVisual, int toVisual)
{
    QHeaderView *h = grid->horizontalHeader();
    const QSignalBlocker block(h);
    h->moveSection(toVisual, fromVisual);
}

void TfMain::buildPlansPage()
{
    PlanyTab = new QWidget(zakladki);
    PlanyTab->setObjectName(QStringLiteral("PlanyTab"));
    auto *lay = new QHBoxLayout(PlanyTab);
    auto *cmds = new QVBoxLayout;
    auto make = [&](const char *name, const QString &caption, const QString &hint) {
        QToolButton *b = SpeedButton(PlanyTab, name, caption, hint);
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
    auto *cmdPanel = new QWidget(PlanyTab);
    cmdPanel->setObjectName(QStringLiteral("planCommandPanel"));
    cmdPanel->setLayout(cmds);
    cmdPanel->setFixedWidth(180);
    lay->addWidget(cmdPanel);
    planGrid = new QTableView(PlanyTab);
    planGrid->setObjectName(QStringLiteral("planGrid"));
    setupGrid(planGrid);
    lay->addWidget(planGrid, 1);

    connect(SBStworz, &QToolButton::clicked, this, &TfMain::SBStworzClick);
    connect(SBSkopiuj, &QToolButton::clicked, this, &TfMain::SBSkopiujClick);
    connect(SBOtworz, &QToolButton::clicked, this, &TfMain::SBOtworzClick);
    connect(SBKonfiguruj, &QToolButton::clicked, this, &TfMain::SBKonfigurujClick);
    connect(SBEdytujKalendarz, &QToolButton::clicked, this, &TfMain::SBEdytujKalendarzClick);
    connect(SBEksportuj, &QToolButton::clicked, this, &TfMain::SBEksportujClick);
    connect(SBImportuj, &QToolButton::clicked, this, &TfMain::SBImportujClick);
    connect(SBOpenDir, &QToolButton::clicked, this, &TfMain::SBOpenDirClick);
    connect(SBSkasujPlan, &QToolButton::clicked, this, &TfMain::SBSkasujPlanClick);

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
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        planGrid->addAction(a);
    }
    planGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(planGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuPlany->popup(planGrid->viewport()->mapToGlobal(p)); });
    connect(MenuItem1, &QAction::triggered, this, &TfMain::SBOtworzClick);
    connect(MenuItem2, &QAction::triggered, this, &TfMain::SBKonfigurujClick);
    connect(MenuItem3, &QAction::triggered, this, &TfMain::SBEdytujKalendarzClick);
    connect(MenuItem4, &QAction::triggered, this, &TfMain::SBSkasujPlanClick);
    connect(planGrid, &QAbstractItemView::doubleClicked, this, &TfMain::SBOtworzClick);

    zakladki->addWidget(PlanyTab);
}

void TfMain::buildRegisterPages()
{
    terminarzTab = new QWidget(zakladki);
    terminarzTab->setObjectName(QStringLiteral("terminarzTab"));
    auto *tl = new QVBoxLayout(terminarzTab);
    terminarzGrid = new QTableView(terminarzTab);
    terminarzGrid->setObjectName(QStringLiteral("terminarzGrid"));
    setupGrid(terminarzGrid);
    tl->addWidget(terminarzGrid);
    zakladki->addWidget(terminarzTab);

    OsobowaTab = new QWidget(zakladki);
    OsobowaTab->setObjectName(QStringLiteral("OsobowaTab"));
    auto *ol = new QVBoxLayout(OsobowaTab);
    osobowaGrid = new QTableView(OsobowaTab);
    osobowaGrid->setObjectName(QStringLiteral("osobowaGrid"));
    setupGrid(osobowaGrid);
    ol->addWidget(osobowaGrid);
    zakladki->addWidget(OsobowaTab);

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
    for (QAction *a : {Podgld2, Dodaj2, kopiuj2, edytuj2, Usun2, Szukaj1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        osobowaGrid->addAction(a);
        terminarzGrid->addAction(a);
    }
    for (QTableView *g : {osobowaGrid, terminarzGrid}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &p) { PopupMenu1->popup(g->viewport()->mapToGlobal(p)); });
        connect(g, &QAbstractItemView::doubleClicked, this, &TfMain::SBEdytujClick);
    }
    connect(Podgld2, &QAction::triggered, this, &TfMain::SBPodgladClick);
    connect(Dodaj2, &QAction::triggered, this, &TfMain::SBDodajClick);
    connect(kopiuj2, &QAction::triggered, this, &TfMain::SBKopiujClick);
    connect(edytuj2, &QAction::triggered, this, &TfMain::SBEdytujClick);
    connect(Usun2, &QAction::triggered, this, &TfMain::SBUsunClick);
    connect(Szukaj1, &QAction::triggered, this, &TfMain::SBSzukajClick);
}

void TfMain::buildReportsPage()
{
    RaportyTab = new QWidget(zakladki);
    RaportyTab->setObjectName(QStringLiteral("RaportyTab"));
    auto *lay = new QVBoxLayout(RaportyTab);

    auto *g1 = new QGroupBox(QStringLiteral("Wydruki grafiku urlopów:"), RaportyTab);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *l1 = new QGridLayout(g1);
    filtrPlanUrlopowy = combo(g1, "filtrPlanUrlopowy");
    filtrMiesiac = combo(g1, "filtrMiesiac");
    filtrMiesiac->addItems({QStringLiteral("(Cały rok)"), QStringLiteral("Styczeń"), QStringLiteral("Luty"),
                            QStringLiteral("Marzec"), QStringLiteral("Kwiecień"), QStringLiteral("Maj"),
                            QStringLiteral("Czerwiec"), QStringLiteral("Lipiec"), QStringLiteral("Sierpień"),
                            QStringLiteral("Wrzesień"), QStringLiteral("Październik"), QStringLiteral("Listopad"),
                            QStringLiteral("Grudzień")});
    filtrZespol = combo(g1, "filtrZespol");
    SpeedButton2 = SpeedButton(g1, "SpeedButton2", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego zespołu"));
    filtrPracownik = combo(g1, "filtrPracownik");
    SpeedButton1 = SpeedButton(g1, "SpeedButton1", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego pracownika"));
    SpeedButton37 = SpeedButton(g1, "SpeedButton37", QStringLiteral("Grafik urlopów na wskazany miesiąc"));
    SpeedButton38 = SpeedButton(g1, "SpeedButton38", QStringLiteral("Zestawienie dni urlopów"));
    SpeedButton3 = SpeedButton(g1, "SpeedButton3", QStringLiteral("Grafik urlopów na wskazany rok"));
    l1->addWidget(label(g1, "Label11", QStringLiteral("Wybierz plan urlopowy:")), 0, 0);
    l1->addWidget(filtrPlanUrlopowy, 0, 1);
    l1->addWidget(label(g1, "Label12", QStringLiteral("Wybierz miesiąc:")), 1, 0);
    l1->addWidget(filtrMiesiac, 1, 1);
    l1->addWidget(label(g1, "Label13", QStringLiteral("Pracownicy z zespołu:")), 2, 0);
    l1->addWidget(filtrZespol, 2, 1);
    l1->addWidget(SpeedButton2, 2, 2);
    l1->addWidget(label(g1, "Label14", QStringLiteral("Dla pracownika:")), 3, 0);
    l1->addWidget(filtrPracownik, 3, 1);
    l1->addWidget(SpeedButton1, 3, 2);
    l1->addWidget(SpeedButton37, 0, 3);
    l1->addWidget(SpeedButton38, 1, 3);
    l1->addWidget(SpeedButton3, 2, 3);
    lay->addWidget(g1);

    auto *g2 = new QGroupBox(QStringLiteral(" Wnioski, oświadczenia:"), RaportyTab);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto *l2 = new QGridLayout(g2);
    filtrDlaPracownika = combo(g2, "filtrDlaPracownika");
    SpeedButton6 = SpeedButton(g2, "SpeedButton6", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego pracownika"));
    dataWydruku = dateEdit(g2, "dataWydruku");
    DTPDataWydruku = datePicker(g2, "DTPDataWydruku");
    filtrRodzajWniosku = combo(g2, "filtrRodzajWniosku");
    filtrRodzajWniosku->addItems({QStringLiteral("Urlopu wypoczynkowego"), QStringLiteral("Urlopu bezpłatngo"),
                                  QStringLiteral("Urlopu okolicznościowego"), QStringLiteral("Opieki nad dzieckiem")});
    filtrUrlopOd = dateEdit(g2, "filtrUrlopOd");
    DTPfiltrUrlopOd = datePicker(g2, "DTPfiltrUrlopOd");
    filtrUrlopDo = dateEdit(g2, "filtrUrlopDo");
    DTPfiltrUrlopDo = datePicker(g2, "DTPfiltrUrlopDo");
    filtrIleDni = new QLineEdit(g2);
    filtrIleDni->setObjectName(QStringLiteral("filtrIleDni"));
    filtrIleDni->setMaxLength(18);
    SpeedButton4 = SpeedButton(g2, "SpeedButton4", QStringLiteral("Oświadczenie opiekuna dziecka"));
    SpeedButton5 = SpeedButton(g2, "SpeedButton5", QStringLiteral("Wniosek urlopowy"));
    RichEdit1 = new QTextEdit(g2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setEnabled(false);
    RichEdit1->setPlainText(QStringLiteral(
        " WYMIAR URLOPU OKOLICZNOŚCIOWEGO:\n"
        "       2 dni: ślub, urodzenie dziecka, zgon małżonka, dziecka, ojca, matki, ojczyma, macochy\n"
        "       1 dzień: ślub dziecka, zgon siostry, brata, teściowej, teścia, babki, dziadka\n"
        " OPIEKA NAD DZIECKIEM: 2 dni"));
    l2->addWidget(label(g2, "Label21", QStringLiteral("Dla pracownika:")), 0, 0);
    l2->addWidget(filtrDlaPracownika, 0, 1);
    l2->addWidget(SpeedButton6, 0, 2);
    l2->addWidget(label(g2, "Label22", QStringLiteral("Data wydruku:")), 1, 0);
    l2->addWidget(dataWydruku, 1, 1);
    l2->addWidget(DTPDataWydruku, 1, 2);
    l2->addWidget(label(g2, "Label23", QStringLiteral("o udzielenie:")), 2, 0);
    l2->addWidget(filtrRodzajWniosku, 2, 1);
    l2->addWidget(label(g2, "Label24", QStringLiteral("Urlop od:")), 3, 0);
    l2->addWidget(filtrUrlopOd, 3, 1);
    l2->addWidget(DTPfiltrUrlopOd, 3, 2);
    l2->addWidget(label(g2, "Label25", QStringLiteral("Urlop do:")), 4, 0);
    l2->addWidget(filtrUrlopDo, 4, 1);
    l2->addWidget(DTPfiltrUrlopDo, 4, 2);
    l2->addWidget(label(g2, "Label26", QStringLiteral("ile dni:")), 5, 0);
    l2->addWidget(filtrIleDni, 5, 1);
    l2->addWidget(SpeedButton4, 0, 3);
    l2->addWidget(SpeedButton5, 1, 3);
    l2->addWidget(RichEdit1, 6, 0, 1, 4);
    lay->addWidget(g2);
    lay->addStretch();
    zakladki->addWidget(RaportyTab);

    connect(SpeedButton37, &QToolButton::clicked, this, &TfMain::SpeedButton37Click);
    connect(SpeedButton38, &QToolButton::clicked, this, &TfMain::SpeedButton38Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfMain::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfMain::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TfMain::SpeedButton5Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfMain::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfMain::SpeedButton1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfMain::SpeedButton6Click);
}

void TfMain::buildBottomBar()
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
    bottomEditPanel->hide();
    connect(SBPodglad, &QToolButton::clicked, this, &TfMain::SBPodgladClick);
    connect(SBDodaj, &QToolButton::clicked, this, &TfMain::SBDodajClick);
    connect(SBEdytuj, &QToolButton::clicked, this, &TfMain::SBEdytujClick);
    connect(SBUsun, &QToolButton::clicked, this, &TfMain::SBUsunClick);
    connect(SBKopiuj, &QToolButton::clicked, this, &TfMain::SBKopiujClick);
    connect(SBSzukaj, &QToolButton::clicked, this, &TfMain::SBSzukajClick);
    connect(SBCsv, &QToolButton::clicked, this, &TfMain::SBCsvClick);
}

// ---------------------------------------------------------------- start-up

TKXGridStorage *GridStorage = nullptr;

void TfMain::setupGridStorage()
{
    delete GridStorage;
    GridStorage = new TKXGridStorage(SettingsFileName());
    GridStorage->AddDBGrid(osobowaGrid, QStringLiteral("osobowaGrid"));
    GridStorage->AddDBGrid(planGrid, QStringLiteral("planGrid"));
    GridStorage->AddDBGrid(terminarzGrid, QStringLiteral("terminarzGrid"));
    GridStorage->Load();
}

void TfMain::endStartup()
{
    FStartupEnded = true;
    FirstShowPending = false;
    kxapp::Terminate();
}

bool TfMain::FormShow()
{
    if (!FirstShowPending || FStartupDone || FStartupEnded)
        return FStartupDone;

    // Grid layouts, settings, the window's stored size and the caption.
    setupGridStorage();
    LoadSettings();
    if (configPP.mainWinWidth >= 0)
        resize(configPP.mainWinWidth, configPP.mainWinHeight);
    FStarting = false;
    setWindowTitle(QStringLiteral("Velmora RQ+ ") + configPP.Version);

    // The database, with one pass through the configuration dialog.
    int r = ConnectFromSettings();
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

    // Filters and sort orders, then the login.
    myDataBase->ResetFilters();
    fLogin->info1->setVisible(configPP.cbFirstLog);
    fLogin->info2->setVisible(configPP.cbFirstLog);
    if (!fLogin->Execute()) {
        endStartup();
        return false;
    }
    configPP.cbFirstLog = false;

    // The schema must have reached versions 2 and 4.
    if (!checkDBVersion(2) || !checkDBVersion(4)) {
        endStartup();
        return false;
    }

    // Approved-plan lock, scratch pad, report filters, add-ons, start page, notes.
    configPP.DisallowEditApproved = myDataBase->GetSystemParam(QStringLiteral("DISALLOWEDIT"), 1) == 1;
    fFiszka->ShowIntroduction();
    resetReportFilters();
    FillToolsMenu();
    zakladki->setCurrentWidget(StartTab);
    StatusPanel0->setText(CurrentDate().toString(DateFormatText));
    EnableEditButtons(false, false);
    myDataBase->LoadGlobalNotes();

    // An employee login sees only what it may use.
    if (EmployeeMode)
        ApplyEmployeeRestrictions();

    FStartupDone = true;
    // The reminders follow once the window has painted (a window that is not
    // shown gets them when a caller runs FormPaint).
    if (isVisible())
        QTimer::singleShot(0, this, &TfMain::FormPaint);
    update();
    return true;
}

void TfMain::resetReportFilters()
{
    filtrMiesiac->setCurrentIndex(0);
    for (QComboBox *c : {filtrPlanUrlopowy, filtrZespol, filtrDlaPracownika})
        TDataSetModel::selectKey(c, 0);
    TDataSetModel::selectKey(filtrPracownik, QString());
    filtrRodzajWniosku->setCurrentIndex(0);
    const QDate today = CurrentDate();
    for (QLineEdit *e : {dataWydruku, filtrUrlopOd, filtrUrlopDo})
        e->setText(today.toString(DateFormatText));
    for (QDateEdit *d : {DTPDataWydruku, DTPfiltrUrlopOd, DTPfiltrUrlopDo})
        d->setDate(today);
}

void TfMain::FillToolsMenu()
{
    for (int i = 0; i < ToolSlotCount; ++i) {
        tool[i]->setText(ToolSlots[i].name);
        tool[i]->setVisible(!ToolSlots[i].name.isEmpty());
    }
}

void TfMain::ApplyEmployeeRestrictions()
{
    FRestricted = true;
    for (QAction *a : {Opcje1, menuSlowniki, menuTerminarz, menuOsobowa, menuNotatnik, MenuItem2, MenuItem3, MenuItem4})
        a->setVisible(false);
    for (QMenu *m : {Dodatki, MenuNarzedzia}) {
        m->setEnabled(false);
        m->menuAction()->setEnabled(false);
        for (QAction *a : m->actions())
            a->setEnabled(false);
    }
    for (QToolButton *b : {SBSlowniki, SBOsobowa, SBTerminarz, SBNotatnik, SBStworz, SBSkopiuj, SBKonfiguruj,
                           SBEdytujKalendarz, SBEksportuj, SBImportuj, SBSkasujPlan})
        b->setEnabled(false);
    // The register commands are unreachable too: their pages cannot be shown.
    for (QAction *a : {Podgld2, Dodaj2, kopiuj2, edytuj2, Usun2, Szukaj1})
        a->setEnabled(false);
    fShowNotatka->Usun->setVisible(false);
}

// ---------------------------------------------------------------- first paint

void TfMain::showTipOfTheDay()
{
    fPoradaDnia->niePokazuj->setChecked(!configPP.pokazujPoradeDnia);
    if (configPP.pokazujPoradeDnia)
        kxlook::RunModal(fPoradaDnia);
    configPP.pokazujPoradeDnia = !fPoradaDnia->niePokazuj->isChecked();
    SaveSettings(false);
}

void TfMain::showNoteReminders()
{
    const TIntDate today = EncodeIntDate(CurrentDate().day(), CurrentDate().month(), CurrentDate().year());
    const TIntDate upper = IntDateAddDays(today, configPP.dataWsteczna);
    const TIntDate lower = configPP.dataWstecznaMin == 0 ? 0 : IntDateAddDays(today, -(configPP.dataWstecznaMin + 1));
    for (int n = 1; n <= NoteSlotCount; ++n) {
        if (kxapp::Terminated())
            return;
        const TGlobalNote &note = NoteTable[n - 1];
        if (TrimLen(note.Text) == 0)
            continue;
        const TIntDate d = TextToIntDate(note.Date, true);
        if (d > lower && d <= upper) {
            fShowNotatka->NoteIndex = n;
            fShowNotatka->SetNote(note.Text);
            kxlook::RunModal(fShowNotatka);
        }
    }
}

void TfMain::FormPaint()
{
    FPaintQueued = false;
    if (!FirstShowPending || !FStartupDone)
        return;
    FirstShowPending = false;
    showTipOfTheDay();
    if (!EmployeeMode && configPP.sprawdzajNotatki)
        showNoteReminders();
    // Due deadlines join here once their list window exists.
}

// ---------------------------------------------------------------- sections

void TfMain::HighlightSectionButton(QToolButton *button)
{
    for (QToolButton *b : {SBPlany, SBRaporty, SBSlowniki, SBOsobowa, SBTerminarz}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, b == button ? Qt::white : Qt::black);
        // The raised look under the mouse keeps the panel's colour, so the
        // white caption of the active section stays readable.
        p.setColor(QPalette::Button, sectionPanel->palette().color(QPalette::Window).lighter(120));
        b->setPalette(p);
    }
}

void TfMain::EnableEditButtons(bool view, bool edit)
{
    SBPodglad->setEnabled(view);
    SBSzukaj->setEnabled(view);
    for (QToolButton *b : {SBDodaj, SBEdytuj, SBUsun, SBKopiuj, SBCsv})
        b->setEnabled(view && edit);
}

void TfMain::menuWstepClick()
{
    HighlightSectionButton(nullptr);
    zakladki->setCurrentWidget(StartTab);
    EnableEditButtons(false, false);
    bottomEditPanel->hide();
}

void TfMain::SBPlanyClick()
{
    HighlightSectionButton(SBPlany);
    zakladki->setCurrentWidget(PlanyTab);
    myDataBase->OpenHolidayPlans();
    EnableEditButtons(true, true);
    bottomEditPanel->hide();
}

void TfMain::SBTerminarzClick()
{
    if (FRestricted)
        return;
    HighlightSectionButton(SBTerminarz);
    zakladki->setCurrentWidget(terminarzTab);
    myDataBase->OpenScheduler();
    terminarzGrid->setFocus();
    EnableEditButtons(true, true);
    bottomEditPanel->show();
}

void TfMain::SBOsobowaClick()
{
    if (FRestricted)
        return;
    HighlightSectionButton(SBOsobowa);
    zakladki->setCurrentWidget(OsobowaTab);
    myDataBase->OpenEmployees();
    osobowaGrid->setFocus();
    EnableEditButtons(true, true);
    bottomEditPanel->show();
}

void TfMain::SBRaportyClick()
{
    HighlightSectionButton(SBRaporty);
    zakladki->setCurrentWidget(RaportyTab);
    myDataBase->OpenHolidayPlans();
    myDataBase->OpenEmployees();
    myDataBase->ReopenDataSet(myDataBase->DBFUnits);
    EnableEditButtons(true, true);
    bottomEditPanel->hide();
}

void TfMain::SBSlownikiClick()
{
    if (FRestricted)
        return;
    // The dictionaries window is opened here once it exists.
}

void TfMain::SBNotatnikClick()
{
    if (FRestricted)
        return;
    kxlook::RunModal(fNotatki);
    myDataBase->SaveGlobalNotes();
}

void TfMain::SBFiszkaClick()
{
    fFiszka->show();
    fFiszka->raise();
    fFiszka->activateWindow();
}

void TfMain::menuPlanyUrlopoweClick() { SBPlanyClick(); }
void TfMain::menuOsobowaClick() { SBOsobowaClick(); }
void TfMain::menuSlownikiClick() { SBSlownikiClick(); }
void TfMain::menuNotatnikClick() { SBNotatnikClick(); }
void TfMain::menuFiszkaClick() { SBFiszkaClick(); }
void TfMain::Raporty1Click() { SBRaportyClick(); }

// ---------------------------------------------------------------- menus

void TfMain::Opcje1Click()
{
    if (FRestricted)
        return;
    kxlook::RunModal(fOpcjeProgramu);
    menuWstepClick();
}

void TfMain::Zakocz1Click()
{
    close();
}

void TfMain::Poradadnia1Click()
{
    fPoradaDnia->niePokazuj->setChecked(!configPP.pokazujPoradeDnia);
    kxlook::RunModal(fPoradaDnia);
    configPP.pokazujPoradeDnia = !fPoradaDnia->niePokazuj->isChecked();
    SaveSettings(false);
}

void TfMain::Oprogramie1Click()
{
    fAbout->wersja->setText(configPP.Version);
    fAbout->Email = configPP.Email;
    fAbout->email->setText(configPP.Email);
    kxlook::RunModal(fAbout);
}

void TfMain::Przywrcdomylneszerokocitabel1Click()
{
    if (GridStorage)
        GridStorage->RestoreDefaults();
}

// ---------------------------------------------------------------- handlers

void TfMain::AppHint(const QString &hint)
{
    const int bar = hint.indexOf(u'|');
    StatusPanel1->setText(bar < 0 ? hint : hint.mid(bar + 1));
}

void TfMain::AppException(QObject *sender, const QString &message, bool connectionLost)
{
    const QString className = sender ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("TApplication");
    const QString text = message + QStringLiteral(" (") + className + QStringLiteral("; ") + QString::number(errno)
                         + QStringLiteral(")");
    if (connectionLost || message.contains(QLatin1String("Transaction is not active"))) {
        WriteErrorLog(QStringLiteral("[0000731233]  ") + text);
        if (!questionForm)
            return;
        if (questionForm->Ask(QStringLiteral("Błąd"),
                              QStringLiteral("Wystąpił nieoczekiwany błąd który może być spowodowany problemami z "
                                             "siecią i dostępem do serwera bazy danych. Program może nie działać "
                                             "prawidłowo. Zamknij program, sprawdź połączenie z serwerem i spróbuj "
                                             "uruchomić go ponownie. Czy chcesz teraz zamknąć program?"))) {
            QCoreApplication::processEvents();
            ExitProcess(1);
        }
        return;
    }
    ShowError(text, true, 0);
}

bool TfMain::event(QEvent *e)
{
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
    if (FirstShowPending && !FStartupDone && !FStartupEnded)
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfMain::paintEvent(QPaintEvent *e)
{
    QMainWindow::paintEvent(e);
    if (FirstShowPending && FStartupDone && !FPaintQueued) {
        FPaintQueued = true;
        QTimer::singleShot(0, this, &TfMain::FormPaint);
    }
}

// ---------------------------------------------------------------- closing

bool TfMain::mayWriteSettings() const
{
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
    if (!GridStorage->Save())
        WriteErrorLog(QStringLiteral("[0000000000]  DBGRID: ") + GridStorage->ErrorString());
}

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
    FClosing = true;
    FormClose();
    e->accept();
    // Windows shown without being modal (the scratch pad) must not keep the program alive.
    QCoreApplication::quit();
}

void TfMain::FormDestroy()
{
    AppClosing = true;
    FFileOperations.reset();
    delete GridStorage;
    GridStorage = nullptr;
    delete Utilities;
    Utilities = nullptr;
    FInstanceMapping.reset();
}

void TfMain::FormResize()
{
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
