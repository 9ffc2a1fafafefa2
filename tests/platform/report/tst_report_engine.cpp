/*
 * Tests the report engine from template reading to prepared pages. A test loads a template, from
 * the sample file or inline JSON, attaches data sets and event handlers, calls prepare, and
 * compares the resulting pages with the expected texts, positions and call log. Handlers often
 * count or change state when called, so an extra, missing or early call shows up as a wrong value.
 * The positions and row counts expected from the sample depend on its band heights, margins and
 * cell names, so a change to that file means working them out again.
 */
#include "FakeModule.h"

#include "foundation/KXCodec.h"

#include <QElapsedTimer>
#include <stdexcept>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

// Qt Test runs the private slots in the order declared and feeds templateErrors from
// templateErrors_data. No state is kept in the class; a slot that needs a Report builds its own,
// so the tests do not depend on one another.
class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void templateReadFromJson();
    void templateErrors_data();
    void templateErrors();
    void unknownDataSetRaisesBeforeAnyEvent();
    void callOrder();
    void variableAskedOncePerCell();
    void hookChangesCellBeforeReplacement();
    void pageBreakWhenBandDoesNotFit();
    void pageCountVariables();
    void severalMasterBandsOwnDataSets();
    void emptyDataSetPrintsHeaderAndFooter();
    void stretchingBandGrowsWithText();
    void rangeDataSetByCount();
    void groupStartsNewPage();
    void eventErrorPassesToCaller();
    void thousandRowsPrepareFast();
};

// Entries must match in full: "page 1" does not count "page 10".
static int countOf(const QStringList &log, const QString &entry)
{
    return int(log.count(entry));
}

// Index of the n-th (0-based) occurrence of entry, -1 when fewer.
static qsizetype nthIndex(const QStringList &log, const QString &entry, int n)
{
    // n is lowered only on a match, because && skips the right side otherwise. A negative n never
    // reaches zero and gives -1, which callOrder uses for "before the first row".
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i] == entry && n-- == 0)
            return i;
    return -1;
}

static Template fromJson(const char *json)
{
    return Template::fromJson(QString::fromUtf8(json));
}

