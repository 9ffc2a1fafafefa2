#pragma once

#include "FbDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace fb {

// Read-only table model over a DataSet (the "data source" of a grid or a
// lookup combo). Columns are the data set's fields; DisplayRole gives the
// display text, EditRole (and Qt::UserRole) the stored value. Follows the
// set's open/close; views read the current row through currentRow().
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_ds; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    int columnOf(const QString &fieldName) const;

private:
    QPointer<DataSet> m_ds;
};

} // namespace fb
