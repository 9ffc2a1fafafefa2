#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class QTableView;

// A grid's title as the program's table models give it: down the side the
// row's number; across, the column's title (asked only then), painted white
// for the sort column (highlighted) and black for the others once one is
// chosen (-1: none).
QVariant GridTitle(int section, Qt::Orientation orientation, int role, int highlighted,
                   const std::function<QString()> &title);

// The data source of a grid or look-up list over rows that a window read
// and owns (typed values, no cursor). Columns are named by field with their
// titles; DisplayRole gives a field's text as the grid shows it, EditRole as
// stored and Qt::UserRole the row's key. An attached grid's selection is the
// chosen row: after new rows the first is chosen, as a list is entered.
class TRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;   // the field name when empty
    };

    explicit TRowsModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);
    QList<Column> columns() const { return m_columns; }
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString &field) const;

    // The column whose title is painted white (the sort column); the other
    // titles are black. -1: no title coloured.
    void setHighlightedTitle(int column);
    int highlightedTitle() const { return m_highlighted; }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A row's key and text of a field (Stored: as the database holds it).
    virtual QVariant keyOfRow(int row) const = 0;
    virtual QString fieldText(int row, const QString &field, bool Stored) const = 0;
    // The text a CSV sheet of the grid writes: as stored, unless a list
    // shows a column whose stored text would read the other way round.
    virtual QString sheetText(int row, const QString &field) const { return fieldText(row, field, true); }
    // First row whose key equals the value (compared as text), -1 when none.
    int rowOfKey(const QVariant &key) const;

    // The grid that shows the rows; its current row is the chosen one.
    void attachView(QTableView *view);
    // The chosen row, -1 for none.
    int currentRow() const;
    // Chooses the row; one outside the rows leaves none chosen.
    void setCurrentRow(int row);
    // Chooses the row of the key; false (none chosen) when there is none.
    bool selectKey(const QVariant &key);

protected:
    // Replaces the rows (in swap) as one reset, then chooses the first row.
    template <typename Swap>
    void replaceRows(Swap swap)
    {
        beginResetModel();
        swap();
        endResetModel();
        setCurrentRow(0);
    }

private:
    QList<Column> m_columns;
    QPointer<QTableView> m_view;
    int m_highlighted = -1;
};

// Rows of one value type with a text per column and a key per row, for the
// lists that need no field names of their own: the columns are made from
// their titles, and the row the caller's view stands on is the chosen one.
template <typename Row>
class TValueRowsModel : public TRowsModel
{
public:
    using TText = std::function<QString(const Row &)>;
    struct TextColumn {
        QString Title;
        TText Text;
    };

    TValueRowsModel(QList<TextColumn> columns, TText key, QObject *parent = nullptr)
        : TRowsModel(parent), FTexts(std::move(columns)), FKey(std::move(key))
    {
        // A column's field is its place: two titles may be alike.
        QList<Column> named;
        for (int c = 0; c < FTexts.size(); ++c)
            named << Column{QString::number(c), FTexts[c].Title};
        setColumns(named);
    }

    void SetRows(QList<Row> rows)
    {
        replaceRows([&] { FRows = std::move(rows); });
    }
    const QList<Row> &Rows() const { return FRows; }
    // The first row with the key, -1 when none.
    int RowOfKey(const QString &key) const { return rowOfKey(key); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(FRows.size()); }
    QVariant keyOfRow(int row) const override
    {
        return row >= 0 && row < FRows.size() ? QVariant(FKey(FRows[row])) : QVariant();
    }
    QString fieldText(int row, const QString &field, bool) const override
    {
        bool ok = false;
        const int c = field.toInt(&ok);
        if (!ok || c < 0 || c >= FTexts.size() || row < 0 || row >= FRows.size())
            return {};
        return FTexts[c].Text(FRows[row]);
    }

    // The row the view stands on; nullptr when none.
    const Row *CurrentOf(const QAbstractItemView *view) const
    {
        const QModelIndex i = view->currentIndex();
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
        const QModelIndex idx = index(row, qMax(0, qMin(view->currentIndex().column(), columnCount() - 1)));
        selection->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(idx);
    }

private:
    QList<TextColumn> FTexts;
    TText FKey;
    QList<Row> FRows;
};
