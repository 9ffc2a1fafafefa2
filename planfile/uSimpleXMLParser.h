#pragma once

#include <QString>
#include <QStringView>

// Reader and writer of the flat tag text of plan files. Reading is strictly
// forward: every read searches from where the last successful read ended, so
// elements must be asked for in the order they were written. One object reads
// one text or builds one text.
class TSimpleXMLParser
{
public:
    static QString ReplaceFirst(const QString &s, const QString &find, const QString &replace);
    // Only the first "<" of a value is doubled; the reader undoes only that.
    static QString EscapeText(const QString &value);
    static QString UnescapeText(const QString &value);

    void SetText(const QString &text);
    QString GetText() const { return FText; }
    // Fewer than 7 characters (the shortest element) remain.
    bool AtEnd() const;
    bool ReadValue(const QString &name, QString &value);
    // On success *parser is a new parser over the value; the caller owns it.
    bool ReadNode(const QString &name, TSimpleXMLParser *&parser);

    void ClearText();
    void OpenTag(const QString &name);
    void CloseTag(const QString &name);
    void AddValue(const QString &name, const QString &value);

    // Read position (1-based) and text length, for tests.
    qsizetype Pos() const { return FPos; }
    qsizetype End() const { return FEnd; }

private:
    // First occurrence of tag at or after the 0-based index from, or -1.
    // Remembers the last answer per kind, so that reading a long list of one
    // element stays linear even on hostile text.
    struct Lookup {
        QString tag;
        qsizetype from = -1;
        qsizetype found = -1;
    };
    qsizetype find(Lookup &cache, const QString &tag, qsizetype from) const;
    void changed();

    QString FText;
    qsizetype FEnd = 0;
    qsizetype FPos = 0;
    mutable Lookup m_open, m_close;
};
