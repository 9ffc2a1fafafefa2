#pragma once

#include <QMainWindow>
#include <QStringList>

#include "planner/registers/uAdminCommands.h"

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class TPlansPage;
class TRegisterPage;
class TReportsPage;
class TSchedulerPage;
class TKXSingleInstance;
class TKXGridStorage;
class TFileOperations;
class QTableView;

// A page of the main window made when it is first asked for, so that the
// window is up sooner; it reads as a pointer to the page.
template <typename T>
class TMainPage
{
public:
    explicit TMainPage(std::function<T *()> make) : m_make(std::move(make)) {}
    TMainPage(const TMainPage &) = delete;
    TMainPage &operator=(const TMainPage &) = delete;

    T *get() const
    {
        if (!m_page)
            m_page = m_make();
        return m_page;
    }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    bool Made() const { return m_page != nullptr; }

private:
    std::function<T *()> m_make;
    mutable T *m_page = nullptr;
};

// The planner's main window: runs the start-up at its first showing, carries
// the menus, the section buttons and the pages (each page its own class), and
// ends the program.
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
    // Puts the table of administrator-only commands in force.
    void ApplyEmployeeRestrictions();
    void FillToolsMenu();
    // Puts the pages' models behind their grids and look-up lists, with the
    // designed columns (the database module exists by then); a page made
    // later gets its models when it is made.
    void AttachGrids();
    // Makes every page not made yet (the start-up does once the login has
    // passed, so that the program works on the whole window from then on).
    void MakePages();

    // True once the start-up ended early; the program then saves nothing.
    bool StartupEnded() const { return FStartupEnded; }
    // True when the employee-login restrictions are in force.
    bool Restricted() const { return FAdmin.Restricted(); }
    const TAdminCommands &AdminCommands() const { return FAdmin; }
    bool InstanceGuardBusy() const { return FInstanceBusy; }

    // How the lost-connection answer ends the process (tests replace it).
    static std::function<void(int)> ExitProcess;
    // Message box of the second instance (tests replace it).
    static std::function<void(const QString &caption, const QString &text)> SystemMessage;

    bool FStarting = true;
    // Makes the windows of the work after the login (the program block hands
    // it in); true when it made them now, and they then join the stored grid
    // layouts and sizes.
    std::function<bool()> MakeWorkWindows;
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

    // Pages. The employees page is made with the window (it carries the
    // command bar under the pages); the others on first use.
    QStackedWidget *zakladki = nullptr;
    QWidget *StartTab = nullptr;
    TMainPage<TPlansPage> Plans{[this] { return makePlans(); }};
    TMainPage<TSchedulerPage> Scheduler{[this] { return makeScheduler(); }};
    TRegisterPage *Register = nullptr;   // employees, and the register commands
    TMainPage<TReportsPage> Reports{[this] { return makeReports(); }};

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
    // Add-ons and help commands that leave the planner.
    void instalujDodatki1Click();
    void toolClick(int slot);
    void Pomoc2Click();
    void Pomoctechniczna1Click();
    void Otwrzlogbdwerrorlog1Click();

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
    void buildPages();
    TPlansPage *makePlans();
    TSchedulerPage *makeScheduler();
    TReportsPage *makeReports();
    // What every page gets when it is made: its place among the pages, the
    // restrictions in force, its grid's stored column widths.
    void pageMade(QWidget *page, QTableView *grid, const QString &gridName);
    void showPage(QWidget *page, QToolButton *section, bool commandBar);
    void endStartup();
    // The windows made after the login: their grid layout and stored sizes.
    void AttachWorkWindows();
    void saveWindowSizes();
    void saveGridLayouts();
    bool mayWriteSettings() const;
    void showTipOfTheDay();
    void showNoteReminders();

    std::unique_ptr<TKXSingleInstance> FInstanceMapping;
    bool FInstanceBusy = false;
    bool FStartupEnded = false;
    bool FStartupDone = false;
    TAdminCommands FAdmin;
    // The note table holds the database's notes; saving a table that was
    // never loaded would replace every stored note.
    bool FNotesLoaded = false;
    bool FPaintQueued = false;
    bool FClosing = false;
    bool FGridsAttached = false;
};

extern TfMain *fMain;
// True from the main window's creation until its first paint.
extern bool FirstShowPending;
// Column widths of the registered grids, created at the first showing.
extern TKXGridStorage *GridStorage;
