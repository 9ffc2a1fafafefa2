/*
 * Moves one employee's plan between the database, memory and a plan file. Plan-wide values are
 * collected in FPlanData and one employee's in FEmployeeData, and writing combines the two into a
 * scrambled text. ReadPlanData therefore has to run before a file is written, since the target
 * folder, days off, comment and limit flag come from it. FEmployeeData is reused for each
 * employee, so a write may only follow a successful read for the same id.
 */
#include "planner/planning/UWorkingWithXml.h"

#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "foundation/uKXTools.h"
#include "planner/ui/uErrorBox.h"

#include <QDate>

namespace {
// A stored value that is no real date of the plan year never goes into a
// file: the import would refuse the file on its way back.
void AppendDayOfYear(QStringList &days, int value, int year)
{
    // Dates are whole numbers in the form yyyymmdd. For 20240229 the parts are 2024, 2 and 29,
    // which is kept in a 2024 plan; 20230229 is dropped in a 2023 plan because that year has no
    // such day.
    if (value / 10000 == year && QDate(year, value / 100 % 100, value % 100).isValid())
        days.append(QString::number(value));
}
} // namespace

TWorkingWithXML::TWorkingWithXML(int year) : FIdYear(year)
{
}

// Clears the folder and the days off first, so a plan that is not found, or a read that fails,
// leaves them empty instead of keeping those of an earlier call. The result says nothing about
// success; ExportPlans tests the folder itself.
bool TWorkingWithXML::ReadPlanData(const QString &comment, bool checkRange)
{
    FPlanData.CheckRange = checkRange;
    FPlanData.Comment = comment;
    FPlanData.FreeDays.clear();
    FPlanData.PlanDir.clear();
    try {
        // A failed read has been reported by the read itself.
        QList<TmyDataBase::TPlanRow> plans;
        myDataBase->ReadPlans(plans);
        for (const TmyDataBase::TPlanRow &plan : plans)
            if (plan.Year == FIdYear) {
                FPlanData.PlanDir = plan.PlanDir;
                break;
            }
        QList<int> freeDays;
        myDataBase->ReadFreeDays(FIdYear, freeDays);
        for (int day : freeDays)
            FPlanData.FreeDays.append(QString::number(day));
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 61107);
    }
    return true;
}

// Needs both the employee's row in this year's plan and the row in the register. After false,
// FEmployeeData may mix the new id with the previous employee's name, file name and password, so
// it must not be written.
bool TWorkingWithXML::ReadEmployeeData(const QString &id, bool withDays)
{
    TEmployeeCommonData &e = FEmployeeData;
    e.IdEmployee = id;
    e.SelectedDays.clear();
    e.UnchangeableDays.clear();
    try {
        std::optional<TmyDataBase::TPlanEmployee> settings;
        myDataBase->ReadPlanEmployee(FIdYear, id, settings);
        // Stays true only if both reads find a row; the second read is skipped when the first
        // finds none.
        bool found = settings.has_value();
        if (found) {
            e.CheckSum = settings->CheckSum;
            e.LastYearDays = settings->LastYearDays;
            e.ThisYearDays = settings->ThisYearDays;
            e.Name = settings->Name;
            e.Surname = settings->Surname;
        }
        // Another row's file name and password must never stand in for a
        // missing employee's. One row is read, not the whole register: an
        // export runs this for hundreds of employees.
        std::optional<TEmployeeRecord> reg;
        if (found) {
            myDataBase->ReadEmployee(id, reg, 61107);
            found = reg.has_value();
        }
        if (!found) {
            ShowError(QStringLiteral("Nie odnaleziono danych pracownika ") + id
                          + QStringLiteral(" w planie urlopowym. Plan dla tego pracownika nie zostanie wygenerowany."),
                      false, 61106);
            return false;
        }
        e.FileName = reg->FileName;
        e.Password = reg->Pwd;

        if (withDays) {
            QList<int> days;
            myDataBase->ReadChosenDays(FIdYear, id, days);
            for (int day : days)
                AppendDayOfYear(e.SelectedDays, day, FIdYear);
            myDataBase->ReadFixedDays(FIdYear, id, days);
            for (int day : days)
                AppendDayOfYear(e.UnchangeableDays, day, FIdYear);
        }
    } catch (const fb::Error &err) {
        ShowError(err.message(), true, 61107);
        return false;
    }
    return true;
}

