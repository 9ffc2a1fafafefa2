// Plans and days: the plans, their days off, each employee's entitlement and
// chosen days, and the plan status.

#include "planner/data/uDataBase.h"

#include "dates/uDefinicje.h"
#include "planner/data/uDataBaseQuery.h"

namespace {

// Reads plans, entitlements and day lists, turns status and day values into display text, and
// stores entitlements and the plan status. Reads go through mySQL in DBFMySqlTransaction, writes
// through DBFWorkingSQL in DBFTransaction. List reads hand a step to ReadList, directly or through
// readChoices and readDays; the step runs the query and appends its rows. Optional filters are
// added to the SQL text, and the values passed to RunQuery must then follow the order of the
// parameters in that text.
const QString kTeamFilter = QStringLiteral("AND IDDICUNIT=:IDDICUNIT");

// Binds the whole record for InsertEntitlement and UpdateEntitlement, so the insert and the update
// statement must both know all these names. A column added to the record has to be added here and
// in both statements. CHECKSUM is among them, so an update through this helper overwrites the save
// counter.
void setEntitlementParams(fb::Statement &q, const TEntitlementRecord &r)
{
    q.param("IDYEAR") = r.IdYear;
    q.param("IDEMPLOYEE") = r.IdEmployee;
    q.param("LASTYEARDAYS") = r.LastYearDays;
    q.param("THISYEARDAYS") = r.ThisYearDays;
    q.param("NURSINGDAYS") = r.NursingDays;
    q.param("MATERNITYDAYS") = r.MaternityDays;
    q.param("UNPAIDDAYS") = r.UnpaidDays;
    q.param("SICKDAYS") = r.SickDays;
    q.param("OTHERDAYS") = r.OtherDays;
    q.param("OTHERDESCR") = r.OtherDescr;
    q.param("CHECKSUM") = r.CheckSum;
}

} // namespace

// --- display texts ---

QString TmyDataBase::PlanStatusText(int Status)
{
    // SetPlanStatus relies on this order: values above 2 stand for a plan that was generated
    // already, and 6 is what it stores when such a plan is set back. Other values give an empty
    // text.
    switch (Status) {
    case 1: return QStringLiteral("Utworzony, dodaj pracowników");
    case 2: return QStringLiteral("Gotowy do generacji");
    case 3: return QStringLiteral("Wygenerowano do edycji");
    case 4: return QStringLiteral("Wczytano wypełnione plany");
    case 5: return QStringLiteral("Grafik zatwierdzony");
    case 6: return QStringLiteral("Zmieniono konfigurację grafiku");
    default: return QString();
    }
}

QString TmyDataBase::WeekdayAbbreviation(int IsoWeekday)
{
    // Sunday comes first, so that ISO day 7 falls on index 0 after the modulo.
    static const char *const names[] = {"Nd", "Pn", "Wt", "Śr", "Cz", "Pt", "Sb"};
    // ISO 1 gives "Pn" and 7 gives "Nd". The second modulo keeps a negative argument inside the
    // table: -1 % 7 is -1 in C++, plus 7 is 6, "Sb". The names are read as UTF-8 because of the
    // letter in "Śr".
    return QString::fromUtf8(names[((IsoWeekday % 7) + 7) % 7]);
}

// Gives the date, a blank and the weekday's short name. Values below 1 count as no date and give
// an empty text.
QString TmyDataBase::FreeDayText(int Value)
{
    if (Value < 1)
        return QString();
    return IntDateToText(Value, true) + QLatin1Char(' ') + WeekdayAbbreviation(IsoDayOfWeek(Value));
}

// --- the printouts' summary ---

