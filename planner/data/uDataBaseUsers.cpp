// Program accounts, the login, and the database-wide system parameters.

#include "planner/data/uDataBase.h"

#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uPasswordRules.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"

bool EmployeeMode = false;
// CheckLogin empties this before it looks at anything and fills it only when an employee row
// matched, so a failed attempt also drops the id of the previous login.
QString LoggedEmployeeId;

namespace {

// Lengths of USERS.LOGIN and EMPLOYEES.IDEMPLOYEE.
constexpr qsizetype kUsersLoginLength = 100;
constexpr qsizetype kEmployeeIdLength = 20;

// Selects a single column, so callers may read it as field(0) or by name. An ID without a row
// gives eof, and each caller decides what that means.
const QString kSelectParam = QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = :ID");

QString adminLogin()
{
    return QString::fromUtf8(velmora::config::adminLogin);
}

// The login that separates the two kinds of USERS accounts: CheckLogin gives Staff for exactly
// this text and Administrator for every other row of the table.
QString staffLogin()
{
    return QStringLiteral("pracownik");
}

// Whether a USERS row of the login exists; its stored password in *stored.
bool readAccount(fb::Statement &q, const QString &login, QString *stored)
{
    TCursorGuard cursor(q);
    RunQuery(q, QStringList{QStringLiteral("SELECT PWD FROM USERS"), QStringLiteral("WHERE LOGIN=:LOGIN")},
             {login});
    const bool found = !q.eof();
    // A caller that only asks whether the account exists passes null, as ChangeStaffPassword does.
    // Without a row *stored keeps what it held.
    if (found && stored)
        *stored = q.field(0).asString();
    return found;
}

// A stored hash is checked; a value that is not one was stored in clear by
// the older program (the version gate replaces it after this login) and must
// match exactly. An empty stored password admits nobody.
bool passwordMatches(const QString &typed, const QString &stored)
{
    return !stored.isEmpty() && pwdhash::Matches(typed, stored);
}

// Takes the finished hash, not the typed text, and leaves the commit to the caller's transaction.
// An UPDATE that finds no row is no error in SQL, so both callers make sure with readAccount that
// the account is there first.
void updateAccountPassword(fb::Statement &q, const QString &login, const QString &hash)
{
    TCursorGuard cursor(q);
    RunQuery(q, QStringList{QStringLiteral("UPDATE USERS SET PWD=:PWD"), QStringLiteral("WHERE LOGIN=:LOGIN")},
             {hash, login});
}

} // namespace

// Reading can also write: an ID without a row is inserted with Default, and from then on the
// stored value wins. With no row, a call with Default 5 stores and returns 5; a later call with
// Default 7 still returns 5. If the SELECT fails, the caller gets Default and is not told of the
// failure.
int TmyDataBase::GetSystemParam(const QString &Id, int Default)
{
    int result = Default;
    QueryInTransaction(DBFMySqlTransaction, mySQL, 14221005, [&] {
        RunQuery(mySQL, kSelectParam, {Id});
        if (mySQL.eof()) {
            RunQuery(mySQL, QStringLiteral("INSERT INTO SYSTEMPARAMS (ID,IVALUE) VALUES (:ID, :IVALUE)"),
                     {Id, Default});
            result = Default;
        } else {
            result = mySQL.field("IVALUE").asInt();
        }
    });
    return result;
}

