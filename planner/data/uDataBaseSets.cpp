// Browse data sets of the database module and the small shared look-ups and
// writes: notes mirror, existence test, day lists, login check, plan status.

#include "planner/data/uDataBase.h"

#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"

bool EmployeeMode = false;
QString LoggedEmployeeId;
TGlobalNote NoteTable[NoteSlotCount];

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

QStringList plainLines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromLatin1(s);
    return out;
}

QString dateText(const fb::Field &f)
{
    return IntDateToText(f.asInt(), true);
}

const QString kTeamFilter = QStringLiteral("AND IDDICUNIT=:IDDICUNIT");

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

    DBFDictionary.setSql(plainLines({
        "SELECT IDDICTIONARY, DESCRIPTION, ADDITIONAL1, ADDITIONAL2",
        "FROM DICTIONARY",
        "WHERE IDTYPE = :IDTYPE",
        "ORDER BY DESCRIPTION"}));
    DBFUnits.setSql(plainLines({
        "SELECT IDDICTIONARY, DESCRIPTION, ADDITIONAL1, ADDITIONAL2",
        "FROM DICTIONARY",
        "WHERE IDTYPE='ZESPO'",
        "ORDER BY DESCRIPTION"}));
    DBFCalendar.setSql(plainLines({
        "SELECT FREEDAY FROM CALENDAR",
        "WHERE IDYEAR = :IDYEAR",
        "ORDER BY FREEDAY"}));
    DBFHolidayPlans.setSql(plainLines({
        "SELECT ('Plan urlopowy na rok ' || IDYEAR) AS PLANNAME, IDYEAR, STATUS, PLANDIR",
        "FROM HOLIDAYPLANS",
        "ORDER BY IDYEAR DESC"}));
    DBFEmployeesSettingsBatch.setSql(plainLines({
        "SELECT S.IDEMPLOYEE, NAME, SURNAME,",
        "  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE",
        "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE",
        "WHERE IDYEAR = :IDYEAR",
        "ORDER BY SURNAME, NAME, S.IDEMPLOYEE"}));
    DBFSingleEmployeeSettings.setSql(plainLines({
        "SELECT NAME, SURNAME,",
        "  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,",
        "  LASTYEARDAYS, THISYEARDAYS, CHECKSUM",
        "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE=E.IDEMPLOYEE",
        "WHERE IDYEAR = :IDYEAR AND S.IDEMPLOYEE = :IDEMPLOYEE"}));
    DBFEmployeeHolidays.setSql(plainLines({
        "SELECT SELECTEDDAY FROM EMPLOYEEHOLIDAYS H",
        "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE",
        "  AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)",
        "ORDER BY SELECTEDDAY"}));
    DBFEmployeeConstDays.setSql(plainLines({
        "SELECT SELECTEDDAY FROM EMPLOYEECONSTDAYS H",
        "WHERE IDYEAR = :IDYEAR AND IDEMPLOYEE = :IDEMPLOYEE",
        "  AND NOT EXISTS (SELECT * FROM CALENDAR C WHERE C.FREEDAY = H.SELECTEDDAY)",
        "ORDER BY SELECTEDDAY"}));
    DBFCheckScheduler.setSql(plainLines({
        "SELECT D.DESCRIPTION AS CLASSNAME, DATESINCE,",
        "  (E.SURNAME || ' ' || E.NAME || ' (' || S.IDEMPLOYEE || ')') AS EMPLOYEE,",
        "  S.DESCRIPTION AS SDESCRIPTION",
        "FROM SCHEDULER S",
        "LEFT OUTER JOIN DICTIONARY D ON D.IDDICTIONARY=S.IDDICCLASS",
        "LEFT OUTER JOIN EMPLOYEES E ON E.IDEMPLOYEE=S.IDEMPLOYEE",
        "WHERE S.ACT='T' AND DATESINCE > 0 AND DATESINCE <= :IDATAOD AND DATESINCE > :IDATADO",
        "ORDER BY DATESINCE DESC"}));
    DBFTermClass.setSql(plainLines({
        "SELECT IDDICTIONARY, DESCRIPTION FROM DICTIONARY",
        "WHERE IDTYPE='TERMT'",
        "ORDER BY IDDICTIONARY"}));
    DBFEmployeesPrompt.setSql(plainLines({
        "SELECT IDEMPLOYEE, (SURNAME || ' ' || NAME || ' (' || IDEMPLOYEE || ')') AS EMPLOYEE",
        "FROM EMPLOYEES",
        "ORDER BY EMPLOYEE"}));

    const std::pair<fb::DataSet *, const char *> names[] = {
        {&DBFEmployees, "DBFEmployees"},
        {&DBFDictionary, "DBFDictionary"},
        {&DBFUnits, "DBFUnits"},
        {&DBFCalendar, "DBFCalendar"},
        {&DBFHolidayPlans, "DBFHolidayPlans"},
        {&DBFEmployeesSettings, "DBFEmployeesSettings"},
        {&DBFEmployeesSettingsBatch, "DBFEmployeesSettingsBatch"},
        {&DBFSingleEmployeeSettings, "DBFSingleEmployeeSettings"},
        {&DBFEmplOutsidePlan, "DBFEmplOutsidePlan"},
        {&DBFEmployeeHolidays, "DBFEmployeeHolidays"},
        {&DBFEmployeeConstDays, "DBFEmployeeConstDays"},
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
    DSCalendar = source(DBFCalendar, "DSCalendar", "FREEDAY");
    DSHolidayPlans = source(DBFHolidayPlans, "DSHolidayPlans", "IDYEAR");
    DSEmployeesSettings = source(DBFEmployeesSettings, "DSEmployeesSettings", "IDEMPLOYEE");
    DSEmployeesSettingsBatch = source(DBFEmployeesSettingsBatch, "DSEmployeesSettingsBatch", "IDEMPLOYEE");
    DSEmplOutsidePlan = source(DBFEmplOutsidePlan, "DSEmplOutsidePlan", "IDEMPLOYEE");
    DSEmployeeHolidays = source(DBFEmployeeHolidays, "DSEmployeeHolidays", "SELECTEDDAY");
    DSEmployeeConstDays = source(DBFEmployeeConstDays, "DSEmployeeConstDays", "SELECTEDDAY");
    DSScheduler = source(DBFScheduler, "DSScheduler", "IDTERM");
    DSTermClass = source(DBFTermClass, "DSTermClass", "IDDICTIONARY");
    DSEmployeesPrompt = source(DBFEmployeesPrompt, "DSEmployeesPrompt", "IDEMPLOYEE");

    ResetFilters();
}

