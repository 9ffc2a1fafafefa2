// Dictionaries: the entries of one kind and one entry's writes.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorBox.h"

namespace {

void setEntryParams(fb::Statement &q, const TDictionaryEntry &e)
{
    q.param("IDTYPE") = e.IdType;
    q.param("DESCRIPTION") = e.Description;
    q.param("ADDITIONAL1") = e.Additional1;
    q.param("ADDITIONAL2") = e.Additional2;
}

} // namespace

bool TmyDataBase::OpenDictionary(const QString &IdType)
{
    return OpenDataSet(DBFDictionary, 36, {}, [&](fb::DataSet &ds) { ds.param("IDTYPE") = IdType; });
}

TmyDataBase::TWriteResult TmyDataBase::InsertDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUDictionary.insertSql, PlaceCode, [&](fb::Statement &q) {
        q.param("IDDICTIONARY") = Entry.IdDictionary;
        setEntryParams(q, Entry);
    });
}

TmyDataBase::TWriteResult TmyDataBase::UpdateDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode)
{
    return WriteRecord(DBFTransaction, DBFWorkingSQL, DBFUDictionary.updateSql, PlaceCode, [&](fb::Statement &q) {
        setEntryParams(q, Entry);
        q.param("KEYIDDICTIONARY") = Entry.IdDictionary;
    });
}

bool TmyDataBase::DeleteDictionaryEntry(int IdDictionary, int PlaceCode)
{
    return RunHolderText(DBFTransaction, DBFWorkingSQL, DBFUDictionary.deleteSql, PlaceCode,
                         [&](fb::Statement &q) { q.param("KEYIDDICTIONARY") = IdDictionary; });
}

bool TmyDataBase::ReadDictionaryEntry(int IdDictionary, TDictionaryEntry &Entry, int PlaceCode)
{
    return QueryInTransaction(DBFMySqlTransaction, mySQL, PlaceCode, [&] {
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2 "
                                "FROM DICTIONARY WHERE IDDICTIONARY = :ID"),
                 {IdDictionary});
        if (mySQL.eof())
            return false;
        Entry.IdDictionary = mySQL.field("IDDICTIONARY").asInt();
        Entry.IdType = mySQL.field("IDTYPE").asString();
        Entry.Description = mySQL.field("DESCRIPTION").asString();
        Entry.Additional1 = mySQL.field("ADDITIONAL1").asString();
        Entry.Additional2 = mySQL.field("ADDITIONAL2").asString();
        return true;
    });
}
