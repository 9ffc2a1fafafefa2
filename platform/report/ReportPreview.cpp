/*
 * Shows a prepared report as a scrolling column of page widgets, with zooming, searching, printing
 * and saving as PDF. The dialog holds its own report and the page widgets refer into it, so its
 * page list must stay as it is once they are built. Zoom changes end in applyZoom(), which resizes
 * each page and brings the found cell back into view. Screen, printer and PDF all go through
 * Renderer, so they share one way of painting.
 */
#include "platform/report/ReportPreview.h"

#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "platform/report/ReportRenderer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <cmath>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
// 96 pixels per inch, about 3.78 per millimetre: a sheet 210 mm wide takes 793.7 pixels at 100%.
constexpr double kScreenPxPerMm = 96.0 / 25.4;
}

PageView::PageView(const PreparedPage &page, QWidget *parent)
    : QWidget(parent), m_page(page)
{
    // paintEvent() fills the whole widget with white, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(100);
}

double PageView::pxPerMm() const
{
    return kScreenPxPerMm * m_zoom / 100.0;
}

void PageView::setZoom(int percent)
{
    m_zoom = percent;
    // Rounded up so the page's edge is not cut off: 793.7 becomes 794. The small subtraction keeps
    // a size that is whole but for floating-point error, such as 960.0000000001, from gaining a
    // pixel.
    setFixedSize(qCeil(m_page.size.width() * pxPerMm() - 1e-6), qCeil(m_page.size.height() * pxPerMm() - 1e-6));
    update();
}

void PageView::setHighlight(int cell)
{
    // -1 marks nothing, since it equals no cell index.
    m_highlight = cell;
    update();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    Renderer::paintPage(painter, m_page, pxPerMm(), m_highlight);
}

const QList<int> &Preview::zoomLevels()
{
    // Must stay in ascending order: stepZoom() scans for the nearest neighbour, and fitWidth()
    // takes the first and last entries as its limits.
    static const QList<int> levels{25, 50, 75, 100, 125, 150, 200, 300, 400};
    return levels;
}

Preview::Preview(const PreparedReport &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Velmora wydruk"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 700);

    auto *bar = new QHBoxLayout;
    zoomOutButton = kxw::SpeedButton(this, "zoomOutButton", QStringLiteral("−"), QStringLiteral("Pomniejsz"), false);
    zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("zoomBox"));
    zoomBox->setFocusPolicy(Qt::NoFocus);
    // 0 stands for the page's width, whatever zoom that takes.
    zoomBox->addItem(QStringLiteral("Szerokość strony"), 0);
    for (int z : zoomLevels())
        zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    zoomInButton = kxw::SpeedButton(this, "zoomInButton", QStringLiteral("+"), QStringLiteral("Powiększ"), false);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setPlaceholderText(QStringLiteral("Szukany tekst"));
    findButton = kxw::SpeedButton(this, "findButton", QStringLiteral("Znajdź"), QStringLiteral("Znajdź następny"), false);
    printButton = kxw::SpeedButton(this, "printButton", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"), false);
    pdfButton = kxw::SpeedButton(this, "pdfButton", QStringLiteral("Zapisz PDF"), QStringLiteral("Zapisz jako PDF"), false);
    closeButton = kxw::SpeedButton(this, "closeButton", QStringLiteral("Zamknij"), QStringLiteral("Zamknij podgląd"), false);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    bar->addWidget(zoomOutButton);
    bar->addWidget(zoomBox);
    bar->addWidget(zoomInButton);
    bar->addSpacing(12);
    bar->addWidget(findEdit);
    bar->addWidget(findButton);
    bar->addSpacing(12);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(statusLabel, 1);
    bar->addWidget(closeButton);

    pagesArea = new QScrollArea(this);
    pagesArea->setObjectName(QStringLiteral("pagesArea"));
    pagesArea->setBackgroundRole(QPalette::Dark);
    pagesArea->setAlignment(Qt::AlignHCenter);
    auto *host = new QWidget(pagesArea);
    auto *column = new QVBoxLayout(host);
    column->setSpacing(12);
    // Ties the host widget to the size its column asks for, so it grows and shrinks with the pages
    // at each zoom.
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < m_report.pages.size(); ++i) {
        auto *view = new PageView(m_report.pages[i], host);
        view->setObjectName(QStringLiteral("page%1").arg(i + 1));
        column->addWidget(view);
        // Kept in the order of m_report.pages, so one page index serves both lists.
        m_pages.append(view);
    }
    pagesArea->setWidget(host);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(pagesArea, 1);

    // Done before the signal is connected, so no fitting runs here; showEvent() does it once the
    // window is about to be seen.
    zoomBox->setCurrentIndex(0);
    statusLabel->setText(QStringLiteral("Stron: %1").arg(m_report.pages.size()));

    // An index of -1, meaning no selection, changes nothing.
    connect(zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0)
            fitWidth();
        else if (i > 0)
            setZoom(zoomBox->itemData(i).toInt());
    });
    connect(zoomInButton, &QToolButton::clicked, this, [this] { stepZoom(1); });
    connect(zoomOutButton, &QToolButton::clicked, this, [this] { stepZoom(-1); });
    connect(findButton, &QToolButton::clicked, this, [this] { findNext(findEdit->text()); });
    connect(findEdit, &QLineEdit::returnPressed, this, [this] { findNext(findEdit->text()); });
    connect(printButton, &QToolButton::clicked, this, &Preview::printReport);
    connect(pdfButton, &QToolButton::clicked, this, &Preview::saveAsPdf);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    // Placed by the program, not left to the platform's guess.
    kxlook::Centre(this);
}

