#pragma once

// Tools of the database module's own files: the cursor guard, the one query
// helper and the transaction frames of the writes and reads.

#include "planner/data/uDataBase.h"
#include "platform/fb/Fb.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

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

// The lines of a fixed statement text (plain ASCII) as a statement takes them.
inline QStringList SqlLines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromLatin1(s);
    return out;
}

// A text column in Polish alphabetical order (a ą b c ć ..., letter case
// counting only between otherwise equal texts): the Polish collation of the
// databases' character set, WIN1250. Given in the query, so databases made
// before it sort the same way and nothing stored changes. Texts only:
// numbers and dates sort by value.
inline QString Polish(const QString &column)
{
    return column + QStringLiteral(" COLLATE PXW_PLK");
}

// "ORDER BY" over text columns, each in Polish order.
inline QString PolishOrderBy(std::initializer_list<const char *> columns)
{
    QStringList keys;
    for (const char *c : columns)
        keys << Polish(QString::fromLatin1(c));
    return QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", "));
}

// An employee's team as written: the key, or -1 for no team.
inline int TeamToStore(int team)
{
    return team > 0 ? team : TEmployeeRecord::NoTeam;
}
// An employee's team as read: NULL (older databases of this program) and -1
// both mean no team.
inline int TeamAsRead(const fb::Field &f)
{
    return f.isNull() || f.asInt() <= 0 ? TEmployeeRecord::NoTeam : f.asInt();
}

// Sets the text, binds the values by position (a null QVariant binds NULL,
// whole numbers as numbers, everything else as text) and executes with the
// first row fetched. The statement's transaction must be active. Throws
// fb::Error.
void RunQuery(fb::Statement &q, const QStringList &sql, std::initializer_list<QVariant> values = {});
inline void RunQuery(fb::Statement &q, const QString &sql, std::initializer_list<QVariant> values = {})
{
    RunQuery(q, QStringList{sql}, values);
}

// The one frame of an operation in its own transaction: body runs under an
// fb::TransactionGuard of t and the transaction is committed when body
// returns. Any fb::Error rolls back and gives a failure with the place code,
// reported as it happens; the result tells whether the work was committed.
using TTransactionBody = std::function<void()>;
TDbResult RunInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body);

// The same frame for a record write: -803 (a key that exists already) gives
// an unreported Duplicate, any other fb::Error a reported failure.
TDbResult WriteInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body);

// One holder text on q: set, prepared, its parameters set by params and
// executed, with q's cursor closed before and after. Throws fb::Error.
using TStatementStep = std::function<void(fb::Statement &)>;
void ExecuteHolderText(fb::Statement &q, const QStringList &sql, const TStatementStep &params);

// One holder text in its own transaction of t. WriteRecord gives -803 as
// Duplicate; RunHolderText reports every error.
TDbResult WriteRecord(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                      const TStatementStep &params);
TDbResult RunHolderText(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                        const TStatementStep &params);

// Code-built statements on q in their own transaction of t: body runs with
// q's cursor guarded; any fb::Error is a reported failure with the place code.
TDbResult QueryInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TTransactionBody &body);

// A record read: body reads on q (cursor guarded, own transaction of t) and
// gives the record when the row is there; Record is empty when it is not, or
// after a failure.
template <typename Record>
TDbResult ReadRecord(fb::Transaction &t, fb::Statement &q, int placeCode, std::optional<Record> &Out,
                     const std::function<std::optional<Record>()> &body)
{
    Out.reset();
    std::optional<Record> read;
    const TDbResult r = QueryInTransaction(t, q, placeCode, [&] { read = body(); });
    if (r)
        Out = std::move(read);
    return r;
}

// The one frame of a list a window shows: Rows emptied, then body reads
// them on q with its cursor guarded, in its own transaction of t. Any error
// (a server's or another exception) is a reported failure with the place
// code, the message followed by suffix when one is given, and leaves Rows
// empty.
TDbResult ReadInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TStatementStep &body,
                            const QString &suffix = {});
template <typename List>
TDbResult ReadList(fb::Transaction &t, fb::Statement &q, int placeCode, List &Rows, const TStatementStep &body,
                   const QString &suffix = {})
{
    Rows.clear();
    const TDbResult read = ReadInTransaction(t, q, placeCode, body, suffix);
    if (!read)
        Rows.clear();
    return read;
}
