// The database module's browse data sets and shared operations, on real
// embedded databases made by the project's creation script.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "foundation/KXDialogs.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

// A data set's field, one text per row.
QStringList column(fb::DataSet &ds, const QString &field)
{
    QStringList out;
    const int c = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, c).asString().trimmed();
    return out;
}

QStringList displayColumn(fb::DataSet &ds, const QString &field)
{
    QStringList out;
    const int c = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.displayText(r, c);
    return out;
}

} // namespace

class TestDataSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everySetOpens_data();
    void everySetOpens();
    void employeeSortAndFilterLines();
    void schedulerSortAndFilterLines();
    void teamAndEmployeeFilterLines_data();
    void teamAndEmployeeFilterLines();
    void displayTexts();
    void weekdayAndStatusTexts_data();
    void weekdayAndStatusTexts();
    void locateFindsOrLeavesNoCurrentRow_data();
    void locateFindsOrLeavesNoCurrentRow();
    void locateUnknownFieldIsReported();
    void resetFilters();
    void recordExists_data();
    void recordExists();
    void dayListAndCount();
    void notesRoundTrip();
    void notesLoadScatteredRows();
    void notesSaveAllOrNothing();
    void setPlanStatus_data();
    void setPlanStatus();
    void checkLogin_data();
    void checkLogin();
    void failuresAreReportedWithPlaceCodes_data();
    void failuresAreReportedWithPlaceCodes();
    void modelFollowsCursorBothWays();
    void modelFeedsComboWithKeys();

private:
    void useDatabase(const QString &path);
    bool runOpen(const QString &op, fb::DataSet *&ds);
    // The typed reads by name: each gives the named field of every row as
    // text; false when the read failed.
    using TRead = std::function<bool(const QString &field, QStringList &values)>;
    QMap<QString, TRead> reads();

    QTemporaryDir m_dir;
    QString m_userData;
    QString m_fresh;
    QString m_sample;
    QString m_empty;    // a database without any table
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestDataSets::initTestCase()
{
    TestSupport::usePrivateFirebird();
    QVERIFY(m_dir.isValid());
    m_userData = TestSupport::makeUserData(m_dir);
    SetDateSeparator(QLatin1Char('-'));
    CreateMessageDialogs();
    m_dialogs = new TestSupport::ModalDriver;
    m_dialogs->autoAnswer = true;
    myDataBase = new TmyDataBase;

    m_fresh = m_dir.path() + QStringLiteral("/fresh.fdb");
    m_sample = m_dir.path() + QStringLiteral("/sample.fdb");
    QString error;
    QVERIFY2(TestSupport::createDatabase(m_fresh, &error), qPrintable(error));
    QVERIFY2(TestSupport::createDatabase(m_sample, &error), qPrintable(error));
    TestSupport::fillSample(m_sample);
    m_empty = m_dir.path() + QStringLiteral("/empty.fdb");
    {
        fb::Database db;
        db.create(m_empty, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
        db.detach();
    }
    useDatabase(m_sample);
}

void TestDataSets::cleanupTestCase()
{
    delete myDataBase;
    myDataBase = nullptr;
    delete m_dialogs;
    FreeMessageDialogs();
}

void TestDataSets::init()
{
    m_dialogs->clear();
    myDataBase->ResetFilters();
}

void TestDataSets::useDatabase(const QString &path)
{
    if (myDataBase->FBDataBase.connected() && myDataBase->FBDataBase.databaseName() == path)
        return;
    QVERIFY(myDataBase->ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
}

bool TestDataSets::runOpen(const QString &op, fb::DataSet *&ds)
{
    TmyDataBase &db = *myDataBase;
    const QMap<QString, std::function<bool()>> ops = {
        {"OpenEmployees", [&] { ds = &db.DBFEmployees; return db.OpenEmployees(); }},
        {"OpenScheduler", [&] { ds = &db.DBFScheduler; return db.OpenScheduler(); }},
        {"OpenDictionary", [&] { ds = &db.DBFDictionary; return db.OpenDictionary("ZESPO"); }},
        {"OpenSummary", [&] { ds = &db.DBFZest; return db.OpenSummary(2024, 0, "  "); }},
        {"OpenSummaryTeamEmployee", [&] { ds = &db.DBFZest; return db.OpenSummary(2024, 5, "P001"); }},
        {"OpenDueTerms", [&] { ds = &db.DBFCheckScheduler; return db.OpenDueTerms(20240131, 20240101); }},
        {"ReopenUnits", [&] { ds = &db.DBFUnits; return db.ReopenDataSet(db.DBFUnits); }},
        {"ReopenTermClass", [&] { ds = &db.DBFTermClass; return db.ReopenDataSet(db.DBFTermClass); }},
        {"ReopenEmployeesPrompt", [&] { ds = &db.DBFEmployeesPrompt; return db.ReopenDataSet(db.DBFEmployeesPrompt); }},
    };
    return ops.value(op)();
}

QMap<QString, TestDataSets::TRead> TestDataSets::reads()
{
    TmyDataBase &db = *myDataBase;
    const auto days = [](const QList<int> &list, QStringList &values) {
        for (int d : list)
            values << QString::number(d);
    };
    return {
        {"ReadPlanEmployee", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             const auto r = db.ReadPlanEmployee(2024, QStringLiteral("P001"), &ok);
             if (r) {
                 const QHash<QString, QString> f{{"NAME", r->Name}, {"SURNAME", r->Surname}, {"EMPLOYEE", r->Employee},
                                                 {"LASTYEARDAYS", QString::number(r->LastYearDays)},
                                                 {"THISYEARDAYS", QString::number(r->ThisYearDays)},
                                                 {"CHECKSUM", QString::number(r->CheckSum)}};
                 values << f.value(field);
             }
             return ok;
         }},
        {"ReadChosenDays", [&db, days](const QString &, QStringList &values) {
             bool ok = false;
             days(db.ReadChosenDays(2024, QStringLiteral("P001"), &ok), values);
             return ok;
         }},
        {"ReadFixedDays", [&db, days](const QString &, QStringList &values) {
             bool ok = false;
             days(db.ReadFixedDays(2024, QStringLiteral("P001"), &ok), values);
             return ok;
         }},
        {"ReadPlanEntitlements", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             for (const TmyDataBase::TPlanEntitlementRow &r : db.ReadPlanEntitlements(2024, 0, &ok))
                 values << (field == "EMPLOYEE" ? r.Employee : r.IdEmployee);
             return ok;
         }},
        {"ReadPlanEntitlementsTeam", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             for (const TmyDataBase::TPlanEntitlementRow &r : db.ReadPlanEntitlements(2024, 5, &ok))
                 values << (field == "EMPLOYEE" ? r.Employee : r.IdEmployee);
             return ok;
         }},
        {"ReadEmployeesOutsidePlan", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             for (const TmyDataBase::TEmployeeChoice &r : db.ReadEmployeesOutsidePlan(2024, 0, &ok))
                 values << (field == "EMPLOYEE" ? r.Employee : r.IdEmployee);
             return ok;
         }},
        {"ReadPlanEmployees", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             for (const TmyDataBase::TEmployeeChoice &r : db.ReadPlanEmployees(2024, &ok))
                 values << (field == "EMPLOYEE" ? r.Employee : r.IdEmployee);
             return ok;
         }},
        {"ReadPlans", [&db](const QString &field, QStringList &values) {
             bool ok = false;
             for (const TmyDataBase::TPlanRow &p : db.ReadPlans(&ok))
                 values << (field == "IDYEAR" ? QString::number(p.Year)
                            : field == "STATUS" ? QString::number(p.Status)
                            : field == "PLANDIR" ? p.PlanDir
                                                 : QStringLiteral("Plan urlopowy na rok ") + QString::number(p.Year));
             return ok;
         }},
        {"ReadFreeDays", [&db, days](const QString &, QStringList &values) {
             bool ok = false;
             days(db.ReadFreeDays(2024, &ok), values);
             return ok;
         }},
    };
}

