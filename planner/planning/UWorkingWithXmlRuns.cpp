// The run-level operations of the planner's plan files: export, import and
// the changed-plan scan.

#include "planner/planning/UWorkingWithXml.h"

#include "dates/uDefinicje.h"
#include "foundation/KXSafeFile.h"
#include "foundation/uKXTools.h"
#include "planfile/uSimpleXMLParser.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/ui/uErrorBox.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <unistd.h>

namespace {

// The days in file order, each once.
QList<int> Unique(const QList<int> &days)
{
    // The set only answers whether a day was seen; the order comes from the list. 20240105,
    // 20240108, 20240105 becomes 20240105, 20240108.
    QList<int> out;
    QSet<int> seen;
    for (int d : days)
        if (!seen.contains(d)) {
            seen.insert(d);
            out.append(d);
        }
    return out;
}

// The plan's folder and its employees' files; false when the plan is gone or
// cannot be read (a failure has been reported).
bool readPlanFiles(int year, QString &planDir, QList<TmyDataBase::TPlanFileEntry> &entries)
{
    // A failed query and a plan that does not exist both end here with an empty folder, so a
    // folder left from an earlier run cannot be used by mistake.
    std::optional<TmyDataBase::TPlanRow> plan;
    if (!myDataBase->ReadPlanRow(year, plan) || !plan) {
        planDir.clear();
        return false;
    }
    planDir = plan->PlanDir;
    return myDataBase->ReadPlanFileEntries(year, entries).IsDone();
}

} // namespace