QString TWorkingWithXML::PlanFilePath(const QString &fileName) const
{
    return TKXTools::RemoveTrailingBackslash(FPlanData.PlanDir) + u'/' + fileName + QStringLiteral(".kxvm");
}

bool TWorkingWithXML::WritePlanFile(const QString &id, bool withDays)
{
    // Stopping here keeps a half-filled FEmployeeData out of the file.
    if (!ReadEmployeeData(id, withDays))
        return false;
    return WriteEmployeeFile(id);
}

// Makes no query: everything comes from rows, which ExportPlans fills once for the whole run. The
// lookup comes before any assignment, so an unknown id leaves FEmployeeData entirely as the
// previous employee's, and the caller must stop on false.
bool TWorkingWithXML::ReadEmployeeData(const QString &id, bool withDays,
                                       const QHash<QString, TmyDataBase::TPlanExportRow> &rows)
{
    const auto it = rows.constFind(id);
    if (it == rows.constEnd()) {
        ShowError(QStringLiteral("Nie odnaleziono danych pracownika ") + id
                      + QStringLiteral(" w planie urlopowym. Plan dla tego pracownika nie zostanie wygenerowany."),
                  false, 61106);
        return false;
    }
    TEmployeeCommonData &e = FEmployeeData;
    e.IdEmployee = id;
    e.SelectedDays.clear();
    e.UnchangeableDays.clear();
    e.CheckSum = it->CheckSum;
    e.LastYearDays = it->LastYearDays;
    e.ThisYearDays = it->ThisYearDays;
    e.Name = it->Name;
    e.Surname = it->Surname;
    e.FileName = it->FileName;
    e.Password = it->Pwd;
    // Both lists were emptied above, so without withDays the file carries no chosen or
    // unchangeable days.
    if (withDays) {
        for (int d : it->SelectedDays)
            AppendDayOfYear(e.SelectedDays, d, FIdYear);
        for (int d : it->FixedDays)
            AppendDayOfYear(e.UnchangeableDays, d, FIdYear);
    }
    return true;
}

// Takes the contents from FEmployeeData; id serves only the message about a bad file name. Both
// failures show their own message, so callers just pass the false on.
bool TWorkingWithXML::WriteEmployeeFile(const QString &id)
{
    // Without a name of its own the file would land on another employee's
    // or outside the plan folder.
    if (!IsSafeFileNameComponent(FEmployeeData.FileName)) {
        ShowError(QStringLiteral("Pracownik ") + id
                      + QStringLiteral(" nie ma poprawnej nazwy pliku planu. Plan dla tego pracownika nie zostanie "
                                       "wygenerowany."),
                  false, 61110);
        return false;
    }
    // The stored counter goes into the file unchanged. FindChangedPlans later compares the two, so
    // a file that still holds the exported counter is not listed as changed while the database
    // keeps the same value.
    const QString text = planfile::BuildPlanText(FIdYear, FEmployeeData, FEmployeeData.CheckSum,
                                                 FPlanData.FreeDays, FPlanData.Comment, FPlanData.CheckRange);
    const QString path = PlanFilePath(FEmployeeData.FileName);
    // Written beside the old file and exchanged with it: a failed write keeps
    // the employee's previous plan.
    if (planfile::SavePlanFile(planfile::ScramblePlanText(text), path))
        return true;
    ShowError(QStringLiteral("Zapis do pliku nie powiódł się. Katalog jest niedostępny lub zablokowany przez inny "
                             "program / użytkownika. Sprawdź dostępność ścieżki: ")
                  + path,
              false, 61101);
    return false;
}

// Overwrites the shared FEmployeeData, so its values have to be used before the next file is
// parsed.
bool TWorkingWithXML::ParsePlan(const QString &text)
{
    return planfile::ParsePlannerPlan(text, FEmployeeData);
}
