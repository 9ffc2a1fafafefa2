/*
 * Runs a select and keeps its whole result in memory, so that moving and reading need no cursor.
 * open() fetches the rows, closes the statement and publishes the copy; field(), value() and
 * displayText() then read from it. Each replacement of rows is bracketed by aboutToReset and
 * reset, which listeners rely on being paired.
 */
#include "platform/fb/FbDataSet.h"

namespace fb {

DataSet::DataSet(Database &db, Transaction &tr, QObject *parent)
    : QObject(parent), m_stmt(db, tr)
{
    // Rows of a connection that is going away are not shown any longer.
    m_stmt.m_onDetach = [this] { close(); };
}

DataSet::~DataSet() = default;

void DataSet::setSql(const QStringList &lines)
{
    close();
    m_stmt.setSql(lines);
}

void DataSet::setLine(int i, const QString &text)
{
    if (i < 0)
        return;
    QStringList lines = m_stmt.sql();
    while (lines.size() <= i)
        lines << QString();
    // Setting the same text again costs nothing once prepared; an unprepared statement still goes
    // through setSql.
    if (lines[i] == text && m_stmt.prepared())
        return;                         // keeps prepared state and parameters
    lines[i] = text;
    setSql(lines);
}

void DataSet::open()
{
    // Closing first completes its own signal pair before the next begins, so resets do not nest.
    close();
    emit aboutToReset();
    try {
        m_stmt.execute(false);
        // Rows gather in a local list and reach the members only after the last fetch has
        // succeeded.
        QVector<QVector<QVariant>> rows;
        for (m_stmt.next(); !m_stmt.eof(); m_stmt.next())
            rows.append(m_stmt.currentRow());
        m_stmt.close();
        // The names are read after the statement is closed, so its column description has to
        // outlast the close.
        m_fieldNames.clear();
        for (int i = 0; i < m_stmt.fieldCount(); ++i)
            m_fieldNames << m_stmt.fieldName(i);
        m_rows = std::move(rows);
        m_active = true;
        m_cur = 0;
    } catch (...) {
        m_stmt.close();
        m_rows.clear();
        m_active = false;
        m_cur = 0;
        // The pair must be completed before the error travels on, or an attached model would stay
        // in the middle of a reset.
        emit reset();
        throw;
    }
    emit reset();
    if (!m_disabled)
        emit currentChanged(m_cur);
}

void DataSet::close()
{
    if (!m_active && m_rows.isEmpty())
        return;
    emit aboutToReset();
    m_stmt.close();
    // Only the rows go; the column names stay, so fieldCount() and fieldIndex() still answer on a
    // closed set.
    m_rows.clear();
    m_active = false;
    m_cur = 0;
    emit reset();
}

int DataSet::fieldIndex(const QString &name) const
{
    // Only the name asked for is upper-cased, so it matches column names held in upper case.
    return m_fieldNames.indexOf(name.toUpper());
}

Field DataSet::value(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fieldNames.size())
        return Field(m_fieldNames.value(col), QVariant());
    return Field(m_fieldNames[col], m_rows[row].value(col));
}

void DataSet::setCurrent(int row)
{
    // The upper bound is the row count itself, which is the eof position: with 3 rows, next() goes
    // from 2 to 3 and then stays there without a signal.
    row = qBound(0, row, int(m_rows.size()));
    const bool changed = row != m_cur;
    m_cur = row;
    if (changed && !m_disabled)
        emit currentChanged(m_cur);
}

void DataSet::first() { setCurrent(0); }
void DataSet::next() { setCurrent(m_cur + 1); }
void DataSet::prior() { setCurrent(m_cur - 1); }
void DataSet::last() { setCurrent(m_rows.isEmpty() ? 0 : m_rows.size() - 1); }
void DataSet::moveTo(int row) { setCurrent(row); }

Field DataSet::field(int col) const
{
    if (!m_active)
        throw Error(QStringLiteral("Data set is not open"));
    if (col < 0 || col >= m_fieldNames.size())
        throw Error(QStringLiteral("Field index %1 out of range").arg(col));
    return value(m_cur, col);
}

Field DataSet::field(const QString &name) const
{
    if (!m_active)
        throw Error(QStringLiteral("Data set is not open"));
    const int col = fieldIndex(name);
    if (col < 0)
        throw Error(QStringLiteral("Field \"%1\" not found").arg(name));
    return value(m_cur, col);
}

void DataSet::setDisplayRule(const QString &fieldName, DisplayRule rule)
{
    m_rules.insert(fieldName.toUpper(), std::move(rule));
}

QString DataSet::displayText(int row, int col) const
{
    const Field f = value(row, col);
    const auto it = m_rules.constFind(f.name());
    // An empty rule counts as none and falls back to the plain text.
    if (it != m_rules.constEnd() && *it)
        return (*it)(f);
    return f.asString();
}

QString DataSet::displayText(const QString &fieldName) const
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw Error(QStringLiteral("Field \"%1\" not found").arg(fieldName));
    return displayText(m_cur, col);
}

void DataSet::enableControls()
{
    // After two disables the first call only lowers the count to 1 and the second emits. A surplus
    // call at 0 does nothing.
    if (m_disabled > 0 && --m_disabled == 0)
        emit currentChanged(m_cur);
}

} // namespace fb
