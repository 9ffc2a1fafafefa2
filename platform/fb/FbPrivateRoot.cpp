#include "platform/fb/FbPrivateRoot.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fb {

QString UsePrivateRoot(const QString &programDir)
{
    const QByteArray current = qgetenv("FIREBIRD");
    if (!current.isEmpty())
        return QString::fromLocal8Bit(current);
    const QString root = QDir::cleanPath(programDir + QStringLiteral("/firebird"));
    qputenv("FIREBIRD", QFile::encodeName(root));
    return root;
}

QString DefaultLockFolder()
{
    return QStringLiteral("/tmp/velmora-firebird-%1").arg(::getuid());
}

QString UsePrivateLockFolder(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const QByteArray current = qgetenv("FIREBIRD_LOCK");
    const bool chosen = !current.isEmpty();
    const QString dir = chosen ? QFile::decodeName(current) : DefaultLockFolder();
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0)
        return fail(QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    // A folder named by the user is theirs to choose; the default one lies in
    // a folder every user can write to.
    if (!chosen && (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0077) != 0))
        return fail(QStringLiteral("%1: folder belongs to another user or is open to others").arg(dir));
    if (!chosen)
        qputenv("FIREBIRD_LOCK", path);
    return dir;
}

} // namespace fb