void TestDataSets::everySetOpens_data()
{
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstKeyField");
    QTest::addColumn<QString>("firstKey");
    struct R { const char *op; int rows; const char *field; const char *key; };
    const R sample[] = {
        {"OpenEmployees", 5, "NAME_O", "Anna Nowak"},
        {"OpenScheduler", 3, "IDTERM", "1"},
        {"ReadPlanEntitlements", 3, "EMPLOYEE", "Jan Kowalski (P001)"},
        {"ReadPlanEntitlementsTeam", 2, "IDEMPLOYEE", "P001"},
        {"ReadEmployeesOutsidePlan", 1, "IDEMPLOYEE", "P004"},
        {"ReadPlanEmployees", 3, "IDEMPLOYEE", "P001"},
        {"ReadPlanEmployee", 1, "THISYEARDAYS", "26"},
        {"ReadChosenDays", 3, "SELECTEDDAY", "20240105"},
        {"ReadFixedDays", 1, "SELECTEDDAY", "20240210"},
        {"ReadFreeDays", 3, "FREEDAY", "20240101"},
        {"ReadPlans", 3, "PLANNAME", "Plan urlopowy na rok 2024"},
        {"OpenDictionary", 2, "DESCRIPTION", "Biuro"},
        {"OpenSummary", 3, "EMPLOYEE", "Jan Kowalski (P001)"},
        {"OpenSummaryTeamEmployee", 1, "IDEMPLOYEE", "P001"},
        {"OpenDueTerms", 2, "DATESINCE", "20240115"},
        {"ReopenUnits", 2, "DESCRIPTION", "Biuro"},
        {"ReopenTermClass", 2, "IDDICTIONARY", "7"},
        {"ReopenEmployeesPrompt", 5, "EMPLOYEE", "Adamska Ewa (P004)"},
    };
    for (const R &r : sample) {
        QTest::addRow("fresh %s", r.op) << false << QString::fromLatin1(r.op) << 0 << QString() << QString();
        QTest::addRow("sample %s", r.op) << true << QString::fromLatin1(r.op) << r.rows
                                         << QString::fromLatin1(r.field) << QString::fromUtf8(r.key);
    }
}

