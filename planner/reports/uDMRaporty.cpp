/*
 * Answers the report engine while it prepares the planner's printouts. Load keeps the summary rows
 * and headings of a request, then ShowReport opens a template; from there the engine walks the
 * data sets, which move FRow and fill the day flags, and asks the GetValue handlers for texts and
 * fGrafikEnterRect for the look of schedule cells. The reports share FRow, PageNo, ReportMonth and
 * the day cache, so one preparation has to end before the next starts. The yearly schedule runs
 * the same rows twelve times, once per month, with a copy of the flags for each month.
 */
#include "planner/reports/uDMRaporty.h"

#include "dates/uDefinicje.h"
#include "planner/data/uDataBase.h"

#include <QDate>

TDMRaporty *DMRaporty = nullptr;

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);
constexpr int kFrameLeftRight = rpt::FrameLeft | rpt::FrameRight;   // 5

// A number that a template spells where one is expected; anything else is a
// fault of the template and goes to the engine's caller.
int number(QStringView text, QStringView whole)
{
    // Two digits, the usual case, read at once.
    if (text.size() == 2 && text[0].isDigit() && text[1].isDigit() && text[0].unicode() < 0x80
        && text[1].unicode() < 0x80)
        return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
    // Reached by shorter or padded texts: "7" gives 7, while "7]" is no number and throws.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw rpt::Error(QStringLiteral("Nieprawidłowy numer dnia lub miesiąca w polu wydruku \"%1\"").arg(whole));
    return n;
}

// The four day marks, made once: a yearly schedule asks for one per cell.
const QString &dayMark(bool leave, bool fixed)
{
    // The index is 2 for leave plus 1 for a fixed day, so a day that is both gives 3 and prints
    // "V!". Returning a reference spares building a string per cell.
    static const QString marks[4] = {QString(), QStringLiteral("!"), QStringLiteral("V"), QStringLiteral("V!")};
    return marks[(leave ? 2 : 0) + (fixed ? 1 : 0)];
}

bool isDigit(QChar c)
{
    // Accepts ASCII digits alone, unlike QChar::isDigit, which also takes the digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

void hideLateDay(rpt::CellEvent &cell, bool &cleared, int day, int monthDays)
{
    // The first day past the end keeps its left and right lines and the later ones lose their
    // frame. With 28 days in the month, 29 gets frame 5, and 30 and 31 get 0. The flag tells the
    // caller to empty the text and to skip the day-off test.
    cleared = true;
    cell.fill = kWhite;
    cell.frame = day == monthDays + 1 ? kFrameLeftRight : 0;
}

} // namespace

TDMRaporty::TDMRaporty()
{
    // These handlers capture this, so the object must stay at its address as long as its reports
    // are used; the class forbids copying for that reason too. frDruki is left out and does not
    // move PageNo.
    for (rpt::Report *r : {&rZestawienie, &fGrafik, &frGrafikRok})
        r->OnBeginPage = [this](int) { rZestawienieBeginPage(); };

    rZestawienie.setDataSet(QStringLiteral("dsZestawienie"), &dsZestawienie);
    rZestawienie.OnGetValue = [this](const QString &name, QVariant &v) { v = rZestawienieGetValue(name); };
    dsZestawienie.OnFirst = [this] { dsZestawienieFirst(); };
    dsZestawienie.OnNext = [this] { ++FRow; };
    dsZestawienie.OnCheckEOF = [this] { return rowsEnd(); };

    fGrafik.setDataSet(QStringLiteral("dsGrafik"), &dsGrafik);
    fGrafik.OnGetValue = [this](const QString &name, QVariant &v) { v = fGrafikGetValue(name); };
    fGrafik.OnBeforePrint = [this](rpt::CellEvent &c) { fGrafikEnterRect(c); };
    dsGrafik.OnFirst = [this] { dsGrafikFirst(); };
    dsGrafik.OnNext = [this] { dsGrafikNext(); };
    dsGrafik.OnCheckEOF = [this] { return rowsEnd(); };

    // The yearly template's band of month M takes the rows of dsGrafikRok<M>.
    for (int m = 1; m <= 12; ++m) {
        // Twelve data sets stand at index 0 to 11 while the months and the flag arrays count from
        // 1, hence m - 1 here and plain m in the handlers.
        rpt::RangeDataSet &ds = dsGrafikRok[m - 1];
        frGrafikRok.setDataSet(QStringLiteral("dsGrafikRok%1").arg(m), &ds);
        ds.OnFirst = [this, m] {
            // Pages are counted on through all twelve months.
            if (m == 1)
                PageNo = 1;
            MonthDataSetFirst(m);
        };
        ds.OnNext = [this, m] { MonthDataSetNext(m); };
        ds.OnCheckEOF = [this, m] { return MonthDataSetEof(m); };
    }
    // The yearly template can share the monthly handlers because its names carry a month prefix
    // such as "mc02", which both handlers recognise and strip.
    frGrafikRok.OnGetValue = fGrafik.OnGetValue;
    frGrafikRok.OnBeforePrint = fGrafik.OnBeforePrint;

    frDruki.OnGetValue = [this](const QString &name, QVariant &v) { v = frDrukiGetValue(name); };
}

