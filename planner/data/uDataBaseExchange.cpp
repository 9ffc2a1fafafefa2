// Plan preview, export and import: the reads of a whole plan and the store of
// one employee's imported plan.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

#include <QHash>
#include <QSet>

namespace {

// Reads a year's plan as a grid of employees with their days, its status row and its file entries,
// and stores one employee's imported days. The grid is built in memory from separate queries,
// joined by employee id and filtered against the calendar. The import replaces the stored days and
// sets the check sum within one transaction, using prepared statements kept in FImportStatements
// between calls. This order text is built into the constants below, so it has to be defined before
// them.
const QString kPlanOrder = PolishOrderBy({"SURNAME", "NAME", "S.IDEMPLOYEE"});
const QString kRowsAll = QStringLiteral(
    "SELECT S.IDEMPLOYEE, NAME, SURNAME, LASTYEARDAYS, THISYEARDAYS "
    "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE "
    "WHERE IDYEAR=:IDYEAR ") + kPlanOrder;
const QString kRowsOfTeam = QStringLiteral(
    "SELECT S.IDEMPLOYEE, NAME, SURNAME, LASTYEARDAYS, THISYEARDAYS "
    "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE "
    "WHERE IDYEAR=:IDYEAR AND IDDICUNIT=:IDDICUNIT ") + kPlanOrder;
// Days stored on a day off (of any year's calendar) are not part of the
// plan; they are left out here rather than by a subquery per stored day.
const QString kChosenDays = QStringLiteral(
    "SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEEHOLIDAYS WHERE IDYEAR=:IDYEAR ORDER BY SELECTEDDAY");
const QString kFixedDays = QStringLiteral(
    "SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEECONSTDAYS WHERE IDYEAR=:IDYEAR ORDER BY SELECTEDDAY");

} // namespace

TDbResult TmyDataBase::ReadPlanGrid(int Year, int Team, QList<TPlanGridRow> &Rows, QList<int> &FreeDays)
{
    Rows.clear();
    FreeDays.clear();
    // The four queries share mySQL, so each result is read to its end before the next query
    // starts. The calendar and the employee rows must come first, because the day loops look into
    // daysOff and rowOf.
    const TDbResult read = QueryInTransaction(DBFMySqlTransaction, mySQL, 211401, [&] {
        QSet<int> daysOff;
        RunQuery(mySQL, QStringLiteral("SELECT IDYEAR, FREEDAY FROM CALENDAR ORDER BY FREEDAY"));
        for (; !mySQL.eof(); mySQL.next()) {
            const int day = mySQL.field("FREEDAY").asInt();
            // Days off of every year go into the filter, but FreeDays takes those of the asked
            // year: for Year 2024, a calendar row with IDYEAR 2023 hides a stored day without
            // being listed as free.
            daysOff.insert(day);
            if (mySQL.field("IDYEAR").asInt() == Year)
                FreeDays.append(day);
        }
        // A Team of zero or less means all teams.
        if (Team > 0)
            RunQuery(mySQL, kRowsOfTeam, {Year, Team});
        else
            RunQuery(mySQL, kRowsAll, {Year});
        // Maps an employee id to the index of its first row. An index stays valid while Rows
        // grows, where a pointer to a row might not.
        QHash<QString, int> rowOf;
        for (; !mySQL.eof(); mySQL.next()) {
            TPlanGridRow r;
            r.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
            r.Name = mySQL.field("NAME").asString();
            r.Surname = mySQL.field("SURNAME").asString();
            r.LastYearDays = mySQL.field("LASTYEARDAYS").asInt();
            r.ThisYearDays = mySQL.field("THISYEARDAYS").asInt();
            if (!rowOf.contains(r.IdEmployee))
                rowOf.insert(r.IdEmployee, int(Rows.size()));
            Rows.append(r);
        }
        RunQuery(mySQL, kChosenDays, {Year});
        for (; !mySQL.eof(); mySQL.next()) {
            const int day = mySQL.field("SELECTEDDAY").asInt();
            const auto it = rowOf.constFind(mySQL.field("IDEMPLOYEE").asString());
            // The day queries cover the whole year, not one team, so days of employees outside the
            // listed rows are passed over here.
            if (it != rowOf.constEnd() && !daysOff.contains(day))
                Rows[*it].SelectedDays.append(day);
        }
        RunQuery(mySQL, kFixedDays, {Year});
        for (; !mySQL.eof(); mySQL.next()) {
            const int day = mySQL.field("SELECTEDDAY").asInt();
            const auto it = rowOf.constFind(mySQL.field("IDEMPLOYEE").asString());
            if (it != rowOf.constEnd() && !daysOff.contains(day))
                Rows[*it].FixedDays.append(day);
        }
        // A row listed twice carries the days of the first.
        for (TPlanGridRow &r : Rows) {
            const int first = rowOf.value(r.IdEmployee);
            // With the same id at rows 2 and 3, rowOf gives 2 for both: row 2 is left alone and
            // row 3 copies its lists. This has to run after both day loops, as they fill the first
            // row alone.
            if (&Rows[first] != &r) {
                r.SelectedDays = Rows[first].SelectedDays;
                r.FixedDays = Rows[first].FixedDays;
            }
        }
    });
    // A read that fails halfway may have filled part of the lists, so both are emptied and the
    // caller gets no partial plan.
    if (!read) {
        Rows.clear();
        FreeDays.clear();
    }
    return read;
}

