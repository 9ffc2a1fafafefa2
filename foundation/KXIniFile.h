#pragma once

#include "foundation/KXSafeFile.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <vector>

// Windows-style ini file: section and key names compared case-blind, values
// kept raw (no quoting or escaping), every other line and section preserved.
// Windows-1250 on disk with CR LF line ends. Reads come from the text loaded
// by the constructor; writes change that text and reach the disk with
// UpdateFile(), which replaces the file atomically.
class TKXIniFile
{
public:
    // The file is read whole when it is a regular file of at most sizeLimit
    // bytes; with TLinks::Refuse a link at the name is refused too (settings
    // live under names the program chose).
    explicit TKXIniFile(const QString &fileName, qint64 sizeLimit = kxfile::SettingsLimit,
                        kxfile::TLinks links = kxfile::TLinks::Refuse);

    const QString &FileName() const { return m_fileName; }
    // False when an existing file could not be read (a missing file is empty).
    bool Loaded() const { return m_loaded; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSection(const QString &section) const;  // the key names
    QStringList Sections() const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

    // Permissions for a file that does not exist yet (e.g. owner-only).
    void SetNewFilePermissions(QFileDevice::Permissions p) { m_newPerms = p; m_hasNewPerms = true; }
    // Writes the file when anything changed; false on any failure, the old
    // file then stays as it was.
    bool UpdateFile();
    QString ErrorString() const { return m_error; }

private:
    int findSection(const QString &section) const;                 // header line index or -1
    int sectionEnd(int header) const;                              // index past the section's last line
    int findKey(int header, const QString &key) const;             // line index or -1
    static bool keyOfLine(const QString &line, QString &key, QString &value);

    QString m_fileName;
    std::vector<QString> m_lines;
    bool m_loaded = true;
    bool m_dirty = false;
    bool m_hasNewPerms = false;
    QFileDevice::Permissions m_newPerms;
    QString m_error;
};