// ------------------------------------------------------------------ values

QString TDMRaporty::GetCommonVariable(const QString &Name) const
{
    // The other value handlers end here with names they do not know. An unknown name, or ZESPOL
    // with a blank team name, gives an empty string, and so does an exception.
    QString result;
    try {
        if (Name == u"REPORTDATE")
            result = CurrentDate().toString(DateFormatText);
        else if (Name == u"PAGE")
            result = QString::number(PageNo);
        else if (Name == u"ROK")
            result = QString::number(ReportYear);
        else if (Name == u"MIESIAC")
            result = MonthName;
        else if (Name == u"ZESPOL" && TrimLen(TeamName) > 0)
            result = QStringLiteral("Zespół: ") + TeamName;
    } catch (...) {
        result.clear();
    }
    return result;
}

void TDMRaporty::Load(const TReportRequest &Request)
{
    TmyDataBase::TSummaryQuery query;
    query.Year = Request.Year;
    query.Team = Request.Team;
    query.EmployeeId = Request.EmployeeId;
    myDataBase->ReadSummary(query, FRows);
    // The row index goes back to the start because the old one may lie past the end of the new
    // list. The day cache is left alone here; the First handlers of the data sets drop it.
    FRow = 0;
    EmployeeCount = int(FRows.size());
    ReportYear = Request.Year;
    TeamName = Request.TeamName;
    // Without a month the previous ReportMonth and MonthName stay. The yearly schedule does not
    // depend on them, since fGrafikEnterRect takes the month from the prefix of its cells.
    if (Request.Month) {
        ReportMonth = *Request.Month;
        MonthName = Request.MonthName;
    }
}

const TmyDataBase::TSummaryRow &TDMRaporty::row() const
{
    static const TmyDataBase::TSummaryRow none;
    // Past the end a shared empty row is returned, so the handlers can read fields without a test
    // of their own.
    return rowsEnd() ? none : FRows.at(FRow);
}

QString TDMRaporty::detailsText() const
{
    // Builds the lines first and puts the heading in front only if there are some. Two nursing
    // days and nothing else give the heading and one line ending in 2; counts of zero add no line.
    QString s;
    auto add = [&s](int value, const QString &label) {
        if (value > 0)
            s += u'\r' + label + QString::number(value);
    };
    const TmyDataBase::TSummaryRow &r = row();
    add(r.NursingDays, QStringLiteral("    Opieka nad dzieckiem: "));
    add(r.MaternityDays, QStringLiteral("    Macierzyńskie / urlop ojcowski: "));
    add(r.UnpaidDays, QStringLiteral("    Urlop bezpłatny: "));
    add(r.SickDays, QStringLiteral("    Pobyt w szpitalu / choroba: "));
    if (r.OtherDays > 0)
        s += QStringLiteral("\r    Inne: ") + QString::number(r.OtherDays) + QStringLiteral(" (")
             + r.OtherDescr + u')';
    if (!s.isEmpty())
        s = QStringLiteral("\r\r    Opis dodatkowych dni urlopu:") + s;
    return s;
}

