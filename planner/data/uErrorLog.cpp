#include "planner/data/uErrorLog.h"

#include "foundation/KXCodec.h"
#include "foundation/UKXUtilities.h"
#include "dates/uDefinicje.h"
#include "planner/data/uCommonRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString UserDataPath()
{
    if (Utilities)
        return TrimTrailingBackslash(Utilities->GetAppDataPath());
    // Before the main window made the utilities object: the same folder.
    static TKXUtilities fallback = [] {
        TKXUtilities u;
        u.SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        return u;
    }();
    return TrimTrailingBackslash(fallback.GetAppDataPath());
}

bool LayOutUserDataFolder()
{
    const QString root = UserDataPath();
    if (!QDir().mkpath(QFileInfo(root).path()))
        return false;
    bool ok = true;
    for (const QString &dir : {root, root + QStringLiteral("/debug"), root + QStringLiteral("/database")}) {
        // Owner-only from the start: the database and the log are personal data.
        if (!QFileInfo(dir).isDir())
            ok = QDir().mkdir(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) && ok;
    }
    return ok;
}

QString ErrorLogFileName()
{
    return UserDataPath() + QStringLiteral("/debug/error.log");
}

QString PlaceCodeText(int placeCode)
{
    return QStringLiteral("[") + QString::number(placeCode).rightJustified(10, u'0') + QStringLiteral("]");
}

QString ErrorLogLine(const QDateTime &at, const QString &line)
{
    return at.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) + QStringLiteral("  ") + line;
}

void WriteErrorLog(const QString &line)
{
    WriteErrorLogFile(ErrorLogFileName(), line);
}

void WriteErrorLogFile(const QString &path, const QString &line)
{
    try {
        // The installation provides the debug folder; without it there is no log.
        if (!QFileInfo(QFileInfo(path).path()).isDir())
            return;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        f.write(cp1250::encode(ErrorLogLine(CurrentDateTime(), line) + QStringLiteral("\r\n")));
        f.close();
    } catch (...) {
        // A log that cannot be written is no reason to fail.
    }
}
