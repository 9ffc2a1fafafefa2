#pragma once

#include <QList>
#include <QString>

namespace fb {

class Transaction;
class Statement;

// Handle type of the client API (FB_API_HANDLE on this platform).
using Handle = unsigned int;

// One attachment. A name without "host:" opens the file with the embedded
// engine (password not checked); "host:path" goes to a server. The connection
// names no character set: text crosses the layer as Windows-1250 bytes.
class Database
{
public:
    Database();
    ~Database();                          // detaches, never throws
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Attaches with the account alone (user name and password, nothing else).
    // Detaches first when connected. Throws Error.
    void attach(const QString &name, const QString &user, const QString &password);

    // Creates the database file through the parameter block (user, password,
    // SQL dialect 1, default character set WIN1250, page size) and stays
    // attached to it. Detaches first when connected. Throws Error.
    void create(const QString &name, const QString &user, const QString &password,
                int pageSize = 8192);

    // Closes every statement, rolls back every active
    // transaction of this attachment, then detaches. Does nothing when not connected. Errors of
    // the detach itself are swallowed (the handle is dropped anyway).
    void detach() noexcept;

    bool connected() const { return m_handle != 0; }
    // Name given to the last attach or create.
    QString databaseName() const { return m_name; }
    // SQL dialect of the attached database (isc_info_db_sql_dialect).
    int sqlDialect() const;

    Handle *handlePtr() { return &m_handle; }   // for the layer's own classes

private:
    friend class Transaction;
    friend class Statement;
    void registerTransaction(Transaction *t);
    void unregisterTransaction(Transaction *t);
    void registerStatement(Statement *s);
    void unregisterStatement(Statement *s);

    Handle m_handle = 0;
    QString m_name;
    QList<Transaction *> m_transactions;
    QList<Statement *> m_statements;
};

} // namespace fb
