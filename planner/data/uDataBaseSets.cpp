// Browse data sets of the database module: their texts, names and models,
// reopening, locating a row, the filters and the existence test.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uDataBaseQuery.h"

// The place code is the same for every data set reopened here, so the object name is passed along
// with it.
bool TmyDataBase::ReopenDataSet(fb::DataSet &DataSet)
{
    return OpenDataSet(DataSet, 702011, {}, {}, DataSet.objectName());
}

// --- locate ---

namespace {

// Walks from the first row and stops on the first match, leaving the data set there; among
// duplicates the earliest in the set's order wins. With no match the set ends past its last row,
// not where it stood before.
template <typename Matches>
bool locate(fb::DataSet &ds, const QString &fieldName, int placeCode, Matches matches)
{
    bool found = false;
    // Paired with enableControls on the found, not found and fb::Error paths; the last does it
    // before the message is shown.
    ds.disableControls();
    try {
        ds.first();
        while (!ds.eof()) {
            if (matches(ds.field(fieldName))) {
                found = true;
                break;
            }
            ds.next();
        }
    } catch (const fb::Error &e) {
        ds.enableControls();
        ShowError(e.message(), true, placeCode);
        return false;
    }
    ds.enableControls();
    return found;
}

} // namespace

bool TmyDataBase::LocateInteger(fb::DataSet &DataSet, const QString &FieldName, int Value)
{
    return locate(DataSet, FieldName, 2030,
                  [Value](const fb::Field &f) { return f.asInt() == Value; });
}

// The comparison is exact and letter case counts: Abc does not match ABC.
bool TmyDataBase::LocateString(fb::DataSet &DataSet, const QString &FieldName, const QString &Value)
{
    return locate(DataSet, FieldName, 1030,
                  [&Value](const fb::Field &f) { return f.asString() == Value; });
}

// --- code-built look-ups and writes ---

bool TmyDataBase::RecordExists(const QString &Value, const QString &Table, const QString &Field)
{
    bool result = true;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Field
                     + QStringLiteral(" = :KEY"), {Value});
        // RunQuery has fetched the first row, so being at the end already means that no row
        // matched.
        if (mySQL.eof())
            result = false;
        tx.commit();
    } catch (const fb::Error &) {
        result = true;   // cannot ask: the value counts as taken
    }
    return result;
}