// Writes the files in the order of ids and ends at the first failure; files written before that
// stay in the folder. Stopped() becomes true only when progress ends the run, not after a failed
// read or write. An empty ids list still needs an existing folder and readable rows, and then
// returns true.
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
    // A run killed part-way left its temporary file behind; nothing else
    // ever removes it.
    kxfile::RemoveStaleTemporaryFiles(TKXTools::RemoveTrailingBackslash(FPlanData.PlanDir));
    // The plan's rows are read once; an employee at a time would cost four
    // queries per file.
    QHash<QString, TmyDataBase::TPlanExportRow> rows;
    if (!myDataBase->ReadPlanExportRows(FIdYear, addDays, rows))
        return false;
    const int total = int(ids.size());
    // Declared outside the loop so that one object spans every write of the run; it is destroyed
    // on each way out, early returns included.
    const kxfile::FolderSyncBatch folderSync;
    for (int i = 0; i < total; ++i) {
        // Asked before employee i is touched, so a stop falls between two files. With three
        // employees the calls are (0, 3), (1, 3), (2, 3) and finally (3, 3).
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

// The order of the checks decides which result is reported when several things are wrong. A file
// with both another employee's id and another year gives OtherEmployee, which ends an import,
// while OtherYear alone is only skipped. After any result but Usable, FEmployeeData may hold data
// from the rejected file and must not be stored.
TWorkingWithXML::TFileCheck TWorkingWithXML::ReadPlanFile(const QString &id, const QString &path, QString &detail)
{
    detail.clear();
    QByteArray bytes;
    // The plan folder is open to every employee: a link, a pipe or a huge
    // file under an employee's name is refused without being read.
    const kxfile::TReadResult read = planfile::LoadPlanFile(path, kxfile::TLinks::Refuse, bytes);
    if (!read.Ok()) {
        detail = read.Reason;
        return TFileCheck::Unreadable;
    }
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
    // The tests run left to right: the value must be present, be a whole number and equal the plan
    // year. detail keeps the text that was read, from which OtherYearMessage and SkipReason build
    // their wording.
    if (!parser.ReadValue(QStringLiteral("IDYEAR"), detail) || !planfile::ParseWholeNumber(detail, year)
        || year != FIdYear)
        return TFileCheck::OtherYear;
    // Both lists must pass in full, and the first bad day ends the check with that day in detail.
    // ImportPlans relies on this when it converts the days to numbers without testing them again.
    for (const QStringList *list : {&FEmployeeData.SelectedDays, &FEmployeeData.UnchangeableDays})
        for (const QString &d : *list) {
            int day = 0;
            if (!planfile::IsDayOfYear(d, FIdYear, &day)) {
                detail = d;
                return TFileCheck::BadDay;
            }
        }
    return TFileCheck::Usable;
}

// Chooses between three wordings: a whole number is named as the year the file belongs to, other
// text is quoted as found, and a value with nothing to show is reported as a missing year.
QString TWorkingWithXML::OtherYearMessage(const QString &path, const QString &found) const
{
    const QString tail = QStringLiteral(". Plan ten nie zostanie wczytany.");
    int year = 0;
    if (planfile::ParseWholeNumber(found, year))
        return QStringLiteral("Plik planu ") + path + QStringLiteral(" dotyczy roku ") + QString::number(year)
               + QStringLiteral(", a nie roku planu ") + QString::number(FIdYear) + tail;
    const QString shown = TKXTools::ShownValue(found);
    if (shown.isEmpty())
        return QStringLiteral("Plik planu ") + path
               + QStringLiteral(" nie podaje roku, którego dotyczy, więc nie może być planem roku ")
               + QString::number(FIdYear) + tail;
    return QStringLiteral("Plik planu ") + path + QStringLiteral(" zamiast roku podaje „") + shown
           + QStringLiteral("”, więc nie może być planem roku ") + QString::number(FIdYear) + tail;
}

// Sets FPlanData.PlanDir against the file system, so readPlanFiles must have filled it first.
// Callers skip this check when they have no employee to process, so an empty run gives no folder
// message.
bool TWorkingWithXML::CheckPlanFolder()
{
    FFolderUnreadable = false;
    const QString folder = TKXTools::RemoveTrailingBackslash(FPlanData.PlanDir);
    // A folder that cannot be searched holds no file that can be read.
    if (DirExists(folder) && ::access(QFile::encodeName(folder).constData(), X_OK) == 0)
        return true;
    FFolderUnreadable = true;
    FStopped = true;
    ShowError(QStringLiteral("Niepoprawna ścieżka odczytu planów urlopowych. Katalog planów nie istnieje lub jest "
                             "niedostępny. Sprawdź dostępność ścieżki: ")
                  + FPlanData.PlanDir,
              false, 61111);
    return false;
}

// The counter and both lists grow together here, so entry i of the reasons belongs to entry i of
// the files. Adding to one alone would pair names with the wrong reasons in SkippedText.
void TWorkingWithXML::Skip(const QString &fileName, const QString &reason)
{
    ++FSkippedCount;
    FSkippedFiles << fileName + QStringLiteral(".kxvm");
    FSkippedReasons << reason;
}

QString TWorkingWithXML::SkippedText() const
{
    QStringList parts;
    // A file without a reason is shown by name alone: a.kxvm with a reason and b.kxvm without one
    // give "a.kxvm (plik innego pracownika), b.kxvm".
    for (qsizetype i = 0; i < FSkippedFiles.size(); ++i)
        parts << (FSkippedReasons.value(i).isEmpty() ? FSkippedFiles.at(i)
                                                     : FSkippedFiles.at(i) + QStringLiteral(" (")
                                                           + FSkippedReasons.at(i) + u')');
    return parts.join(QStringLiteral(", "));
}

// ImportPlans asks only for Unreadable and OtherYear, because its other failures end the run.
// FindChangedPlans passes over every unusable file and so needs the remaining texts as well.
QString TWorkingWithXML::SkipReason(TFileCheck check, const QString &detail) const
{
    switch (check) {
    case TFileCheck::Unreadable:
        // Here detail is already a reason in words: the one given by the failed read, or the text
        // the caller set for a bad file name.
        return detail;
    case TFileCheck::Damaged:
        return QStringLiteral("plik jest niepoprawny lub uszkodzony");
    case TFileCheck::OtherEmployee:
        return QStringLiteral("plik innego pracownika");
    case TFileCheck::OtherYear: {
        int year = 0;
        if (planfile::ParseWholeNumber(detail, year))
            return QStringLiteral("plan roku ") + QString::number(year);
        return QStringLiteral("plik nie podaje roku planu");
    }
    case TFileCheck::BadDay:
        return QStringLiteral("dzień ") + TKXTools::ShownValue(detail) + QStringLiteral(" nie jest datą roku ")
               + QString::number(FIdYear);
    case TFileCheck::Usable:
        break;
    }
    return QString();
}

// Handles the employees in the order of ids. The result tells only whether something was stored,
// so it can be true for a run that ended early; callers need Stopped() as well. For example, if A
// is stored, B holds another year and C is damaged, the run returns true with one stored, one
// skipped and Stopped() set, and D is never read.
bool TWorkingWithXML::ImportPlans(const QStringList &ids, const TProgress &progress)
{
    // Everything the accessors report is reset before the first possible return, so no early exit
    // leaves figures of an earlier run.
    FSkippedCount = 0;
    FSkippedFiles.clear();
    FSkippedReasons.clear();
    FStoredCount = 0;
    FStopped = false;
    FFolderUnreadable = false;
    bool result = false;

    QList<TmyDataBase::TPlanFileEntry> entries;
    if (!readPlanFiles(FIdYear, FPlanData.PlanDir, entries)) {
        // With nobody to import, a failed read does not count as a stopped run.
        FStopped = !ids.isEmpty();
        return false;
    }
    if (!ids.isEmpty() && !CheckPlanFolder())
        return false;
    QHash<QString, TmyDataBase::TPlanFileEntry> byId;
    // If an employee has several rows, the first one read supplies the file name.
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
        // An id without a row gets an empty name and takes the same path through the name check
        // below.
        const QString fileName = entry == byId.constEnd() ? QString() : entry->FileName;
        const QString path = PlanFilePath(fileName);
        QString detail;
        TFileCheck check = TFileCheck::Unreadable;
        // The name is tested before anything is opened, so a name that fails never reaches the
        // file system. check already holds Unreadable for that case, and the file is skipped like
        // one that could not be read.
        if (IsSafeFileNameComponent(fileName))
            check = ReadPlanFile(id, path, detail);
        else
            detail = QStringLiteral("niepoprawna nazwa pliku");
        // Inside this switch, continue moves on to the next employee, while break only leaves the
        // switch and reaches the lines after it that end the run. A new case must choose between
        // the two deliberately.
        switch (check) {
        case TFileCheck::Unreadable:
            ShowError(QStringLiteral("Nie powiodła się próba odczytu pliku ") + path
                          + QStringLiteral(". Plik jest niedostępny lub zablokowany. Plan ten zostanie pominięty. "
                                           "Dalszy import będzie mimo to kontynuowany"),
                      false, 61103);
            Skip(fileName, SkipReason(check, detail));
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
            // After a plan is copied the folder still holds last year's files
            // of those not yet exported: each is passed over, not the run.
            ShowError(OtherYearMessage(path, detail), false, 61108);
            Skip(fileName, SkipReason(check, detail));
            continue;
        case TFileCheck::BadDay:
            ShowError(QStringLiteral("Plik planu ") + path + QStringLiteral(" zawiera dzień ")
                          + TKXTools::ShownValue(detail) + QStringLiteral(", który nie jest datą roku ") + QString::number(FIdYear)
                          + QStringLiteral(". Plan ten nie zostanie wczytany."),
                      false, 61109);
            break;
        case TFileCheck::Usable: {
            QList<int> chosen;
            QList<int> fixed;
            // The conversion needs no error test, since ReadPlanFile returned Usable only after
            // checking each day.
            for (const QString &d : FEmployeeData.SelectedDays)
                chosen << d.toInt();
            for (const QString &d : FEmployeeData.UnchangeableDays)
                fixed << d.toInt();
            // Unique drops repeated days before they are stored. The file's counter is passed
            // together with its days, from the same FEmployeeData that ReadPlanFile has just
            // filled.
            if (myDataBase->StoreImportedPlan(FIdYear, id, Unique(chosen), Unique(fixed), FEmployeeData.CheckSum)) {
                result = true;
                ++FStoredCount;
                continue;
            }
            // A failed store ends the run, but employees stored before it still count in
            // FStoredCount and in the result.
            break;
        }
        }
        // Every case that reaches here ends the run.
        FStopped = true;
        break;
    }
    // The closing call is left out after a stop, so progress never reports a full count for a run
    // that ended early.
    if (progress && !FStopped)
        progress(total, total);
    return result;
}

