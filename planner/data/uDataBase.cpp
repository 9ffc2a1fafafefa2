/*
 * Sets up the planner's one connection with its transactions, statements and write texts, and
 * holds the connecting, the key generator and the existence test. The constructor only prepares
 * objects; nothing reaches a server until AttachAhead or ConnectDatabase attaches. AttachAhead
 * remembers the account it used, and ConnectDatabase compares it with its own arguments to decide
 * whether to keep that attachment. Each query then runs under a transaction guard and a cursor
 * guard, and commits explicitly once its answer has been read.
 */
#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrors.h"
#include "platform/os/KXDatabasePlace.h"

TmyDataBase *myDataBase = nullptr;

// Members are built in the order the class declares them, whatever the order written here. The
// connection must stay declared before the transactions, and each transaction before its
// statement, because each is handed to the next one's constructor.
TmyDataBase::TmyDataBase()
    // Read-committed transactions read the latest committed version of a row
    // (rec_version): a read never conflicts with a write still in progress,
    // neither another planner's nor one of this module's own transactions.
    : DBFTransaction(FBDataBase),
      DBFWorkingSQL(FBDataBase, DBFTransaction),
      DBFMySqlTransaction(FBDataBase, {fb::Tpb::Wait, fb::Tpb::ReadCommitted, fb::Tpb::RecVersion}),
      mySQL(FBDataBase, DBFMySqlTransaction),
      DBFGetKeyTransaction(FBDataBase, {fb::Tpb::Wait, fb::Tpb::ReadCommitted, fb::Tpb::RecVersion}),
      DBFGetKey(FBDataBase, DBFGetKeyTransaction)
{
    SetLockTimeout(kLockTimeoutSeconds);
    // With the first row fetched on execution, eof() tells right afterwards whether there is a row
    // at all; RecordExists depends on this.
    mySQL.setFetchFirstOnExecute(true);
    DBFGetKey.setSql(SqlLines({"SELECT NEWKEY FROM GET_KEY(:GENTYPE);"}));

    DBFUEmployees.insertSql = SqlLines({
        "INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT)",
        "VALUES (:IDEMPLOYEE, :SURNAME, :NAME, :IDDICUNIT, :EMAIL, :FILENAME, :PWD, :ACT)"});
    // The register number itself may change, so the row is found by its old value: changing 12 to
    // 15 binds IDEMPLOYEE = 15 and KEYIDEMPLOYEE = 12.
    DBFUEmployees.updateSql = SqlLines({
        "UPDATE EMPLOYEES SET IDEMPLOYEE = :IDEMPLOYEE, SURNAME = :SURNAME, NAME = :NAME,",
        "  IDDICUNIT = :IDDICUNIT, FILENAME = :FILENAME, EMAIL = :EMAIL, PWD = :PWD, ACT = :ACT",
        "WHERE IDEMPLOYEE = :KEYIDEMPLOYEE"});
    DBFUEmployees.deleteSql = SqlLines({"DELETE FROM EMPLOYEES WHERE IDEMPLOYEE = :KEYIDEMPLOYEE"});

    DBFUDictionary.insertSql = SqlLines({
        "INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2)",
        "VALUES (:IDDICTIONARY, :IDTYPE, :DESCRIPTION, :ADDITIONAL1, :ADDITIONAL2)"});
    DBFUDictionary.updateSql = SqlLines({
        "UPDATE DICTIONARY SET IDTYPE = :IDTYPE, DESCRIPTION = :DESCRIPTION,",
        "  ADDITIONAL1 = :ADDITIONAL1, ADDITIONAL2 = :ADDITIONAL2",
        "WHERE IDDICTIONARY = :KEYIDDICTIONARY"});
    DBFUDictionary.deleteSql = SqlLines({"DELETE FROM DICTIONARY WHERE IDDICTIONARY = :KEYIDDICTIONARY"});

    // There is no update text: a year's days off are changed by deleting them all and inserting
    // the new ones.
    DBFUCalendar.insertSql = SqlLines({"INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (:IDYEAR, :FREEDAY)"});
    DBFUCalendar.deleteSql = SqlLines({"DELETE FROM CALENDAR WHERE IDYEAR = :IDYEAR"});

    // A new plan starts with status 1 and an empty folder, so the year is the only parameter.
    DBFUHolidayPlans.insertSql = SqlLines({
        "INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (:IDYEAR, 1, '')"});
    DBFUHolidayPlans.updateSql = SqlLines({"UPDATE HOLIDAYPLANS SET STATUS = :STATUS WHERE IDYEAR = :IDYEAR"});
    DBFUHolidayPlans.deleteSql = SqlLines({"DELETE FROM HOLIDAYPLANS WHERE IDYEAR = :IDYEAR"});

    // A holder of its own on the same table, so that storing the folder leaves the status alone,
    // and the other way round.
    DBFUPlanDir.updateSql = SqlLines({"UPDATE HOLIDAYPLANS SET PLANDIR = :PLANDIR WHERE IDYEAR = :IDYEAR"});

    DBFUEmployeesSettings.insertSql = SqlLines({
        "INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS,",
        "  MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM)",
        "VALUES (:IDYEAR, :IDEMPLOYEE, :LASTYEARDAYS, :THISYEARDAYS, :NURSINGDAYS,",
        "  :MATERNITYDAYS, :UNPAIDDAYS, :SICKDAYS, :OTHERDAYS, :OTHERDESCR, :CHECKSUM)"});
    // Year and employee are not among the columns set, so the WHERE clause can use their plain
    // names without a KEY parameter.
    DBFUEmployeesSettings.updateSql = SqlLines({
        "UPDATE EMPLOYEESSETTINGS SET LASTYEARDAYS = :LASTYEARDAYS, THISYEARDAYS = :THISYEARDAYS,",
        "  NURSINGDAYS = :NURSINGDAYS, MATERNITYDAYS = :MATERNITYDAYS, UNPAIDDAYS = :UNPAIDDAYS,",
        "  SICKDAYS = :SICKDAYS, OTHERDAYS = :OTHERDAYS, OTHERDESCR = :OTHERDESCR, CHECKSUM = :CHECKSUM",
        "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"});
    DBFUEmployeesSettings.deleteSql = SqlLines({
        "DELETE FROM EMPLOYEESSETTINGS WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"});

    // One row is one day. The delete text below clears all the employee's days of that year, not a
    // single one.
    DBFUEmployeeHolidays.insertSql = SqlLines({
        "INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY)",
        "VALUES (:IDYEAR, :IDEMPLOYEE, :SELECTEDDAY)"});
    DBFUEmployeeHolidays.deleteSql = SqlLines({
        "DELETE FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"});

    DBFUEmployeeConstDays.insertSql = SqlLines({
        "INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY)",
        "VALUES (:IDYEAR, :IDEMPLOYEE, :SELECTEDDAY)"});
    DBFUEmployeeConstDays.deleteSql = SqlLines({
        "DELETE FROM EMPLOYEECONSTDAYS WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE"});

    DBFUScheduler.insertSql = SqlLines({
        "INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT)",
        "VALUES (:IDTERM, :IDDICCLASS, :DATESINCE, :IDEMPLOYEE, :DESCRIPTION, :OTHER, :ACT)"});
    DBFUScheduler.updateSql = SqlLines({
        "UPDATE SCHEDULER SET IDDICCLASS = :IDDICCLASS, DATESINCE = :DATESINCE,",
        "  IDEMPLOYEE = :IDEMPLOYEE, DESCRIPTION = :DESCRIPTION, OTHER = :OTHER, ACT = :ACT",
        "WHERE IDTERM = :KEYIDTERM"});
    DBFUScheduler.deleteSql = SqlLines({"DELETE FROM SCHEDULER WHERE IDTERM = :KEYIDTERM"});
}

