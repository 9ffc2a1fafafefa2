// Deadlines: the deadline list, the due-deadline list, what the deadline
// dialog offers and one deadline's writes.

#include "planner/data/uDataBase.h"

#include "dates/uDefinicje.h"
#include "planner/data/uDataBaseQuery.h"

namespace {

// Shared by the insert and the update, which each bind the key themselves under a different
// parameter name.
void setDeadlineParams(fb::Statement &q, const TDeadlineRecord &r)
{
    // A kind of 0 or less is stored as NULL: 7 binds 7, while 0 and -1 both bind NULL.
    if (r.IdDicClass > 0)
        q.param("IDDICCLASS") = r.IdDicClass;
    else
        q.param("IDDICCLASS").setNull();
    q.param("DATESINCE") = r.DateSince;
    // An empty id means no employee and is stored as NULL, not as an empty text.
    if (r.IdEmployee.isEmpty())
        q.param("IDEMPLOYEE").setNull();
    else
        q.param("IDEMPLOYEE") = r.IdEmployee;
    q.param("DESCRIPTION") = r.Description;
    q.param("OTHER") = r.Other;
    // Bound as given; the filters of ReadTerms and ReadDueTerms take a deadline as active only
    // when this is T.
    q.param("ACT") = r.Act;
}

// The deadline list's text up to its WHERE; the filter and the order follow.
const char *const kTermList =
    "SELECT IDTERM, S.IDDICCLASS AS SIDDICCLASS, D.DESCRIPTION AS CLASSNAME, DATESINCE,"
    " S.IDEMPLOYEE AS SIDEMPLOYEE, (E.SURNAME || ' ' || E.NAME || ' (' || S.IDEMPLOYEE || ')') AS EMPLOYEE,"
    " S.DESCRIPTION AS SDESCRIPTION, S.OTHER AS SOTHER, S.ACT AS SACT"
    " FROM SCHEDULER AS S"
    " LEFT OUTER JOIN DICTIONARY AS D ON D.IDDICTIONARY=S.IDDICCLASS"
    " LEFT OUTER JOIN EMPLOYEES AS E ON E.IDEMPLOYEE=S.IDEMPLOYEE";

// Reads the current row of a query built on kTermList, by the aliases given there, which keep the
// deadline's DESCRIPTION apart from the dictionary's. The outer joins keep deadlines whose kind or
// employee is missing, so CLASSNAME and EMPLOYEE can be NULL.
TTermRow termRow(const fb::Statement &q)
{
    TTermRow r;
    r.Term.IdTerm = q.field("IDTERM").asInt();
    r.Term.IdDicClass = q.field("SIDDICCLASS").asInt();
    r.Term.DateSince = q.field("DATESINCE").asInt();
    // DateSince is a plain number, so this flag is what tells a NULL date from a stored one.
    r.DateStored = !q.field("DATESINCE").isNull();
    r.Term.IdEmployee = q.field("SIDEMPLOYEE").asString();
    r.Term.Description = q.field("SDESCRIPTION").asString();
    r.Term.Other = q.field("SOTHER").asString();
    r.Term.Act = q.field("SACT").asString();
    r.ClassName = q.field("CLASSNAME").asString();
    // Joining with || gives NULL when any part is NULL, so a deadline without an employee yields
    // no half-built text with empty brackets.
    r.Employee = q.field("EMPLOYEE").asString();
    return r;
}

} // namespace

// The columns ReadTerms agrees to sort by. They are result names of kTermList, so a renamed alias
// there must be renamed here. The list is static, which keeps the returned reference valid after
// the call.
const QStringList &TmyDataBase::TermSortFields()
{
    static const QStringList fields = {QStringLiteral("SACT"),     QStringLiteral("DATESINCE"),
                                       QStringLiteral("CLASSNAME"), QStringLiteral("EMPLOYEE"),
                                       QStringLiteral("SDESCRIPTION"), QStringLiteral("SOTHER")};
    return fields;
}

