#include "uKXTools.h"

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
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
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
