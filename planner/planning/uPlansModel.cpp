#include "planner/planning/uPlansModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TPlansModel::TPlansModel(const QList<TColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , FColumns(columns)
{
}

bool TPlansModel::Reload()
{
    bool ok = false;
    QList<TmyDataBase::TPlanRow> rows = myDataBase ? myDataBase->ReadPlans(&ok) : QList<TmyDataBase::TPlanRow>();
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
    return ok;
}

int TPlansModel::RowOfYear(int year) const
{
    for (int r = 0; r < FRows.size(); ++r)
        if (FRows[r].Year == year)
            return r;
    return -1;
}

int TPlansModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TPlansModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TPlansModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FRows.size() || index.column() >= FColumns.size())
        return {};
    const TmyDataBase::TPlanRow &r = FRows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (FColumns[index.column()]) {
        case PlanName: return QStringLiteral("Plan urlopowy na rok ") + QString::number(r.Year);
        case Status: return TmyDataBase::PlanStatusText(r.Status);
        case Year: return QString::number(r.Year);
        }
        return {};
    case Qt::TextAlignmentRole:
        // The plans page centres its two columns; the year of a look-up keeps the list's own.
        return FColumns[index.column()] == Year ? QVariant() : QVariant(int(Qt::AlignCenter));
    case Qt::UserRole:
        return r.Year;
    default:
        return {};
    }
}

QVariant TPlansModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= FColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (FColumns[section]) {
    case PlanName: return QStringLiteral("Nazwa planu");
    case Status: return QStringLiteral("Status");
    case Year: return QStringLiteral("IDYEAR");
    }
    return {};
}

bool TPlansModel::CurrentOf(const QAbstractItemView *view, TmyDataBase::TPlanRow &row)
{
    const auto *model = view ? qobject_cast<const TPlansModel *>(view->model()) : nullptr;
    if (!model)
        return false;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || current.row() >= model->FRows.size())
        return false;
    row = model->FRows[current.row()];
    return true;
}

void TPlansModel::ShowYear(QAbstractItemView *view, int year)
{
    auto *model = view ? qobject_cast<TPlansModel *>(view->model()) : nullptr;
    if (!model)
        return;
    model->Reload();
    const int row = year == 0 ? (model->FRows.isEmpty() ? -1 : 0) : model->RowOfYear(year);
    QItemSelectionModel *selection = view->selectionModel();
    if (row < 0) {
        selection->clearCurrentIndex();
        selection->clearSelection();
        return;
    }
    const QModelIndex idx = model->index(row, 0);
    selection->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(idx);
}
