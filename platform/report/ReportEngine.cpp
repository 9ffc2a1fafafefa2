#include "platform/report/ReportEngine.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"

#include <QPair>
#include <QVarLengthArray>
#include <optional>
#include <utility>

namespace rpt {

namespace {

// Stand-ins for the engine's own variables until the page count is known.
constexpr QChar kPageMark(0xE000);
constexpr QChar kTotalMark(0xE001);
constexpr double kEpsilon = 1e-6;

QString valueText(const QVariant &v)
{
    QString s = v.toString();
    // Most values hold no line break: spared the replacing.
    if (s.contains(u'\r')) {
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(u'\r', u'\n');
    }
    return s;
}

// A cell's lines cut into literal texts and [NAME] variables, lines joined
// by '\n' literals.
struct Piece
{
    QString text;                 // literal text, or the variable's name
    bool isName = false;
};
using Pieces = QList<Piece>;

void appendLiteral(Pieces &out, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!out.isEmpty() && !out.last().isName)
        out.last().text += text;
    else
        out.append({text.toString(), false});
}

Pieces parseLines(const QStringList &lines)
{
    Pieces out;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (l > 0)
            appendLiteral(out, u"\n");
        const QString &line = lines[l];
        qsizetype pos = 0;
        while (pos < line.size()) {
            const qsizetype open = line.indexOf(u'[', pos);
            const qsizetype close = open < 0 ? -1 : line.indexOf(u']', open + 1);
            if (open < 0 || close < 0) {
                appendLiteral(out, QStringView(line).mid(pos));
                break;
            }
            // "[[X]" keeps the first bracket as text.
            const qsizetype inner = line.lastIndexOf(u'[', close);
            appendLiteral(out, QStringView(line).mid(pos, inner - pos));
            pos = close + 1;
            if (close == inner + 1) {
                appendLiteral(out, u"[]");
                continue;
            }
            out.append({line.mid(inner + 1, close - inner - 1), true});
        }
    }
    return out;
}

class Preparer
{
public:
    Preparer(const Report &report, const Template &t, const QHash<QString, UserDataSet *> &dataSets,
             PreparedReport &out)
        : m_report(report), m_t(t), m_dataSets(dataSets), m_out(out)
    {
    }

    void run()
    {
        for (const Band &b : m_t.bands) {
            if (b.kind == BandKind::PageHeader)
                m_pageHeader = &b;
            else if (b.kind == BandKind::PageFooter)
                m_pageFooter = &b;
            else if (b.kind == BandKind::Title)
                m_title = &b;
            else if (b.kind == BandKind::Summary)
                m_summary = &b;
            else if (b.kind == BandKind::MasterData && !m_dataSets.value(b.dataSet))
                throw Error(QStringLiteral("Szablon wydruku %1 wskazuje nieznany zbiór danych \"%2\"")
                                .arg(m_t.name, b.dataSet));
        }
        m_content = m_t.contentRect();
        m_bottom = m_content.bottom() - (m_pageFooter ? m_pageFooter->height : 0.0);

        startPage();
        // The first data set is rewound before anything of page 1 is asked
        // for, so that a page counter it resets holds already on page 1.
        UserDataSet *rewound = nullptr;
        for (const Band &b : m_t.bands) {
            if (b.kind == BandKind::MasterData) {
                rewound = m_dataSets.value(b.dataSet);
                rewound->first();
                break;
            }
        }
        if (m_title)
            place(*m_title);
        if (m_pageHeader)
            placeFixed(*m_pageHeader);

        for (qsizetype i = 0; i < m_t.bands.size(); ++i) {
            const Band &data = m_t.bands[i];
            if (data.kind != BandKind::MasterData)
                continue;
            const Band *header = i > 0 && m_t.bands[i - 1].kind == BandKind::MasterHeader ? &m_t.bands[i - 1] : nullptr;
            const Band *footer = i + 1 < m_t.bands.size() && m_t.bands[i + 1].kind == BandKind::MasterFooter
                                     ? &m_t.bands[i + 1] : nullptr;
            UserDataSet *ds = m_dataSets.value(data.dataSet);
            if ((data.startNewPage || (header && header->startNewPage)) && m_hasBody) {
                finishPage();
                startPage();
            }
            if (rewound)
                rewound = nullptr;      // the first band's set is at its first row already
            else
                ds->first();
            if (header)
                place(*header);
            m_repeatHeader = header && header->repeatOnNewPage ? header : nullptr;
            while (!ds->eof()) {
                place(data);
                ds->next();
            }
            m_repeatHeader = nullptr;
            if (footer)
                place(*footer);
        }
        if (m_summary)
            place(*m_summary);
        finishPage();
        resolvePageNumbers();
    }

private:
    PreparedPage &page() { return m_out.pages.last(); }