// Sets a fixed percentage and moves zoomBox to it. A percentage that is not in the list still
// applies, but the box keeps its previous entry.
void Preview::setZoom(int percent)
{
    if (percent <= 0)
        return;
    applyZoom(percent);
    const int i = zoomBox->findData(percent);
    // Changing the index raises the signal, which calls setZoom() again with the same percentage;
    // by then the index matches and the recursion stops. The test for i > 0 leaves out -1, the
    // answer for a value not found.
    if (i > 0 && i != zoomBox->currentIndex())
        zoomBox->setCurrentIndex(i);
}

// Leaves zoomBox alone, so fitWidth() can set any percentage while the box still shows the page
// width entry.
void Preview::applyZoom(int percent)
{
    m_zoom = percent;
    for (PageView *v : std::as_const(m_pages))
        v->setZoom(percent);
    // The pages' column takes its new size now, so the scroll bars fit it at once.
    pagesArea->widget()->layout()->activate();
    // The resized pages have moved under the scroll position, so the found cell is scrolled to
    // again.
    showFound();
}

void Preview::fitWidth()
{
    double widest = 0.0;
    for (const PreparedPage &p : std::as_const(m_report.pages))
        widest = qMax(widest, p.size.width());
    // Without pages there is no width to divide by, and the zoom stays as it was.
    if (widest <= 0.0)
        return;
    // The room beside the scroll bar (pages are mostly taller than the
    // window) and within the margins around the pages.
    ensurePolished();
    // Before the window is shown the scroll area may not have its final width yet; activating the
    // layout settles it.
    if (layout())
        layout()->activate();
    const QMargins margins = pagesArea->widget()->layout()->contentsMargins();
    const int room = pagesArea->width() - 2 * pagesArea->frameWidth()
                     - pagesArea->verticalScrollBar()->sizeHint().width() - margins.left() - margins.right();
    // Rounded down so that the page never comes out wider than the room: 800 pixels for a 210 mm
    // page give 100.79, so 100%. The result is then held between the lowest and highest level.
    const int percent = int(std::floor(room / (widest * 96.0 / 25.4) * 100.0));
    applyZoom(qBound(zoomLevels().first(), percent, zoomLevels().last()));
}

// Spontaneous events come from the window system, for example on restoring a minimised window, and
// do not refit. A level chosen before the window opens is kept too, as the box is then no longer
// at index 0.
void Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window opens with the page's width in view.
    if (!event->spontaneous() && zoomBox->currentIndex() == 0)
        fitWidth();
}