TDbResult TmyDataBase::ReadSummary(const TSummaryQuery &Query, QList<TSummaryRow> &Rows)
{
    // The trimmed length only decides whether the filter applies; the id itself is passed on as it
    // came.
    const bool oneEmployee = TrimLen(Query.EmployeeId) > 0;
    const QStringList sql{
        QStringLiteral("SELECT"),
        QStringLiteral("  IDEMPLOYEE,LASTYEARDAYS,THISYEARDAYS,"),
        QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,"),
        QStringLiteral("  MATERNITYDAYS,SICKDAYS,UNPAIDDAYS,NURSINGDAYS,OTHERDAYS,OTHERDESCR"),
        QStringLiteral("FROM"),
        QStringLiteral("  EMPLOYEESSETTINGS AS S, EMPLOYEES AS E"),
        QStringLiteral("WHERE"),
        QStringLiteral("  IDYEAR=:IDYEAR"),
        QStringLiteral("  AND S.IDEMPLOYEE=E.IDEMPLOYEE"),
        Query.Team > 0 ? kTeamFilter : QString(),
        oneEmployee ? QStringLiteral("AND IDEMPLOYEE=:IDEMPLOYEE") : QString(),
        PolishOrderBy({"SURNAME", "NAME", "E.IDEMPLOYEE"})};
    return ReadList(DBFMySqlTransaction, mySQL, 161627, Rows, [&](fb::Statement &q) {
        // Four cases, because the values must match the parameters present in the text: year, then
        // team, then employee. With team 3 and no employee the list is {Year, 3}. A new filter
        // needs its condition and its value in the same place.
        if (Query.Team > 0 && oneEmployee)
            RunQuery(q, sql, {Query.Year, Query.Team, Query.EmployeeId});
        else if (Query.Team > 0)
            RunQuery(q, sql, {Query.Year, Query.Team});
        else if (oneEmployee)
            RunQuery(q, sql, {Query.Year, Query.EmployeeId});
        else
            RunQuery(q, sql, {Query.Year});
        for (; !q.eof(); q.next()) {
            TSummaryRow r;
            r.IdEmployee = q.field("IDEMPLOYEE").asString();
            r.Employee = q.field("EMPLOYEE").asString();
            r.LastYearDays = q.field("LASTYEARDAYS").asInt();
            r.ThisYearDays = q.field("THISYEARDAYS").asInt();
            r.MaternityDays = q.field("MATERNITYDAYS").asInt();
            r.SickDays = q.field("SICKDAYS").asInt();
            r.UnpaidDays = q.field("UNPAIDDAYS").asInt();
            r.NursingDays = q.field("NURSINGDAYS").asInt();
            r.OtherDays = q.field("OTHERDAYS").asInt();
            r.OtherDescr = q.field("OTHERDESCR").asString();
            Rows.append(r);
        }
    });
}

// --- plan reads ---

namespace {

// The employee's days of one of the two day tables, days off of any year
// left out.
QString employeeDaysText(const char *table)
{
    // A table name cannot be a query parameter, so it is pasted; the callers pass literals only.
    // The year comes before the employee in the value list. A chosen day that later becomes a day
    // off disappears from the result while its row stays in the table.
    return QStringLiteral("SELECT SELECTEDDAY FROM ") + QLatin1String(table)
           + QStringLiteral(" H WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"
                            " AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)"
                            " ORDER BY SELECTEDDAY");
}

// The employees a statement run by run gives (IDEMPLOYEE, EMPLOYEE), as a
// list of choice; empty when the read failed.
TDbResult readChoices(fb::Transaction &t, fb::Statement &st, int placeCode, QList<TEmployeeChoice> &rows,
                      const TStatementStep &run)
{
    // The step must leave the statement open on its first row, with the columns named exactly as
    // read below; a query for this helper therefore needs the alias EMPLOYEE.
    return ReadList(t, st, placeCode, rows, [&](fb::Statement &q) {
        run(q);
        for (; !q.eof(); q.next())
            rows.append({q.field("IDEMPLOYEE").asString(), q.field("EMPLOYEE").asString()});
    });
}

// The days in the first column of the statement run by run; empty when the
// read failed.
TDbResult readDays(fb::Transaction &t, fb::Statement &st, int placeCode, QList<int> &days,
                   const TStatementStep &run)
{
    // The day is taken by position, which lets one helper serve both SELECTEDDAY and FREEDAY. The
    // order of the days is left to the query's ORDER BY.
    return ReadList(t, st, placeCode, days, [&](fb::Statement &q) {
        run(q);
        for (; !q.eof(); q.next())
            days.append(q.field(0).asInt());
    });
}

} // namespace

