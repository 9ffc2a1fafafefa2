/*
 * Holds the employees of one read in memory and answers the grid, the key lookups and the sheet
 * from them. Reload reads into a local list and swaps it in under a model reset. Cell requests
 * then reach fieldText, which rewrites two columns for display and otherwise passes on the stored
 * text. Row does the bounds check for both the key and the text.
 */
#include "planner/ui/uEmployeesModel.h"

namespace {

QString storedText(const TmyDataBase::TEmployeeRow &r, const QString &field)
{
    if (field == QLatin1String("ACT"))
        return r.Act;
    if (field == QLatin1String("IDEMPLOYEE"))
        return r.IdEmployee;
    if (field == QLatin1String("NAME_O"))
        return r.NameO;
    if (field == QLatin1String("UNIT_O"))
        return r.UnitName;
    if (field == QLatin1String("FILENAME"))
        return r.FileName;
    if (field == QLatin1String("EMAIL"))
        return r.Email;
    // An unknown field name reads as empty text, not as an error.
    return {};
}

} // namespace

TEmployeesModel::TEmployeesModel(QObject *parent)
    : TRowsModel(parent)
{
    setColumns({
        {QStringLiteral("ACT"), QStringLiteral("Zw?")},
        {QStringLiteral("IDEMPLOYEE"), QStringLiteral("Nr ewid.")},
        {QStringLiteral("NAME_O"), QStringLiteral("Imię i nazwisko")},
        {QStringLiteral("UNIT_O"), QStringLiteral("Zespół")},
        {QStringLiteral("FILENAME"), QStringLiteral("Nazwa pliku planu urlopowego")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email")},
    });
}

bool TEmployeesModel::Reload(const TmyDataBase::TEmployeeListQuery &Query)
{
    QList<TmyDataBase::TEmployeeRow> rows;
    const bool read = myDataBase && myDataBase->ReadEmployees(Query, rows);
    // The swap runs even when the read failed or there is no database module, so rows of an
    // earlier load do not stay on show.
    replaceRows([&] { m_rows.swap(rows); });
    return read;
}

const TmyDataBase::TEmployeeRow *TEmployeesModel::Row(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int TEmployeesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TEmployeesModel::keyOfRow(int row) const
{
    const TmyDataBase::TEmployeeRow *r = Row(row);
    return r ? QVariant(r->IdEmployee) : QVariant();
}

QString TEmployeesModel::sheetText(int row, const QString &field) const
{
    // ACT alone is taken as shown: a stored "N" is written as "T". FILENAME goes out without
    // ".kxvm".
    return fieldText(row, field, field != QLatin1String("ACT"));
}

QString TEmployeesModel::fieldText(int row, const QString &field, bool Stored) const
{
    const TmyDataBase::TEmployeeRow *r = Row(row);
    if (!r)
        return {};
    if (!Stored && field == QLatin1String("ACT"))
        // The column asks "gone?": a gone employee is marked.
        return r->Act == QLatin1String("N") ? QStringLiteral("T") : QString();
    // An employee without a file shows nothing, not a bare ".kxvm".
    if (!Stored && field == QLatin1String("FILENAME"))
        return r->FileName.isEmpty() ? QString() : r->FileName + QStringLiteral(".kxvm");
    return storedText(*r, field);
}