void TestDataSets::everySetOpens()
{
    QFETCH(bool, sample);
    QFETCH(QString, op);
    QFETCH(int, rows);
    QFETCH(QString, firstKeyField);
    QFETCH(QString, firstKey);
    useDatabase(sample ? m_sample : m_fresh);
    if (reads().contains(op)) {
        QStringList values;
        QVERIFY2(reads().value(op)(firstKeyField, values), qPrintable(m_dialogs->texts().join(QLatin1Char('\n'))));
        QCOMPARE(m_dialogs->seen.size(), 0);
        QCOMPARE(values.size(), rows);
        if (rows > 0)
            QCOMPARE(values.first().trimmed(), firstKey);
        return;
    }
    fb::DataSet *ds = nullptr;
    QVERIFY2(runOpen(op, ds), qPrintable(m_dialogs->texts().join(QLatin1Char('\n'))));
    QVERIFY(ds->active());
    QCOMPARE(m_dialogs->seen.size(), 0);
    QCOMPARE(ds->recordCount(), rows);
    if (rows > 0) {
        QCOMPARE(ds->recNo(), 0);
        QCOMPARE(ds->field(firstKeyField).asString().trimmed(), firstKey);
    } else {
        QVERIFY(ds->eof());
    }
}

void TestDataSets::employeeSortAndFilterLines()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    QVERIFY(db.OpenEmployees());
    QCOMPARE(db.DBFEmployees.line(21), QStringLiteral("NAME_O"));
    QCOMPARE(db.DBFEmployees.line(22), QStringLiteral("ASC"));
    const QStringList asc = column(db.DBFEmployees, "NAME_O");
    QCOMPARE(asc.first(), QStringLiteral("Anna Nowak"));

    db.EmployeeQuery.SortAsc = false;
    QVERIFY(db.OpenEmployees());
    QCOMPARE(db.DBFEmployees.line(22), QStringLiteral("DESC"));
    QStringList desc = column(db.DBFEmployees, "NAME_O");
    std::reverse(desc.begin(), desc.end());
    QCOMPARE(desc, asc);

    db.EmployeeQuery.SortField = QStringLiteral("IDEMPLOYEE");
    db.EmployeeQuery.SortAsc = true;
    QVERIFY(db.OpenEmployees());
    QCOMPARE(column(db.DBFEmployees, "IDEMPLOYEE"),
             QStringList({"P001", "P002", "P003", "P004", "P005"}));

    // The filter line is written before every opening.
    db.EmployeeQuery.Filter1 = QStringLiteral("AND ACT='T'");
    QVERIFY(db.OpenEmployees());
    QCOMPARE(db.DBFEmployees.line(15), QStringLiteral("AND ACT='T'"));
    QCOMPARE(column(db.DBFEmployees, "IDEMPLOYEE"), QStringList({"P001", "P002", "P004"}));
    db.EmployeeQuery.Filter1.clear();
    QVERIFY(db.OpenEmployees());
    QCOMPARE(db.DBFEmployees.recordCount(), 5);
    QCOMPARE(db.DBFEmployees.sql().size(), 23);
    QCOMPARE(db.DBFEmployees.line(10),
             QStringLiteral("  LEFT OUTER JOIN DICTIONARY AS A ON A.IDDICTIONARY=IDDICUNIT"));
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::schedulerSortAndFilterLines()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    QVERIFY(db.OpenScheduler());
    QCOMPARE(db.DBFScheduler.sql().size(), 43);
    QCOMPARE(column(db.DBFScheduler, "IDTERM"), QStringList({"1", "3", "2"}));
    db.SchedulerQuery.SortAsc = false;
    QVERIFY(db.OpenScheduler());
    QCOMPARE(column(db.DBFScheduler, "IDTERM"), QStringList({"2", "3", "1"}));
    db.SchedulerQuery.SortField = QStringLiteral("CLASSNAME");
    db.SchedulerQuery.SortAsc = true;
    db.SchedulerQuery.Filter2 = QStringLiteral("AND S.ACT='T'");
    QVERIFY(db.OpenScheduler());
    QCOMPARE(db.DBFScheduler.line(31), QStringLiteral("AND S.ACT='T'"));
    QCOMPARE(db.DBFScheduler.line(40), QStringLiteral("CLASSNAME"));
    QCOMPARE(column(db.DBFScheduler, "CLASSNAME"), QStringList({"Badania", "Badania"}));
    QStringList who = column(db.DBFScheduler, "EMPLOYEE");
    who.sort();
    QCOMPARE(who, QStringList({"Kowalski Jan (P001)", "Nowak Anna (P002)"}));
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::teamAndEmployeeFilterLines_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("settings all") << "settings" << 0 << "" << QStringList{"P001", "P002", "P003"};
    QTest::newRow("settings team 5") << "settings" << 5 << "" << QStringList{"P001", "P003"};
    QTest::newRow("settings team -1") << "settings" << -1 << "" << QStringList{"P001", "P002", "P003"};
    QTest::newRow("outside all") << "outside" << 0 << "" << QStringList{"P004"};
    QTest::newRow("outside team 6") << "outside" << 6 << "" << QStringList{};
    QTest::newRow("summary blanks") << "summary" << 0 << "   " << QStringList{"P001", "P002", "P003"};
    QTest::newRow("summary one") << "summary" << 0 << "P002" << QStringList{"P002"};
    QTest::newRow("summary team") << "summary" << 6 << "" << QStringList{"P002"};
    QTest::newRow("summary team and other") << "summary" << 6 << "P001" << QStringList{};
}

