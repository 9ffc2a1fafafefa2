// The waits a clerk meets at the windows: the employee sheet import with its
// passwords, a printout from its command to the first painted page, and the
// employee register opened, sorted and searched. Each beside its floor.
#include "tools/bench/Bench.h"
#include "tools/bench/BenchPlain.h"

#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "foundation/KXPasswordHash.h"
#include "dates/uDefinicje.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDataBase.h"
#include "foundation/KXWidgets.h"
#include "planner/ui/uEmployeesModel.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uImportPracownik.h"
#include "planner/registers/uImportSheet.h"
#include "planner/registers/uRegisterCommands.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/reports/uDMRaporty.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uReportsPage.h"
#include "platform/fb/Fb.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"
#include "planner/ui/uErrorBox.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bench {

namespace {

// With VELMORA_BENCH_TRACE set, the printouts tell on stderr how long their
// steps took.
bool tracing()
{
    // The variable is read once, at the first call; setting it later in the same run changes
    // nothing.
    static const bool on = qEnvironmentVariableIsSet("VELMORA_BENCH_TRACE");
    return on;
}

void trace(const QElapsedTimer &clock, const char *what, const QString &step)
{
    if (tracing())
        std::fprintf(stderr, "%8.1f ms  %s: %s\n", double(clock.nsecsElapsed()) / 1e6, what, qPrintable(step));
}



// The message boxes and the error box of failed database operations, made
// once, as the program block makes them.
void makeMessageBoxes()
{
    // questionForm serves as the mark that the dialogs exist already. The set-up steps call this
    // before every run, and without the check a second call would make the dialogs and install the
    // error box again.
    if (questionForm)
        return;
    CreateMessageDialogs();
    InstallErrorBox();
}

// The main window of the clerk's paths, as the program makes it: its pages
// grow on first use. The frame deletes the shared utilities when it goes.
std::unique_ptr<TfMain> makeMain()
{
    // The caller gets the ownership, while fMain is a plain pointer beside it. A window made here
    // therefore has to go through dropMain(), not through a bare reset(), or fMain would go on
    // pointing at a deleted window.
    auto w = std::make_unique<TfMain>(QStringList{QStringLiteral("ENABLEMULTIRUN")});
    fMain = w.get();
    // The start-up (connection, login) is not what is measured: the bench's
    // database module is connected already.
    FirstShowPending = false;
    w->AttachGrids();
    return w;
}

void dropMain(std::unique_ptr<TfMain> &w)
{
    if (!w)
        return;
    // Cleared only when it points to this window, so that dropping an old one does not take the
    // global away from a newer one.
    if (fMain == w.get())
        fMain = nullptr;
    w.reset();
    // The utilities object went with the window, and whatever runs next still expects one. It is
    // made again with the same subfolder, so that the user-data paths stay as they were.
    if (!Utilities) {
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
    }
}

// A main window kept between runs, dropped with the pairs.
struct MainHolder
{
    // The lambdas of a pair share one holder through a shared_ptr, so the window lives as long as
    // the last of them. The destructor goes through dropMain() to put fMain and Utilities right as
    // well.
    std::unique_ptr<TfMain> w;
    ~MainHolder() { dropMain(w); }
};

// ------------------------------------------------------------ sheet import

const QChar kSheetSeparator = u';';

QString sheetId(int i)
{
    // Padded with zeros to five digits: 7 gives S00007. Text order is then number order up to
    // 99999, which the check needs when it takes the last row by IDEMPLOYEE. The leading S is what
    // the clean-up and the check select by.
    return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString sheetPassword(int i)
{
    // The letter ł is outside ASCII, so a password matches its hash at the end only if the sheet's
    // cp1250 text was decoded properly on the way. The check makes the same text again from the
    // row's number.
    return QStringLiteral("Hasło-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Number; first name; surname; password; plan file name.
void writeSheet(const QString &path, int rows)
{
    QStringList lines;
    lines << QStringLiteral("Numer;Imię;Nazwisko;Hasło;Plik");
    // Row 7 reads "S00007;Zofia;Kowalczyk00007;Hasło-00007;imp00007". The number given for %2
    // fills both of its places, the surname and the file name.
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1;Zofia;Kowalczyk%2;%3;imp%2")
                     .arg(sheetId(i))
                     .arg(i, 5, 10, QLatin1Char('0'))
                     .arg(sheetPassword(i));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the bench sheet");
    f.write(cp1250::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

Pair importSheetPair(const std::shared_ptr<PlainDb> &plain, const Context &ctx)
{
    // Written once, when the pair is made, so neither side's time includes it and both read the
    // same file.
    const QString sheet = ctx.workDir + QStringLiteral("/pracownicy.csv");
    writeSheet(sheet, ctx.employees);
    Pair p;
    p.path = QStringLiteral("employee sheet import with passwords");
    p.note = QStringLiteral("PBKDF2 %1 rounds").arg(pwdhash::kDefaultIterations);
    // Both sides add the same numbers, so the rows of the side before must go first. Only ids
    // starting with S are deleted; the check counts by the same prefix.
    p.setUp = [plain](int, bool) {
        plain->exec(QStringLiteral("DELETE FROM EMPLOYEES WHERE IDEMPLOYEE STARTING WITH 'S'"));
        makeMessageBoxes();
    };
    // The window's own steps: load, map, verify, import; its questions
    // answered as a clerk does (no old mapping, go on with the import).
    p.ours = [sheet](int) {
        TfImportPracownik::PasswordIterations = 0;
        TfImportPracownik d;
        TestSupport::ModalDriver pilot(TestSupport::ModalDriver::AnswerMessages);
        pilot.answers = {false, true};
        d.LoadSheet(sheet);
        d.pominPierwszy->setChecked(true);
        // One entry for each import field: the sheet's column counted from 1, or 0 for a field the
        // sheet has no column for. The five columns are each used once. A change in the sheet's
        // layout has to be followed here, in the floor's r.at() indexes and in the check.
        const int columns[ImportFieldCount] = {1, 2, 3, 0, 0, 4, 5, 0};
        for (int k = 0; k < ImportFieldCount; ++k)
            d.cb[k]->setCurrentIndex(columns[k]);
        // Verifying comes before the import. Stopping at an error here keeps a refused sheet from
        // being timed as if it were a very fast import.
        d.zweryfikujClick();
        if (d.HasErrors)
            throw std::runtime_error("the bench sheet did not verify");
        d.rozpocznijClick();
        // The boxes are answered by the pilot, so a failure would pass unseen. The last
        // information box has to be the closing one that tells how many rows were added; anything
        // else fails the run.
        const QStringList said = pilot.texts(QStringLiteral("info"));
        if (said.isEmpty() || !said.last().contains(QStringLiteral("Dodano wierszy")))
            throw std::runtime_error("the sheet import ended without its closing message");
    };
    // The sheet read and split, every password hashed on all cores, then one
    // transaction of prepared inserts.
    p.floor = [plain, sheet](int) {
        QFile f(sheet);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("floor: cannot read the sheet");
        QStringList lines = SheetLines(cp1250::decode(f.readAll()));
        // The first line holds the headings. The window side leaves it out through its
        // pominPierwszy box.
        lines.removeFirst();
        QList<QStringList> rows;
        rows.reserve(lines.size());
        for (const QString &l : std::as_const(lines))
            rows << SplitSheetLine(l, kSheetSeparator);
        // Sized before the threads start, so the list does not grow while they run and each worker
        // writes just the elements whose index it drew.
        QList<QString> hashes(rows.size());
        // hardware_concurrency() may return 0 when the number is not known; at least one worker is
        // needed, or no password would be hashed.
        const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
        // The shared counter hands every row to exactly one worker, and a worker that finishes
        // early simply draws the next. With 3 rows and 2 threads the indexes 0, 1 and 2 are
        // hashed, while the draws of 3 and 4 end the two loops.
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int i = next++; i < rows.size(); i = next++)
                    hashes[i] = pwdhash::Make(rows.at(i).at(3));
            });
        // All the hashes must be there before the inserts read them; the threads also refer to
        // local variables of this function.
        for (std::thread &t : pool)
            t.join();
        fb::Database &db = plain->db;
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                                 "VALUES (?, ?, ?, NULL, '', ?, ?, 'T')"));
        st.prepare();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &r = rows.at(i);
            // The sheet has the first name before the surname and the statement the other way
            // round, hence 2 before 1. The unit and the mail are fixed in the SQL, because the
            // sheet has neither.
            st.param(0) = r.at(0);
            st.param(1) = r.at(2);
            st.param(2) = r.at(1);
            st.param(3) = r.at(4);
            st.param(4) = hashes.at(i);
            st.execute();
        }
        g.commit();
    };
    // The same rows, every password stored as a hash of the sheet's one.
    p.check = [plain](int, bool) {
        // PWD is selected last so that it can be cut off at the last bar. The other fields go into
        // a digest that has to agree between the sides, while the hashes are only counted. An
        // employee without a unit reads as -1.
        const QStringList rows = plain->rows(QStringLiteral(
            "SELECT IDEMPLOYEE, NAME, SURNAME, COALESCE(IDDICUNIT, -1), EMAIL, FILENAME, ACT, PWD FROM EMPLOYEES "
            "WHERE IDEMPLOYEE STARTING WITH 'S' ORDER BY IDEMPLOYEE"));
        QCryptographicHash h(QCryptographicHash::Sha1);
        int hashed = 0;
        for (const QString &r : rows) {
            const qsizetype bar = r.lastIndexOf(u'|');
            h.addData(r.left(bar).toUtf8());
            hashed += pwdhash::IsHash(r.mid(bar + 1));
        }
        QString sample = QStringLiteral("none");
        if (!rows.isEmpty()) {
            const QString last = rows.last();
            // The number is taken back from the id: S00099 gives 99, so the stored hash is tried
            // against "Hasło-00099". One row is enough here, as trying all of them would cost as
            // much as the import's own hashing.
            const int i = last.section(u'|', 0, 0).mid(1).toInt();
            sample = pwdhash::Check(sheetPassword(i), last.section(u'|', -1)) ? QStringLiteral("checks")
                                                                                 : QStringLiteral("FAILS");
        }
        return QStringLiteral("%1 rows %2, %3 hashed, last %4")
            .arg(rows.size())
            .arg(QString::fromLatin1(h.result().toHex().left(10)))
            .arg(hashed)
            .arg(sample);
    };
    return p;
}

