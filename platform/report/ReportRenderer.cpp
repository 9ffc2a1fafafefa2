#include "platform/report/ReportRenderer.h"

#include "foundation/uKXTools.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace rpt {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Scale used to measure text (0.1 mm per pixel keeps integer pixel sizes fine).
constexpr double kMeasureScale = 10.0;

int textFlags(const PreparedCell &cell)
{
    int flags = int(cell.alignment);
    if (cell.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QPageLayout pageLayout(const PreparedReport &report)
{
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
    const double pxPerMm = device->logicalDpiX() / 25.4;
    bool first = true;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (!wanted(i + 1))
            continue;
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
    font.setPixelSize(qMax(1, qRound(cell.fontSize / kPointsPerMm * pxPerMm)));
    font.setBold(cell.bold);
    return font;
}

double Renderer::textHeight(const PreparedCell &cell)
{
    if (cell.text.isEmpty())
        return 0.0;
    const QFontMetricsF fm(cellFont(cell, kMeasureScale));
    const double width = qMax(1.0, (cell.rect.width() - 2 * kPadding) * kMeasureScale);
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e7), textFlags(cell), cell.text);
    return r.height() / kMeasureScale + 2 * kPadding;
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
        if (i == highlight)
            painter.fillRect(r, QColor(255, 230, 0));
        if (!c.text.isEmpty()) {
            painter.save();
            painter.setClipRect(r);
            painter.setFont(cellFont(c, pxPerMm));
            painter.setPen(Qt::black);
            const double pad = kPadding * pxPerMm;
            painter.drawText(r.adjusted(pad, pad, -pad, -pad), textFlags(c), c.text);
            painter.restore();
        }
        if (c.frame) {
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
    printer->setPageLayout(pageLayout(report));
    const QPageRanges ranges = printer->pageRanges();
    QPainter painter;
    return paintAll(report, printer, painter,
                    [&ranges](int n) { return ranges.isEmpty() || ranges.contains(n); }, error);
}

QByteArray Renderer::pdf(const PreparedReport &report)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(report.name);
        print(report, &writer);
    }
    return bytes;
}

bool Renderer::savePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    const QByteArray bytes = pdf(report);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nie można utworzyć dokumentu PDF");
        return false;
    }
    return TKXTools::WriteFileAtomically(bytes, fileName, std::nullopt, error);
}

} // namespace rpt
