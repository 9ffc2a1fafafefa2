#pragma once

#include "Fb.h"

#include <QString>
#include <QStringList>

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
// statements every other part uses, the browse data sets and the write texts.
//
// Write discipline (every insert, update and delete):
//     fb::TransactionGuard tx(DBFTransaction);   // inside try: start may throw
//     DBFWorkingSQL.setSql(holder text); DBFWorkingSQL.prepare();
//     DBFWorkingSQL.param("NAME") = value; ...; DBFWorkingSQL.execute();
//     tx.commit();
// On fb::Error the guard rolls back; e.sqlCode() == fb::kDuplicateKey (-803)
// gets the operation's own "Uwaga" message, anything else ShowError with the
// operation's place code.
//
// Code-built statements run on mySQL (fetches the first row on execution) in
// DBFMySqlTransaction, rolled back first when still active; mySQL2 with
// DBFMySqlTransaction2 serves while mySQL holds an open result.
class TmyDataBase
{
public:
    TmyDataBase();
    ~TmyDataBase();
    TmyDataBase(const TmyDataBase &) = delete;
    TmyDataBase &operator=(const TmyDataBase &) = delete;

    // Attaches FBDataBase at Location with the account alone and starts
    // FBTransaction. Failures are logged (two lines: "[0000571413]  log:" +
    // step + " " + message, then "[0000000000]  db source:" + Location), never
    // shown. True when connected afterwards; a read transaction that fails to
    // start leaves the module disconnected.
    bool ConnectDatabase(const QString &Location, const QString &User, const QString &Password);

    // A new key of GET_KEY for the kind (1 dictionary entries, 2 deadlines);
    // -1 after a failure, which is reported with place code 79001.
    int GetNewKey(int Kind);

    // IVALUE of the SYSTEMPARAMS row Id; a missing row is inserted with
    // Default. On failure (place code 14221005) the result is Default.
    int GetSystemParam(const QString &Id, int Default);

    // Connection and the read-only transaction of every browse data set
    // (read, wait, read committed; started at connection, never committed).
    fb::Database FBDataBase;
    fb::Transaction FBTransaction;

    // Writes: DBFWorkingSQL in DBFTransaction (the server's defaults: a
    // writable snapshot that waits on locks).
    fb::Transaction DBFTransaction;
    fb::Statement DBFWorkingSQL;

    // Code-built statements (wait, read committed).
    fb::Transaction DBFMySqlTransaction;
    fb::Statement mySQL;
    fb::Transaction DBFMySqlTransaction2;
    fb::Statement mySQL2;

    // Key generator: "SELECT NEWKEY FROM GET_KEY(:GENTYPE);"
    fb::Transaction DBFGetKeyTransaction;
    fb::DataSet DBFGetKey;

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

    // --- browse data sets and operations (uDataBaseSets.cpp) ---
    // --- end browse data sets ---
};

// The one database module of the planner, created by the program block.
extern TmyDataBase *myDataBase;
