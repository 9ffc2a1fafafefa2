/*
 * Builds the parameter block for a Firebird transaction and takes the transaction through start,
 * commit and rollback, with a guard that ties it to a scope. A nonzero handle marks the
 * transaction as active. Each Transaction registers with its Database when it is built, and ending
 * one first closes the open cursors of that database's statements that run in it.
 */
#include "platform/fb/FbTransaction.h"
#include "platform/fb/FbInternal.h"
#include "platform/fb/FbStatement.h"

namespace fb {

using namespace detail;

namespace {

char tpbItem(Tpb t)
{
    switch (t) {
    case Tpb::Read: return isc_tpb_read;
    case Tpb::Write: return isc_tpb_write;
    case Tpb::ReadCommitted: return isc_tpb_read_committed;
    case Tpb::RecVersion: return isc_tpb_rec_version;
    case Tpb::NoRecVersion: return isc_tpb_no_rec_version;
    case Tpb::Concurrency: return isc_tpb_concurrency;
    case Tpb::Consistency: return isc_tpb_consistency;
    case Tpb::Wait: return isc_tpb_wait;
    case Tpb::NoWait: return isc_tpb_nowait;
    }
    return 0;
}

} // namespace

Transaction::Transaction(Database &db, const QList<Tpb> &params) : m_db(&db), m_params(params)
{
    m_db->registerTransaction(this);
}

Transaction::~Transaction()
{
    rollbackQuietly();
    if (m_db)
        m_db->unregisterTransaction(this);
}

void Transaction::start()
{
    if (m_handle)
        throw Error(QStringLiteral("Transaction is already active"));
    if (!m_db || !m_db->connected())
        throw Error(QStringLiteral("Database is not connected"));
    QByteArray tpb;
    // With neither parameters nor a time-out the block stays empty and a null pointer is passed,
    // which leaves the choice to the server.
    if (!m_params.isEmpty() || m_lockTimeout > 0) {
        tpb.append(char(isc_tpb_version3));
        // A time-out alone must not change the server's defaults.
        const QList<Tpb> params = m_params.isEmpty()
            ? QList<Tpb>{Tpb::Write, Tpb::Concurrency, Tpb::Wait} : m_params;
        for (Tpb p : params)
            tpb.append(tpbItem(p));
        // The time-out applies to waiting transactions only.
        if (m_lockTimeout > 0 && !params.contains(Tpb::NoWait)) {
            tpb.append(char(isc_tpb_lock_timeout));
            // A length byte, then the seconds with the least significant byte first: 300 is 0x12C
            // and goes out as 2C 01 00 00.
            tpb.append(char(4));
            for (int i = 0; i < 4; ++i)
                tpb.append(static_cast<char>((quint32(m_lockTimeout) >> (8 * i)) & 0xff));
        }
    }
    ISC_STATUS_ARRAY st;
    isc_tr_handle h = 0;
    isc_start_transaction(st, &h, 1, m_db->handlePtr(), static_cast<unsigned short>(tpb.size()),
                          tpb.isEmpty() ? nullptr : tpb.constData());
    // Checked before m_handle is set, so a failed start leaves the transaction inactive.
    check(st);
    m_handle = h;
}

void Transaction::endCursors()
{
    if (!m_db)
        return;
    for (Statement *s : std::as_const(m_db->m_statements))
        if (&s->transaction() == this && s->cursorOpen())
            s->close();
}

void Transaction::commit()
{
    if (!m_handle)
        throw Error(QStringLiteral("Transaction is not active"));
    endCursors();
    ISC_STATUS_ARRAY st;
    isc_commit_transaction(st, &m_handle);
    check(st);
    m_handle = 0;
}

void Transaction::rollback()
{
    if (!m_handle)
        throw Error(QStringLiteral("Transaction is not active"));
    endCursors();
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &m_handle);
    check(st);
    m_handle = 0;
}

void Transaction::rollbackQuietly() noexcept
{
    if (!m_handle)
        return;
    endCursors();
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &m_handle);
    m_handle = 0;   // a failed rollback (lost connection) leaves nothing usable
}

TransactionGuard::TransactionGuard(Transaction &t) : m_t(t)
{
    // start() throws on an active transaction, so a leftover one has to be ended first.
    m_t.rollbackQuietly();
    m_t.start();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        m_t.rollbackQuietly();
}

void TransactionGuard::commit()
{
    // If this throws, m_done stays false and the destructor rolls back the transaction that is
    // still active.
    m_t.commit();
    m_done = true;
}

void TransactionGuard::rollback() noexcept
{
    // Cannot fail towards the caller, so the guard counts as done whatever the server answered.
    m_t.rollbackQuietly();
    m_done = true;
}

} // namespace fb
