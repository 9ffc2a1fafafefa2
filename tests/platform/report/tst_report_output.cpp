/*
 * Checks that one prepared report gives the same content as a PDF, through a QPrinter and in the
 * preview window. Most tests prepare the sample template with a fake data module, hand the result
 * to Renderer or Preview, and read it back with pdftotext, from grabbed pixels or from widgets
 * found by object name. Where a modal window will open, the callback or timer that answers it is
 * set up first, because the click or showPreview() returns only after that window has closed. The
 * last comparison paints preview pages on a device that records words and matches them with the
 * words of the PDF.
 */
#include "FakeModule.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeView>

#include "foundation/KXWidgets.h"

using namespace rpt;

class TestReportOutput : public QObject
{
    Q_OBJECT
private slots:
    void pdfHoldsPolishText();
    void printerToPdfFile();
    void previewOpensWithPages();
    void previewZoom();
    void previewFindMarksCell();
    void previewClose();
    void previewSavesPdf();
    void previewPrints();
    void showPreviewErrorReachesCaller_data();
    void showPreviewErrorReachesCaller();
    void showPreviewOpensModal();
    void previewOpensAtPageWidth_data();
    void previewOpensAtPageWidth();
    void pdfDialogOffersTitleInLastFolder();
    void previewShowsWhatPdfPrints_data();
    void previewShowsWhatPdfPrints();

private:
    PreparedReport sample(int rows);
};

static QString pdfText(const QString &file)
{
    // Needs pdftotext on the search path; the final "-" sends the text to standard output. Not
    // starting, running longer than 30 seconds and a non-zero exit code all end in the marker
    // text, so a failed contains() check can print the tool's own message.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of every page of a PDF, as pdftotext reads them.
static QList<QStringList> pdfPageWords(const QString &file)
{
    QList<QStringList> pages;
    // pdftotext ends each page with a form feed, so the piece after the last one belongs to no
    // page: "a\fb\f" splits into three pieces and the loop keeps two. The failure marker has no
    // form feed and gives an empty list, which the caller's page count check catches.
    const QStringList texts = pdfText(file).split(u'\f');
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        pages << texts[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return pages;
}

// A paint device that keeps the words of the text lines a painter shows
// whole within its clip, as they would reach the screen.
class ShownText : public QPaintDevice
{
public:
    explicit ShownText(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList words() const { return m_engine.words; }

protected:
    // Describes a 96 dpi screen, with the millimetre sizes derived from the pixels: a width of 794
    // gives 794 * 25.4 / 96 = 210.08, so 210 mm.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / 96);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / 96);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt reads the fractional pixel ratio as this value divided by the scale, so returning the
        // scale itself means a ratio of exactly 1.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        // Claiming all features keeps QPainter from emulating any of them, so text arrives in
        // logical coordinates and drawTextItem() has to apply the transform itself.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Nothing is stored here because drawTextItem() asks the painter for its transform and
        // clip at the moment of drawing.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point p lies on the baseline, so the box begins one ascent above it: y 20,
            // ascent 12 and descent 3 give 8 to 23. Box and clip are both logical and are both
            // mapped to device pixels before they are compared.
            const QTransform t = painter()->transform();
            const QRectF box = t.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(),
                                                item.ascent() + item.descent()));
            // Only top and bottom are compared, so a line cut off at its side still counts as
            // shown. Without a clip each line is recorded.
            if (painter()->hasClipping()) {
                const QRectF clip = t.mapRect(painter()->clipBoundingRect());
                // Half a pixel of slack for rounding; a line cut any further is not shown.
                if (box.top() < clip.top() - 0.5 || box.bottom() > clip.bottom() + 0.5)
                    return;
            }
            words << item.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        }
        Type type() const override { return User; }
        QStringList words;
    };
    QSize m_size;
    // Mutable because paintEngine() is const but must hand out an engine that collects words while
    // it paints.
    mutable Engine m_engine;
};

// Prepares the sample template for the given number of employees. The first name is replaced by
// one full of Polish letters, which several tests look for. The report and the module end with
// this function, so the returned pages must not depend on them.
PreparedReport TestReportOutput::sample(int rows)
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(rows, QStringLiteral("Pracownik"));
    if (rows > 0)
        m.employees[0] = QStringLiteral("Łukasz Świątek (7)");
    return report.prepare();
}

