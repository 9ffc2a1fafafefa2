#include "foundation/uKXTools.h"

#include "foundation/KXSafeFile.h"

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
