// The run-level operations of the planner's plan files: export, import and
// the changed-plan scan.

#include "planner/planning/UWorkingWithXml.h"

#include "dates/uDefinicje.h"
#include "foundation/uKXTools.h"
#include "planfile/uSimpleXMLParser.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"

#include <QHash>
#include <QSet>

namespace {

// A DAY value as the planner stores it: eight digits of a real date of year.
bool DayOfYearText(const QString &text, int year, int &day)
{
    if (text.size() != 8 || !planfile::ParseWholeNumber(text, day) || text.front() == u'+' || text.front() == u'-')
        return false;
    return IntDateYear(day) == year && QDate(year, IntDateMonth(day), IntDateDay(day)).isValid();
}

// The days in file order, each once.
QList<int> Unique(const QList<int> &days)
{
    QList<int> out;
    QSet<int> seen;
    for (int d : days)
        if (!seen.contains(d)) {
            seen.insert(d);
            out.append(d);
        }
    return out;
}

} // namespace

bool TWorkingWithXML::ExportPlans(const QStringList &ids, const QString &comment, bool addDays, bool checkRange,
                                  const TProgress &progress)
{
    FStopped = false;
    ReadPlanData(comment, checkRange);
    if (!DirExists(TKXTools::RemoveTrailingBackslash(FPlanData.PlanDir))) {
        ShowError(QStringLiteral("Niepoprawna ścieżka zapisu generowanych planów. Sprawdź dostępność ścieżki: ")
                      + FPlanData.PlanDir,
                  false, 61102);
        return false;
    }
    // The plan's rows are read once; an employee at a time would cost four
    // queries per file.
    QHash<QString, TmyDataBase::TPlanExportRow> rows;
    if (!myDataBase->ReadPlanExportRows(FIdYear, addDays, rows))
        return false;
    const int total = int(ids.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            FStopped = true;
            return false;
        }
        if (!ReadEmployeeData(ids.at(i), addDays, rows) || !WriteEmployeeFile(ids.at(i)))
            return false;
    }
    if (progress)
        progress(total, total);
    return true;
}

TWorkingWithXML::TFileCheck TWorkingWithXML::ReadPlanFile(const QString &id, const QString &path, QString &detail)
{
    detail.clear();
    QByteArray bytes;
    if (!TKXTools::LoadStringFromFile(bytes, path))
        return TFileCheck::Unreadable;
    const QString text = planfile::UnscramblePlanText(bytes);
    if (!ParsePlan(text))
        return TFileCheck::Damaged;
    if (FEmployeeData.IdEmployee != id)
        return TFileCheck::OtherEmployee;
    // Plans copied from an earlier year share its folder: last year's file
    // must never pass for this year's.
    TSimpleXMLParser parser;
    parser.SetText(text);
    int year = 0;
    if (!parser.ReadValue(QStringLiteral("IDYEAR"), detail) || !planfile::ParseWholeNumber(detail, year)
        || year != FIdYear)
        return TFileCheck::OtherYear;
    for (const QStringList *list : {&FEmployeeData.SelectedDays, &FEmployeeData.UnchangeableDays})
        for (const QString &d : *list) {
            int day = 0;
            if (!DayOfYearText(d, FIdYear, day)) {
                detail = d;
                return TFileCheck::BadDay;
            }
        }
    return TFileCheck::Usable;
}

