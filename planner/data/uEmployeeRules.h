#pragma once

#include "planner/data/uRecords.h"

#include <QString>

// The rules every employee row meets before it is stored, wherever it comes
// from (the employee dialog, the sheet import). The database enforces only
// the key; a plan file is written under FILENAME, so that must be one safe
// path component.

// Longest texts the employee dialog accepts.
namespace employeelimits {
inline constexpr int Number = 20;
inline constexpr int Surname = 50;
inline constexpr int Name = 30;
inline constexpr int Email = 100;
inline constexpr int Password = 13;   // a typed password; the stored hash is longer
inline constexpr int FileName = 200;
} // namespace employeelimits

enum class TEmployeeProblem {
    None,
    NumberBlank,
    NumberQuote,        // a '"' would break the plan file's tags
    NumberTooLong,
    SurnameBlank,
    SurnameTooLong,
    NameTooLong,
    EmailTooLong,
    PasswordBlank,
    PasswordCodePage,   // letters Windows-1250 lacks
    PasswordTooLong,
    FileNameBlank,
    FileNameTooLong,
    FileNameUnusable,   // not one safe component, or no such file can be made
};

// Checks the record's fields in the order above; typedPassword is the clear
// password given for the row (empty when the stored one is kept, which
// passes unless passwordRequired).
TEmployeeProblem CheckEmployeeRecord(const TEmployeeRecord &record, const QString &typedPassword,
                                     bool passwordRequired);

// The remark of a problem, as the import shows it in its grid; empty for None.
QString EmployeeProblemText(TEmployeeProblem problem);

// The register number as the database compares it (trailing blanks do not
// count), for finding duplicates before the database does.
QString EmployeeNumberKey(const QString &number);
