#pragma once

#include "planner/data/uDataBase.h"
#include "planner/ui/uRowsModel.h"

#include <QList>
#include <QString>

// The employee list of one window over the rows of ReadEmployees. DisplayRole
// gives what the register shows ("T" for a gone employee, the plan file with
// its extension), EditRole the stored text and Qt::UserRole the register
// number. The window reads the rows again whenever it is about to show them.
class TEmployeesModel : public TRowsModel
{
    Q_OBJECT
public:
    // The register's columns, in order.
    enum TColumn { ColAct, ColId, ColName, ColUnit, ColFile, ColEmail, ColumnCount };

    explicit TEmployeesModel(QObject *parent = nullptr);

    // Reads the employees in the query's order; a failure has been reported
    // and leaves the list empty.
    bool Reload(const TmyDataBase::TEmployeeListQuery &Query = {});
    const QList<TmyDataBase::TEmployeeRow> &Rows() const { return m_rows; }
    // The row, or null past the list.
    const TmyDataBase::TEmployeeRow *Row(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant keyOfRow(int row) const override;
    QString fieldText(int row, const QString &field, bool Stored) const override;
    // "Zw?" asks whether the employee is gone, the opposite of the stored
    // ACT: a sheet writes the mark the grid shows under that title.
    QString sheetText(int row, const QString &field) const override;

private:
    QList<TmyDataBase::TEmployeeRow> m_rows;
};
