#pragma once

#include "platform/fb/Fb.h"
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
// gets the operation's own "Uwaga" message, anything else ShowError with the
// operation's place code. WriteRecord, RunHolderText, RunInTransaction and
// QueryInTransaction (uDataBaseQuery.h) are that frame.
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

    // A new key of GET_KEY for the kind (1 dictionary entries, 2 deadlines);
    // -1 after a failure, which is reported with place code 79001.
    int GetNewKey(int Kind);

    // IVALUE of the SYSTEMPARAMS row Id; a missing row is inserted with
    // Default. On failure (place code 14221005) the result is Default.
    int GetSystemParam(const QString &Id, int Default);

    // Result of a record write. Failed: the error box has been shown with the
    // operation's place code. Duplicate (SQL code -803): nothing shown, the
    // caller gives its own "Uwaga" message. Nothing is stored unless Done.
    enum class TWriteResult { Done, Duplicate, Failed };

    // --- employees (uDataBaseEmployees.cpp) ---
    TWriteResult InsertEmployee(const TEmployeeRecord &Record, int PlaceCode = 9);
    // OldId is the register number before the change (the key).
    TWriteResult UpdateEmployee(const QString &OldId, const TEmployeeRecord &Record, int PlaceCode = 15);
    bool DeleteEmployee(const QString &Id, int PlaceCode = 16);
    // False when there is no such row or it cannot be read (reported).
    bool ReadEmployee(const QString &Id, TEmployeeRecord &Record, int PlaceCode = 9);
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
    // Every employee in the query's order. False, with Rows empty, after the
    // error box (place code 9001).
    bool ReadEmployees(const TEmployeeListQuery &Query, QList<TEmployeeRow> &Rows);

    // --- teams (uDataBaseTeams.cpp) ---
    // One team: its dictionary key and name.
    struct TTeamRow {
        int Id = 0;
        QString Name;
    };
    // Every team (dictionary ZESPO) by name. False, with Teams empty, after
    // the error box (place code 702011).
    bool ReadTeams(QList<TTeamRow> &Teams);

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
    // False, with the server's text in Error, when they cannot be read.
    bool ReadImportReferences(TImportReferences &Refs, QString &Error);
    struct TImportOutcome {
        int Added = 0;          // rows stored (0 unless committed)
        int FailedRow = -1;     // index into Rows of the row the server refused
        bool Duplicate = false; // refused as a duplicate key (-803)
        bool Cancelled = false; // stopped by Progress
        QString Message;        // the server's text
    };
    // Inserts all rows in one transaction: every row is stored or none.
    // Progress(done) is called every few rows; false stops and rolls back.
    TImportOutcome ImportEmployees(const QList<TEmployeeRecord> &Rows,
                                   const std::function<bool(int)> &Progress = {});
    // --- end employee import ---

    // --- deadlines (uDataBaseTerms.cpp) ---
    TWriteResult InsertDeadline(const TDeadlineRecord &Record, int PlaceCode = 262110);
    TWriteResult UpdateDeadline(const TDeadlineRecord &Record, int PlaceCode = 262110);
    bool DeleteDeadline(int IdTerm, int PlaceCode = 262112);
    bool ReadDeadline(int IdTerm, TDeadlineRecord &Record, int PlaceCode = 262110);
    // Which deadlines the list shows and in what order. SortField is one of
    // TermSortFields() (any other sorts by DATESINCE).
    struct TTermFilter {
        bool ActiveOnly = false;   // only deadlines with ACT 'T'
        QString SortField = QStringLiteral("DATESINCE");
        bool SortAsc = true;
    };
    // The columns the list can be sorted by, as its grid names them.
    static const QStringList &TermSortFields();
    // The deadline list; false, with Rows empty, after the error box (place
    // code 301910).
    bool ReadTerms(const TTermFilter &Filter, QList<TTermRow> &Rows);
    // The active deadlines with a date in After < DATESINCE <= UpTo, the
    // latest first (place code 112058).
    bool ReadDueTerms(int UpTo, int After, QList<TTermRow> &Rows);
    // What the deadline dialog offers: the kinds of deadline (TERMT) by key,
    // and every employee by the text shown (place code 702011).
    bool ReadTermKinds(QList<TDictionaryEntry> &Kinds);
    bool ReadEmployeeChoices(QList<TEmployeeChoice> &Choices);

    // --- dictionaries (uDataBaseDictionaries.cpp) ---
    TWriteResult InsertDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode = 50);
    TWriteResult UpdateDictionaryEntry(const TDictionaryEntry &Entry, int PlaceCode = 50);
    bool DeleteDictionaryEntry(int IdDictionary, int PlaceCode = 51);
    bool ReadDictionaryEntry(int IdDictionary, TDictionaryEntry &Entry, int PlaceCode = 50);
    // The entries of one kind by DESCRIPTION; false, with Entries empty,
    // after the error box (place code 36).
    bool ReadDictionary(const QString &IdType, QList<TDictionaryEntry> &Entries);

    // --- entitlements (uDataBasePlans.cpp) ---
    TWriteResult InsertEntitlement(const TEntitlementRecord &Record, int PlaceCode = 102110);
    // Updates the counts, description and save counter of (IdYear, IdEmployee).
    TWriteResult UpdateEntitlement(const TEntitlementRecord &Record, int PlaceCode = 102127);
    bool ReadEntitlement(int Year, const QString &EmployeeId, TEntitlementRecord &Record,
                         int PlaceCode = 102127);

    // --- plan reads (uDataBasePlans.cpp) ---
    // Each is one read transaction. A failure is shown with the read's place
    // code and gives an empty result with *Ok false.
    struct TPlanRow {
        int Year = 0;
        int Status = 0;
        QString PlanDir;
    };
    // Every plan, the latest year first. Place code 41700.
    QList<TPlanRow> ReadPlans(bool *Ok = nullptr);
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
    QList<TPlanEntitlementRow> ReadPlanEntitlements(int Year, int Team, bool *Ok = nullptr);
    // An employee as a choice list shows him.
    // The employed (ACT 'T') who are not in the plan (Team above 0: of that
    // team only), by SURNAME, NAME, IDEMPLOYEE. Place code 42057.
    QList<TEmployeeChoice> ReadEmployeesOutsidePlan(int Year, int Team, bool *Ok = nullptr);
    // The plan's employees for a change of many at once, by SURNAME, NAME,
    // IDEMPLOYEE. Place code 2142102.
    QList<TEmployeeChoice> ReadPlanEmployees(int Year, bool *Ok = nullptr);
    // The days off of the year (CALENDAR.FREEDAY), ascending. Place code 41701.
    QList<int> ReadFreeDays(int Year, bool *Ok = nullptr);
    // The employee's chosen (EMPLOYEEHOLIDAYS) and unchangeable
    // (EMPLOYEECONSTDAYS) days of the year, ascending, days off of any year
    // left out. Place codes 132034 and 92109.
    QList<int> ReadChosenDays(int Year, const QString &EmployeeId, bool *Ok = nullptr);
    QList<int> ReadFixedDays(int Year, const QString &EmployeeId, bool *Ok = nullptr);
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
    std::optional<TPlanEmployee> ReadPlanEmployee(int Year, const QString &EmployeeId, bool *Ok = nullptr);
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
    // False, with Rows empty, after the error box (place code 161627).
    bool ReadSummary(const TSummaryQuery &Query, QList<TSummaryRow> &Rows);
    // --- end plan reads ---

    // --- program accounts and system parameters (uDataBaseUsers.cpp) ---
    // ALLOWEMPLLOGIN: Allowed is true only for the value 1. False (after the
    // error box, place code 23) when it cannot be read.
    bool ReadAllowEmployeeLogin(bool &Allowed);
    // Updates ALLOWEMPLLOGIN and DISALLOWEDIT (a missing row stays missing),
    // in one transaction; place code 101525.
    bool StoreLoginSwitches(bool AllowEmployeeLogin, bool DisallowEditApproved);
    enum class TPasswordChange { Changed, WrongCurrent, NoAccount, Failed };
    // The administrator's password, when Current matches the stored one
    // (place code 71803); the staff account's, when it exists (82041).
    TPasswordChange ChangeAdminPassword(const QString &Current, const QString &NewPassword);
    TPasswordChange ChangeStaffPassword(const QString &NewPassword);
    // DBUPDATEDTO: -1 when the row is missing. False (after the error box,
    // place code 131904) when it cannot be read.
    bool ReadDbVersion(int &Version);
    // The same on any connection (the database window's newly made one):
    // DBUPDATEDTO read in its own guarded transaction, -1 when missing.
    // Throws fb::Error.
    static int RecordedVersion(fb::Statement &Query, fb::Transaction &Transaction);
    // Replaces every stored password of USERS and EMPLOYEES that is not in
    // our hash format (clear text of the older program) by its hash, all in
    // one transaction. Empty passwords stay empty. The number replaced in
    // Count; false (after the error box, place code 131906) when nothing
    // could be stored.
    bool HashClearPasswords(int &Count);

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
    // fixed identifiers of the program). True when the database cannot be asked.
    bool RecordExists(const QString &Value, const QString &Table, const QString &Field);

    // The 30-slot note table to and from GLOBALNOTES; the save writes all
    // thirty rows or none.
    bool SaveGlobalNotes();
    bool LoadGlobalNotes();

    // Program login: a USERS row or, while ALLOWEMPLLOGIN is 1, an employed
    // person's register number. The login must equal the stored one exactly
    // and the password must match the stored hash. Sets LoggedEmployeeId and
    // LoginKind.
    bool CheckLogin(const QString &Login, const QString &Password);

    // Stores a plan's status; 2 becomes 6 for a plan already past status 2.
    bool SetPlanStatus(int Year, int Status);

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
    bool ReadPlanGrid(int Year, int Team, QList<TPlanGridRow> &Rows, QList<int> &FreeDays);
    // STATUS and PLANDIR of the plan; false when there is none or it cannot
    // be read (place code 211402).
    bool ReadPlanRow(int Year, int &Status, QString &PlanDir);
    // Every employee of the plan with the plan-file name and save counter,
    // ordered by SURNAME, NAME, IDEMPLOYEE. Place code 211603.
    struct TPlanFileEntry {
        QString IdEmployee;
        QString FileName;
        int CheckSum = 0;
    };
    bool ReadPlanFileEntries(int Year, QList<TPlanFileEntry> &Entries);
    // Replaces the employee's chosen and unchangeable days of the year and
    // stores the file's save counter, in one transaction: all or nothing. A
    // failure is shown with the error box prefix, place code 61114.
    bool StoreImportedPlan(int Year, const QString &Id, const QList<int> &Selected, const QList<int> &Fixed,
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
    // employees. False, with Rows empty, after the error box (place code
    // 61107).
    bool ReadPlanExportRows(int Year, bool WithDays, QHash<QString, TPlanExportRow> &Rows);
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
    // False, after the error box with PlaceCode, when they cannot be read;
    // Days then holds nothing.
    bool ReadReportYearDays(int Year, TReportYearDays &Days, int PlaceCode);
    // --- end report data ---
    // --- leave planning operations (uDataBasePlanning.cpp) ---
    // Each one is one transaction of DBFTransaction: whole or nothing. Server
    // errors are shown with the operation's place code.

    enum class TPlanCreate { Done, Exists, InsertFailed, CopyFailed };
    // A new plan of Year (status 1, no folder). With SourceYear above 0 the
    // same transaction gives it SourcePlanDir, status 2 and the source's
    // employees with the remaining days carried over; a failure of the copy
    // leaves no plan at all. Exists (-803) is not shown here.
    TPlanCreate CreateHolidayPlan(int Year, int SourceYear, const QString &SourcePlanDir);
    bool DeleteHolidayPlan(int Year);
    bool StorePlanDir(int Year, const QString &PlanDir);
    // Replaces the days off of the year.
    bool SaveFreeDays(int Year, const QList<int> &Days);
    // Adds the employees with the default entitlement; one who is in the
    // plan already (-803) is passed over.
    bool AddEmployeesToPlan(int Year, const QStringList &Ids, int ThisYearDays);
    bool RemoveEmployeeFromPlan(int Year, const QString &Id);
    // The seven counts and the description of the row of E.IdYear; the save
    // counter (E.CheckSum) is not written: a plan import may have raised it.
    bool UpdateEmployeeEntitlement(const TEntitlementRecord &E);
    // Column set by the batch change for the entry Index (6 or anything
    // else: OTHERDAYS).
    static QString BatchColumn(int Index);
    bool BatchSetDays(int Year, int ColumnIndex, int Days, const QStringList &Ids);
    // Replaces the employee's leave days and unchangeable days of the year.
    bool SaveEmployeeDays(int Year, const QString &Id, const QList<int> &Chosen, const QList<int> &Fixed);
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