// --- display texts ---

QString TmyDataBase::PlanStatusText(int Status)
{
    switch (Status) {
    case 1: return QStringLiteral("Utworzony, dodaj pracowników");
    case 2: return QStringLiteral("Gotowy do generacji");
    case 3: return QStringLiteral("Wygenerowano do edycji");
    case 4: return QStringLiteral("Wczytano wypełnione plany");
    case 5: return QStringLiteral("Grafik zatwierdzony");
    case 6: return QStringLiteral("Zmieniono konfigurację grafiku");
    default: return QString();
    }
}

QString TmyDataBase::WeekdayAbbreviation(int IsoWeekday)
{
    static const char *const names[] = {"Nd", "Pn", "Wt", "Śr", "Cz", "Pt", "Sb"};
    return QString::fromUtf8(names[((IsoWeekday % 7) + 7) % 7]);
}

QString TmyDataBase::FreeDayText(int Value)
{
    if (Value < 1)
        return QString();
    return IntDateToText(Value, true) + QLatin1Char(' ') + WeekdayAbbreviation(IsoDayOfWeek(Value));
}

// --- open operations ---

bool TmyDataBase::OpenEmployees()
{
    try {
        DBFEmployees.close();
        DBFEmployees.setLine(15, EmployeeQuery.Filter1);
        DBFEmployees.setLine(21, EmployeeQuery.SortField);
        DBFEmployees.setLine(22, EmployeeQuery.SortAsc ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        DBFEmployees.setDisplayRule(QStringLiteral("ACT"), [](const fb::Field &f) {
            return f.asString() == QLatin1String("N") ? QStringLiteral("T") : QString();
        });
        DBFEmployees.setDisplayRule(QStringLiteral("FILENAME"), [](const fb::Field &f) {
            const QString v = f.asString();
            return v.isEmpty() ? QString() : v + QStringLiteral(".kxvm");
        });
        DBFEmployees.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 9001);
        return false;
    }
}

