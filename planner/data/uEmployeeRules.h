#pragma once

#include "planner/data/uRecords.h"

#include <QList>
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
    NumberControl,      // control characters travel into plan files, sheets and mail
    NumberCodePage,     // letters Windows-1250 lacks would be stored as "?"
    NumberTooLong,
    SurnameBlank,
    SurnameControl,
    SurnameFormula,     // a sheet program would take the exported cell for a formula
    SurnameCodePage,
    SurnameTooLong,
    NameControl,
    NameFormula,
    NameCodePage,
    NameTooLong,
    EmailControl,
    EmailFormula,
    EmailCodePage,
    EmailTooLong,
    PasswordBlank,
    PasswordControl,
    PasswordCodePage,   // letters Windows-1250 lacks
    PasswordTooLong,
    FileNameBlank,
    FileNameTooLong,
    FileNameCodePage,
    FileNameUnusable,   // not one safe component, or no such file can be made
};

// The first problem of each field, the fields in the order above;
// typedPassword is the clear password given for the row (empty when the
// stored one is kept, which passes unless passwordRequired).
QList<TEmployeeProblem> EmployeeRecordProblems(const TEmployeeRecord &record, const QString &typedPassword,
                                               bool passwordRequired);

// The first of them, None when the record may be stored.
TEmployeeProblem CheckEmployeeRecord(const TEmployeeRecord &record, const QString &typedPassword,
                                     bool passwordRequired);

// What is wrong with one text of an employee, the first of: a control
// character, a letter Windows-1250 lacks. The record check and the employee
// dialog both judge each text by it.
enum class TEmployeeTextFault { None, Control, CodePage };
TEmployeeTextFault CheckEmployeeText(const QString &text);

// True when a sheet program would read the text as a formula: its first
// character after leading blanks is "=", "+", "-" or "@" (a tab or a carriage
// return is a control character, refused anyway).
bool LooksLikeFormula(const QString &text);

// The remark of a problem, as the import shows it in its grid; empty for None.
QString EmployeeProblemText(TEmployeeProblem problem);

// True when the text holds a control character (below 0x20, 0x7F, or
// 0x80..0x9F); none of them belongs in an employee's data.
bool HasControlCharacter(const QString &text);

// A text as the database compares it: trailing blanks do not count.
QString TextAsCompared(const QString &text);

// The register number as duplicates are judged before the database sees
// them: without blanks at either end, as the employee dialog takes a number
// (a stored " 42" and a new "42" are the same employee to a clerk).
QString EmployeeNumberKey(const QString &number);
