/*
 * Makes plan files for the editor tests and reads them back. A PlanSpec, usually samplePlan with a
 * few fields altered, becomes plain text in planText, and writePlan scrambles that text and saves
 * it. fileText goes the other way, from bytes on disk to plain text.
 */
#pragma once

#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/uKXTools.h"
#include "planfile/uPlanFileCommon.h"
#include "velmora_config.h"

#include <QFile>

// A plan file as the planner writes it.
struct PlanSpec
{
    int year = 2025;
    TEmployeeCommonData employee;
    QStringList freeDays;
    QString comment;
    bool checkRange = true;
};

// The salt is fixed, so the same password gives the same hash on each call.
inline QString quickHash(const QString &password)
{
    // Few iterations keep the tests fast; the format is the stored one.
    return pwdhash::MakeWithSalt(password, QByteArray("0123456789abcdef"), 1000);
}

// The numbers are tied together: 4 + 26 days less 3 chosen leaves 27, and 8 July is both chosen
// and unchangeable.
inline PlanSpec samplePlan()
{
    PlanSpec p;
    p.employee.IdEmployee = QStringLiteral("0042");
    p.employee.Name = QString::fromUtf8("Łucja");
    p.employee.Surname = QString::fromUtf8("Źdźbło-Wąsowska");
    p.employee.Password = quickHash(QStringLiteral("Tajne1"));
    p.employee.LastYearDays = 4;
    p.employee.ThisYearDays = 26;
    p.employee.CheckSum = 7;
    p.employee.SelectedDays = {QStringLiteral("20250707"), QStringLiteral("20250708"), QStringLiteral("20250709")};
    p.employee.UnchangeableDays = {QStringLiteral("20250708")};
    p.freeDays = {QStringLiteral("20250101"), QStringLiteral("20250106"), QStringLiteral("20251225")};
    return p;
}

inline QString planText(const PlanSpec &p)
{
    return planfile::BuildPlanText(p.year, p.employee, p.employee.CheckSum, p.freeDays, p.comment, p.checkRange);
}

inline bool writePlan(const QString &path, const PlanSpec &p)
{
    return TKXTools::SaveStringToFile(planfile::ScramblePlanText(planText(p)), path);
}

// Takes the text as given, so a test can store content that BuildPlanText would not produce.
inline bool writeRaw(const QString &path, const QString &text)
{
    return TKXTools::SaveStringToFile(planfile::ScramblePlanText(text), path);
}

// An unopened file and an empty one both give an empty array.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline QString fileText(const QString &path)
{
    return planfile::UnscramblePlanText(fileBytes(path));
}
