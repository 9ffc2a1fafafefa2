// Plan export data: every employee of a plan with the days its file carries,
// read in one go so that an export costs the same reads however many plans
// it writes.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

TDbResult TmyDataBase::ReadPlanExportRows(int Year, bool WithDays, QHash<QString, TPlanExportRow> &Rows)
{
    Rows.clear();
    QHash<QString, TPlanExportRow> read;
    const TDbResult ok = QueryInTransaction(DBFMySqlTransaction, mySQL, 61107, [&] {
        RunQuery(mySQL,
                 QStringList{QStringLiteral("SELECT E.IDEMPLOYEE, NAME, SURNAME, LASTYEARDAYS, THISYEARDAYS, "),
                             QStringLiteral("CHECKSUM, FILENAME, PWD "),
                             QStringLiteral("FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE "),
                             QStringLiteral("WHERE IDYEAR=:IDYEAR")},
                 {Year});
        for (; !mySQL.eof(); mySQL.next()) {
            TPlanExportRow r;
            r.Name = mySQL.field(1).asString();
            r.Surname = mySQL.field(2).asString();
            r.LastYearDays = mySQL.field(3).asInt();
            r.ThisYearDays = mySQL.field(4).asInt();
            r.CheckSum = mySQL.field(5).asInt();
            r.FileName = mySQL.field(6).asString();
            r.Pwd = mySQL.field(7).asString();
            read.insert(mySQL.field(0).asString(), r);
        }
        if (!WithDays)
            return;
        // As the employee's own day reads give them: days off of any year
        // left out, ascending.
        for (const bool chosen : {true, false}) {
            RunQuery(mySQL,
                     QStringList{chosen ? QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEEHOLIDAYS H ")
                                        : QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEECONSTDAYS H "),
                                 QStringLiteral("WHERE IDYEAR=:IDYEAR "),
                                 QStringLiteral("AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY=H.SELECTEDDAY) "),
                                 QStringLiteral("ORDER BY IDEMPLOYEE, SELECTEDDAY")},
                     {Year});
            for (; !mySQL.eof(); mySQL.next()) {
                const auto it = read.find(mySQL.field(0).asString());
                if (it != read.end())
                    (chosen ? it->SelectedDays : it->FixedDays).append(mySQL.field(1).asInt());
            }
        }
    });
    if (ok)
        Rows = std::move(read);
    return ok;
}
