#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace rpt {

// All lengths of a template are millimetres.

enum class BandKind {
    Title,        // once, at the top of the first page
    PageHeader,   // top of every page
    MasterHeader, // before the rows of the master-data band that follows it
    MasterData,   // once per row of its user data set
    MasterFooter, // after the rows of the master-data band before it
    Summary,      // once, after all rows
    PageFooter    // bottom of every page
};

// Frame bits of a text cell.
enum FrameBit { FrameRight = 1, FrameBottom = 2, FrameLeft = 4, FrameTop = 8, FrameAll = 15 };

QString bandKindName(BandKind kind);

struct TextCell
{
    QString name;                 // optional, for hooks and finding
    QRectF rect;                  // relative to the band's top-left corner
    QStringList lines;            // may hold [NAME] variables
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 10.0;       // points
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    QColor fill;                  // invalid = no fill
    int frame = 0;                // FrameBit combination
    double frameWidth = 0.2;
};

struct Line
{
    QLineF line;                  // relative to the band's top-left corner
    double width = 0.2;
};

struct Band
{
    BandKind kind = BandKind::MasterData;
    double height = 0.0;
    QString dataSet;              // master data only: the user data set's name
    bool stretch = false;         // grows to its tallest wrapped cell
    bool repeatOnNewPage = false; // master header: reprinted on a page the rows go on to
    bool startNewPage = false;    // master header or data: its group begins on a fresh page
    QList<TextCell> cells;
    QList<Line> lines;
};

struct Template
{
    QString name;
    QSizeF paperSize{210.0, 297.0};   // portrait width and height
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    QList<Band> bands;

    // The page as laid out (orientation applied).
    QSizeF pageSize() const;
    QRectF contentRect() const;

    // Both throw rpt::Error on an unreadable file, bad JSON, an unknown band
    // kind or a malformed field; nothing is returned half.
    static Template fromFile(const QString &fileName);   // Windows-1250 text
    static Template fromJson(const QString &text, const QString &source = QString());
};

} // namespace rpt