QString TDMRaporty::rZestawienieGetValue(const QString &Name)
{
    if (Name == u"EMPLOYEE")
        return row().Employee;
    if (Name == u"DETALE")
        return detailsText();
    // Each request adds to the running total, so the template must ask for this value once per
    // row, and for SUM1 after the last row. LASTYEARDAYS and DAYSLEFT work the same way with SUM2
    // and SUM3.
    if (Name == u"THISYEARDAYS") {
        const int v = row().ThisYearDays;
        SumThisYear += v;
        return QString::number(v);
    }
    if (Name == u"LASTYEARDAYS") {
        const int v = row().LastYearDays;
        SumLastYear += v;
        return QString::number(v);
    }
    if (Name == u"DAYSLEFT") {
        // Every chosen day counts, days off included.
        const int taken = int(yearDays().LeaveDays.value(row().IdEmployee).size());
        // With 26 days of this year, 4 of last year and 10 taken the result is 20. It drops below
        // zero when more days were taken than granted.
        const int v = row().ThisYearDays + row().LastYearDays - taken;
        SumDaysLeft += v;
        return QString::number(v);
    }
    if (Name == u"SUM1")
        return QString::number(SumThisYear);
    if (Name == u"SUM2")
        return QString::number(SumLastYear);
    if (Name == u"SUM3")
        return QString::number(SumDaysLeft);
    // Lists the employee's leave days one per line. ReportMonth 0 stands for the whole year and
    // lets every day through.
    if (Name == u"DNIURLOPU") {
        QString list;
        for (int day : yearDays().LeaveDays.value(row().IdEmployee)) {
            if (ReportMonth != 0 && IntDateMonth(day) != ReportMonth)
                continue;
            if (!list.isEmpty())
                list += u'\r';
            list += IntDateToText(day, true);
        }
        return list;
    }
    return GetCommonVariable(Name);
}

QString TDMRaporty::DayMark(const TDayFlags &Flags)
{
    return dayMark(Flags.IsLeaveDay, Flags.IsConstDay);
}

QString TDMRaporty::fGrafikGetValue(const QString &Name)
{
    // A yearly name holds the month in two digits after "mc": "mc02D05" gives month 2 and day 5
    // and reads MonthDayFlags[2].Flags[5]. Other names go on to the common variables without the
    // prefix. A month or day out of range gives an empty text, which keeps the array access within
    // bounds.
    if (Name.startsWith(u"mc")) {
        const QStringView name(Name);
        const int m = number(name.mid(2, 2), Name);
        const QStringView rest = name.mid(4);
        if (rest == u"EMPLOYEE")
            return row().Employee;
        if (rest.startsWith(u'D')) {
            const int d = number(rest.mid(1, 2), Name);
            if (m < 1 || m > 12 || d < 1 || d > 31)
                return QString();
            return DayMark(MonthDayFlags[m].Flags[d]);
        }
        return GetCommonVariable(rest.toString());
    }
    if (Name == u"EMPLOYEE")
        return row().Employee;
    // In a monthly schedule a name starting with D must go on with a day number, or number throws.
    // DayFlags holds the month and employee loaded last.
    if (Name.startsWith(u'D')) {
        const int d = number(Name.mid(1, 2), Name);
        return d < 1 || d > 31 ? QString() : DayMark(DayFlags[d]);
    }
    return GetCommonVariable(Name);
}

QString TDMRaporty::frDrukiGetValue(const QString &Name) const
{
    if (Name == u"PRACOWNIK")
        return FormEmployee;
    if (Name == u"DATAWYDRUKU")
        return FormPrintDate;
    if (Name == u"RODZAJURLOPU")
        return FormLeaveKind;
    if (Name == u"URLOPOD")
        return FormLeaveFrom;
    if (Name == u"URLOPDO")
        return FormLeaveTo;
    if (Name == u"ILEDNI")
        return FormDayCount;
    return GetCommonVariable(Name);
}

// ------------------------------------------------------------ pages, cells

void TDMRaporty::rZestawienieBeginPage()
{
    ++PageNo;
}

int TDMRaporty::daysInReportMonth() const
{
    // A month the template never named hides nothing.
    const QDate first(ReportYear, ReportMonth, 1);
    // Month 0 makes an invalid date, and 31 is then larger than or equal to every day a cell can
    // be tested for.
    return first.isValid() ? first.daysInMonth() : 31;
}

