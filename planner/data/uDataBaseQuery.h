#pragma once

// Tools of the database module's own files: the cursor guard, the one query
// helper and the one routine that opens a browse data set.

#include "platform/fb/Fb.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>

// Closes the statement's cursor when the scope ends, on every path (the
// statement's close never throws).
class TCursorGuard
{
public:
    explicit TCursorGuard(fb::Statement &s) : m_s(s) { m_s.close(); }
    ~TCursorGuard() { m_s.close(); }
    TCursorGuard(const TCursorGuard &) = delete;
    TCursorGuard &operator=(const TCursorGuard &) = delete;

private:
    fb::Statement &m_s;
};

// Sets the text, binds the values by position (a null QVariant binds NULL,
// whole numbers as numbers, everything else as text) and executes with the
// first row fetched. The statement's transaction must be active. Throws
// fb::Error.
void RunQuery(fb::Statement &q, const QStringList &sql, std::initializer_list<QVariant> values = {});
inline void RunQuery(fb::Statement &q, const QString &sql, std::initializer_list<QVariant> values = {})
{
    RunQuery(q, QStringList{sql}, values);
}

// The one way a browse data set is opened: closed, its lines shaped (when
// shape is given), prepared and its parameters set (when params is given),
// opened. Any error is shown with the place code (the message followed by
// suffix, when one is given); the result tells whether the set is open.
using TDataSetStep = std::function<void(fb::DataSet &)>;
bool OpenDataSet(fb::DataSet &ds, int placeCode, const TDataSetStep &shape = {},
                 const TDataSetStep &params = {}, const QString &suffix = {});
