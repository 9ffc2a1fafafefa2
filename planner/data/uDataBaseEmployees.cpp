// Employees: the register's list and the writes of one employee.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"


namespace {

// Lists the employees for the register and reads, inserts, updates or deletes a single one. The
// list query is put together from fixed text, an optional filter and a checked sort column, then
// its rows are copied out by column index. Insert and update share the parameter helper here,
// while update and delete find their row through a separate key parameter. Reads use mySQL in
// DBFMySqlTransaction, writes use DBFWorkingSQL in DBFTransaction.
void setEmployeeParams(fb::Statement &q, const TEmployeeRecord &r)
{
    q.param("IDEMPLOYEE") = r.IdEmployee;
    q.param("SURNAME") = r.Surname;
    q.param("NAME") = r.Name;
    q.param("IDDICUNIT") = TeamToStore(r.IdDicUnit);
    q.param("EMAIL") = r.Email;
    q.param("FILENAME") = r.FileName;
    q.param("PWD") = r.Pwd;
    q.param("ACT") = r.Act;
}

// The order of the register: a column the list names, never a typed text.
// Every column it can sort by is a text, in Polish order.
QString employeeOrder(const TmyDataBase::TEmployeeListQuery &q)
{
    // A column name can't be bound as a parameter and ends up in the SQL text itself, so SortField
    // has to match an entry here exactly. A new sortable column must be added to this list and
    // must be a text, as it is sorted through Polish().
    static const QStringList columns = {
        QStringLiteral("ACT"),     QStringLiteral("IDEMPLOYEE"), QStringLiteral("NAME_O"),
        QStringLiteral("UNIT_O"),  QStringLiteral("FILENAME"),   QStringLiteral("EMAIL"),
        QStringLiteral("SURNAME"), QStringLiteral("NAME")};
    // An unlisted or empty SortField falls back to the full name, but SortAsc still counts:
    // "EMAIL" with SortAsc false sorts by EMAIL descending, "XYZ" with SortAsc false by NAME_O
    // descending.
    const QString field = columns.contains(q.SortField) ? q.SortField : QStringLiteral("NAME_O");
    return QStringLiteral("ORDER BY ") + Polish(field) + (q.SortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

} // namespace

TDbResult TmyDataBase::ReadEmployees(const TEmployeeListQuery &Query, QList<TEmployeeRow> &Rows)
{
    // The left join keeps employees whose team has no dictionary entry. WHERE 1=1 lets a further
    // condition be added as a plain AND line, and the ORDER BY line has to come last.
    QStringList sql = SqlLines({
        "SELECT",
        "  IDEMPLOYEE,",
        "  SURNAME,NAME,(NAME || ' ' || SURNAME) AS NAME_O,",
        "  IDDICUNIT,A.DESCRIPTION AS UNIT_O,",
        "  FILENAME,PWD,EMAIL,ACT",
        "FROM",
        "  EMPLOYEES AS E",
        "  LEFT OUTER JOIN DICTIONARY AS A ON A.IDDICTIONARY=IDDICUNIT",
        "WHERE 1=1"});
    if (Query.EmployedOnly)
        sql << QStringLiteral("AND ACT='T'");
    sql << employeeOrder(Query);
    return ReadList(DBFMySqlTransaction, mySQL, 9001, Rows, [&](fb::Statement &q) {
        RunQuery(q, sql);
        // The columns are looked up once, not once per row and field.
        enum { Id, Surname, Name, NameO, Unit, UnitName, File, Pwd, Email, Act, Count };
        // The names must stand in the same order as the enum above, since the enum value is the
        // index into both arrays. A new column needs an entry in each, at the same place and
        // before Count.
        static const char *const names[Count] = {"IDEMPLOYEE", "SURNAME", "NAME",     "NAME_O", "IDDICUNIT",
                                                 "UNIT_O",     "FILENAME", "PWD",     "EMAIL",  "ACT"};
        int column[Count];
        for (int c = 0; c < Count; ++c) {
            column[c] = q.fieldIndex(QString::fromLatin1(names[c]));
            // A missing column stops the read before the first row is copied, so a negative index
            // never reaches q.field below.
            if (column[c] < 0)
                throw fb::Error(QStringLiteral("Field \"%1\" not found").arg(QLatin1String(names[c])));
        }
        for (; !q.eof(); q.next()) {
            TEmployeeRow r;
            r.IdEmployee = q.field(column[Id]).asString();
            r.Surname = q.field(column[Surname]).asString();
            r.Name = q.field(column[Name]).asString();
            r.NameO = q.field(column[NameO]).asString();
            r.IdDicUnit = TeamAsRead(q.field(column[Unit]));
            r.UnitName = q.field(column[UnitName]).asString();
            r.FileName = q.field(column[File]).asString();
            r.Pwd = q.field(column[Pwd]).asString();
            r.Email = q.field(column[Email]).asString();
            r.Act = q.field(column[Act]).asString();
            Rows.append(std::move(r));
        }
    });
}

TDbResult TmyDataBase::InsertEmployee(const TEmployeeRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUEmployees.insertSql, PlaceCode,
                       [&](fb::Statement &q) { setEmployeeParams(q, Record); });
}

TDbResult TmyDataBase::UpdateEmployee(const QString &OldId, const TEmployeeRecord &Record, int PlaceCode)
{
    // OldId finds the row while the record carries the key to store, so the key itself can change:
    // with OldId "A1" and Record.IdEmployee "B2", KEYIDEMPLOYEE is bound to "A1" and IDEMPLOYEE to
    // "B2".
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUEmployees.updateSql, PlaceCode, [&](fb::Statement &q) {
        setEmployeeParams(q, Record);
        q.param("KEYIDEMPLOYEE") = OldId;
    });
}

TDbResult TmyDataBase::DeleteEmployee(const QString &Id, int PlaceCode)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUEmployees.deleteSql, PlaceCode,
                         [&](fb::Statement &q) { q.param("KEYIDEMPLOYEE") = Id; });
}

TDbResult TmyDataBase::ReadEmployee(const QString &Id, std::optional<TEmployeeRecord> &Found, int PlaceCode)
{
    return ReadRecord<TEmployeeRecord>(DBFMySqlTransaction, mySQL, PlaceCode, Found, [&]() -> std::optional<TEmployeeRecord> {
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT "
                                "FROM EMPLOYEES WHERE IDEMPLOYEE = :ID"),
                 {Id});
        // The server ignores trailing blanks: only the exact key counts.
        for (; !mySQL.eof(); mySQL.next()) {
            // For Id "AB" the server may return both "AB " and "AB"; the first is skipped and the
            // second is used. If no row matches exactly, the result is empty even though the query
            // found rows.
            if (mySQL.field("IDEMPLOYEE").asString() != Id)
                continue;
            TEmployeeRecord Record;
            Record.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
            Record.Surname = mySQL.field("SURNAME").asString();
            Record.Name = mySQL.field("NAME").asString();
            Record.IdDicUnit = TeamAsRead(mySQL.field("IDDICUNIT"));
            Record.Email = mySQL.field("EMAIL").asString();
            Record.FileName = mySQL.field("FILENAME").asString();
            Record.Pwd = mySQL.field("PWD").asString();
            Record.Act = mySQL.field("ACT").asString();
            return Record;
        }
        return std::nullopt;
    });
}
