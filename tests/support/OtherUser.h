#pragma once

// A user of its own for a test that runs a program as somebody else (the test
// itself runs as root): a uid with no account and no lock folder of the
// engine yet, so that nothing of another run or of a real user is shared.
// Its lock folder (/tmp/velmora-firebird-<uid>) goes when the object does.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <pwd.h>
#include <sys/types.h>

namespace TestSupport {

class OtherUser
{
public:
    explicit OtherUser(uid_t from) : m_uid(from)
    {
        while (taken(m_uid))
            ++m_uid;
    }
    ~OtherUser()
    {
        // Never followed: a link or a file in its place goes itself.
        const QFileInfo lock(lockFolder());
        if (lock.isSymLink() || lock.isFile())
            QFile::remove(lock.filePath());
        else if (lock.isDir())
            QDir(lock.filePath()).removeRecursively();
    }
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

    uid_t uid() const { return m_uid; }
    QString lockFolder() const { return folderOf(m_uid); }

private:
    static QString folderOf(uid_t uid) { return QStringLiteral("/tmp/velmora-firebird-%1").arg(uid); }
    static bool taken(uid_t uid)
    {
        const QFileInfo lock(folderOf(uid));
        return lock.exists() || lock.isSymLink() || ::getpwuid(uid) != nullptr;
    }

    uid_t m_uid;
};

} // namespace TestSupport
