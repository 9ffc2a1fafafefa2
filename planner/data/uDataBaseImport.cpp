// Employee import: the references a sheet is verified against and the
// all-or-nothing insert of its rows.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uEmployeeRules.h"

// Gathers what an import sheet is checked against, then stores its rows. ReadImportReferences
// collects employee number keys, file names and a map from team name to id through mySQL in one
// transaction. ImportEmployees binds and inserts the rows through DBFWorkingSQL in a single
// transaction of its own, committed only after the last row. Its outcome gives either the number
// added or the row at which the work stopped.
TDbResult TmyDataBase::ReadImportReferences(TImportReferences &Refs)
{
    Refs = TImportReferences();
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, QStringLiteral("SELECT IDEMPLOYEE, FILENAME FROM EMPLOYEES"));
        for (; !mySQL.eof(); mySQL.next()) {
            Refs.Numbers.insert(EmployeeNumberKey(mySQL.field("IDEMPLOYEE").asString()));
            const QString file = TextAsCompared(mySQL.field("FILENAME").asString());
            if (!file.isEmpty())
                Refs.FileNames.insert(file);
        }
        mySQL.close();
        RunQuery(mySQL,
                 QStringLiteral("SELECT IDDICTIONARY, DESCRIPTION FROM DICTIONARY WHERE IDTYPE = :T "
                                "ORDER BY IDDICTIONARY"),
                 {QStringLiteral("ZESPO")});
        for (; !mySQL.eof(); mySQL.next()) {
            // Compared as the server compares it: trailing blanks do not count.
            const QString name = TextAsCompared(mySQL.field("DESCRIPTION").asString());
            // The rows come in id order and the first one wins: if ids 4 and 9 have names that
            // compare equal, the name maps to 4.
            if (!Refs.Teams.contains(name))
                Refs.Teams.insert(name, mySQL.field("IDDICTIONARY").asInt());
        }
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        // Drops what was gathered before the error, so the caller does not verify a sheet against
        // half the data.
        Refs = TImportReferences();
        return Reported(TDbResult::Failed(e.message(), 802));
    }
}

TmyDataBase::TImportOutcome TmyDataBase::ImportEmployees(const QList<TEmployeeRecord> &Rows,
                                                         const std::function<bool(int)> &Progress)
{
    TImportOutcome out;
    int current = -1;
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        DBFWorkingSQL.setSql(DBFUEmployees.insertSql);
        DBFWorkingSQL.prepare();
        for (current = 0; current < Rows.size(); ++current) {
            const TEmployeeRecord &r = Rows.at(current);
            DBFWorkingSQL.param("IDEMPLOYEE") = r.IdEmployee;
            DBFWorkingSQL.param("SURNAME") = r.Surname;
            DBFWorkingSQL.param("NAME") = r.Name;
            DBFWorkingSQL.param("IDDICUNIT") = TeamToStore(r.IdDicUnit);
            DBFWorkingSQL.param("EMAIL") = r.Email;
            DBFWorkingSQL.param("FILENAME") = r.FileName;
            DBFWorkingSQL.param("PWD") = r.Pwd;
            DBFWorkingSQL.param("ACT") = r.Act;
            DBFWorkingSQL.execute();
            // Asked after each full hundred with the count so far: 250 rows give calls with 100
            // and 200, none at the end. A false answer at 100 leaves FailedRow at 99, the
            // zero-based index.
            if (Progress && current % 100 == 99 && !Progress(current + 1)) {
                out.Cancelled = true;
                out.FailedRow = current;
                return out;   // the guard rolls back
            }
        }
        // After the loop current equals Rows.size(), which is no row; -1 marks a failed commit as
        // belonging to none, like a failed prepare.
        current = -1;
        tx.commit();
        out.Added = int(Rows.size());
        return out;
    } catch (const fb::Error &e) {
        out.Added = 0;
        out.FailedRow = current;
        out.Result = e.sqlCode() == fb::kDuplicateKey ? TDbResult::Duplicate(e.message())
                                                      : TDbResult::Failed(e.message(), 0);
        return out;
    }
}