bool TmyDataBase::OpenScheduler()
{
    try {
        DBFScheduler.close();
        DBFScheduler.setLine(30, SchedulerQuery.Filter1);
        DBFScheduler.setLine(31, SchedulerQuery.Filter2);
        DBFScheduler.setLine(32, SchedulerQuery.Filter3);
        DBFScheduler.setLine(40, SchedulerQuery.SortField);
        DBFScheduler.setLine(41, SchedulerQuery.SortAsc ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        DBFScheduler.setDisplayRule(QStringLiteral("DATESINCE"), dateText);
        DBFScheduler.setDisplayRule(QStringLiteral("SACT"), [](const fb::Field &f) {
            return f.asString() == QLatin1String("T") ? QStringLiteral("T") : QString();
        });
        DBFScheduler.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 301910);
        return false;
    }
}

namespace {

// Opening of a set with parameters: shapeSql may change lines of its text
// (once the set is closed, before it is prepared), setParams fills in the
// parameters; every error is caught and shown with the place code.
template <typename ShapeSql, typename SetParams>
bool openShaped(fb::DataSet &ds, int placeCode, ShapeSql shapeSql, SetParams setParams)
{
    try {
        ds.close();
        shapeSql(ds);
        ds.prepare();
        setParams(ds);
        ds.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, placeCode);
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), true, placeCode);
    }
    return false;
}

template <typename SetParams>
bool openWithParams(fb::DataSet &ds, int placeCode, SetParams setParams)
{
    return openShaped(ds, placeCode, [](fb::DataSet &) {}, setParams);
}

// The year and, when one is chosen, the team.
void setYearAndTeam(fb::DataSet &ds, int Year, int Team)
{
    ds.param("IDYEAR") = Year;
    if (Team > 0)
        ds.param("IDDICUNIT") = Team;
}

} // namespace

bool TmyDataBase::OpenEmployeesSettings(int Year, int Team)
{
    return openShaped(
        DBFEmployeesSettings, 42102,
        [&](fb::DataSet &ds) { ds.setLine(11, Team > 0 ? kTeamFilter : QString()); },
        [&](fb::DataSet &ds) { setYearAndTeam(ds, Year, Team); });
}

bool TmyDataBase::OpenEmplOutsidePlan(int Year, int Team)
{
    return openShaped(
        DBFEmplOutsidePlan, 42057,
        [&](fb::DataSet &ds) { ds.setLine(14, Team > 0 ? kTeamFilter : QString()); },
        [&](fb::DataSet &ds) { setYearAndTeam(ds, Year, Team); });
}

bool TmyDataBase::OpenEmployeesSettingsBatch(int Year)
{
    return openWithParams(DBFEmployeesSettingsBatch, 2142102,
                          [&](fb::DataSet &ds) { ds.param("IDYEAR") = Year; });
}

bool TmyDataBase::OpenSingleEmployeeSettings(int Year, const QString &EmployeeId)
{
    return openWithParams(DBFSingleEmployeeSettings, 151753, [&](fb::DataSet &ds) {
        ds.param("IDYEAR") = Year;
        ds.param("IDEMPLOYEE") = EmployeeId;
    });
}

bool TmyDataBase::OpenEmployeeHolidays(int Year, const QString &EmployeeId)
{
    return openWithParams(DBFEmployeeHolidays, 132034, [&](fb::DataSet &ds) {
        ds.param("IDYEAR") = Year;
        ds.param("IDEMPLOYEE") = EmployeeId;
    });
}

bool TmyDataBase::OpenEmployeeConstDays(int Year, const QString &EmployeeId)
{
    return openWithParams(DBFEmployeeConstDays, 92109, [&](fb::DataSet &ds) {
        ds.param("IDYEAR") = Year;
        ds.param("IDEMPLOYEE") = EmployeeId;
    });
}

bool TmyDataBase::OpenCalendar(int Year)
{
    DBFCalendar.setDisplayRule(QStringLiteral("FREEDAY"),
                               [](const fb::Field &f) { return FreeDayText(f.asInt()); });
    return openWithParams(DBFCalendar, 41701,
                          [&](fb::DataSet &ds) { ds.param("IDYEAR") = Year; });
}

bool TmyDataBase::OpenHolidayPlans()
{
    try {
        DBFHolidayPlans.close();
        DBFHolidayPlans.setDisplayRule(QStringLiteral("STATUS"),
                                       [](const fb::Field &f) { return PlanStatusText(f.asInt()); });
        DBFHolidayPlans.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 41700);
        return false;
    }
}

bool TmyDataBase::OpenDictionary(const QString &IdType)
{
    try {
        DBFDictionary.close();
        DBFDictionary.prepare();
        DBFDictionary.param("IDTYPE") = IdType;
        DBFDictionary.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 36);
        return false;
    }
}

