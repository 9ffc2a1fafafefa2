// Employees: the register's data set and the writes of one employee.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorBox.h"

namespace {

void setEmployeeParams(fb::Statement &q, const TEmployeeRecord &r)
{
    q.param("IDEMPLOYEE") = r.IdEmployee;
    q.param("SURNAME") = r.Surname;
    q.param("NAME") = r.Name;
    if (r.IdDicUnit > 0)
        q.param("IDDICUNIT") = r.IdDicUnit;
    else
        q.param("IDDICUNIT").setNull();
    q.param("EMAIL") = r.Email;
    q.param("FILENAME") = r.FileName;
    q.param("PWD") = r.Pwd;
    q.param("ACT") = r.Act;
}

} // namespace

bool TmyDataBase::OpenEmployees()
{
    return OpenDataSet(DBFEmployees, 9001, [this](fb::DataSet &ds) {
        ds.setLine(15, EmployeeQuery.Filter1);
        ds.setLine(21, EmployeeQuery.SortField);
        ds.setLine(22, EmployeeQuery.SortAsc ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        ds.setDisplayRule(QStringLiteral("ACT"), [](const fb::Field &f) {
            return f.asString() == QLatin1String("N") ? QStringLiteral("T") : QString();
        });
        ds.setDisplayRule(QStringLiteral("FILENAME"), [](const fb::Field &f) {
            const QString v = f.asString();
            return v.isEmpty() ? QString() : v + QStringLiteral(".kxvm");
        });
    });
}

TmyDataBase::TWriteResult TmyDataBase::InsertEmployee(const TEmployeeRecord &Record, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUEmployees.insertSql);
        DBFWorkingSQL.prepare();
        setEmployeeParams(DBFWorkingSQL, Record);
        DBFWorkingSQL.execute();
        tx.commit();
        return TWriteResult::Done;
    } catch (const fb::Error &e) {
        if (e.sqlCode() == fb::kDuplicateKey)
            return TWriteResult::Duplicate;
        ShowError(e.message(), true, PlaceCode);
        return TWriteResult::Failed;
    }
}

TmyDataBase::TWriteResult TmyDataBase::UpdateEmployee(const QString &OldId, const TEmployeeRecord &Record,
                                                      int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUEmployees.updateSql);
        DBFWorkingSQL.prepare();
        setEmployeeParams(DBFWorkingSQL, Record);
        DBFWorkingSQL.param("KEYIDEMPLOYEE") = OldId;
        DBFWorkingSQL.execute();
        tx.commit();
        return TWriteResult::Done;
    } catch (const fb::Error &e) {
        if (e.sqlCode() == fb::kDuplicateKey)
            return TWriteResult::Duplicate;
        ShowError(e.message(), true, PlaceCode);
        return TWriteResult::Failed;
    }
}

bool TmyDataBase::DeleteEmployee(const QString &Id, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUEmployees.deleteSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("KEYIDEMPLOYEE") = Id;
        DBFWorkingSQL.execute();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, PlaceCode);
        return false;
    }
}

bool TmyDataBase::ReadEmployee(const QString &Id, TEmployeeRecord &Record, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT "
                                "FROM EMPLOYEES WHERE IDEMPLOYEE = :ID"),
                 {Id});
        // The server ignores trailing blanks: only the exact key counts.
        for (; !mySQL.eof(); mySQL.next()) {
            if (mySQL.field("IDEMPLOYEE").asString() != Id)
                continue;
            Record.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
            Record.Surname = mySQL.field("SURNAME").asString();
            Record.Name = mySQL.field("NAME").asString();
            Record.IdDicUnit = mySQL.field("IDDICUNIT").asInt();
            Record.Email = mySQL.field("EMAIL").asString();
            Record.FileName = mySQL.field("FILENAME").asString();
            Record.Pwd = mySQL.field("PWD").asString();
            Record.Act = mySQL.field("ACT").asString();
            tx.commit();
            return true;
        }
        tx.commit();
        return false;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, PlaceCode);
        return false;
    }
}
