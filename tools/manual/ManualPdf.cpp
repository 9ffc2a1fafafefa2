#include "tools/manual/ManualPdf.h"

#include "velmora_config.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace manual {

namespace {

// The faces of fonts-liberation2, which the install scripts put on every
// machine: all four styles and every Polish letter.
const QString kBodyFace = QStringLiteral("Liberation Sans");
const QString kMonoFace = QStringLiteral("Liberation Mono");
const QColor kHeadingColour(0x1F, 0x3A, 0x68);
const QString kTitle = QStringLiteral("Velmora RQ+ – instrukcja obsługi");

struct Heading
{
    QTextBlock Block;
    int Level = 0;
    QTextBlock Entry;   // its line in the table of contents
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QList<QTextBlock> blocksOf(const QTextDocument &doc)
{
    QList<QTextBlock> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b;
    return out;
}

QTextCharFormat headingChars(QTextCharFormat f, int level)
{
    // The Markdown reader sizes headings by an adjustment of the default
    // size, which would win over a size of our own.
    f.clearProperty(QTextFormat::FontSizeAdjustment);
    f.setFontFamilies({kBodyFace});
    f.setFontWeight(QFont::Bold);
    f.setForeground(kHeadingColour);
    f.setFontPointSize(level == 1 ? 20 : level == 2 ? 14 : 11.5);
    return f;
}

void styleHeadings(QTextDocument &doc)
{
    bool first = true;
    for (const QTextBlock &b : blocksOf(doc)) {
        const int level = b.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QList<QPair<int, int>> pieces;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            pieces << qMakePair(it.fragment().position(), it.fragment().length());
        QTextCursor c(b);
        c.setBlockCharFormat(headingChars(c.blockCharFormat(), level));
        for (const auto &piece : pieces) {
            c.setPosition(piece.first);
            c.setPosition(piece.first + piece.second, QTextCursor::KeepAnchor);
            c.setCharFormat(headingChars(c.charFormat(), level));
        }
        QTextBlockFormat bf = b.blockFormat();
        bf.setTopMargin(level == 1 ? 0 : level == 2 ? 14 : 10);
        bf.setBottomMargin(level == 1 ? 14 : 6);
        // Each chapter starts a page; the title is the first.
        if (level == 1 && !first)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (level == 1)
            first = false;
        QTextCursor(b).setBlockFormat(bf);
    }
}

void styleCodeAndTables(QTextDocument &doc)
{
    // Fixed-pitch fragments (file names, commands) take the monospace face.
    QList<QPair<int, int>> fixed;
    for (const QTextBlock &b : blocksOf(doc)) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().fontFixedPitch())
                fixed << qMakePair(f.position(), f.length());
        }
    }
    for (const auto &r : fixed) {
        QTextCursor c(&doc);
        c.setPosition(r.first);
        c.setPosition(r.first + r.second, QTextCursor::KeepAnchor);
        QTextCharFormat cf;
        cf.setFontFamilies({kMonoFace});
        cf.setFontPointSize(9.5);
        c.mergeCharFormat(cf);
    }
    for (QTextFrame *f : doc.rootFrame()->childFrames()) {
        auto *t = qobject_cast<QTextTable *>(f);
        if (!t)
            continue;
        QTextTableFormat tf = t->format();
        tf.setBorder(0.6);
        tf.setBorderBrush(QColor(0x90, 0x90, 0x90));
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(3);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setTopMargin(4);
        tf.setBottomMargin(8);
        tf.setHeaderRowCount(1);
        t->setFormat(tf);
        for (int col = 0; col < t->columns(); ++col) {
            QTextTableCell cell = t->cellAt(0, col);
            QTextCharFormat cf = cell.format();
            cf.setBackground(QColor(0xE4, 0xE9, 0xF2));
            cell.setFormat(cf);
        }
    }
}

// Pictures come from imagesDir and are drawn at most as wide as the text.
bool placeImages(QTextDocument &doc, const QString &imagesDir, qreal textWidth, QString *error)
{
    struct Found
    {
        int Position;
        QTextImageFormat Format;
    };
    QList<Found> images;
    for (const QTextBlock &b : blocksOf(doc)) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                images << Found{f.position(), f.charFormat().toImageFormat()};
        }
    }
    for (const Found &i : images) {
        const QString name = i.Format.name();
        const QString prefix = QStringLiteral("obrazy/");
        if (!name.startsWith(prefix)) {
            setError(error, QStringLiteral("picture outside obrazy/: ") + name);
            return false;
        }
        const QString file = imagesDir + u'/' + name.mid(prefix.size());
        const QImage shot(file);
        if (shot.isNull()) {
            setError(error, QStringLiteral("missing picture ") + file);
            return false;
        }
        // A thin frame sets the window off from the page.
        QImage image(shot.width() + 2, shot.height() + 2, QImage::Format_RGB32);
        image.fill(QColor(0x90, 0x90, 0x90));
        {
            QPainter p(&image);
            p.drawImage(1, 1, shot);
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        // Screen pictures are shrunk a little: a window is read, not studied.
        const qreal width = qMin<qreal>(image.width() * 0.8, textWidth);
        QTextImageFormat f = i.Format;
        f.setWidth(width);
        f.setHeight(width * image.height() / image.width());
        QTextCursor c(&doc);
        c.setPosition(i.Position);
        c.setPosition(i.Position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
        QTextBlockFormat bf = c.blockFormat();
        bf.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(bf);
    }
    return true;
}

// The layout is kept up to date piece by piece; after format changes the
// whole document is laid out again so that every block has its final place.
void layOut(QTextDocument &doc)
{
    doc.markContentsDirty(0, doc.characterCount());
    doc.documentLayout()->documentSize();
}

int pageOf(QTextDocument &doc, const QTextBlock &b)
{
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    return int(top / doc.pageSize().height()) + 1;
}

} // namespace

