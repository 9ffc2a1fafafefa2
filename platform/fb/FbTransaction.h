#pragma once

#include "platform/fb/FbDatabase.h"

#include <QList>

namespace fb {

// Items of a transaction parameter list (isc_tpb_*).
enum class Tpb {
    Read,            // isc_tpb_read
    Write,           // isc_tpb_write
    ReadCommitted,   // isc_tpb_read_committed
    RecVersion,      // isc_tpb_rec_version
    NoRecVersion,    // isc_tpb_no_rec_version
    Concurrency,     // isc_tpb_concurrency (snapshot)
    Consistency,     // isc_tpb_consistency
    Wait,            // isc_tpb_wait
    NoWait,          // isc_tpb_nowait
};

// A transaction on one Database. An empty parameter list means the server's
// defaults (writable snapshot that waits on locks).
class Transaction
{
public:
    explicit Transaction(Database &db, const QList<Tpb> &params = {});
    ~Transaction();                       // rolls back when active, never throws
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void setParams(const QList<Tpb> &params) { m_params = params; }
    const QList<Tpb> &params() const { return m_params; }
    // Seconds a write waits on another attachment's lock before it fails
    // with a lock time-out (isc_tpb_lock_timeout); 0 waits as the parameter
    // list says (for ever with isc_tpb_wait). Takes effect at the next start.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds > 0 ? seconds : 0; }
    int lockTimeout() const { return m_lockTimeout; }
    Database &database() const { return *m_db; }

    // Throws Error (also when already active or the database is not connected).
    void start();
    // Commit and rollback close the cursors of statements running in this
    // transaction first. Throw Error; on failure of commit the transaction
    // stays active so that the caller can roll it back.
    void commit();
    void rollback();
    // Rollback that swallows every error and always leaves the transaction
    // inactive (used by guards, destructors and detach).
    void rollbackQuietly() noexcept;
    bool active() const { return m_handle != 0; }

    Handle *handlePtr() { return &m_handle; }

private:
    friend class Database;
    void endCursors();

    Database *m_db;
    QList<Tpb> m_params;
    int m_lockTimeout = 0;
    Handle m_handle = 0;
};

// RAII: starts the transaction (rolling back a leftover active one first) and
// rolls it back on destruction unless commit() was called.
class TransactionGuard
{
public:
    explicit TransactionGuard(Transaction &t);   // throws Error when start fails
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();                               // throws Error
    void rollback() noexcept;

private:
    Transaction &m_t;
    bool m_done = false;
};

} // namespace fb