void TestDataSets::teamAndEmployeeFilterLines()
{
    QFETCH(QString, set);
    QFETCH(int, team);
    QFETCH(QString, employee);
    QFETCH(QStringList, ids);
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    fb::DataSet *ds = nullptr;
    if (set == "settings" || set == "outside") {
        bool ok = false;
        QStringList read;
        if (set == "settings")
            for (const TmyDataBase::TPlanEntitlementRow &r : db.ReadPlanEntitlements(2024, team, &ok))
                read << r.IdEmployee.trimmed();
        else
            for (const TmyDataBase::TEmployeeChoice &r : db.ReadEmployeesOutsidePlan(2024, team, &ok))
                read << r.IdEmployee.trimmed();
        QVERIFY(ok);
        QCOMPARE(read, ids);
        QCOMPARE(m_dialogs->seen.size(), 0);
        return;
    } else {
        QVERIFY(db.OpenSummary(2024, team, employee));
        ds = &db.DBFZest;
        QCOMPARE(ds->line(16), employee.trimmed().isEmpty() ? QString()
                                                            : QStringLiteral("AND IDEMPLOYEE=:IDEMPLOYEE"));
    }
    QCOMPARE(column(*ds, "IDEMPLOYEE"), ids);
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::displayTexts()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    db.EmployeeQuery.SortField = QStringLiteral("IDEMPLOYEE");
    QVERIFY(db.OpenEmployees());
    // Dismissed ('N') shows "T" in the "Zw?" column; employed shows blank.
    QCOMPARE(displayColumn(db.DBFEmployees, "ACT"), QStringList({"", "", "T", "", "T"}));
    QCOMPARE(displayColumn(db.DBFEmployees, "FILENAME"),
             QStringList({"kowalski.kxvm", "", "zielinski.kxvm", "adamska.kxvm", ""}));
    QCOMPARE(db.DBFEmployees.field("ACT").asString(), QStringLiteral("T"));   // stored value unchanged
    QCOMPARE(column(db.DBFEmployees, "UNIT_O"), QStringList({"Kadry", "Biuro", "Kadry", "Kadry", "Biuro"}));
    QCOMPARE(column(db.DBFEmployees, "SURNAME")[2], QStringLiteral("Zieliński"));

    QVERIFY(db.OpenScheduler());
    QCOMPARE(displayColumn(db.DBFScheduler, "DATESINCE"),
             QStringList({"10-01-2024", "15-01-2024", "20-01-2024"}));
    QCOMPARE(displayColumn(db.DBFScheduler, "SACT"), QStringList({"T", "T", ""}));

    QStringList freeDays;
    for (int day : db.ReadFreeDays(2024))
        freeDays << TmyDataBase::FreeDayText(day);
    QCOMPARE(freeDays,
             QStringList({"01-01-2024 Pn", "01-05-2024 Śr", "06-05-2024 Pn"}));

    QStringList statuses;
    for (const TmyDataBase::TPlanRow &p : db.ReadPlans())
        statuses << TmyDataBase::PlanStatusText(p.Status);
    QCOMPARE(statuses,
             QStringList({"Utworzony, dodaj pracowników", "Wczytano wypełnione plany", "Grafik zatwierdzony"}));

    QVERIFY(db.OpenDueTerms(20240131, 20240101));
    QCOMPARE(displayColumn(db.DBFCheckScheduler, "DATESINCE"), QStringList({"15-01-2024", "10-01-2024"}));
    QCOMPARE(column(db.DBFCheckScheduler, "EMPLOYEE"),
             QStringList({"Nowak Anna (P002)", "Kowalski Jan (P001)"}));
    // The lower bound is exclusive, the upper inclusive.
    QVERIFY(db.OpenDueTerms(20240115, 20240110));
    QCOMPARE(column(db.DBFCheckScheduler, "DATESINCE"), QStringList({"20240115"}));
}

void TestDataSets::weekdayAndStatusTexts_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("freeDay");
    QTest::addColumn<QString>("status");
    QTest::newRow("0") << 0 << "" << "";
    QTest::newRow("negative") << -3 << "" << "";
    QTest::newRow("1") << 1 << "" << "Utworzony, dodaj pracowników";
    QTest::newRow("2") << 2 << "" << "Gotowy do generacji";
    QTest::newRow("3") << 3 << "" << "Wygenerowano do edycji";
    QTest::newRow("6") << 6 << "" << "Zmieniono konfigurację grafiku";
    QTest::newRow("7") << 7 << "" << "";
    QTest::newRow("monday") << 20240506 << "06-05-2024 Pn" << "";
    QTest::newRow("sunday") << 20250420 << "20-04-2025 Nd" << "";
    QTest::newRow("saturday") << 20250419 << "19-04-2025 Sb" << "";
    QTest::newRow("thursday") << 20250417 << "17-04-2025 Cz" << "";
}

