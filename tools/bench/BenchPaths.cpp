// The in-process paths and their floors.
#include "tools/bench/Bench.h"

#include "planner/data/uDataBase.h"
#include "planner/data/uSettings.h"
#include "planner/reports/uDMRaporty.h"
#include "platform/report/Report.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// A plain connection of its own for the floors and the checks.
struct Plain
{
    // The order of these members matters: the transaction is built on the database and the
    // statement on both, and destruction runs the other way round.
    fb::Database db;
    fb::Transaction tr{db};
    fb::Statement st{db, tr};
    explicit Plain(const QString &path)
    {
        db.attach(path, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    }
    // Runs before the statement and the transaction are destroyed. row() closes its result and
    // commits before it returns, so nothing of its work is pending here.
    ~Plain() { db.detach(); }

    // The first row of a select, its columns joined by "|".
    QString row(const QString &sql, int year)
    {
        // The select must have exactly one parameter, the year. No row gives an empty string. The
        // loop walks the columns and never calls next(), so further rows are ignored. Values are
        // trimmed so that padding of fixed-width columns does not get into the comparison.
        fb::TransactionGuard g(tr);
        st.setSql(sql);
        st.prepare();
        st.param(0) = year;
        st.execute(true);
        QStringList cols;
        for (int i = 0; !st.eof() && i < st.fieldCount(); ++i)
            cols << st.field(i).asString().trimmed();
        st.close();
        g.commit();
        return cols.join(QLatin1Char('|'));
    }
};

// --------------------------------------------------------- plan carry-over

Pair createPlanPair(const std::shared_ptr<Plain> &plain, const QString &planDir)
{
    // Ours creates years from 3000 on and the floor years from 4000 on, a new one per run, so no
    // run finds its year taken by the one before. This holds for run numbers below 1000: run 1000
    // of ours would land on 4000, the floor's first year.
    Pair p;
    p.path = QStringLiteral("create plan from previous year");
    p.note = QStringLiteral("one INSERT ... SELECT");
    p.ours = [planDir](int run) {
        // Works through the global database module, which MakePairs has to connect before the pair
        // is run.
        if (!myDataBase->CreateHolidayPlan(3000 + run, kPlanYear, planDir))
            throw std::runtime_error("CreateHolidayPlan failed");
    };
    p.floor = [plain, planDir](int run) {
        fb::Database &db = plain->db;
        // Both inserts belong to one transaction, so the new year gets its plan row and its
        // employees' settings together or not at all.
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (:IDYEAR, 2, :PLANDIR)"));
        st.prepare();
        st.param("IDYEAR") = 4000 + run;
        st.param("PLANDIR") = planDir;
        st.execute();
        // The days carried over are last year's rest plus this year's days, less the holidays
        // taken, where a holiday on a calendar free day does not count. With 4 + 26 days and 12
        // holidays, 2 of them on free days, 20 are carried. The other allowances are copied and
        // the checksum starts at 0. The CAST gives the bare parameter in the select list a type.
        st.setSql(QStringList{
            QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, NURSINGDAYS,"),
            QStringLiteral(" MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM)"),
            QStringLiteral(" SELECT CAST(:IDYEAR AS INTEGER), S.IDEMPLOYEE, S.LASTYEARDAYS + S.THISYEARDAYS -"),
            QStringLiteral("  (SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS H WHERE H.IDYEAR = S.IDYEAR AND H.IDEMPLOYEE = S.IDEMPLOYEE"),
            QStringLiteral("   AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)),"),
            QStringLiteral("  S.THISYEARDAYS, S.NURSINGDAYS, S.MATERNITYDAYS, S.UNPAIDDAYS, S.SICKDAYS, S.OTHERDAYS,"),
            QStringLiteral("  S.OTHERDESCR, 0 FROM EMPLOYEESSETTINGS S WHERE S.IDYEAR = :SOURCEYEAR")});
        // The statement has a new text, so it is prepared again before its parameters are set by
        // name.
        st.prepare();
        st.param("IDYEAR") = 4000 + run;
        st.param("SOURCEYEAR") = kPlanYear;
        st.execute();
        g.commit();
    };
    p.check = [plain](int run, bool ours) {
        // Picks the year this side created in this run. The year itself is not among the selected
        // columns, since it differs between the sides while everything else should agree.
        const int year = (ours ? 3000 : 4000) + run;
        return plain->row(QStringLiteral("SELECT COUNT(*), SUM(LASTYEARDAYS), SUM(THISYEARDAYS), SUM(NURSINGDAYS), "
                                         "SUM(CHECKSUM) FROM EMPLOYEESSETTINGS WHERE IDYEAR = ?"),
                          year)
               + QLatin1Char('/')
               + plain->row(QStringLiteral("SELECT STATUS, PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR = ?"), year);
    };
    return p;
}

// --------------------------------------------------------- yearly schedule

struct Layout
{
    int pages = 0;
    int cells = 0;
};

Layout count(const rpt::PreparedReport &r)
{
    Layout l;
    l.pages = int(r.pages.size());
    for (const rpt::PreparedPage &pg : r.pages)
        l.cells += int(pg.cells.size());
    return l;
}

} // namespace

