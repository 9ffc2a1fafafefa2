/*
 * Presents a data set as a table model without copying its rows: each request is passed straight
 * to the set. The set's two signals drive the model reset, so views let go of old indexes before
 * the rows change. Once the set is destroyed the guarded pointer is null and the model reads as
 * empty.
 */
#include "FbDataSetModel.h"

namespace fb {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    if (m_ds) {
        connect(m_ds, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
        connect(m_ds, &DataSet::reset, this, [this] { endResetModel(); });
    }
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds)
        return 0;
    return m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds)
        return 0;
    // A closed set keeps its field names, so a grid can still show its columns with no rows.
    return m_ds->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid())
        return {};
    // Display rules affect only this role; the roles below return the stored value with its type.
    if (role == Qt::DisplayRole)
        return m_ds->displayText(index.row(), index.column());
    if (role == Qt::EditRole || role == Qt::UserRole)
        return m_ds->value(index.row(), index.column()).value();
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || !m_ds)
        return {};
    if (o == Qt::Horizontal)
        return m_ds->fieldName(section);
    return section + 1;
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    return m_ds ? m_ds->fieldIndex(fieldName) : -1;
}

} // namespace fb