void TestDataSets::weekdayAndStatusTexts()
{
    QFETCH(int, value);
    QFETCH(QString, freeDay);
    QFETCH(QString, status);
    if (value > 100)
        QCOMPARE(TmyDataBase::FreeDayText(value), freeDay);
    else
        QCOMPARE(TmyDataBase::PlanStatusText(value), status);
    if (value < 1)
        QCOMPARE(TmyDataBase::FreeDayText(value), QString());
}

void TestDataSets::locateFindsOrLeavesNoCurrentRow_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("found") << "P003" << 2;
    QTest::newRow("letter case") << "p003" << -1;
    QTest::newRow("trailing blank") << "P003 " << -1;
    QTest::newRow("missing") << "P999" << -1;
}

void TestDataSets::locateFindsOrLeavesNoCurrentRow()
{
    QFETCH(QString, value);
    QFETCH(int, row);
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    db.EmployeeQuery.SortField = QStringLiteral("IDEMPLOYEE");
    QVERIFY(db.OpenEmployees());
    QSignalSpy moves(&db.DBFEmployees, &fb::DataSet::currentChanged);
    const bool found = db.LocateString(db.DBFEmployees, "IDEMPLOYEE", value);
    QCOMPARE(found, row >= 0);
    // The lists see one move, to the final position, not every step.
    QVERIFY(moves.size() <= 1);
    if (row >= 0) {
        QCOMPARE(db.DBFEmployees.recNo(), row);
        QCOMPARE(db.DBFEmployees.field("IDEMPLOYEE").asString(), value);
    } else {
        QVERIFY(db.DBFEmployees.eof());
        // No current row: a caller that reads anyway gets nothing.
        QVERIFY(db.DBFEmployees.field("IDEMPLOYEE").isNull());
    }
    QVERIFY(!db.DBFEmployees.controlsDisabled());

    QVERIFY(db.OpenScheduler());
    QVERIFY(db.LocateInteger(db.DBFScheduler, "IDTERM", 2));
    QCOMPARE(db.DBFScheduler.field("IDTERM").asInt(), 2);
    QVERIFY(!db.LocateInteger(db.DBFScheduler, "IDTERM", 2030));
    QVERIFY(db.DBFScheduler.eof());
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::locateUnknownFieldIsReported()
{
    TmyDataBase &db = *myDataBase;
    QVERIFY(db.OpenScheduler());
    QVERIFY(!db.LocateInteger(db.DBFScheduler, "NOSUCHFIELD", 1));
    QCOMPARE(m_dialogs->count("info"), 1);
    QVERIFY(!db.DBFScheduler.controlsDisabled());
    QVERIFY(TestSupport::errorLog(m_userData).contains("[0000002030]"));
}

void TestDataSets::resetFilters()
{
    TmyDataBase &db = *myDataBase;
    db.EmployeeQuery = {"a", "b", "c", "", "", "SURNAME", false};
    db.SchedulerQuery = {"a", "b", "c", "", "", "IDTERM", false};
    db.ResetFilters();
    QCOMPARE(db.EmployeeQuery.Filter1, QString());
    QCOMPARE(db.EmployeeQuery.Filter2, QString());
    QCOMPARE(db.EmployeeQuery.Filter3, QString());
    QCOMPARE(db.EmployeeQuery.SortField, QStringLiteral("NAME_O"));
    QVERIFY(db.EmployeeQuery.SortAsc);
    QCOMPARE(db.SchedulerQuery.Filter1, QString());
    QCOMPARE(db.SchedulerQuery.SortField, QStringLiteral("DATESINCE"));
    QVERIFY(db.SchedulerQuery.SortAsc);
}

void TestDataSets::recordExists_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("exists");
    QTest::newRow("number taken") << "P002" << "EMPLOYEES" << "IDEMPLOYEE" << true;
    QTest::newRow("number free") << "P010" << "EMPLOYEES" << "IDEMPLOYEE" << false;
    QTest::newRow("file name taken") << "kowalski" << "EMPLOYEES" << "FILENAME" << true;
    QTest::newRow("quote in value") << "x' OR '1'='1" << "EMPLOYEES" << "FILENAME" << false;
    QTest::newRow("cannot ask") << "P001" << "NOSUCHTABLE" << "IDEMPLOYEE" << true;
}