// The same rows read plainly and laid out band by band as plain text cells:
// no template variables, no hooks, no day flags kept between cells.
rpt::PreparedReport PlainSchedule(fb::Database &db, const rpt::Template &t)
{
    // The id is the key into the day sets below; the text is the finished caption for the first
    // cell of the employee's row.
    struct Emp { QString id; QString text; };
    QList<Emp> emps;
    // Day numbers by employee, in the form year * 10000 + month * 100 + day. An employee without
    // days has no entry until the layout looks for one.
    QHash<QString, QSet<int>> leave;
    QHash<QString, QSet<int>> fixed;
    QSet<int> off;
    {
        // All rows are read into memory and the transaction is committed before the layout starts,
        // so the layout below needs no database.
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(QStringLiteral("SELECT E.IDEMPLOYEE, NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')' "
                                 "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE = E.IDEMPLOYEE "
                                 "WHERE S.IDYEAR = ? ORDER BY SURNAME, NAME, E.IDEMPLOYEE"));
        st.prepare();
        st.param(0) = kPlanYear;
        for (st.execute(true); !st.eof(); st.next())
            emps.append({st.field(0).asString(), st.field(1).asString()});
        st.close();
        // A table name cannot be a query parameter, so it is put into the text and the statement
        // is prepared once per table.
        for (auto [table, into] : {std::pair{"EMPLOYEEHOLIDAYS", &leave}, std::pair{"EMPLOYEECONSTDAYS", &fixed}}) {
            st.setSql(QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM %1 WHERE IDYEAR = ?")
                          .arg(QLatin1String(table)));
            st.prepare();
            st.param(0) = kPlanYear;
            for (st.execute(true); !st.eof(); st.next())
                (*into)[st.field(0).asString()].insert(st.field(1).asInt());
            st.close();
        }
        st.setSql(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR = ?"));
        st.prepare();
        st.param(0) = kPlanYear;
        for (st.execute(true); !st.eof(); st.next())
            off.insert(st.field(0).asInt());
        st.close();
        g.commit();
    }

    rpt::PreparedReport out;
    const QRectF content = t.contentRect();
    const QSizeF size = t.pageSize();
    // Found before the layout starts, because newPage and endPage need them from the first page
    // on. They point into the template's band list, which must stay unchanged meanwhile; if a kind
    // occurs twice, the last one is used.
    const rpt::Band *pageHeader = nullptr;
    const rpt::Band *pageFooter = nullptr;
    for (const rpt::Band &b : t.bands) {
        if (b.kind == rpt::BandKind::PageHeader)
            pageHeader = &b;
        if (b.kind == rpt::BandKind::PageFooter)
            pageFooter = &b;
    }
    // The lowest edge a band may reach. With the content ending at 800 and a footer 20 high, the
    // limit is 780; without a footer it is the content's own edge.
    const double bottom = content.bottom() - (pageFooter ? pageFooter->height : 0);
    const QColor grey(0x80, 0x80, 0x80);
    double y = 0;

    // Writes one band at the current y of the last page and moves y down by the band's height. It
    // does not test whether the band fits, so the caller has to, and a page must exist. An empty
    // fill function keeps the template's colours, while a given one replaces them even where it
    // returns no colour.
    auto put = [&](const rpt::Band &band, const std::function<QString(int)> &text,
                   const std::function<QColor(int)> &fill) {
        rpt::PreparedPage &pg = out.pages.last();
        for (int i = 0; i < band.cells.size(); ++i) {
            const rpt::TextCell &c = band.cells.at(i);
            rpt::PreparedCell p;
            p.band = band.kind;
            // Cell positions in the template are relative to their band. A cell at (10, 2) in a
            // band at y = 100, with the content starting at 20, lands at (30, 102).
            p.rect = c.rect.translated(content.left(), y);
            p.text = text(i);
            p.fontFamily = c.fontFamily;
            p.fontSize = c.fontSize;
            p.bold = c.bold;
            p.alignment = c.alignment;
            p.fill = fill ? fill(i) : c.fill;
            p.frame = c.frame;
            pg.cells.append(p);
        }
        y += band.height;
    };
    auto literal = [](const rpt::Band &band) {
        // Holds the band by reference, which is fine because each band passed in belongs to the
        // template and outlives the call.
        return [&band](int i) { return band.cells.at(i).lines.join(QLatin1Char('\n')); };
    };
    auto endPage = [&] {
        if (pageFooter) {
            // The footer goes to the fixed place at the bottom, however little the page holds. y
            // is useless for more rows afterwards, until newPage resets it.
            y = bottom;
            put(*pageFooter, literal(*pageFooter), {});
        }
    };
    auto newPage = [&] {
        // Closes the page before, if there is one; on the very first call there is nothing to
        // close.
        if (!out.pages.isEmpty())
            endPage();
        rpt::PreparedPage pg;
        pg.size = size;
        out.pages.append(pg);
        y = content.top();
        if (pageHeader)
            put(*pageHeader, literal(*pageHeader), {});
    };

    // put writes to the last page, so one has to exist before the first band is laid out.
    newPage();
    const rpt::Band *header = nullptr;
    // Counts the MasterData bands met so far: the first is January, the second February. The
    // template must hold them in calendar order and not more than twelve, since month 13 would
    // give an invalid date.
    int month = 0;
    for (const rpt::Band &b : t.bands) {
        switch (b.kind) {
        case rpt::BandKind::Title:
            put(b, literal(b), {});
            break;
        case rpt::BandKind::MasterHeader:
            // Remembered so that the rows that follow can repeat it after a page break; each new
            // MasterHeader takes the place of the last.
            header = &b;
            // Breaks only if something already stands below the page header. With the content
            // starting at 20 and a header 30 high, a fresh page has y = 50 and is used as it is,
            // so no empty page comes out.
            if (b.startNewPage && y > content.top() + (pageHeader ? pageHeader->height : 0))
                newPage();
            if (y + b.height > bottom)
                newPage();
            put(b, literal(b), {});
            break;
        case rpt::BandKind::MasterData: {
            ++month;
            const int monthDays = QDate(kPlanYear, month, 1).daysInMonth();
            for (const Emp &e : emps) {
                // A row that ends exactly at the limit still fits. The test is made once per row,
                // so a band taller than a whole page is placed on a new page instead of breaking
                // forever.
                if (y + b.height > bottom) {
                    newPage();
                    if (header && header->repeatOnNewPage)
                        put(*header, literal(*header), {});
                }
                // The lookup adds an empty set for an employee without days. The references stay
                // valid while the row is written, as nothing is added to the maps until the next
                // employee.
                const QSet<int> &l = leave[e.id];
                const QSet<int> &f = fixed[e.id];
                // Cell 0 holds the name, so the index of each other cell is the day of the month:
                // for 2024, month 3 and cell 7 this gives 20240307.
                auto dayOf = [&](int i) { return kPlanYear * 10000 + month * 100 + i; };
                put(b,
                    [&](int i) -> QString {
                        if (i == 0)
                            return e.text;
                        const int d = dayOf(i);
                        // Cells past the month's end stay blank, such as cell 31 in April, and so
                        // do free days, even if a leave or fixed day is stored for them. Other
                        // days show V for leave, ! for a fixed day and V! for both.
                        if (i > monthDays || off.contains(d))
                            return QString();
                        return QString(l.contains(d) ? QStringLiteral("V") : QString())
                               + (f.contains(d) ? QStringLiteral("!") : QString());
                    },
                    [&](int i) -> QColor {
                        // Must come before the date is built, which would be invalid for day 0 or
                        // a day past the month's end.
                        if (i == 0 || i > monthDays)
                            return QColor();
                        const int d = dayOf(i);
                        const QDate date(kPlanYear, month, i);
                        // Qt numbers the days from Monday = 1, so 6 and 7 are the weekend, which
                        // turns grey even if the calendar does not list it as free.
                        return off.contains(d) || date.dayOfWeek() >= 6 ? grey : QColor();
                    });
            }
            break;
        }
        // Page headers and footers end up here on purpose: newPage and endPage have placed them
        // already.
        default:
            break;
        }
    }
    // newPage closes only the page before it, so the last page gets its footer here.
    endPage();
    // Page numbers once the count is known.
    const QString total = QString::number(out.pages.size());
    for (int n = 0; n < out.pages.size(); ++n)
        for (rpt::PreparedCell &c : out.pages[n].cells)
            if (c.band == rpt::BandKind::PageFooter)
                c.text.replace(QStringLiteral("[PAGE#]"), QString::number(n + 1))
                    .replace(QStringLiteral("[TOTALPAGES]"), total);
    return out;
}

namespace {

Pair schedulePair(const std::shared_ptr<Plain> &plain)
{
    const QString file = ProgramFolder() + QStringLiteral("/raporty/grafikRoczny.frf");
    // Loaded once for the floor and shared by its runs, while our side loads the file anew in each
    // run as part of the path it measures.
    auto tmpl = std::make_shared<rpt::Template>(rpt::Template::fromFile(file));
    auto ours = std::make_shared<Layout>();
    auto floor = std::make_shared<Layout>();
    Pair p;
    p.path = QStringLiteral("yearly schedule: prepare all pages");
    // What the reports page's button does, less the preview window.
    p.ours = [file, ours](int) {
        TDMRaporty &r = *DMRaporty;
        // Template first, then the data for the year, then prepare(), which works on what the two
        // calls before it have set up.
        r.frGrafikRok.loadFromFile(file);
        TReportRequest request;
        request.Year = kPlanYear;
        r.Load(request);
        *ours = count(r.frGrafikRok.prepare());
    };
    p.floor = [plain, tmpl, floor](int) { *floor = count(PlainSchedule(plain->db, *tmpl)); };
    // Same pages; cell counts may differ only by cells the template hides.
    p.check = [ours, floor](int, bool isOurs) {
        return QStringLiteral("%1 pages").arg(isOurs ? ours->pages : floor->pages);
    };
    return p;
}

} // namespace

QList<Pair> MakePairs(Context &ctx)
{
    // The reports module goes before the database module and comes back only after the new one is
    // connected. Its pointer is cleared at once, so that a failed connection does not leave it
    // pointing to a deleted object. On the first call, deleting null pointers does nothing.
    delete DMRaporty;
    DMRaporty = nullptr;
    delete myDataBase;
    myDataBase = new TmyDataBase;
    if (!myDataBase->ConnectDatabase(ctx.dbPath, QString::fromLatin1(TestSupport::kUser),
                                     QString::fromLatin1(TestSupport::kPassword)))
        throw std::runtime_error("cannot connect the planner's database module");
    DMRaporty = new TDMRaporty;
    auto plain = std::make_shared<Plain>(ctx.dbPath);

    QList<Pair> pairs;
    // The years this pair creates lie apart from kPlanYear, and the schedule reads only that
    // year's settings and days, so the rows added here do not change its pages.
    pairs << createPlanPair(plain, ctx.workDir + QStringLiteral("/plans"));
    pairs << schedulePair(plain);
    return pairs;
}

} // namespace bench
