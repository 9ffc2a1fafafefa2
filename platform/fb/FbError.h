#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace fb {

// A failure reported by the Firebird client or the server, or a misuse of this
// layer (unknown parameter name, statement without transaction). Warnings of
// the server never become an Error.
class Error : public std::exception
{
public:
    Error(const QString &message, int sqlCode = 0, long gdsCode = 0);

    // The server's text (all lines of the status vector, joined by a blank).
    const QString &message() const { return m_message; }
    // SQL code of the status vector (isc_sqlcode), e.g. -803 for a duplicate
    // key; 0 for errors raised by this layer itself.
    int sqlCode() const { return m_sqlCode; }
    // First GDS code of the status vector (isc_...), 0 for layer errors.
    long gdsCode() const { return m_gdsCode; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_sqlCode;
    long m_gdsCode;
    QByteArray m_what;
};

// The text of any exception for the user: the server's text of an Error
// (also when caught as std::exception), otherwise what() read as UTF-8 (the
// text of every exception of this program; never the locale's encoding).
QString ExceptionText(const std::exception &e);

// SQL code of a unique-key violation.
inline constexpr int kDuplicateKey = -803;

} // namespace fb
