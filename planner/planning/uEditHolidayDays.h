#pragma once

#include "planner/data/uDataBase.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QShowEvent;
class QToolButton;
class TNumberBox;

// The entitlement and the other day counts of one employee of a plan; it only
// collects and checks, the caller writes.
class TfEditHolidayDays : public QDialog
{
    Q_OBJECT
public:
    explicit TfEditHolidayDays(QWidget *parent = nullptr);

    bool Accepted = false;
    QLabel *fEMPLOYEE = nullptr;
    TNumberBox *fLASTYEARDAYS = nullptr;
    TNumberBox *fTHISYEARDAYS = nullptr;
    TNumberBox *fNURSINGDAYS = nullptr;
    TNumberBox *fMATERNITYDAYS = nullptr;
    TNumberBox *fUNPAIDDAYS = nullptr;
    TNumberBox *fSICKDAYS = nullptr;
    TNumberBox *fOTHERDAYS = nullptr;
    QLineEdit *fOTHERDESCR = nullptr;
    QToolButton *SpeedButton4 = nullptr;   // "Zapisz"
    QToolButton *SpeedButton6 = nullptr;   // "Anuluj"

    // Fills the boxes from the employee's row of the plan.
    void setData(const TmyDataBase::TPlanEntitlementRow &row);
    // A box's value is within 0..365, or is the stored value left untouched.
    bool IsInRange(const TNumberBox *box) const;
    void SpeedButton4Click();
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<TNumberBox *> boxes() const;
};

extern TfEditHolidayDays *fEditHolidayDays;