// From 93% a step up gives 100% and a step down 75%. At either end no level qualifies, so the
// preset end level is used and 400% stays 400%.
void Preview::stepZoom(int direction)
{
    const QList<int> &levels = zoomLevels();
    // From a zoom between the levels to the next one in that direction.
    qsizetype i = direction > 0 ? levels.size() - 1 : 0;
    for (qsizetype k = 0; k < levels.size(); ++k) {
        // Going up scans from the smallest level, going down from the largest, so the first match
        // is the nearest one.
        const qsizetype j = direction > 0 ? k : levels.size() - 1 - k;
        if (direction > 0 ? levels[j] > m_zoom : levels[j] < m_zoom) {
            i = j;
            break;
        }
    }
    setZoom(levels[i]);
}

bool Preview::findNext(const QString &text)
{
    int page = 0;
    int cell = 0;
    // The same text, case ignored, goes on from the cell after the last hit: after cell 4 of page
    // 0 the search starts at cell 5. Another text, or a search after a failed one, starts from the
    // top. A sole match is found again by wrapping round.
    if (text.compare(m_lastFind, Qt::CaseInsensitive) == 0 && m_foundPage >= 0) {
        page = m_foundPage;
        cell = m_foundCell + 1;
    }
    m_lastFind = text;
    // The old mark goes before the search, because the next hit may be on another page or there
    // may be none.
    if (m_foundPage >= 0)
        m_pages[m_foundPage]->setHighlight(-1);
    if (!m_report.find(text, page, cell)) {
        m_foundPage = m_foundCell = -1;
        statusLabel->setText(QStringLiteral("Nie znaleziono tekstu \"%1\"").arg(text));
        return false;
    }
    m_foundPage = page;
    m_foundCell = cell;
    m_pages[page]->setHighlight(cell);
    statusLabel->setText(QStringLiteral("Znaleziono na stronie %1").arg(page + 1));
    showFound();
    return true;
}

void Preview::showFound()
{
    if (m_foundPage < 0)
        return;
    PageView *view = m_pages[m_foundPage];
    const QRectF r = m_report.pages[m_foundPage].cells[m_foundCell].rect;
    // The cell's rectangle is relative to its page, while ensureVisible() wants a point in the
    // scrolled widget, hence the page's position is added.
    const QPoint centre = view->pos() + QPointF(r.center() * view->pxPerMm()).toPoint();
    pagesArea->widget()->adjustSize();
    // The margins are half the cell plus 20 pixels, so the whole cell comes into view and not just
    // its centre. A cell 40 mm wide at 100% gives 75 + 20 = 95.
    pagesArea->ensureVisible(centre.x(), centre.y(), int(r.width() * view->pxPerMm() / 2) + 20,
                             int(r.height() * view->pxPerMm() / 2) + 20);
}

void Preview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.name);
    // Prepared rectangles count from the corner of the sheet, not from the printable area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    // The page range picked in the dialog is stored in the printer, where Renderer::print() reads
    // it.
    dialog.setMinMax(1, int(m_report.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!Renderer::print(m_report, &printer, &error)) {
        TinfoForm box(this);
        box.ShowInfo(QStringLiteral("Uwaga"), error);
    }
}

void Preview::saveAsPdf()
{
    QFileDialog dialog(this, QStringLiteral("Zapisz jako PDF"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    kxw::PrepareFileDialog(&dialog, QStringLiteral("pdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Dokument PDF (*.pdf)"));
    // The report's title is offered as the name; a slash would make it a path.
    QString offered = m_report.name.trimmed();
    offered.replace(u'/', u'-');
    offered.replace(u'\\', u'-');
    // A report without a name leaves the file name for the user to fill in.
    if (!offered.isEmpty())
        dialog.selectFile(offered + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().constFirst();
    // "raport" becomes "raport.pdf", while "raport.PDF" is left as typed.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QLatin1String(".pdf");
    QString error;
    if (!Renderer::savePdf(m_report, file, &error)) {
        TinfoForm box(this);
        box.ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Nie można zapisać pliku %1: %2").arg(file, error));
    }
}

} // namespace rpt