void TestReportOutput::pdfHoldsPolishText()
{
    const PreparedReport r = sample(60);
    // Sixty employees fill two pages; the "Strona 2 z 2" text and the form feed count below rest
    // on this number.
    QCOMPARE(r.pages.size(), 2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    QString error;
    QVERIFY2(Renderer::savePdf(r, file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    const QString text = pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Zażółć gęślą jaźń 2026")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Zespół: Księgowość")));
    QVERIFY(text.contains(QStringLiteral("Łukasz Świątek (7)")));
    QVERIFY(text.contains(QStringLiteral("Pracownik 60")));
    QVERIFY(text.contains(QStringLiteral("Strona 2 z 2")));
    // One PDF page per prepared page.
    QCOMPARE(text.count(u'\f'), 2);
}

void TestReportOutput::printerToPdfFile()
{
    const PreparedReport r = sample(3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("drukarka.pdf"));
    // A printer in PDF format writes to a file, so Renderer::print() can be tested on a machine
    // with no printer installed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QString error;
    QVERIFY2(Renderer::print(r, &printer, &error), qPrintable(error));
    const QString text = pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Łukasz Świątek (7)")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Razem: 60")));
}

void TestReportOutput::previewOpensWithPages()
{
    const PreparedReport r = sample(100);
    Preview preview(r);
    preview.show();
    // Visibility of the buttons and the grabbed page image are only meaningful once the window is
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Velmora wydruk"));
    for (const char *name : {"zoomOutButton", "zoomInButton", "findButton", "printButton", "pdfButton", "closeButton"}) {
        auto *b = preview.findChild<QToolButton *>(QLatin1String(name));
        QVERIFY2(b && b->isVisible(), name);
        // Without a focus policy a click on a button leaves the keyboard focus where it was, for
        // instance in the search field.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(preview.findChild<QLineEdit *>(QStringLiteral("findEdit")));
    QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("Stron: 3"));
    // Page widgets are named from 1 while r.pages counts from 0, so three pages end at "page3" and
    // "page4" must not exist.
    QVERIFY(preview.findChild<QWidget *>(QStringLiteral("page3")));
    QVERIFY(!preview.findChild<QWidget *>(QStringLiteral("page4")));
    // The page is drawn: the grey master header shows on page 1.
    auto *page1 = preview.findChild<PageView *>(QStringLiteral("page1"));
    const QImage img = page1->grab().toImage();
    // Positions are given in millimetres and scaled by the current zoom. At 96 dpi a millimetre is
    // about 3.78 pixels, so the point 12 mm, 35 mm is pixel 45, 132.
    const double px = page1->pxPerMm();
    QCOMPARE(img.pixelColor(int(12 * px), int(35 * px)), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(img.pixelColor(int(5 * px), int(5 * px)), QColor(Qt::white));
}

void TestReportOutput::previewZoom()
{
    const PreparedReport r = sample(10);
    Preview preview(r);
    preview.show();
    // This pointer is used through all the zoom changes below, so zooming has to resize the page
    // widgets and not replace them.
    auto *page1 = preview.findChild<QWidget *>(QStringLiteral("page1"));
    auto *zoomBox = preview.findChild<QComboBox *>(QStringLiteral("zoomBox"));
    QCOMPARE(zoomBox->currentText(), QStringLiteral("Szerokość strony"));
    zoomBox->setCurrentIndex(zoomBox->findText(QStringLiteral("100%")));
    QCOMPARE(preview.zoom(), 100);
    QCOMPARE(page1->width(), 794);      // 210 mm at 96 dpi
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
    QCOMPARE(preview.zoom(), 125);
    QCOMPARE(zoomBox->currentText(), QStringLiteral("125%"));
    // Page sizes are rounded up to whole pixels: 210 mm at 120 dpi is 992.13, so 993. The 75%
    // check below works the same way, with 595.28 at 72 dpi becoming 596.
    QCOMPARE(page1->width(), 993);
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomOutButton")), Qt::LeftButton);
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomOutButton")), Qt::LeftButton);
    // Two presses go down two levels, from 125 through 100 to 75.
    QCOMPARE(preview.zoom(), 75);
    QCOMPARE(page1->width(), 596);
    zoomBox->setCurrentIndex(zoomBox->findText(QStringLiteral("200%")));
    QCOMPARE(preview.zoom(), 200);
    QCOMPARE(page1->height(), 2246);    // 297 mm at 192 dpi: 2245.04 rounded up
    // Zoom stops at the largest level.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("zoomInButton")), Qt::LeftButton);
    QCOMPARE(preview.zoom(), Preview::zoomLevels().last());
}

void TestReportOutput::previewFindMarksCell()
{
    const PreparedReport r = sample(100);
    Preview preview(r);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto *edit = preview.findChild<QLineEdit *>(QStringLiteral("findEdit"));
    auto *find = preview.findChild<QToolButton *>(QStringLiteral("findButton"));
    auto *status = preview.findChild<QLabel *>(QStringLiteral("statusLabel"));

    // Typed in lower case on purpose: the cell holds "Pracownik 45", so the search must ignore
    // case.
    QTest::keyClicks(edit, QStringLiteral("pracownik 45"));
    QTest::mouseClick(find, Qt::LeftButton);
    // foundPage() counts from 0, while the status text and the widget names count from 1; index 1
    // is therefore "stronie 2" and "page2".
    QCOMPARE(preview.foundPage(), 1);
    const PreparedCell &cell = r.pages[1].cells[preview.foundCell()];
    QCOMPARE(cell.text, QStringLiteral("Pracownik 45"));
    QCOMPARE(status->text(), QStringLiteral("Znaleziono na stronie 2"));
    auto *page2 = preview.findChild<PageView *>(QStringLiteral("page2"));
    QCOMPARE(page2->highlight(), preview.foundCell());
    const QImage img = page2->grab().toImage();
    const double px = page2->pxPerMm();
    // The sample point lies 0.3 mm and 0.5 mm inside the cell's top left corner, where the
    // highlight colour is expected to show and not a letter.
    QCOMPARE(img.pixelColor(int((cell.rect.left() + 0.3) * px), int((cell.rect.top() + 0.5) * px)),
             QColor(255, 230, 0));
    // The found cell is scrolled into view.
    auto *area = preview.findChild<QScrollArea *>(QStringLiteral("pagesArea"));
    // The cell rectangle is in millimetres on its page. Multiplying by px gives page pixels, and
    // mapTo() then takes the scroll position into account.
    const QPoint inViewport = page2->mapTo(area->viewport(), QPointF(cell.rect.center() * px).toPoint());
    QVERIFY(area->viewport()->rect().contains(inViewport));

    // Next press goes on to the next match; Enter in the field finds too.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Pracownik 9"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The last match was row 45, and going on from there would reach "Pracownik 90" first. Finding
    // 9 shows that a changed text starts again from the beginning.
    QCOMPARE(r.pages[preview.foundPage()].cells[preview.foundCell()].text, QStringLiteral("Pracownik 9"));
    QTest::mouseClick(find, Qt::LeftButton);
    // The search matches part of a text, so "Pracownik 9" also fits 90, the next match after 9 in
    // row order.
    QCOMPARE(r.pages[preview.foundPage()].cells[preview.foundCell()].text, QStringLiteral("Pracownik 90"));
    // A highlight of -1 means no marked cell. The mark for row 45 must be gone from page 2 once
    // the search has moved on.
    QCOMPARE(page2->highlight(), -1);

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Nieobecny"));
    QTest::mouseClick(find, Qt::LeftButton);
    // A search without a match also drops the earlier one, so no page may keep its mark.
    QCOMPARE(preview.foundPage(), -1);
    QCOMPARE(status->text(), QStringLiteral("Nie znaleziono tekstu \"Nieobecny\""));
    for (PageView *v : preview.findChildren<PageView *>())
        QCOMPARE(v->highlight(), -1);
}

void TestReportOutput::previewClose()
{
    const PreparedReport r = sample(1);
    Preview preview(r);
    preview.show();
    QVERIFY(preview.isVisible());
    // The preview lives on the stack, so closing may only hide it; a window that deleted itself on
    // close would be destroyed twice.
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    QVERIFY(!preview.isVisible());
}

void TestReportOutput::previewSavesPdf()
{
    const PreparedReport r = sample(5);
    Preview preview(r);
    preview.show();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zapis"));
    int dialogs = 0;
    TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
    // Set before the click, since the click stays inside the dialog's own event loop until this
    // callback accepts it. A failed QVERIFY here leaves only the callback, so the dialog count and
    // the file are checked again outside.
    driver.file = [&](QFileDialog *fd) {
        ++dialogs;
        auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(file);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast; the virtual
        // call still runs QFileDialog's version.
        static_cast<QDialog *>(fd)->accept();
    };
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("pdfButton")), Qt::LeftButton);
    QVERIFY2(dialogs == 1, qPrintable(driver.lines().join(u'|') + driver.unexpected.join(u'|')));
    // The suffix is added to a name typed without it.
    QVERIFY2(QFile::exists(file + QStringLiteral(".pdf")), qPrintable(driver.lines().join(u'|')));
    QVERIFY(pdfText(file + QStringLiteral(".pdf")).contains(QStringLiteral("Łukasz Świątek (7)")));
}

