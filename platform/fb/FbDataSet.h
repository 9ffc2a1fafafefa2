#pragma once

#include "platform/fb/FbStatement.h"

#include <QHash>
#include <QObject>
#include <QVector>
#include <functional>

namespace fb {

// A select whose lines can be replaced one by one. Opening reads every row
// into memory, so a view can move over them freely; closing forgets them.
// Reopening shows the latest data the transaction can see.
class DataSet : public QObject
{
    Q_OBJECT
public:
    // Display text of a value of one field (the stored value stays as it is).
    using DisplayRule = std::function<QString(const Field &)>;

    DataSet(Database &db, Transaction &tr, QObject *parent = nullptr);
    ~DataSet() override;

    void setTransaction(Transaction &tr) { m_stmt.setTransaction(tr); }
    Transaction &transaction() const { return m_stmt.transaction(); }

    // Text. Changing it closes the data set and unprepares it.
    void setSql(const QStringList &lines);
    const QStringList &sql() const { return m_stmt.sql(); }
    // Replaces line i (counted from 0); lines up to i are added empty when the
    // text is shorter.
    void setLine(int i, const QString &text);
    QString line(int i) const { return m_stmt.sql().value(i); }

    void prepare() { m_stmt.prepare(); }
    Param &param(const QString &name) { return m_stmt.param(name); }
    Param &param(const char *name) { return m_stmt.param(QString::fromLatin1(name)); }
    Param &param(int index) { return m_stmt.param(index); }
    bool hasParam(const QString &name) const { return m_stmt.hasParam(name); }

    // Runs the select in its transaction (must be active) and reads all rows;
    // stands on the first row. Throws Error; on failure the set stays closed.
    void open();
    void close();                 // forgets the rows; never throws
    bool active() const { return m_active; }

    // Rows and columns.
    int recordCount() const { return m_rows.size(); }
    int fieldCount() const { return m_fieldNames.size(); }
    QString fieldName(int col) const { return m_fieldNames.value(col); }
    int fieldIndex(const QString &name) const;          // -1 when absent
    // Value at a row and column (NULL/out of range: null Field).
    Field value(int row, int col) const;

    // Current row: 0..recordCount()-1, or recordCount() when past the last row
    // (eof), and 0 on an empty set.
    int recNo() const { return m_cur; }
    bool eof() const { return m_cur >= m_rows.size(); }
    bool bof() const { return m_cur == 0; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first();
    void next();                  // may move past the last row (eof)
    void prior();
    void last();
    void moveTo(int row);         // clamped to 0..recordCount()

    // Field of the current row by name or position; throws Error on an unknown
    // name or when the set is not open. On eof the value is NULL.
    Field field(const QString &name) const;
    Field field(const char *name) const { return field(QString::fromLatin1(name)); }
    Field field(int col) const;

    // Display rules per field name; displayText() falls back to asString().
    void setDisplayRule(const QString &fieldName, DisplayRule rule);
    void clearDisplayRules() { m_rules.clear(); }
    QString displayText(int row, int col) const;
    QString displayText(const QString &fieldName) const;   // current row

    // While disabled, moves emit no currentChanged (lists are not updated);
    // enableControls() emits it once for the final position. Nestable.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

signals:
    void aboutToReset();          // before open/close replaces the rows
    void reset();                 // after open/close
    void currentChanged(int row);

private:
    void setCurrent(int row);

    Statement m_stmt;
    bool m_active = false;
    QStringList m_fieldNames;
    QVector<QVector<QVariant>> m_rows;
    int m_cur = 0;
    int m_disabled = 0;
    QHash<QString, DisplayRule> m_rules;
};

} // namespace fb
