#pragma once

#include "foundation/KXSafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One employee's part of a plan file; the planner and the plan editor share it.
struct TEmployeeCommonData
{
    QString IdEmployee;
    QString Name;
    QString Surname;
    QString FileName;      // the employee's plan-file name (planner only)
    QString Password;      // as stored for the employee (a password hash)
    int ThisYearDays = 0;
    int LastYearDays = 0;
    int CheckSum = 0;      // save counter
    QStringList SelectedDays;      // integer dates as decimal text
    QStringList UnchangeableDays;
};

namespace planfile {

// The whole tag text of a plan file, every element in its fixed order.
// checkSum is the value to write (the editor passes its counter plus one).
QString BuildPlanText(int idYear, const TEmployeeCommonData &employee, qint64 checkSum,
                      const QStringList &freeDays, const QString &comment, bool checkRange);

// The planner's reading of a plan file handed back by an employee: the
// employee, the save counter and the chosen and unchangeable days. Password
// and FileName are emptied, the counts set to 0. True when IDEMPLOYEE, NAME,
// SURNAME, a numeric CHECKSUM and SELECTEDDAYS were read; CheckSum changes
// only when its value is a number.
bool ParsePlannerPlan(const QString &text, TEmployeeCommonData &employee);

// File bytes from tag text and back: Windows-1250, scrambled whole with the
// system stream key.
QByteArray ScramblePlanText(const QString &text);
QString UnscramblePlanText(const QByteArray &bytes);

// Replaces the file at path with bytes: written beside it and renamed over
// the name, so that a failed write (full disk, size limit, no access) leaves
// the old file as it was and a link planted under the name is replaced, never
// written through.
bool SavePlanFile(const QByteArray &bytes, const QString &path);

// Reads a plan file whole: only a regular file of at most the plan-file
// limit, opened without waiting; links refused when the name is the
// program's own making.
kxfile::TReadResult LoadPlanFile(const QString &path, kxfile::TLinks links, QByteArray &bytes);

// A plain decimal whole number that fits an int: optional sign, digits only.
bool ParseWholeNumber(QStringView text, int &value);

// A DAY value as the planner writes it: eight digits giving a real date of
// the year. Both programs refuse a plan holding any other.
bool IsDayOfYear(QStringView text, int year, int *day = nullptr);

} // namespace planfile
