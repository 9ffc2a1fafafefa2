// Writes of the leave planning: plans, days off, the plan's employees and
// their leave days. Each operation is one transaction of DBFTransaction.
#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

// Creates, fills, changes and deletes the leave plan of a year. The methods share the one
// statement DBFWorkingSQL, so each sets its SQL, prepares it and binds the parameters before
// executing, and a second SQL text replaces the first. Lists of days are stored by deleting the
// old rows and inserting the new ones in the same transaction. CreateHolidayPlan can also start a
// plan from an earlier year, taking over its directory and employees and carrying their unused
// days forward.
TDbResult TmyDataBase::CreateHolidayPlan(int Year, int SourceYear, const QString &SourcePlanDir)
{
    // Tells the handler how far the work got: 0 is the insert of the plan, 1 its directory, 2 the
    // status and the copying of employees.
    int step = 0;
    try {
        fb::TransactionGuard tx(DBFTransaction);
        DBFWorkingSQL.setSql(DBFUHolidayPlans.insertSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("IDYEAR") = Year;
        DBFWorkingSQL.execute();
        // With a source year of zero or less only the bare plan row is stored, without directory,
        // employees or a change of status.
        if (SourceYear > 0) {
            step = 1;
            DBFWorkingSQL.setSql(DBFUPlanDir.updateSql);
            DBFWorkingSQL.prepare();
            DBFWorkingSQL.param("IDYEAR") = Year;
            DBFWorkingSQL.param("PLANDIR") = SourcePlanDir;
            DBFWorkingSQL.execute();
            step = 2;
            DBFWorkingSQL.setSql(DBFUHolidayPlans.updateSql);
            DBFWorkingSQL.prepare();
            DBFWorkingSQL.param("IDYEAR") = Year;
            // PlanStatusText shows status 2 as "Gotowy do generacji"; the copied plan gets its
            // employees below, in the same transaction.
            DBFWorkingSQL.param("STATUS") = 2;
            DBFWorkingSQL.execute();

            // Source rows, the used-days count and the insert share the
            // write transaction, so the copy sees one state and stores whole.
            fb::Statement source(FBDataBase, DBFTransaction);
            TCursorGuard sourceCursor(source);
            source.setSql(QStringLiteral("SELECT * FROM EMPLOYEESSETTINGS WHERE IDYEAR=:IDYEAR"));
            source.prepare();
            source.param("IDYEAR") = SourceYear;
            source.execute(true);
            fb::Statement used(FBDataBase, DBFTransaction);
            TCursorGuard usedCursor(used);
            used.setSql(QStringList{
                QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS WHERE IDYEAR=:IDYEAR AND IDEMPLOYEE=:IDEMPLOYEE "),
                QStringLiteral("AND NOT EXISTS (SELECT * FROM CALENDAR WHERE FREEDAY=SELECTEDDAY)")});
            used.prepare();
            // Prepared once for all employees. From here on DBFWorkingSQL holds this insert, which
            // is why the two reads of the loop need statements of their own.
            DBFWorkingSQL.setSql(DBFUEmployeesSettings.insertSql);
            DBFWorkingSQL.prepare();
            for (; !source.eof(); source.next()) {
                const QString id = source.field("IDEMPLOYEE").asString();
                // Bound by position, in the order the text names them: the year first, then the
                // employee. The year is the source year, not the new one.
                used.param(0) = SourceYear;
                used.param(1) = id;
                used.execute(true);
                const int u = used.eof() ? 0 : used.field(0).asInt();
                // The count is run again for the next employee, so its cursor is closed before the
                // parameters change.
                used.close();
                DBFWorkingSQL.param("IDYEAR") = Year;
                DBFWorkingSQL.param("IDEMPLOYEE") = id;
                // What is left of the source year moves on: 5 days from before plus 26 for the
                // year, less 20 used, gives 11. Chosen days that are also days off in CALENDAR are
                // not counted as used. The result is not limited at zero, so 0 plus 26 less 28
                // gives -2.
                DBFWorkingSQL.param("LASTYEARDAYS") =
                    source.field("LASTYEARDAYS").asInt() + source.field("THISYEARDAYS").asInt() - u;
                for (const char *f : {"THISYEARDAYS", "NURSINGDAYS", "MATERNITYDAYS", "UNPAIDDAYS",
                                      "SICKDAYS", "OTHERDAYS"})
                    DBFWorkingSQL.param(f) = source.field(f).asInt();
                DBFWorkingSQL.param("OTHERDESCR") = source.field("OTHERDESCR").asString();
                // The counter is not inherited; the new plan's employees start from 0 whatever the
                // source year reached.
                DBFWorkingSQL.param("CHECKSUM") = 0;
                DBFWorkingSQL.execute();
            }
        }
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        // Only the plan row's own insert is answered as a duplicate. A duplicate key while the
        // employees are copied is an ordinary failure, so the caller does not take it for a plan
        // that exists already.
        if (step == 0 && e.sqlCode() == fb::kDuplicateKey)
            return TDbResult::Duplicate(e.message());
        // The code tells the step: 2109311 for the directory, 2109312 for the status and the
        // copying.
        return Reported(TDbResult::Failed(e.message(), step == 0 ? kPlanInsertPlace : 2109310 + step));
    }
}

TDbResult TmyDataBase::DeleteHolidayPlan(int Year)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUHolidayPlans.deleteSql, 31912,
                         [&](fb::Statement &q) { q.param("IDYEAR") = Year; });
}