void TestReportEngine::templateReadFromJson()
{
    const Template t = Template::fromFile(sampleTemplate());
    QCOMPARE(t.name, QStringLiteral("Próbny wydruk"));
    QCOMPARE(t.paperSize, QSizeF(210, 297));
    QCOMPARE(t.orientation, QPageLayout::Portrait);
    QCOMPARE(t.margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(t.contentRect(), QRectF(10, 10, 190, 277));
    const QList<BandKind> kinds{BandKind::Title, BandKind::PageHeader, BandKind::MasterHeader,
                                BandKind::MasterData, BandKind::MasterFooter, BandKind::MasterHeader,
                                BandKind::MasterData, BandKind::Summary, BandKind::PageFooter};
    // QCOMPARE leaves the test on failure, so the size check also guards the indexing in the loop
    // and in the lines below.
    QCOMPARE(t.bands.size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        QCOMPARE(t.bands[i].kind, kinds[i]);

    const TextCell &title = t.bands[0].cells[0];
    QCOMPARE(title.lines, QStringList{QStringLiteral("Zażółć gęślą jaźń [ROK]")});
    QCOMPARE(title.rect, QRectF(0, 0, 190, 8));
    QCOMPARE(title.fontFamily, QStringLiteral("DejaVu Sans"));
    QCOMPARE(title.fontSize, 14.0);
    QVERIFY(title.bold);
    QCOMPARE(title.alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(t.bands[0].lines.size(), 1);
    // Coordinates in a template are relative to the band, here 15 mm below its top; the margins
    // are added only when the page is prepared.
    QCOMPARE(t.bands[0].lines[0].line, QLineF(0, 15, 190, 15));
    QCOMPARE(t.bands[0].lines[0].width, 0.4);

    const Band &header = t.bands[2];
    QVERIFY(header.repeatOnNewPage);
    QCOMPARE(header.cells[0].fill, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(header.cells[0].frame, 15);
    QCOMPARE(header.cells[0].fontSize, 10.0);   // default kept when only bold is given

    const Band &data = t.bands[3];
    QCOMPARE(data.dataSet, QStringLiteral("dsRows"));
    QCOMPARE(data.height, 6.0);
    QCOMPARE(data.cells[1].alignment, Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(!data.cells[1].fill.isValid());
    QCOMPARE(t.bands[6].cells[0].frame, FrameLeft | FrameRight);
    QVERIFY(t.bands[7].stretch);
    QVERIFY(t.bands[7].cells[0].wrap);
    QCOMPARE(t.bands[7].cells[0].alignment, Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(t.bands[7].cells[0].lines.size(), 2);

    // Landscape swaps the sides, so 100 x 200 becomes 200 x 100. The margins are left, top, right,
    // bottom: the width left is 200 - 1 - 3 = 196 and the height 100 - 2 - 4 = 94.
    const Template landscape = fromJson(R"({"page":{"size":[100,200],"orientation":"landscape","margins":[1,2,3,4]},"bands":[]})");
    QCOMPARE(landscape.pageSize(), QSizeF(200, 100));
    QCOMPARE(landscape.contentRect(), QRectF(1, 2, 196, 94));
}

// Each row pairs a broken template with a piece of the expected message. The piece names the
// fault, so a template refused for a different reason still fails the test.
void TestReportEngine::templateErrors_data()
{
    QTest::addColumn<QByteArray>("json");     // empty = no file at all
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("Nie można odczytać");
    QTest::newRow("not JSON") << QByteArray("{\"bands\": [") << QStringLiteral("Błędny szablon");
    QTest::newRow("not an object") << QByteArray("[1,2]") << QStringLiteral("obiektu");
    QTest::newRow("no bands") << QByteArray("{\"name\":\"x\"}") << QStringLiteral("bands");
    QTest::newRow("unknown band kind")
        << QByteArray(R"({"bands":[{"kind":"groupHeader","height":5}]})") << QStringLiteral("groupHeader");
    QTest::newRow("band without height")
        << QByteArray(R"({"bands":[{"kind":"title"}]})") << QStringLiteral("height");
    QTest::newRow("data band without data set")
        << QByteArray(R"({"bands":[{"kind":"masterData","height":5}]})") << QStringLiteral("zbioru danych");
    // The summary stands where a data band should follow, so a header must be matched with its
    // data band and not just with any later band.
    QTest::newRow("header without data band")
        << QByteArray(R"({"bands":[{"kind":"masterHeader","height":5},{"kind":"summary","height":5}]})")
        << QStringLiteral("nagłówku");
    QTest::newRow("footer without data band")
        << QByteArray(R"({"bands":[{"kind":"masterFooter","height":5}]})") << QStringLiteral("stopką");
    QTest::newRow("frame out of range")
        << QByteArray(R"({"bands":[{"kind":"title","height":5,"cells":[{"rect":[0,0,1,1],"frame":16}]}]})")
        << QStringLiteral("frame");
    QTest::newRow("rect of three numbers")
        << QByteArray(R"({"bands":[{"kind":"title","height":5,"cells":[{"rect":[0,0,1]}]}]})")
        << QStringLiteral("rect");
    QTest::newRow("bad colour")
        << QByteArray(R"({"bands":[{"kind":"title","height":5,"cells":[{"rect":[0,0,1,1],"fill":"greyish"}]}]})")
        << QStringLiteral("kolorem");
    QTest::newRow("unknown page size")
        << QByteArray(R"({"page":{"size":"B7"},"bands":[]})") << QStringLiteral("B7");
    // The side margins add up to 110 + 110 = 220 mm, which is more than the 210 mm width of an A4
    // sheet.
    QTest::newRow("margins eat the page")
        << QByteArray(R"({"page":{"margins":[110,10,110,10]},"bands":[]})") << QStringLiteral("marginesy");
}

void TestReportEngine::templateErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, messagePart);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("zly.frf"));
    // For the empty row the file is never created, which tests the unreadable path. In the other
    // rows f is closed at the end of this block, so the data is on disk before the load.
    if (!json.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    Report report;
    // A good template is loaded first, so that the checks at the end can tell whether a failed
    // load damaged it.
    report.loadFromFile(sampleTemplate());
    // The flag is needed because the message is examined in the handler; without it a load that
    // raised nothing would pass unnoticed.
    bool raised = false;
    try {
        report.loadFromFile(file);
    } catch (const Error &e) {
        raised = true;
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
        QVERIFY(QByteArray(e.what()).size() > 0);
    }
    QVERIFY(raised);
    // The template held before stays whole.
    QCOMPARE(report.reportTemplate().name, QStringLiteral("Próbny wydruk"));
    QCOMPARE(report.reportTemplate().bands.size(), 9);
}

void TestReportEngine::unknownDataSetRaisesBeforeAnyEvent()
{
    Report report;
    // The title with [A] stands before the bad data band. An engine that looked up data sets only
    // on reaching their band would already have logged the page and the variable.
    report.setTemplate(fromJson(R"({"bands":[{"kind":"title","height":5,"cells":[{"rect":[0,0,5,5],"text":"[A]"}]},
                                    {"kind":"masterData","dataSet":"dsNobody","height":5}]})"));
    QStringList log;
    report.OnBeginPage = [&log](int) { log << QStringLiteral("page"); };
    report.OnGetValue = [&log](const QString &n, QVariant &) { log << n; };
    QVERIFY_THROWS_EXCEPTION(Error, report.prepare());
    QVERIFY(log.isEmpty());
}

void TestReportEngine::callOrder()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(100, QStringLiteral("Pracownik"));
    const PreparedReport r = report.prepare();
    QVERIFY(r.pages.size() >= 3);
    const QStringList &log = m.log;

    // Page 1 starts first, then the first data set is rewound, before any value.
    QCOMPARE(log.value(0), QStringLiteral("page 1"));
    QCOMPARE(log.value(1), QStringLiteral("first dsRows"));
    QCOMPARE(countOf(log, QStringLiteral("first dsRows")), 1);
    // So the module's counter, reset by the rewind, shows 1, 2, 3 ... in the page headers.
    QStringList counters = cellTexts(r, QStringLiteral("counter"));
    QCOMPARE(counters.size(), r.pages.size());
    for (int i = 0; i < counters.size(); ++i)
        QCOMPARE(counters[i], QStringLiteral("Licznik %1").arg(i + 1));

    // Each page begins after the last row of the page before and before its own first row.
    int rowsBefore = 0;
    for (int p = 0; p < r.pages.size(); ++p) {
        // With 39 rows on page 1, "page 2" must lie between the requests for rows 38 and 39,
        // counted from 0. rowsBefore holds the rows of the earlier pages, so rowsBefore - 1 is the
        // last of them and rowsBefore the first row of this page.
        const qsizetype begin = log.indexOf(QStringLiteral("page %1").arg(p + 1));
        QVERIFY(begin >= 0);
        int rowsHere = 0;
        for (const PreparedCell &c : r.pages[p].cells)
            rowsHere += c.name == QLatin1String("employee");
        if (p > 0) {
            QVERIFY(begin > nthIndex(log, QStringLiteral("get EMPLOYEE"), rowsBefore - 1));
            QVERIFY(begin < nthIndex(log, QStringLiteral("get EMPLOYEE"), rowsBefore));
        }
        rowsBefore += rowsHere;
    }
    QCOMPARE(rowsBefore, 100);

    // No look-ahead: row k is asked for after exactly k steps of the data set.
    for (int k = 0; k < 100; ++k) {
        const qsizetype ask = nthIndex(log, QStringLiteral("get EMPLOYEE"), k);
        // For k = 0 the right side is nthIndex with -1, which gives -1, so the test only demands
        // that the request exists. For k = 5 the request must come after the fifth step and before
        // the sixth.
        QVERIFY(ask > nthIndex(log, QStringLiteral("next dsRows"), k - 1));
        if (k < 99)
            QVERIFY(ask < nthIndex(log, QStringLiteral("next dsRows"), k));
    }
    // One hundred rows take one hundred steps, since the last step moves past the final row and
    // lets the end test succeed.
    QCOMPARE(countOf(log, QStringLiteral("next dsRows")), 100);

    // Once per printed cell; the engine's own page variables are never asked.
    QCOMPARE(countOf(log, QStringLiteral("get EMPLOYEE")), 100);
    QCOMPARE(countOf(log, QStringLiteral("get THISYEARDAYS")), 100);
    QCOMPARE(countOf(log, QStringLiteral("get D05")), 100);
    // PAGE and REPORTDATE are asked once per page, while SUM1 and ROK are asked once in the whole
    // report. A second pass over the pages that repeated the requests would break these counts.
    QCOMPARE(countOf(log, QStringLiteral("get PAGE")), int(r.pages.size()));
    QCOMPARE(countOf(log, QStringLiteral("get REPORTDATE")), int(r.pages.size()));
    QCOMPARE(countOf(log, QStringLiteral("get SUM1")), 1);
    QCOMPARE(countOf(log, QStringLiteral("get ROK")), 1);
    QCOMPARE(countOf(log, QStringLiteral("get PAGE#")), 0);
    QCOMPARE(countOf(log, QStringLiteral("get TOTALPAGES")), 0);
    // The module adds 20 for each THISYEARDAYS request, so 100 rows give 2000. The total is right
    // only if the footer asks for SUM1 after the last row.
    QCOMPARE(cellTexts(r, QStringLiteral("sum")), QStringList{QStringLiteral("Razem: 2000")});

    // The hook sees the cell's text before its variable is asked for.
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i] == QLatin1String("cell employee [EMPLOYEE]"))
            QCOMPARE(log.value(i + 1), QStringLiteral("get EMPLOYEE"));
    QCOMPARE(countOf(log, QStringLiteral("cell employee [EMPLOYEE]")), 100);
    // The page footer is worked out after the rows of its page.
    const qsizetype footer1 = log.indexOf(QStringLiteral("cell footer Wydrukowano [REPORTDATE], strona [PAGE#]"));
    QVERIFY(footer1 > log.indexOf(QStringLiteral("get EMPLOYEE")));
    QVERIFY(footer1 < log.indexOf(QStringLiteral("page 2")));
}

