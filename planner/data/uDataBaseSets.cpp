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
    DBFEmployeesSettings.setSql(numberedLines(14, {
        {0, "SELECT"},
        {2, "  IDEMPLOYEE,NAME,SURNAME,"},
        {3, "  (NAME || ' ' || SURNAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE,"},
        {4, "  LASTYEARDAYS,"},
        {5, "  THISYEARDAYS,"},
        {6, "  CHECKSUM,NURSINGDAYS,OTHERDAYS,OTHERDESCR,"},
        {7, "  FILENAME,MATERNITYDAYS,SICKDAYS,UNPAIDDAYS"},
        {8, "FROM EMPLOYEESSETTINGS AS S, EMPLOYEES AS E"},
        {9, "WHERE IDYEAR=:IDYEAR AND S.IDEMPLOYEE=E.IDEMPLOYEE"},
        {13, "ORDER BY SURNAME,NAME,IDEMPLOYEE"},
    }));

    DBFEmplOutsidePlan.setSql(numberedLines(17, {
        {0, "SELECT"},
        {2, "  IDEMPLOYEE,"},
        {3, "  (NAME || ' ' || SURNAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE"},
        {5, "FROM EMPLOYEES AS E WHERE"},
        {6, "NOT EXISTS ("},
        {8, "  SELECT * FROM EMPLOYEESSETTINGS AS S"},
        {9, "  WHERE IDYEAR=:IDYEAR AND S.IDEMPLOYEE=E.IDEMPLOYEE"},
        {11, ")"},
        {12, "AND ACT='T'"},
        {16, "ORDER BY SURNAME,NAME,IDEMPLOYEE"},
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

    DBFCalendar.setSql(SqlLines({
        "SELECT FREEDAY FROM CALENDAR",
        "WHERE IDYEAR = :IDYEAR",
        "ORDER BY FREEDAY"}));
    DBFHolidayPlans.setSql(SqlLines({
        "SELECT ('Plan urlopowy na rok ' || IDYEAR) AS PLANNAME, IDYEAR, STATUS, PLANDIR",
        "FROM HOLIDAYPLANS",
        "ORDER BY IDYEAR DESC"}));
    DBFEmployeesSettingsBatch.setSql(SqlLines({
        "SELECT S.IDEMPLOYEE, NAME, SURNAME,",
        "  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE",
        "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE",
        "WHERE IDYEAR = :IDYEAR",
        "ORDER BY SURNAME, NAME, S.IDEMPLOYEE"}));
    DBFSingleEmployeeSettings.setSql(SqlLines({
        "SELECT NAME, SURNAME,",
        "  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,",
        "  LASTYEARDAYS, THISYEARDAYS, CHECKSUM",
        "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE",
        "WHERE IDYEAR = :IDYEAR AND S.IDEMPLOYEE = :IDEMPLOYEE"}));
    DBFEmployeeHolidays.setSql(SqlLines({
        "SELECT SELECTEDDAY FROM EMPLOYEEHOLIDAYS H",
        "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE",
        "  AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)",
        "ORDER BY SELECTEDDAY"}));
    DBFEmployeeConstDays.setSql(SqlLines({
        "SELECT SELECTEDDAY FROM EMPLOYEECONSTDAYS H",
        "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE",
        "  AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)",
        "ORDER BY SELECTEDDAY"}));
    const std::pair<fb::DataSet *, const char *> names[] = {
        {&DBFCalendar, "DBFCalendar"},
        {&DBFHolidayPlans, "DBFHolidayPlans"},
        {&DBFEmployeesSettings, "DBFEmployeesSettings"},
        {&DBFEmployeesSettingsBatch, "DBFEmployeesSettingsBatch"},
        {&DBFSingleEmployeeSettings, "DBFSingleEmployeeSettings"},
        {&DBFEmplOutsidePlan, "DBFEmplOutsidePlan"},
        {&DBFEmployeeHolidays, "DBFEmployeeHolidays"},
        {&DBFEmployeeConstDays, "DBFEmployeeConstDays"},
        {&DBFZest, "DBFZest"},
    };
    for (const auto &[ds, name] : names)
        ds->setObjectName(QString::fromLatin1(name));

    auto source = [](fb::DataSet &ds, const char *name, const char *key) {
        auto *m = new TDataSetModel(&ds, &ds);
        m->setObjectName(QString::fromLatin1(name));
        m->setKeyField(QString::fromLatin1(key));
        return m;
    };
    DSCalendar = source(DBFCalendar, "DSCalendar", "FREEDAY");
    DSHolidayPlans = source(DBFHolidayPlans, "DSHolidayPlans", "IDYEAR");
    DSEmployeesSettings = source(DBFEmployeesSettings, "DSEmployeesSettings", "IDEMPLOYEE");
    DSEmployeesSettingsBatch = source(DBFEmployeesSettingsBatch, "DSEmployeesSettingsBatch", "IDEMPLOYEE");
    DSEmplOutsidePlan = source(DBFEmplOutsidePlan, "DSEmplOutsidePlan", "IDEMPLOYEE");
    DSEmployeeHolidays = source(DBFEmployeeHolidays, "DSEmployeeHolidays", "SELECTEDDAY");
    DSEmployeeConstDays = source(DBFEmployeeConstDays, "DSEmployeeConstDays", "SELECTEDDAY");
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
