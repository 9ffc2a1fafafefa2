#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QLabel;
class QShowEvent;
class QTableView;
class QToolButton;
class QWidget;
class TNumberBox;

#include "planner/data/uDataBase.h"
#include "planner/planning/uBatchEdit.h"
#include "planner/ui/uRowsModel.h"
#include "planner/planning/uEditHolidayDays.h"
#include "planner/planning/uSelectDir.h"

// Who takes part in one year's plan and with how many days, and the plan's
// folder. Every change is written at once, each in a transaction of its own.
class TfPlanConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TfPlanConfig(QWidget *parent = nullptr);

    // Shows the plan of the year with its folder and the team choice (0 or
    // below: everybody) and runs the window.
    int ShowFor(int year, const QString &planDir, int team);
    int Year() const { return PlanYear; }
    bool Changed = false;

    QLabel *nameYear = nullptr;
    QComboBox *fIDDICUNIT = nullptr;
    QToolButton *SpeedButton2 = nullptr;   // all teams
    QListWidget *emploreeToAdd = nullptr;
    TNumberBox *holidaySize = nullptr;
    QToolButton *SpeedButton7 = nullptr;   // add
    QToolButton *SpeedButton9 = nullptr;   // edit
    QToolButton *SpeedButton3 = nullptr;   // batch
    QToolButton *SpeedButton8 = nullptr;   // remove
    QTableView *calendarGrid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *edytuj2 = nullptr;
    QAction *Usun2 = nullptr;
    QWidget *Panel3 = nullptr;             // bottom panel with the folder
    QLineEdit *fPLANDIR = nullptr;
    QToolButton *OpenSlowniki1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "OK"

    // The team choice (0 or below: everybody); the team list is read again
    // at every showing.
    void SetTeam(int team);
    int Team() const;

    void FormShow();
    void Refill();
    void addEmployee(QListWidget *list);
    void fIDDICUNITCloseUp();
    void SpeedButton2Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton3Click();
    void OpenSlowniki1Click();
    void fPLANDIRExit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int PlanYear = 0;
    QString PlanDir;
    QString currentEmployee() const;
    // Rereads the plan's employees and stands on the employee (the first row
    // when none is named; no row when the named one is gone).
    void showEntitlements(const QString &id = QString());
    int m_team = 0;
    TValueRowsModel<TmyDataBase::TPlanEntitlementRow> *FEntitlements = nullptr;
    class TTeamsModel *FTeams = nullptr;
};

extern TfPlanConfig *fPlanConfig;
