/*
 * Prepares file values for display and passes whole-file reads and writes on to kxfile. Both save
 * calls end in the same atomic write; SaveStringToFile merely leaves permissions and error text at
 * their defaults.
 */
#include "foundation/uKXTools.h"

#include "foundation/KXSafeFile.h"

QString TKXTools::ShownValue(const QString &value, int limit)
{
    QString out;
    out.reserve(qMin<qsizetype>(value.size(), qsizetype(limit) + 1));
    for (const QChar c : value) {
        const QChar::Category k = c.category();
        // Dropped without a replacement, so a line break between two words joins them.
        if (k == QChar::Other_Control || k == QChar::Other_Format)
            continue;
        out += c;
        // Enough kept to trim and still fill the limit.
        if (out.size() > qsizetype(limit) * 2 + 64)
            break;
    }
    out = out.trimmed();
    if (out.size() > limit) {
        qsizetype keep = limit;
        // A character outside the basic plane takes two units. If the cut falls between them, the
        // first half goes too, so 20 becomes 19.
        if (keep > 0 && out.at(keep - 1).isHighSurrogate())
            --keep;
        out = out.left(keep) + QStringLiteral("…");
    }
    return out;
}

QString TKXTools::RemoveTrailingBackslash(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

bool TKXTools::SaveStringToFile(const QByteArray &data, const QString &fileName)
{
    return WriteFileAtomically(data, fileName);
}

bool TKXTools::WriteFileAtomically(const QByteArray &data, const QString &fileName,
                                   std::optional<QFileDevice::Permissions> permissions, QString *error)
{
    return kxfile::WriteFile(data, fileName, permissions, error);
}

bool TKXTools::LoadStringFromFile(QByteArray &data, const QString &fileName, qint64 limit)
{
    return kxfile::ReadFile(fileName, limit, kxfile::TLinks::Follow, data).Ok();
}
