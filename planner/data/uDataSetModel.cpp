/*
 * Shows an fb::DataSet to Qt views as a read-only table, reaching the set's fields through a map
 * from model column to set column. The set's aboutToReset and reset signals bracket a model reset
 * and must come in pairs; the map is rebuilt between them. A cursor move in the set reaches the
 * grids through syncViews, and a row picked in a grid reaches the set through moveTo. The flag
 * m_syncing is shared by both directions and keeps one from setting off the other. Combo boxes
 * only read the model and never move the cursor.
 */
#include "planner/data/uDataSetModel.h"

#include "platform/fb/FbDataSet.h"
#include "planner/data/uRowsModel.h"

#include <QColor>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>

TDataSetModel::TDataSetModel(fb::DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    // Without a set nothing is connected and the map stays empty even after setColumns, so the
    // model has no rows and no columns.
    if (!m_ds)
        return;
    connect(m_ds, &fb::DataSet::aboutToReset, this, &TDataSetModel::onAboutToReset);
    connect(m_ds, &fb::DataSet::reset, this, &TDataSetModel::onReset);
    connect(m_ds, &fb::DataSet::currentChanged, this, &TDataSetModel::onCurrentChanged);
    rebuildMap();
}

void TDataSetModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebuildMap();
    endResetModel();
}

void TDataSetModel::rebuildMap()
{
    m_map.clear();
    if (!m_ds)
        return;
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_map << i;
    } else {
        // A column whose field gets a negative index keeps its place and is shown blank by data().
        // For columns ID, NAME over a set with the fields NAME, ID, CITY the map is 1, 0.
        for (const Column &c : m_columns)
            m_map << m_ds->fieldIndex(c.field);
    }
}

int TDataSetModel::fieldColumn(int column) const
{
    return m_map.value(column, -1);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a table have no children. A closed set counts as
    // empty.
    if (parent.isValid() || !m_ds || !m_ds->active())
        return 0;
    return m_ds->recordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_map.size();
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    // rowCount() is 0 for a closed set, so an index kept from before the closing never reaches the
    // set's values.
    if (!index.isValid() || !m_ds || index.row() >= rowCount())
        return {};
    const int col = fieldColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return col < 0 ? QString() : m_ds->displayText(index.row(), col);
    case Qt::EditRole:
        return col < 0 ? QVariant() : m_ds->value(index.row(), col).value();
    case Qt::UserRole:
        // The key is the same for every column of the row; Qt::UserRole is also the role QComboBox
        // uses by default for currentData().
        return keyOfRow(index.row());
    case Qt::TextAlignmentRole:
        if (const auto a = m_alignment.constFind(index.column()); a != m_alignment.constEnd())
            return QVariant::fromValue(int(a.value()));
        return {};
    default:
        return {};
    }
}

void TDataSetModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignment.insert(column, alignment);
    // With no rows there is no valid range to announce. The alignment is stored all the same and
    // applies once rows arrive.
    if (rowCount() > 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void TDataSetModel::setHighlightedTitle(int column)
{
    m_highlighted = column;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return GridTitle(section, orientation, role, m_highlighted, [&] {
        if (!m_columns.isEmpty()) {
            const Column c = m_columns.value(section);
            return c.title.isEmpty() ? c.field : c.title;
        }
        return m_ds ? m_ds->fieldName(section) : QString();
    });
}

QString TDataSetModel::fieldOfColumn(int column) const
{
    if (!m_columns.isEmpty())
        return m_columns.value(column).field;
    return m_ds ? m_ds->fieldName(column) : QString();
}

int TDataSetModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (fieldOfColumn(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TDataSetModel::keyOfRow(int row) const
{
    if (!m_ds || row < 0 || row >= rowCount())
        return {};
    // Without a key field this is the first field of the set, not the first shown column, so
    // reordering the columns does not change the keys.
    const int col = m_keyField.isEmpty() ? 0 : m_ds->fieldIndex(m_keyField);
    if (col < 0)
        return {};
    return m_ds->value(row, col).value();
}

int TDataSetModel::rowOfKey(const QVariant &key) const
{
    if (!key.isValid())
        return -1;
    const QString k = key.toString();
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = keyOfRow(r);
        // Null keys are skipped because their text is empty and would match an empty look-up
        // value. Comparing as text lets a number 7 find a stored "7".
        if (v.isValid() && !v.isNull() && v.toString() == k)
            return r;
    }
    return -1;
}

void TDataSetModel::onAboutToReset()
{
    beginResetModel();
}

void TDataSetModel::onReset()
{
    // Has to happen before endResetModel(), when the views ask for the columns again: a reopened
    // set may have other fields.
    rebuildMap();
    endResetModel();
    // A model reset makes the views lose their current row, so it is set again from the set's
    // cursor.
    if (m_ds && m_ds->active())
        syncViews(m_ds->recNo());
}

void TDataSetModel::onCurrentChanged(int row)
{
    syncViews(row);
}

void TDataSetModel::syncViews(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    for (const QPointer<QTableView> &v : std::as_const(m_views)) {
        // A destroyed grid leaves a null QPointer in the list and is passed over.
        if (!v || !v->selectionModel())
            continue;
        if (row < 0 || row >= rowCount()) {
            v->selectionModel()->clearCurrentIndex();
            v->selectionModel()->clearSelection();
            continue;
        }
        // Keeps the column the user was in. A grid without a current cell gives -1, which becomes
        // 0; column 5 in a model of three columns becomes 2.
        const int col = qMax(0, v->currentIndex().column());
        const QModelIndex idx = index(row, qMin(col, qMax(0, columnCount() - 1)));
        v->selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        v->scrollTo(idx);
    }
    m_syncing = false;
}

void TDataSetModel::attachView(QTableView *view)
{
    if (!view)
        return;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_views.append(view);
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !m_ds || !current.isValid())
                    return;
                // moveTo() may report the move back through currentChanged; with the flag up
                // syncViews returns at once.
                m_syncing = true;
                m_ds->moveTo(current.row());
                m_syncing = false;
            });
    if (m_ds && m_ds->active())
        syncViews(m_ds->recNo());
}

void TDataSetModel::attachCombo(QComboBox *combo, const QString &displayField)
{
    if (!combo)
        return;
    combo->setModel(this);
    // The column is looked up once, here, so setColumns has to be called before. An unknown field
    // falls back to the first column.
    const int col = columnOfField(displayField);
    combo->setModelColumn(col < 0 ? 0 : col);
}

void TDataSetModel::selectKey(QComboBox *combo, const QVariant &key)
{
    if (!combo)
        return;
    auto *m = qobject_cast<TDataSetModel *>(combo->model());
    // A combo box with some other model is searched by its own item data. Both searches give -1
    // when nothing matches, which clears the choice.
    combo->setCurrentIndex(m ? m->rowOfKey(key) : combo->findData(key));
}
