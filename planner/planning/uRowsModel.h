/*
 * Shows a list of row values as a read-only table whose content is decided by functions the caller
 * supplies. Each column turns a row into text, and one more function gives the row's key, used for
 * look-ups and under Qt::UserRole. SetRows replaces all rows at once. CurrentOf and MakeCurrent
 * apply the view's row numbers straight to FRows, so the view must show this very model.
 */
#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// A window's own list of rows read as values: the columns' titles and texts,
// Qt::UserRole the row's key.
template <typename Row>
class TRowsModel : public QAbstractTableModel
{
public:
    struct Column {
        QString Title;
        // Called each time a view asks for the cell's text, so it should be quick. It must be set:
        // calling an empty std::function throws.
        std::function<QString(const Row &)> Text;
    };

    TRowsModel(QList<Column> columns, std::function<QString(const Row &)> key, QObject *parent = nullptr)
        : QAbstractTableModel(parent), FColumns(std::move(columns)), FKey(std::move(key))
    {
    }

    void SetRows(QList<Row> rows)
    {
        // The reset makes attached views forget their current row; a caller that wants one calls
        // MakeCurrent afterwards.
        beginResetModel();
        FRows = std::move(rows);
        endResetModel();
    }
    const QList<Row> &Rows() const { return FRows; }
    // The first row with the key, -1 when none.
    int RowOfKey(const QString &key) const
    {
        for (int r = 0; r < FRows.size(); ++r)
            if (FKey(FRows[r]) == key)
                return r;
        return -1;
    }

    // A valid parent is a cell, and cells of a flat table have no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(FRows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(FColumns.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= FRows.size() || index.column() >= FColumns.size())
            return {};
        if (role == Qt::DisplayRole)
            return FColumns[index.column()].Text(FRows[index.row()]);
        if (role == Qt::UserRole)
            return FKey(FRows[index.row()]);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FColumns.size())
            return FColumns[section].Title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The row the view stands on; nullptr when none.
    const Row *CurrentOf(const QAbstractItemView *view) const
    {
        const QModelIndex i = view->currentIndex();
        // The pointer leads into FRows and is good only until the next SetRows.
        return i.isValid() && i.row() < FRows.size() ? &FRows[i.row()] : nullptr;
    }
    // Makes the row current (and the one chosen); -1 or a row past the end
    // leaves none.
    void MakeCurrent(QAbstractItemView *view, int row) const
    {
        QItemSelectionModel *selection = view->selectionModel();
        if (row < 0 || row >= FRows.size()) {
            selection->clearCurrentIndex();
            selection->clearSelection();
            return;
        }
        // Keeps the view's column where it can. With no current cell the column is -1 and qMax
        // makes it 0; column 5 of a three-column table becomes 2.
        const QModelIndex idx = index(row, qMax(0, qMin(view->currentIndex().column(), columnCount() - 1)));
        selection->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(idx);
    }

private:
    QList<Column> FColumns;
    std::function<QString(const Row &)> FKey;
    QList<Row> FRows;
};
