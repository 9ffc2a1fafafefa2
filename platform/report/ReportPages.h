#pragma once

#include "platform/report/ReportTemplate.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace rpt {

// Prepared pages: what a preview shows and a printer gets. Lengths in
// millimetres, rectangles in page coordinates (top-left corner of the sheet).

struct PreparedCell
{
    QString name;                 // the template cell's name
    BandKind band = BandKind::MasterData;
    QRectF rect;
    QString text;                 // final text, lines separated by '\n'
    QString fontFamily;
    double fontSize = 10.0;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    QColor fill;                  // invalid = no fill
    int frame = 0;                // FrameBit combination
    double frameWidth = 0.2;

    QStringList lines() const { return text.split(u'\n'); }
};

struct PreparedLine
{
    QLineF line;
    double width = 0.2;
};

struct PreparedPage
{
    QSizeF size;                  // as laid out (orientation applied)
    QList<PreparedCell> cells;
    QList<PreparedLine> lines;
};

struct PreparedReport
{
    QString name;
    QSizeF paperSize{210.0, 297.0};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<PreparedPage> pages;

    // Index of the first cell at or after (page, cell) whose text holds
    // needle (case-blind), searching on to the end and then from the start;
    // false when no cell holds it.
    bool find(const QString &needle, int &page, int &cell) const;
};

} // namespace rpt
