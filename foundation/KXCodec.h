#pragma once

#include <QByteArray>
#include <QString>

// Every text file of the system is Windows-1250 on disk; this is the one
// codec that crosses that boundary.
namespace cp1250 {

// Unicode to Windows-1250 bytes; a character the code page lacks becomes '?'.
QByteArray encode(const QString &text);
// Windows-1250 bytes to Unicode; the five unassigned bytes map to U+0081 etc.
// so that any byte string survives a round trip.
QString decode(const QByteArray &bytes);
// The byte of one character, or 0 when the code page lacks it.
unsigned char byteOf(QChar c);

} // namespace cp1250

// Text files made by other programs (the employee sheet): Linux office
// programs write UTF-8 by default, the older Windows ones Windows-1250.
namespace foreigntext {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or values above U+10FFFF).
bool IsValidUtf8(const QByteArray &bytes);
// Each line is read by its own bytes: valid UTF-8 holding a non-ASCII
// character as UTF-8, any other as Windows-1250, so plain ASCII reads the
// same either way. A leading UTF-8 byte-order mark is dropped.
QString Decode(const QByteArray &bytes);

} // namespace foreigntext