// Goes through every employee of the plan and changes nothing in the database. Unlike an import,
// it passes over damaged, foreign and badly dated files too, and shows no message for each of
// them. False can mean that nothing changed or that the scan could not start, and after a stop ids
// keeps what was found so far.
bool TWorkingWithXML::FindChangedPlans(QStringList &ids, const TProgress &progress)
{
    ids.clear();
    FSkippedCount = 0;
    FSkippedFiles.clear();
    FSkippedReasons.clear();
    FStopped = false;
    FFolderUnreadable = false;

    QList<TmyDataBase::TPlanFileEntry> entries;
    if (!readPlanFiles(FIdYear, FPlanData.PlanDir, entries))
        return false;
    if (!entries.isEmpty() && !CheckPlanFolder())
        return false;
    const int total = int(entries.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            FStopped = true;
            break;
        }
        const TmyDataBase::TPlanFileEntry &e = entries.at(i);
        // Preset for a name that fails the check; ReadPlanFile clears it before doing anything
        // else.
        QString detail = QStringLiteral("niepoprawna nazwa pliku");
        const TFileCheck check = IsSafeFileNameComponent(e.FileName)
                                     ? ReadPlanFile(e.IdEmployee, PlanFilePath(e.FileName), detail)
                                     : TFileCheck::Unreadable;
        if (check != TFileCheck::Usable) {
            Skip(e.FileName, SkipReason(check, detail));
            continue;
        }
        // Any difference counts, whether the file's counter is higher or lower: with 3 stored, a
        // file holding 5 or 2 is listed and one holding 3 is not. The days themselves are not
        // compared.
        if (FEmployeeData.CheckSum != e.CheckSum)
            ids << e.IdEmployee;
    }
    if (progress && !FStopped)
        progress(total, total);
    return !ids.isEmpty();
}