void TestReportOutput::previewPrints()
{
    const PreparedReport r = sample(5);
    Preview preview(r);
    preview.show();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("druk.pdf"));
    int dialogs = 0;
    TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
    driver.other = [&](QDialog *d) {
        if (auto *pd = qobject_cast<QPrintDialog *>(d)) {
            ++dialogs;
            // The dialog's printer is switched to a PDF file before it is accepted, so the job
            // lands in a file that can be read back and no paper is used.
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(file);
            pd->done(QDialog::Accepted);
        }
    };
    QTest::mouseClick(preview.findChild<QToolButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    QCOMPARE(dialogs, 1);
    QVERIFY2(pdfText(file).contains(QStringLiteral("Zażółć gęślą jaźń 2026")), qPrintable(pdfText(file)));
}

void TestReportOutput::showPreviewErrorReachesCaller_data()
{
    QTest::addColumn<QString>("json");
    // Tells which call has to raise the error: true for loadFromFile(), false for showPreview().
    QTest::addColumn<bool>("atLoad");
    QTest::newRow("unknown band")
        << QStringLiteral(R"({"bands":[{"kind":"detailData","height":5}]})") << true;
    // The file itself is readable. That nobody supplied "dsBrak" shows only when the report is
    // run, because data sets are attached after loading.
    QTest::newRow("data set not supplied")
        << QStringLiteral(R"({"bands":[{"kind":"masterData","dataSet":"dsBrak","height":5}]})") << false;
}