void TestReportEngine::variableAskedOncePerCell()
{
    Report report;
    // Cell a covers the odd bracket cases: a name used twice, a name inside a second pair of
    // brackets, an empty pair and a bracket that is never closed. The last two are plain text and
    // must not cause a request.
    report.setTemplate(fromJson(R"({"bands":[{"kind":"title","height":10,"cells":[
        {"name":"a","rect":[0,0,50,5],"text":["[N] i [N]","[M] [[N]] [] [bez końca"]},
        {"name":"b","rect":[0,5,50,5],"text":"[N]"}]}]})"));
    QStringList asked;
    int n = 0;
    // N gives a new number at each request. That both places in cell a show 1 proves the value is
    // kept for the cell, and that cell b shows 2 proves it is asked for again in the next one.
    report.OnGetValue = [&](const QString &name, QVariant &v) {
        asked << name;
        v = name == QLatin1String("N") ? QVariant(++n) : QVariant(QStringLiteral("m"));
    };
    const PreparedReport r = report.prepare();
    QCOMPARE(asked, (QStringList{QStringLiteral("N"), QStringLiteral("M"), QStringLiteral("N")}));
    // Only the inner pair of [[N]] is replaced, which leaves [1]. The two lines of the cell are
    // joined by a line feed.
    QCOMPARE(cellTexts(r, QStringLiteral("a")), QStringList{QStringLiteral("1 i 1\nm [1] [] [bez końca")});
    QCOMPARE(cellTexts(r, QStringLiteral("b")), QStringList{QStringLiteral("2")});
}

