#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class QToolButton;

// What the export and import dialogs share: the plan's employees, filtered by
// team, to choose from.
class TPlanEmployeesDialog : public QDialog
{
    Q_OBJECT
public:
    // The plan of the year and the team choice (0: none chosen), before
    // showing; ShowFor also runs the window.
    void SetPlan(int year, int team);
    int ShowFor(int year, int team);
    int Year() const { return PlanYear; }
    // True after a run that succeeded; false at every showing.
    bool Done = false;
    // Team key: 0 or below lists every employee of the plan.
    int TeamKey = 0;

    QLabel *Label4 = nullptr;
    QLabel *nameYear = nullptr;
    QLabel *Label21 = nullptr;
    QComboBox *fIDDICUNIT = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *fEMPLOYEES = nullptr;
    QLabel *Label6 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton6 = nullptr;

    // Sets the team choice (0: none chosen) before showing; the team list
    // is read again at every showing.
    void SetTeamKey(int key);
    // Lists the plan's employees of the chosen team, all selected.
    virtual void FormShow();
    void buildList();
    // IDEMPLOYEE of the selected items, in list order.
    QStringList SelectedIds() const;

    // Shows progress of a long run; the callback answers false once the
    // user cancelled. Made visible only for runs that take a while.
    static int ProgressDelayMs;
    // A run (export, import or scan) is going on.
    bool Running() const { return FRunning; }

public slots:
    void SpeedButton2Click();
    void fIDDICUNITCloseUp(int index);

protected:
    int PlanYear = 0;
    TPlanEmployeesDialog(const char *name, const QString &caption, const QString &header, const QString &question,
                         QWidget *parent);
    void showEvent(QShowEvent *event) override;
    // Esc and the close box do nothing while a run goes on.
    void reject() override;
    // While alive, the dialog's commands are off and a second command does
    // nothing: until the progress window shows, the dialog still takes
    // clicks and keys between two employees.
    class TRunGuard
    {
    public:
        explicit TRunGuard(TPlanEmployeesDialog &dialog);
        ~TRunGuard();
        TRunGuard(const TRunGuard &) = delete;
        TRunGuard &operator=(const TRunGuard &) = delete;

    private:
        TPlanEmployeesDialog &FDialog;
        QList<QWidget *> FDisabled;
    };
    bool FRunning = false;
    std::function<bool(int, int)> Progress(QProgressDialog &dialog, const QString &text);
    // Where the dialog's own controls go (between the list and the buttons).
    class QVBoxLayout *FBody = nullptr;
    class QHBoxLayout *FButtons = nullptr;
    class TTeamsModel *FTeams = nullptr;
};

// Writes plan files for the chosen employees.
class TfExportPlan : public TPlanEmployeesDialog
{
    Q_OBJECT
public:
    explicit TfExportPlan(QWidget *parent = nullptr);

    QCheckBox *fADDDAYS = nullptr;
    QCheckBox *fCHECKRANGE = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *fCOMMENTS = nullptr;

    void FormShow() override;

public slots:
    void SpeedButton4Click();
};

// Reads the chosen employees' plan files back into the plan.
class TfImportPlan : public TPlanEmployeesDialog
{
    Q_OBJECT
public:
    explicit TfImportPlan(QWidget *parent = nullptr);

    QToolButton *SpeedButton1 = nullptr;

public slots:
    void SpeedButton4Click();
    void SelectChangedPlans();
};

extern TfExportPlan *fExportPlan;
extern TfImportPlan *fImportPlan;