void TDMRaporty::fGrafikEnterRect(rpt::CellEvent &Cell)
{
    // Only the first line of a cell is examined and rewritten; further lines stay as the template
    // has them.
    if (Cell.lines.isEmpty())
        return;
    // Read without detaching the lines from the template's.
    const QString whole = Cell.lines.constFirst();
    // The text examined is "[" (when bracket) followed by tail; views keep
    // the hundreds of thousands of cells of a yearly schedule from copying.
    QStringView tail(whole);
    bool bracket = false;
    bool cleared = false;

    // Month prefix of a plain text ("mc0230" prints as "30").
    const bool plainPrefix = tail.startsWith(u"mc");
    if (plainPrefix) {
        ReportMonth = number(tail.mid(2, 2), whole);
        tail = tail.mid(4);
    }
    // Month prefix of a variable: examined without it, handed back with it.
    QStringView monthChars;
    bool variablePrefix = false;
    // Takes "[mc02D30]" apart: ReportMonth becomes 2, tail becomes "D30]" and bracket records that
    // the "[" is gone. In a February of 28 days the cell then counts as late and is hidden.
    if (tail.startsWith(u"[mc")) {
        monthChars = tail.mid(3, 2);
        ReportMonth = number(monthChars, whole);
        tail = tail.mid(5);
        bracket = true;
        variablePrefix = true;
    }
    // "[D28]" .. "[D31]" and "[D<n>" as examined.
    auto isLateCell = [&] {
        const QStringView v = bracket ? tail : tail.mid(1);
        if (!bracket && !tail.startsWith(u'['))
            return false;
        // "D28]" .. "D31]", compared a character at a time.
        if (v.size() != 4 || v[0] != u'D' || v[3] != u']')
            return false;
        const char16_t tens = v[1].unicode();
        const char16_t ones = v[2].unicode();
        return (tens == u'2' && (ones == u'8' || ones == u'9')) || (tens == u'3' && (ones == u'0' || ones == u'1'));
    };
    // The offset depends on what was stripped: "D05]" has its number at 1, "[D05]" at 2. Days need
    // two digits in a cell, since "[D5]" would yield "5]" and throw.
    auto dayOfCell = [&] { return number(bracket ? tail.mid(1, 2) : tail.mid(2, 2), whole); };

    // A plain number is a day heading. Text that starts with a digit but is not a number as a
    // whole throws here.
    if (!bracket && !tail.isEmpty() && isDigit(tail.at(0))) {
        const int d = number(tail, whole);
        const int monthDays = daysInReportMonth();
        const bool lateHeader = tail == u"28" || tail == u"29" || tail == u"30" || tail == u"31";
        if (lateHeader && d > monthDays) {
            hideLateDay(Cell, cleared, d, monthDays);
        } else {
            // Qt counts Monday as 1, so 6 and 7 are Saturday and Sunday. An impossible date is
            // left without grey.
            const QDate date(ReportYear, ReportMonth, d);
            if (date.isValid() && date.dayOfWeek() >= 6)
                Cell.fill = kGrey;
        }
    } else if (isLateCell()) {
        const int d = dayOfCell();
        const int monthDays = daysInReportMonth();
        if (d > monthDays)
            hideLateDay(Cell, cleared, d, monthDays);
    }

    // A day off shows no mark, also when it was chosen as leave.
    if (!cleared && (bracket ? tail.startsWith(u'D') : tail.startsWith(u"[D"))) {
        const int d = dayOfCell();
        if (d >= 1 && d <= 31 && !DayFlags[d].IsWorkDay) {
            cleared = true;
            Cell.fill = kGrey;
        }
    }

    // The line is written only when its text changes, as writing detaches the list from the
    // template's. A variable that kept its month prefix is therefore left as it is;
    // fGrafikGetValue needs that prefix later.
    if (cleared) {
        Cell.lines[0].clear();
    } else if (variablePrefix) {
        if (plainPrefix || monthChars.size() != 2)
            Cell.lines[0] = QStringLiteral("[mc") + monthChars.toString() + tail.toString();
    } else if (plainPrefix) {
        Cell.lines[0] = tail.toString();
    }
}

// -------------------------------------------------------------------- rows