void TestReportEngine::hookChangesCellBeforeReplacement()
{
    Report report;
    report.setTemplate(fromJson(R"({"bands":[{"kind":"title","height":10,"cells":[
        {"name":"a","rect":[0,0,50,5],"text":"[X]","frame":15},
        {"name":"b","rect":[0,5,50,5],"text":"[Y]"},
        {"name":"c","rect":[50,5,50,5],"text":"[Z]","fill":"#FF0000"}]}]})"));
    QStringList asked;
    // The value is the name in lower case, so the printed text shows which variable was asked for.
    report.OnGetValue = [&](const QString &name, QVariant &v) { asked << name; v = name.toLower(); };
    report.OnBeforePrint = [](CellEvent &e) {
        // A failing QCOMPARE in here returns from the lambda only; the test is marked as failed
        // but prepare goes on.
        QCOMPARE(e.band, BandKind::Title);
        QCOMPARE(e.pageNo, 1);
        if (e.cell.name == QLatin1String("a")) {
            QCOMPARE(e.lines, QStringList{QStringLiteral("[X]")});
            QCOMPARE(e.frame, 15);
            // The new text brings its own variable. X must not be asked for, because replacement
            // works on the lines as the hook leaves them.
            e.lines[0] = QStringLiteral("[W] zmieniony");
            e.fill = QColor(0x80, 0x80, 0x80);
            e.frame = 5;
        } else if (e.cell.name == QLatin1String("b")) {
            // A hidden cell is left out of the prepared page and its variable Y is never
            // requested, hence two cells and only W and Z in the list.
            e.visible = false;
        } else {
            QCOMPARE(e.fill, QColor(Qt::red));
            e.fill = QColor(Qt::white);
        }
    };
    const PreparedReport r = report.prepare();
    QCOMPARE(asked, (QStringList{QStringLiteral("W"), QStringLiteral("Z")}));
    const QList<PreparedCell> &cells = r.pages[0].cells;
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0].name, QStringLiteral("a"));
    QCOMPARE(cells[0].text, QStringLiteral("w zmieniony"));
    QCOMPARE(cells[0].fill, QColor(0x80, 0x80, 0x80));
    QCOMPARE(cells[0].frame, FrameLeft | FrameRight);
    QCOMPARE(cells[1].name, QStringLiteral("c"));
    QCOMPARE(cells[1].fill, QColor(Qt::white));
    // Page coordinates: the band starts at the margins.
    QCOMPARE(cells[1].rect, QRectF(60, 15, 50, 5));
}

