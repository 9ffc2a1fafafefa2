/*
 * Finds the build's files and makes test databases from them. The creation script is read first,
 * so an unreadable one fails before a database file is made. Then the file is created, the script
 * run on it and the connection detached, since callers go on to copy the file or open it
 * themselves.
 */
#include "tests/support/TestSupport.h"

#include "platform/fb/Fb.h"
#include "planner/data/uScriptRunner.h"

namespace TestSupport {

QString binDir()
{
    return QStringLiteral(VELMORA_BIN_DIR);
}

void usePrivateFirebird()
{
    fb::UsePrivateRoot(binDir());
    // The test run's own lock folder (ctest sets it): tests never wait on,
    // nor block, the user's programs.
    fb::UsePrivateLockFolder();
}

QString creationScriptPath()
{
    return binDir() + QStringLiteral("/data/fb_crtdemodb.dat");
}

QStringList creationScript()
{
    QStringList lines;
    if (!LoadScriptFile(creationScriptPath(), lines))
        return {};
    return lines;
}

bool createDatabase(const QString &path, QString *error)
{
    const QStringList script = creationScript();
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot read ") + creationScriptPath();
        return false;
    }
    // Declared outside the try so that the catch can report it: a failing create() says "step 1:
    // ...", as 3 is set just before the script starts.
    int step = 1;
    try {
        fb::Database db;
        db.create(path, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
        fb::Transaction trans(db);
        fb::Statement sql(db, trans);
        step = 3;
        RunScript(script, sql, trans, step);
        db.detach();
        return true;
    } catch (const fb::Error &e) {
        if (error)
            *error = QStringLiteral("step %1: %2").arg(step).arg(e.message());
        return false;
    }
}

} // namespace TestSupport
