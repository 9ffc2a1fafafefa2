#pragma once

#include "platform/fb/Fb.h"
#include "planner/data/uDbResult.h"
#include "planner/data/uRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

// Insert, update and delete texts of one table (a statement holder). A
// parameter whose name begins KEY carries the row's key as it was before the
// change; every other column takes the parameter of its own name.
struct TStatementHolder
{
    QStringList insertSql;
    QStringList updateSql;
    QStringList deleteSql;
};

// The planner's database module: its one connection, the transactions and
// statements every other part uses, and the write texts.
//
// Write discipline (every insert, update and delete):
//     fb::TransactionGuard tx(DBFTransaction);   // inside try: start may throw
//     DBFWorkingSQL.setSql(holder text); DBFWorkingSQL.prepare();
//     DBFWorkingSQL.param("NAME") = value; ...; DBFWorkingSQL.execute();
//     tx.commit();
// On fb::Error the guard rolls back; e.sqlCode() == fb::kDuplicateKey (-803)
// gives a Duplicate result (the caller's own "Uwaga" message), anything else
// a Failed one with the operation's place code, handed to the failure
// reporter (uDbResult.h) as it happens. WriteRecord, RunHolderText,
// RunInTransaction and QueryInTransaction (uDataBaseQuery.h) are that frame.
//
// Every operation that reads or stores gives a TDbResult; a record that may
// be missing comes in a std::optional, empty when there is no such row.
// Nothing here shows a window.
//
// Code-built statements run on mySQL (fetches the first row on execution) in
// DBFMySqlTransaction under an fb::TransactionGuard (which rolls back a
// leftover active transaction first), with a TCursorGuard that closes the
// cursor on every path (uDataBaseQuery.h).
//
// The operations of each entity live in a file of their own:
// uDataBaseEmployees.cpp, uDataBasePlans.cpp (plans, days, entitlements),
// uDataBaseTerms.cpp (deadlines), uDataBaseDictionaries.cpp,
// uDataBaseNotes.cpp, uDataBaseUsers.cpp (login, accounts, system
// parameters); uDataBase.cpp holds the connection, the key generator and the
// existence test. A list a window shows is a named read returning values
// (ReadTerms, ReadDictionary, ...), its SQL whole in the entity's file; the
// window owns the model over the rows.
class TmyDataBase
{
public:
    TmyDataBase();
    ~TmyDataBase();
    TmyDataBase(const TmyDataBase &) = delete;
    TmyDataBase &operator=(const TmyDataBase &) = delete;

    // Attaches FBDataBase at Location with the account alone. Failures are
    // logged (two lines: "[0000571413]  log:" + step + " " + message, then
    // "[0000000000]  db source:" + Location), never shown. True when
    // connected afterwards.
    bool ConnectDatabase(const QString &Location, const QString &User, const QString &Password);
    // Attaches FBDataBase ahead of the start-up's connection, on the worker
    // that runs while the splash window keeps its second (nothing else uses
    // the module meanwhile). The next ConnectDatabase with the same location
    // and account takes this attachment instead of making another. Quiet:
    // false on any failure, which the real connection then meets.
    bool AttachAhead(const QString &Location, const QString &User, const QString &Password) noexcept;

    // --- lock time-out of the writing transactions ---
    // A write that meets another planner's uncommitted change waits at most
    // this long, then fails (reported like any other database error) and the
    // planner stays usable. Set on DBFTransaction, DBFMySqlTransaction and
    // DBFGetKeyTransaction; applies from their next start (tests shorten it).
    static constexpr int kLockTimeoutSeconds = 30;
    void SetLockTimeout(int Seconds);
    int LockTimeout() const { return DBFTransaction.lockTimeout(); }
    // --- end lock time-out ---

    // A new key of GET_KEY for the kind (1 dictionary entries, 2 deadlines)
    // in Key (-1 after a failure, place code 79001).
    TDbResult GetNewKey(int Kind, int &Key);

