/*
 * Frames that run database work inside a transaction and turn errors into a TDbResult. Each opens
 * a guard on the transaction, runs the caller's body and commits; an error thrown on the way skips
 * the commit, so the guard rolls back and the catch builds the result. WriteRecord, RunHolderText
 * and QueryInTransaction only choose a frame and hand it a body. RunQuery and ExecuteHolderText
 * open no transaction and let errors through, so they belong inside one of these frames.
 */
#include "planner/data/uDataBaseQuery.h"

#include <exception>

void RunQuery(fb::Statement &q, const QStringList &sql, std::initializer_list<QVariant> values)
{
    q.close();
    q.setSql(sql);
    if (values.size() > 0)
        q.prepare();
    // Values bind by position, so {2024, 5} puts 2024 in parameter 0 and 5 in parameter 1.
    int i = 0;
    for (const QVariant &v : values) {
        fb::Param &p = q.param(i++);
        switch (v.typeId()) {
        // Only a QVariant with no type lands here; a null QString still has a type and takes the
        // default branch as text.
        case QMetaType::UnknownType:
            p.setNull();
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            p = v.toInt();
            break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            p = v.toLongLong();
            break;
        default:
            p = v.toString();
            break;
        }
    }
    q.execute(true);
}

namespace {

// A read's failure, the message followed by the suffix when one is given.
TDbResult readFailure(const QString &message, const QString &suffix, int placeCode)
{
    return Reported(TDbResult::Failed(suffix.isEmpty() ? message : message + QLatin1Char(' ') + suffix, placeCode));
}

} // namespace

TDbResult RunInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body)
{
    try {
        fb::TransactionGuard tx(t);
        body();
        // Inside the try, so a commit that fails is reported like a failing body.
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        return Reported(TDbResult::Failed(e.message(), placeCode));
    }
}

TDbResult WriteInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body)
{
    try {
        fb::TransactionGuard tx(t);
        body();
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        if (e.sqlCode() == fb::kDuplicateKey)
            return TDbResult::Duplicate(e.message());
        return Reported(TDbResult::Failed(e.message(), placeCode));
    }
}

void ExecuteHolderText(fb::Statement &q, const QStringList &sql, const TStatementStep &params)
{
    TCursorGuard cursor(q);
    q.setSql(sql);
    q.prepare();
    params(q);
    q.execute();
}

TDbResult WriteRecord(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                      const TStatementStep &params)
{
    return WriteInTransaction(t, placeCode, [&] { ExecuteHolderText(q, sql, params); });
}

TDbResult RunHolderText(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                        const TStatementStep &params)
{
    return RunInTransaction(t, placeCode, [&] { ExecuteHolderText(q, sql, params); });
}

TDbResult ReadInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TStatementStep &body,
                            const QString &suffix)
{
    try {
        fb::TransactionGuard tx(t);
        {
            // The inner scope closes the cursor before the commit, and on a throw before the guard
            // rolls back.
            TCursorGuard cursor(q);
            body(q);
        }
        tx.commit();
        return {};
    } catch (const fb::Error &e) {
        return readFailure(e.message(), suffix, placeCode);
    } catch (const std::exception &e) {
        return readFailure(fb::ExceptionText(e), suffix, placeCode);
    }
}

TDbResult QueryInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TTransactionBody &body)
{
    return RunInTransaction(t, placeCode, [&] {
        // Lives in the lambda, so the cursor is closed by the time RunInTransaction commits.
        TCursorGuard cursor(q);
        body();
    });
}