// Newest year first; callers that take the first row get the latest plan.
TDbResult TmyDataBase::ReadPlans(QList<TPlanRow> &rows)
{
    return ReadList(DBFMySqlTransaction, mySQL, 41700, rows, [&](fb::Statement &q) {
        RunQuery(q, QStringLiteral("SELECT IDYEAR, STATUS, PLANDIR FROM HOLIDAYPLANS ORDER BY IDYEAR DESC"));
        for (; !q.eof(); q.next())
            rows.append({q.field("IDYEAR").asInt(), q.field("STATUS").asInt(), q.field("PLANDIR").asString()});
    });
}

// Lists the employees of the plan with their entitlements, sorted by surname, name and number. A
// Team of zero or less means all teams. An employee without a settings row for the year does not
// appear, since the two tables are joined.
TDbResult TmyDataBase::ReadPlanEntitlements(int Year, int Team, QList<TPlanEntitlementRow> &rows)
{
    return ReadList(DBFMySqlTransaction, mySQL, 42102, rows, [&](fb::Statement &q) {
        const QStringList sql{
            QStringLiteral("SELECT IDEMPLOYEE, NAME, SURNAME,"),
            QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE,"),
            QStringLiteral("  LASTYEARDAYS, THISYEARDAYS, CHECKSUM, NURSINGDAYS, OTHERDAYS, OTHERDESCR,"),
            QStringLiteral("  FILENAME, MATERNITYDAYS, SICKDAYS, UNPAIDDAYS"),
            QStringLiteral("FROM EMPLOYEESSETTINGS AS S, EMPLOYEES AS E"),
            QStringLiteral("WHERE IDYEAR=:IDYEAR AND S.IDEMPLOYEE=E.IDEMPLOYEE"),
            Team > 0 ? kTeamFilter : QString(),
            PolishOrderBy({"SURNAME", "NAME", "IDEMPLOYEE"})};
        // The same test as for the filter in the text: a team value passed without its parameter,
        // or the reverse, would not match the SQL.
        if (Team > 0)
            RunQuery(q, sql, {Year, Team});
        else
            RunQuery(q, sql, {Year});
        for (; !q.eof(); q.next()) {
            TPlanEntitlementRow r;
            r.IdEmployee = q.field("IDEMPLOYEE").asString();
            r.Name = q.field("NAME").asString();
            r.Surname = q.field("SURNAME").asString();
            r.Employee = q.field("EMPLOYEE").asString();
            r.FileName = q.field("FILENAME").asString();
            r.LastYearDays = q.field("LASTYEARDAYS").asInt();
            r.ThisYearDays = q.field("THISYEARDAYS").asInt();
            r.CheckSum = q.field("CHECKSUM").asInt();
            r.NursingDays = q.field("NURSINGDAYS").asInt();
            r.MaternityDays = q.field("MATERNITYDAYS").asInt();
            r.SickDays = q.field("SICKDAYS").asInt();
            r.UnpaidDays = q.field("UNPAIDDAYS").asInt();
            r.OtherDays = q.field("OTHERDAYS").asInt();
            r.OtherDescr = q.field("OTHERDESCR").asString();
            rows.append(r);
        }
    });
}

// Offers the employees who can still be added to the plan: those with ACT 'T' and no settings row
// for the year. A row in another year's plan does not exclude anybody. Since another user may add
// one of them after this read, AddEmployeesToPlan accepts duplicates.
TDbResult TmyDataBase::ReadEmployeesOutsidePlan(int Year, int Team, QList<TEmployeeChoice> &Choices)
{
    const QStringList sql{
        QStringLiteral("SELECT IDEMPLOYEE,"),
        QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE"),
        QStringLiteral("FROM EMPLOYEES AS E WHERE"),
        QStringLiteral("NOT EXISTS ("),
        QStringLiteral("  SELECT * FROM EMPLOYEESSETTINGS AS S"),
        QStringLiteral("  WHERE IDYEAR=:IDYEAR AND S.IDEMPLOYEE=E.IDEMPLOYEE"),
        QStringLiteral(")"),
        QStringLiteral("AND ACT='T'"),
        Team > 0 ? kTeamFilter : QString(),
        PolishOrderBy({"SURNAME", "NAME", "IDEMPLOYEE"})};
    // The year stands in the inner SELECT and the team condition after it, so the year is the
    // first value here too.
    return readChoices(DBFMySqlTransaction, mySQL, 42057, Choices, [&](fb::Statement &q) {
        if (Team > 0)
            RunQuery(q, sql, {Year, Team});
        else
            RunQuery(q, sql, {Year});
    });
}

