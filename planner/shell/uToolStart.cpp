/*
 * Turns an add-on slot into a command line and starts such a line as a detached process.
 */
#include "planner/shell/uToolStart.h"

#include "planner/data/uErrors.h"
#include "planner/data/uSettings.h"
#include "platform/os/KXProcessStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

QString ToolSlotCommand(int slot)
{
    if (slot < 0 || slot >= ToolSlotCount)
        return QString();
    Ttool &t = ToolSlots[size_t(slot)];
    // Since t refers to the stored slot, the "#" is replaced once and later calls return the path.
    // In the other slots "#" is returned unchanged.
    if (t.path == QLatin1String("#") && (slot == 0 || slot == 1)) {
        const QString sibling = slot == 0 ? QStringLiteral("/Fennick/Fennick") : QStringLiteral("/banki/Brisgate");
        // The quotes keep a folder name with spaces together when StartCommandLine splits the
        // line.
        t.path = QStringLiteral("\"") + TrimTrailingBackslash(ProgramFolder()) + sibling + QStringLiteral("\"");
    }
    return t.path;
}

bool StartCommandLine(const QString &commandLine)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return kxos::StartDetached(program, args, QFileInfo(program).absolutePath());
}
