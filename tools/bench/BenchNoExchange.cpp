// A build without the plan exchange: its rows are printed as not available.
#include "tools/bench/Bench.h"

namespace bench {

QList<Pair> MakeExchangePairs(Context &)
{
    QList<Pair> pairs;
    for (const char *path : {"export N plan files", "import N plan files",
                             "plan preview: open to first painted frame"}) {
        Pair p;
        p.path = QString::fromLatin1(path);
        pairs << p;
    }
    return pairs;
}

} // namespace bench
