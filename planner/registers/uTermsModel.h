#pragma once

#include "planner/data/uDataBase.h"
#include "planner/ui/uRowsModel.h"

#include <QList>

// The deadline list of the deadlines page: the rows it read, in the order
// of its sort column.
class TTermsModel : public TRowsModel
{
    Q_OBJECT
public:
    explicit TTermsModel(QObject *parent = nullptr);

    // Reads the list anew and chooses its first row. False after a failed
    // read (reported), the list then empty.
    bool Reload();
    // Sorts by the field and reads anew; the same field again turns the
    // order round.
    void SortBy(const QString &field);
    TmyDataBase::TTermFilter Filter;

    // The chosen deadline; nullptr for none.
    const TTermRow *CurrentTerm() const;
    const QList<TTermRow> &Rows() const { return FRows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant keyOfRow(int row) const override;
    QString fieldText(int row, const QString &field, bool Stored) const override;

private:
    QList<TTermRow> FRows;
};
