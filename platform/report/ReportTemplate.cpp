/*
 * Turns the JSON text of a print template into a Template and throws Error with a Polish message
 * at the first thing that does not fit. Template::fromFile decodes the file's bytes and passes
 * them to fromJson, which runs a Reader. Its read method takes the page first, then hands each
 * entry of "bands" to band, which hands its parts on to cell and line. A path such as
 * bands[2].cells[0] travels down with the values and ends up in the message. Rules that span
 * several bands are checked last, when the whole list is known.
 */
#include "platform/report/ReportTemplate.h"

#include "foundation/KXCodec.h"
#include "foundation/uKXTools.h"
#include "platform/report/ReportError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace rpt {

namespace {

// The single table for both directions: Reader::band looks up a name to get its kind, bandKindName
// looks up a kind to get its name. A BandKind without a row here cannot be read from a template
// and has an empty name.
struct KindName { BandKind kind; const char *name; };
constexpr KindName kKinds[] = {
    {BandKind::Title, "title"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::MasterHeader, "masterHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::MasterFooter, "masterFooter"},
    {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
};

// Reads one template; every complaint names where it was met.
class Reader
{
public:
    explicit Reader(const QString &source) : m_source(source) {}

    // Callers go on to use a value right after checking it, with no return of their own after
    // fail, so this has to leave by throwing.
    [[noreturn]] void fail(const QString &what) const
    {
        // An empty source means the text came without a file name, so the message leaves the name
        // out.
        if (m_source.isEmpty())
            throw Error(QStringLiteral("Błędny szablon wydruku: %1").arg(what));
        throw Error(QStringLiteral("Błędny szablon wydruku %1: %2").arg(m_source, what));
    }

    // Only an absent field gets the fallback. A field that is there but holds null is not a number
    // and fails, as does a number in quotes.
    double number(const QJsonValue &v, const QString &where, double fallback, bool required = false) const
    {
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("brak pola %1").arg(where));
            return fallback;
        }
        if (!v.isDouble())
            fail(QStringLiteral("pole %1 nie jest liczbą").arg(where));
        return v.toDouble();
    }

    // The count has to match exactly. Callers index the result without looking at its size, r[0]
    // to r[3] for a rectangle, and rely on this check.
    QList<double> numbers(const QJsonValue &v, qsizetype count, const QString &where) const
    {
        if (!v.isArray() || v.toArray().size() != count)
            fail(QStringLiteral("pole %1 wymaga %2 liczb").arg(where).arg(count));
        QList<double> out;
        for (const QJsonValue &x : v.toArray()) {
            if (!x.isDouble())
                fail(QStringLiteral("pole %1 wymaga liczb").arg(where));
            out.append(x.toDouble());
        }
        return out;
    }

    // An absent or null colour gives an invalid QColor, which a cell takes as no fill. Text may be
    // anything QColor knows, a name such as "red" as well as "#ff0000".
    QColor colour(const QJsonValue &v, const QString &where) const
    {
        if (v.isUndefined() || v.isNull())
            return QColor();
        const QColor c = QColor::fromString(v.toString());
        if (!v.isString() || !c.isValid())
            fail(QStringLiteral("pole %1 nie jest kolorem").arg(where));
        return c;
    }

    // One horizontal and one vertical flag are set, each with its own default. A cell with just
    // "align": "right" gets AlignRight with AlignVCenter.
    Qt::Alignment alignment(const QJsonObject &o, const QString &where) const
    {
        Qt::Alignment a;
        const QString h = o.value(QStringLiteral("align")).toString(QStringLiteral("left"));
        if (h == QLatin1String("left"))
            a |= Qt::AlignLeft;
        else if (h == QLatin1String("center"))
            a |= Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            a |= Qt::AlignRight;
        else
            fail(QStringLiteral("nieznane wyrównanie \"%1\" w %2").arg(h, where));
        const QString vert = o.value(QStringLiteral("valign")).toString(QStringLiteral("center"));
        if (vert == QLatin1String("top"))
            a |= Qt::AlignTop;
        else if (vert == QLatin1String("center"))
            a |= Qt::AlignVCenter;
        else if (vert == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else
            fail(QStringLiteral("nieznane wyrównanie \"%1\" w %2").arg(vert, where));
        return a;
    }

    // Optional fields fall back on what the fresh TextCell already holds, so the defaults of the
    // font and the frame width stand in the struct alone.
    TextCell cell(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 nie jest obiektem").arg(where));
        const QJsonObject o = v.toObject();
        TextCell c;
        c.name = o.value(QStringLiteral("name")).toString();
        const QList<double> r = numbers(o.value(QStringLiteral("rect")), 4, where + QStringLiteral(".rect"));
        // Zero width or height passes. The position is not checked, so a cell may begin left of or
        // above its band's corner.
        if (r[2] < 0 || r[3] < 0)
            fail(QStringLiteral("ujemny rozmiar w %1").arg(where));
        c.rect = QRectF(r[0], r[1], r[2], r[3]);
        const QJsonValue text = o.value(QStringLiteral("text"));
        // Text comes as one string or as a list of lines: "a\nb" and ["a", "b"] both give two
        // lines. A list entry is taken as it stands and not split again. Without the field the
        // cell has no lines.
        if (text.isString()) {
            c.lines = text.toString().split(u'\n');
        } else if (text.isArray()) {
            for (const QJsonValue &l : text.toArray()) {
                if (!l.isString())
                    fail(QStringLiteral("wiersz tekstu w %1 nie jest napisem").arg(where));
                c.lines.append(l.toString());
            }
        } else if (!text.isUndefined()) {
            fail(QStringLiteral("pole %1.text nie jest tekstem").arg(where));
        }
        // A missing font gives an empty object here, and the three look-ups below then leave the
        // defaults in place.
        const QJsonObject font = o.value(QStringLiteral("font")).toObject();
        c.fontFamily = font.value(QStringLiteral("family")).toString(c.fontFamily);
        c.fontSize = number(font.value(QStringLiteral("size")), where + QStringLiteral(".font.size"), c.fontSize);
        if (c.fontSize <= 0)
            fail(QStringLiteral("rozmiar czcionki w %1 nie jest dodatni").arg(where));
        c.bold = font.value(QStringLiteral("bold")).toBool(false);
        c.alignment = alignment(o, where);
        c.wrap = o.value(QStringLiteral("wrap")).toBool(false);
        c.fill = colour(o.value(QStringLiteral("fill")), where + QStringLiteral(".fill"));
        const double frame = number(o.value(QStringLiteral("frame")), where + QStringLiteral(".frame"), 0);
        // The range is tested before the conversion to int, so the conversion cannot overflow. The
        // last test refuses fractions such as 2.5. A value of 5 is FrameRight with FrameLeft, 1 +
        // 4.
        if (frame < 0 || frame > double(int(FrameAll)) || frame != int(frame))
            fail(QStringLiteral("pole %1.frame musi być liczbą 0-15").arg(where));
        c.frame = int(frame);
        c.frameWidth = number(o.value(QStringLiteral("frameWidth")), where + QStringLiteral(".frameWidth"), c.frameWidth);
        return c;
    }

    Line line(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 nie jest obiektem").arg(where));
        const QJsonObject o = v.toObject();
        const QList<double> from = numbers(o.value(QStringLiteral("from")), 2, where + QStringLiteral(".from"));
        const QList<double> to = numbers(o.value(QStringLiteral("to")), 2, where + QStringLiteral(".to"));
        Line l;
        l.line = QLineF(from[0], from[1], to[0], to[1]);
        l.width = number(o.value(QStringLiteral("width")), where + QStringLiteral(".width"), l.width);
        return l;
    }

    // The path in where grows with the depth, so a wrong size in the first cell of the third band
    // is reported as bands[2].cells[0].rect.
    Band band(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 nie jest obiektem").arg(where));
        const QJsonObject o = v.toObject();
        const QString kind = o.value(QStringLiteral("kind")).toString();
        Band b;
        bool known = false;
        // A fresh Band is already MasterData, so its kind cannot tell whether a name matched. The
        // known flag does.
        for (const KindName &k : kKinds) {
            if (kind == QLatin1String(k.name)) {
                b.kind = k.kind;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("nieznany rodzaj pasma \"%1\" (%2)").arg(kind, where));
        // The height is the one number without a fallback: a band that leaves it out is refused,
        // while an explicit 0 passes.
        b.height = number(o.value(QStringLiteral("height")), where + QStringLiteral(".height"), 0, true);
        if (b.height < 0)
            fail(QStringLiteral("ujemna wysokość pasma %1").arg(where));
        b.dataSet = o.value(QStringLiteral("dataSet")).toString();
        // The data set's name is stored for a band of any kind but demanded of master data alone.
        if (b.kind == BandKind::MasterData && b.dataSet.isEmpty())
            fail(QStringLiteral("pasmo danych %1 nie wskazuje zbioru danych").arg(where));
        b.stretch = o.value(QStringLiteral("stretch")).toBool(false);
        b.repeatOnNewPage = o.value(QStringLiteral("repeatOnNewPage")).toBool(false);
        b.startNewPage = o.value(QStringLiteral("startNewPage")).toBool(false);
        const QJsonArray cells = o.value(QStringLiteral("cells")).toArray();
        for (qsizetype i = 0; i < cells.size(); ++i)
            b.cells.append(cell(cells[i], QStringLiteral("%1.cells[%2]").arg(where).arg(i)));
        const QJsonArray lines = o.value(QStringLiteral("lines")).toArray();
        for (qsizetype i = 0; i < lines.size(); ++i)
            b.lines.append(line(lines[i], QStringLiteral("%1.lines[%2]").arg(where).arg(i)));
        return b;
    }

    // The order of the steps matters: size, orientation and margins have to be set before
    // contentRect is asked, and the whole band list has to be read before neighbours are compared.
    Template read(const QString &text) const
    {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
        if (err.error != QJsonParseError::NoError)
            fail(QStringLiteral("%1 (znak %2)").arg(err.errorString()).arg(err.offset));
        if (!doc.isObject())
            fail(QStringLiteral("oczekiwano obiektu JSON"));
        const QJsonObject root = doc.object();
        Template t;
        t.name = root.value(QStringLiteral("name")).toString();
        const QJsonObject page = root.value(QStringLiteral("page")).toObject();
        const QJsonValue size = page.value(QStringLiteral("size"));
        // Named sizes are given as portrait and matched with their exact case. Landscape is
        // applied later by pageSize.
        if (size.isString()) {
            const QString s = size.toString();
            if (s == QLatin1String("A4"))
                t.paperSize = QSizeF(210, 297);
            else if (s == QLatin1String("A3"))
                t.paperSize = QSizeF(297, 420);
            else if (s == QLatin1String("A5"))
                t.paperSize = QSizeF(148, 210);
            else if (s == QLatin1String("Letter"))
                t.paperSize = QSizeF(215.9, 279.4);
            else
                fail(QStringLiteral("nieznany rozmiar strony \"%1\"").arg(s));
        } else if (!size.isUndefined()) {
            // A size of one's own is also taken as portrait width and height: [100, 150] with
            // "landscape" gives a page 150 wide and 100 high.
            const QList<double> wh = numbers(size, 2, QStringLiteral("page.size"));
            if (wh[0] <= 0 || wh[1] <= 0)
                fail(QStringLiteral("rozmiar strony musi być dodatni"));
            t.paperSize = QSizeF(wh[0], wh[1]);
        }
        const QString orientation = page.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
        if (orientation == QLatin1String("portrait"))
            t.orientation = QPageLayout::Portrait;
        else if (orientation == QLatin1String("landscape"))
            t.orientation = QPageLayout::Landscape;
        else
            fail(QStringLiteral("nieznana orientacja strony \"%1\"").arg(orientation));
        // The four numbers are left, top, right and bottom, the order of QMarginsF.
        if (page.contains(QStringLiteral("margins"))) {
            const QList<double> m = numbers(page.value(QStringLiteral("margins")), 4, QStringLiteral("page.margins"));
            t.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        // Margins are judged against the turned page. A5 in landscape is 148 high, so a top margin
        // of 80 and a bottom one of 70 leave -2 and are refused.
        const QRectF content = t.contentRect();
        if (content.width() <= 0 || content.height() <= 0)
            fail(QStringLiteral("marginesy nie zostawiają miejsca na stronie"));

        // The list itself is required, but it may be empty.
        const QJsonValue bands = root.value(QStringLiteral("bands"));
        if (!bands.isArray())
            fail(QStringLiteral("brak listy pasm \"bands\""));
        const QJsonArray list = bands.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            t.bands.append(band(list[i], QStringLiteral("bands[%1]").arg(i)));

        // A master header belongs to the data band that follows it, a master
        // footer to the one before it.
        for (qsizetype i = 0; i < t.bands.size(); ++i) {
            // The bounds tests stand before the look at the neighbour, so the first and the last
            // band never index outside the list. The neighbour has to be directly adjacent: a
            // summary between a master header and its data is refused.
            const BandKind k = t.bands[i].kind;
            if (k == BandKind::MasterHeader
                && (i + 1 >= t.bands.size() || t.bands[i + 1].kind != BandKind::MasterData))
                fail(QStringLiteral("po nagłówku bands[%1] nie ma pasma danych").arg(i));
            if (k == BandKind::MasterFooter
                && (i == 0 || t.bands[i - 1].kind != BandKind::MasterData))
                fail(QStringLiteral("przed stopką bands[%1] nie ma pasma danych").arg(i));
        }
        // Each comparison adds 0 or 1. The master kinds are not counted, since a template may hold
        // several groups.
        int pageHeaders = 0, pageFooters = 0, titles = 0, summaries = 0;
        for (const Band &b : t.bands) {
            pageHeaders += b.kind == BandKind::PageHeader;
            pageFooters += b.kind == BandKind::PageFooter;
            titles += b.kind == BandKind::Title;
            summaries += b.kind == BandKind::Summary;
        }
        if (pageHeaders > 1 || pageFooters > 1 || titles > 1 || summaries > 1)
            fail(QStringLiteral("pasma tytułu, podsumowania, nagłówka i stopki strony mogą wystąpić tylko raz"));
        return t;
    }

private:
    QString m_source;
};

} // namespace

// Gives an empty string for a kind that has no row in the table.
QString bandKindName(BandKind kind)
{
    for (const KindName &k : kKinds)
        if (k.kind == kind)
            return QLatin1String(k.name);
    return QString();
}

// A4 is stored as 210 x 297 and comes back as 297 x 210 in landscape.
QSizeF Template::pageSize() const
{
    if (orientation == QPageLayout::Landscape)
        return paperSize.transposed();
    return paperSize;
}

// Measured in millimetres from the page's top-left corner. The size turns negative when the
// margins exceed the page, which read uses as its test.
QRectF Template::contentRect() const
{
    const QSizeF s = pageSize();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

// The bytes are decoded from Windows-1250 before parsing, since the JSON parser is fed UTF-8 made
// from the resulting QString. The file name goes along for the messages.
Template Template::fromFile(const QString &fileName)
{
    QByteArray bytes;
    if (!TKXTools::LoadStringFromFile(bytes, fileName))
        throw Error(QStringLiteral("Nie można odczytać szablonu wydruku %1").arg(fileName));
    return fromJson(cp1250::decode(bytes), fileName);
}

// The source serves the messages alone and does not change how the text is read.
Template Template::fromJson(const QString &text, const QString &source)
{
    return Reader(source).read(text);
}

} // namespace rpt