const TmyDataBase::TReportYearDays &TDMRaporty::yearDays()
{
    if (!FDaysValid || FDays.Year != ReportYear) {
        // One message, then the preparation stops: a row-by-row retry would
        // show the same failure once per employee.
        if (!myDataBase->ReadReportYearDays(ReportYear, FDays, 162045))
            throw TReportAborted();
        // The days off are the same for every employee: sorted by month once.
        for (TMonthFlags &month : FFreeDayFlags)
            month.fill(TDayFlags());
        for (int day : std::as_const(FDays.FreeDays)) {
            const int m = IntDateMonth(day);
            const int d = IntDateDay(day);
            // The bounds protect the array: month 0 and day 0 have places in it, anything beyond
            // 12 or 31 has not.
            if (m >= 1 && m <= 12 && d >= 0 && d <= 31)
                FFreeDayFlags[m][d].IsWorkDay = false;
        }
        FDaysValid = true;
    }
    return FDays;
}

void TDMRaporty::LoadEmployeeMonthDays(int Month)
{
    // Cleared first, so past the last row or for a month outside 1..12 every day is an unmarked
    // working day instead of keeping the previous employee's marks.
    DayFlags.fill(TDayFlags());
    if (rowsEnd())
        return;
    const TmyDataBase::TReportYearDays &days = yearDays();
    if (Month < 1 || Month > 12)
        return;
    // The shared days off are copied first and the employee's marks set on top; the other way
    // round the copy would wipe them. A day off chosen as leave thus carries both flags, and
    // fGrafikEnterRect hides the mark.
    DayFlags = FFreeDayFlags[Month];
    const QString &id = row().IdEmployee;
    for (int day : days.LeaveDays.value(id))
        if (IntDateMonth(day) == Month)
            DayFlags[IntDateDay(day)].IsLeaveDay = true;
    for (int day : days.ConstDays.value(id))
        if (IntDateMonth(day) == Month)
            DayFlags[IntDateDay(day)].IsConstDay = true;
}

void TDMRaporty::dsZestawienieFirst()
{
    PageNo = 1;
    SumThisYear = 0;
    SumLastYear = 0;
    SumDaysLeft = 0;
    // Forgetting the cache makes each preparation read the days anew, so changes made since the
    // last printout appear. The totals restart for the same reason: the engine may walk the rows
    // again.
    FDaysValid = false;
    FRow = 0;
}

void TDMRaporty::dsGrafikFirst()
{
    PageNo = 1;
    FDaysValid = false;
    FRow = 0;
    // Needs FRow set back already, since the flags are loaded for the row it points to.
    LoadEmployeeMonthDays(ReportMonth);
}

void TDMRaporty::dsGrafikNext()
{
    ++FRow;
    // Past the last row nothing is loaded, and DayFlags keeps the last employee's days.
    if (!rowsEnd())
        LoadEmployeeMonthDays(ReportMonth);
}

void TDMRaporty::MonthDataSetFirst(int M)
{
    // Only January drops the cache; the other eleven months reuse it, so a yearly schedule reads
    // the days once.
    if (M == 1)
        FDaysValid = false;
    FRow = 0;
    // RowNo counts from 1. With 3 employees the month ends when it reaches 4; with none, 1 > 0
    // ends it at once.
    MonthDayFlags[M].RowNo = 1;
    LoadEmployeeMonthDays(M);
    MonthDayFlags[M].Flags = DayFlags;
}

void TDMRaporty::MonthDataSetNext(int M)
{
    // Both counters move together: FRow picks the employee from the shared rows, RowNo decides
    // when this month ends.
    ++FRow;
    ++MonthDayFlags[M].RowNo;
    if (!MonthDataSetEof(M)) {
        LoadEmployeeMonthDays(M);
        MonthDayFlags[M].Flags = DayFlags;
    }
}

bool TDMRaporty::MonthDataSetEof(int M) const
{
    // All twelve share the one query, so each ends by its own counter.
    return MonthDayFlags[M].RowNo > EmployeeCount;
}

void TDMRaporty::ShowReport(rpt::Report &Report, const QString &FileName, QWidget *Parent)
{
    // For the summary and the schedules Load has to come first, because the data sets walk the
    // rows it kept. The handlers run while the preview is prepared, so their exceptions leave
    // through this call.
    Report.loadFromFile(FileName);
    Report.showPreview(Parent);
}
