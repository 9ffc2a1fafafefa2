/*
 * Gives a table view the employee rows read from the database. Reload fills the row list inside a
 * model reset; after that data() turns a row and a column into text, either as stored for editing
 * or as shown for display. Field names and titles come from one table indexed by column number, so
 * the column enum, that table and the two text functions must be changed together.
 */
#include "planner/data/uEmployeesModel.h"

#include <QColor>

namespace {

struct TColumnText {
    const char *field;
    const char *title;   // UTF-8
};

// Indexed directly by column number, so the entries must stay in TColumn order. A new column needs
// an entry here and a case in storedText.
const TColumnText kColumns[TEmployeesModel::ColumnCount] = {
    {"ACT", "Zw?"},
    {"IDEMPLOYEE", "Nr ewid."},
    {"NAME_O", "Imię i nazwisko"},
    {"UNIT_O", "Zespół"},
    {"FILENAME", "Nazwa pliku planu urlopowego"},
    {"EMAIL", "Email"},
};

QString storedText(const TmyDataBase::TEmployeeRow &r, int column)
{
    switch (column) {
    case TEmployeesModel::ColAct: return r.Act;
    case TEmployeesModel::ColId: return r.IdEmployee;
    case TEmployeesModel::ColName: return r.NameO;
    case TEmployeesModel::ColUnit: return r.UnitName;
    case TEmployeesModel::ColFile: return r.FileName;
    case TEmployeesModel::ColEmail: return r.Email;
    default: return QString();
    }
}

QString shownText(const TmyDataBase::TEmployeeRow &r, int column)
{
    switch (column) {
    case TEmployeesModel::ColAct:
        // The column asks "gone?": a gone employee is marked.
        return r.Act == QLatin1String("N") ? QStringLiteral("T") : QString();
    case TEmployeesModel::ColFile:
        // Without a plan file the cell stays empty instead of showing a bare extension.
        return r.FileName.isEmpty() ? QString() : r.FileName + QStringLiteral(".kxvm");
    default:
        // Columns without a form of their own for display fall back to the stored text.
        return storedText(r, column);
    }
}

} // namespace

TEmployeesModel::TEmployeesModel(QObject *parent) : QAbstractTableModel(parent) {}

bool TEmployeesModel::Reload(const TmyDataBase::TEmployeeListQuery &Query)
{
    // The read goes into a local list, so the old rows stay in place until the reset begins. With
    // no database object the read is skipped and the list ends up empty.
    QList<TmyDataBase::TEmployeeRow> rows;
    const bool read = myDataBase && myDataBase->ReadEmployees(Query, rows);
    beginResetModel();
    m_rows = rows;
    endResetModel();
    return read;
}

const TmyDataBase::TEmployeeRow *TEmployeesModel::Row(int row) const
{
    // The pointer leads into m_rows, so it must not be kept across a Reload.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int TEmployeesModel::RowOfKey(const QString &key) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).IdEmployee == key)
            return r;
    return -1;
}

QString TEmployeesModel::FieldOfColumn(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[column].field) : QString();
}

void TEmployeesModel::setHighlightedTitle(int column)
{
    m_highlighted = column;
    // All titles are announced as changed, because the previously white one must be repainted too.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TEmployeesModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows; a table's cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TEmployeesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant TEmployeesModel::data(const QModelIndex &index, int role) const
{
    const TmyDataBase::TEmployeeRow *r = index.isValid() ? Row(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole: return shownText(*r, index.column());
    case Qt::EditRole: return storedText(*r, index.column());
    // The key does not depend on the column, so any cell of a row gives it.
    case Qt::UserRole: return r->IdEmployee;
    default: return {};
    }
}

QVariant TEmployeesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ForegroundRole && orientation == Qt::Horizontal && m_highlighted >= 0)
        return QColor(section == m_highlighted ? Qt::white : Qt::black);
    if (role != Qt::DisplayRole)
        return {};
    // Sections count from 0, so the first row is numbered 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kColumns[section].title) : QString();
}
