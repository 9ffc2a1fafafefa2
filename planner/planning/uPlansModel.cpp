/*
 * Serves the yearly plans as a table model and moves a view to a given year. Reload replaces FRows
 * within a model reset, and counts, keys and texts then come from that copy without going back to
 * the database. The base class knows columns by field name, so the constructor turns the chosen
 * columns into names and fieldText turns a name into text. The static methods start from a view
 * and give up when its model is not a TPlansModel.
 */
#include "planner/planning/uPlansModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

const QString kPlanName = QStringLiteral("PLANNAME");
const QString kStatus = QStringLiteral("STATUS");
const QString kYear = QStringLiteral("IDYEAR");

} // namespace

TPlansModel::TPlansModel(const QList<TColumn> &columns, QObject *parent)
    : TRowsModel(parent)
{
    QList<Column> named;
    for (TColumn c : columns)
        switch (c) {
        case PlanName: named << Column{kPlanName, QStringLiteral("Nazwa planu")}; break;
        case Status: named << Column{kStatus, QStringLiteral("Status")}; break;
        case Year: named << Column{kYear, QString()}; break;
        }
    setColumns(named);
}

bool TPlansModel::Reload()
{
    QList<TmyDataBase::TPlanRow> rows;
    const bool ok = myDataBase && myDataBase->ReadPlans(rows);
    // The swap happens also without a database or after a failed read, so views do not go on
    // showing old plans.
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

QVariant TPlansModel::data(const QModelIndex &index, int role) const
{
    // The plans page centres its two columns; the year of a look-up keeps the list's own.
    if (role == Qt::TextAlignmentRole)
        return !index.isValid() || fieldOfColumn(index.column()) == kYear ? QVariant() : QVariant(int(Qt::AlignCenter));
    return TRowsModel::data(index, role);
}

QVariant TPlansModel::keyOfRow(int row) const
{
    return row >= 0 && row < FRows.size() ? QVariant(FRows[row].Year) : QVariant();
}

QString TPlansModel::fieldText(int row, const QString &field, bool) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    const TmyDataBase::TPlanRow &r = FRows[row];
    if (field == kPlanName)
        return QStringLiteral("Plan urlopowy na rok ") + QString::number(r.Year);
    if (field == kStatus)
        return TmyDataBase::PlanStatusText(r.Status);
    // Every other field name ends here, the year column's among them: the plan of 2025 gives
    // "2025".
    return QString::number(r.Year);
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
    // The reset in Reload drops the view's current row, so the row is looked up and made current
    // only afterwards.
    model->Reload();
    // An empty list gives -1 for year 0 too, which leads to the branch that clears the selection.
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