// LockTimeout() reads the value back from DBFTransaction alone, so the three transactions have to
// be kept equal here.
void TmyDataBase::SetLockTimeout(int Seconds)
{
    // Without a time-out a planner waiting on another one's lock would hang
    // until that one commits.
    for (fb::Transaction *t : {&DBFTransaction, &DBFMySqlTransaction, &DBFGetKeyTransaction})
        t->setLockTimeout(Seconds);
}

TmyDataBase::~TmyDataBase()
{
    // These statements were prepared on the attachment, so they are released before it is closed.
    FImportStatements.reset();
    FBDataBase.detach();
}

// Runs on a worker thread, where an escaping exception would end the program; hence the catch of
// everything. The account is remembered only after the attachment has been made.
bool TmyDataBase::AttachAhead(const QString &Location, const QString &User, const QString &Password) noexcept
{
    FImportStatements.reset();
    try {
        FBDataBase.attach(Location, User, Password);
        FAheadLocation = Location;
        FAheadUser = User;
        FAheadPassword = Password;
        return true;
    } catch (...) {
        FBDataBase.detach();
        return false;
    }
}

// Shares the connection and the remembered account with AttachAhead without a lock, so the worker
// must have finished first; TDatabaseWarmUp::Wait joins it.
bool TmyDataBase::ConnectDatabase(const QString &Location, const QString &User, const QString &Password)
{
    // All three values must match. With a different user, for instance, the early attachment is
    // dropped below and a new one is made.
    const bool ahead = FBDataBase.connected() && !FAheadLocation.isEmpty() && FAheadLocation == Location
                       && FAheadUser == User && FAheadPassword == Password;
    // Forgotten at once, so the early attachment is taken over one time only; a second call with
    // the same account detaches and attaches afresh.
    FAheadLocation.clear();
    FAheadUser.clear();
    FAheadPassword.clear();
    // Goes into the log line to show what failed: 1 is closing the old attachment, 2 is making the
    // new one.
    int step = 1;
    try {
        if (!ahead) {
            // Statements belong to the attachment they were prepared on.
            FImportStatements.reset();
            if (FBDataBase.connected())
                FBDataBase.detach();
            step = 2;
            FBDataBase.attach(Location, User, Password);
        }
    } catch (const fb::Error &e) {
        WriteErrorLog(QStringLiteral("[0000571413]  log:") + QString::number(step) + QLatin1Char(' ')
                      + e.message());
        WriteErrorLog(QStringLiteral("[0000000000]  db source:") + Location);
    }
    // The handler above only logs; the state of the connection decides the result.
    if (!FBDataBase.connected())
        return false;
    // The archiver proposes the database the planner works on.
    QString error;
    // A failure to record the place is logged, but the connection stands and the result is still
    // true.
    if (!kxdbplace::Record(UserDataPath(), Location, User, &error))
        WriteErrorLog(PlaceCodeText(0) + QStringLiteral("  ") + error);
    return true;
}

