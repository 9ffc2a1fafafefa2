#pragma once

#include "planner/data/uDataBase.h"
#include "planner/ui/uRowsModel.h"

#include <QList>

class QAbstractItemView;

// The plans as a list or a look-up shows them, read from the database module
// by ReadPlans. Qt::UserRole of every cell gives the plan's year.
class TPlansModel : public TRowsModel
{
    Q_OBJECT
public:
    enum TColumn { PlanName, Status, Year };

    explicit TPlansModel(const QList<TColumn> &columns, QObject *parent = nullptr);

    // Rereads the plans; after a failed read (shown) the list is empty.
    bool Reload();
    const QList<TmyDataBase::TPlanRow> &Rows() const { return FRows; }
    // The row of the year's plan, -1 when there is none.
    int RowOfYear(int year) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant keyOfRow(int row) const override;
    QString fieldText(int row, const QString &field, bool Stored) const override;

    // The plan of the view's current row; false when it has none.
    static bool CurrentOf(const QAbstractItemView *view, TmyDataBase::TPlanRow &row);
    // Rereads the view's plans and makes the year's row current; a year that
    // is not listed leaves no current row. Year 0: the first row.
    static void ShowYear(QAbstractItemView *view, int year);

private:
    QList<TmyDataBase::TPlanRow> FRows;
};
