#include "planner/data/uDataBaseQuery.h"

#include "planner/data/uErrorBox.h"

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

bool OpenDataSet(fb::DataSet &ds, int placeCode, const TDataSetStep &shape, const TDataSetStep &params,
                 const QString &suffix)
{
    const auto show = [&](const QString &message) {
        ShowError(suffix.isEmpty() ? message : message + QLatin1Char(' ') + suffix, true, placeCode);
    };
    try {
        ds.close();
        if (shape)
            shape(ds);
        if (params) {
            ds.prepare();
            params(ds);
        }
        ds.open();
        return true;
    } catch (const fb::Error &e) {
        show(e.message());
    } catch (const std::exception &e) {
        show(fb::ExceptionText(e));
    }
    return false;
}
