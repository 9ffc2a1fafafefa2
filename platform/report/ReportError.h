#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace rpt {

// A template that cannot be read or is malformed, or a report that cannot be
// prepared (a band naming a data set nobody supplied). Raised before anything
// is handed to a printer or a preview.
class Error : public std::exception
{
public:
    explicit Error(const QString &message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace rpt
