#include "platform/os/KXSingleInstance.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TKXSingleInstance::TKXSingleInstance(const QString &name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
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
    const QByteArray p = QFile::encodeName(m_path);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_busy = true;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_busy = true;
        return false;
    }
    m_fd = fd;
    m_busy = false;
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
