#pragma once

#include <QWidget>

class QComboBox;
class QDate;
class QDateEdit;
class TLookupKey;
class TPlansModel;
struct TReportRequest;
namespace rpt { class Report; }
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

    // The look-up lists show the plans, teams and employees of the database
    // module (once, after it exists).
    void AttachLookups();
    // The lists behind the filters (the page has just been brought forward);
    // the chosen keys stay.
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
    void DTPDataWydrukuChange(const QDate &date);
    void DTPfiltrUrlopOdChange(const QDate &date);
    void DTPfiltrUrlopDoChange(const QDate &date);

public:
    // Keys of the filters: 0 or the empty text when nothing is chosen.
    int PlanKey() const;
    int TeamKey() const;
    QString EmployeeKey() const;
    QString FormEmployeeKey() const;

private:
    bool checkPlan();
    // The plan, filters and team name the printouts are asked for.
    TReportRequest reportRequest() const;
    void showReport(rpt::Report &report, const QString &templateName);

    TLookupKey *FPlanKey = nullptr;
    TPlansModel *FPlans = nullptr;   // the plan filter's own list
    TLookupKey *FTeamKey = nullptr;
    class TTeamsModel *FTeams = nullptr;   // the teams behind filtrZespol
    // The employees behind filtrPracownik and filtrDlaPracownika, by name.
    class TEmployeesModel *FEmployees = nullptr;
    TLookupKey *FEmployeeKey = nullptr;
    TLookupKey *FFormEmployeeKey = nullptr;
};
