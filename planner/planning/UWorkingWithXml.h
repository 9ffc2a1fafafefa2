#pragma once

#include "planfile/uPlanFileCommon.h"

#include <QString>
#include <QStringList>

// The planner's view of the plan as a whole, as its plan files carry it.
struct TPlanCommonData
{
    QString PlanDir;         // PLANDIR of the plan
    bool CheckRange = false; // the limit rule applies in the editor
    QString Comment;
    QStringList FreeDays;    // the year's days off, integer dates as decimal text
};

// Plan files on the planner's side: one object serves one run (an export, an
// import or a scan) of one plan year.
class TWorkingWithXML
{
public:
    explicit TWorkingWithXML(int year);
    virtual ~TWorkingWithXML() = default;

    // The plan's folder, days off, comment and limit flag. Always true.
    bool ReadPlanData(const QString &comment, bool checkRange);
    // One employee of the plan, with the stored chosen and unchangeable days
    // (days off left out) when withDays is set. False, with a message, when
    // the employee is not in the plan or not in the register.
    bool ReadEmployeeData(const QString &id, bool withDays);
    // Writes the employee's plan file into the plan folder; true when written.
    bool WritePlanFile(const QString &id, bool withDays);
    // Fills the employee data from an unscrambled plan text.
    bool ParsePlan(const QString &text);

    int SkippedCount() const { return FSkippedCount; }

    // The path of an employee's plan file in the plan folder.
    QString PlanFilePath(const QString &fileName) const;

    TPlanCommonData FPlanData;
    TEmployeeCommonData FEmployeeData;
    int FIdYear = 0;
    int FSkippedCount = 0;
};