void TestReportOutput::showPreviewErrorReachesCaller()
{
    QFETCH(QString, json);
    QFETCH(bool, atLoad);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.frf"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json.toUtf8());
    // Closed before loading, so that the buffered text is on disk when the report opens the file.
    f.close();

    Report report;
    bool raised = false;
    try {
        report.loadFromFile(file);
        // Reached only when loading succeeded, which is wrong for the row that expects the error
        // at load.
        QVERIFY(!atLoad);
        report.showPreview();
    } catch (const Error &e) {
        raised = true;
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(raised);
    // An error must not leave a preview window on the screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Preview *>(w) || !w->isVisible());
}

void TestReportOutput::showPreviewOpensModal()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(5, QStringLiteral("Pracownik"));
    // Keeps -1 if the timer finds no modal preview, so the page count check below then fails.
    int seenPages = -1;
    QString title;
    // showPreview() blocks, so the timer is queued beforehand and fires inside its event loop,
    // when the preview is already the active modal widget. The click on the close button is what
    // lets showPreview() return.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<Preview *>(QApplication::activeModalWidget());
        if (preview) {
            seenPages = int(preview->report().pages.size());
            title = preview->windowTitle();
            QTest::mouseClick(preview->closeButton, Qt::LeftButton);
        }
    });
    report.showPreview();
    QCOMPARE(seenPages, 1);
    QCOMPARE(title, QStringLiteral("Velmora wydruk"));
    // The same report can be prepared again after its preview has closed, and still gives all five
    // employees.
    QCOMPARE(cellTexts(report.prepare(), QStringLiteral("employee")).size(), 5);
}

// The test class is declared in this source file, so its moc output is included here. The test
// functions defined further down need no more than their declarations above.
QTEST_MAIN(TestReportOutput)
#include "tst_report_output.moc"

void TestReportOutput::previewOpensAtPageWidth_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::newRow("portrait") << QStringLiteral("portrait");
    QTest::newRow("landscape") << QStringLiteral("landscape");
}

