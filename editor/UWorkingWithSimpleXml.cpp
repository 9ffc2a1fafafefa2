#include "editor/UWorkingWithSimpleXml.h"

#include "foundation/uInfoForm.h"
#include "foundation/uKXTools.h"
#include "planfile/uSimpleXMLParser.h"

#include <QFileInfo>

#include <memory>

namespace {

const QString kError = QStringLiteral("Błąd");

void showError(const QString &text)
{
    if (infoForm)
        infoForm->ShowInfo(kError, text);
}

void readList(TSimpleXMLParser &parser, const QString &node, QStringList &list, bool *found = nullptr)
{
    list.clear();
    TSimpleXMLParser *raw = nullptr;
    const bool ok = parser.ReadNode(node, raw);
    std::unique_ptr<TSimpleXMLParser> sub(raw);
    if (found)
        *found = ok;
    if (!ok)
        return;
    QString day;
    while (sub->ReadValue(QStringLiteral("DAY"), day))
        list.append(day);
}

// The calendar works out weekdays and writes dates from the year and places
// each listed day by its number; a plan that gives neither cannot be edited.
// Dates are written as 8 digits, so the year must have four.
bool planIsUsable(const TPlanCommonData &plan, const TEmployeeCommonData &employee)
{
    if (plan.IdYear < 1000 || plan.IdYear > 9999)
        return false;
    for (const int count : {employee.LastYearDays, employee.ThisYearDays})
        if (count < -kMaxDayCount || count > kMaxDayCount)
            return false;
    // A day that is no date of the plan's year would land on another day
    // and be written back as it was, for the planner to refuse.
    for (const QStringList *list : {&plan.FreeDays, &employee.SelectedDays, &employee.UnchangeableDays})
        for (const QString &v : *list)
            if (!planfile::IsDayOfYear(v, plan.IdYear))
                return false;
    return true;
}

} // namespace

bool TWorkingWithSingleXML::ParsePlan(const QString &text)
{
    TSimpleXMLParser parser;
    parser.SetText(text);
    TEmployeeCommonData &e = FEmployeeData;
    TPlanCommonData &p = FPlanData;
    e.IdEmployee.clear();
    e.Name.clear();
    e.Surname.clear();
    e.Password.clear();
    p.Comment.clear();
    e.ThisYearDays = 0;
    e.LastYearDays = 0;
    e.CheckSum = 0;
    p.IdYear = 0;
    p.CheckRange = true;

    QString value;
    bool ok = parser.ReadValue(QStringLiteral("IDYEAR"), value);
    if (!planfile::ParseWholeNumber(value, p.IdYear))
        p.IdYear = 0;

    if (ok)
        ok = parser.ReadValue(QStringLiteral("IDEMPLOYEE"), e.IdEmployee);
    if (ok)
        ok = parser.ReadValue(QStringLiteral("NAME"), e.Name);
    if (ok)
        ok = parser.ReadValue(QStringLiteral("SURNAME"), e.Surname);
    if (ok)
        ok = parser.ReadValue(QStringLiteral("PWD"), e.Password);

    // The counts: the first value that is no number ends this step; the
    // counts behind it stay 0.
    const struct { const char16_t *name; int *target; } counts[] = {
        {u"LASTYEARDAYS", &e.LastYearDays},
        {u"THISYEARDAYS", &e.ThisYearDays},
        {u"CHECKSUM", &e.CheckSum},
    };
    for (const auto &c : counts) {
        if (!ok)
            break;
        ok = parser.ReadValue(QString::fromUtf16(c.name), value);
        int n = 0;
        if (!planfile::ParseWholeNumber(value, n))
            break;
        *c.target = n;
    }

    bool found = false;
    readList(parser, QStringLiteral("FREEDAYS"), p.FreeDays, &found);
    if (!found)
        return false;

    if (ok)
        ok = parser.ReadValue(QStringLiteral("COMMENT"), p.Comment);
    value.clear();
    if (ok)
        ok = parser.ReadValue(QStringLiteral("CHECKRANGE"), value);
    p.CheckRange = value == u"1";

    readList(parser, QStringLiteral("SELECTEDDAYS"), e.SelectedDays);
    readList(parser, QStringLiteral("UNCHANGEABLEDAYS"), e.UnchangeableDays);
    return ok;
}

bool TWorkingWithSingleXML::LoadPlan(const QString &path)
{
    QByteArray bytes;
    // The user's own link is followed here, once: what is read and later
    // replaced is the file it names, not whatever the name points to then.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString readPath = real.isEmpty() ? path : real;
    const kxfile::TReadResult read = planfile::LoadPlanFile(readPath, kxfile::TLinks::Refuse, bytes);
    if (!read.Ok()) {
        // Why, as the planner names it: a pipe, a folder, a file too large.
        showError(QStringLiteral("Nie powiodła się próba odczytu pliku ") + path
                  + QStringLiteral(". Plik jest niedostępny lub zablokowany.")
                  + (read.Reason.isEmpty() ? QString() : QStringLiteral(" Powód: ") + read.Reason + u'.'));
        return false;
    }
    if (!ParsePlan(planfile::UnscramblePlanText(bytes)) || !planIsUsable(FPlanData, FEmployeeData)) {
        showError(QStringLiteral("Pojawił się błąd podczas próby wczytywania planu. "
                                 "Plik planu jest niepoprawny lub został uszkodzony."));
        return false;
    }
    FPlanData.FileName = path;
    FLoadedPath = path;
    FReadPath = readPath;
    return true;
}

QString TWorkingWithSingleXML::BuildPlanText() const
{
    return planfile::BuildPlanText(FPlanData.IdYear, FEmployeeData, qint64(FEmployeeData.CheckSum) + 1,
                                   FPlanData.FreeDays, FPlanData.Comment, FPlanData.CheckRange);
}

bool TWorkingWithSingleXML::SavePlan()
{
    const QString path = FPlanData.FileName;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        showError(QStringLiteral("Niepoprawna ścieżka zapisu planu. Sprawdź dostępność ścieżki: ") + path);
        return false;
    }
    // Written beside the old file and exchanged with it, so a failed write
    // leaves the employee's plan as it was.
    const QString target = path == FLoadedPath && !FReadPath.isEmpty() ? FReadPath : path;
    if (!planfile::SavePlanFile(planfile::ScramblePlanText(BuildPlanText()), target)) {
        showError(QStringLiteral("Zapis do pliku nie powiódł się. Katalog jest niedostępny lub zablokowany "
                                 "przez inny program / użytkownika. Sprawdź dostępność ścieżki: ")
                  + path);
        return false;
    }
    return true;
}