    // IVALUE of the SYSTEMPARAMS row Id; a missing row is inserted with
    // Default. On failure (place code 14221005) the result is Default.
    int GetSystemParam(const QString &Id, int Default);

    // A record write stores nothing unless its result is done; a duplicate
    // (SQL code -803) is not reported, the caller gives its own "Uwaga".

    // --- employees (uDataBaseEmployees.cpp) ---
    TDbResult InsertEmployee(const TEmployeeRecord &Record, int PlaceCode = 9);
    // OldId is the register number before the change (the key).
    TDbResult UpdateEmployee(const QString &OldId, const TEmployeeRecord &Record, int PlaceCode = 15);
    TDbResult DeleteEmployee(const QString &Id, int PlaceCode = 16);
    TDbResult ReadEmployee(const QString &Id, std::optional<TEmployeeRecord> &Record, int PlaceCode = 9);
    // One row of the employee register.
    struct TEmployeeRow {
        QString IdEmployee;
        QString Surname;
        QString Name;
        QString NameO;                              // name and surname
        int IdDicUnit = TEmployeeRecord::NoTeam;    // NULL and -1 both read as no team
        QString UnitName;                           // empty without a team
        QString FileName;
        QString Pwd;
        QString Email;
        QString Act;                                // "T" employed, "N" gone
    };
    // The register's order and filter: SortField names a column of the list
    // (ACT, IDEMPLOYEE, NAME_O, UNIT_O, FILENAME, EMAIL, SURNAME, NAME; any
    // other name orders by NAME_O); EmployedOnly leaves out those gone.
    struct TEmployeeListQuery {
        QString SortField = QStringLiteral("NAME_O");
        bool SortAsc = true;
        bool EmployedOnly = false;
    };
    // Every employee in the query's order; Rows empty after a failure (place
    // code 9001).
    TDbResult ReadEmployees(const TEmployeeListQuery &Query, QList<TEmployeeRow> &Rows);

    // --- teams (uDataBaseTeams.cpp) ---
    // One team: its dictionary key and name.
    struct TTeamRow {
        int Id = 0;
        QString Name;
    };
    // Every team (dictionary ZESPO) by name; Teams empty after a failure
    // (place code 702011).
    TDbResult ReadTeams(QList<TTeamRow> &Teams);

    // --- employee import (uDataBaseImport.cpp) ---
    // What the verification of a sheet compares its rows with, read at once:
    // register numbers without blanks at either end (EmployeeNumberKey),
    // plan-file names as the server compares them (TextAsCompared), and the
    // teams (ZESPO) by their exact names.
    struct TImportReferences {
        QSet<QString> Numbers;
        QSet<QString> FileNames;
        QHash<QString, int> Teams;   // name without trailing blanks -> IDDICTIONARY (the lowest key)
    };
    // Place code 802; Refs empty after a failure.
    TDbResult ReadImportReferences(TImportReferences &Refs);
    struct TImportOutcome {
        int Added = 0;          // rows stored (0 unless committed)
        int FailedRow = -1;     // index into Rows of the row the server refused
        bool Cancelled = false; // stopped by Progress
        TDbResult Result;       // the server's refusal (a duplicate key or a failure), not reported
    };
    // Inserts all rows in one transaction: every row is stored or none.
    // Progress(done) is called every few rows; false stops and rolls back.
    TImportOutcome ImportEmployees(const QList<TEmployeeRecord> &Rows,
                                   const std::function<bool(int)> &Progress = {});
    // --- end employee import ---