TDbResult TmyDataBase::StorePlanDir(int Year, const QString &PlanDir)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUPlanDir.updateSql, 261727, [&](fb::Statement &q) {
        q.param("IDYEAR") = Year;
        q.param("PLANDIR") = PlanDir;
    });
}

// Replaces the days off of the year as a whole: Days must be the complete list, and an empty one
// clears the year. Delete and inserts share a transaction, so an error in one insert does not
// leave the calendar half written.
TDbResult TmyDataBase::SaveFreeDays(int Year, const QList<int> &Days)
{
    return RunInTransaction(DBFTransaction, 41816, [&] {
        DBFWorkingSQL.setSql(DBFUCalendar.deleteSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("IDYEAR") = Year;
        DBFWorkingSQL.execute();
        DBFWorkingSQL.setSql(DBFUCalendar.insertSql);
        DBFWorkingSQL.prepare();
        for (int day : Days) {
            DBFWorkingSQL.param("IDYEAR") = Year;
            DBFWorkingSQL.param("FREEDAY") = day;
            DBFWorkingSQL.execute();
        }
    });
}

// Adds each employee with ThisYearDays and zero in the other day columns. Somebody who is in the
// plan already keeps the stored entitlement, because the insert that fails on the key changes
// nothing.
TDbResult TmyDataBase::AddEmployeesToPlan(int Year, const QStringList &Ids, int ThisYearDays)
{
    if (Ids.isEmpty())
        return {};
    return RunInTransaction(DBFTransaction, 151011, [&] {
        DBFWorkingSQL.setSql(DBFUEmployeesSettings.insertSql);
        DBFWorkingSQL.prepare();
        for (const QString &id : Ids) {
            DBFWorkingSQL.param("IDYEAR") = Year;
            DBFWorkingSQL.param("IDEMPLOYEE") = id;
            DBFWorkingSQL.param("LASTYEARDAYS") = 0;
            DBFWorkingSQL.param("THISYEARDAYS") = ThisYearDays;
            for (const char *f : {"NURSINGDAYS", "MATERNITYDAYS", "UNPAIDDAYS", "SICKDAYS", "OTHERDAYS",
                                  "CHECKSUM"})
                DBFWorkingSQL.param(f) = 0;
            DBFWorkingSQL.param("OTHERDESCR") = QString();
            // The catch stands inside the loop so that one duplicate skips one employee only.
            // Other errors are thrown on and end the whole transaction.
            try {
                DBFWorkingSQL.execute();
            } catch (const fb::Error &e) {
                // Added by another user meanwhile: nothing to do for him.
                if (e.sqlCode() != fb::kDuplicateKey)
                    throw;
            }
        }
    });
}

TDbResult TmyDataBase::RemoveEmployeeFromPlan(int Year, const QString &Id)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUEmployeesSettings.deleteSql, 102110,
                         [&](fb::Statement &q) {
                             q.param("IDYEAR") = Year;
                             q.param("IDEMPLOYEE") = Id;
                         });
}