TDbResult TmyDataBase::GetNewKey(int Kind, int &Key)
{
    Key = -1;
    try {
        fb::TransactionGuard tx(DBFGetKeyTransaction);
        // Declared after the transaction guard and so destroyed before it: on an error the cursor
        // is closed before the transaction is rolled back.
        TCursorGuard cursor(DBFGetKey);
        DBFGetKey.param("GENTYPE") = Kind;
        DBFGetKey.execute(true);
        // Without a row Key stays -1 although no failure is returned.
        if (!DBFGetKey.eof())
            Key = DBFGetKey.field(0).asInt();
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        // The commit can fail after a key has been read, so Key is set back to -1 here.
        Key = -1;
        return Reported(TDbResult::Failed(e.message(), 79001));
    }
}

bool TmyDataBase::RecordExists(const QString &Value, const QString &Table, const QString &Field)
{
    // Starts as true, and only a query that ran and found no row turns it to false.
    bool result = true;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        // Value is bound as a parameter. Table and field names cannot be bound in SQL, so they are
        // joined into the text and must come from the program, not from user input.
        RunQuery(mySQL, QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Field
                     + QStringLiteral(" = :KEY"), {Value});
        if (mySQL.eof())
            result = false;
        tx.commit();
    } catch (const fb::Error &) {
        result = true;   // cannot ask: the value counts as taken
    }
    return result;
}
