// Program accounts, the login, and the database-wide system parameters.

#include "planner/data/uDataBase.h"

#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorBox.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"

bool EmployeeMode = false;
QString LoggedEmployeeId;

namespace {

const QString kSelectParam = QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = :ID");

QString adminLogin()
{
    return QString::fromUtf8(velmora::config::adminLogin);
}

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
    if (found && stored)
        *stored = q.field(0).asString();
    return found;
}

void updateAccountPassword(fb::Statement &q, const QString &login, const QString &hash)
{
    TCursorGuard cursor(q);
    RunQuery(q, QStringList{QStringLiteral("UPDATE USERS SET PWD=:PWD"), QStringLiteral("WHERE LOGIN=:LOGIN")},
             {hash, login});
}

} // namespace

int TmyDataBase::GetSystemParam(const QString &Id, int Default)
{
    int result = Default;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, kSelectParam, {Id});
        if (mySQL.eof()) {
            RunQuery(mySQL, QStringLiteral("INSERT INTO SYSTEMPARAMS (ID,IVALUE) VALUES (:ID, :IVALUE)"),
                     {Id, Default});
            result = Default;
        } else {
            result = mySQL.field("IVALUE").asInt();
        }
        tx.commit();
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 14221005);
    }
    return result;
}

bool TmyDataBase::CheckLogin(const QString &Login, const QString &Password)
{
    // The database compares texts without regard to trailing blanks, so the
    // rows it finds are only candidates: the login must equal the stored one
    // exactly and the password must match the stored hash.
    LoggedEmployeeId.clear();
    LoginKind = TLoginKind::None;
    TLoginKind kind = TLoginKind::None;
    QString employeeId;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, QStringLiteral("SELECT LOGIN, PWD FROM USERS WHERE LOGIN=:LOGIN"), {Login});
        for (; !mySQL.eof(); mySQL.next()) {
            const QString stored = mySQL.field(QStringLiteral("LOGIN")).asString();
            if (stored == Login && pwdhash::Check(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                kind = stored == staffLogin() ? TLoginKind::Staff : TLoginKind::Administrator;
                break;
            }
        }

        if (kind == TLoginKind::None) {
            RunQuery(mySQL, kSelectParam, {QStringLiteral("ALLOWEMPLLOGIN")});
            const bool allowed = !mySQL.eof() && mySQL.field(0).asInt() == 1;
            if (allowed) {
                RunQuery(mySQL, QStringLiteral("SELECT IDEMPLOYEE, PWD, ACT FROM EMPLOYEES WHERE IDEMPLOYEE=:LOGIN"),
                         {Login});
                for (; !mySQL.eof(); mySQL.next()) {
                    const QString id = mySQL.field(QStringLiteral("IDEMPLOYEE")).asString();
                    if (id == Login && mySQL.field(QStringLiteral("ACT")).asString() != QLatin1String("N")
                        && pwdhash::Check(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                        kind = TLoginKind::Employee;
                        employeeId = id;
                        break;
                    }
                }
            }
        }
        tx.commit();
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 261819);
        return false;
    }
    LoginKind = kind;
    LoggedEmployeeId = employeeId;
    return kind != TLoginKind::None;
}

bool TmyDataBase::ReadAllowEmployeeLogin(bool &Allowed)
{
    Allowed = false;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, kSelectParam, {QStringLiteral("ALLOWEMPLLOGIN")});
        Allowed = !mySQL.eof() && mySQL.field(0).asInt() == 1;
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        Allowed = false;
        ShowError(e.message(), true, 23);
        return false;
    }
}

bool TmyDataBase::StoreLoginSwitches(bool AllowEmployeeLogin, bool DisallowEditApproved)
{
    const QString update = QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE=:IVALUE WHERE ID = :ID");
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, update, {AllowEmployeeLogin ? 1 : 0, QStringLiteral("ALLOWEMPLLOGIN")});
        RunQuery(mySQL, update, {DisallowEditApproved ? 1 : 0, QStringLiteral("DISALLOWEDIT")});
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 101525);
        return false;
    }
}

TmyDataBase::TPasswordChange TmyDataBase::ChangeAdminPassword(const QString &Current, const QString &NewPassword)
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        QString stored;
        if (!readAccount(mySQL, adminLogin(), &stored) || !pwdhash::Check(Current, stored))
            return TPasswordChange::WrongCurrent;
        updateAccountPassword(mySQL, adminLogin(), pwdhash::Make(NewPassword));
        tx.commit();
        return TPasswordChange::Changed;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 71803);
        return TPasswordChange::Failed;
    }
}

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
        ShowError(e.message(), true, 82041);
        return TPasswordChange::Failed;
    }
}

bool TmyDataBase::ReadDbVersion(int &Version)
{
    Version = -1;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, kSelectParam, {QStringLiteral("DBUPDATEDTO")});
        if (!mySQL.eof())
            Version = mySQL.field(0).asInt();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 131904);
        return false;
    }
}
