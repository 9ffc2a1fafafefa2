// Dictionaries: the entries of one kind and one entry's writes.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

namespace {

// Reads and writes the entries of one dictionary table, where IDTYPE separates one kind from
// another. Reads go through DBFMySqlTransaction and mySQL, writes through DBFTransaction and
// DBFWorkingSQL with the statement texts of DBFUDictionary. The two helpers here map an entry to
// parameters and a row back to an entry. The entry's number is left out of the parameters because
// insert and update bind it under different names.
void setEntryParams(fb::Statement &q, const TDictionaryEntry &e)
{
    q.param("IDTYPE") = e.IdType;
    q.param("DESCRIPTION") = e.Description;
    q.param("ADDITIONAL1") = e.Additional1;
    q.param("ADDITIONAL2") = e.Additional2;
}

// The statement must stand on a row, and its SELECT must name all five columns, so a column added
// here has to be added to both queries below.
TDictionaryEntry entryOf(const fb::Statement &q)
{
    TDictionaryEntry e;
    e.IdDictionary = q.field("IDDICTIONARY").asInt();
    e.IdType = q.field("IDTYPE").asString();
    e.Description = q.field("DESCRIPTION").asString();
    e.Additional1 = q.field("ADDITIONAL1").asString();
    e.Additional2 = q.field("ADDITIONAL2").asString();
    return e;
}

} // namespace

TDbResult TmyDataBase::ReadDictionary(const QString &IdType, QList<TDictionaryEntry> &Entries)
{
    return ReadList(DBFMySqlTransaction, mySQL, 36, Entries, [&](fb::Statement &q) {
        RunQuery(q,
                 QStringLiteral("SELECT IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2 "
                                "FROM DICTIONARY WHERE IDTYPE = :IDTYPE ")
                     + PolishOrderBy({"DESCRIPTION"}),
                 {IdType});
        for (; !q.eof(); q.next())
            Entries.append(entryOf(q));
    });
}

TDbResult TmyDataBase::InsertDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUDictionary.insertSql, PlaceCode, [&](fb::Statement &q) {
        q.param("IDDICTIONARY") = Entry.IdDictionary;
        setEntryParams(q, Entry);
    });
}

TDbResult TmyDataBase::UpdateDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUDictionary.updateSql, PlaceCode, [&](fb::Statement &q) {
        setEntryParams(q, Entry);
        // The number goes in as the key to look for: entry 7 binds KEYIDDICTIONARY = 7, and no
        // IDDICTIONARY is bound as it is on insert.
        q.param("KEYIDDICTIONARY") = Entry.IdDictionary;
    });
}

TDbResult TmyDataBase::DeleteDictionaryEntry(int IdDictionary, int PlaceCode)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUDictionary.deleteSql, PlaceCode,
                         [&](fb::Statement &q) { q.param("KEYIDDICTIONARY") = IdDictionary; });
}

TDbResult TmyDataBase::ReadDictionaryEntry(int IdDictionary, std::optional<TDictionaryEntry> &Entry, int PlaceCode)
{
    return ReadRecord<TDictionaryEntry>(DBFMySqlTransaction, mySQL, PlaceCode, Entry,
                                        [&]() -> std::optional<TDictionaryEntry> {
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2 "
                                "FROM DICTIONARY WHERE IDDICTIONARY = :ID"),
                 {IdDictionary});
        // An unknown number leaves the result empty, and entryOf is not called without a row.
        if (mySQL.eof())
            return std::nullopt;
        return entryOf(mySQL);
    });
}
