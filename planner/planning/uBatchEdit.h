#pragma once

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

    int PlanYear = 0;
    QComboBox *fSERIA = nullptr;
    TNumberBox *fDAYS = nullptr;
    QToolButton *DBZastosuj = nullptr;
    QTableView *employeesGrid = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "Zamknij"

    void DBZastosujClick();

protected:
    void showEvent(QShowEvent *e) override;
};

extern TfBatchEdit *fBatchEdit;