// ---------------------------------------------------------------- printouts

// Catches the first paint of the preview's first page and closes the preview.
class PreviewWatch : public QObject
{
public:
    // Set by the owner before the filter is installed, since the first event may already read it.
    // The watch does not own the clock.
    QElapsedTimer *clock = nullptr;
    // Negative until the first page has been seen. It both keeps later paints from changing the
    // result and tells the caller afterwards that no page came up.
    double paintedMs = -1;
    QString shown;
    const char *what = "";

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Installed on the application, the filter also sees the events of objects that are not
        // widgets; the cast below needs this test. False is returned on every path, so the events
        // still reach their receivers.
        if (!o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (e->type() == QEvent::Show && w->objectName() == u"ReportPreview")
            trace(*clock, what, QStringLiteral("preview shown"));
        if (e->type() == QEvent::Paint && paintedMs < 0 && w->objectName() == u"page1") {
            auto *preview = qobject_cast<rpt::Preview *>(w->window());
            if (!preview)
                return false;
            paintedMs = double(clock->nsecsElapsed()) / 1e6;
            trace(*clock, what, QStringLiteral("first page painted"));
            const rpt::PreparedReport &r = preview->report();
            shown = QStringLiteral("%1 pages, %2 cells on page 1")
                        .arg(r.pages.size())
                        .arg(r.pages.isEmpty() ? 0 : r.pages.first().cells.size());
            // Queued, because closing the dialog from within its page's paint event would pull the
            // window away while it is being painted. The call runs once control is back in the
            // event loop.
            QMetaObject::invokeMethod(preview, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

// One bare window painting one prepared page.
class BarePage : public QWidget
{
public:
    // Keeps a reference, not a copy: the report that holds the page must outlive this widget.
    explicit BarePage(const rpt::PreparedPage &page) : m_page(page)
    {
        // Tells Qt not to clear the background first, which is why paintEvent() has to fill the
        // whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Pixels per millimetre at 96 dots per inch. A page 210 mm wide gives 793.7, rounded up to
        // 794 so that the edge is not cut off. paintEvent() must use the same scale.
        const double px = 96.0 / 25.4;
        resize(qCeil(page.size.width() * px), qCeil(page.size.height() * px));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        rpt::Renderer::paintPage(painter, m_page, 96.0 / 25.4);
    }

private:
    const rpt::PreparedPage &m_page;
};

// The leave-days summary's rows read plainly, as the template shows them.
struct SummaryRows
{
    struct Emp
    {
        QString id, text, otherDescr;
        int last = 0, thisYear = 0, nursing = 0, maternity = 0, unpaid = 0, sick = 0, other = 0;
    };
    QList<Emp> emps;
    // Leave days by employee id. Someone without a chosen day has no entry, and value() then gives
    // an empty list.
    QHash<QString, QList<int>> leave;
};

SummaryRows readSummaryRows(fb::Database &db)
{
    SummaryRows out;
    fb::Transaction tr(db);
    fb::TransactionGuard g(tr);
    fb::Statement st(db, tr);
    st.setSql(QStringLiteral("SELECT E.IDEMPLOYEE, NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')', "
                             "LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, "
                             "OTHERDAYS, OTHERDESCR FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E "
                             "ON S.IDEMPLOYEE = E.IDEMPLOYEE WHERE S.IDYEAR = ? ORDER BY SURNAME, NAME, E.IDEMPLOYEE"));
    st.prepare();
    st.param(0) = kPlanYear;
    for (st.execute(true); !st.eof(); st.next()) {
        SummaryRows::Emp e;
        e.id = st.field(0).asString();
        e.text = st.field(1).asString();
        e.last = st.field(2).asInt();
        e.thisYear = st.field(3).asInt();
        e.nursing = st.field(4).asInt();
        e.maternity = st.field(5).asInt();
        e.unpaid = st.field(6).asInt();
        e.sick = st.field(7).asInt();
        e.other = st.field(8).asInt();
        e.otherDescr = st.field(9).asString();
        out.emps.append(e);
    }
    // The same statement object takes the second query, so the first cursor is closed before the
    // text changes.
    st.close();
    st.setSql(QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = ? "
                             "ORDER BY IDEMPLOYEE, SELECTEDDAY"));
    st.prepare();
    st.param(0) = kPlanYear;
    // All the days are read in one pass and sorted into lists by employee, instead of one query
    // for each. The ORDER BY makes every list ascending, the order in which the days are printed.
    for (st.execute(true); !st.eof(); st.next())
        out.leave[st.field(0).asString()].append(st.field(1).asInt());
    st.close();
    g.commit();
    return out;
}

// The summary laid out by the engine from rows held in memory: no data
// module, no cursor behind the rows.
rpt::PreparedReport plainSummary(fb::Database &db, const rpt::Template &t)
{
    const SummaryRows rows = readSummaryRows(db);
    rpt::Report r;
    r.setTemplate(t);
    // The report is given the address of this local object, so prepare() has to run before the
    // function returns; the prepared pages are what leaves it.
    rpt::RangeDataSet ds;
    ds.setCount(int(rows.emps.size()));
    r.setDataSet(QStringLiteral("dsZestawienie"), &ds);
    int page = 0;
    // Running totals, which grow as the engine asks for the row values. They hold the full sums
    // only after the last row, and a template that showed one of these fields twice in a row would
    // count it twice.
    int sum1 = 0, sum2 = 0, sum3 = 0;
    r.OnBeginPage = [&page](int) { ++page; };
    r.OnGetValue = [&](const QString &name, QVariant &v) {
        // A value may be asked for when the data set stands behind its last record, as for the
        // totals at the end. With 100 rows, record 100 is then read as 99. The list must hold at
        // least one employee.
        const SummaryRows::Emp &e = rows.emps.at(std::min(ds.recNo(), int(rows.emps.size()) - 1));
        const QList<int> days = rows.leave.value(e.id);
        if (name == u"EMPLOYEE") {
            v = e.text;
        } else if (name == u"DETALE") {
            // Only kinds with days get a line, and the heading is added only if there is one. Two
            // nursing days alone give the heading, then "    Opieka nad dzieckiem: 2". The "other"
            // kind stands apart because its description follows in brackets.
            QString s;
            auto add = [&s](int value, const QString &label) {
                if (value > 0)
                    s += u'\r' + label + QString::number(value);
            };
            add(e.nursing, QStringLiteral("    Opieka nad dzieckiem: "));
            add(e.maternity, QStringLiteral("    Macierzyńskie / urlop ojcowski: "));
            add(e.unpaid, QStringLiteral("    Urlop bezpłatny: "));
            add(e.sick, QStringLiteral("    Pobyt w szpitalu / choroba: "));
            if (e.other > 0)
                s += QStringLiteral("\r    Inne: ") + QString::number(e.other) + QStringLiteral(" (") + e.otherDescr
                     + u')';
            v = s.isEmpty() ? s : QStringLiteral("\r\r    Opis dodatkowych dni urlopu:") + s;
        } else if (name == u"THISYEARDAYS") {
            sum1 += e.thisYear;
            v = QString::number(e.thisYear);
        } else if (name == u"LASTYEARDAYS") {
            sum2 += e.last;
            v = QString::number(e.last);
        } else if (name == u"DAYSLEFT") {
            // For example, 26 days this year and 3 from last year with 26 chosen leave 3. The
            // result may be negative, and is added to the total as it is.
            const int left = e.thisYear + e.last - int(days.size());
            sum3 += left;
            v = QString::number(left);
        } else if (name == u"DNIURLOPU") {
            QStringList list;
            for (int d : days)
                list << IntDateToText(d, true);
            v = list.join(u'\r');
        } else if (name == u"SUM1") {
            v = QString::number(sum1);
        } else if (name == u"SUM2") {
            v = QString::number(sum2);
        } else if (name == u"SUM3") {
            v = QString::number(sum3);
        } else if (name == u"PAGE") {
            v = QString::number(page);
        } else if (name == u"ROK") {
            v = QString::number(kPlanYear);
        } else if (name == u"REPORTDATE") {
            v = CurrentDate().toString(DateFormatText);
        } else {
            v = QString();
        }
    };
    return r.prepare();
}

enum class Printout { Summary, Schedule };

// Both sides run through external, not through ours and floor, because the time has to stop at the
// first painted page: closing the preview comes after it inside the same command. The shared
// strings carry what was seen from the run to the check.
Pair printoutPair(const std::shared_ptr<PlainDb> &plain, Printout which)
{
    const bool summary = which == Printout::Summary;
    const QString file = ProgramFolder() + QStringLiteral("/raporty/")
                         + (summary ? QStringLiteral("zestawienieDniUrlopow.frf") : QStringLiteral("grafikRoczny.frf"));
    // Read once, before any timing, and shared by all runs of the floor.
    auto tmpl = std::make_shared<rpt::Template>(rpt::Template::fromFile(file));
    auto main = std::make_shared<MainHolder>();
    auto shown = std::make_shared<QString>();
    auto floorShown = std::make_shared<QString>();
    const char *what = summary ? "summary" : "schedule";
    Pair p;
    p.path = summary ? QStringLiteral("leave-days summary: command to first page")
                     : QStringLiteral("yearly schedule: command to first page");
    // The reports page open with the plan chosen, as the clerk leaves it.
    p.setUp = [main](int, bool ours) {
        // The window is made before the first run of the program's side and then kept, so later
        // runs start from a page already open. The floor needs no window of the program.
        if (!ours || main->w)
            return;
        makeMessageBoxes();
        main->w = makeMain();
        TfMain &w = *main->w;
        w.SBRaportyClick();
        w.Reports->ResetFilters();
        kxw::SelectKey(w.Reports->filtrPlanUrlopowy, kPlanYear);
        // Selecting a key that is not in the list would leave another plan chosen, and the two
        // sides would then print different data.
        if (w.Reports->PlanKey() != kPlanYear)
            throw std::runtime_error("the reports page does not offer the seeded plan");
    };
    p.external = [=](bool ours) {
        Sample s;
        // Done for each side before its work starts, so the peak read at the end belongs to this
        // run.
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        if (ours) {
            TReportsPage &page = *main->w->Reports;
            PreviewWatch watch;
            watch.clock = &clock;
            watch.what = what;
            qApp->installEventFilter(&watch);
            QToolButton *command = summary ? page.SpeedButton38 : page.SpeedButton3;
            trace(clock, what, QStringLiteral("command"));
            // The click comes back only when the preview has been closed, which the watch brings
            // about after the first page. The filter therefore has to be in place before it and
            // can go right after.
            command->click();
            qApp->removeEventFilter(&watch);
            trace(clock, what, QStringLiteral("preview closed"));
            // These extra steps run after the time was taken but before the peak is read, so with
            // tracing on the peak memory includes them.
            if (tracing()) {
                // The parts of the wait, each alone.
                QElapsedTimer part;
                part.start();
                rpt::Report &report = summary ? DMRaporty->rZestawienie : DMRaporty->frGrafikRok;
                const rpt::PreparedReport prepared = report.prepare();
                trace(part, what, QStringLiteral("prepare alone"));
                part.restart();
                {
                    rpt::Preview preview(prepared);
                    trace(part, what, QStringLiteral("preview window made alone"));
                }
                trace(part, what, QStringLiteral("preview window made and gone"));
            }
            if (watch.paintedMs < 0)
                throw std::runtime_error("the printout's preview painted no page");
            // Taken from the watch, as the clock has run on through the closing of the preview.
            s.ms = watch.paintedMs;
            *shown = watch.shown;
        } else {
            const rpt::PreparedReport r = summary ? plainSummary(plain->db, *tmpl) : PlainSchedule(plain->db, *tmpl);
            trace(clock, what, QStringLiteral("floor prepared"));
            if (r.pages.isEmpty())
                throw std::runtime_error("floor: no page prepared");
            BarePage w(r.pages.first());
            // Set up before show(), so that the first paint cannot slip by unnoticed.
            PaintWait pw(&w);
            w.show();
            pw.wait();
            s.ms = double(clock.nsecsElapsed()) / 1e6;
            trace(clock, what, QStringLiteral("floor painted"));
            *floorShown = QStringLiteral("%1 pages, %2 cells on page 1")
                              .arg(r.pages.size())
                              .arg(r.pages.first().cells.size());
        }
        s.peakMiB = PeakMiB();
        return s;
    };
    // The sides agree when the page count and the number of cells on the first page match, for
    // instance "3 pages, 40 cells on page 1". The cells' contents are not compared.
    p.check = [shown, floorShown](int, bool ours) { return ours ? *shown : *floorShown; };
    return p;
}

// ----------------------------------------------------------- the register

// The employees' rows as plain texts in the grid's columns.
class RegisterModel : public QAbstractTableModel
{
public:
    struct Row
    {
        // In the order of the floor's SELECT: the mark, number, full name, unit, plan file and
        // mail. sortByName() relies on 2 being the name, and the result line on 1 being the
        // number.
        QString cells[6];
        QString surname;
    };
    QList<Row> rows;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Texts only; fonts, colours and alignment are left to the view's defaults.
        if (role != Qt::DisplayRole)
            return {};
        return rows.at(index.row()).cells[index.column()];
    }
    void sortByName()
    {
        // The reset makes the view read everything again and drops its current row, which is set
        // only later, by the search. The sort is stable, so people of the same name stay in the
        // order of their numbers.
        beginResetModel();
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &a, const Row &b) { return a.cells[2] < b.cells[2]; });
        endResetModel();
    }
};