// Lists everybody who has a settings row for the year. Unlike ReadEmployeesOutsidePlan it does not
// look at ACT, so an employee whose ACT is no longer 'T' stays visible in the plans he belongs to.
TDbResult TmyDataBase::ReadPlanEmployees(int Year, QList<TEmployeeChoice> &Choices)
{
    return readChoices(DBFMySqlTransaction, mySQL, 2142102, Choices, [&](fb::Statement &q) {
        RunQuery(q,
                 QStringList{QStringLiteral("SELECT S.IDEMPLOYEE,"),
                             QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE"),
                             QStringLiteral("FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE"),
                             QStringLiteral("WHERE IDYEAR = :IDYEAR"),
                             PolishOrderBy({"SURNAME", "NAME", "S.IDEMPLOYEE"})},
                 {Year});
    });
}

// Here the days off are those stored under the given year, whereas the reads of an employee's days
// leave out the days off of every year.
TDbResult TmyDataBase::ReadFreeDays(int Year, QList<int> &Days)
{
    return readDays(DBFMySqlTransaction, mySQL, 41701, Days, [&](fb::Statement &q) {
        RunQuery(q, QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR = :IDYEAR ORDER BY FREEDAY"), {Year});
    });
}

// Ascending days from EMPLOYEEHOLIDAYS without those in the calendar, so the list can be shorter
// than what is stored. Success with an empty list means that no day remains.
TDbResult TmyDataBase::ReadChosenDays(int Year, const QString &EmployeeId, QList<int> &Days)
{
    return readDays(DBFMySqlTransaction, mySQL, 132034, Days, [&](fb::Statement &q) {
        RunQuery(q, employeeDaysText("EMPLOYEEHOLIDAYS"), {Year, EmployeeId});
    });
}

// The same read as ReadChosenDays with the same exclusion of days off, but from EMPLOYEECONSTDAYS.
TDbResult TmyDataBase::ReadFixedDays(int Year, const QString &EmployeeId, QList<int> &Days)
{
    return readDays(DBFMySqlTransaction, mySQL, 92109, Days, [&](fb::Statement &q) {
        RunQuery(q, employeeDaysText("EMPLOYEECONSTDAYS"), {Year, EmployeeId});
    });
}

// Tells a failed read from a missing employee: on failure the result says so, while success with
// an empty Employee means that he has no row in that year's plan.
TDbResult TmyDataBase::ReadPlanEmployee(int Year, const QString &EmployeeId, std::optional<TPlanEmployee> &Employee)
{
    // Filled in the step and handed over only after the transaction has succeeded, so an error
    // after the fetch cannot leave a value in Employee, and an older value is not kept.
    std::optional<TPlanEmployee> row;
    const TDbResult read = ReadInTransaction(DBFMySqlTransaction, mySQL, 151753, [&](fb::Statement &q) {
        RunQuery(q,
                 QStringList{QStringLiteral("SELECT NAME, SURNAME,"),
                             QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,"),
                             QStringLiteral("  LASTYEARDAYS, THISYEARDAYS, CHECKSUM"),
                             QStringLiteral("FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE"),
                             QStringLiteral("WHERE IDYEAR = :IDYEAR AND S.IDEMPLOYEE = :IDEMPLOYEE")},
                 {Year, EmployeeId});
        if (!q.eof()) {
            TPlanEmployee r;
            r.Name = q.field("NAME").asString();
            r.Surname = q.field("SURNAME").asString();
            r.Employee = q.field("EMPLOYEE").asString();
            r.LastYearDays = q.field("LASTYEARDAYS").asInt();
            r.ThisYearDays = q.field("THISYEARDAYS").asInt();
            r.CheckSum = q.field("CHECKSUM").asInt();
            row = r;
        }
    });
    Employee = read ? row : std::nullopt;
    return read;
}

// --- look-ups and writes ---

TDbResult TmyDataBase::SetPlanStatus(int Year, int Status)
{
    // A plan generated already goes back to "changed configuration", not to
    // "ready"; the stored status is read in a transaction of its own first.
    if (Status == 2) {
        // The step changes Status through its reference capture, and the write further down uses
        // the changed value. Stored 4 with 2 requested becomes 6; stored 1 or 2 stays with the
        // requested 2.
        const TDbResult read = QueryInTransaction(DBFMySqlTransaction, mySQL, 161800, [&] {
            RunQuery(mySQL, QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=:IDYEAR"), {Year});
            // A year without a plan counts as 0, so the request for 2 is left as it is.
            const int stored = mySQL.eof() ? 0 : mySQL.field(0).asInt();
            if (stored > 2)
                Status = 6;
        });
        // Without the stored status the choice between 2 and 6 cannot be made, so nothing is
        // written.
        if (!read)
            return read;
    }
    // Requests other than 2 arrive here directly and are stored as given, without a look at the
    // present status.
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUHolidayPlans.updateSql, 161800, [&](fb::Statement &q) {
        q.param("IDYEAR") = Year;
        q.param("STATUS") = Status;
    });
}

// --- entitlements ---

TDbResult TmyDataBase::InsertEntitlement(const TEntitlementRecord &Record, int PlaceCode)
{
    // PlaceCode comes from the caller, so that each place of use can have its own number;
    // UpdateEntitlement does the same.
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUEmployeesSettings.insertSql, PlaceCode,
                       [&](fb::Statement &q) { setEntitlementParams(q, Record); });
}

