/*
 * Paints prepared pages on the screen, a printer or a PDF, and measures cell text for the layout.
 * Text is always broken into lines at one fixed scale, kLayoutPxPerMm, and the painter is then
 * scaled to the device, so line breaks and heights agree between measuring and each output. Both
 * print() overloads lead to paintAll(), which opens the device's pages and calls paintPage() for
 * each; pdf() prints into memory and savePdf() writes those bytes out.
 */
#include "platform/report/ReportRenderer.h"

#include "foundation/uKXTools.h"

#include <QBuffer>
#include <QTextLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace rpt {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kScale = Renderer::kLayoutPxPerMm;

// The cell's text broken into lines within its width, in layout pixels from
// the top-left corner of the padded text area; returns the text's height.
// The one layout both the measuring and every painting use.
double layOut(const PreparedCell &cell, QTextLayout &layout)
{
    QString text = cell.text;
    // QTextLayout breaks at the line separator character but not at '\n'. With ManualWrap these
    // are the only breaks.
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(Renderer::cellFont(cell, kScale));
    QTextOption option(cell.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(cell.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    // A cell narrower than its padding would give a negative width, so at least one pixel is kept.
    const double width = qMax(1.0, (cell.rect.width() - 2 * Renderer::kPadding) * kScale);
    double height = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QPageLayout pageLayout(const PreparedReport &report)
{
    // The orientation turns the sheet: 210 by 297 mm in landscape is 297 wide. Zero margins put
    // the origin at the sheet's corner, as page coordinates expect.
    return QPageLayout(QPageSize(report.paperSize, QPageSize::Millimeter), report.orientation,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool paintAll(const PreparedReport &report, QPagedPaintDevice *device, QPainter &painter,
              const std::function<bool(int)> &wanted, QString *error)
{
    if (!painter.begin(device)) {
        if (error)
            *error = QStringLiteral("Nie można rozpocząć drukowania");
        return false;
    }
    // At 600 dpi this is about 23.6 pixels per millimetre.
    const double pxPerMm = device->logicalDpiX() / 25.4;
    bool first = true;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (!wanted(i + 1))
            continue;
        // The device already has a page open after begin(), so a new one is asked for only between
        // painted pages. With pages 2 and 3 wanted, that happens once, before page 3.
        if (!first && !device->newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("Nie można rozpocząć kolejnej strony wydruku");
            return false;
        }
        first = false;
        Renderer::paintPage(painter, report.pages[i], pxPerMm);
    }
    return painter.end();
}

} // namespace

QFont Renderer::cellFont(const PreparedCell &cell, double pxPerMm)
{
    QFont font(cell.fontFamily);
    // Points become millimetres and then pixels: 10 pt is 3.53 mm, or 83 pixels at 600 dpi. At
    // least 1, because QFont does not accept a pixel size of 0.
    font.setPixelSize(qMax(1, qRound(cell.fontSize / kPointsPerMm * pxPerMm)));
    font.setBold(cell.bold);
    // Hinting would fit glyphs to the pixel grid of the layout scale, and the widths would no
    // longer suit other scales.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Height in millimetres that the text needs, padding above and below included; an empty cell needs
// none, not even padding.
double Renderer::textHeight(const PreparedCell &cell)
{
    if (cell.text.isEmpty())
        return 0.0;
    QTextLayout layout;
    return layOut(cell, layout) / kScale + 2 * kPadding;
}

void Renderer::paintPage(QPainter &painter, const PreparedPage &page, double pxPerMm, int highlight)
{
    auto px = [pxPerMm](const QRectF &r) {
        return QRectF(r.x() * pxPerMm, r.y() * pxPerMm, r.width() * pxPerMm, r.height() * pxPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < page.cells.size(); ++i) {
        const PreparedCell &c = page.cells[i];
        const QRectF r = px(c.rect);
        if (c.fill.isValid())
            painter.fillRect(r, c.fill);
        // Painted over the cell's own fill but under its text, which stays readable.
        if (i == highlight)
            painter.fillRect(r, QColor(255, 230, 0));
        if (!c.text.isEmpty()) {
            QTextLayout layout;
            const double height = layOut(c, layout);
            const double room = (c.rect.height() - 2 * kPadding) * kScale;
            // Neither top nor bottom alignment means centred. Text taller than the room gets a
            // negative offset when centred or at the bottom, and the clip cuts what sticks out.
            double top = 0.0;
            if (c.alignment & Qt::AlignBottom)
                top = room - height;
            else if (!(c.alignment & Qt::AlignTop))
                top = (room - height) / 2;
            painter.save();
            // Set before translating and scaling, since r is in device pixels.
            painter.setClipRect(r);
            painter.setPen(Qt::black);
            painter.translate(r.topLeft());
            // From here on coordinates are layout pixels, which is why the padding below is
            // multiplied by kScale.
            painter.scale(pxPerMm / kScale, pxPerMm / kScale);
            layout.draw(&painter, QPointF(kPadding * kScale, kPadding * kScale + top));
            painter.restore();
        }
        if (c.frame) {
            // Never thinner than one device pixel: 0.2 mm is only 0.76 pixels in the preview at
            // 100%.
            painter.setPen(QPen(Qt::black, qMax(1.0, c.frameWidth * pxPerMm)));
            if (c.frame & FrameRight)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (c.frame & FrameBottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
            if (c.frame & FrameLeft)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (c.frame & FrameTop)
                painter.drawLine(r.topLeft(), r.topRight());
        }
    }
    // Drawn after all the cells, so no fill can cover a line.
    for (const PreparedLine &l : page.lines) {
        painter.setPen(QPen(Qt::black, qMax(1.0, l.width * pxPerMm)));
        painter.drawLine(QLineF(l.line.p1() * pxPerMm, l.line.p2() * pxPerMm));
    }
    painter.restore();
}

bool Renderer::print(const PreparedReport &report, QPagedPaintDevice *device, QString *error)
{
    device->setPageLayout(pageLayout(report));
    QPainter painter;
    return paintAll(report, device, painter, [](int) { return true; }, error);
}

bool Renderer::print(const PreparedReport &report, QPrinter *printer, QString *error)
{
    printer->setFullPage(true);
    // The layout is set before the painter begins, so it already holds for the first page.
    printer->setPageLayout(pageLayout(report));
    const QPageRanges ranges = printer->pageRanges();
    QPainter painter;
    // No range means the whole report; page numbers in ranges start at 1.
    return paintAll(report, printer, painter,
                    [&ranges](int n) { return ranges.isEmpty() || ranges.contains(n); }, error);
}

QByteArray Renderer::pdf(const PreparedReport &report)
{
    QByteArray bytes;
    {
        // The inner block ends the writer and then the buffer before the bytes are returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Must come before print(), which derives its scale from the device's resolution.
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(report.name);
        print(report, &writer);
    }
    return bytes;
}

bool Renderer::savePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    // The document is built in memory first, so a failure here leaves an existing file untouched.
    const QByteArray bytes = pdf(report);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nie można utworzyć dokumentu PDF");
        return false;
    }
    return TKXTools::WriteFileAtomically(bytes, fileName, std::nullopt, error);
}

} // namespace rpt