    // --- deadlines (uDataBaseTerms.cpp) ---
    TDbResult InsertDeadline(const TDeadlineRecord &Record, int PlaceCode = 262110);
    TDbResult UpdateDeadline(const TDeadlineRecord &Record, int PlaceCode = 262110);
    TDbResult DeleteDeadline(int IdTerm, int PlaceCode = 262112);
    TDbResult ReadDeadline(int IdTerm, std::optional<TDeadlineRecord> &Record, int PlaceCode = 262110);
    // Which deadlines the list shows and in what order. SortField is one of
    // TermSortFields() (any other sorts by DATESINCE).
    struct TTermFilter {
        bool ActiveOnly = false;   // only deadlines with ACT 'T'
        QString SortField = QStringLiteral("DATESINCE");
        bool SortAsc = true;
    };
    // The columns the list can be sorted by, as its grid names them.
    static const QStringList &TermSortFields();
    // The deadline list; Rows empty after a failure (place code 301910).
    TDbResult ReadTerms(const TTermFilter &Filter, QList<TTermRow> &Rows);
    // The active deadlines with a date in After < DATESINCE <= UpTo, the
    // latest first (place code 112058).
    TDbResult ReadDueTerms(int UpTo, int After, QList<TTermRow> &Rows);
    // What the deadline dialog offers: the kinds of deadline (TERMT) by key,
    // and every employee by the text shown (place code 702011).
    TDbResult ReadTermKinds(QList<TDictionaryEntry> &Kinds);
    TDbResult ReadEmployeeChoices(QList<TEmployeeChoice> &Choices);