TDbResult TmyDataBase::ReadPlanRow(int Year, std::optional<TPlanRow> &Plan)
{
    return ReadRecord<TPlanRow>(DBFMySqlTransaction, mySQL, 211402, Plan, [&]() -> std::optional<TPlanRow> {
        RunQuery(mySQL, QStringLiteral("SELECT STATUS, PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR=:IDYEAR"), {Year});
        if (mySQL.eof())
            return std::nullopt;
        // The year is taken from the argument, as the query doesn't select it.
        return TPlanRow{Year, mySQL.field("STATUS").asInt(), mySQL.field("PLANDIR").asString()};
    });
}

TDbResult TmyDataBase::ReadPlanFileEntries(int Year, QList<TPlanFileEntry> &Entries)
{
    Entries.clear();
    const TDbResult read = QueryInTransaction(DBFMySqlTransaction, mySQL, 211603, [&] {
        RunQuery(mySQL,
                 QStringLiteral("SELECT S.IDEMPLOYEE, FILENAME, CHECKSUM "
                                "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE "
                                "WHERE IDYEAR=:IDYEAR ")
                     + kPlanOrder,
                 {Year});
        for (; !mySQL.eof(); mySQL.next()) {
            TPlanFileEntry e;
            e.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
            e.FileName = mySQL.field("FILENAME").asString();
            e.CheckSum = mySQL.field("CHECKSUM").asInt();
            Entries.append(e);
        }
    });
    // Entries gathered before a failure are dropped, so a failed read leaves an empty list.
    if (!read)
        Entries.clear();
    return read;
}

TDbResult TmyDataBase::StoreImportedPlan(int Year, const QString &Id, const QList<int> &Selected,
                                         const QList<int> &Fixed, int CheckSum)
{
    return RunInTransaction(DBFTransaction, 61114, [&] {
        // An import stores hundreds of plans: the statements are prepared
        // once per connection, each run for every day of a plan.
        if (!FImportStatements) {
            // The set is built in a local and moved into the member after the last prepare. If a
            // step throws, FImportStatements stays empty and the next call builds it anew.
            auto made = std::make_unique<TImportStatements>(FBDataBase, DBFTransaction);
            made->DeleteLeave.setSql(DBFUEmployeeHolidays.deleteSql);
            made->InsertLeave.setSql(DBFUEmployeeHolidays.insertSql);
            made->DeleteFixed.setSql(DBFUEmployeeConstDays.deleteSql);
            made->InsertFixed.setSql(DBFUEmployeeConstDays.insertSql);
            made->CheckSum.setSql(QStringLiteral(
                "UPDATE EMPLOYEESSETTINGS SET CHECKSUM=:CHECKSUM WHERE IDYEAR=:IDYEAR AND IDEMPLOYEE=:IDEMPLOYEE"));
            for (fb::Statement *st : {&made->DeleteLeave, &made->InsertLeave, &made->DeleteFixed, &made->InsertFixed,
                                      &made->CheckSum})
                st->prepare();
            FImportStatements = std::move(made);
        }
        TImportStatements &s = *FImportStatements;
        auto run = [&](fb::Statement &st, const QList<int> &days) {
            for (int day : days) {
                st.param("IDYEAR") = Year;
                st.param("IDEMPLOYEE") = Id;
                // A zero stands for "no day": the delete statements are run with year and employee
                // alone, so SELECTEDDAY is not bound for them.
                if (day > 0)
                    st.param("SELECTEDDAY") = day;
                st.execute();
            }
        };
        // The old days go before the new ones are inserted, so the import replaces the plan and
        // doesn't add to it. The list {0} makes the delete run exactly once; Selected {100, 101}
        // then runs the insert twice, and an empty list runs none, leaving the employee without
        // chosen days.
        run(s.DeleteLeave, {0});
        run(s.InsertLeave, Selected);
        run(s.DeleteFixed, {0});
        run(s.InsertFixed, Fixed);
        // The check sum is written in the same transaction as the days it is stored with.
        s.CheckSum.param("CHECKSUM") = CheckSum;
        s.CheckSum.param("IDYEAR") = Year;
        s.CheckSum.param("IDEMPLOYEE") = Id;
        s.CheckSum.execute();
    });
}
