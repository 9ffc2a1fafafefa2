#pragma once

// Shared parts of velmora_bench: the seeded database, the measured pairs and
// the peak-memory probe.

#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <functional>

namespace fb { class Database; }

namespace bench {

inline constexpr int kPlanYear = 2025;      // the seeded plan year
inline constexpr int kLeaveDays = 26;       // leave days of every employee

// A fresh database made by the creation script, seeded with Employees
// employees, the plan year with its 14 statutory days off and 26 leave days
// each. Throws std::runtime_error.
void SeedDatabase(const QString &path, int Employees, const QString &planDir);

// Employee ids in the order the seed gave them.
QString EmployeeId(int i);

// Peak resident memory since the last ResetPeak, in MiB (VmHWM; getrusage
// maxrss where the peak cannot be reset).
void ResetPeak();
double PeakMiB();

// One timed run: milliseconds and the peak memory it reached.
struct Sample
{
    double ms = 0;
    double peakMiB = 0;
};

// One row of the table.
struct Row
{
    QString path;
    int employees = 0;
    bool available = true;
    double ours = 0;          // median ms
    double floor = 0;         // median ms
    double budget = 1.5;
    double peakBudget = 1.5;  // ours' peak memory against the floor's
    double oursPeakMiB = 0;
    double floorPeakMiB = 0;
    QString note;
    double ratio() const { return floor > 0 ? ours / floor : 0; }
    double peakRatio() const { return floorPeakMiB > 0 ? oursPeakMiB / floorPeakMiB : 0; }
    bool timeWithinBudget() const { return !available || ratio() <= budget; }
    bool peakWithinBudget() const { return !available || peakRatio() <= peakBudget; }
    bool withinBudget() const { return timeWithinBudget() && peakWithinBudget(); }
};

// A measured pair: ours and floor are timed; check (not timed) runs after
// each side and gives its result in short. The two must agree (the floor
// gives the same result) or the row fails.
struct Pair
{
    QString path;
    double budget = 1.5;
    // Not timed, before each side of each run.
    std::function<void(int run, bool ours)> setUp;
    std::function<void(int run)> ours;
    std::function<void(int run)> floor;
    std::function<QString(int run, bool ours)> check;
    // Set instead of ours and floor for a side timed outside this process.
    std::function<Sample(bool ours)> external;
    QString note;
};

struct Context
{
    QString dbPath;           // the seeded database
    QString workDir;          // scratch folder of this size
    QString userHome;         // XDG_DATA_HOME of the runs
    int employees = 0;
};

// The in-process paths of one size.
QList<Pair> MakePairs(Context &ctx);
// Export, import and the plan preview; rows without sides (not available)
// where the build has no plan exchange.
QList<Pair> MakeExchangePairs(Context &ctx);

// The employee sheet import, the two printouts to their first painted page
// and the employee register opened, sorted and searched.
QList<Pair> MakeClerkPairs(Context &ctx);

// The yearly schedule of the seeded plan laid out plainly from plain reads:
// the floor of the schedule's preparation.
rpt::PreparedReport PlainSchedule(fb::Database &db, const rpt::Template &t);

// Start-up: time to the login window of a planner process (less the splash
// window's designed second) and of a bare window with one attach. Runs child
// processes of this program; milliseconds and the child's peak.
Sample RunStartupChild(const QString &mode, const Context &ctx);
// The children themselves (velmora_bench --child <mode> ...).
int ChildMain(int argc, char **argv);

} // namespace bench
