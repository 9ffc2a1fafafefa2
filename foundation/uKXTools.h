#pragma once

#include <QByteArray>
#include <QString>

// Whole-file byte transfer and path trimming.
class TKXTools
{
public:
    // Removes one trailing '/' or '\'.
    static QString RemoveTrailingBackslash(const QString &path);
    // Writes the bytes atomically (beside, then rename); a failure leaves the
    // old file as it was and returns false.
    static bool SaveStringToFile(const QByteArray &data, const QString &fileName);
    // Reads the whole file; on failure returns false and leaves data untouched.
    static bool LoadStringFromFile(QByteArray &data, const QString &fileName);
};
