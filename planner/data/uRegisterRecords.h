#pragma once

#include <QString>

// One row of EMPLOYEES as the register writes it. Pwd is the value to store
// (a password hash, or the stored value kept as it was).
struct TEmployeeRecord
{
    QString Id;
    QString Surname;
    QString Name;
    QString Email;
    int UnitId = -1;          // DICTIONARY key of the team; -1 = none
    QString FileName;
    QString Pwd;
    bool Dismissed = false;   // ACT 'N'
};

// One row of SCHEDULER.
struct TDeadlineRecord
{
    int KindId = 0;           // DICTIONARY key of kind TERMT; 0 = none
    int Date = 0;             // TIntDate; 0 = none
    QString EmployeeId;       // empty = none
    QString Description;
    QString Other;
    bool Active = true;
};

// One DICTIONARY entry.
struct TDictionaryEntryRecord
{
    QString IdType;
    QString Description;
    QString Additional1;
};
