/*
 * Holds the rows of the deadline list and turns them into texts for the grid. Reload reads them
 * through myDataBase with Filter, SortBy changes Filter and calls Reload, and fieldText answers by
 * column name. keyOfRow and fieldText give an empty value for a row outside the list.
 */
#include "planner/registers/uTermsModel.h"

#include "dates/uDefinicje.h"

TTermsModel::TTermsModel(QObject *parent)
    : TRowsModel(parent)
{
}

bool TTermsModel::Reload()
{
    QList<TTermRow> rows;
    const bool read = myDataBase->ReadTerms(Filter, rows).IsDone();
    // The read fills a local list, and the swap runs inside replaceRows, so FRows changes within
    // the base class's replacement step.
    replaceRows([&] { FRows.swap(rows); });
    return read;
}

void TTermsModel::SortBy(const QString &field)
{
    if (field == Filter.SortField)
        Filter.SortAsc = !Filter.SortAsc;
    // A new field keeps the direction now in force; a repeated one has just flipped it.
    Filter.SortField = field;
    Reload();
}

const TTermRow *TTermsModel::CurrentTerm() const
{
    const int row = currentRow();
    return row < 0 ? nullptr : &FRows.at(row);
}

int TTermsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

QVariant TTermsModel::keyOfRow(int row) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    return FRows.at(row).Term.IdTerm;
}

QString TTermsModel::fieldText(int row, const QString &field, bool Stored) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    const TTermRow &r = FRows.at(row);
    // The display shows "T" and leaves other values blank; Stored hands out the value as it is.
    if (field == QLatin1String("SACT"))
        return Stored || r.Term.Act == QLatin1String("T") ? r.Term.Act : QString();
    if (field == QLatin1String("DATESINCE")) {
        if (!Stored)
            return IntDateToText(r.Term.DateSince, true);
        return r.DateStored ? QString::number(r.Term.DateSince) : QString();
    }
    if (field == QLatin1String("CLASSNAME"))
        return r.ClassName;
    if (field == QLatin1String("EMPLOYEE"))
        return r.Employee;
    if (field == QLatin1String("SDESCRIPTION"))
        return r.Term.Description;
    if (field == QLatin1String("SOTHER"))
        return r.Term.Other;
    return {};
}
