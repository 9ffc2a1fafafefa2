#pragma once

#include "planner/data/uDataBase.h"
#include "platform/report/Report.h"

#include <QString>
#include <array>
#include <exception>
#include <optional>

class QWidget;

// One day of one employee in a schedule.
struct TDayFlags
{
    bool IsWorkDay = true;    // not a day off of the plan year's calendar
    bool IsLeaveDay = false;  // among the employee's leave days
    bool IsConstDay = false;  // among the employee's unchangeable days
};

// Days 1..31 of one month (index 0 unused).
using TMonthFlags = std::array<TDayFlags, 32>;

struct TMonthDayFlags
{
    int RowNo = 0;            // the month's own row counter
    TMonthFlags Flags;        // the flags of that month for the current row
};

// A preparation stopped after a database error that has been shown already;
// whoever started the report ends quietly.
class TReportAborted : public std::exception
{
public:
    const char *what() const noexcept override { return "report preparation aborted"; }
};

// What the reports page asks a printout of: the plan year, its filters and
// the texts the heading shows.
struct TReportRequest
{
    int Year = 0;
    int Team = 0;                     // 0 or below: every team
    QString EmployeeId;               // blank: every employee
    QString TeamName;                 // empty: every team
    // The month and its name; unset for the yearly schedule, whose cells
    // name their months.
    std::optional<int> Month;         // 0 = the whole year
    QString MonthName;
};

// The report data module: the planner's four report components, their user
// data sets over the summary rows it reads itself and the answers to every
// request the engine makes while it prepares a printout. The reports page
// hands it a request, loads a template and asks for the preview.
class TDMRaporty
{
public:
    TDMRaporty();
    TDMRaporty(const TDMRaporty &) = delete;
    TDMRaporty &operator=(const TDMRaporty &) = delete;

    // Report components and their data sets.
    rpt::Report rZestawienie;                     // zestawienieDniUrlopow.frf
    rpt::RangeDataSet dsZestawienie;
    rpt::Report fGrafik;                          // grafikMiesieczny.frf
    rpt::RangeDataSet dsGrafik;
    rpt::Report frGrafikRok;                      // grafikRoczny.frf
    std::array<rpt::RangeDataSet, 12> dsGrafikRok; // dsGrafikRok1 .. dsGrafikRok12
    rpt::Report frDruki;                          // wniosekurlopowy.frf, oswiadczenieopiekuna.frf

    // State, kept from one report to the next.
    int PageNo = 0;
    TMonthFlags DayFlags;
    int ReportYear = 0;
    QString MonthName;
    int ReportMonth = 0;                          // 0 = the whole year
    QString TeamName;                             // empty = every team
    int EmployeeCount = 0;
    int SumThisYear = 0;
    int SumLastYear = 0;
    int SumDaysLeft = 0;
    std::array<TMonthDayFlags, 13> MonthDayFlags; // months 1..12
    QString FormEmployee;
    QString FormPrintDate;
    QString FormLeaveKind;
    QString FormLeaveFrom;
    QString FormLeaveTo;
    QString FormDayCount;

    // Reads the summary rows of the request and keeps its year, month and
    // team for the printout. A failed read has been shown (place code
    // 161627); the printout then lists nobody.
    void Load(const TReportRequest &Request);

    // Value requests.
    QString GetCommonVariable(const QString &Name) const;
    QString rZestawienieGetValue(const QString &Name);
    QString fGrafikGetValue(const QString &Name);
    QString frDrukiGetValue(const QString &Name) const;

    void rZestawienieBeginPage();
    // A text cell of a schedule about to be printed: month prefixes, the
    // days past the month's end hidden, weekends and days off grey.
    void fGrafikEnterRect(rpt::CellEvent &Cell);

    // DayFlags of the employee on the current summary row for the month.
    // Throws TReportAborted when the days cannot be read (after the error box).
    void LoadEmployeeMonthDays(int Month);

    void MonthDataSetFirst(int M);
    void MonthDataSetNext(int M);
    bool MonthDataSetEof(int M) const;

    // Loads the template file into the report and shows its preview. A
    // template that cannot be read and errors of the engine pass to the
    // caller (rpt::Error); TReportAborted after a database error.
    static void ShowReport(rpt::Report &Report, const QString &FileName, QWidget *Parent);

    // Day mark of a schedule cell: "V", "V!", "!" or empty.
    static QString DayMark(const TDayFlags &Flags);

private:
    void dsZestawienieFirst();
    void dsGrafikFirst();
    void dsGrafikNext();
    bool rowsEnd() const { return FRow >= FRows.size(); }
    // The current row; an empty one past the last.
    const TmyDataBase::TSummaryRow &row() const;
    QString detailsText() const;
    // The days of ReportYear, read once per preparation (the data sets'
    // rewinding forgets them).
    const TmyDataBase::TReportYearDays &yearDays();
    int daysInReportMonth() const;

    QList<TmyDataBase::TSummaryRow> FRows;
    qsizetype FRow = 0;
    TmyDataBase::TReportYearDays FDays;
    std::array<TMonthFlags, 13> FFreeDayFlags;    // FDays.FreeDays by month 1..12
    bool FDaysValid = false;
};

extern TDMRaporty *DMRaporty;
