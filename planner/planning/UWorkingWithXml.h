#pragma once

#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDataBase.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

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
    // The same from the rows of the whole plan read at once (an export).
    bool ReadEmployeeData(const QString &id, bool withDays,
                          const QHash<QString, TmyDataBase::TPlanExportRow> &rows);
    // Writes FEmployeeData as the employee's plan file.
    bool WriteEmployeeFile(const QString &id);
    // Fills the employee data from an unscrambled plan text.
    bool ParsePlan(const QString &text);

    // Told before each employee (done of total) and once at the end; false
    // stops the run before the next employee.
    using TProgress = std::function<bool(int done, int total)>;

    // One file per employee into the plan folder; true when every file was
    // written. A missing folder (61102) writes nothing; the first file that
    // cannot be written (61101) ends the run.
    bool ExportPlans(const QStringList &ids, const QString &comment, bool addDays, bool checkRange,
                     const TProgress &progress = {});
    // Stores each employee's file, one transaction per employee; true when at
    // least one was stored. An unreadable file (61103) and another year's
    // (61108) are skipped, counted and named; a damaged file (61104), another
    // employee's (61105), one with a day that is no date of the year (61109), a failed
    // store (61114) or a stop by progress ends the run: Stopped() then holds
    // and the employees not yet stored stay as they were.
    bool ImportPlans(const QStringList &ids, const TProgress &progress = {});
    // The employees whose file holds a save counter other than the stored
    // one; files that cannot be used are counted and named in SkippedFiles.
    bool FindChangedPlans(QStringList &ids, const TProgress &progress = {});

    int SkippedCount() const { return FSkippedCount; }
    // Files the last import or scan could not use (names, in order).
    QStringList SkippedFiles() const { return FSkippedFiles; }
    // The same, each with why it was passed over: "a.kxvm (plan roku 2024), ...".
    QString SkippedText() const;
    // The last import ended before its last employee.
    bool Stopped() const { return FStopped; }
    // The last import or scan found the plan folder unreadable, said so
    // (61111) and read no file.
    bool FolderUnreadable() const { return FFolderUnreadable; }
    int StoredCount() const { return FStoredCount; }

    // The path of an employee's plan file in the plan folder.
    QString PlanFilePath(const QString &fileName) const;

    TPlanCommonData FPlanData;
    TEmployeeCommonData FEmployeeData;
    int FIdYear = 0;
    int FSkippedCount = 0;
    QStringList FSkippedFiles;
    QStringList FSkippedReasons;
    bool FStopped = false;
    bool FFolderUnreadable = false;
    int FStoredCount = 0;

private:
    enum class TFileCheck { Usable, Unreadable, Damaged, OtherEmployee, OtherYear, BadDay };
    // Reads, unscrambles and checks one employee's file into FEmployeeData;
    // detail names the year or day found for the messages.
    TFileCheck ReadPlanFile(const QString &id, const QString &path, QString &detail);
    // False, with one message, when the plan folder cannot be searched: a
    // run then reads no file rather than failing once per employee.
    bool CheckPlanFolder();
    // Why a file was passed over, in a few words.
    QString SkipReason(TFileCheck check, const QString &detail) const;
    void Skip(const QString &fileName, const QString &reason);
    // Message 61108: what the file holds instead of the plan's year.
    QString OtherYearMessage(const QString &path, const QString &found) const;
};