// Writes all columns of the record, the save counter included, so Record should come from a fresh
// ReadEntitlement. For an edit that must leave the counter alone there is
// UpdateEmployeeEntitlement.
TDbResult TmyDataBase::UpdateEntitlement(const TEntitlementRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUEmployeesSettings.updateSql, PlaceCode,
                       [&](fb::Statement &q) { setEntitlementParams(q, Record); });
}

// Reads the full record that InsertEntitlement and UpdateEntitlement store. As in
// ReadPlanEmployee, success with an empty Found means that there is no such row.
TDbResult TmyDataBase::ReadEntitlement(int Year, const QString &EmployeeId, std::optional<TEntitlementRecord> &Found,
                                       int PlaceCode)
{
    return ReadRecord<TEntitlementRecord>(DBFMySqlTransaction, mySQL, PlaceCode, Found,
                                          [&]() -> std::optional<TEntitlementRecord> {
        RunQuery(mySQL,
                 QStringList{QStringLiteral("SELECT IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS,"),
                             QStringLiteral(" MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM"),
                             QStringLiteral(" FROM EMPLOYEESSETTINGS WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE")},
                 {Year, EmployeeId});
        for (; !mySQL.eof(); mySQL.next()) {
            // The server ignores trailing blanks when it compares, so a query for "A1" can also
            // return "A1 ". Only the identical id is accepted here, and the loop goes on to the
            // next row instead of giving up at the first.
            if (mySQL.field("IDEMPLOYEE").asString() != EmployeeId)
                continue;
            TEntitlementRecord Record;
            Record.IdYear = mySQL.field("IDYEAR").asInt();
            Record.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
            Record.LastYearDays = mySQL.field("LASTYEARDAYS").asInt();
            Record.ThisYearDays = mySQL.field("THISYEARDAYS").asInt();
            Record.NursingDays = mySQL.field("NURSINGDAYS").asInt();
            Record.MaternityDays = mySQL.field("MATERNITYDAYS").asInt();
            Record.UnpaidDays = mySQL.field("UNPAIDDAYS").asInt();
            Record.SickDays = mySQL.field("SICKDAYS").asInt();
            Record.OtherDays = mySQL.field("OTHERDAYS").asInt();
            Record.OtherDescr = mySQL.field("OTHERDESCR").asString();
            Record.CheckSum = mySQL.field("CHECKSUM").asInt();
            return Record;
        }
        // Reached when no row came back or none had exactly this id; that is a normal answer, not
        // an error.
        return std::nullopt;
    });
}
