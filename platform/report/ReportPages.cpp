/*
 * Searches the cells of a prepared report for a text, wrapping round at the end; the two reference
 * arguments give the start and receive the hit, and stay unchanged on false.
 */
#include "platform/report/ReportPages.h"

namespace rpt {

bool PreparedReport::find(const QString &needle, int &page, int &cell) const
{
    if (needle.isEmpty() || pages.isEmpty())
        return false;
    const int startPage = qBound(0, page, int(pages.size()) - 1);
    // A cell past the page's last one is allowed: the first sweep then goes straight on to the
    // next page.
    const int startCell = qMax(0, cell);
    // Two sweeps: from the start position to the end, then from the top back to it.
    for (int sweep = 0; sweep < 2; ++sweep) {
        const int firstPage = sweep == 0 ? startPage : 0;
        const int lastPage = sweep == 0 ? int(pages.size()) - 1 : startPage;
        for (int p = firstPage; p <= lastPage; ++p) {
            const QList<PreparedCell> &cells = pages[p].cells;
            const int from = (sweep == 0 && p == startPage) ? startCell : 0;
            // Starting at page 1, cell 3 of three pages, the second sweep covers page 0 and then
            // cells 0 to 2 of page 1.
            const int to = (sweep == 1 && p == startPage) ? qMin(startCell, int(cells.size())) : int(cells.size());
            for (int c = from; c < to; ++c) {
                if (cells[c].text.contains(needle, Qt::CaseInsensitive)) {
                    page = p;
                    cell = c;
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace rpt
