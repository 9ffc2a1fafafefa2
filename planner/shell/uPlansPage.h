#pragma once

#include "planner/planning/uPlanCommands.h"

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QTableView;
class QToolButton;
class TAdminCommands;

// Plans page of the main window: the list of leave plans and the commands
// of their life (create, copy, open, configure, export, import, delete).
class TPlansPage : public QWidget
{
    Q_OBJECT
public:
    TPlansPage(const TAdminCommands &admin, QWidget *parent);

    // Shows the page's data (the page has just been brought forward).
    void Activate();
    // Puts the page's own plans list behind the grid.
    void AttachGrid();

    // The plan commands; they carry the copy source (FCopySourceYear,
    // FCopySourcePlanDir) from "Utwórz z istniejącego" to the create it runs.
    bool FCopyMode = false;
    TPlanCommands Commands;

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

public slots:
    void SBStworzClick();
    void SBSkopiujClick();
    void SBOtworzClick();
    void SBKonfigurujClick();
    void SBEdytujKalendarzClick();
    void SBEksportujClick();
    void SBImportujClick();
    void SBOpenDirClick();
    void SBSkasujPlanClick();

private:
    // IDYEAR and STATUS of the grid's current row; false when it has none.
    bool CurrentPlan(int &Year, int &Status) const;
    // Rereads the list and makes the plan's year current.
    void RefreshPlans(int Year);
    class TPlansModel *FPlans = nullptr;
    const TAdminCommands &FAdmin;
};