// The preview opens with the whole width of the page in view and no room
// wasted beside it, a landscape page included.
void TestReportOutput::previewOpensAtPageWidth()
{
    QFETCH(QString, orientation);
    QFile sampleFile(sampleTemplate());
    QVERIFY(sampleFile.open(QIODevice::ReadOnly));
    QByteArray json = sampleFile.readAll();
    // The searched text must match the template to the letter, including the one space after the
    // colon; without a match replace() changes nothing and the landscape row would test a portrait
    // page.
    json.replace("\"orientation\": \"portrait\"", "\"orientation\": \"" + orientation.toLatin1() + "\"");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.frf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();

    Report report;
    report.loadFromFile(file);
    FakeModule m(report);
    m.employees = FakeModule::names(60, QStringLiteral("Pracownik"));
    // Read in the open window, judged once it is closed again.
    bool seen = false;
    QString zoomText;
    int pageWidth = 0;
    int room = 0;
    int scrollRange = -1;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<Preview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        seen = true;
        auto *area = preview->findChild<QScrollArea *>(QStringLiteral("pagesArea"));
        zoomText = preview->findChild<QComboBox *>(QStringLiteral("zoomBox"))->currentText();
        pageWidth = preview->findChild<PageView *>(QStringLiteral("page1"))->width();
        room = area->viewport()->width();
        scrollRange = area->horizontalScrollBar()->maximum();
        // Nothing above this click is a QVERIFY: a failed one would leave the callback with the
        // window still open, and showPreview() would go on waiting.
        QTest::mouseClick(preview->closeButton, Qt::LeftButton);
    });
    report.showPreview();
    QVERIFY(seen);
    QCOMPARE(zoomText, QStringLiteral("Szerokość strony"));
    // The page may be at most 40 pixels narrower than the viewport and never wider: with room for
    // 1000 pixels, widths from 960 to 1000 pass.
    QVERIFY2(pageWidth <= room && pageWidth >= room - 40,
             qPrintable(QStringLiteral("page %1, room %2").arg(pageWidth).arg(room)));
    // A scroll bar maximum of 0 means there is nothing to scroll sideways.
    QCOMPARE(scrollRange, 0);
}

// "Zapisz PDF": Qt's own dialog with its dates in Polish, the report's title
// as the file's name, opening in the home folder and then in the folder the
// last PDF went to.
void TestReportOutput::pdfDialogOffersTitleInLastFolder()
{
    // The last folder is remembered across previews in the same process, so a PDF saved by an
    // earlier test would otherwise decide where the first dialog opens.
    kxw::ForgetFileFolders();
    // The default locale applies to the whole process and has to be set before the dialogs are
    // created, as they take their date format from it.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const PreparedReport r = sample(5);
    Preview preview(r);
    preview.show();
    QTemporaryDir dir;
    // Gives the file list an entry whose date can be read when the second dialog opens in this
    // folder.
    QFile old(dir.filePath(QStringLiteral("stary.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QStringList folders;
    QStringList offered;
    TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
    driver.file = [&](QFileDialog *fd) {
        folders << fd->directory().absolutePath();
        offered << fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        QVERIFY(fd->testOption(QFileDialog::DontUseNativeDialog));
        // The first dialog opens in the home folder; only the second one lists the temporary
        // folder with "stary.pdf".
        if (folders.size() == 2) {
            // The file list's dates as the Polish locale writes them.
            auto *list = fd->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(list);
            QAbstractItemModel *model = list->model();
            // Qt's file model reads a folder in the background, so the rows may appear a little
            // after the dialog does.
            QTRY_VERIFY(model->rowCount(list->rootIndex()) > 0);
            QModelIndex stary;
            // The row is found by its name in column 0; column 3 of Qt's file model holds the
            // modification date.
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                if (model->index(row, 0, list->rootIndex()).data().toString() == QLatin1String("stary.pdf"))
                    stary = model->index(row, 3, list->rootIndex());
            QVERIFY(stary.isValid());
            QCOMPARE(stary.data().toString(),
                     QLocale(QLocale::Polish).toString(QFileInfo(old.fileName()).lastModified(), QLocale::ShortFormat));
        }
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(dir.filePath(QStringLiteral("raport")));
        static_cast<QDialog *>(fd)->accept();
    };
    QTest::mouseClick(preview.pdfButton, Qt::LeftButton);
    QTest::mouseClick(preview.pdfButton, Qt::LeftButton);
    QCOMPARE(folders, (QStringList{QDir::homePath(), QDir(dir.path()).absolutePath()}));
    // The second dialog offers the title again, not the name "raport" given the first time; only
    // the folder is remembered.
    QCOMPARE(offered, (QStringList{QStringLiteral("Próbny wydruk.pdf"), QStringLiteral("Próbny wydruk.pdf")}));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("raport.pdf"))));
}