Pair registerPair(const std::shared_ptr<PlainDb> &plain, const Context &ctx)
{
    const int last = ctx.employees - 1;
    // The seed counts from 0, so with 100 employees the text looked for is "Wiśniewski00099". Both
    // sides search for this same text.
    const QString wanted = QStringLiteral("Wiśniewski%1").arg(last, 5, 10, QLatin1Char('0'));
    auto main = std::make_shared<MainHolder>();
    auto found = std::make_shared<QString>();
    auto floorFound = std::make_shared<QString>();
    Pair p;
    p.path = QStringLiteral("employee register: open, sort, find last");
    // A fresh main window each time, so that the page is made on first use
    // as after a start; the list begins in the order of numbers.
    p.setUp = [main](int, bool ours) {
        // Done before the floor's runs too, so that no main window takes part in them.
        dropMain(main->w);
        if (!ours)
            return;
        makeMessageBoxes();
        main->w = makeMain();
        main->w->Register->Commands->EmployeeQuery.SortField = QStringLiteral("IDEMPLOYEE");
        main->w->resize(900, 623);
        main->w->show();
        // Lets the events waiting after show() run first, so that they are not counted in the
        // opening of the page.
        QCoreApplication::processEvents();
    };
    p.ours = [main, wanted, found](int) {
        QElapsedTimer clock;
        clock.start();
        TfMain &w = *main->w;
        w.SBOsobowaClick();
        trace(clock, "register", QStringLiteral("page opened"));
        QTableView *grid = w.Register->osobowaGrid;
        PaintWait pw(grid->viewport());
        pw.wait();
        trace(clock, "register", QStringLiteral("page painted"));
        auto *model = qobject_cast<TEmployeesModel *>(grid->model());
        // Rearmed before the action, not after it, so that a paint the action causes at once still
        // counts. The same order is kept before the search and in the floor.
        pw.rearm();
        w.Register->Commands->osobowaGridTitleClick(TEmployeesModel::ColName);
        trace(clock, "register", QStringLiteral("sorted"));
        pw.wait();
        trace(clock, "register", QStringLiteral("sorted and painted"));
        pw.rearm();
        w.Register->Commands->SBSzukajClick();
        w.Register->Commands->FindTextFind(wanted);
        // The search window is put away before the wait, so the time ends with the grid showing
        // the found row.
        w.Register->Commands->FindText->hide();
        trace(clock, "register", QStringLiteral("found"));
        pw.wait();
        trace(clock, "register", QStringLiteral("found and painted"));
        // The row is read once all is painted. Its place in the sorted list and the number in
        // column 1 must both match the floor's, so a difference in sorting shows up as well as a
        // wrong find.
        const int row = grid->currentIndex().row();
        *found = QStringLiteral("row %1 of %2: %3")
                     .arg(row)
                     .arg(model->rowCount())
                     .arg(model->data(model->index(row, 1), Qt::DisplayRole).toString());
    };
    p.floor = [plain, wanted, floorFound](int) {
        QElapsedTimer clock;
        clock.start();
        // Stands outside the block below because the view uses it until the end, while the
        // transaction is over before the painting starts.
        RegisterModel model;
        {
            fb::Database &db = plain->db;
            fb::Transaction tr(db);
            fb::TransactionGuard g(tr);
            fb::Statement st(db, tr);
            st.setSql(QStringLiteral("SELECT ACT, IDEMPLOYEE, NAME || ' ' || SURNAME, A.DESCRIPTION, FILENAME, EMAIL "
                                     "FROM EMPLOYEES E LEFT JOIN DICTIONARY A ON A.IDDICTIONARY = IDDICUNIT "
                                     "ORDER BY IDEMPLOYEE"));
            for (st.execute(true); !st.eof(); st.next()) {
                RegisterModel::Row r;
                // The grid marks the employees whose ACT is N, so the value is turned round here:
                // N shows as "T" and everything else as an empty cell.
                r.cells[0] = st.field(0).asString() == u"N" ? QStringLiteral("T") : QString();
                for (int c = 1; c < 6; ++c)
                    r.cells[c] = st.field(c).asString();
                // An extension is added to real names only: "imp00007" becomes "imp00007.kxvm",
                // while an empty cell stays empty.
                if (!r.cells[4].isEmpty())
                    r.cells[4] += QStringLiteral(".kxvm");
                model.rows.append(r);
            }
            st.close();
            g.commit();
        }
        trace(clock, "register floor", QStringLiteral("rows read"));
        QTableView view;
        view.resize(760, 500);
        view.setModel(&model);
        PaintWait pw(view.viewport());
        view.show();
        pw.wait();
        trace(clock, "register floor", QStringLiteral("painted"));
        pw.rearm();
        model.sortByName();
        pw.wait();
        trace(clock, "register floor", QStringLiteral("sorted and painted"));
        pw.rearm();
        const QString key = wanted.toUpper();
        // Stays -1 when nothing matches. The loop stops at the first hit, and the six cells are
        // joined and compared in capitals, so the case does not matter. For -1, value() at the end
        // gives an empty row instead of reading outside the list.
        int row = -1;
        for (int r = 0; r < model.rowCount() && row < 0; ++r) {
            QString text;
            for (int c = 0; c < 6; ++c)
                text += model.rows.at(r).cells[c];
            if (text.toUpper().contains(key))
                row = r;
        }
        view.setCurrentIndex(model.index(row, 1));
        pw.wait();
        trace(clock, "register floor", QStringLiteral("found and painted"));
        *floorFound = QStringLiteral("row %1 of %2: %3").arg(row).arg(model.rowCount()).arg(model.rows.value(row).cells[1]);
    };
    p.check = [found, floorFound](int, bool ours) { return ours ? *found : *floorFound; };
    return p;
}

} // namespace

QList<Pair> MakeClerkPairs(Context &ctx)
{
    // One plain connection serves the floors and checks of all four pairs. Their lambdas share it,
    // so it closes when the last pair is gone.
    auto plain = std::make_shared<PlainDb>(ctx.dbPath);
    // The sheet import last: the register then holds the seeded employees only.
    return {printoutPair(plain, Printout::Summary), printoutPair(plain, Printout::Schedule),
            registerPair(plain, ctx), importSheetPair(plain, ctx)};
}

} // namespace bench
