/*
 * Builds, reads, scrambles and stores the tag text of a plan file. On the way out, the text from
 * BuildPlanText passes through ScramblePlanText to SavePlanFile; on the way in, the bytes from
 * LoadPlanFile pass through UnscramblePlanText to ParsePlannerPlan. Reading moves strictly
 * forward, so the writer's element order and the order of the reads must stay in step.
 * ParseWholeNumber is the strict conversion behind both the save counter and the day check.
 */
#include "planfile/uPlanFileCommon.h"

#include <QDate>

#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "planfile/uSimpleXMLParser.h"
#include "velmora_config.h"

#include "foundation/uKXTools.h"

#include <limits>
#include <memory>

namespace planfile {

QString BuildPlanText(int idYear, const TEmployeeCommonData &e, qint64 checkSum,
                      const QStringList &freeDays, const QString &comment, bool checkRange)
{
    TSimpleXMLParser p;
    p.ClearText();
    p.OpenTag(QStringLiteral("VELMORA"));
    p.AddValue(QStringLiteral("IDYEAR"), QString::number(idYear));
    p.OpenTag(QStringLiteral("SETTINGS"));
    p.OpenTag(QStringLiteral("EMPLOYEE"));
    p.AddValue(QStringLiteral("IDEMPLOYEE"), e.IdEmployee);
    p.AddValue(QStringLiteral("NAME"), e.Name);
    p.AddValue(QStringLiteral("SURNAME"), e.Surname);
    p.AddValue(QStringLiteral("PWD"), e.Password);
    p.AddValue(QStringLiteral("LASTYEARDAYS"), QString::number(e.LastYearDays));
    p.AddValue(QStringLiteral("THISYEARDAYS"), QString::number(e.ThisYearDays));
    p.CloseTag(QStringLiteral("EMPLOYEE"));
    // The 64-bit parameter lets 2147483648 be written as it is instead of wrapping;
    // ParsePlannerPlan refuses that value, as it does not fit an int.
    p.AddValue(QStringLiteral("CHECKSUM"), QString::number(checkSum));
    p.OpenTag(QStringLiteral("FREEDAYS"));
    for (const QString &d : freeDays)
        p.AddValue(QStringLiteral("DAY"), d);
    p.CloseTag(QStringLiteral("FREEDAYS"));
    p.AddValue(QStringLiteral("COMMENT"), comment);
    p.AddValue(QStringLiteral("CHECKRANGE"), checkRange ? QStringLiteral("1") : QStringLiteral("0"));
    p.CloseTag(QStringLiteral("SETTINGS"));
    p.OpenTag(QStringLiteral("SELECTEDDAYS"));
    for (const QString &d : e.SelectedDays)
        p.AddValue(QStringLiteral("DAY"), d);
    p.CloseTag(QStringLiteral("SELECTEDDAYS"));
    p.OpenTag(QStringLiteral("UNCHANGEABLEDAYS"));
    for (const QString &d : e.UnchangeableDays)
        p.AddValue(QStringLiteral("DAY"), d);
    p.CloseTag(QStringLiteral("UNCHANGEABLEDAYS"));
    p.CloseTag(QStringLiteral("VELMORA"));
    return p.GetText();
}

bool ParsePlannerPlan(const QString &text, TEmployeeCommonData &e)
{
    TSimpleXMLParser parser;
    parser.SetText(text);
    e.FileName.clear();
    e.Password.clear();
    e.ThisYearDays = 0;
    e.LastYearDays = 0;

    // Each read searches on from the last one, so PWD and the two counts between SURNAME and
    // CHECKSUM are passed over unread. The first failure ends the chain and leaves the later
    // fields as the caller handed them in.
    bool ok = parser.ReadValue(QStringLiteral("IDEMPLOYEE"), e.IdEmployee);
    if (ok)
        ok = parser.ReadValue(QStringLiteral("NAME"), e.Name);
    if (ok)
        ok = parser.ReadValue(QStringLiteral("SURNAME"), e.Surname);
    if (ok) {
        QString value;
        ok = parser.ReadValue(QStringLiteral("CHECKSUM"), value);
        // A counter that is no number must not pass for the previous file's.
        int n = 0;
        if (ok && ParseWholeNumber(value, n))
            e.CheckSum = n;
        else
            ok = false;
    }

    // An element that is present but empty gives an empty list and true; a missing one gives
    // false. The list is cleared before the search, so old days do not survive a failure.
    const auto readList = [&parser](const QString &node, QStringList &list) {
        list.clear();
        TSimpleXMLParser *raw = nullptr;
        if (!parser.ReadNode(node, raw))
            return false;
        std::unique_ptr<TSimpleXMLParser> sub(raw);
        QString day;
        while (sub->ReadValue(QStringLiteral("DAY"), day))
            list.append(day);
        return true;
    };
    if (!readList(QStringLiteral("SELECTEDDAYS"), e.SelectedDays))
        ok = false;
    // The result is dropped on purpose of the rule above: a plan without this element is still
    // accepted, with an empty list.
    readList(QStringLiteral("UNCHANGEABLEDAYS"), e.UnchangeableDays);
    return ok;
}

QByteArray ScramblePlanText(const QString &text)
{
    return EncryptString(cp1250::encode(text), velmora::config::streamKey);
}

QString UnscramblePlanText(const QByteArray &bytes)
{
    return cp1250::decode(DecryptString(bytes, velmora::config::streamKey));
}

bool SavePlanFile(const QByteArray &bytes, const QString &path)
{
    return TKXTools::WriteFileAtomically(bytes, path);
}

kxfile::TReadResult LoadPlanFile(const QString &path, kxfile::TLinks links, QByteArray &bytes)
{
    return kxfile::ReadFile(path, kxfile::PlanFileLimit, links, bytes);
}

bool IsDayOfYear(QStringView text, int year, int *day)
{
    int n = 0;
    // The sign test is needed because "-2024010" also has eight characters and is a whole number.
    if (text.size() != 8 || text.front() == u'+' || text.front() == u'-' || !ParseWholeNumber(text, n))
        return false;
    // For 20240229 the parts are 2024, 2 and 29, a real date; 20230229 fails the date check.
    if (n / 10000 != year || !QDate::isValid(year, n / 100 % 100, n % 100))
        return false;
    if (day)
        *day = n;
    return true;
}

bool ParseWholeNumber(QStringView text, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    // Accumulate towards the negative side, which holds one more value.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 acc = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // The limit is tested after each digit, so acc stays far inside 64 bits however long the
        // text is. 2147483648 just reaches the limit and passes only with a minus sign.
        acc = acc * 10 + (c - u'0');
        if (acc > limit)
            return false;
    }
    if (!negative && acc == limit)
        return false;
    value = int(negative ? -acc : acc);
    return true;
}

} // namespace planfile
