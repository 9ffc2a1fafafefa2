/*
 * Reads and writes flat tag text by plain substring search, without building a tree. SetText
 * starts a reading, ReadValue moves FPos behind each closing tag it finds, and ReadNode wraps a
 * value in a parser of its own. OpenTag, CloseTag and AddValue append to the same buffer. Whatever
 * alters the text must call changed(), or the remembered lookups would point into the old text.
 */
#include "planfile/uSimpleXMLParser.h"

QString TSimpleXMLParser::ReplaceFirst(const QString &s, const QString &find, const QString &replace)
{
    const qsizetype i = s.indexOf(find);
    if (find.isEmpty() || i < 0)
        return s;
    QString r;
    r.reserve(s.size() - find.size() + replace.size());
    r.append(QStringView(s).left(i));
    r.append(replace);
    r.append(QStringView(s).mid(i + find.size()));
    return r;
}

QString TSimpleXMLParser::EscapeText(const QString &value)
{
    return ReplaceFirst(value, QStringLiteral("<"), QStringLiteral("<<"));
}

QString TSimpleXMLParser::UnescapeText(const QString &value)
{
    return ReplaceFirst(value, QStringLiteral("<<"), QStringLiteral("<"));
}

void TSimpleXMLParser::SetText(const QString &text)
{
    FText = text;
    FPos = 1;
    FEnd = FText.size();
    changed();
}

bool TSimpleXMLParser::AtEnd() const
{
    // With 7 characters left from FPos 1, 1 >= 2 is false and reading goes on; with 6, 1 >= 1 ends
    // it.
    return FPos >= FText.size() - 5;
}

qsizetype TSimpleXMLParser::find(Lookup &cache, const QString &tag, qsizetype from) const
{
    // The remembered answer still holds when nothing between the old start
    // and the new one can have been skipped over.
    if (cache.from >= 0 && cache.from <= from && cache.tag == tag && (cache.found < 0 || cache.found >= from))
        return cache.found;
    cache.tag = tag;
    cache.from = from;
    cache.found = FText.indexOf(tag, from);
    return cache.found;
}

void TSimpleXMLParser::changed()
{
    m_open = Lookup();
    m_close = Lookup();
}

bool TSimpleXMLParser::ReadValue(const QString &name, QString &value)
{
    value.clear();
    if (AtEnd())
        return false;
    const QString open = u'<' + name + u'>';
    const QString close = QStringLiteral("</") + name + u'>';
    const qsizetype start = FPos - 1;  // the rest begins here (0-based)

    const qsizetype p = find(m_open, open, start);
    // A missing tag uses up the rest of the text: FPos jumps to FEnd, AtEnd holds, and later reads
    // fail at once. Asking for an optional element therefore costs everything behind it when it is
    // absent.
    if (p < 0) {
        FPos = FEnd;
        return false;
    }
    // The closing tag is looked for from the start of the rest, not from
    // behind the opening tag.
    const qsizetype q = find(m_close, close, start);
    if (q < 0) {
        FPos = FEnd;
        return false;
    }
    const qsizetype valueStart = p + open.size();
    const qsizetype count = q - valueStart;
    if (count > 0)
        value = UnescapeText(FText.mid(valueStart, count));
    // The added 1 turns the 0-based index into the 1-based FPos: in "<A>x</A>" q is 4 and the
    // closing tag has 4 characters, so FPos becomes 9, just behind the text.
    FPos = q + close.size() + 1;
    return true;
}

bool TSimpleXMLParser::ReadNode(const QString &name, TSimpleXMLParser *&parser)
{
    parser = nullptr;
    QString value;
    if (!ReadValue(name, value))
        return false;
    parser = new TSimpleXMLParser;
    parser->SetText(value);
    return true;
}

void TSimpleXMLParser::ClearText()
{
    FText.clear();
    // Position 0 belongs to a text being built; reading starts with SetText, which sets 1.
    FPos = 0;
    FEnd = 0;
    changed();
}

void TSimpleXMLParser::OpenTag(const QString &name)
{
    FText += u'<' + name + u'>';
    FEnd = FText.size();
    changed();
}

void TSimpleXMLParser::CloseTag(const QString &name)
{
    FText += QStringLiteral("</") + name + u'>';
    FEnd = FText.size();
    changed();
}

void TSimpleXMLParser::AddValue(const QString &name, const QString &value)
{
    FText += u'<' + name + u'>' + EscapeText(value) + QStringLiteral("</") + name + u'>';
    FEnd = FText.size();
    changed();
}
