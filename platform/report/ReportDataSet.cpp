#include "platform/report/ReportDataSet.h"

namespace rpt {

void RangeDataSet::first()
{
    m_recNo = 0;
    if (OnFirst)
        OnFirst();
}

void RangeDataSet::next()
{
    ++m_recNo;
    if (OnNext)
        OnNext();
}

bool RangeDataSet::eof()
{
    if (m_count >= 0 && m_recNo >= m_count)
        return true;
    if (OnCheckEOF)
        return OnCheckEOF();
    // Neither a count nor an end test: nothing to print.
    return m_count < 0;
}

} // namespace rpt