// Tries USERS first and EMPLOYEES only when nothing there matched, so a login that fits both
// tables counts as the USERS account. The outcome is gathered in local variables and copied to
// LoginKind and LoggedEmployeeId after the commit; an error on the way therefore leaves both
// cleared.
bool TmyDataBase::CheckLogin(const QString &Login, const QString &Password)
{
    // The database compares texts without regard to trailing blanks, so the
    // rows it finds are only candidates: the login must equal the stored one
    // exactly and the password must match the stored hash.
    LoggedEmployeeId.clear();
    LoginKind = TLoginKind::None;
    // Text that does not encode exactly would be compared as its '?' form.
    if (!EncodesInCp1250(Login) || !EncodesInCp1250(Password))
        return false;
    TLoginKind kind = TLoginKind::None;
    QString employeeId;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        // Declared after the transaction guard, so it is destroyed before it on every way out, an
        // exception included. Keep this order.
        TCursorGuard cursor(mySQL);
        // A login longer than the column is no account's login (and as a
        // parameter it would fail the statement).
        const qsizetype bytes = cp1250::encode(Login).size();
        if (bytes <= kUsersLoginLength) {
            RunQuery(mySQL, QStringLiteral("SELECT LOGIN, PWD FROM USERS WHERE LOGIN=:LOGIN"), {Login});
            for (; !mySQL.eof(); mySQL.next()) {
                const QString stored = mySQL.field(QStringLiteral("LOGIN")).asString();
                // For a typed "abc" the query may also return a stored "abc ". QString equality
                // tells them apart, and the loop goes on to the next candidate.
                if (stored == Login && passwordMatches(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                    kind = stored == staffLogin() ? TLoginKind::Staff : TLoginKind::Administrator;
                    break;
                }
            }
        }

        if (kind == TLoginKind::None) {
            RunQuery(mySQL, kSelectParam, {QStringLiteral("ALLOWEMPLLOGIN")});
            // A missing parameter row counts as not allowed, and so does any value other than 1.
            const bool allowed = !mySQL.eof() && mySQL.field(0).asInt() == 1;
            // The limit here is 20 bytes against 100 for USERS: a login of 50 bytes is looked up
            // among the accounts but not among the employees.
            if (allowed && bytes <= kEmployeeIdLength) {
                RunQuery(mySQL, QStringLiteral("SELECT IDEMPLOYEE, PWD, ACT FROM EMPLOYEES WHERE IDEMPLOYEE=:LOGIN"),
                         {Login});
                for (; !mySQL.eof(); mySQL.next()) {
                    const QString id = mySQL.field(QStringLiteral("IDEMPLOYEE")).asString();
                    // Only "N" in ACT shuts an employee out; any other text counts as active.
                    if (id == Login && mySQL.field(QStringLiteral("ACT")).asString() != QLatin1String("N")
                        && passwordMatches(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                        kind = TLoginKind::Employee;
                        employeeId = id;
                        break;
                    }
                }
            }
        }
        tx.commit();
    } catch (const fb::Error &e) {
        // By the return value a database error looks like a wrong password; the difference reaches
        // the user only through the reporter.
        Reported(TDbResult::Failed(e.message(), 261819));
        return false;
    }
    LoginKind = kind;
    LoggedEmployeeId = employeeId;
    return kind != TLoginKind::None;
}

// Unlike GetSystemParam this does not create a missing row; it just reads it as not allowed.
TDbResult TmyDataBase::ReadAllowEmployeeLogin(bool &Allowed)
{
    Allowed = false;
    const TDbResult read = QueryInTransaction(DBFMySqlTransaction, mySQL, 23, [&] {
        RunQuery(mySQL, kSelectParam, {QStringLiteral("ALLOWEMPLLOGIN")});
        Allowed = !mySQL.eof() && mySQL.field(0).asInt() == 1;
    });
    // The lambda may have set Allowed to true before a later step of the transaction failed, so a
    // failed read is forced back to false.
    if (!read)
        Allowed = false;
    return read;
}

// Both switches are written in one transaction, so they change together or not at all. These are
// plain UPDATEs: the two rows must already exist to take the values.
TDbResult TmyDataBase::StoreLoginSwitches(bool AllowEmployeeLogin, bool DisallowEditApproved)
{
    const QString update = QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE=:IVALUE WHERE ID = :ID");
    return QueryInTransaction(DBFMySqlTransaction, mySQL, 101525, [&] {
        // 1 is the value that CheckLogin and ReadAllowEmployeeLogin test for.
        RunQuery(mySQL, update, {AllowEmployeeLogin ? 1 : 0, QStringLiteral("ALLOWEMPLLOGIN")});
        RunQuery(mySQL, update, {DisallowEditApproved ? 1 : 0, QStringLiteral("DISALLOWEDIT")});
    });
}

TmyDataBase::TPasswordChange TmyDataBase::ChangeAdminPassword(const QString &Current, const QString &NewPassword)
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        QString stored;
        // A missing account, an empty stored password and a wrong one all give the same answer.
        // Nothing has been written when this returns.
        if (!readAccount(mySQL, adminLogin(), &stored) || !passwordMatches(Current, stored))
            return TPasswordChange::WrongCurrent;
        updateAccountPassword(mySQL, adminLogin(), pwdhash::Make(NewPassword));
        tx.commit();
        return TPasswordChange::Changed;
    } catch (const fb::Error &e) {
        Reported(TDbResult::Failed(e.message(), 71803));
        return TPasswordChange::Failed;
    }
}

