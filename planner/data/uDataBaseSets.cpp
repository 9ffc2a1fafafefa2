// Browse data sets of the database module: their texts, names and models,
// reopening, locating a row, the filters and the existence test.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uDataBaseQuery.h"

namespace {

// A statement text of n lines, all empty but the listed ones.
QStringList numberedLines(int count, std::initializer_list<std::pair<int, const char *>> set)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString();
    for (const auto &[i, text] : set)
        out[i] = QString::fromLatin1(text);
    return out;
}

} // namespace

TmyDataBase::TDataSetsSetup::TDataSetsSetup(TmyDataBase *db)
{
    db->SetupDataSets();
}

void TmyDataBase::SetupDataSets()
{
    DBFEmployees.setSql(numberedLines(23, {
        {0, "SELECT"},
        {2, "  IDEMPLOYEE,"},
        {3, "  SURNAME,NAME,(NAME || ' ' || SURNAME) AS NAME_O,"},
        {4, "  IDDICUNIT,A.DESCRIPTION AS UNIT_O,"},
        {5, "  FILENAME,PWD,EMAIL,ACT"},
        {7, "FROM"},
        {9, "  EMPLOYEES AS E"},
        {10, "  LEFT OUTER JOIN DICTIONARY AS A ON A.IDDICTIONARY=IDDICUNIT"},
        {13, "WHERE 1=1"},
        {19, "ORDER BY"},
    }));

    DBFScheduler.setSql(numberedLines(43, {
        {0, "SELECT"},
        {2, "  IDTERM,"},
        {3, "  S.IDDICCLASS AS SIDDICCLASS, D.DESCRIPTION AS CLASSNAME,"},
        {4, "  DATESINCE,"},
        {6, "  S.IDEMPLOYEE AS SIDEMPLOYEE,(E.SURNAME || ' ' || E.NAME || ' (' || S.IDEMPLOYEE || ')') AS EMPLOYEE,"},
        {8, "  S.DESCRIPTION AS SDESCRIPTION,"},
        {9, "  S.OTHER AS SOTHER,"},
        {10, "  S.ACT AS SACT"},
        {12, "FROM SCHEDULER AS S"},
        {13, "LEFT OUTER JOIN DICTIONARY AS D ON D.IDDICTIONARY=S.IDDICCLASS"},
        {14, "LEFT OUTER JOIN EMPLOYEES AS E ON E.IDEMPLOYEE=S.IDEMPLOYEE"},
        {16, "WHERE 1=1"},
        {39, "ORDER BY"},
    }));

    DBFZest.setSql(numberedLines(27, {
        {0, "SELECT"},
        {2, "  IDEMPLOYEE,LASTYEARDAYS,THISYEARDAYS,"},
        {3, "  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,"},
        {4, "  MATERNITYDAYS,SICKDAYS,UNPAIDDAYS,NURSINGDAYS,OTHERDAYS,OTHERDESCR"},
        {5, "FROM"},
        {7, "  EMPLOYEESSETTINGS AS S, EMPLOYEES AS E"},
        {9, "WHERE"},
        {11, "  IDYEAR=:IDYEAR"},
        {12, "  AND S.IDEMPLOYEE=E.IDEMPLOYEE"},
        {22, "ORDER BY"},
        {24, "  SURNAME,NAME,E.IDEMPLOYEE"},
    }));

    DBFDictionary.setSql(SqlLines({
        "SELECT IDDICTIONARY, DESCRIPTION, ADDITIONAL1, ADDITIONAL2",
        "FROM DICTIONARY",
        "WHERE IDTYPE = :IDTYPE",
        "ORDER BY DESCRIPTION"}));
    DBFUnits.setSql(SqlLines({
        "SELECT IDDICTIONARY, DESCRIPTION, ADDITIONAL1, ADDITIONAL2",
        "FROM DICTIONARY",
        "WHERE IDTYPE='ZESPO'",
        "ORDER BY DESCRIPTION"}));
    DBFCheckScheduler.setSql(SqlLines({
        "SELECT D.DESCRIPTION AS CLASSNAME, DATESINCE,",
        "  (E.SURNAME || ' ' || E.NAME || ' (' || S.IDEMPLOYEE || ')') AS EMPLOYEE,",
        "  S.DESCRIPTION AS SDESCRIPTION",
        "FROM SCHEDULER S",
        "LEFT OUTER JOIN DICTIONARY D ON D.IDDICTIONARY=S.IDDICCLASS",
        "LEFT OUTER JOIN EMPLOYEES E ON E.IDEMPLOYEE=S.IDEMPLOYEE",
        "WHERE S.ACT='T' AND DATESINCE > 0 AND DATESINCE <= :IDATAOD AND DATESINCE > :IDATADO",
        "ORDER BY DATESINCE DESC"}));
    DBFTermClass.setSql(SqlLines({
        "SELECT IDDICTIONARY, DESCRIPTION FROM DICTIONARY",
        "WHERE IDTYPE='TERMT'",
        "ORDER BY IDDICTIONARY"}));
    DBFEmployeesPrompt.setSql(SqlLines({
        "SELECT IDEMPLOYEE, (SURNAME || ' ' || NAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE",
        "FROM EMPLOYEES",
        "ORDER BY EMPLOYEE"}));

    const std::pair<fb::DataSet *, const char *> names[] = {
        {&DBFEmployees, "DBFEmployees"},
        {&DBFDictionary, "DBFDictionary"},
        {&DBFUnits, "DBFUnits"},
        {&DBFZest, "DBFZest"},
        {&DBFScheduler, "DBFScheduler"},
        {&DBFCheckScheduler, "DBFCheckScheduler"},
        {&DBFTermClass, "DBFTermClass"},
        {&DBFEmployeesPrompt, "DBFEmployeesPrompt"},
    };
    for (const auto &[ds, name] : names)
        ds->setObjectName(QString::fromLatin1(name));

    auto source = [](fb::DataSet &ds, const char *name, const char *key) {
        auto *m = new TDataSetModel(&ds, &ds);
        m->setObjectName(QString::fromLatin1(name));
        m->setKeyField(QString::fromLatin1(key));
        return m;
    };
    DSEmployees = source(DBFEmployees, "DSEmployees", "IDEMPLOYEE");
    DSDictionary = source(DBFDictionary, "DSDictionary", "IDDICTIONARY");
    DSUnits = source(DBFUnits, "DSUnits", "IDDICTIONARY");
    DSScheduler = source(DBFScheduler, "DSScheduler", "IDTERM");
    DSTermClass = source(DBFTermClass, "DSTermClass", "IDDICTIONARY");
    DSEmployeesPrompt = source(DBFEmployeesPrompt, "DSEmployeesPrompt", "IDEMPLOYEE");

    ResetFilters();
}