    void startPage()
    {
        PreparedPage p;
        p.size = m_t.pageSize();
        // Pages of one report hold much alike: room for as many cells as the
        // last one spares growing a list of large cells step by step.
        if (!m_out.pages.isEmpty())
            p.cells.reserve(m_out.pages.last().cells.size());
        m_out.pages.append(p);
        m_y = m_content.top();
        m_hasBody = false;
        const int pageNo = int(m_out.pages.size());
        if (m_report.OnBeginPage)
            m_report.OnBeginPage(pageNo);
        if (pageNo > 1) {
            if (m_pageHeader)
                placeFixed(*m_pageHeader);
            if (m_repeatHeader)
                placeFixed(*m_repeatHeader);
        }
    }

    void finishPage()
    {
        if (!m_pageFooter)
            return;
        append(*m_pageFooter, prepareCells(*m_pageFooter), m_content.bottom() - m_pageFooter->height,
               m_pageFooter->height);
    }

    void ensureRoom(double height)
    {
        // A band taller than an empty page is put there anyway (and clipped)
        // rather than starting pages without end.
        if (m_y + height > m_bottom + kEpsilon && m_hasBody) {
            finishPage();
            startPage();
        }
    }

    // Page header and reprinted master header: never moved to another page.
    void placeFixed(const Band &band)
    {
        QList<PreparedCell> cells = prepareCells(band);
        const double h = band.stretch ? stretchedHeight(band, cells) : band.height;
        append(band, std::move(cells), m_y, h);
        m_y += h;
    }

    void place(const Band &band)
    {
        if (!band.stretch) {
            ensureRoom(band.height);
            append(band, prepareCells(band), m_y, band.height);
            m_y += band.height;
        } else {
            QList<PreparedCell> cells = prepareCells(band);
            const double h = stretchedHeight(band, cells);
            ensureRoom(h);
            append(band, std::move(cells), m_y, h);
            m_y += h;
        }
        m_hasBody = true;
    }

    // Grows the band to its tallest cell's text; cells reaching the band's
    // bottom grow with it.
    static double stretchedHeight(const Band &band, QList<PreparedCell> &cells)
    {
        double h = band.height;
        for (const PreparedCell &c : cells)
            h = qMax(h, c.rect.top() + qMax(c.rect.height(), Renderer::textHeight(c)));
        if (h > band.height + kEpsilon) {
            for (PreparedCell &c : cells) {
                if (c.rect.bottom() >= band.height - kEpsilon)
                    c.rect.setBottom(h);
                else
                    c.rect.setHeight(qMax(c.rect.height(), Renderer::textHeight(c)));
            }
        }
        return h;
    }

    QList<PreparedCell> prepareCells(const Band &band)
    {
        QList<PreparedCell> out;
        out.reserve(band.cells.size());
        const int pageNo = int(m_out.pages.size());
        for (qsizetype i = 0; i < band.cells.size(); ++i) {
            const TextCell &cell = band.cells[i];
            CellEvent ev{cell, band.kind, pageNo, cell.lines, cell.fill, cell.frame};
            if (m_report.OnBeforePrint)
                m_report.OnBeforePrint(ev);
            if (!ev.visible)
                continue;
            PreparedCell p;
            p.name = cell.name;
            p.band = band.kind;
            p.rect = cell.rect;
            // Lines still shared with the template are the template's own.
            const bool untouched = ev.lines.constData() == cell.lines.constData()
                                   && ev.lines.size() == cell.lines.size();
            p.text = substitute(untouched ? templatePieces(band, i) : parseLines(ev.lines));
            p.fontFamily = cell.fontFamily;
            p.fontSize = cell.fontSize;
            p.bold = cell.bold;
            p.alignment = cell.alignment;
            p.wrap = cell.wrap;
            p.fill = ev.fill;
            p.frame = ev.frame & FrameAll;
            p.frameWidth = cell.frameWidth;
            out.append(std::move(p));
        }
        return out;
    }

    // Fills [NAME] variables in; each distinct name is asked once per cell.
    QString substitute(const Pieces &pieces)
    {
        // A cell names few variables: kept off the heap.
        Asked asked;
        QString out;
        for (const Piece &piece : pieces)
            out += piece.isName ? value(piece.text, asked) : piece.text;
        return out;
    }

