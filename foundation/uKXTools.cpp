#include "foundation/uKXTools.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile f(fileName);
    auto fail = [&] {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail();
    if (permissions && !f.setPermissions(*permissions))
        return fail();
    // commit() misses a failure of the final flush and would then put a short
    // file in place of the old one, so the flush is checked first.
    if (f.write(data) != data.size() || !f.flush())
        return fail();
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool TKXTools::LoadStringFromFile(QByteArray &data, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray all;
    while (!f.atEnd()) {
        const QByteArray block = f.read(64 * 1024);
        if (block.isEmpty() && f.error() != QFileDevice::NoError)
            return false;
        if (block.isEmpty())
            break;
        all.append(block);
    }
    if (f.error() != QFileDevice::NoError)
        return false;
    data = all;
    return true;
}
