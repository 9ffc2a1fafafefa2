#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTextEdit;
class QToolButton;
class TKXSingleInstance;
class TKXGridStorage;
class TFileOperations;

// The planner's main window: runs the start-up at its first showing, carries
// the pages, menus and command bar, and ends the program.
class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    // args: the command line without the program name.
    explicit TfMain(const QStringList &args, QWidget *parent = nullptr);
    ~TfMain() override;

    // Start-up, one step after the other (a test drives them directly).
    // FormShow runs the start-up of the first showing; false when the
    // program is to end (no connection, no login, version gate).
    bool FormShow();
    // The reminders of the first paint; does nothing after the first call or
    // when the start-up ended early.
    void FormPaint();
    // Close request: the question and the saves; false keeps the window open.
    bool FormCloseQuery();
    void FormClose();
    // A termination signal (session end, kill): saves what closing saves,
    // asks nothing, and ends the program.
    void TerminateBySignal();
    void FormResize();

    // Application-wide handlers.
    void AppException(QObject *sender, const QString &message, bool connectionLost);
    void AppHint(const QString &hint);

    void HighlightSectionButton(QToolButton *button);
    void EnableEditButtons(bool view, bool edit);
    void setupGridStorage();
    void ApplyEmployeeRestrictions();
    void FillToolsMenu();
    // Puts the browse lists of the database module behind the three grids,
    // with their designed columns (the database module exists by then).
    void AttachGrids();

    // True once the start-up ended early; the program then saves nothing.
    bool StartupEnded() const { return FStartupEnded; }
    // True when the employee-login restrictions are in force.
    bool Restricted() const { return FRestricted; }
    bool InstanceGuardBusy() const { return FInstanceBusy; }

    // How the lost-connection answer ends the process (tests replace it).
    static std::function<void(int)> ExitProcess;
    // Message box of the second instance (tests replace it).
    static std::function<void(const QString &caption, const QString &text)> SystemMessage;

    // Fields used by the page commands.
    bool FStarting = true;
    bool FCopyMode = false;
    bool FFindFromCurrent = false;
    int FCopySourceYear = 0;
    QString FCopySourcePlanDir;
    // The queue of file copies of the add-on installer.
    std::unique_ptr<TFileOperations> FFileOperations;

    // Menus.
    QMenu *Program1 = nullptr;
    QAction *Opcje1 = nullptr;
    QAction *Zakocz1 = nullptr;
    QMenu *Widok1 = nullptr;
    QAction *menuWstep = nullptr;
    QAction *menuPlanyUrlopowe = nullptr;
    QAction *menuTerminarz = nullptr;
    QAction *menuOsobowa = nullptr;
    QAction *menuSlowniki = nullptr;
    QAction *Raporty1 = nullptr;
    QAction *menuNotatnik = nullptr;
    QAction *menuFiszka = nullptr;
    QAction *Przywrcdomylneszerokocitabel1 = nullptr;
    QMenu *MenuNarzedzia = nullptr;
    QAction *Sprawdzterminy = nullptr;
    QAction *Importujpracownikow = nullptr;
    QMenu *Dodatki = nullptr;
    QAction *instalujDodatki1 = nullptr;
    QAction *tool[16] = {};
    QMenu *Pomoc1 = nullptr;
    QAction *Pomoc2 = nullptr;
    QAction *Pomoctechniczna1 = nullptr;
    QAction *Otwrzlogbdwerrorlog1 = nullptr;
    QAction *Poradadnia1 = nullptr;
    QAction *Oprogramie1 = nullptr;

    // Section buttons.
    QFrame *sectionPanel = nullptr;
    QToolButton *SBPlany = nullptr;
    QToolButton *SBTerminarz = nullptr;
    QToolButton *SBOsobowa = nullptr;
    QToolButton *SBSlowniki = nullptr;
    QToolButton *SBRaporty = nullptr;
    QToolButton *SBNotatnik = nullptr;
    QToolButton *SBFiszka = nullptr;

    // Pages.
    QStackedWidget *zakladki = nullptr;
    QWidget *StartTab = nullptr;
    QWidget *PlanyTab = nullptr;
    QWidget *terminarzTab = nullptr;
    QWidget *OsobowaTab = nullptr;
    QWidget *RaportyTab = nullptr;

    // Plans page.
    QToolButton *SBStworz = nullptr;
    QToolButton *SBSkopiuj = nullptr;
    QToolButton *SBOtworz = nullptr;
    QToolButton *SBKonfiguruj = nullptr;
    QToolButton *SBEdytujKalendarz = nullptr;
    QToolButton *SBEksportuj = nullptr;
    QToolButton *SBImportuj = nullptr;
    QToolButton *SBOpenDir = nullptr;
    QToolButton *SBSkasujPlan = nullptr;
    QTableView *planGrid = nullptr;
    QMenu *PopupMenuPlany = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *MenuItem4 = nullptr;

    // Register pages and their pop-up menu.
    QTableView *osobowaGrid = nullptr;
    QTableView *terminarzGrid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Podgld2 = nullptr;
    QAction *Dodaj2 = nullptr;
    QAction *kopiuj2 = nullptr;
    QAction *edytuj2 = nullptr;
    QAction *Usun2 = nullptr;
    QAction *Szukaj1 = nullptr;

    // Reports page.
    QComboBox *filtrPlanUrlopowy = nullptr;
    QComboBox *filtrMiesiac = nullptr;
    QComboBox *filtrZespol = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QComboBox *filtrPracownik = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton37 = nullptr;
    QToolButton *SpeedButton38 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QComboBox *filtrDlaPracownika = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QLineEdit *dataWydruku = nullptr;
    QDateEdit *DTPDataWydruku = nullptr;
    QComboBox *filtrRodzajWniosku = nullptr;
    QLineEdit *filtrUrlopOd = nullptr;
    QDateEdit *DTPfiltrUrlopOd = nullptr;
    QLineEdit *filtrUrlopDo = nullptr;
    QDateEdit *DTPfiltrUrlopDo = nullptr;
    QLineEdit *filtrIleDni = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QTextEdit *RichEdit1 = nullptr;

    // Bottom command bar.
    QFrame *bottomEditPanel = nullptr;
    QToolButton *SBPodglad = nullptr;
    QToolButton *SBDodaj = nullptr;
    QToolButton *SBEdytuj = nullptr;
    QToolButton *SBUsun = nullptr;
    QToolButton *SBKopiuj = nullptr;
    QToolButton *SBSzukaj = nullptr;
    QToolButton *SBCsv = nullptr;

    // Status bar: panel 0 today's date, panel 1 the long hint.
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;

