#include "platform/fb/FbPrivateRoot.h"

#include "foundation/KXSafeFile.h"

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
    const QByteArray current = qgetenv("FIREBIRD_LOCK");
    if (!current.isEmpty()) {
        // A folder named by the user is theirs to choose; only made when missing.
        const QString dir = QFile::decodeName(current);
        if (::mkdir(current.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = dir + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }
        return dir;
    }
    // The default one lies in a folder every user can write to.
    const QString dir = DefaultLockFolder();
    if (!kxfile::MakePrivateFolder(dir, error))
        return QString();
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
    return dir;
}

} // namespace fb