void TestReportEngine::pageBreakWhenBandDoesNotFit()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(100, QStringLiteral("Pracownik"));
    const PreparedReport r = report.prepare();
    // 297 mm less margins of 10 and the page footer of 8 leaves rows down to 279 mm.
    // Page 1: title 16 + page header 8 + master header 7 from 10 mm: rows from 41 mm.
    // Next pages: page header and reprinted master header: rows from 25 mm.
    const double limit = 279.0;
    QList<int> rowsPerPage;
    for (const PreparedPage &p : r.pages) {
        QCOMPARE(p.size, QSizeF(210, 297));
        int rows = 0;
        for (const PreparedCell &c : p.cells) {
            if (c.band == BandKind::PageFooter) {
                // The page footer band begins at 297 - 10 - 8 = 279 mm, and the cell lies 2 mm
                // below its top. It is fixed to the foot of the page, so the row limit does not
                // apply to it.
                QCOMPARE(c.rect.top(), 281.0);
                continue;
            }
            // The small allowance takes up rounding in the added heights.
            QVERIFY2(c.rect.bottom() <= limit + 1e-6, qPrintable(c.name));
            rows += c.name == QLatin1String("employee");
        }
        rowsPerPage << rows;
    }
    // 238 / 6 is 39.67 and 254 / 6 is 42.33; a row that fits only in part moves on, so both are
    // rounded down. The third page gets the remainder, 100 - 39 - 42 = 19.
    QCOMPARE(rowsPerPage.value(0), 39);      // (279 - 41) / 6
    QCOMPARE(rowsPerPage.value(1), 42);      // (279 - 25) / 6
    QCOMPARE(rowsPerPage.value(2), 19);
    // Page 2 opens with the page header and the reprinted master header.
    const QList<PreparedCell> &p2 = r.pages[1].cells;
    QCOMPARE(p2[0].name, QStringLiteral("pageOf"));
    // The tops add up band by band: the margin ends at 10, the page header of 8 ends at 18 and the
    // reprinted master header of 7 ends at 25, where the first row goes.
    QCOMPARE(p2[0].rect.top(), 10.0);
    QCOMPARE(p2[2].name, QStringLiteral("hEmployee"));
    QCOMPARE(p2[2].rect.top(), 18.0);
    QCOMPARE(p2[5].name, QStringLiteral("employee"));
    QCOMPARE(p2[5].rect.top(), 25.0);
    // Page 1 held 39 rows, so this page starts with number 40.
    QCOMPARE(p2[5].text, QStringLiteral("Pracownik 40"));
    // Every row once, in order.
    QCOMPARE(cellTexts(r, QStringLiteral("employee")), m.employees);
    // Every page has its footer; the title is on page 1 only.
    QCOMPARE(cellTexts(r, QStringLiteral("footer")).size(), r.pages.size());
    QCOMPARE(cellTexts(r, QStringLiteral("title")).size(), 1);
    QCOMPARE(r.pages[0].cells[0].name, QStringLiteral("title"));
    QCOMPARE(r.pages[0].lines.size(), 1);
    // The title line keeps its place in the band: 15 + 10 gives 25 mm down, and 0 to 190 becomes
    // 10 to 200 across.
    QCOMPARE(r.pages[0].lines[0].line, QLineF(10, 25, 200, 25));
}