    // --- dictionaries (uDataBaseDictionaries.cpp) ---
    TDbResult InsertDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode = 50);
    TDbResult UpdateDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode = 50);
    TDbResult DeleteDictionaryEntry(int IdDictionary, int PlaceCode = 51);
    TDbResult ReadDictionaryEntry(int IdDictionary, std::optional<TDictionaryEntry> &Entry, int PlaceCode = 50);
    // The entries of one kind by DESCRIPTION; Entries empty after a failure
    // (place code 36).
    TDbResult ReadDictionary(const QString &IdType, QList<TDictionaryEntry> &Entries);

    // --- entitlements (uDataBasePlans.cpp) ---
    TDbResult InsertEntitlement(const TEntitlementRecord &Record, int PlaceCode = 102110);
    // Updates the counts, description and save counter of (IdYear, IdEmployee).
    TDbResult UpdateEntitlement(const TEntitlementRecord &Record, int PlaceCode = 102127);
    TDbResult ReadEntitlement(int Year, const QString &EmployeeId, std::optional<TEntitlementRecord> &Record,
                              int PlaceCode = 102127);

    // --- plan reads (uDataBasePlans.cpp) ---
    // Each is one read transaction. A failure carries the read's place code
    // and leaves the list empty.
    struct TPlanRow {
        int Year = 0;
        int Status = 0;
        QString PlanDir;
    };
    // Every plan, the latest year first. Place code 41700.
    TDbResult ReadPlans(QList<TPlanRow> &Plans);
    // One employee of a plan with his day counts, as the plan's configuration
    // lists him.
    struct TPlanEntitlementRow {
        QString IdEmployee;
        QString Name;
        QString Surname;
        QString Employee;   // "NAME SURNAME (IDEMPLOYEE)"
        QString FileName;
        int LastYearDays = 0;
        int ThisYearDays = 0;
        int CheckSum = 0;
        int NursingDays = 0;
        int MaternityDays = 0;
        int SickDays = 0;
        int UnpaidDays = 0;
        int OtherDays = 0;
        QString OtherDescr;
    };
    // The plan's employees (Team above 0: of that team only) by SURNAME,
    // NAME, IDEMPLOYEE. Place code 42102.
    TDbResult ReadPlanEntitlements(int Year, int Team, QList<TPlanEntitlementRow> &Rows);
    // An employee as a choice list shows him.
    // The employed (ACT 'T') who are not in the plan (Team above 0: of that
    // team only), by SURNAME, NAME, IDEMPLOYEE. Place code 42057.
    TDbResult ReadEmployeesOutsidePlan(int Year, int Team, QList<TEmployeeChoice> &Choices);
    // The plan's employees for a change of many at once, by SURNAME, NAME,
    // IDEMPLOYEE. Place code 2142102.
    TDbResult ReadPlanEmployees(int Year, QList<TEmployeeChoice> &Choices);
    // The days off of the year (CALENDAR.FREEDAY), ascending. Place code 41701.
    TDbResult ReadFreeDays(int Year, QList<int> &Days);
    // The employee's chosen (EMPLOYEEHOLIDAYS) and unchangeable
    // (EMPLOYEECONSTDAYS) days of the year, ascending, days off of any year
    // left out. Place codes 132034 and 92109.
    TDbResult ReadChosenDays(int Year, const QString &EmployeeId, QList<int> &Days);
    TDbResult ReadFixedDays(int Year, const QString &EmployeeId, QList<int> &Days);
    // One employee of the plan as the leave editor and the plan file show him.
    struct TPlanEmployee {
        QString Name;
        QString Surname;
        QString Employee;   // "NAME SURNAME (IDEMPLOYEE)"
        int LastYearDays = 0;
        int ThisYearDays = 0;
        int CheckSum = 0;
    };
    // Nothing when the employee is not in the plan. Place code 151753.
    TDbResult ReadPlanEmployee(int Year, const QString &EmployeeId, std::optional<TPlanEmployee> &Employee);
    // The summary the printouts list: the plan's employees (Team above 0: of
    // that team only; a non-blank EmployeeId: that one only) by SURNAME,
    // NAME, IDEMPLOYEE.
    struct TSummaryQuery {
        int Year = 0;
        int Team = 0;
        QString EmployeeId;
    };
    struct TSummaryRow {
        QString IdEmployee;
        QString Employee;   // "NAME SURNAME (IDEMPLOYEE)"
        int LastYearDays = 0;
        int ThisYearDays = 0;
        int MaternityDays = 0;
        int SickDays = 0;
        int UnpaidDays = 0;
        int NursingDays = 0;
        int OtherDays = 0;
        QString OtherDescr;
    };
    // Rows empty after a failure (place code 161627).
    TDbResult ReadSummary(const TSummaryQuery &Query, QList<TSummaryRow> &Rows);
    // --- end plan reads ---

    // --- program accounts and system parameters (uDataBaseUsers.cpp) ---
    // ALLOWEMPLLOGIN: Allowed is true only for the value 1 (place code 23).
    TDbResult ReadAllowEmployeeLogin(bool &Allowed);
    // Updates ALLOWEMPLLOGIN and DISALLOWEDIT (a missing row stays missing),
    // in one transaction; place code 101525.
    TDbResult StoreLoginSwitches(bool AllowEmployeeLogin, bool DisallowEditApproved);
    enum class TPasswordChange { Changed, WrongCurrent, NoAccount, Failed };
    // The administrator's password, when Current matches the stored one
    // (place code 71803); the staff account's, when it exists (82041). The
    // answer the window words itself; a failure has been reported.
    TPasswordChange ChangeAdminPassword(const QString &Current, const QString &NewPassword);
    TPasswordChange ChangeStaffPassword(const QString &NewPassword);
    // DBUPDATEDTO: -1 when the row is missing (place code 131904).
    TDbResult ReadDbVersion(int &Version);
    // The same on any connection (the database window's newly made one):
    // DBUPDATEDTO read in its own guarded transaction, -1 when missing.
    // Throws fb::Error.
    static int RecordedVersion(fb::Statement &Query, fb::Transaction &Transaction);
    // Replaces every stored password of USERS and EMPLOYEES that is not in
    // our hash format (clear text of the older program) by its hash, all in
    // one transaction. Empty passwords stay empty. The number replaced in
    // Count; nothing is stored after a failure (place code 131906).
    TDbResult HashClearPasswords(int &Count);

    // The connection.
    fb::Database FBDataBase;

    // Writes: DBFWorkingSQL in DBFTransaction (the server's defaults: a
    // writable snapshot that waits on locks).
    fb::Transaction DBFTransaction;
    fb::Statement DBFWorkingSQL;

    // Code-built statements (wait, read committed, rec_version).
    fb::Transaction DBFMySqlTransaction;
    fb::Statement mySQL;

    // Key generator: "SELECT NEWKEY FROM GET_KEY(:GENTYPE);"
    fb::Transaction DBFGetKeyTransaction;

    // Statement holders.
    TStatementHolder DBFUEmployees;
    TStatementHolder DBFUDictionary;
    TStatementHolder DBFUCalendar;
    TStatementHolder DBFUHolidayPlans;
    TStatementHolder DBFUPlanDir;
    TStatementHolder DBFUEmployeesSettings;
    TStatementHolder DBFUEmployeeHolidays;
    TStatementHolder DBFUEmployeeConstDays;
    TStatementHolder DBFUScheduler;

    // Which program account a successful CheckLogin matched.
    enum class TLoginKind { None, Administrator, Staff, Employee };
    TLoginKind LoginKind = TLoginKind::None;

    // Whether a row of Table has Field equal to Value (Table and Field are
    // fixed identifiers of the program). True, unreported, when the database
    // cannot be asked: the value counts as taken.
    bool RecordExists(const QString &Value, const QString &Table, const QString &Field);

    // The 30-slot note table to and from GLOBALNOTES; the save writes all
    // thirty rows or none.
    TDbResult SaveGlobalNotes();
    TDbResult LoadGlobalNotes();

    // Program login: a USERS row or, while ALLOWEMPLLOGIN is 1, an employed
    // person's register number. The login must equal the stored one exactly
    // and the password must match the stored hash. Sets LoggedEmployeeId and
    // LoginKind. A failure to ask is reported and does not log in.
    bool CheckLogin(const QString &Login, const QString &Password);

    // Stores a plan's status; 2 becomes 6 for a plan already past status 2.
    TDbResult SetPlanStatus(int Year, int Status);

    // --- plan preview, export and import (uDataBaseExchange.cpp) ---
    // One employee's row of the plan preview.
    struct TPlanGridRow {
        QString IdEmployee;
        QString Name;
        QString Surname;
        int LastYearDays = 0;
        int ThisYearDays = 0;
        QList<int> SelectedDays;   // integer dates, days off left out
        QList<int> FixedDays;
    };
    // The plan's employees (Team above 0 filters by team) ordered by
    // SURNAME, NAME, IDEMPLOYEE with their chosen and unchangeable days, and
    // the year's days off: four reads in one transaction, however many
    // employees. Place code 211401.
    TDbResult ReadPlanGrid(int Year, int Team, QList<TPlanGridRow> &Rows, QList<int> &FreeDays);
    // STATUS and PLANDIR of the plan; empty when there is none (place code
    // 211402).
    TDbResult ReadPlanRow(int Year, std::optional<TPlanRow> &Plan);
    // Every employee of the plan with the plan-file name and save counter,
    // ordered by SURNAME, NAME, IDEMPLOYEE. Place code 211603.
    struct TPlanFileEntry {
        QString IdEmployee;
        QString FileName;
        int CheckSum = 0;
    };
    TDbResult ReadPlanFileEntries(int Year, QList<TPlanFileEntry> &Entries);
    // Replaces the employee's chosen and unchangeable days of the year and
    // stores the file's save counter, in one transaction: all or nothing
    // (place code 61114).
    TDbResult StoreImportedPlan(int Year, const QString &Id, const QList<int> &Selected, const QList<int> &Fixed,
                           int CheckSum);
    // --- end plan preview, export and import ---

    // --- plan export data (uDataBasePlanExport.cpp) ---
    // One employee of a plan as the plan file carries him.
    struct TPlanExportRow {
        QString Name;
        QString Surname;
        QString FileName;          // EMPLOYEES.FILENAME
        QString Pwd;               // EMPLOYEES.PWD
        int LastYearDays = 0;
        int ThisYearDays = 0;
        int CheckSum = 0;
        QList<int> SelectedDays;   // ascending, days off of any year left out
        QList<int> FixedDays;
    };
    // Every employee of the plan by exact IDEMPLOYEE, with the days when
    // WithDays: at most three reads in one transaction, however many
    // employees. Rows empty after a failure (place code 61107).
    TDbResult ReadPlanExportRows(int Year, bool WithDays, QHash<QString, TPlanExportRow> &Rows);
    // --- end plan export data ---

    // --- report data (uDataBaseReports.cpp) ---
    // The days of one plan year that the printouts show, read in one go so
    // that a report costs the same three queries whatever its row count.
    struct TReportYearDays {
        int Year = 0;
        QSet<int> FreeDays;                       // CALENDAR.FREEDAY
        QHash<QString, QList<int>> LeaveDays;     // EMPLOYEEHOLIDAYS by employee, ascending
        QHash<QString, QList<int>> ConstDays;     // EMPLOYEECONSTDAYS by employee, ascending
    };
    // Days holds nothing after a failure (reported with PlaceCode).
    TDbResult ReadReportYearDays(int Year, TReportYearDays &Days, int PlaceCode);
    // --- end report data ---
    // --- leave planning operations (uDataBasePlanning.cpp) ---
    // Each one is one transaction of DBFTransaction: whole or nothing. Server
    // errors are reported with the operation's place code.

    // A new plan of Year (status 1, no folder). With SourceYear above 0 the
    // same transaction gives it SourcePlanDir, status 2 and the source's
    // employees with the remaining days carried over; a failure of the copy
    // leaves no plan at all. A plan of the year that exists already gives a
    // Duplicate; a failure of the plan's own row has kPlanInsertPlace, one of
    // the copy a place code of its step.
    static constexpr int kPlanInsertPlace = 31909;
    TDbResult CreateHolidayPlan(int Year, int SourceYear, const QString &SourcePlanDir);
    TDbResult DeleteHolidayPlan(int Year);
    TDbResult StorePlanDir(int Year, const QString &PlanDir);
    // Replaces the days off of the year.
    TDbResult SaveFreeDays(int Year, const QList<int> &Days);
    // Adds the employees with the default entitlement; one who is in the
    // plan already (-803) is passed over.
    TDbResult AddEmployeesToPlan(int Year, const QStringList &Ids, int ThisYearDays);
    TDbResult RemoveEmployeeFromPlan(int Year, const QString &Id);
    // The seven counts and the description of the row of E.IdYear; the save
    // counter (E.CheckSum) is not written: a plan import may have raised it.
    TDbResult UpdateEmployeeEntitlement(const TEntitlementRecord &E);
    // Column set by the batch change for the entry Index (6 or anything
    // else: OTHERDAYS).
    static QString BatchColumn(int Index);
    TDbResult BatchSetDays(int Year, int ColumnIndex, int Days, const QStringList &Ids);
    // Replaces the employee's leave days and unchangeable days of the year.
    TDbResult SaveEmployeeDays(int Year, const QString &Id, const QList<int> &Chosen, const QList<int> &Fixed);
    // --- end leave planning operations ---

    // Display texts.
    static QString PlanStatusText(int Status);      // blank for 0 or below
    static QString WeekdayAbbreviation(int IsoWeekday);   // 1 = Monday .. 7 = Sunday
    static QString FreeDayText(int Value);          // date text, blank, weekday

private:
    // The key generator's statement, on DBFGetKeyTransaction.
    fb::Statement DBFGetKey;

    // The statements that store imported plans: prepared at the first plan of
    // a connection and kept, since an import stores one plan after another.
    struct TImportStatements
    {
        TImportStatements(fb::Database &db, fb::Transaction &tr)
            : DeleteLeave(db, tr), InsertLeave(db, tr), DeleteFixed(db, tr), InsertFixed(db, tr), CheckSum(db, tr)
        {
        }
        fb::Statement DeleteLeave;
        fb::Statement InsertLeave;
        fb::Statement DeleteFixed;
        fb::Statement InsertFixed;
        fb::Statement CheckSum;
    };
    std::unique_ptr<TImportStatements> FImportStatements;

    // The account of the attachment made ahead; empty when there is none.
    QString FAheadLocation;
    QString FAheadUser;
    QString FAheadPassword;
};

// The one database module of the planner, created by the program block.
extern TmyDataBase *myDataBase;
