#include "platform/os/KXSingleInstance.h"

#include "foundation/KXSafeFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Without a runtime folder the lock goes into a folder of this user's own in
// the temp folder: a name shared by all users would let one user's lock (or
// a file another user left there) stop everybody else.
QString PrivateTempFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/velmora-%1").arg(::getuid());
    return kxfile::MakePrivateFolder(dir) ? dir : QString();
}

} // namespace

TKXSingleInstance::TKXSingleInstance(const QString &name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = PrivateTempFolder();
    if (!dir.isEmpty())
        m_path = dir + u'/' + name + QStringLiteral(".lock");
}

TKXSingleInstance::~TKXSingleInstance()
{
    Release();
}

bool TKXSingleInstance::Acquire()
{
    if (m_fd >= 0)
        return true;
    m_busy = false;
    m_failed = false;
    if (m_path.isEmpty()) {
        m_failed = true;
        return false;
    }
    const QByteArray p = QFile::encodeName(m_path);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_failed = true;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock that another process holds means a second copy.
        if (errno == EWOULDBLOCK)
            m_busy = true;
        else
            m_failed = true;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TKXSingleInstance::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
