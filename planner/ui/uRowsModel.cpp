/*
 * Gives grids a common table model in which the derived class supplies row count, keys and texts,
 * and this base maps columns to fields and roles to those calls. The attached view holds the
 * chosen row, so there is no separate copy to keep in step; currentRow reads it and setCurrentRow
 * moves it. Without a view the row choice does nothing and reads as -1.
 */
#include "planner/ui/uRowsModel.h"

#include <QColor>
#include <QItemSelectionModel>
#include <QTableView>

TRowsModel::TRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TRowsModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

QString TRowsModel::fieldOfColumn(int column) const
{
    // A column outside the list gives an empty name instead of failing.
    return m_columns.value(column).field;
}

int TRowsModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TRowsModel::setHighlightedTitle(int column)
{
    m_highlighted = column;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return fieldText(index.row(), fieldOfColumn(index.column()), false);
    case Qt::EditRole:
        return fieldText(index.row(), fieldOfColumn(index.column()), true);
    case Qt::UserRole:
        return keyOfRow(index.row());
    default:
        return {};
    }
}

// Once a sort column is set, each horizontal title gets a colour: with highlighted 2, section 2 is
// white and section 0 black. The title callback runs only for a horizontal display request, so
// colour and row number requests never build the text.
QVariant GridTitle(int section, Qt::Orientation orientation, int role, int highlighted,
                   const std::function<QString()> &title)
{
    if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && highlighted >= 0)
        return QColor(section == highlighted ? Qt::white : Qt::black);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return title();
}

QVariant TRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return GridTitle(section, orientation, role, m_highlighted, [&] {
        const Column c = m_columns.value(section);
        return c.title.isEmpty() ? c.field : c.title;
    });
}

int TRowsModel::rowOfKey(const QVariant &key) const
{
    // An invalid key would turn into empty text and could match a row whose key is empty.
    if (!key.isValid())
        return -1;
    const QString k = key.toString();
    for (int r = 0; r < rowCount(); ++r)
        if (keyOfRow(r).toString() == k)
            return r;
    return -1;
}

void TRowsModel::attachView(QTableView *view)
{
    if (!view)
        return;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view must be stored before the first row is chosen, as setCurrentRow returns early
    // without it.
    m_view = view;
    setCurrentRow(0);
}

int TRowsModel::currentRow() const
{
    if (!m_view)
        return -1;
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && i.row() < rowCount() ? i.row() : -1;
}

void TRowsModel::setCurrentRow(int row)
{
    if (!m_view || !m_view->selectionModel())
        return;
    QItemSelectionModel *s = m_view->selectionModel();
    // This also covers an empty list, so the call with row 0 after a reset simply clears the
    // choice.
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        s->clearCurrentIndex();
        s->clearSelection();
        return;
    }
    // Keeps the column the user stood in. With no current cell the column is -1 and becomes 0; the
    // check above ensures the upper bound is not negative.
    const int col = qBound(0, m_view->currentIndex().column(), columnCount() - 1);
    const QModelIndex idx = index(row, col);
    s->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(idx);
}

bool TRowsModel::selectKey(const QVariant &key)
{
    const int row = rowOfKey(key);
    // An unknown key arrives here as -1 and clears the earlier choice.
    setCurrentRow(row);
    return row >= 0;
}