// The current password is not asked for. The account is looked up first because the UPDATE alone
// would succeed without changing any row.
TmyDataBase::TPasswordChange TmyDataBase::ChangeStaffPassword(const QString &NewPassword)
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        if (!readAccount(mySQL, staffLogin(), nullptr))
            return TPasswordChange::NoAccount;
        updateAccountPassword(mySQL, staffLogin(), pwdhash::Make(NewPassword));
        tx.commit();
        return TPasswordChange::Changed;
    } catch (const fb::Error &e) {
        Reported(TDbResult::Failed(e.message(), 82041));
        return TPasswordChange::Failed;
    }
}

// Works on the statement and transaction it is given and lets fb::Error through to the caller;
// ReadDbVersion is the wrapper that turns it into a result. Without a DBUPDATEDTO row the version
// is -1.
int TmyDataBase::RecordedVersion(fb::Statement &Query, fb::Transaction &Transaction)
{
    fb::TransactionGuard tx(Transaction);
    TCursorGuard cursor(Query);
    RunQuery(Query, kSelectParam, {QStringLiteral("DBUPDATEDTO")});
    const int version = Query.eof() ? -1 : Query.field(0).asInt();
    tx.commit();
    return version;
}

TDbResult TmyDataBase::ReadDbVersion(int &Version)
{
    // -1 stands both for a failed read and for a version that was never recorded; the returned
    // result tells the two apart.
    Version = -1;
    try {
        Version = RecordedVersion(mySQL, DBFMySqlTransaction);
        return {};
    } catch (const fb::Error &e) {
        return Reported(TDbResult::Failed(e.message(), 131904));
    }
}

// Reads and updates run in one transaction, so an error leaves every password as it was. Rows
// whose value already claims to be a hash are passed over.
TDbResult TmyDataBase::HashClearPasswords(int &Count)
{
    Count = 0;
    struct Clear {
        QString key;
        QString pwd;
    };
    try {
        fb::TransactionGuard tx(DBFTransaction);
        TCursorGuard cursor(DBFWorkingSQL);
        // The rows are copied to a list and the cursor closed before any update, because the same
        // statement object runs both. Each SELECT must give the key as field 0 and the password as
        // field 1.
        const auto collect = [this](const QString &sql) {
            QList<Clear> out;
            RunQuery(DBFWorkingSQL, sql);
            for (; !DBFWorkingSQL.eof(); DBFWorkingSQL.next()) {
                const QString pwd = DBFWorkingSQL.field(1).asString();
                // An empty password stays empty so that passwordMatches goes on refusing it; once
                // hashed it would no longer be empty, and an empty typed password could match.
                if (!pwd.isEmpty() && !pwdhash::ClaimsHash(pwd))
                    out.append({DBFWorkingSQL.field(0).asString(), pwd});
            }
            DBFWorkingSQL.close();
            return out;
        };
        const QList<Clear> users = collect(QStringLiteral("SELECT LOGIN, PWD FROM USERS"));
        const QList<Clear> employees = collect(QStringLiteral("SELECT IDEMPLOYEE, PWD FROM EMPLOYEES"));
        // The old value is part of the condition: a row whose key differs only
        // in trailing blanks keeps its own password.
        for (const Clear &c : users)
            RunQuery(DBFWorkingSQL, QStringLiteral("UPDATE USERS SET PWD = :NEWPWD WHERE LOGIN = :LOGIN AND PWD = :OLDPWD"),
                     {pwdhash::Make(c.pwd), c.key, c.pwd});
        for (const Clear &c : employees)
            RunQuery(DBFWorkingSQL,
                     QStringLiteral("UPDATE EMPLOYEES SET PWD = :NEWPWD WHERE IDEMPLOYEE = :ID AND PWD = :OLDPWD"),
                     {pwdhash::Make(c.pwd), c.key, c.pwd});
        tx.commit();
        // Set only after the commit, so a failure leaves 0. Three accounts and forty employees
        // give 43.
        Count = int(users.size() + employees.size());
        return {};
    } catch (const fb::Error &e) {
        return Reported(TDbResult::Failed(e.message(), 131906));
    }
}