void TestDataSets::recordExists()
{
    QFETCH(QString, value);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(bool, exists);
    useDatabase(m_sample);
    QCOMPARE(myDataBase->RecordExists(value, table, field), exists);
    QCOMPARE(m_dialogs->seen.size(), 0);   // silent, also when the database fails
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

void TestDataSets::dayListAndCount()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    QCOMPARE(db.GetEmployeeDayList(2024, "P001", 0),
             QStringLiteral("05-01-2024\r10-02-2024\r15-03-2024\r01-05-2024"));
    QCOMPARE(db.GetEmployeeDayList(2024, "P001", 2), QStringLiteral("10-02-2024"));
    QCOMPARE(db.GetEmployeeDayList(2024, "P001", 7), QString());
    QCOMPARE(db.GetEmployeeDayList(2024, "P002", 0), QString());
    // Days off count too.
    QCOMPARE(db.CountEmployeeHolidays(2024, "P001"), 4);
    QCOMPARE(db.CountEmployeeHolidays(2023, "P001"), 0);
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::notesRoundTrip()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {n % 3 ? QStringLiteral("Notatka %1 źdźbło").arg(n) : QString(),
                            n % 2 ? QStringLiteral("%1-03-2024").arg(n % 28 + 1, 2, 10, QLatin1Char('0'))
                                  : QStringLiteral("  -  -    "),
                            QStringLiteral("r%1").arg(n)};
    QVERIFY(db.SaveGlobalNotes());
    TestSupport::Sql s(m_sample);
    QCOMPARE(s.value("SELECT COUNT(*), MIN(IDNOTE), MAX(IDNOTE) FROM GLOBALNOTES"), QStringLiteral("30|1|30"));
    TGlobalNote saved[NoteSlotCount];
    std::copy(std::begin(NoteTable), std::end(NoteTable), std::begin(saved));
    for (auto &n : NoteTable)
        n = {"x", "y", "z"};
    QVERIFY(db.LoadGlobalNotes());
    for (int n = 0; n < NoteSlotCount; ++n) {
        QCOMPARE(NoteTable[n].Text, saved[n].Text);
        QCOMPARE(NoteTable[n].Date, saved[n].Date);
        QCOMPARE(NoteTable[n].Reserved, saved[n].Reserved);
    }
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::notesLoadScatteredRows()
{
    useDatabase(m_sample);
    TestSupport::Sql s(m_sample);
    s.exec("DELETE FROM GLOBALNOTES");
    // Rows go to the slots in IDNOTE order whatever the IDNOTE values are.
    const int ids[] = {40, 3, 17, 8, 25, 12, 31, 2, 19, 7, 5, 99};
    for (int id : ids)
        s.exec("INSERT INTO GLOBALNOTES (IDNOTE, DATA, DESCRIPTION, RESERVED) VALUES (?, ?, ?, ?)",
               {id, QStringLiteral("01-01-2024"), QStringLiteral("note %1").arg(id), QStringLiteral("res")});
    for (auto &n : NoteTable)
        n = {"old", "old", "old"};
    QVERIFY(myDataBase->LoadGlobalNotes());
    QList<int> sorted(std::begin(ids), std::end(ids));
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 12; ++k)
        QCOMPARE(NoteTable[k].Text, QStringLiteral("note %1").arg(sorted[k]));
    for (int k = 12; k < NoteSlotCount; ++k) {
        QCOMPARE(NoteTable[k].Text, QString());
        QCOMPARE(NoteTable[k].Date, QString());
        QCOMPARE(NoteTable[k].Reserved, QString());
    }
    // Written back, the slots become IDNOTE 1..30.
    QVERIFY(myDataBase->SaveGlobalNotes());
    QCOMPARE(s.rows("SELECT IDNOTE FROM GLOBALNOTES WHERE DESCRIPTION <> '' ORDER BY IDNOTE").join(','),
             QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    QCOMPARE(s.value("SELECT DESCRIPTION FROM GLOBALNOTES WHERE IDNOTE = 12"), QStringLiteral("note 99"));
}

void TestDataSets::notesSaveAllOrNothing()
{
    useDatabase(m_sample);
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {QStringLiteral("stored %1").arg(n), QString(), QString()};
    QVERIFY(myDataBase->SaveGlobalNotes());
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {QStringLiteral("changed %1").arg(n), QString(), QString()};
    NoteTable[29].Date = QStringLiteral("01-01-20245");   // longer than the column: the last insert fails
    QVERIFY(!myDataBase->SaveGlobalNotes());
    QCOMPARE(m_dialogs->count("info"), 1);
    QVERIFY(TestSupport::errorLog(m_userData).contains("[0000000022]"));
    TestSupport::Sql s(m_sample);
    QCOMPARE(s.value("SELECT COUNT(*) FROM GLOBALNOTES WHERE DESCRIPTION STARTING WITH 'stored'"),
             QStringLiteral("30"));
    QCOMPARE(s.value("SELECT COUNT(*) FROM GLOBALNOTES"), QStringLiteral("30"));
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

void TestDataSets::setPlanStatus_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("result");
    QTest::newRow("1 -> 2") << 1 << 2 << 2;
    QTest::newRow("2 -> 2") << 2 << 2 << 2;
    QTest::newRow("3 -> 2 gives 6") << 3 << 2 << 6;
    QTest::newRow("4 -> 2 gives 6") << 4 << 2 << 6;
    QTest::newRow("5 -> 2 gives 6") << 5 << 2 << 6;
    QTest::newRow("6 -> 2 gives 6") << 6 << 2 << 6;
    QTest::newRow("4 -> 5") << 4 << 5 << 5;
    QTest::newRow("1 -> 5") << 1 << 5 << 5;
    QTest::newRow("5 -> 3") << 5 << 3 << 3;
}

void TestDataSets::setPlanStatus()
{
    QFETCH(int, stored);
    QFETCH(int, requested);
    QFETCH(int, result);
    useDatabase(m_sample);
    TestSupport::Sql s(m_sample);
    s.exec("DELETE FROM HOLIDAYPLANS WHERE IDYEAR = 2021");
    s.exec("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2021, ?, '')", {stored});
    QVERIFY(myDataBase->SetPlanStatus(2021, requested));
    QCOMPARE(s.value("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR = 2021").toInt(), result);
    // A missing plan row reads as 0: nothing to update, nothing created.
    QVERIFY(myDataBase->SetPlanStatus(2099, requested));
    QCOMPARE(s.value("SELECT COUNT(*) FROM HOLIDAYPLANS WHERE IDYEAR = 2099"), QStringLiteral("0"));
    QCOMPARE(s.value("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR = 2024"), QStringLiteral("1"));
    s.exec("DELETE FROM HOLIDAYPLANS WHERE IDYEAR = 2021");
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::checkLogin_data()
{
    const QString admin = QString::fromUtf8(velmora::config::adminLogin);
    const QString adminPwd = QString::fromUtf8(velmora::config::adminPassword);
    const QString staffPwd = QString::fromUtf8(velmora::config::staffPassword);
    QTest::addColumn<int>("allow");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("employee");
    using K = TmyDataBase::TLoginKind;
    QTest::newRow("administrator") << 0 << admin << adminPwd << true << int(K::Administrator) << "";
    QTest::newRow("administrator wrong password") << 0 << admin << adminPwd + "x" << false << int(K::None) << "";
    QTest::newRow("administrator trailing blank") << 0 << admin + " " << adminPwd << false << int(K::None) << "";
    QTest::newRow("administrator upper case") << 0 << admin.toUpper() << adminPwd << false << int(K::None) << "";
    QTest::newRow("pracownik") << 0 << "pracownik" << staffPwd << true << int(K::Staff) << "";
    QTest::newRow("pracownik trailing blank") << 0 << "pracownik " << staffPwd << false << int(K::None) << "";
    QTest::newRow("PRACOWNIK") << 0 << "PRACOWNIK" << staffPwd << false << int(K::None) << "";
    QTest::newRow("pracownik empty password") << 0 << "pracownik" << "" << false << int(K::None) << "";
    QTest::newRow("employee without ALLOWEMPLLOGIN") << 0 << "P001" << "tajne1" << false << int(K::None) << "";
    QTest::newRow("employee with ALLOWEMPLLOGIN") << 1 << "P001" << "tajne1" << true << int(K::Employee) << "P001";
    QTest::newRow("employee wrong password") << 1 << "P001" << "tajne2" << false << int(K::None) << "";
    QTest::newRow("employee trailing blank") << 1 << "P001 " << "tajne1" << false << int(K::None) << "";
    QTest::newRow("dismissed employee") << 1 << "P003" << "tajne3" << false << int(K::None) << "";
    QTest::newRow("ALLOWEMPLLOGIN 2 is not 1") << 2 << "P001" << "tajne1" << false << int(K::None) << "";
    QTest::newRow("unknown") << 1 << "nikt" << "nic" << false << int(K::None) << "";
}

void TestDataSets::checkLogin()
{
    QFETCH(int, allow);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(int, kind);
    QFETCH(QString, employee);
    useDatabase(m_sample);
    TestSupport::Sql s(m_sample);
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = ? WHERE ID = 'ALLOWEMPLLOGIN'", {allow});
    LoggedEmployeeId = QStringLiteral("stale");
    QCOMPARE(myDataBase->CheckLogin(login, password), ok);
    QCOMPARE(int(myDataBase->LoginKind), kind);
    QCOMPARE(LoggedEmployeeId, employee);
    QCOMPARE(m_dialogs->seen.size(), 0);
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 0 WHERE ID = 'ALLOWEMPLLOGIN'");
}

void TestDataSets::failuresAreReportedWithPlaceCodes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("placeCode");
    const std::pair<const char *, int> ops[] = {
        {"OpenEmployees", 9001}, {"OpenScheduler", 301910}, {"ReadPlanEntitlements", 42102},
        {"ReadEmployeesOutsidePlan", 42057}, {"ReadPlanEmployees", 2142102},
        {"ReadPlanEmployee", 151753}, {"ReadChosenDays", 132034},
        {"ReadFixedDays", 92109}, {"ReadFreeDays", 41701}, {"ReadPlans", 41700},
        {"OpenDictionary", 36}, {"OpenSummary", 161627}, {"OpenDueTerms", 112058}, {"ReopenUnits", 702011},
    };
    for (const auto &[op, code] : ops)
        QTest::newRow(op) << QString::fromLatin1(op) << code;
    QTest::newRow("GetEmployeeDayList") << "GetEmployeeDayList" << 161712;
    QTest::newRow("CountEmployeeHolidays") << "CountEmployeeHolidays" << 162021;
    QTest::newRow("SaveGlobalNotes") << "SaveGlobalNotes" << 22;
    QTest::newRow("LoadGlobalNotes") << "LoadGlobalNotes" << 23;
    QTest::newRow("CheckLogin") << "CheckLogin" << 261819;
    QTest::newRow("SetPlanStatus") << "SetPlanStatus" << 161800;
}

void TestDataSets::failuresAreReportedWithPlaceCodes()
{
    QFETCH(QString, op);
    QFETCH(int, placeCode);
    useDatabase(m_empty);
    TmyDataBase &db = *myDataBase;
    const QString logBefore = TestSupport::errorLog(m_userData);
    if (op == "GetEmployeeDayList") {
        QCOMPARE(db.GetEmployeeDayList(2024, "P001", 0), QString());
    } else if (op == "CountEmployeeHolidays") {
        QCOMPARE(db.CountEmployeeHolidays(2024, "P001"), 0);
    } else if (op == "SaveGlobalNotes") {
        QVERIFY(!db.SaveGlobalNotes());
    } else if (op == "LoadGlobalNotes") {
        NoteTable[0] = {"kept", "01-01-2024", "r"};
        QVERIFY(!db.LoadGlobalNotes());
        QCOMPARE(NoteTable[0].Text, QStringLiteral("kept"));   // slots not read keep their content
    } else if (op == "CheckLogin") {
        LoggedEmployeeId = QStringLiteral("stale");
        QVERIFY(!db.CheckLogin(QString::fromUtf8(velmora::config::adminLogin),
                               QString::fromUtf8(velmora::config::adminPassword)));
        QCOMPARE(LoggedEmployeeId, QString());
    } else if (op == "SetPlanStatus") {
        QVERIFY(!db.SetPlanStatus(2024, 2));
    } else if (reads().contains(op)) {
        QStringList values;
        QVERIFY(!reads().value(op)(QString(), values));
        QCOMPARE(values, QStringList());   // a failed read gives nothing
    } else {
        fb::DataSet *ds = nullptr;
        QVERIFY(!runOpen(op, ds));
        QVERIFY(!ds->active());   // a set whose opening failed stays closed
        if (op == "ReopenUnits")
            QVERIFY(m_dialogs->seen.value(0).text.endsWith(" DBFUnits"));
    }
    QCOMPARE(m_dialogs->count("info"), 1);
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QVERIFY(m_dialogs->seen.first().text.startsWith(
        QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ")));
    QVERIFY(TestSupport::errorLog(m_userData).mid(logBefore.size()).contains(PlaceCodeText(placeCode) + "  "));
    QVERIFY(!db.DBFMySqlTransaction.active());
    QVERIFY(!db.DBFTransaction.active());
    // The existence test answers "taken" without a word.
    m_dialogs->clear();
    QVERIFY(db.RecordExists("P001", "EMPLOYEES", "IDEMPLOYEE"));
    QCOMPARE(m_dialogs->seen.size(), 0);
}

void TestDataSets::modelFollowsCursorBothWays()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    db.EmployeeQuery.SortField = QStringLiteral("IDEMPLOYEE");
    QTableView view;
    TDataSetModel *model = db.DSEmployees;
    model->setColumns({{"IDEMPLOYEE", "Nr ewid."}, {"NAME_O", "Imię i nazwisko"}, {"ACT", "Zw?"},
                       {"FILENAME", "Plik"}});
    model->attachView(&view);
    QVERIFY(db.OpenEmployees());
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Zw?"));
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("T"));          // display rule
    QCOMPARE(model->index(2, 2).data(Qt::EditRole).toString(), QStringLiteral("N"));  // stored value
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("kowalski.kxvm"));
    QCOMPARE(model->index(3, 1).data(Qt::UserRole).toString(), QStringLiteral("P004"));   // key
    QCOMPARE(view.currentIndex().row(), 0);

    // The data set moves: the grid follows.
    QVERIFY(db.LocateString(db.DBFEmployees, "IDEMPLOYEE", "P004"));
    QCOMPARE(view.currentIndex().row(), 3);
    // The user picks a row: the data set follows.
    view.selectionModel()->setCurrentIndex(model->index(1, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(db.DBFEmployees.recNo(), 1);
    QCOMPARE(db.DBFEmployees.field("IDEMPLOYEE").asString(), QStringLiteral("P002"));
    // No current row after a failed locate: the grid shows none either.
    QVERIFY(!db.LocateString(db.DBFEmployees, "IDEMPLOYEE", "P999"));
    QVERIFY(!view.currentIndex().isValid());
    // Reopening shows the latest rows and stands on the first.
    TestSupport::Sql s(m_sample);
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, ACT) VALUES ('P000', 'A', 'B', -1, 'T')");
    QVERIFY(db.OpenEmployees());
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(view.currentIndex().row(), 0);
    QCOMPARE(model->rowOfKey(QStringLiteral("P000")), 0);
    s.exec("DELETE FROM EMPLOYEES WHERE IDEMPLOYEE = 'P000'");
    db.DBFEmployees.close();
    QCOMPARE(model->rowCount(), 0);
    model->setColumns({});
}

void TestDataSets::modelFeedsComboWithKeys()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    QComboBox combo;
    db.DSUnits->attachCombo(&combo, "DESCRIPTION");
    QVERIFY(db.ReopenDataSet(db.DBFUnits));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QStringLiteral("Biuro"));
    QCOMPARE(combo.itemData(0).toInt(), 6);
    TDataSetModel::selectKey(&combo, 5);
    QCOMPARE(combo.currentText(), QStringLiteral("Kadry"));
    QCOMPARE(combo.currentData().toInt(), 5);
    // Picking an item does not move the shared data set.
    QCOMPARE(db.DBFUnits.recNo(), 0);
    TDataSetModel::selectKey(&combo, 42);
    QCOMPARE(combo.currentIndex(), -1);
}

QTEST_MAIN(TestDataSets)
#include "tst_datasets.moc"
