// Writes of the registers: employees, deadlines and dictionary entries.

#include "planner/data/uDataBase.h"

#include "planner/data/uErrors.h"

namespace {

// Binds the fields that the insert and the update share; the update adds KEYIDEMPLOYEE on its own.
void setEmployeeParams(fb::Statement &st, const TEmployeeRecord &e)
{
    st.param("IDEMPLOYEE") = e.Id;
    st.param("SURNAME") = e.Surname;
    st.param("NAME") = e.Name;
    st.param("IDDICUNIT") = e.UnitId;
    st.param("EMAIL") = e.Email;
    st.param("FILENAME") = e.FileName;
    st.param("PWD") = e.Pwd;
    // The flag is turned round: Dismissed true stores N, a current employee stores T.
    st.param("ACT") = e.Dismissed ? QStringLiteral("N") : QStringLiteral("T");
}

// Leaves the row key to the caller, since it goes under IDTERM in an insert and under KEYIDTERM in
// an update.
void setDeadlineParams(fb::Statement &st, const TDeadlineRecord &d)
{
    st.param("IDDICCLASS") = d.KindId;
    st.param("DATESINCE") = d.Date;
    st.param("IDEMPLOYEE") = d.EmployeeId;
    st.param("DESCRIPTION") = d.Description;
    st.param("OTHER") = d.Other;
    // Unlike the employee's flag this one is direct: Active true gives T.
    st.param("ACT") = d.Active ? QStringLiteral("T") : QStringLiteral("N");
}

// The key is left out here too: the insert sets IDDICTIONARY, the update KEYIDDICTIONARY.
void setEntryParams(fb::Statement &st, const TDictionaryEntryRecord &e)
{
    st.param("IDTYPE") = e.IdType;
    st.param("DESCRIPTION") = e.Description;
    st.param("ADDITIONAL1") = e.Additional1;
    // The second additional field is not used by the planner: always empty.
    st.param("ADDITIONAL2") = QString();
}

} // namespace

// Runs one write: the statement text, its parameters, commit. The guard rolls
// back whatever went wrong; the caller's catch decides how it is reported.
template <typename SetParams>
static void runWrite(TmyDataBase &db, const QStringList &sql, SetParams setParams)
{
    // Declared first, so a throw from any later step leaves before the commit and the work is
    // undone. The close after execute is skipped then, which is why each caller's catch closes
    // DBFWorkingSQL itself.
    fb::TransactionGuard tx(db.DBFTransaction);
    // The writes here share this one statement, so whatever an earlier use left open is closed
    // before the text changes.
    db.DBFWorkingSQL.close();
    db.DBFWorkingSQL.setSql(sql);
    db.DBFWorkingSQL.prepare();
    setParams(db.DBFWorkingSQL);
    db.DBFWorkingSQL.execute();
    db.DBFWorkingSQL.close();
    tx.commit();
}

// A key that exists already comes back as DuplicateKey with no message shown, which leaves the
// reaction to the caller; other database errors are shown here and give Failed.
TmyDataBase::TWriteResult TmyDataBase::InsertEmployee(const TEmployeeRecord &Employee)
{
    try {
        runWrite(*this, DBFUEmployees.insertSql, [&](fb::Statement &st) { setEmployeeParams(st, Employee); });
        return TWriteResult::Saved;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        if (e.sqlCode() == fb::kDuplicateKey)
            return TWriteResult::DuplicateKey;
        ShowError(e.message(), true, 9);
        return TWriteResult::Failed;
    }
}

// OldId goes to KEYIDEMPLOYEE and Employee.Id to IDEMPLOYEE, so the two may differ: with OldId A1
// and Employee.Id A2 the parameters get A1 and A2 in that order. Unlike in InsertEmployee, a
// duplicate key has no result of its own: it is shown and gives false.
bool TmyDataBase::UpdateEmployee(const QString &OldId, const TEmployeeRecord &Employee)
{
    try {
        runWrite(*this, DBFUEmployees.updateSql, [&](fb::Statement &st) {
            setEmployeeParams(st, Employee);
            st.param("KEYIDEMPLOYEE") = OldId;
        });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 15);
        return false;
    }
}

// True says the delete was committed, not that a row was there, as no row count is checked.
bool TmyDataBase::DeleteEmployee(const QString &Id)
{
    try {
        runWrite(*this, DBFUEmployees.deleteSql, [&](fb::Statement &st) { st.param("KEYIDEMPLOYEE") = Id; });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 16);
        return false;
    }
}

// Returns the new key, or -1 both when no key could be had and when the insert failed; the error
// has been shown by then.
int TmyDataBase::InsertDeadline(const TDeadlineRecord &Deadline)
{
    // Taken before runWrite opens its transaction; -1 ends the call without starting a write.
    const int key = GetNewKey(2);
    if (key == -1) {
        ShowError(QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli Scheduler"), true, 262110);
        return -1;
    }
    try {
        runWrite(*this, DBFUScheduler.insertSql, [&](fb::Statement &st) {
            st.param("IDTERM") = key;
            setDeadlineParams(st, Deadline);
        });
        return key;
    } catch (const fb::Error &e) {
        // The guard is already gone when the catch runs, so this close comes after the rollback.
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 262110);
        return -1;
    }
}

bool TmyDataBase::UpdateDeadline(int Key, const TDeadlineRecord &Deadline)
{
    try {
        runWrite(*this, DBFUScheduler.updateSql, [&](fb::Statement &st) {
            setDeadlineParams(st, Deadline);
            st.param("KEYIDTERM") = Key;
        });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 262112);
        return false;
    }
}

bool TmyDataBase::DeleteDeadline(int Key)
{
    try {
        runWrite(*this, DBFUScheduler.deleteSql, [&](fb::Statement &st) { st.param("KEYIDTERM") = Key; });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 262055);
        return false;
    }
}

// Works as InsertDeadline does: the key first, then the write, and -1 when either fails. Both
// failures carry place code 50, so only the message tells them apart.
int TmyDataBase::InsertDictionaryEntry(const TDictionaryEntryRecord &Entry)
{
    const int key = GetNewKey(1);
    if (key == -1) {
        ShowError(QStringLiteral("Nie udało się pobrać nowego klucza dla słowników"), true, 50);
        return -1;
    }
    try {
        runWrite(*this, DBFUDictionary.insertSql, [&](fb::Statement &st) {
            st.param("IDDICTIONARY") = key;
            setEntryParams(st, Entry);
        });
        return key;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 50);
        return -1;
    }
}

bool TmyDataBase::UpdateDictionaryEntry(int Key, const TDictionaryEntryRecord &Entry)
{
    try {
        runWrite(*this, DBFUDictionary.updateSql, [&](fb::Statement &st) {
            setEntryParams(st, Entry);
            st.param("KEYIDDICTIONARY") = Key;
        });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        // The insert shows the same place code 50; only the delete has its own, 51.
        ShowError(e.message(), true, 50);
        return false;
    }
}

bool TmyDataBase::DeleteDictionaryEntry(int Key)
{
    try {
        runWrite(*this, DBFUDictionary.deleteSql, [&](fb::Statement &st) { st.param("KEYIDDICTIONARY") = Key; });
        return true;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        ShowError(e.message(), true, 51);
        return false;
    }
}
