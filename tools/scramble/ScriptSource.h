#pragma once

// Turning a database script source (data/*.sql) into the text the programs
// run: installation values put in, Windows-1250 with CR LF line ends. Shared
// by the build tool and the test that checks its output.

#include "foundation/KXCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace velmora::scripts {

// A value placed inside a single-quoted SQL literal.
inline QString QuoteInner(const QString &value)
{
    QString v = value;
    return v.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Source bytes (UTF-8, else Windows-1250) with the placeholders @ADMIN_LOGIN@,
// @ADMIN_HASH@ and @STAFF_HASH@ replaced, as Windows-1250 bytes with CR LF
// line ends.
inline QByteArray ScriptText(const QByteArray &source, const QString &adminLogin,
                             const QString &adminHash, const QString &staffHash)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(source);
    if (utf8.hasError())
        text = cp1250::decode(source);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QStringLiteral("@ADMIN_LOGIN@"), QuoteInner(adminLogin));
    text.replace(QStringLiteral("@ADMIN_HASH@"), QuoteInner(adminHash));
    text.replace(QStringLiteral("@STAFF_HASH@"), QuoteInner(staffHash));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return cp1250::encode(text);
}

} // namespace velmora::scripts
