/*
 * Converts text between Unicode and Windows-1250, and reads foreign text whose encoding is not
 * declared. One table of the upper 128 characters serves both directions: decoding indexes it by
 * byte, encoding looks a character up in a hash built from it on first use. Decode cuts foreign
 * bytes at line feeds and passes each line to decodeLine, which takes it as UTF-8 when IsValidUtf8
 * accepts it and as the code page otherwise.
 */
#include "foundation/KXCodec.h"

#include <QHash>

namespace {

// Upper half of Windows-1250, bytes 0x80..0xFF.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Built once, on the first call, and shared by byteOf and encode. Every stored byte is 0x80 or
// more, so a lookup can use 0 to mean "not in the code page".
const QHash<char16_t, unsigned char> &reverseTable()
{
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

namespace cp1250 {

unsigned char byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    return reverseTable().value(u, 0);
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        const unsigned char b = reverseTable().value(u, 0);
        out.append(b ? static_cast<char>(b) : '?');
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // The table starts at byte 0x80, so byte 0xA3 reads kHigh[0x23], which is U+0141.
        out.append(b < 0x80 ? QChar(char16_t(b)) : QChar(kHigh[b - 0x80]));
    }
    return out;
}

} // namespace cp1250

namespace foreigntext {

bool IsValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned char low = 0x80, high = 0xBF;   // bounds of the second byte
        // Leads C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes;
        // both fall through to the refusal below, as do F5 to FF.
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                low = 0xA0;        // overlong
            else if (b == 0xED)
                high = 0x9F;       // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                low = 0x90;        // overlong
            else if (b == 0xF4)
                high = 0x8F;       // above U+10FFFF
        } else {
            return false;
        }
        // The lead and its continuation bytes need more + 1 bytes. With E2 82 at the end of the
        // input, n - i is 2 and more is 2, so the cut-off character is refused before anything
        // past the end is read.
        if (n - i <= more)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return true;
}

namespace {

// A line of plain ASCII never reaches the UTF-8 check; the first byte of 0x80 or above settles the
// encoding of the whole line.
QString decodeLine(const QByteArray &line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsValidUtf8(line) ? QString::fromUtf8(line) : cp1250::decode(line);
    return cp1250::decode(line);
}

} // namespace

QString Decode(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const qsizetype start = bytes.startsWith(bom) ? bom.size() : 0;
    // A sheet pasted together from two sources holds rows of both
    // encodings: each line is judged by its own bytes. A line feed is never
    // part of a character in either encoding.
    QString out;
    out.reserve(bytes.size() - start);
    qsizetype from = start;
    // The bound is inclusive so that input ending in a line feed gets one last, empty line, which
    // adds nothing. "a\n" gives "a" and a line feed, then an empty piece with from at 2, and from
    // becomes 3 and ends the loop.
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        // fromRawData copies nothing: the piece points into bytes, which must stay unchanged until
        // decodeLine has made its own string.
        out += decodeLine(QByteArray::fromRawData(bytes.constData() + from, end - from));
        if (end < bytes.size())
            out += u'\n';
        from = end + 1;
    }
    return out;
}

} // namespace foreigntext