bool TmyDataBase::ReopenDataSet(fb::DataSet &DataSet)
{
    return OpenDataSet(DataSet, 702011, {}, {}, DataSet.objectName());
}

// --- locate ---

namespace {

template <typename Matches>
bool locate(fb::DataSet &ds, const QString &fieldName, int placeCode, Matches matches)
{
    bool found = false;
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

bool TmyDataBase::LocateString(fb::DataSet &DataSet, const QString &FieldName, const QString &Value)
{
    return locate(DataSet, FieldName, 1030,
                  [&Value](const fb::Field &f) { return f.asString() == Value; });
}

void TmyDataBase::ResetFilters()
{
    EmployeeQuery.Filter1.clear();
    EmployeeQuery.Filter2.clear();
    EmployeeQuery.Filter3.clear();
    EmployeeQuery.SortField = QStringLiteral("NAME_O");
    EmployeeQuery.SortAsc = true;
    SchedulerQuery.Filter1.clear();
    SchedulerQuery.Filter2.clear();
    SchedulerQuery.Filter3.clear();
    SchedulerQuery.SortField = QStringLiteral("DATESINCE");
    SchedulerQuery.SortAsc = true;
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
        if (mySQL.eof())
            result = false;
        tx.commit();
    } catch (const fb::Error &) {
        result = true;   // cannot ask: the value counts as taken
    }
    return result;
}