void TestReportEngine::pageCountVariables()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(100, QStringLiteral("Pracownik"));
    const PreparedReport r = report.prepare();
    const int n = int(r.pages.size());
    QCOMPARE(n, 3);
    const QStringList pageOf = cellTexts(r, QStringLiteral("pageOf"));
    const QStringList footer = cellTexts(r, QStringLiteral("footer"));
    QCOMPARE(pageOf.size(), n);
    for (int i = 0; i < n; ++i) {
        // Page 1 already shows the total of 3, although the rows are read only once and without
        // looking ahead. The total therefore has to be filled in after the last page is known.
        QCOMPARE(pageOf[i], QStringLiteral("Strona %1 z %2").arg(i + 1).arg(n));
        QVERIFY(footer[i].endsWith(QStringLiteral(", strona %1").arg(i + 1)));
    }
}

void TestReportEngine::severalMasterBandsOwnDataSets()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(3, QStringLiteral("Anna"));
    m.month2 = FakeModule::names(5, QStringLiteral("Luty"));
    // The capture takes the module's handler before the new one replaces it. The new handler calls
    // it first, so the log and the sums stay as in the other tests, and then answers mc02D05,
    // which the module leaves without a value.
    report.OnGetValue = [&, inner = report.OnGetValue](const QString &name, QVariant &v) {
        inner(name, v);
        if (name == QLatin1String("mc02D05"))
            v = QStringLiteral("V!");
    };
    const PreparedReport r = report.prepare();
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(cellTexts(r, QStringLiteral("employee")), m.employees);
    QCOMPARE(cellTexts(r, QStringLiteral("employee2")), m.month2);
    QCOMPARE(cellTexts(r, QStringLiteral("day2")), QStringList(5, QStringLiteral("V!")));
    QCOMPARE(cellTexts(r, QStringLiteral("h2")), QStringList{QStringLiteral("Luty")});
    const QStringList &log = m.log;
    QCOMPARE(countOf(log, QStringLiteral("first dsRows")), 1);
    QCOMPARE(countOf(log, QStringLiteral("first dsMonth2")), 1);
    QCOMPARE(countOf(log, QStringLiteral("next dsRows")), 3);
    QCOMPARE(countOf(log, QStringLiteral("next dsMonth2")), 5);
    // The second set is rewound after the first band's footer, before its own header.
    const qsizetype first2 = log.indexOf(QStringLiteral("first dsMonth2"));
    QVERIFY(first2 > log.indexOf(QStringLiteral("get SUM1")));
    QVERIFY(first2 < log.indexOf(QStringLiteral("cell h2 Luty")));
    // Bands follow one another down the page.
    const QList<PreparedCell> &cells = r.pages[0].cells;
    double lastTop = 0;
    for (const PreparedCell &c : cells) {
        if (c.band == BandKind::PageFooter)
            continue;
        // Cells of one band may have different tops, so a step back of up to 6 mm is allowed. The
        // page footer is skipped because it has a fixed place and does not follow the flow.
        QVERIFY(c.rect.top() >= lastTop - 6.0);
        lastTop = c.rect.top();
    }
}