bool TWorkingWithXML::ImportPlans(const QStringList &ids, const TProgress &progress)
{
    FSkippedCount = 0;
    FSkippedFiles.clear();
    FStoredCount = 0;
    FStopped = false;
    bool result = false;

    int status = 0;
    QList<TmyDataBase::TPlanFileEntry> entries;
    if (!myDataBase->ReadPlanRow(FIdYear, status, FPlanData.PlanDir)
        || !myDataBase->ReadPlanFileEntries(FIdYear, entries)) {
        FStopped = !ids.isEmpty();
        return false;
    }
    QHash<QString, TmyDataBase::TPlanFileEntry> byId;
    for (const auto &e : entries)
        if (!byId.contains(e.IdEmployee))
            byId.insert(e.IdEmployee, e);

    const int total = int(ids.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            FStopped = true;
            break;
        }
        const QString &id = ids.at(i);
        const auto entry = byId.constFind(id);
        const QString fileName = entry == byId.constEnd() ? QString() : entry->FileName;
        const QString path = PlanFilePath(fileName);
        QString detail;
        const TFileCheck check = IsSafeFileNameComponent(fileName) ? ReadPlanFile(id, path, detail)
                                                                    : TFileCheck::Unreadable;
        switch (check) {
        case TFileCheck::Unreadable:
            ShowError(QStringLiteral("Nie powiodła się próba odczytu pliku ") + path
                          + QStringLiteral(". Plik jest niedostępny lub zablokowany. Plan ten zostanie pominięty. "
                                           "Dalszy import będzie mimo to kontynuowany"),
                      false, 61103);
            ++FSkippedCount;
            FSkippedFiles << path;
            continue;
        case TFileCheck::Damaged:
            ShowError(QStringLiteral("Pojawił się błąd podczas próby wczytywania planu. Plik planu jest niepoprawny "
                                     "lub został uszkodzony."),
                      false, 61104);
            break;
        case TFileCheck::OtherEmployee:
            ShowError(QStringLiteral("Plik planu zawiera niepoprawne dane."), false, 61105);
            break;
        case TFileCheck::OtherYear:
            ShowError(QStringLiteral("Plik planu ") + path + QStringLiteral(" dotyczy roku ") + detail
                          + QStringLiteral(", a nie roku planu ") + QString::number(FIdYear)
                          + QStringLiteral(". Plan ten nie zostanie wczytany."),
                      false, 61108);
            break;
        case TFileCheck::BadDay:
            ShowError(QStringLiteral("Plik planu ") + path + QStringLiteral(" zawiera dzień ") + detail
                          + QStringLiteral(", który nie jest datą roku ") + QString::number(FIdYear)
                          + QStringLiteral(". Plan ten nie zostanie wczytany."),
                      false, 61109);
            break;
        case TFileCheck::Usable: {
            QList<int> chosen;
            QList<int> fixed;
            for (const QString &d : FEmployeeData.SelectedDays)
                chosen << d.toInt();
            for (const QString &d : FEmployeeData.UnchangeableDays)
                fixed << d.toInt();
            if (myDataBase->StoreImportedPlan(FIdYear, id, Unique(chosen), Unique(fixed), FEmployeeData.CheckSum)) {
                result = true;
                ++FStoredCount;
                continue;
            }
            break;
        }
        }
        // Every case that reaches here ends the run.
        FStopped = true;
        break;
    }
    if (progress && !FStopped)
        progress(total, total);
    return result;
}

bool TWorkingWithXML::FindChangedPlans(QStringList &ids, const TProgress &progress)
{
    ids.clear();
    FSkippedCount = 0;
    FSkippedFiles.clear();
    FStopped = false;

    int status = 0;
    QList<TmyDataBase::TPlanFileEntry> entries;
    if (!myDataBase->ReadPlanRow(FIdYear, status, FPlanData.PlanDir)
        || !myDataBase->ReadPlanFileEntries(FIdYear, entries))
        return false;
    const int total = int(entries.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            FStopped = true;
            break;
        }
        const TmyDataBase::TPlanFileEntry &e = entries.at(i);
        QString detail;
        const TFileCheck check = IsSafeFileNameComponent(e.FileName)
                                     ? ReadPlanFile(e.IdEmployee, PlanFilePath(e.FileName), detail)
                                     : TFileCheck::Unreadable;
        if (check != TFileCheck::Usable) {
            ++FSkippedCount;
            FSkippedFiles << e.FileName + QStringLiteral(".kxvm");
            continue;
        }
        if (FEmployeeData.CheckSum != e.CheckSum)
            ids << e.IdEmployee;
    }
    if (progress && !FStopped)
        progress(total, total);
    return !ids.isEmpty();
}
