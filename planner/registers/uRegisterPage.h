#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QMenu;
class QTableView;
class QToolButton;
class TAdminCommands;
class TRegisterCommands;

// Employees page of the main window, and the register commands shared by
// the employees and deadlines pages: the bottom command bar and the grids'
// pop-up menu.
class TRegisterPage : public QWidget
{
    Q_OBJECT
public:
    TRegisterPage(const TAdminCommands &admin, QWidget *parent);

    void Activate();
    void AttachGrid();
    // Gives a register grid (employees, deadlines) the pop-up menu, its
    // shortcuts and editing on a double click.
    void ServeGrid(QTableView *grid);
    // The command bar's buttons: view and search, and the editing ones.
    void EnableEditButtons(bool view, bool edit);

    // The commands' routines and state (copy mode, search position).
    TRegisterCommands *Commands = nullptr;
    // Brings the employees page up to date (set by the main window); run
    // after an import.
    std::function<void()> ShowEmployees;

    QTableView *osobowaGrid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Podgld2 = nullptr;
    QAction *Dodaj2 = nullptr;
    QAction *kopiuj2 = nullptr;
    QAction *edytuj2 = nullptr;
    QAction *Usun2 = nullptr;
    QAction *Szukaj1 = nullptr;

    // Bottom command bar (placed by the main window under the pages).
    QFrame *bottomEditPanel = nullptr;
    QToolButton *SBPodglad = nullptr;
    QToolButton *SBDodaj = nullptr;
    QToolButton *SBEdytuj = nullptr;
    QToolButton *SBUsun = nullptr;
    QToolButton *SBKopiuj = nullptr;
    QToolButton *SBSzukaj = nullptr;
    QToolButton *SBCsv = nullptr;

public slots:
    void SBPodgladClick();
    void SBDodajClick();
    void SBEdytujClick();
    void SBUsunClick();
    void SBKopiujClick();
    void SBSzukajClick();
    void SBCsvClick();
    // "Importuj pracowników".
    void ImportujpracownikowClick();

private:
    void buildBottomBar();

    const TAdminCommands &FAdmin;
};
