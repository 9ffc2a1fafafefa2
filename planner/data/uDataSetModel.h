#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/fb/FbDataSet.h"

class QComboBox;
class QTableView;

// The data source of a grid or a look-up list: a table model over one browse
// data set of the database module. DisplayRole gives the field's display text
// (the data set's display rule, else the value as text), EditRole the stored
// value and Qt::UserRole the row's key (the key field's stored value). The
// model follows the set's opening and closing; a grid attached with
// attachView() keeps its current row and the set's cursor in step both ways.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column {
        QString field;   // field name as the statement gives it
        QString title;   // column title; the field name when empty
    };

    explicit TDataSetModel(fb::DataSet *dataSet, QObject *parent = nullptr);

    fb::DataSet *dataSet() const { return m_ds; }

    // Shown columns in order; none set means every field of the set under its
    // own name.
    void setColumns(const QList<Column> &columns);
    QList<Column> columns() const { return m_columns; }
    // Alignment of a column's cells; columns without one keep the view's.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The field whose value Qt::UserRole gives; none set means the first field.
    void setKeyField(const QString &field) { m_keyField = field; }
    QString keyField() const { return m_keyField; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column whose title is painted white (the sort column); the other
    // titles are black. -1: no title coloured.
    void setHighlightedTitle(int column);
    int highlightedTitle() const { return m_highlighted; }

    // Field name shown in a column, and the column showing a field (-1 none).
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString &field) const;
    // First row whose key equals the value (compared as text), -1 when none.
    int rowOfKey(const QVariant &key) const;
    QVariant keyOfRow(int row) const;

    // The grid shows this model; its current row follows the set's cursor and
    // a row the user picks moves the cursor.
    void attachView(QTableView *view);
    // The look-up list shows this model's field; its items carry the keys.
    // The list does not move the set's cursor (several lists share a set).
    void attachCombo(QComboBox *combo, const QString &displayField);
    // Picks the item whose key equals the value; -1 (no item) when none.
    static void selectKey(QComboBox *combo, const QVariant &key);

private:
    void onAboutToReset();
    void onReset();
    void onCurrentChanged(int row);
    void syncViews(int row);
    int fieldColumn(int column) const;   // data set column of a model column
    void rebuildMap();

    QPointer<fb::DataSet> m_ds;
    QList<Column> m_columns;
    QVector<int> m_map;                  // model column -> data set column
    QString m_keyField;
    QList<QPointer<QTableView>> m_views;
    bool m_syncing = false;
    int m_highlighted = -1;
    QHash<int, Qt::Alignment> m_alignment;   // model column -> cell alignment
};
