#pragma once

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbValue.h"

#include <QList>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace fb {

class Transaction;

// Rewrites ":NAME" parameters to "?" outside quoted literals ('...' and
// "...", doubled quotes inside them kept). names receives one entry per "?"
// in order: the parameter's name in upper case, or "" for a bare "?".
// A ':' followed by no name outside quotes is an error (Error thrown).
QString RewriteParams(const QString &sql, QStringList *names);

// A DSQL statement: SQL text as lines, prepared in dialect 1.
class Statement
{
public:
    Statement(Database &db, Transaction &tr);
    ~Statement();                                   // frees the handle, never throws
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void setTransaction(Transaction &tr);
    Transaction &transaction() const { return *m_tr; }
    Database &database() const { return *m_db; }

    // Replacing the text closes and unprepares the statement and forgets the
    // parameter values.
    void setSql(const QStringList &lines);
    void setSql(const QString &text) { setSql(QStringList{text}); }
    void addLine(const QString &line);              // appends one line
    void clear() { setSql(QStringList{}); }
    const QStringList &sql() const { return m_lines; }

    // Prepares in dialect 1 (closes an open cursor first). The transaction
    // must be active (the server needs one). Throws Error.
    void prepare();
    bool prepared() const { return m_handle != 0; }

    // Parameters, known from the text (no prepare needed). By position: the
    // distinct names in order of first appearance, a bare "?" counting as one.
    // An unknown name or position throws Error.
    int paramCount() const { return m_params.size(); }
    Param &param(int index);
    Param &param(const QString &name);
    // Parameter and column names are ASCII identifiers written in the code.
    Param &param(const char *name) { return param(QString::fromLatin1(name)); }
    bool hasParam(const QString &name) const;

    // Prepares when needed, binds every parameter (unset ones as NULL) and
    // runs the statement in its transaction, which must be active (else Error
    // "Transaction is not active"). A select opens a cursor; with fetchFirst
    // its first row is read at once (eof() tells whether there was one).
    // Without fetchFirst, next() reads the first row.
    void execute(bool fetchFirst);
    // The same with the statement's own setting (setFetchFirstOnExecute).
    void execute() { execute(m_fetchFirst); }
    void setFetchFirstOnExecute(bool on) { m_fetchFirst = on; }
    bool fetchFirstOnExecute() const { return m_fetchFirst; }

    // Whether the statement returns rows (select or selectable procedure).
    bool isSelect() const;
    // True once a fetch found no further row (and for statements without rows
    // after execution).
    bool eof() const { return m_eof; }
    // Fetches the next row; at the end eof() becomes true. Throws Error.
    void next();
    // Rows fetched so far.
    int recordCount() const { return m_fetched; }

    // Columns of the current row (after prepare the names are known).
    int fieldCount() const { return m_fieldNames.size(); }
    QString fieldName(int i) const { return m_fieldNames.value(i); }
    int fieldIndex(const QString &name) const;      // -1 when absent
    Field field(int index) const;                   // throws Error on a bad index
    Field field(const QString &name) const;         // throws Error on a bad name
    Field field(const char *name) const { return field(QString::fromLatin1(name)); }
    const QVector<QVariant> &currentRow() const { return m_row; }

    // Closes an open cursor; keeps the statement prepared. Never throws.
    void close() noexcept;
    bool cursorOpen() const { return m_cursorOpen; }
    // Closes and frees the server handle (the text stays). Never throws.
    void unprepare() noexcept;

private:
    friend class Database;
    friend class Transaction;
    void cursorEndedByTransaction() { m_cursorOpen = false; }
    void rebuildParams();

    struct Impl;
    Database *m_db;
    Transaction *m_tr;
    QStringList m_lines;
    QStringList m_paramNames;            // one per '?' in the rewritten text
    QList<Param> m_params;               // distinct parameters
    QVector<int> m_positionToParam;      // '?' index -> m_params index
    QStringList m_fieldNames;
    QVector<QVariant> m_row;
    Handle m_handle = 0;
    int m_stmtType = 0;
    bool m_cursorOpen = false;
    bool m_eof = true;
    bool m_fetchFirst = false;
    int m_fetched = 0;
    std::unique_ptr<Impl> d;
};

} // namespace fb