void TestReportOutput::previewShowsWhatPdfPrints_data()
{
    QTest::addColumn<int>("zoom");
    for (int z : {50, 75, 100, 125, 150, 200})
        QTest::newRow(qPrintable(QStringLiteral("%1%").arg(z))) << z;
}

// The summary of leave days with cells of many dates: each page of the
// preview shows, at every zoom, the very words its page of the PDF holds.
void TestReportOutput::previewShowsWhatPdfPrints()
{
    QFETCH(int, zoom);
    Report report;
    report.loadFromFile(QStringLiteral(VELMORA_SOURCE_DIR "/raporty/zestawienieDniUrlopow.frf"));
    const int rows = 24;
    int row = 0;
    // The data set is a counter shared by reference with the value callback below. OnFirst sets it
    // back to 0, so the rows can be run through again, and the end is reported when it reaches 24.
    RangeDataSet ds;
    ds.OnFirst = [&] { row = 0; };
    ds.OnNext = [&] { ++row; };
    ds.OnCheckEOF = [&] { return row >= rows; };
    report.setDataSet(QStringLiteral("dsZestawienie"), &ds);
    // Answers each field for the current row. Row 0 becomes employee "(001)", and each third row
    // from 0 gets a DETALE text broken by "\r", which makes lines of uneven number. A name not
    // listed here gets itself as its value.
    report.OnGetValue = [&](const QString &name, QVariant &value) {
        if (name == QLatin1String("EMPLOYEE"))
            value = QStringLiteral("Wąsowicz-Żółkiewska Grażyna (%1)").arg(row + 1, 3, 10, QLatin1Char('0'));
        else if (name == QLatin1String("DETALE"))
            value = row % 3 ? QString() : QStringLiteral("\r    Opis dodatkowych dni urlopu:\r    Inne: 2 (szkolenie)");
        else if (name == QLatin1String("DNIURLOPU")) {
            QStringList dates;
            // The list grows with the row, from 6 dates in row 0 to 29 in row 23, so the cells
            // take different heights. Row 1 starts with 03.01.2026, 06.01.2026.
            for (int d = 0; d < 6 + row; ++d)
                dates << QDate(2026, 1, 2).addDays(3 * d + row).toString(QStringLiteral("dd.MM.yyyy"));
            value = dates.join(QLatin1String(", "));
        } else if (name == QLatin1String("ROK"))
            value = 2026;
        else if (name == QLatin1String("PAGE"))
            value = 1;
        else if (name.startsWith(QLatin1String("SUM")) || name.endsWith(QLatin1String("DAYS")) || name == QLatin1String("DAYSLEFT"))
            value = 26;
        else
            value = name;
    };
    const PreparedReport r = report.prepare();
    // With a single page, a row placed on a different page by the preview than by the PDF could
    // not be noticed.
    QVERIFY(r.pages.size() >= 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zestawienie.pdf"));
    QString error;
    QVERIFY2(Renderer::savePdf(r, file, &error), qPrintable(error));
    const QList<QStringList> printed = pdfPageWords(file);
    QCOMPARE(printed.size(), r.pages.size());

    Preview preview(r);
    // The preview is never shown here; render() paints a hidden widget too, at the page size this
    // zoom sets.
    preview.setZoom(zoom);
    for (int i = 0; i < r.pages.size(); ++i) {
        auto *view = preview.findChild<PageView *>(QStringLiteral("page%1").arg(i + 1));
        QVERIFY(view);
        ShownText screen(view->size());
        view->render(&screen);
        QStringList shown = screen.words();
        QStringList expected = printed[i];
        QVERIFY(!expected.isEmpty());
        // Cells are not painted in the order in which pdftotext reads them, so both lists are
        // sorted. A word lost, added or shown twice still makes them differ.
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }
}