bool TmyDataBase::OpenSummary(int Year, int Team, const QString &EmployeeId)
{
    const bool oneEmployee = TrimLen(EmployeeId) > 0;
    return openShaped(
        DBFZest, 161627,
        [&](fb::DataSet &ds) {
            ds.setLine(15, Team > 0 ? kTeamFilter : QString());
            ds.setLine(16, oneEmployee ? QStringLiteral("AND IDEMPLOYEE=:IDEMPLOYEE") : QString());
        },
        [&](fb::DataSet &ds) {
            setYearAndTeam(ds, Year, Team);
            if (oneEmployee)
                ds.param("IDEMPLOYEE") = EmployeeId;
        });
}

bool TmyDataBase::OpenDueTerms(int UpTo, int After)
{
    try {
        DBFCheckScheduler.close();
        DBFCheckScheduler.prepare();
        DBFCheckScheduler.param("IDATAOD") = UpTo;
        DBFCheckScheduler.param("IDATADO") = After;
        DBFCheckScheduler.setDisplayRule(QStringLiteral("DATESINCE"), dateText);
        DBFCheckScheduler.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message(), true, 112058);
        return false;
    }
}

bool TmyDataBase::ReopenDataSet(fb::DataSet &DataSet)
{
    try {
        DataSet.close();
        DataSet.open();
        return true;
    } catch (const fb::Error &e) {
        ShowError(e.message() + QLatin1Char(' ') + DataSet.objectName(), true, 702011);
        return false;
    }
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
        mySQL.close();
        mySQL.setSql(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Field
                     + QStringLiteral(" = :KEY"));
        mySQL.prepare();
        mySQL.param(0) = Value;
        mySQL.execute(true);
        if (mySQL.eof())
            result = false;
        mySQL.close();
        tx.commit();
    } catch (const fb::Error &) {
        mySQL.close();
        result = true;   // cannot ask: the value counts as taken
    }
    return result;
}

QString TmyDataBase::GetEmployeeDayList(int Year, const QString &EmployeeId, int Month)
{
    QString list;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        mySQL.close();
        mySQL.setSql(QStringList{QStringLiteral("SELECT SELECTEDDAY FROM EMPLOYEEHOLIDAYS "),
                                 QStringLiteral("WHERE IDYEAR=:IDYEAR AND IDEMPLOYEE=:IDEMPLOYEE "),
                                 QStringLiteral("ORDER BY SELECTEDDAY")});
        mySQL.prepare();
        mySQL.param(0) = Year;
        mySQL.param(1) = EmployeeId;
        mySQL.execute(true);
        while (!mySQL.eof()) {
            const int day = mySQL.field(QStringLiteral("SELECTEDDAY")).asInt();
            if (Month == 0 || IntDateMonth(day) == Month) {
                if (!list.isEmpty())
                    list += QLatin1Char('\r');
                list += IntDateToText(day, true);
            }
            mySQL.next();
        }
        mySQL.close();
        tx.commit();
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 161712);
    }
    return list;
}

int TmyDataBase::CountEmployeeHolidays(int Year, const QString &EmployeeId)
{
    int result = 0;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        mySQL.close();
        mySQL.setSql(QStringList{QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS "),
                                 QStringLiteral("WHERE IDYEAR=:IDYEAR AND IDEMPLOYEE=:IDEMPLOYEE")});
        mySQL.prepare();
        mySQL.param(0) = Year;
        mySQL.param(1) = EmployeeId;
        mySQL.execute(true);
        if (!mySQL.eof())
            result = mySQL.field(0).asInt();
        mySQL.close();
        tx.commit();
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 162021);
        result = 0;
    }
    return result;
}

bool TmyDataBase::SaveGlobalNotes()
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        mySQL.close();
        mySQL.setSql(QStringLiteral("DELETE FROM GLOBALNOTES"));
        mySQL.execute();
        for (int n = 1; n <= NoteSlotCount; ++n) {
            const TGlobalNote &note = NoteTable[n - 1];
            mySQL.close();
            mySQL.setSql(QStringList{
                QStringLiteral("INSERT INTO GLOBALNOTES (IDNOTE,DATA,DESCRIPTION,RESERVED) VALUES("),
                QString::number(n), QStringLiteral(",:PARAM0,:PARAM1,:PARAM2)")});
            mySQL.prepare();
            mySQL.param(0) = note.Date;
            mySQL.param(1) = note.Text;
            mySQL.param(2) = note.Reserved;
            mySQL.execute();
        }
        mySQL.close();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 22);
        return false;
    }
}

