#include "planner/data/uDataBaseQuery.h"

#include "planner/data/uErrorBox.h"

#include <exception>

void RunQuery(fb::Statement &q, const QStringList &sql, std::initializer_list<QVariant> values)
{
    q.close();
    q.setSql(sql);
    if (values.size() > 0)
        q.prepare();
    int i = 0;
    for (const QVariant &v : values) {
        fb::Param &p = q.param(i++);
        switch (v.typeId()) {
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

// A read's error, the message followed by the suffix when one is given.
void showReadError(const QString &message, const QString &suffix, int placeCode)
{
    ShowError(suffix.isEmpty() ? message : message + QLatin1Char(' ') + suffix, true, placeCode);
}

} // namespace

bool RunInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body)
{
    try {
        fb::TransactionGuard tx(t);
        body();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, placeCode);
        return false;
    }
}

TmyDataBase::TWriteResult WriteInTransaction(fb::Transaction &t, int placeCode, const TTransactionBody &body)
{
    try {
        fb::TransactionGuard tx(t);
        body();
        tx.commit();
        return TmyDataBase::TWriteResult::Done;
    } catch (const fb::Error &e) {
        if (e.sqlCode() == fb::kDuplicateKey)
            return TmyDataBase::TWriteResult::Duplicate;
        ShowError(e.message(), true, placeCode);
        return TmyDataBase::TWriteResult::Failed;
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

TmyDataBase::TWriteResult WriteRecord(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                                      const TStatementStep &params)
{
    return WriteInTransaction(t, placeCode, [&] { ExecuteHolderText(q, sql, params); });
}

bool RunHolderText(fb::Transaction &t, fb::Statement &q, const QStringList &sql, int placeCode,
                   const TStatementStep &params)
{
    return RunInTransaction(t, placeCode, [&] { ExecuteHolderText(q, sql, params); });
}

bool ReadInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TStatementStep &body,
                       const QString &suffix)
{
    try {
        fb::TransactionGuard tx(t);
        {
            TCursorGuard cursor(q);
            body(q);
        }
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        showReadError(e.message(), suffix, placeCode);
    } catch (const std::exception &e) {
        showReadError(fb::ExceptionText(e), suffix, placeCode);
    }
    return false;
}

bool QueryInTransaction(fb::Transaction &t, fb::Statement &q, int placeCode, const TQueryBody &body)
{
    bool result = false;
    const bool committed = RunInTransaction(t, placeCode, [&] {
        TCursorGuard cursor(q);
        result = body();
    });
    return committed && result;
}
