/*
 * Stateless helpers for paths, text replacement and file names. The replacing routines work on a
 * copy and return it, leaving the caller's string alone. IsUsableFileName builds on
 * IsSafeFileNameComponent and then asks the disk.
 */
#include "planner/data/uCommonRoutines.h"

#include "planner/data/uErrorLog.h"

#include <QFile>
#include <QFileInfo>

QString TrimTrailingBackslash(const QString &path)
{
    // One separator goes at most: "a//" becomes "a/", and "/" becomes an empty string.
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

QString ReplaceChar(const QString &text, QChar find, QChar replacement)
{
    QString r = text;
    r.replace(find, replacement);
    return r;
}

QString ReplaceFirst(const QString &text, const QString &find, const QString &replacement)
{
    // An empty search text would be found at position 0, and the replacement would land in front
    // of the text.
    if (find.isEmpty())
        return text;
    const qsizetype p = text.indexOf(find);
    if (p < 0)
        return text;
    QString r = text;
    r.replace(p, find.size(), replacement);
    return r;
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsSafeFileNameComponent(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.contains(QStringLiteral("..")))
        return false;
    // The category test also catches the control characters 128 to 159, which the two numeric
    // tests let through.
    for (QChar c : fileName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127
            || c.category() == QChar::Other_Control)
            return false;
    }
    return fileName != QStringLiteral(".");
}

bool IsUsableFileName(const QString &fileName)
{
    // Comes before the path is built, so the probe cannot land outside the debug folder.
    if (!IsSafeFileNameComponent(fileName))
        return false;
    const QString folder = UserDataPath() + QStringLiteral("/debug");
    if (!QFileInfo(folder).isDir())
        return false;
    const QString path = folder + u'/' + fileName;
    // A folder of that name makes the name unusable.
    if (QFileInfo::exists(path))
        return QFileInfo(path).isFile();
    // Probe with a new file only: NewOnly never opens (and so never empties) a
    // file that appeared in the meantime.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}
