// Deadlines: the deadline list, the due-deadline list and one deadline's writes.

#include "planner/data/uDataBase.h"

#include "dates/uDefinicje.h"
#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorBox.h"

namespace {

QString dateText(const fb::Field &f)
{
    return IntDateToText(f.asInt(), true);
}

void setDeadlineParams(fb::Statement &q, const TDeadlineRecord &r)
{
    if (r.IdDicClass > 0)
        q.param("IDDICCLASS") = r.IdDicClass;
    else
        q.param("IDDICCLASS").setNull();
    q.param("DATESINCE") = r.DateSince;
    if (r.IdEmployee.isEmpty())
        q.param("IDEMPLOYEE").setNull();
    else
        q.param("IDEMPLOYEE") = r.IdEmployee;
    q.param("DESCRIPTION") = r.Description;
    q.param("OTHER") = r.Other;
    q.param("ACT") = r.Act;
}

} // namespace

bool TmyDataBase::OpenScheduler()
{
    return OpenDataSet(DBFScheduler, 301910, [this](fb::DataSet &ds) {
        ds.setLine(30, SchedulerQuery.Filter1);
        ds.setLine(31, SchedulerQuery.Filter2);
        ds.setLine(32, SchedulerQuery.Filter3);
        ds.setLine(40, SchedulerQuery.SortField);
        ds.setLine(41, SchedulerQuery.SortAsc ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        ds.setDisplayRule(QStringLiteral("DATESINCE"), dateText);
        ds.setDisplayRule(QStringLiteral("SACT"), [](const fb::Field &f) {
            return f.asString() == QLatin1String("T") ? QStringLiteral("T") : QString();
        });
    });
}

bool TmyDataBase::OpenDueTerms(int UpTo, int After)
{
    return OpenDataSet(
        DBFCheckScheduler, 112058,
        [](fb::DataSet &ds) { ds.setDisplayRule(QStringLiteral("DATESINCE"), dateText); },
        [&](fb::DataSet &ds) {
            ds.param("IDATAOD") = UpTo;
            ds.param("IDATADO") = After;
        });
}

TmyDataBase::TWriteResult TmyDataBase::InsertDeadline(const TDeadlineRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUScheduler.insertSql, PlaceCode, [&](fb::Statement &q) {
        q.param("IDTERM") = Record.IdTerm;
        setDeadlineParams(q, Record);
    });
}

TmyDataBase::TWriteResult TmyDataBase::UpdateDeadline(const TDeadlineRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUScheduler.updateSql, PlaceCode, [&](fb::Statement &q) {
        setDeadlineParams(q, Record);
        q.param("KEYIDTERM") = Record.IdTerm;
    });
}

bool TmyDataBase::DeleteDeadline(int IdTerm, int PlaceCode)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUScheduler.deleteSql, PlaceCode,
                         [&](fb::Statement &q) { q.param("KEYIDTERM") = IdTerm; });
}

bool TmyDataBase::ReadDeadline(int IdTerm, TDeadlineRecord &Record, int PlaceCode)
{
    return QueryInTransaction(DBFMySqlTransaction, mySQL, PlaceCode, [&] {
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT "
                                "FROM SCHEDULER WHERE IDTERM = :ID"),
                 {IdTerm});
        if (mySQL.eof())
            return false;
        Record.IdTerm = mySQL.field("IDTERM").asInt();
        Record.IdDicClass = mySQL.field("IDDICCLASS").asInt();
        Record.DateSince = mySQL.field("DATESINCE").asInt();
        Record.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
        Record.Description = mySQL.field("DESCRIPTION").asString();
        Record.Other = mySQL.field("OTHER").asString();
        Record.Act = mySQL.field("ACT").asString();
        return true;
    });
}