void TestReportEngine::emptyDataSetPrintsHeaderAndFooter()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    // Both lists are empty, so the end test is true right after the rewind. Header and footer
    // still print, and no step is made.
    const PreparedReport r = report.prepare();
    QCOMPARE(r.pages.size(), 1);
    QVERIFY(cellTexts(r, QStringLiteral("employee")).isEmpty());
    QCOMPARE(cellTexts(r, QStringLiteral("hEmployee")).size(), 1);
    QCOMPARE(cellTexts(r, QStringLiteral("sum")), QStringList{QStringLiteral("Razem: 0")});
    QCOMPARE(cellTexts(r, QStringLiteral("pageOf")), QStringList{QStringLiteral("Strona 1 z 1")});
    QCOMPARE(countOf(m.log, QStringLiteral("next dsRows")), 0);
}

void TestReportEngine::stretchingBandGrowsWithText()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(2, QStringLiteral("Pracownik"));
    const PreparedReport r = report.prepare();
    const QStringList details = cellTexts(r, QStringLiteral("details"));
    // The value begins with two carriage returns, which come out as line feeds. Together with the
    // join after the first line they make three, hence the two blank lines and five lines in all.
    QCOMPARE(details, QStringList{QStringLiteral(
        "Koniec zestawienia.\n\n\n    Opis dodatkowych dni urlopu:\n    Inne: 2 (szkolenie)")});
    for (const PreparedCell &c : r.pages.last().cells) {
        if (c.name == QLatin1String("details")) {
            // Five lines of 10 pt need about 22 mm; the cell was 6 mm tall.
            QVERIFY2(c.rect.height() > 18.0, qPrintable(QString::number(c.rect.height())));
            QVERIFY(c.rect.bottom() <= 279.0);
        }
    }

    // A stretching band that no longer fits goes whole to a new page.
    Report tall;
    // The title takes 40 of 60 mm and leaves 20. The summary's 5 mm would fit, but its five lines
    // of text need about 22 mm, so the grown height must be known before the page break is
    // decided.
    tall.setTemplate(fromJson(R"({"page":{"size":[100,60],"margins":[0,0,0,0]},"bands":[
        {"kind":"title","height":40},
        {"kind":"summary","height":5,"stretch":true,"cells":[{"name":"s","rect":[0,0,100,5],"text":"[T]"}]}]})"));
    QStringList log;
    tall.OnBeginPage = [&log](int n) { log << QStringLiteral("page %1").arg(n); };
    tall.OnGetValue = [&log](const QString &, QVariant &v) {
        log << QStringLiteral("get");
        v = QStringLiteral("1\r2\r3\r4\r5");
    };
    const PreparedReport t = tall.prepare();
    QCOMPARE(t.pages.size(), 2);
    QVERIFY(t.pages[0].cells.isEmpty());
    QCOMPARE(t.pages[1].cells.size(), 1);
    QCOMPARE(t.pages[1].cells[0].rect.top(), 0.0);
    QCOMPARE(t.pages[1].cells[0].lines().size(), 5);
    // The value is asked for before page 2 begins, because the text is needed for measuring. It is
    // not asked for again when the band moves.
    QCOMPARE(log, (QStringList{QStringLiteral("page 1"), QStringLiteral("get"), QStringLiteral("page 2")}));
}

