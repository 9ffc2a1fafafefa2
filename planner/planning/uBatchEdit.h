#pragma once

#include "planner/data/uDataBase.h"
#include "planner/ui/uRowsModel.h"

#include <QDialog>

class QComboBox;
class QShowEvent;
class QTableView;
class QToolButton;
class TNumberBox;

// Sets one day count of the marked employees of a plan at once.
class TfBatchEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfBatchEdit(QWidget *parent = nullptr);

    // Shows the plan's employees of the year and runs the window; Applied
    // tells afterwards whether a change was stored.
    void ShowFor(int year);
    bool Applied = false;

    QComboBox *fSERIA = nullptr;
    TNumberBox *fDAYS = nullptr;
    QToolButton *DBZastosuj = nullptr;
    QTableView *employeesGrid = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "Zamknij"

    void DBZastosujClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int FYear = 0;
    TValueRowsModel<TEmployeeChoice> *FEmployees = nullptr;
};

extern TfBatchEdit *fBatchEdit;
