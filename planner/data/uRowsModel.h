#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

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