void TestReportEngine::rangeDataSetByCount()
{
    RangeDataSet ds;
    ds.setCount(3);
    int firsts = 0, nexts = 0;
    ds.OnFirst = [&] { ++firsts; };
    ds.OnNext = [&] { ++nexts; };
    QCOMPARE(ds.recordCount(), 3);
    Report report;
    report.setTemplate(fromJson(R"({"bands":[{"kind":"masterData","dataSet":"d","height":5,
        "cells":[{"name":"n","rect":[0,0,10,5],"text":"[N]"}]}]})"));
    report.setDataSet(QStringLiteral("d"), &ds);
    report.OnGetValue = [&ds](const QString &, QVariant &v) { v = ds.recNo(); };
    const PreparedReport r = report.prepare();
    QCOMPARE(cellTexts(r, QStringLiteral("n")), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(firsts, 1);
    // Three rows, three steps: the last one takes recNo to 3, which equals the count and ends the
    // set.
    QCOMPARE(nexts, 3);
    // The end-test event ends the set early.
    ds.OnCheckEOF = [&ds] { return ds.recNo() >= 1; };
    QCOMPARE(cellTexts(report.prepare(), QStringLiteral("n")), QStringList{QStringLiteral("0")});
    // Neither count nor end test: no rows.
    RangeDataSet none;
    none.first();
    QVERIFY(none.eof());
}

void TestReportEngine::groupStartsNewPage()
{
    Report report;
    // The break is asked for once on a header and once on a data band without one. On the data
    // band it applies to the group and not to each row, so B 1 and B 2 share page 2.
    report.setTemplate(fromJson(R"({"bands":[
        {"kind":"pageHeader","height":5,"cells":[{"name":"ph","rect":[0,0,10,5],"text":"[PAGE#]"}]},
        {"kind":"masterHeader","height":5,"startNewPage":true,"cells":[{"name":"h1","rect":[0,0,10,5],"text":"Styczeń"}]},
        {"kind":"masterData","dataSet":"dsRows","height":5,"cells":[{"name":"employee","rect":[0,0,10,5],"text":"[EMPLOYEE]"}]},
        {"kind":"masterData","dataSet":"dsMonth2","height":5,"startNewPage":true,
         "cells":[{"name":"employee2","rect":[0,0,10,5],"text":"[mc02EMPLOYEE]"}]}]})"));
    FakeModule m(report);
    m.employees = FakeModule::names(2, QStringLiteral("A"));
    m.month2 = FakeModule::names(2, QStringLiteral("B"));
    const PreparedReport r = report.prepare();
    // The first group opens page 1 (nothing but the page header there yet);
    // the second starts page 2 before its data set is rewound.
    QCOMPARE(r.pages.size(), 2);
    // Page header, group header and two rows; a break before the first group would have left a
    // page with only the page header. Page 2 has no group header and so holds three cells.
    QCOMPARE(r.pages[0].cells.size(), 4);
    QCOMPARE(r.pages[1].cells.size(), 3);
    QCOMPARE(r.pages[1].cells[1].text, QStringLiteral("B 1"));
    // The margin of 10 plus the page header of 5.
    QCOMPARE(r.pages[1].cells[1].rect.top(), 15.0);
    QVERIFY(m.log.indexOf(QStringLiteral("page 2")) < m.log.indexOf(QStringLiteral("first dsMonth2")));
}

void TestReportEngine::eventErrorPassesToCaller()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(10, QStringLiteral("Pracownik"));
    // This replaces the module's own hook. The throw comes in the middle of a data row, and
    // prepare must let the exception out with its type unchanged.
    report.OnBeforePrint = [](CellEvent &e) {
        if (e.cell.name == QLatin1String("day"))
            throw std::runtime_error("bad day cell");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, report.prepare());
}

void TestReportEngine::thousandRowsPrepareFast()
{
    Report report;
    report.loadFromFile(sampleTemplate());
    FakeModule m(report);
    m.employees = FakeModule::names(1000, QStringLiteral("Pracownik"));
    QElapsedTimer timer;
    // Started after loading and set-up, so only prepare is timed.
    timer.start();
    const PreparedReport r = report.prepare();
    const qint64 ms = timer.elapsed();
    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(cellTexts(r, QStringLiteral("employee")).size(), 1000);
    QCOMPARE(cellTexts(r, QStringLiteral("pageOf")).last(),
             QStringLiteral("Strona %1 z %1").arg(r.pages.size()));
    // Still one request per row, so the speed check covers the full work of 1000 rows and no row
    // is prepared twice.
    QCOMPARE(countOf(m.log, QStringLiteral("get EMPLOYEE")), 1000);
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