    // The template's cells cut once per preparation: most cells reach the
    // engine with their lines untouched by the hook, hundreds of thousands
    // of times in a schedule.
    const Pieces &templatePieces(const Band &band, qsizetype cellIndex)
    {
        const qsizetype b = &band - m_t.bands.constData();
        if (b < 0 || b >= m_t.bands.size())
            return m_scratch = parseLines(band.cells[cellIndex].lines);
        if (m_pieces.isEmpty())
            m_pieces.resize(m_t.bands.size());
        QList<std::optional<Pieces>> &cells = m_pieces[b];
        if (cells.isEmpty())
            cells.resize(band.cells.size());
        std::optional<Pieces> &p = cells[cellIndex];
        if (!p)
            p = parseLines(band.cells[cellIndex].lines);
        return *p;
    }

    using Asked = QVarLengthArray<QPair<QString, QString>, 4>;
    QString value(const QString &name, Asked &asked)
    {
        if (name == QLatin1String("PAGE#")) {
            m_markPending = true;
            return QString(kPageMark);
        }
        if (name == QLatin1String("TOTALPAGES")) {
            m_markPending = true;
            return QString(kTotalMark);
        }
        for (const auto &a : asked)
            if (a.first == name)
                return a.second;
        QVariant v;
        if (m_report.OnGetValue)
            m_report.OnGetValue(name, v);
        asked.append({name, valueText(v)});
        return asked.back().second;
    }

    // The cells are moved onto the page: a schedule has hundreds of
    // thousands of them.
    void append(const Band &band, QList<PreparedCell> &&cells, double top, double height)
    {
        PreparedPage &p = page();
        const QPointF origin(m_content.left(), top);
        for (PreparedCell &c : cells) {
            c.rect.translate(origin);
            if (m_markPending && (c.text.contains(kPageMark) || c.text.contains(kTotalMark)))
                m_fixups.append({int(m_out.pages.size()) - 1, int(p.cells.size())});
            p.cells.append(std::move(c));
        }
        m_markPending = false;
        for (const Line &l : band.lines) {
            QLineF line = l.line.translated(origin);
            // Vertical lines reaching the band's bottom follow a stretched band.
            if (band.stretch && height > band.height) {
                if (line.y1() >= band.height + top - kEpsilon)
                    line.setP1(QPointF(line.x1(), top + height));
                if (line.y2() >= band.height + top - kEpsilon)
                    line.setP2(QPointF(line.x2(), top + height));
            }
            p.lines.append({line, l.width});
        }
    }

    void resolvePageNumbers()
    {
        const QString total = QString::number(m_out.pages.size());
        for (const auto &f : std::as_const(m_fixups)) {
            QString &text = m_out.pages[f.first].cells[f.second].text;
            text.replace(kPageMark, QString::number(f.first + 1));
            text.replace(kTotalMark, total);
        }
    }

    const Report &m_report;
    const Template &m_t;
    const QHash<QString, UserDataSet *> &m_dataSets;
    PreparedReport &m_out;
    const Band *m_pageHeader = nullptr;
    const Band *m_pageFooter = nullptr;
    const Band *m_title = nullptr;
    const Band *m_summary = nullptr;
    const Band *m_repeatHeader = nullptr;
    QRectF m_content;
    double m_bottom = 0.0;
    double m_y = 0.0;
    bool m_hasBody = false;
    bool m_markPending = false;
    QList<QPair<int, int>> m_fixups;
    QList<QList<std::optional<Pieces>>> m_pieces;   // by band, then cell
    Pieces m_scratch;
};

} // namespace

void Report::loadFromFile(const QString &fileName)
{
    m_template = Template::fromFile(fileName);
}

void Report::setDataSet(const QString &name, UserDataSet *dataSet)
{
    m_dataSets.insert(name, dataSet);
}

PreparedReport Report::prepare()
{
    PreparedReport out;
    out.name = m_template.name;
    out.paperSize = m_template.paperSize;
    out.orientation = m_template.orientation;
    // A copy: an event handler may load another template into this report.
    const Template t = m_template;
    Preparer(*this, t, m_dataSets, out).run();
    return out;
}

void Report::showPreview(QWidget *parent)
{
    const PreparedReport prepared = prepare();
    Preview preview(prepared, parent);
    preview.exec();
}

} // namespace rpt
