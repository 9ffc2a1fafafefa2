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
