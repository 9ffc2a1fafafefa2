/*
 * Tells whether a password survives conversion to Windows-1250 and back, and supplies the message
 * for one that does not.
 */
#include "planner/data/uPasswordRules.h"

#include "foundation/KXCodec.h"

bool EncodesInCp1250(const QString &text)
{
    return cp1250::decode(cp1250::encode(text)) == text;
}

QString PasswordCharsetMessage()
{
    return QStringLiteral("Hasło zawiera znaki, których program nie może zapisać (spoza polskiego zestawu "
                          "znaków Windows-1250). Popraw pole.");
}
