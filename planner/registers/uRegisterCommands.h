#pragma once

#include "dates/uDefinicje.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

#include "planner/data/uDataBase.h"

class QCheckBox;
class QLineEdit;
class QTableView;
class QToolButton;

// The dates the reminders report: Lower < date <= Upper.
struct TReminderWindow
{
    TIntDate Lower = 0;
    TIntDate Upper = 0;
    bool Contains(TIntDate d) const { return d > Lower && d <= Upper; }
};
// From `daysAhead` days before a date until `daysAfter` days after it; with
// daysAfter 0 every earlier date stays due.
TReminderWindow ReminderWindow(TIntDate today, int daysAhead, int daysAfter);

// The find dialog of the registers: searches downwards, case as typed.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);
    QLineEdit *FindWhat = nullptr;
    QCheckBox *MatchCase = nullptr;
    QToolButton *FindButton = nullptr;
signals:
    void Find(const QString &text);
};

// The generic commands of the employees and deadlines pages (view, add,
// copy, edit, delete, search, CSV), the sorting by a column title and the
// due-deadline check. The page that owns the grids tells which page is
// active and what the login may use.
class TRegisterCommands : public QObject
{
    Q_OBJECT
public:
    enum class TPage { Other, Employees, Deadlines };

    TRegisterCommands(QTableView *osobowaGrid, QWidget *window);
    // The deadlines page's grid, served by the same commands.
    void SetDeadlineGrid(QTableView *grid);

    std::function<TPage()> ActivePage = [] { return TPage::Other; };
    std::function<bool()> Restricted = [] { return false; };
    std::function<bool()> EditEnabled = [] { return true; };
    std::function<bool()> DeleteEnabled = [] { return true; };

    // The employee list's order; a new main window starts by name, ascending.
    TmyDataBase::TEmployeeListQuery EmployeeQuery;
    // Reads the employee list again and stands on the employee (the first
    // row for an empty key; no row when the list lacks him).
    void ShowEmployees(const QString &key);
    // The employee the list's grid stands on; null when none.
    const TmyDataBase::TEmployeeRow *CurrentEmployee() const;

    bool FCopyMode = false;
    bool FFindFromCurrent = false;
    TFindDialog *FindText = nullptr;

    // Routines of the pages.
    void employeeSetField(const TmyDataBase::TEmployeeRow &row);
    void employeeDodaj();
    void employeeEdytuj();
    void schedulerSetField();
    void schedulerDodaj();
    void schedulerEdytuj();
    void previewRecord(const QString &which);
    void osobowaGridTitleClick(int column);
    void terminarzGridTitleClick(int column);
    // Due deadlines: the list window, or with ReportWhenNone the note that
    // there are none.
    void checkTerms(bool ReportWhenNone);
    // The lines the due list shows for the deadlines due.
    static QStringList DueLines(const QList<struct TTermRow> &due);
    // The sheet of a grid: titles, then each row's stored texts cleaned
    // (the employees' "Zw?" as the grid shows it).
    static QList<QStringList> GridSheet(QTableView *grid);
    static QString CsvCell(const QString &text);
    // The row text the search looks at.
    static QString RowText(QTableView *grid, int row);
    static QString AsciiUpper(const QString &text);

public slots:
    void SBPodgladClick();
    void SBDodajClick();
    void SBKopiujClick();
    void SBEdytujClick();
    void SBUsunClick();
    void SBSzukajClick();
    void SBCsvClick();
    void FindTextFind(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *gridOf(TPage page) const;
    // The window's own list a page's grid shows; null when none.
    class TRowsModel *listOf(TPage page) const;
    class TEmployeesModel *employees() const;
    class TTermsModel *terms() const;
    TPage page() const;

    struct TEmployeeRecord employeeRecord() const;
    struct TDeadlineRecord deadlineRecord() const;

    QString FStoredPassword;   // PWD of the row filled into the dialog
    QTableView *m_osobowaGrid = nullptr;
    QTableView *m_terminarzGrid = nullptr;
    QWidget *m_window;
};

// The due-deadline check: the list window, or with ReportWhenNone the note
// that there are none.
void CheckTerms(bool ReportWhenNone);

// The register windows, made once with the program's windows.
void CreateRegisterWindows();
void FreeRegisterWindows();
