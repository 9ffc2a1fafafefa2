#pragma once

#include <functional>

namespace rpt {

// Rows of a master-data band, seen by the engine only through these steps:
// first(), then eof() before each row, the row printed, next().
class UserDataSet
{
public:
    virtual ~UserDataSet() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() = 0;
    // Number of rows when known, else -1.
    virtual int recordCount() const { return -1; }
};

// A user data set driven by events, as a data module supplies them: the
// events move the module's own cursor. With a count set the set ends after
// that many rows; with a check-eof event it ends when the event says so;
// with both, at whichever comes first. recNo() counts rows from 0.
class RangeDataSet : public UserDataSet
{
public:
    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<bool()> OnCheckEOF;

    void setCount(int count) { m_count = count; }   // -1: no count
    int count() const { return m_count; }
    int recNo() const { return m_recNo; }

    void first() override;
    void next() override;
    bool eof() override;
    int recordCount() const override { return m_count; }

private:
    int m_count = -1;
    int m_recNo = 0;
};

} // namespace rpt
