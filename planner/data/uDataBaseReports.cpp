// Report data: the days of a plan year that the schedules and the summary
// print, read once per preparation instead of once per row.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

#include <algorithm>

namespace {

void readDaysByEmployee(fb::Statement &q, QHash<QString, QList<int>> &out)
{
    for (; !q.eof(); q.next())
        out[q.field(0).asString()].append(q.field(1).asInt());
    // Sorted here: cheaper than the server's sort of every stored day.
    for (auto it = out.begin(); it != out.end(); ++it)
        std::sort(it->begin(), it->end());
}

} // namespace

TDbResult TmyDataBase::ReadReportYearDays(int Year, TReportYearDays &Days, int PlaceCode)
{
    Days = TReportYearDays();
    TReportYearDays read;
    read.Year = Year;
    const TDbResult done = RunInTransaction(DBFMySqlTransaction, PlaceCode, [&] {
        {
            TCursorGuard cursor(mySQL);
            RunQuery(mySQL, QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR=:IDYEAR"), {Year});
            for (; !mySQL.eof(); mySQL.next())
                read.FreeDays.insert(mySQL.field(0).asInt());
        }
        {
            TCursorGuard cursor(mySQL);
            RunQuery(mySQL,
                     QStringList{QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEEHOLIDAYS "),
                                 QStringLiteral("WHERE IDYEAR=:IDYEAR")},
                     {Year});
            readDaysByEmployee(mySQL, read.LeaveDays);
        }
        {
            TCursorGuard cursor(mySQL);
            RunQuery(mySQL,
                     QStringList{QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEECONSTDAYS "),
                                 QStringLiteral("WHERE IDYEAR=:IDYEAR")},
                     {Year});
            readDaysByEmployee(mySQL, read.ConstDays);
        }
    });
    if (done)
        Days = std::move(read);
    return done;
}