bool TmyDataBase::LoadGlobalNotes()
{
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        mySQL.close();
        mySQL.setSql(QStringLiteral("SELECT * FROM GLOBALNOTES ORDER BY IDNOTE"));
        mySQL.execute(true);
        int k = 1;
        while (!mySQL.eof() && k <= NoteSlotCount) {
            TGlobalNote &note = NoteTable[k - 1];
            note.Date = mySQL.field(QStringLiteral("DATA")).asString().left(10);
            note.Text = mySQL.field(QStringLiteral("DESCRIPTION")).asString().left(255);
            note.Reserved = mySQL.field(QStringLiteral("RESERVED")).asString().left(10);
            mySQL.next();
            ++k;
        }
        for (; k <= NoteSlotCount; ++k)
            NoteTable[k - 1] = TGlobalNote{};
        mySQL.close();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 23);
        return false;
    }
}

bool TmyDataBase::CheckLogin(const QString &Login, const QString &Password)
{
    // The database compares texts without regard to trailing blanks, so the
    // rows it finds are only candidates: the login must equal the stored one
    // exactly and the password must match the stored hash.
    LoggedEmployeeId.clear();
    LoginKind = TLoginKind::None;
    TLoginKind kind = TLoginKind::None;
    QString employeeId;
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        mySQL.close();
        mySQL.setSql(QStringLiteral("SELECT LOGIN, PWD FROM USERS WHERE LOGIN=:LOGIN"));
        mySQL.prepare();
        mySQL.param(0) = Login;
        mySQL.execute(true);
        for (; !mySQL.eof(); mySQL.next()) {
            const QString stored = mySQL.field(QStringLiteral("LOGIN")).asString();
            if (stored == Login && pwdhash::Check(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                kind = stored == QLatin1String("pracownik") ? TLoginKind::Staff
                                                             : TLoginKind::Administrator;
                break;
            }
        }
        mySQL.close();

        if (kind == TLoginKind::None) {
            mySQL.setSql(QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = \"ALLOWEMPLLOGIN\""));
            mySQL.execute(true);
            const bool allowed = !mySQL.eof() && mySQL.field(0).asInt() == 1;
            mySQL.close();
            if (allowed) {
                mySQL.setSql(QStringLiteral(
                    "SELECT IDEMPLOYEE, PWD, ACT FROM EMPLOYEES WHERE IDEMPLOYEE=:LOGIN"));
                mySQL.prepare();
                mySQL.param(0) = Login;
                mySQL.execute(true);
                for (; !mySQL.eof(); mySQL.next()) {
                    const QString id = mySQL.field(QStringLiteral("IDEMPLOYEE")).asString();
                    if (id == Login
                        && mySQL.field(QStringLiteral("ACT")).asString() != QLatin1String("N")
                        && pwdhash::Check(Password, mySQL.field(QStringLiteral("PWD")).asString())) {
                        kind = TLoginKind::Employee;
                        employeeId = id;
                        break;
                    }
                }
                mySQL.close();
            }
        }
        tx.commit();
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 261819);
        return false;
    }
    LoginKind = kind;
    LoggedEmployeeId = employeeId;
    return kind != TLoginKind::None;
}

bool TmyDataBase::SetPlanStatus(int Year, int Status)
{
    try {
        if (Status == 2) {
            fb::TransactionGuard tx(DBFMySqlTransaction);
            mySQL.close();
            mySQL.setSql(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=:IDYEAR"));
            mySQL.prepare();
            mySQL.param(0) = Year;
            mySQL.execute(true);
            const int stored = mySQL.eof() ? 0 : mySQL.field(0).asInt();
            if (stored > 2)
                Status = 6;
            mySQL.close();
            tx.commit();
        }
        fb::TransactionGuard tx(DBFTransaction);
        DBFWorkingSQL.close();
        DBFWorkingSQL.setSql(DBFUHolidayPlans.updateSql);
        DBFWorkingSQL.prepare();
        DBFWorkingSQL.param("IDYEAR") = Year;
        DBFWorkingSQL.param("STATUS") = Status;
        DBFWorkingSQL.execute();
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        mySQL.close();
        ShowError(e.message(), true, 161800);
        return false;
    }
}
