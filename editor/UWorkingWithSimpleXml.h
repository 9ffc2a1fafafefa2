#pragma once

#include "planfile/uPlanFileCommon.h"

#include <QString>
#include <QStringList>

// Day counts beyond this are no plan's and would overflow the calendar's sums.
inline constexpr int kMaxDayCount = 1'000'000;

// The plan editor's view of the plan as a whole.
struct TPlanCommonData
{
    int IdYear = 0;
    QString FileName;        // path of the opened file, set after a successful load
    bool CheckRange = true;  // the limit rule applies
    QString Comment;
    QStringList FreeDays;    // days off, integer dates as decimal text
};

// One plan file, from its load to its save.
class TWorkingWithSingleXML
{
public:
    TWorkingWithSingleXML() = default;
    virtual ~TWorkingWithSingleXML() = default;

    // Reads, unscrambles and parses the file; shows the failure and returns
    // false when it cannot. The file is never changed.
    bool LoadPlan(const QString &path);
    // Writes the plan back to the opened file with the save counter plus one.
    bool SavePlan();
    // Fills the object from an unscrambled tag text; true when every required
    // element was read.
    bool ParsePlan(const QString &text);
    // The tag text SavePlan writes.
    QString BuildPlanText() const;

    TPlanCommonData FPlanData;
    TEmployeeCommonData FEmployeeData;

private:
    // The path as given and the file it named when it was read: a save goes
    // to the file that was read, even when the given name is a link to it.
    QString FLoadedPath;
    QString FReadPath;
};
