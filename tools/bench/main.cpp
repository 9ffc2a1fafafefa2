// velmora_bench: the planner's heavy paths against their physical floors.
//
//   velmora_bench [--employees N[,N...]] [--runs K] [--json] [--path TEXT] [--skip TEXT]
//
// --path measures only the paths whose name holds TEXT; --skip leaves out
// those whose name holds TEXT.
//
// For each N a fresh database is made by the creation script and seeded;
// each path and its floor then run K times each, alternately, and the
// medians are compared with the path's budget. Exit code: 0 all within
// budget, 1 a path over its budget, 3 a path giving another result than its
// floor, 2 the benchmark could not run.
#include "tools/bench/Bench.h"

#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uSettings.h"
#include "platform/fb/Fb.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>

using namespace bench;

namespace {

// Takes the list by value, so sorting leaves the caller's order alone.
double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    // An odd count has a middle value: 1, 3, 10 gives 3. An even count takes the mean of the
    // middle two: 1, 3, 5, 10 gives 4.
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

// Measures one call of f in this process. The peak is reset before the clock starts and read after
// it is stopped, so neither step counts in the time. An exception from f passes through to main.
Sample timed(const std::function<void(int)> &f, int run)
{
    ResetPeak();
    QElapsedTimer t;
    t.start();
    f(run);
    Sample s;
    s.ms = double(t.nsecsElapsed()) / 1e6;
    s.peakMiB = PeakMiB();
    return s;
}

// Runs both sides of one pair and condenses them into a row. Differing results are appended to
// faults, and measuring goes on, so one call can add up to one fault per run.
Row measure(const Pair &p, int employees, int runs, QStringList &faults)
{
    Row r;
    r.path = p.path;
    r.employees = employees;
    r.budget = p.budget;
    r.note = p.note;
    // A pair with neither a function of its own nor an external measurement can't be run; its row
    // is kept so that the table still shows it as not available.
    if (!p.ours && !p.external) {
        r.available = false;
        return r;
    }
    QList<double> ours, floor;
    for (int k = 0; k < runs; ++k) {
        // Alternate which side goes first so that neither always meets a
        // warmer cache.
        for (int side = 0; side < 2; ++side) {
            // Even runs start with ours, odd runs with the floor: k = 0 gives ours, floor; k = 1
            // gives floor, ours.
            const bool isOurs = (side == 0) == (k % 2 == 0);
            // Preparation happens before the sample is taken, so its cost stays out of the time.
            if (p.setUp)
                p.setUp(k, isOurs);
            // An external measurement brings its own time and peak, since the work happens outside
            // this process; timed would see only this process's memory.
            const Sample s = p.external ? p.external(isOurs) : timed(isOurs ? p.ours : p.floor, k);
            (isOurs ? ours : floor) << s.ms;
            // Times are collected for a median, but for memory the highest peak of all runs is
            // kept.
            double &peak = isOurs ? r.oursPeakMiB : r.floorPeakMiB;
            peak = std::max(peak, s.peakMiB);
        }
        // Compared only after both sides of run k have finished, whichever went first. When the
        // first run agrees, its result becomes the note, unless the pair came with one.
        if (p.check) {
            const QString a = p.check(k, true);
            const QString b = p.check(k, false);
            if (a != b)
                faults << QStringLiteral("%1 (N=%2): result %3, floor %4").arg(p.path).arg(employees).arg(a, b);
            else if (k == 0 && r.note.isEmpty())
                r.note = a;
        }
    }
    r.ours = median(ours);
    r.floor = median(floor);
    return r;
}

QString fmt(double v, int prec = 1)
{
    return QString::number(v, 'f', prec);
}

void printTable(const QList<Row> &rows, int runs)
{
    std::printf("velmora_bench: medians of %d runs; times in ms, peak memory VmHWM in MiB (ours/floor)\n", runs);
    std::printf("%-42s %6s %10s %10s %7s %7s %13s  %s\n", "path", "N", "ours", "floor", "ratio", "budget",
                "peak MiB", "");
    for (const Row &r : rows) {
        // A named copy keeps the bytes alive for constData() in the calls below; the qPrintable
        // temporaries last only to the end of their own printf.
        const QByteArray path = r.path.toUtf8();
        if (!r.available) {
            // The budget takes six columns plus the × sign, which together fill the seven of the
            // heading.
            std::printf("%-42s %6d %10s %10s %7s %6s× %13s  not available\n", path.constData(), r.employees, "-",
                        "-", "-", qPrintable(fmt(r.budget)), "-");
            continue;
        }
        std::printf("%-42s %6d %10s %10s %7s %6s× %13s  %s%s%s\n", path.constData(), r.employees,
                    qPrintable(fmt(r.ours)), qPrintable(fmt(r.floor)), qPrintable(fmt(r.ratio(), 2)),
                    qPrintable(fmt(r.budget)),
                    qPrintable(fmt(r.oursPeakMiB, 0) + QLatin1Char('/') + fmt(r.floorPeakMiB, 0)),
                    r.timeWithinBudget() ? "" : "OVER BUDGET ", (r.peakWithinBudget() ? "" : "PEAK OVER BUDGET "),
                    r.note.toUtf8().constData());
    }
}

// Growth from one size to four times it: a path's time may grow at most
// kGrowthLimit times (linear, with room for the caches a larger set leaves).
constexpr double kGrowthLimit = 4.5;

// One path measured at two sizes; factor is the larger size's median time divided by the
// smaller's.
struct Growth
{
    QString path;
    int from = 0;
    int to = 0;
    double factor = 0;
    bool within() const { return factor <= kGrowthLimit; }
};

// Tries each row against each other row and keeps those with the same path and exactly four times
// the employees. Sizes 1000 and 4000 at 20 ms and 84 ms give 4.2, within the limit; sizes 1000 and
// 2000 give no entry. The test for a time above zero guards the division, also for start-up times,
// from which the splash wait has been subtracted.
QList<Growth> growths(const QList<Row> &rows)
{
    QList<Growth> out;
    for (const Row &a : rows)
        for (const Row &b : rows)
            if (a.path == b.path && b.employees == 4 * a.employees && a.available && b.available && a.ours > 0)
                out.append({a.path, a.employees, b.employees, b.ours / a.ours});
    return out;
}

void printGrowth(const QList<Growth> &list)
{
    // With a single size there is nothing to compare, so the heading is left out as well.
    if (list.isEmpty())
        return;
    std::printf("growth of ours at four times the employees (limit %s×)\n", qPrintable(fmt(kGrowthLimit)));
    for (const Growth &g : list)
        std::printf("%-42s %6d → %6d %7s×  %s\n", g.path.toUtf8().constData(), g.from, g.to,
                    qPrintable(fmt(g.factor, 2)), g.within() ? "" : "OVER BUDGET");
}

QJsonDocument toJson(const QList<Row> &rows, int runs, const QStringList &faults)
{
    QJsonArray a;
    for (const Row &r : rows) {
        QJsonObject o;
        o[QStringLiteral("path")] = r.path;
        o[QStringLiteral("employees")] = r.employees;
        o[QStringLiteral("available")] = r.available;
        o[QStringLiteral("budget")] = r.budget;
        // A row that is not available has no measured keys at all, rather than zeros, so a reader
        // of the JSON has to look at "available" first.
        if (r.available) {
            o[QStringLiteral("ours_ms")] = r.ours;
            o[QStringLiteral("floor_ms")] = r.floor;
            o[QStringLiteral("ratio")] = r.ratio();
            o[QStringLiteral("within_budget")] = r.withinBudget();
            o[QStringLiteral("ours_peak_mib")] = r.oursPeakMiB;
            o[QStringLiteral("floor_peak_mib")] = r.floorPeakMiB;
            o[QStringLiteral("peak_within_budget")] = r.peakWithinBudget();
        }
        o[QStringLiteral("note")] = r.note;
        a.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("runs")] = runs;
    root[QStringLiteral("rows")] = a;
    QJsonArray g;
    // Worked out afresh from the rows, as main does for the table and the exit code, so all three
    // agree.
    for (const Growth &x : growths(rows)) {
        QJsonObject o;
        o[QStringLiteral("path")] = x.path;
        o[QStringLiteral("from")] = x.from;
        o[QStringLiteral("to")] = x.to;
        o[QStringLiteral("factor")] = x.factor;
        o[QStringLiteral("within_budget")] = x.within();
        g.append(o);
    }
    root[QStringLiteral("growth")] = g;
    root[QStringLiteral("faults")] = QJsonArray::fromStringList(faults);
    return QJsonDocument(root);
}

// Points the planner's settings in the bench's user-data folder at the
// database of this size.
void useDatabase(const QString &path)
{
    // SaveDatabaseSettings takes no arguments, so the globals have to be set first. Saving matters
    // for the "ours" start-up child: it is handed the user-data folder but no database path.
    DBLocation = path;
    DBUser = QString::fromLatin1(TestSupport::kUser);
    DBPassword = QString::fromLatin1(TestSupport::kPassword);
    SaveDatabaseSettings();
}

// Returns the exit code for "could not run", so that main can leave with return usage().
int usage()
{
    std::fprintf(stderr, "usage: velmora_bench [--employees N[,N...]] [--runs K] [--json] [--path TEXT] "
                         "[--skip TEXT]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before anything else: the child builds its own application object, and a process
    // may hold only one. It also keeps the child from making a temporary folder or changing its
    // environment.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return ChildMain(argc, argv);

    QList<int> sizes{1000};
    int runs = 5;
    bool json = false;
    QString only;
    QString skip;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        // An option that needs a value but stands last fails its i + 1 < argc test and falls
        // through to the usage message, as an unknown option does.
        if (a == "--json") {
            json = true;
        } else if (a == "--path" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--skip" && i + 1 < argc) {
            skip = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            // toInt gives 0 for text that is no number, so the test below catches that along with
            // zero and negative counts.
            runs = QByteArray(argv[++i]).toInt();
            if (runs < 1)
                return usage();
        } else if (a == "--employees" && i + 1 < argc) {
            // Drops the default of 1000; if the option is given twice, the last list counts.
            sizes.clear();
            // An empty part, as in "1000,", fails the conversion and ends in the usage message.
            for (const QByteArray &n : QByteArray(argv[++i]).split(',')) {
                bool ok = false;
                const int v = n.toInt(&ok);
                if (!ok || v < 1)
                    return usage();
                sizes << v;
            }
        } else {
            return usage();
        }
    }

    // The environment must be complete before QApplication is built, as Qt picks its platform
    // plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Holds the databases, plans and settings, and is deleted with its contents when main returns.
    // It is declared before app and so outlives it.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    const QString home = root.path() + QStringLiteral("/home");
    // Sends the user-data folder into the temporary one, so the settings saved by useDatabase
    // don't overwrite those of the person running the benchmark.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path()));
    // The same subfolder as the one passed to SetAppSubfolder below; the two have to be changed
    // together.
    QDir().mkpath(home + QStringLiteral("/Tarnwick/Velmora/debug"));
    QDir().mkpath(home + QStringLiteral("/Tarnwick/Velmora/database"));

    QApplication app(argc, argv);
    TestSupport::usePrivateFirebird();
    SetProgramFolder(TestSupport::binDir());
    Utilities = new TKXUtilities;
    Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));

    QList<Row> rows;
    QStringList faults;
    try {
        for (int n : sizes) {
            Context ctx;
            ctx.employees = n;
            ctx.workDir = root.path() + QStringLiteral("/n%1").arg(n);
            ctx.userHome = home;
            // Creates workDir as well, which must exist before the database file is made in it.
            QDir().mkpath(ctx.workDir + QStringLiteral("/plans"));
            ctx.dbPath = ctx.workDir + QStringLiteral("/bench.fdb");
            std::fprintf(stderr, "velmora_bench: seeding %d employees\n", n);
            SeedDatabase(ctx.dbPath, n, ctx.workDir + QStringLiteral("/plans"));
            useDatabase(ctx.dbPath);

            QList<Pair> pairs = MakePairs(ctx);
            pairs << MakeExchangePairs(ctx);
            pairs << MakeClerkPairs(ctx);
            Pair startup;
            startup.path = QStringLiteral("start-up to the login window");
            startup.budget = 1.3;
            // Capturing by reference holds because ctx is declared before pairs in the same loop
            // turn and outlives them.
            startup.external = [&ctx](bool ours) {
                return RunStartupChild(ours ? QStringLiteral("ours") : QStringLiteral("floor"), ctx);
            };
            // The subtraction itself is done in RunStartupChild, so this text has to follow
            // kSplashWaitMs.
            startup.note = QStringLiteral("less the splash window's 1 s");
            pairs << startup;
            for (const Pair &p : pairs) {
                // Both filters are case-sensitive, and a path that matches both is left out. An
                // empty text filters nothing.
                if ((!only.isEmpty() && !p.path.contains(only)) || (!skip.isEmpty() && p.path.contains(skip)))
                    continue;
                std::fprintf(stderr, "velmora_bench: %s, N=%d\n", qPrintable(p.path), n);
                rows << measure(p, n, runs, faults);
            }
        }
    } catch (const fb::Error &e) {
        // Any exception ends the whole benchmark: rows already measured are not printed.
        std::fprintf(stderr, "velmora_bench: database: %s\n", qPrintable(e.message()));
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "velmora_bench: %s\n", e.what());
        return 2;
    }

    // Only the report goes to stdout from here; progress and differing results go to stderr, so
    // the JSON can be piped on.
    if (json)
        std::printf("%s", toJson(rows, runs, faults).toJson().constData());
    else {
        printTable(rows, runs);
        printGrowth(growths(rows));
    }
    for (const QString &f : faults)
        std::fprintf(stderr, "velmora_bench: DIFFERENT RESULT: %s\n", qPrintable(f));
    // One row or one growth over its limit is enough to turn this false, and it can't turn true
    // again.
    bool within = true;
    for (const Row &r : rows)
        within = within && r.withinBudget();
    for (const Growth &g : growths(rows))
        within = within && g.within();
    // A differing result outranks the budget: the exit code is 3 even when a path is also too
    // slow.
    if (!faults.isEmpty())
        return 3;
    return within ? 0 : 1;
}
