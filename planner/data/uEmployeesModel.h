#pragma once

#include "planner/data/uDataBase.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The employee list of one window over the rows of ReadEmployees. DisplayRole
// gives what the register shows ("T" for a gone employee, the plan file with
// its extension), EditRole the stored text and Qt::UserRole the register
// number. The window reads the rows again whenever it is about to show them.
class TEmployeesModel : public QAbstractTableModel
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
    // The first row with exactly this register number, -1 when none.
    int RowOfKey(const QString &key) const;
    // The field a column shows, as the list's order names it.
    static QString FieldOfColumn(int column);

    // The column whose title is painted white (the sort column); the other
    // titles are black. -1: no title coloured.
    void setHighlightedTitle(int column);
    int highlightedTitle() const { return m_highlighted; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TmyDataBase::TEmployeeRow> m_rows;
    int m_highlighted = -1;
};
