#pragma once

#include <QString>

// Plain values of one row each, as the record dialogs collect them and the
// database module reads and writes them (TmyDataBase).

// An EMPLOYEES row.
struct TEmployeeRecord
{
    QString IdEmployee;          // register number, the key (20 characters)
    QString Surname;
    QString Name;
    static constexpr int NoTeam = -1;
    int IdDicUnit = NoTeam;      // team (DICTIONARY key); NoTeam = none, stored as -1
    QString Email;
    QString FileName;            // plan-file name without extension
    QString Pwd;                 // as stored (a hash, or clear text of an old database)
    QString Act = QStringLiteral("T");   // "T" active, "N" dismissed
};

// A SCHEDULER row (a deadline).
struct TDeadlineRecord
{
    int IdTerm = 0;              // the key, from GET_KEY kind 2
    int IdDicClass = 0;          // kind of deadline (DICTIONARY key); 0 = none, stored as NULL
    int DateSince = 0;           // integer date yyyymmdd
    QString IdEmployee;          // empty = no employee, stored as NULL
    QString Description;
    QString Other;
    QString Act = QStringLiteral("T");
};

// One row of the deadline list: the deadline with the names it points at.
struct TTermRow
{
    TDeadlineRecord Term;        // Term.DateSince is 0 when none is stored
    bool DateStored = true;      // false: DATESINCE is NULL
    QString ClassName;           // the kind's DESCRIPTION; empty for none
    QString Employee;            // "SURNAME NAME (IDEMPLOYEE)"; empty for none
};

// An employee as a list of choice names him: "SURNAME NAME (IDEMPLOYEE)", or
// "NAME SURNAME (IDEMPLOYEE)" in the plan's own lists.
struct TEmployeeChoice
{
    QString IdEmployee;
    QString Employee;
};

// A DICTIONARY row.
struct TDictionaryEntry
{
    int IdDictionary = 0;        // the key, from GET_KEY kind 1
    QString IdType;              // kind of dictionary, e.g. "ZESPO"
    QString Description;
    QString Additional1;
    QString Additional2;
};

// An EMPLOYEESSETTINGS row: one employee's entitlement in one plan year.
struct TEntitlementRecord
{
    int IdYear = 0;
    QString IdEmployee;
    int LastYearDays = 0;
    int ThisYearDays = 0;
    int NursingDays = 0;
    int MaternityDays = 0;
    int UnpaidDays = 0;
    int SickDays = 0;
    int OtherDays = 0;
    QString OtherDescr;
    int CheckSum = 0;            // save counter of the plan file
};