// Writes the entitlement columns of one employee in one year. CHECKSUM is missing from the SQL on
// purpose, so E.CheckSum has no effect here; UpdateEntitlement is the method that binds it.
TDbResult TmyDataBase::UpdateEmployeeEntitlement(const TEntitlementRecord &E)
{
    return RunInTransaction(DBFTransaction, 102127, [&] {
        // The save counter belongs to the plan file: an import may raise it
        // while the dialog is open, so it is not written back here.
        DBFWorkingSQL.setSql(SqlLines({
            "UPDATE EMPLOYEESSETTINGS SET LASTYEARDAYS = :LASTYEARDAYS, THISYEARDAYS = :THISYEARDAYS,",
            "  NURSINGDAYS = :NURSINGDAYS, MATERNITYDAYS = :MATERNITYDAYS, UNPAIDDAYS = :UNPAIDDAYS,",
            "  SICKDAYS = :SICKDAYS, OTHERDAYS = :OTHERDAYS, OTHERDESCR = :OTHERDESCR",
            "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"}));
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("IDYEAR") = E.IdYear;
        DBFWorkingSQL.param("IDEMPLOYEE") = E.IdEmployee;
        DBFWorkingSQL.param("LASTYEARDAYS") = E.LastYearDays;
        DBFWorkingSQL.param("THISYEARDAYS") = E.ThisYearDays;
        DBFWorkingSQL.param("NURSINGDAYS") = E.NursingDays;
        DBFWorkingSQL.param("MATERNITYDAYS") = E.MaternityDays;
        DBFWorkingSQL.param("UNPAIDDAYS") = E.UnpaidDays;
        DBFWorkingSQL.param("SICKDAYS") = E.SickDays;
        DBFWorkingSQL.param("OTHERDAYS") = E.OtherDays;
        DBFWorkingSQL.param("OTHERDESCR") = E.OtherDescr;
        DBFWorkingSQL.execute();
    });
}

// Maps a position to a column of EMPLOYEESSETTINGS. Any index outside 0 to 5, negative ones
// included, gives OTHERDAYS, so the caller must pass a valid choice. BatchSetDays pastes the
// result into SQL, so it has to remain a fixed name.
QString TmyDataBase::BatchColumn(int Index)
{
    switch (Index) {
    case 0: return QStringLiteral("THISYEARDAYS");
    case 1: return QStringLiteral("LASTYEARDAYS");
    case 2: return QStringLiteral("NURSINGDAYS");
    case 3: return QStringLiteral("MATERNITYDAYS");
    case 4: return QStringLiteral("UNPAIDDAYS");
    case 5: return QStringLiteral("SICKDAYS");
    default: return QStringLiteral("OTHERDAYS");
    }
}

TDbResult TmyDataBase::BatchSetDays(int Year, int ColumnIndex, int Days, const QStringList &Ids)
{
    // Without this check the text would still contain :E0, with no id to bind to it.
    if (Ids.isEmpty())
        return {};
    // Only the column (from the fixed list) and the parameter names are
    // pasted; every value is a parameter.
    QString sql = QStringLiteral("UPDATE EMPLOYEESSETTINGS SET ") + BatchColumn(ColumnIndex)
                  + QStringLiteral("=:DAYS  WHERE IDYEAR=:IDYEAR AND IDEMPLOYEE IN(:E0");
    // Starts at 1 because :E0 is in the text above. Three ids give IN(:E0,:E1,:E2), and the
    // binding loop below must use the same names from 0 on.
    for (int k = 1; k < Ids.size(); ++k)
        sql += QStringLiteral(",:E") + QString::number(k);
    sql += QLatin1Char(')');
    return RunInTransaction(DBFTransaction, 102127, [&] {
        DBFWorkingSQL.setSql(sql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("DAYS") = Days;
        DBFWorkingSQL.param("IDYEAR") = Year;
        for (int i = 0; i < Ids.size(); ++i)
            DBFWorkingSQL.param(QStringLiteral("E") + QString::number(i)) = Ids.at(i);
        DBFWorkingSQL.execute();
    });
}

// Replaces both day lists of one employee for the year in one transaction. Each list must be
// complete: an empty Chosen or Fixed clears its table for that employee and year.
TDbResult TmyDataBase::SaveEmployeeDays(int Year, const QString &Id, const QList<int> &Chosen,
                                        const QList<int> &Fixed)
{
    return RunInTransaction(DBFTransaction, 151801, [&] {
        const std::pair<const TStatementHolder *, const QList<int> *> tables[] = {
            {&DBFUEmployeeHolidays, &Chosen}, {&DBFUEmployeeConstDays, &Fixed}};
        // Both holders go through the same steps, so their statements must share the parameter
        // names bound here. The delete comes first, as the new list may repeat days stored before.
        for (const auto &[holder, days] : tables) {
            DBFWorkingSQL.setSql(holder->deleteSql);
            DBFWorkingSQL.prepare();
            DBFWorkingSQL.param("IDYEAR") = Year;
            DBFWorkingSQL.param("IDEMPLOYEE") = Id;
            DBFWorkingSQL.execute();
            DBFWorkingSQL.setSql(holder->insertSql);
            DBFWorkingSQL.prepare();
            for (int day : *days) {
                DBFWorkingSQL.param("IDYEAR") = Year;
                DBFWorkingSQL.param("IDEMPLOYEE") = Id;
                DBFWorkingSQL.param("SELECTEDDAY") = day;
                DBFWorkingSQL.execute();
            }
        }
    });
}
