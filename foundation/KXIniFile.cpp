/*
 * Keeps an ini file as a plain list of lines and answers each request by searching that list, with
 * no separate index to keep in step. The constructor fills the list, reads find a header and then
 * a key line below it, and writes change single lines and set m_dirty. UpdateFile joins the lines
 * again and writes them out only when m_dirty is set. Line indexes from the find methods hold only
 * until the next insertion or erasure.
 */
#include "foundation/KXIniFile.h"

#include "foundation/KXCodec.h"
#include "foundation/uKXTools.h"

#include <QFileInfo>

#include <algorithm>

// A missing file leaves m_loaded true and the list empty, so UpdateFile may create it. Any other
// failure clears m_loaded: reads then give their defaults and UpdateFile refuses to write changes.
TKXIniFile::TKXIniFile(const QString &fileName, qint64 sizeLimit, kxfile::TLinks links)
    : m_fileName(fileName)
{
    QByteArray bytes;
    const kxfile::TReadResult read = kxfile::ReadFile(fileName, sizeLimit, links, bytes);
    if (read.Status == kxfile::TReadStatus::Missing)
        return;
    if (!read.Ok()) {
        m_loaded = false;
        m_error = read.Reason;
        return;
    }
    const QString text = cp1250::decode(bytes);
    qsizetype start = 0;
    // A line end at the very end of the file adds no empty line: "a\r\nb" and "a\r\nb\r\n" both
    // load as two lines. UpdateFile ends every line itself, so the file does not grow with each
    // save.
    while (start < text.size()) {
        qsizetype nl = text.indexOf(u'\n', start);
        if (nl < 0)
            nl = text.size();
        QString line = text.mid(start, nl - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        m_lines.push_back(line);
        start = nl + 1;
    }
}

// Splits at the first '=', so "path = a=b" gives key "path" and value "a=b". Blank lines,
// comments, headers and lines without '=' give false and leave key and value untouched.
bool TKXIniFile::keyOfLine(const QString &line, QString &key, QString &value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// Text after the first ']' is ignored and the name is trimmed: "[ Main ] x" is the header "Main".
// A line with '[' but no ']' is no header and stays part of the section around it.
static bool isHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Of several sections with the same name the first is found. Lines above the first header belong
// to no section and cannot be reached by key.
int TKXIniFile::findSection(const QString &section) const
{
    QString name;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (isHeader(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The header must be a valid index from findSection. The result is the next header's index, or the
// line count for the last section, so it also serves as an insertion point.
int TKXIniFile::sectionEnd(int header) const
{
    size_t i = size_t(header) + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i]))
        ++i;
    return int(i);
}

int TKXIniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    QString k, v;
    for (int i = header + 1; i < end; ++i)
        if (keyOfLine(m_lines[size_t(i)], k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TKXIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const int h = findSection(section);
    if (h < 0)
        return def;
    const int i = findKey(h, key);
    // Only a missing key gives the default; a key present with nothing after '=' returns an empty
    // string.
    if (i < 0)
        return def;
    QString k, v;
    keyOfLine(m_lines[size_t(i)], k, v);
    return v;
}

int TKXIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    // The empty default fails toInt, so a missing key, an empty value, text that is no number and
    // a number too large for int all end in def.
    const QString s = ReadString(section, key, QString());
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : def;
}

bool TKXIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero number counts as true; a word such as "yes" is no number and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TKXIniFile::SectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

bool TKXIniFile::ValueExists(const QString &section, const QString &key) const
{
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

QStringList TKXIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const int h = findSection(section);
    if (h < 0)
        return keys;
    const int end = sectionEnd(h);
    QString k, v;
    for (int i = h + 1; i < end; ++i)
        if (keyOfLine(m_lines[size_t(i)], k, v))
            keys << k;
    return keys;
}

QStringList TKXIniFile::Sections() const
{
    QStringList out;
    QString name;
    for (const QString &l : m_lines)
        if (isHeader(l, &name))
            out << name;
    return out;
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
           || c == QChar(0x2029);
}

bool hasLineBreak(const QString &s)
{
    return std::any_of(s.begin(), s.end(), isLineBreak);
}

} // namespace

void TKXIniFile::WriteString(const QString &section, const QString &key, const QString &rawValue)
{
    // A line break would start new lines of its own (keys, sections) in the
    // file: names holding one, or names that would not read back, are not
    // written at all; a value loses its line breaks (a pasted path).
    if (section.isEmpty() || key.trimmed().isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || section.contains(u']') || key.contains(u'=') || key.trimmed().startsWith(u'[') || key.trimmed().startsWith(u';'))
        return;
    QString value = rawValue;
    value.removeIf(isLineBreak);
    // The whole line is rebuilt, so the stored line "Key = 5" differs from "Key=5" and is replaced
    // even though the value is the same.
    const QString line = key + u'=' + value;
    int h = findSection(section);
    if (h < 0) {
        m_lines.push_back(u'[' + section + u']');
        m_lines.push_back(line);
        m_dirty = true;
        return;
    }
    const int i = findKey(h, key);
    if (i >= 0) {
        if (m_lines[size_t(i)] != line) {
            m_lines[size_t(i)] = line;
            m_dirty = true;
        }
        return;
    }
    // After the section's last non-blank line, so a blank separator stays last.
    int at = sectionEnd(h);
    // With lines "[A]", "x=1", "", "[B]" and h = 0, at starts at 3 and steps back to 2, so the new
    // key lands before the blank line. The bound h + 1 keeps it below the header.
    while (at > h + 1 && m_lines[size_t(at - 1)].trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, line);
    m_dirty = true;
}

void TKXIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TKXIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TKXIniFile::DeleteKey(const QString &section, const QString &key)
{
    const int h = findSection(section);
    if (h < 0)
        return;
    const int i = findKey(h, key);
    if (i >= 0) {
        m_lines.erase(m_lines.begin() + i);
        m_dirty = true;
    }
}

void TKXIniFile::EraseSection(const QString &section)
{
    const int h = findSection(section);
    if (h < 0)
        return;
    // Comments and blank lines up to the next header go with the section.
    m_lines.erase(m_lines.begin() + h, m_lines.begin() + sectionEnd(h));
    m_dirty = true;
}

bool TKXIniFile::UpdateFile()
{
    // Tested before m_loaded, so a file that could not be read but was not changed either still
    // counts as success.
    if (!m_dirty)
        return true;
    if (!m_loaded) {
        // Never replace a file we could not read: its other sections would be lost.
        return false;
    }
    // Anything but a regular file at the name is replaced as a new file.
    const QFileInfo current(m_fileName);
    const bool existed = current.isFile() && !current.isSymLink();
    QString text;
    for (const QString &l : m_lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    // Left empty for a file that already exists, so the permissions set for new files never apply
    // to it.
    std::optional<QFileDevice::Permissions> perms;
    if (!existed && m_hasNewPerms)
        perms = m_newPerms;
    if (!TKXTools::WriteFileAtomically(cp1250::encode(text), m_fileName, perms, &m_error))
        return false;
    // Cleared only after a successful write, so after a failure the next call tries again.
    m_dirty = false;
    return true;
}