TDbResult TmyDataBase::ReadTerms(const TTermFilter &Filter, QList<TTermRow> &Rows)
{
    // The sort column comes from the fixed list above, never from input;
    // the texts sort in Polish order, the date by value.
    QString field = TermSortFields().contains(Filter.SortField) ? Filter.SortField : QStringLiteral("DATESINCE");
    // SortField EMPLOYEE with SortAsc false ends the text with ORDER BY EMPLOYEE COLLATE PXW_PLK
    // DESC. The list match is case-sensitive, so sact is not found and the rows sort by DATESINCE.
    if (field != QLatin1String("DATESINCE"))
        field = Polish(field);
    // The condition that always holds lets a filter be added as a plain AND, whether or not
    // another one precedes it.
    QString sql = QString::fromLatin1(kTermList) + QStringLiteral(" WHERE 1=1");
    if (Filter.ActiveOnly)
        sql += QStringLiteral(" AND S.ACT='T'");
    sql += QStringLiteral(" ORDER BY ") + field + (Filter.SortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return ReadList(DBFMySqlTransaction, mySQL, 301910, Rows, [&](fb::Statement &q) {
        RunQuery(q, sql);
        for (; !q.eof(); q.next())
            Rows.append(termRow(q));
    });
}

// Lists active deadlines dated later than After and up to and including UpTo, latest first. With
// UpTo 110 and After 100, dates 101 and 110 are in, 100 and 111 are out. NULL dates fail the
// comparisons, and the test against 0 keeps out dates of 0 or less even when After is negative.
TDbResult TmyDataBase::ReadDueTerms(int UpTo, int After, QList<TTermRow> &Rows)
{
    return ReadList(DBFMySqlTransaction, mySQL, 112058, Rows, [&](fb::Statement &q) {
        // The values bind by position: UpTo is given first because :UPTO stands first in the text.
        RunQuery(q,
                 QString::fromLatin1(kTermList)
                     + QStringLiteral(" WHERE S.ACT='T' AND DATESINCE > 0 AND DATESINCE <= :UPTO"
                                      " AND DATESINCE > :AFTER ORDER BY DATESINCE DESC"),
                 {UpTo, After});
        for (; !q.eof(); q.next())
            Rows.append(termRow(q));
    });
}

TDbResult TmyDataBase::ReadTermKinds(QList<TDictionaryEntry> &Kinds)
{
    // The error text ends with the list's old name, as the error log has
    // always shown it for this read.
    return ReadList(DBFMySqlTransaction, mySQL, 702011, Kinds, [&](fb::Statement &q) {
        // Sorted by key, unlike the employee choices, which sort by their text.
        RunQuery(q, QStringLiteral("SELECT IDDICTIONARY, DESCRIPTION FROM DICTIONARY "
                                   "WHERE IDTYPE='TERMT' ORDER BY IDDICTIONARY"));
        for (; !q.eof(); q.next()) {
            TDictionaryEntry e;
            e.IdDictionary = q.field("IDDICTIONARY").asInt();
            // The query does not select this column, as its WHERE has already fixed the value.
            e.IdType = QStringLiteral("TERMT");
            e.Description = q.field("DESCRIPTION").asString();
            Kinds.append(e);
        }
    }, QStringLiteral("DBFTermClass"));
}

TDbResult TmyDataBase::ReadEmployeeChoices(QList<TEmployeeChoice> &Choices)
{
    // The error text ends with the list's old name, as the error log has
    // always shown it for this read.
    return ReadList(DBFMySqlTransaction, mySQL, 702011, Choices, [&](fb::Statement &q) {
        // The order names the alias, so rows sort by the whole built text, surname first.
        RunQuery(q, QStringLiteral("SELECT IDEMPLOYEE, (SURNAME || ' ' || NAME || ' (' || IDEMPLOYEE || ')') "
                                   "AS EMPLOYEE FROM EMPLOYEES ")
                            + PolishOrderBy({"EMPLOYEE"}));
        for (; !q.eof(); q.next())
            Choices.append({q.field("IDEMPLOYEE").asString(), q.field("EMPLOYEE").asString()});
    }, QStringLiteral("DBFEmployeesPrompt"));
}

// Record.IdTerm must hold the new key already, as nothing here fetches one. If that key exists,
// the result is an unreported Duplicate.
TDbResult TmyDataBase::InsertDeadline(const TDeadlineRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUScheduler.insertSql, PlaceCode, [&](fb::Statement &q) {
        q.param("IDTERM") = Record.IdTerm;
        setDeadlineParams(q, Record);
    });
}

TDbResult TmyDataBase::UpdateDeadline(const TDeadlineRecord &Record, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUScheduler.updateSql, PlaceCode, [&](fb::Statement &q) {
        setDeadlineParams(q, Record);
        // The key is bound as KEYIDTERM here, where the insert binds it as IDTERM.
        q.param("KEYIDTERM") = Record.IdTerm;
    });
}

// Runs through RunHolderText, not WriteRecord, so no error comes back as Duplicate. Success means
// the delete was committed, not that a row was there.
TDbResult TmyDataBase::DeleteDeadline(int IdTerm, int PlaceCode)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUScheduler.deleteSql, PlaceCode,
                         [&](fb::Statement &q) { q.param("KEYIDTERM") = IdTerm; });
}

// A missing row is a success with Found empty, and a failure leaves Found empty too, so a caller
// needs both the result and Found to tell the two apart.
TDbResult TmyDataBase::ReadDeadline(int IdTerm, std::optional<TDeadlineRecord> &Found, int PlaceCode)
{
    return ReadRecord<TDeadlineRecord>(DBFMySqlTransaction, mySQL, PlaceCode, Found, [&]() -> std::optional<TDeadlineRecord> {
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT "
                                "FROM SCHEDULER WHERE IDTERM = :ID"),
                 {IdTerm});
        if (mySQL.eof())
            return std::nullopt;
        TDeadlineRecord Record;
        Record.IdTerm = mySQL.field("IDTERM").asInt();
        Record.IdDicClass = mySQL.field("IDDICCLASS").asInt();
        Record.DateSince = mySQL.field("DATESINCE").asInt();
        Record.IdEmployee = mySQL.field("IDEMPLOYEE").asString();
        Record.Description = mySQL.field("DESCRIPTION").asString();
        Record.Other = mySQL.field("OTHER").asString();
        Record.Act = mySQL.field("ACT").asString();
        return Record;
    });
}
