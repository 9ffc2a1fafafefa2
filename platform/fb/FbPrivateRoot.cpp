#include "platform/fb/FbPrivateRoot.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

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

} // namespace fb