bool RenderPdf(const QString &source, const QString &imagesDir, const QString &out, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read ") + source);
        return false;
    }
    // The installation's own account, as the login window proposes it.
    const QString markdown = QString::fromUtf8(in.readAll())
                                 .replace(QStringLiteral("@ADMIN_LOGIN@"), QString::fromUtf8(velmora::config::adminLogin))
                                 .replace(QStringLiteral("@ADMIN_PASSWORD@"),
                                          QString::fromUtf8(velmora::config::adminPassword));

    QPdfWriter writer(out);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("Velmora RQ+"));
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 18, 20, 20), QPageLayout::Millimeter);
    const QRectF body = writer.pageLayout().paintRectPixels(writer.resolution());

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    QFont base(kBodyFace);
    base.setPointSizeF(10.5);
    doc.setDefaultFont(base);
    doc.setDocumentMargin(0);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    styleHeadings(doc);
    styleCodeAndTables(doc);
    if (!placeImages(doc, imagesDir, body.width(), error))
        return false;
    doc.setPageSize(body.size());

    // The table of contents: chapters and sections after the mark.
    QList<Heading> headings;
    QTextBlock mark;
    for (const QTextBlock &b : blocksOf(doc)) {
        if (b.text().trimmed() == QString::fromUtf8(kContentsMark))
            mark = b;
        else if (mark.isValid() && b.blockFormat().headingLevel() >= 1 && b.blockFormat().headingLevel() <= 2)
            headings << Heading{b, b.blockFormat().headingLevel(), {}};
    }
    if (mark.isValid()) {
        QTextCursor c(mark);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        QTextBlockFormat title;
        title.setBottomMargin(8);
        QTextCharFormat titleChars;
        titleChars.setFontPointSize(14);
        titleChars.setFontWeight(QFont::Bold);
        titleChars.setForeground(kHeadingColour);
        c.setBlockFormat(title);
        c.insertText(QStringLiteral("Spis treści"), titleChars);
        for (Heading &h : headings) {
            QTextBlockFormat bf;
            const qreal indent = h.Level == 1 ? 0 : 18;
            bf.setLeftMargin(indent);
            bf.setTopMargin(h.Level == 1 ? 5 : 0);
            // Tab positions count from the indented start of the line.
            bf.setTabPositions({QTextOption::Tab(body.width() - indent - 1, QTextOption::RightTab)});
            QTextCharFormat cf;
            cf.setFontPointSize(h.Level == 1 ? 10.5 : 10);
            cf.setFontWeight(h.Level == 1 ? QFont::Bold : QFont::Normal);
            c.insertBlock(bf, cf);
            c.insertText(h.Block.text() + QStringLiteral("\t000"));
            h.Entry = c.block();
        }
        // The first chapter begins on a page of its own after the contents.
    }

    // A heading left alone at the foot of a page goes over to the next one;
    // the page numbers of the contents are filled once the pages stand.
    for (int round = 0; round < 4; ++round) {
        layOut(doc);
        bool moved = false;
        const qreal pageHeight = doc.pageSize().height();
        for (const QTextBlock &b : blocksOf(doc)) {
            const int level = b.blockFormat().headingLevel();
            if (level < 2)
                continue;
            const QRectF r = doc.documentLayout()->blockBoundingRect(b);
            const int page = int(r.top() / pageHeight);
            const qreal pageBottom = (page + 1) * pageHeight;
            // What follows the heading (a picture, a table) must begin on its page.
            const QTextBlock next = b.next();
            bool nextElsewhere = false;
            if (next.isValid() && next.layout() && next.layout()->lineCount() > 0) {
                // A line moved over to the next page leaves its block where it was.
                const qreal top = doc.documentLayout()->blockBoundingRect(next).top()
                                  + next.layout()->lineAt(0).position().y();
                nextElsewhere = int(top / pageHeight) != page;
            }
            if ((pageBottom - r.bottom() < 60 || nextElsewhere)
                && b.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(b).setBlockFormat(bf);
                moved = true;
            }
        }
        if (moved)
            layOut(doc);
        bool changed = false;
        for (const Heading &h : headings) {
            const QString number = QString::number(pageOf(doc, h.Block));
            const QString text = h.Entry.text();
            const int tab = text.lastIndexOf(u'\t');
            if (text.mid(tab + 1) == number)
                continue;
            QTextCursor c(h.Entry);
            c.setPosition(h.Entry.position() + tab + 1);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.insertText(number);
            changed = true;
        }
        if (!moved && !changed)
            break;
    }

    layOut(doc);
    const int pages = doc.pageCount();
    QPainter p;
    if (!p.begin(&writer)) {
        setError(error, QStringLiteral("cannot write ") + out);
        return false;
    }
    QFont small(kBodyFace);
    small.setPointSizeF(8.5);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.save();
        const QRectF clip(0, i * body.height(), body.width(), body.height());
        p.translate(0, -clip.top());
        p.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // A block that begins right at the foot of the page belongs to the next one.
        ctx.clip = clip.adjusted(0, 0.5, 0, -0.5);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        if (i == 0)
            continue;
        p.setFont(small);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(QRectF(0, -28, body.width(), 20), Qt::AlignLeft | Qt::AlignBottom, kTitle);
        p.drawLine(QPointF(0, -6), QPointF(body.width(), -6));
        p.drawText(QRectF(0, body.height() + 12, body.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
    }
    if (!p.end()) {
        setError(error, QStringLiteral("cannot write ") + out);
        return false;
    }
    return true;
}

} // namespace manual
