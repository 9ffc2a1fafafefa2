#pragma once

#include "foundation/KXSafeFile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// Whole-file byte transfer and path trimming.
class TKXTools
{
public:
    // A value read from a file as a message or a log line quotes it: without
    // control (and direction-changing) characters, trimmed, and cut to limit
    // characters followed by "…".
    static QString ShownValue(const QString &value, int limit = 20);
    // Removes one trailing '/' or '\'.
    static QString RemoveTrailingBackslash(const QString &path);
    // Writes the bytes atomically (beside, then rename over the name, never
    // through a link); a failure leaves the old file as it was and returns false.
    static bool SaveStringToFile(const QByteArray &data, const QString &fileName);
    // The one atomic write of the system. newFilePermissions apply to the
    // written file (e.g. owner-only); error receives the reason on failure.
    static bool WriteFileAtomically(const QByteArray &data, const QString &fileName,
                                    std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                                    QString *error = nullptr);
    // Reads the whole regular file of at most limit bytes, without waiting on
    // a pipe or a device; on failure returns false and leaves data untouched.
    static bool LoadStringFromFile(QByteArray &data, const QString &fileName, qint64 limit = kxfile::ProgramFileLimit);
};
