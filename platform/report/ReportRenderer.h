#pragma once

#include "platform/report/ReportPages.h"

#include <QByteArray>
#include <QFont>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace rpt {

// Draws prepared pages with QPainter: on screen, to a printer, to PDF.
class Renderer
{
public:
    // Text is kept this far (mm) from a cell's edges.
    static constexpr double kPadding = 0.5;
    // Text is laid out at one scale, that of the PDF (600 dpi), whatever it
    // is painted on: a screen's few pixels per millimetre round the font's
    // size and line height differently, and a cell that fits on paper would
    // lose its last line in the preview.
    static constexpr double kLayoutPxPerMm = 600.0 / 25.4;

    // The cell's font at a given scale (device pixels per millimetre),
    // unhinted: its metrics scale with the size.
    static QFont cellFont(const PreparedCell &cell, double pxPerMm);
    // Height (mm) the cell's text needs within the cell's width, padding included.
    static double textHeight(const PreparedCell &cell);

    // One page, its top-left corner at the painter's origin. highlight is
    // the index of a cell to mark (the preview's find), -1 for none.
    static void paintPage(QPainter &painter, const PreparedPage &page, double pxPerMm, int highlight = -1);

    // Every page (a printer's chosen range only) on the device, one sheet
    // per page; false with the reason when the device cannot be painted on.
    static bool print(const PreparedReport &report, QPagedPaintDevice *device, QString *error = nullptr);
    static bool print(const PreparedReport &report, QPrinter *printer, QString *error = nullptr);

    // The report as a PDF document.
    static QByteArray pdf(const PreparedReport &report);
    // Writes the PDF atomically; false with the reason on failure.
    static bool savePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr);
};

} // namespace rpt