public slots:
    // Sections.
    void menuWstepClick();
    void SBPlanyClick();
    void SBTerminarzClick();
    void SBOsobowaClick();
    void SBRaportyClick();
    void SBSlownikiClick();
    void SBNotatnikClick();
    void SBFiszkaClick();
    void menuPlanyUrlopoweClick();
    void menuOsobowaClick();
    void menuSlownikiClick();
    void menuNotatnikClick();
    void menuFiszkaClick();
    void Raporty1Click();
    // Program and help menus.
    void Opcje1Click();
    void Zakocz1Click();
    void Poradadnia1Click();
    void Oprogramie1Click();
    void Przywrcdomylneszerokocitabel1Click();
    // Tools, add-ons and help commands that leave the planner.
    void SprawdzterminyClick();
    void ImportujpracownikowClick();
    void instalujDodatki1Click();
    void toolClick(int slot);
    void Pomoc2Click();
    void Pomoctechniczna1Click();
    void Otwrzlogbdwerrorlog1Click();
    // Plans page.
    void SBStworzClick();
    void SBSkopiujClick();
    void SBOtworzClick();
    void SBKonfigurujClick();
    void SBEdytujKalendarzClick();
    void SBEksportujClick();
    void SBImportujClick();
    void SBOpenDirClick();
    void SBSkasujPlanClick();
    // Register commands.
    void SBPodgladClick();
    void SBDodajClick();
    void SBEdytujClick();
    void SBUsunClick();
    void SBKopiujClick();
    void SBSzukajClick();
    void SBCsvClick();
    // Reports page.
    void SpeedButton37Click();
    void SpeedButton38Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton6Click();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QStringList &args);
    void FormDestroy();
    void buildMenus();
    void buildSections();
    void buildStartPage();
    void buildPlansPage();
    void buildRegisterPages();
    void buildReportsPage();
    void buildBottomBar();
    void setupGrid(QTableView *grid);
    void osobowaGridColumnMoved(QTableView *grid, int fromVisual, int toVisual);
    void endStartup();
    void resetReportFilters();
    void saveWindowSizes();
    void saveGridLayouts();
    bool mayWriteSettings() const;
    void showTipOfTheDay();
    void showNoteReminders();

    std::unique_ptr<TKXSingleInstance> FInstanceMapping;
    bool FInstanceBusy = false;
    bool FStartupEnded = false;
    bool FStartupDone = false;
    bool FRestricted = false;
    bool FPaintQueued = false;
    bool FClosing = false;
};

extern TfMain *fMain;
// True from the main window's creation until its first paint.
extern bool FirstShowPending;
// Column widths of the registered grids, created at the first showing.
extern TKXGridStorage *GridStorage;
