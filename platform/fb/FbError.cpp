/*
 * Turns a Firebird status vector into an exception with readable text, and gives the text of any
 * exception to show. The text is decoded from Windows-1250, while what() carries UTF-8.
 */
#include "platform/fb/FbError.h"
#include "platform/fb/FbInternal.h"

#include "foundation/KXCodec.h"

#include <QFile>
#include <QStringList>

namespace fb {

// m_what holds the bytes itself, so the pointer from what() lives as long as the exception.
Error::Error(const QString &message, int sqlCode, long gdsCode)
    : m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_what(message.toUtf8())
{
}

QString ExceptionText(const std::exception &e)
{
    if (const auto *fe = dynamic_cast<const Error *>(&e))
        return fe->message();
    return QString::fromUtf8(e.what());
}

namespace detail {

Error errorFrom(const ISC_STATUS *st)
{
    QStringList parts;
    char buf[1024];
    const ISC_STATUS *p = st;
    // Each call moves p to the next entry and returns 0 at the end.
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        QString s = cp1250::decode(QByteArray(buf)).trimmed();
        if (!s.isEmpty())
            parts << s;
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(st));
    QString text = parts.join(QLatin1Char(' '));
    if (text.isEmpty())
        text = QStringLiteral("Firebird error %1").arg(st[1]);
    return Error(text, sqlCode, static_cast<long>(st[1]));
}

QByteArray nameBytes(const QString &name)
{
    return name.toUtf8();
}

} // namespace detail
} // namespace fb
