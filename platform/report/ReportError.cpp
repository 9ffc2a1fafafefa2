/*
 * Keeps a UTF-8 copy of the message, so what() can return a pointer that stays valid as long as
 * the exception lives.
 */
#include "platform/report/ReportError.h"

namespace rpt {

Error::Error(const QString &message)
    : m_message(message), m_what(message.toUtf8())
{
}

} // namespace rpt
