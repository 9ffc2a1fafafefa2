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
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUDictionary.insertSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("IDDICTIONARY") = Entry.IdDictionary;
        setEntryParams(DBFWorkingSQL, Entry);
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

TmyDataBase::TWriteResult TmyDataBase::UpdateDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUDictionary.updateSql);
        DBFWorkingSQL.prepare();
        setEntryParams(DBFWorkingSQL, Entry);
        DBFWorkingSQL.param("KEYIDDICTIONARY") = Entry.IdDictionary;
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

bool TmyDataBase::DeleteDictionaryEntry(int IdDictionary, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUDictionary.deleteSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("KEYIDDICTIONARY") = IdDictionary;
        DBFWorkingSQL.execute();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, PlaceCode);
        return false;
    }
}

bool TmyDataBase::ReadDictionaryEntry(int IdDictionary, TDictionaryEntry &Entry, int PlaceCode)
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2 "
                                "FROM DICTIONARY WHERE IDDICTIONARY = :ID"),
                 {IdDictionary});
        const bool found = !mySQL.eof();
        if (found) {
            Entry.IdDictionary = mySQL.field("IDDICTIONARY").asInt();
            Entry.IdType = mySQL.field("IDTYPE").asString();
            Entry.Description = mySQL.field("DESCRIPTION").asString();
            Entry.Additional1 = mySQL.field("ADDITIONAL1").asString();
            Entry.Additional2 = mySQL.field("ADDITIONAL2").asString();
        }
        tx.commit();
        return found;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, PlaceCode);
        return false;
    }
}
