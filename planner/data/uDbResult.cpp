/*
 * Builds the results of database operations and passes failures to the one installed reporter,
 * which lives in a function-local static and so exists from its first use.
 */
#include "planner/data/uDbResult.h"

#include <utility>

namespace {
TFailureReporter &reporter()
{
    static TFailureReporter r;
    return r;
}
} // namespace

TDbResult TDbResult::Duplicate(const QString &message)
{
    TDbResult r;
    r.FKind = TKind::Duplicate;
    r.FMessage = message;
    return r;
}

TDbResult TDbResult::Failed(const QString &message, int placeCode, bool unexpected)
{
    TDbResult r;
    r.FKind = TKind::Failed;
    r.FMessage = message;
    r.FPlaceCode = placeCode;
    r.FUnexpected = unexpected;
    return r;
}

void SetFailureReporter(TFailureReporter r)
{
    // Replaces the reporter before it; an empty function turns reporting off, as Reported tests
    // for one.
    reporter() = std::move(r);
}

TDbResult Reported(TDbResult result)
{
    if (result.IsFailed() && reporter()) {
        try {
            reporter()(result);
        } catch (...) {
            // A reporter that fails leaves the failure returned all the same.
        }
    }
    return result;
}
