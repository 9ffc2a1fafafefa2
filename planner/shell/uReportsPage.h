#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTextEdit;
class QToolButton;

// Reports page of the main window: the filters and the printouts of the
// leave schedules, the leave applications and statements.
class TReportsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TReportsPage(QWidget *parent);

    // The lists behind the filters (the page has just been brought forward).
    void Activate();
    // The filters as at start-up: the whole year, nothing chosen, today's date.
    void ResetFilters();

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

public slots:
    void SpeedButton37Click();
    void SpeedButton38Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton6Click();
};
