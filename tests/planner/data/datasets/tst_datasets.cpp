// The database module's list reads and shared operations, on real embedded
// databases made by the project's creation script.

#include "tests/support/DataModuleFixture.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/ui/uEmployeesModel.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSessionState.h"
#include "planner/ui/uTeamsModel.h"
#include "velmora_config.h"

#include <QComboBox>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <initializer_list>

namespace {

// One field of the employee rows, one text per row.
QStringList employeeColumn(const QList<TmyDataBase::TEmployeeRow> &rows, QString TmyDataBase::TEmployeeRow::*field)
{
    // The field is a pointer to a member, so one helper serves both the names and the numbers.
    // Texts are trimmed, so padding does not affect the comparisons.
    QStringList out;
    for (const TmyDataBase::TEmployeeRow &r : rows)
        out << (r.*field).trimmed();
    return out;
}

// One column of the employee list as the role gives it.
QStringList modelColumn(const TEmployeesModel &model, int column, int role = Qt::DisplayRole)
{
    // Cells are taken as they are, without trimming, because displayTexts also checks that blank
    // cells are really empty.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, column).data(role).toString();
    return out;
}

// One operation that reads rows: how many the sample database gives and
// the first row's text of a field.
struct TReadCase {
    // The name runRead uses to choose the operation; it also becomes part of the test row's name.
    const char *op;
    int rows;
    const char *field;
    // The expected text of that field in the first row, so the table checks the order of a list as
    // well as its length.
    const char *key;
};

// Each operation on the fresh database (no rows) and on the sample.
void addReadCases(std::initializer_list<TReadCase> cases)
{
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstKeyField");
    QTest::addColumn<QString>("firstKey");
    // Every case becomes two test rows, so the 18 reads give 36. On the fresh database the read
    // must succeed with zero rows, which keeps an empty answer apart from a failed one.
    for (const TReadCase &r : cases) {
        QTest::addRow("fresh %s", r.op) << false << QString::fromLatin1(r.op) << 0 << QString::fromLatin1(r.field)
                                        << QString();
        QTest::addRow("sample %s", r.op) << true << QString::fromLatin1(r.op) << r.rows
                                         << QString::fromLatin1(r.field) << QString::fromUtf8(r.key);
    }
}

} // namespace

// The tests share one TmyDataBase and three databases: the sample with rows, the fresh one with
// tables only, and one with no tables that makes each operation fail. Most follow the same path:
// useDatabase(), one call, then checks on the rows, on m_reported and on the transaction. Changes
// to the sample outlive a test, so a test that adds rows or sets a parameter puts things back.
class TestDataSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyListReads_data();
    void everyListReads();
    void employeeSortAndFilter();
    void schedulerSortAndFilterLines();
    void teamAndEmployeeFilterLines_data();
    void teamAndEmployeeFilterLines();
    void displayTexts();
    void weekdayAndStatusTexts_data();
    void weekdayAndStatusTexts();
    void listsStartInTheirFirstOrder();
    void recordExists_data();
    void recordExists();
    void notesRoundTrip();
    void notesLoadScatteredRows();
    void notesSaveAllOrNothing();
    void setPlanStatus_data();
    void setPlanStatus();
    void checkLogin_data();
    void checkLogin();
    void failuresAreReportedWithPlaceCodes_data();
    void failuresAreReportedWithPlaceCodes();
    void employeeListShowsRows();
    void modelFeedsComboWithKeys();

private:
    // Connects the shared module object to the given file unless it is connected to it already.
    void useDatabase(const QString &path);
    // The typed reads by name: each gives the named field of every row as
    // text, and the read's result.
    using TRead = std::function<TDbResult(const QString &field, QStringList &values)>;
    QMap<QString, TRead> reads();
    // Runs the read called op and turns its rows into one text per row, so a single test body can
    // check reads with different row types.
    TDbResult runRead(const QString &op, const QString &field, QStringList &texts);

    QTemporaryDir m_dir;
    // The folder of the error log. Tests compare the log before and after a failure to show that
    // the data layer wrote nothing.
    QString m_userData;
    QString m_fresh;
    QString m_sample;
    QString m_empty;    // a database without any table
    // Collects failures for as long as the test object lives; init() empties it, so each test row
    // counts only its own.
    TestSupport::ReportedFailures m_reported;
};

void TestDataSets::initTestCase()
{
    TestSupport::usePrivateFirebird();
    QVERIFY(m_dir.isValid());
    m_userData = TestSupport::makeUserData(m_dir);
    SetDateSeparator(QLatin1Char('-'));
    myDataBase = new TmyDataBase;

    m_fresh = m_dir.path() + QStringLiteral("/fresh.fdb");
    m_sample = m_dir.path() + QStringLiteral("/sample.fdb");
    QString error;
    QVERIFY2(TestSupport::createDatabase(m_fresh, &error), qPrintable(error));
    QVERIFY2(TestSupport::createDatabase(m_sample, &error), qPrintable(error));
    // Only the sample is filled; the fresh database stays as the script made it.
    TestSupport::fillSample(m_sample);
    m_empty = m_dir.path() + QStringLiteral("/empty.fdb");
    {
        // A separate connection creates the file and detaches, so the shared object can connect to
        // it later.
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
}

void TestDataSets::init()
{
    // This is the only state reset between tests. The connection, NoteTable, LoggedEmployeeId and
    // the sample's rows carry over.
    m_reported.clear();
}

void TestDataSets::useDatabase(const QString &path)
{
    // Most test rows use the database that is already open, so the reconnect happens only when the
    // path changes.
    if (myDataBase->FBDataBase.connected() && myDataBase->FBDataBase.databaseName() == path)
        return;
    QVERIFY(myDataBase->ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
}

// Builds the table of typed reads anew for each call. The entries hold a reference to the current
// *myDataBase, so they must not be kept after it is deleted.
QMap<QString, TestDataSets::TRead> TestDataSets::reads()
{
    TmyDataBase &db = *myDataBase;
    // Each read's rows as texts: days as numbers, employees by key or name.
    const auto days = [](const QList<int> &list, QStringList &values) {
        for (int d : list)
            values << QString::number(d);
    };
    // A generic lambda, because the entitlement, choice and summary rows are different types that
    // share the members IdEmployee and Employee. A field other than IDEMPLOYEE gives the
    // employee's text.
    const auto employees = [](const auto &rows, const QString &field, QStringList &values) {
        for (const auto &r : rows)
            values << (field == "IDEMPLOYEE" ? r.IdEmployee : r.Employee);
    };
    // Each list starts with a stale row: what a read leaves in it is what it read.
    const auto dayRead = [days](std::function<TDbResult(QList<int> &)> read) {
        return [read, days](const QString &, QStringList &values) {
            // The -1 would appear among the texts if a read failed to clear the list, so both the
            // zero-row cases and the failure cases catch it.
            QList<int> list{-1};
            const TDbResult r = read(list);
            days(list, values);
            return r;
        };
    };
    const auto employeeRead = [employees](auto stale, auto read) {
        return [stale, read, employees](const QString &field, QStringList &values) {
            // The captured stale list is const inside the lambda. Copying it gives the read a list
            // it may change and lets the same entry run again from the same start.
            auto rows = stale;
            const TDbResult r = read(rows);
            employees(rows, field, values);
            return r;
        };
    };
    // The double braces make a list with one default row, not an empty list.
    const QList<TmyDataBase::TPlanEntitlementRow> staleEntitlements{{}};
    const QList<TEmployeeChoice> staleChoices{{}};
    // One helper covers two table entries: team 0 with a blank employee means no filter, while
    // team 5 with P001 narrows the summary to a single row.
    const auto summaryRead = [&db, employees](int team, const QString &employee) {
        return [&db, employees, team, employee](const QString &field, QStringList &values) {
            QList<TmyDataBase::TSummaryRow> rows;
            const TDbResult r = db.ReadSummary({2024, team, employee}, rows);
            employees(rows, field, values);
            return r;
        };
    };
    return {
        {"ReadPlanEmployee", [&db](const QString &field, QStringList &values) {
             // Starts with a value present, so a year without that employee must reset it. On the
             // fresh database this gives zero texts, which the table counts as zero rows.
             std::optional<TmyDataBase::TPlanEmployee> r = TmyDataBase::TPlanEmployee{};
             const TDbResult read = db.ReadPlanEmployee(2024, QStringLiteral("P001"), r);
             if (r) {
                 const QHash<QString, QString> f{{"NAME", r->Name}, {"SURNAME", r->Surname}, {"EMPLOYEE", r->Employee},
                                                 {"LASTYEARDAYS", QString::number(r->LastYearDays)},
                                                 {"THISYEARDAYS", QString::number(r->ThisYearDays)},
                                                 {"CHECKSUM", QString::number(r->CheckSum)}};
                 // A field name missing from the hash gives an empty text, so a misspelt name in
                 // the table fails the comparison on the sample.
                 values << f.value(field);
             }
             return read;
         }},
        {"ReadChosenDays", dayRead([&db](QList<int> &d) { return db.ReadChosenDays(2024, QStringLiteral("P001"), d); })},
        {"ReadFixedDays", dayRead([&db](QList<int> &d) { return db.ReadFixedDays(2024, QStringLiteral("P001"), d); })},
        {"ReadFreeDays", dayRead([&db](QList<int> &d) { return db.ReadFreeDays(2024, d); })},
        {"ReadPlanEntitlements",
         employeeRead(staleEntitlements, [&db](auto &rows) { return db.ReadPlanEntitlements(2024, 0, rows); })},
        {"ReadPlanEntitlementsTeam",
         employeeRead(staleEntitlements, [&db](auto &rows) { return db.ReadPlanEntitlements(2024, 5, rows); })},
        {"ReadEmployeesOutsidePlan",
         employeeRead(staleChoices, [&db](auto &rows) { return db.ReadEmployeesOutsidePlan(2024, 0, rows); })},
        {"ReadPlanEmployees", employeeRead(staleChoices, [&db](auto &rows) { return db.ReadPlanEmployees(2024, rows); })},
        {"ReadEmployeeChoices", employeeRead(staleChoices, [&db](auto &rows) { return db.ReadEmployeeChoices(rows); })},
        {"ReadSummary", summaryRead(0, QStringLiteral("  "))},
        {"ReadSummaryTeamEmployee", summaryRead(5, QStringLiteral("P001"))},
        {"ReadPlans", [&db](const QString &field, QStringList &values) {
             QList<TmyDataBase::TPlanRow> plans{{}};
             const TDbResult r = db.ReadPlans(plans);
             // The row has no plan name of its own here: for PLANNAME the text is built from the
             // year, so 2024 gives "Plan urlopowy na rok 2024".
             for (const TmyDataBase::TPlanRow &p : std::as_const(plans))
                 values << (field == "IDYEAR" ? QString::number(p.Year)
                            : field == "STATUS" ? QString::number(p.Status)
                            : field == "PLANDIR" ? p.PlanDir
                                                 : QStringLiteral("Plan urlopowy na rok ") + QString::number(p.Year));
             return r;
         }},
    };
}

// The lists read as values: whether the read succeeded, and each row's
// text of the field the table names.
TDbResult TestDataSets::runRead(const QString &op, const QString &field, QStringList &texts)
{
    TmyDataBase &db = *myDataBase;
    texts.clear();
    // The result starts as a failure, so a name that matches none of the branches is noticed
    // instead of passing as an empty list.
    TDbResult read = TDbResult::Failed(QStringLiteral("no such read: ") + op, 0);
    if (op == "ReadTerms" || op == "ReadDueTerms") {
        QList<TTermRow> rows;
        // ReadDueTerms takes the upper day first and the lower day second, both as numbers in the
        // form yyyymmdd.
        read = op == "ReadTerms" ? db.ReadTerms({}, rows) : db.ReadDueTerms(20240131, 20240101, rows);
        for (const TTermRow &r : std::as_const(rows))
            texts << (field == "IDTERM"      ? QString::number(r.Term.IdTerm)
                      : field == "DATESINCE" ? QString::number(r.Term.DateSince)
                      : field == "CLASSNAME" ? r.ClassName
                                             : r.Employee);
    } else if (op == "ReadDictionary" || op == "ReadTermKinds") {
        QList<TDictionaryEntry> rows;
        read = op == "ReadDictionary" ? db.ReadDictionary("ZESPO", rows) : db.ReadTermKinds(rows);
        for (const TDictionaryEntry &e : std::as_const(rows))
            texts << (field == "IDDICTIONARY" ? QString::number(e.IdDictionary) : e.Description);
    } else if (op == "ReadEmployees") {
        QList<TmyDataBase::TEmployeeRow> rows;
        read = db.ReadEmployees({}, rows);
        // Two fields can be asked for here: IDEMPLOYEE, and for any other name the full name
        // NameO.
        texts = employeeColumn(rows, field == "IDEMPLOYEE" ? &TmyDataBase::TEmployeeRow::IdEmployee
                                                           : &TmyDataBase::TEmployeeRow::NameO);
    } else if (op == "ReadTeams") {
        QList<TmyDataBase::TTeamRow> teams;
        read = db.ReadTeams(teams);
        for (const TmyDataBase::TTeamRow &t : std::as_const(teams))
            texts << (field == "IDDICTIONARY" ? QString::number(t.Id) : t.Name);
    } else if (reads().contains(op)) {
        // Operations without a branch above are looked up in the table of typed reads, where the
        // lambda both runs the read and fills the texts.
        read = reads().value(op)(field, texts);
    }
    return read;
}

void TestDataSets::everyListReads_data()
{
    addReadCases({
        {"ReadTerms", 3, "IDTERM", "1"},
        {"ReadDictionary", 2, "DESCRIPTION", "Biuro"},
        {"ReadDueTerms", 2, "DATESINCE", "20240115"},
        {"ReadTermKinds", 2, "IDDICTIONARY", "7"},
        {"ReadEmployeeChoices", 5, "EMPLOYEE", "Adamska Ewa (P004)"},
        {"ReadEmployees", 5, "NAME_O", "Anna Nowak"},
        {"ReadTeams", 2, "DESCRIPTION", "Biuro"},
        {"ReadPlanEntitlements", 3, "EMPLOYEE", "Jan Kowalski (P001)"},
        {"ReadPlanEntitlementsTeam", 2, "IDEMPLOYEE", "P001"},
        {"ReadSummary", 3, "EMPLOYEE", "Jan Kowalski (P001)"},
        {"ReadSummaryTeamEmployee", 1, "IDEMPLOYEE", "P001"},
        {"ReadEmployeesOutsidePlan", 1, "IDEMPLOYEE", "P004"},
        {"ReadPlanEmployees", 3, "IDEMPLOYEE", "P001"},
        {"ReadPlanEmployee", 1, "THISYEARDAYS", "26"},
        {"ReadChosenDays", 3, "SELECTEDDAY", "20240105"},
        {"ReadFixedDays", 1, "SELECTEDDAY", "20240210"},
        {"ReadFreeDays", 3, "FREEDAY", "20240101"},
        {"ReadPlans", 3, "PLANNAME", "Plan urlopowy na rok 2024"},
    });
}

void TestDataSets::everyListReads()
{
    QFETCH(bool, sample);
    QFETCH(QString, op);
    QFETCH(int, rows);
    QFETCH(QString, firstKeyField);
    QFETCH(QString, firstKey);
    useDatabase(sample ? m_sample : m_fresh);
    QStringList texts;
    const TDbResult read = runRead(op, firstKeyField, texts);
    // The result is checked before the rows, so a failed read shows its own message instead of a
    // wrong count.
    QVERIFY2(read.IsDone(), qPrintable(read.Message()));
    QVERIFY(m_reported.isEmpty());
    QCOMPARE(texts.size(), rows);
    if (rows > 0)
        QCOMPARE(texts.first().trimmed(), firstKey);
    // A read has to end the transaction it used, with or without rows, or the next operation would
    // start inside it.
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

void TestDataSets::employeeSortAndFilter()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    // A default query is used first on purpose: the next checks fix its starting order, and the
    // names it gives are the reference for the rest of the test.
    TmyDataBase::TEmployeeListQuery q;
    QList<TmyDataBase::TEmployeeRow> rows;
    QCOMPARE(q.SortField, QStringLiteral("NAME_O"));
    QVERIFY(q.SortAsc);
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    const QStringList asc = employeeColumn(rows, &TmyDataBase::TEmployeeRow::NameO);
    QCOMPARE(asc.first(), QStringLiteral("Anna Nowak"));

    q.SortAsc = false;
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    QStringList desc = employeeColumn(rows, &TmyDataBase::TEmployeeRow::NameO);
    // The descending list turned round must equal the ascending one. This works because the five
    // names differ; equal names could come in either order.
    std::reverse(desc.begin(), desc.end());
    QCOMPARE(desc, asc);

    q.SortField = QStringLiteral("IDEMPLOYEE");
    q.SortAsc = true;
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    QCOMPARE(employeeColumn(rows, &TmyDataBase::TEmployeeRow::IdEmployee),
             QStringList({"P001", "P002", "P003", "P004", "P005"}));

    // The filter is part of every read.
    q.EmployedOnly = true;
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    // P003 and P005 are dismissed, so three of the five rows remain, still in the order of their
    // numbers.
    QCOMPARE(employeeColumn(rows, &TmyDataBase::TEmployeeRow::IdEmployee), QStringList({"P001", "P002", "P004"}));
    q.EmployedOnly = false;
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    // The same query object is used again, so clearing the flag must bring back all five rows.
    QCOMPARE(rows.size(), 5);
    // The team's name comes with the row.
    QCOMPARE(rows.first().UnitName, QStringLiteral("Kadry"));

    // An order by a name the list does not have is by name, never the text.
    q.SortField = QStringLiteral("SURNAME; DELETE FROM EMPLOYEES");
    QVERIFY(db.ReadEmployees(q, rows).IsDone());
    // The expected order equals the very first read: an unknown sort name falls back to NAME_O and
    // keeps the requested direction, here ascending.
    QCOMPARE(employeeColumn(rows, &TmyDataBase::TEmployeeRow::NameO), asc);
    QVERIFY(m_reported.isEmpty());
}

void TestDataSets::schedulerSortAndFilterLines()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    TmyDataBase::TTermFilter filter;
    QList<TTermRow> rows;
    // Captures rows by reference, so each call shows the result of the latest read.
    auto field = [&rows](const char *name) {
        QStringList out;
        for (const TTermRow &r : std::as_const(rows))
            out << (QLatin1String(name) == QLatin1String("IDTERM") ? QString::number(r.Term.IdTerm)
                    : QLatin1String(name) == QLatin1String("CLASSNAME") ? r.ClassName
                                                                       : r.Employee);
        return out;
    };
    QVERIFY(db.ReadTerms(filter, rows).IsDone());
    QCOMPARE(filter.SortField, QStringLiteral("DATESINCE"));
    // Terms come by date and not by number, which is why 3 stands before 2.
    QCOMPARE(field("IDTERM"), QStringList({"1", "3", "2"}));
    filter.SortAsc = false;
    QVERIFY(db.ReadTerms(filter, rows).IsDone());
    QCOMPARE(field("IDTERM"), QStringList({"2", "3", "1"}));
    // A sort column outside the grid's list is never pasted: date order.
    filter.SortField = QStringLiteral("IDTERM; DROP TABLE SCHEDULER");
    QVERIFY(db.ReadTerms(filter, rows).IsDone());
    // SortAsc is still false, so the fallback to date order runs descending and gives the same 2,
    // 3, 1 as the read before.
    QCOMPARE(field("IDTERM"), QStringList({"2", "3", "1"}));
    filter.SortField = QStringLiteral("CLASSNAME");
    filter.SortAsc = true;
    filter.ActiveOnly = true;
    QVERIFY(db.ReadTerms(filter, rows).IsDone());
    QCOMPARE(field("CLASSNAME"), QStringList({"Badania", "Badania"}));
    QStringList who = field("EMPLOYEE");
    // Both remaining terms have the same class name, so their order under this sort is not fixed;
    // the names are sorted before they are compared.
    who.sort();
    QCOMPARE(who, QStringList({"Kowalski Jan (P001)", "Nowak Anna (P002)"}));
    QVERIFY(m_reported.isEmpty());
}

void TestDataSets::teamAndEmployeeFilterLines_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("settings all") << "settings" << 0 << "" << QStringList{"P001", "P002", "P003"};
    QTest::newRow("settings team 5") << "settings" << 5 << "" << QStringList{"P001", "P003"};
    // A negative team works like 0 and sets no team filter, so all three employees of the plan
    // come back.
    QTest::newRow("settings team -1") << "settings" << -1 << "" << QStringList{"P001", "P002", "P003"};
    QTest::newRow("outside all") << "outside" << 0 << "" << QStringList{"P004"};
    QTest::newRow("outside team 6") << "outside" << 6 << "" << QStringList{};
    // An employee made only of blanks sets no filter either.
    QTest::newRow("summary blanks") << "summary" << 0 << "   " << QStringList{"P001", "P002", "P003"};
    QTest::newRow("summary one") << "summary" << 0 << "P002" << QStringList{"P002"};
    QTest::newRow("summary team") << "summary" << 6 << "" << QStringList{"P002"};
    // The two filters apply together: P001 is in team 5, so asking for team 6 and P001 finds no
    // one.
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
    // The two reads return different row types, so each fills the same list of numbers and the
    // checks are written once.
    if (set == "settings" || set == "outside") {
        TDbResult done;
        QStringList read;
        if (set == "settings") {
            QList<TmyDataBase::TPlanEntitlementRow> rows;
            done = db.ReadPlanEntitlements(2024, team, rows);
            for (const TmyDataBase::TPlanEntitlementRow &r : std::as_const(rows))
                read << r.IdEmployee.trimmed();
        } else {
            QList<TEmployeeChoice> rows;
            done = db.ReadEmployeesOutsidePlan(2024, team, rows);
            for (const TEmployeeChoice &r : std::as_const(rows))
                read << r.IdEmployee.trimmed();
        }
        QVERIFY(done.IsDone());
        // Compares order as well as content, so these lists must come by employee number.
        QCOMPARE(read, ids);
    } else {
        QList<TmyDataBase::TSummaryRow> rows;
        QVERIFY(db.ReadSummary({2024, team, employee}, rows).IsDone());
        QStringList read;
        for (const TmyDataBase::TSummaryRow &r : std::as_const(rows))
            read << r.IdEmployee.trimmed();
        QCOMPARE(read, ids);
    }
    QVERIFY(m_reported.isEmpty());
}

void TestDataSets::displayTexts()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    TEmployeesModel employees;
    // Sorted by number, ascending, with dismissed employees included, so model rows 0 to 4 are
    // P001 to P005 in the lists below.
    QVERIFY(employees.Reload({QStringLiteral("IDEMPLOYEE"), true, false}));
    // Dismissed ('N') shows "T" in the "Zw?" column; employed shows blank.
    QCOMPARE(modelColumn(employees, TEmployeesModel::ColAct), QStringList({"", "", "T", "", "T"}));
    // The file column shows the stored name with .kxvm added: "kowalski" gives "kowalski.kxvm". An
    // employee without a file name gets an empty cell, not a bare extension.
    QCOMPARE(modelColumn(employees, TEmployeesModel::ColFile),
             QStringList({"kowalski.kxvm", "", "zielinski.kxvm", "adamska.kxvm", ""}));
    QCOMPARE(employees.index(0, TEmployeesModel::ColAct).data(Qt::EditRole).toString(),
             QStringLiteral("T"));   // stored value unchanged
    QCOMPARE(modelColumn(employees, TEmployeesModel::ColUnit),
             QStringList({"Kadry", "Biuro", "Kadry", "Kadry", "Biuro"}));
    // Row 2 is P003. Its last letters check that Polish characters survive the trip through the
    // database.
    QCOMPARE(employees.Rows()[2].Surname, QStringLiteral("Zieliński"));


    QList<int> days;
    QVERIFY(db.ReadFreeDays(2024, days).IsDone());
    QStringList freeDays;
    for (int day : std::as_const(days))
        freeDays << TmyDataBase::FreeDayText(day);
    // The weekday is worked out from the day number: 20240101 was a Monday, so the text is
    // "01-01-2024 Pn".
    QCOMPARE(freeDays,
             QStringList({"01-01-2024 Pn", "01-05-2024 Śr", "06-05-2024 Pn"}));

    QList<TmyDataBase::TPlanRow> plans;
    QVERIFY(db.ReadPlans(plans).IsDone());
    QStringList statuses;
    for (const TmyDataBase::TPlanRow &p : std::as_const(plans))
        statuses << TmyDataBase::PlanStatusText(p.Status);
    QCOMPARE(statuses,
             QStringList({"Utworzony, dodaj pracowników", "Wczytano wypełnione plany", "Grafik zatwierdzony"}));

    QList<TTermRow> due;
    auto dueTexts = [&due](bool dates) {
        QStringList out;
        for (const TTermRow &r : std::as_const(due))
            out << (dates ? IntDateToText(r.Term.DateSince, true) : r.Employee);
        return out;
    };
    QVERIFY(db.ReadDueTerms(20240131, 20240101, due).IsDone());
    // Due terms come with the latest first, so the 15th stands before the 10th.
    QCOMPARE(dueTexts(true), QStringList({"15-01-2024", "10-01-2024"}));
    QCOMPARE(dueTexts(false), QStringList({"Nowak Anna (P002)", "Kowalski Jan (P001)"}));
    // The lower bound is exclusive, the upper inclusive.
    QVERIFY(db.ReadDueTerms(20240115, 20240110, due).IsDone());
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.value(0).Term.DateSince, 20240115);
}

// One column of numbers serves two functions. Small values are plan statuses and large ones are
// days in the form yyyymmdd; the text that does not apply is left empty.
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
    // The first number past the known statuses gives an empty text, just as 0 and negative numbers
    // do.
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
    // 100 separates the two kinds of value: 7 goes to PlanStatusText, and 20240506 goes to
    // FreeDayText.
    if (value > 100)
        QCOMPARE(TmyDataBase::FreeDayText(value), freeDay);
    else
        QCOMPARE(TmyDataBase::PlanStatusText(value), status);
    // Zero and negative values are tried as days too, since FreeDayText must give an empty text
    // for them instead of a made-up date.
    if (value < 1)
        QCOMPARE(TmyDataBase::FreeDayText(value), QString());
}

// Checks the defaults in the query types themselves, without a database, because callers that pass
// {} rely on them.
void TestDataSets::listsStartInTheirFirstOrder()
{
    // The employee list starts unfiltered, by name, ascending.
    const TmyDataBase::TEmployeeListQuery employees;
    QVERIFY(!employees.EmployedOnly);
    QCOMPARE(employees.SortField, QStringLiteral("NAME_O"));
    QVERIFY(employees.SortAsc);
    // The deadline list starts by date, ascending, all of them.
    const TmyDataBase::TTermFilter terms;
    QVERIFY(!terms.ActiveOnly);
    QCOMPARE(terms.SortField, QStringLiteral("DATESINCE"));
    QVERIFY(terms.SortAsc);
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
    // The quotes are part of the value looked for. They must not end the text in the statement, so
    // no file name matches and the answer is false.
    QTest::newRow("quote in value") << "x' OR '1'='1" << "EMPLOYEES" << "FILENAME" << false;
    // When the question cannot be put, here for lack of the table, the answer is true, so a caller
    // choosing a new number does not treat it as free.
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
    QVERIFY(m_reported.isEmpty());   // silent, also when the database fails
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

void TestDataSets::notesRoundTrip()
{
    useDatabase(m_sample);
    TmyDataBase &db = *myDataBase;
    // Mixes filled and blank slots. Slot 3 has no text but the date 04-03-2024; slot 2 has the
    // text "Notatka 2" but only the blank date mask. The day is n % 28 + 1, which stays within 1
    // to 28.
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {n % 3 ? QStringLiteral("Notatka %1 źdźbło").arg(n) : QString(),
                            n % 2 ? QStringLiteral("%1-03-2024").arg(n % 28 + 1, 2, 10, QLatin1Char('0'))
                                  : QStringLiteral("  -  -    "),
                            QStringLiteral("r%1").arg(n)};
    QVERIFY(db.SaveGlobalNotes().IsDone());
    TestSupport::Sql s(m_sample);
    // Blank slots are saved as well, so there are 30 rows numbered 1 to 30 and a slot keeps its
    // place.
    QCOMPARE(s.value("SELECT COUNT(*), MIN(IDNOTE), MAX(IDNOTE) FROM GLOBALNOTES"), QStringLiteral("30|1|30"));
    TGlobalNote saved[NoteSlotCount];
    std::copy(std::begin(NoteTable), std::end(NoteTable), std::begin(saved));
    // Every slot is overwritten before loading, so a slot saved with an empty text has to be
    // emptied by the load and cannot pass by being skipped.
    for (auto &n : NoteTable)
        n = {"x", "y", "z"};
    QVERIFY(db.LoadGlobalNotes().IsDone());
    for (int n = 0; n < NoteSlotCount; ++n) {
        QCOMPARE(NoteTable[n].Text, saved[n].Text);
        QCOMPARE(NoteTable[n].Date, saved[n].Date);
        QCOMPARE(NoteTable[n].Reserved, saved[n].Reserved);
    }
    QVERIFY(m_reported.isEmpty());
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
    // Old content in every slot shows whether the load also clears the slots for which there is no
    // row.
    for (auto &n : NoteTable)
        n = {"old", "old", "old"};
    QVERIFY(myDataBase->LoadGlobalNotes().IsDone());
    QList<int> sorted(std::begin(ids), std::end(ids));
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the numbers begin 2, 3, 5 and end 40, 99, so slot 0 holds "note 2" and slot 11 holds
    // "note 99".
    for (int k = 0; k < 12; ++k)
        QCOMPARE(NoteTable[k].Text, QStringLiteral("note %1").arg(sorted[k]));
    for (int k = 12; k < NoteSlotCount; ++k) {
        QCOMPARE(NoteTable[k].Text, QString());
        QCOMPARE(NoteTable[k].Date, QString());
        QCOMPARE(NoteTable[k].Reserved, QString());
    }
    // Written back, the slots become IDNOTE 1..30.
    QVERIFY(myDataBase->SaveGlobalNotes().IsDone());
    QCOMPARE(s.rows("SELECT IDNOTE FROM GLOBALNOTES WHERE DESCRIPTION <> '' ORDER BY IDNOTE").join(','),
             QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    // "note 99" was in slot 11, so after saving it has number 12 instead of 99.
    QCOMPARE(s.value("SELECT DESCRIPTION FROM GLOBALNOTES WHERE IDNOTE = 12"), QStringLiteral("note 99"));
}

void TestDataSets::notesSaveAllOrNothing()
{
    useDatabase(m_sample);
    // The first save puts a known set in the table, so what is left after the failed save can be
    // recognised by its text.
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {QStringLiteral("stored %1").arg(n), QString(), QString()};
    QVERIFY(myDataBase->SaveGlobalNotes().IsDone());
    for (int n = 1; n <= NoteSlotCount; ++n)
        NoteTable[n - 1] = {QStringLiteral("changed %1").arg(n), QString(), QString()};
    // The text has 11 characters where a date such as 01-01-2024 has 10. Placing it in the last
    // slot lets the other 29 inserts go through first, so there is work to undo.
    NoteTable[29].Date = QStringLiteral("01-01-20245");   // longer than the column: the last insert fails
    const QString logBefore = TestSupport::errorLog(m_userData);
    const TDbResult save = myDataBase->SaveGlobalNotes();
    QVERIFY(save.IsFailed());
    QCOMPARE(save.PlaceCode(), 22);
    QVERIFY2(save.Message().contains(QStringLiteral("string right truncation")), qPrintable(save.Message()));
    QCOMPARE(m_reported.placeCodes(), QList<int>{22});
    // The failure reaches the reporter, but the log must be the same as before the call.
    QCOMPARE(TestSupport::errorLog(m_userData), logBefore);
    TestSupport::Sql s(m_sample);
    // All 30 old rows are back, so the removal of the old notes was undone together with the new
    // inserts.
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
    // Asking for 2 on a plan that is already past 2 gives 6 instead, for the stored values 3 to 6.
    // Other requests are stored as asked, even backwards, as 5 to 3 shows.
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
    // Removes a 2021 row that a failed earlier test row may have left, since the delete at the end
    // is skipped when a check fails.
    s.exec("DELETE FROM HOLIDAYPLANS WHERE IDYEAR = 2021");
    s.exec("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2021, ?, '')", {stored});
    QVERIFY(myDataBase->SetPlanStatus(2021, requested).IsDone());
    QCOMPARE(s.value("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR = 2021").toInt(), result);
    // A missing plan row reads as 0: nothing to update, nothing created.
    QVERIFY(myDataBase->SetPlanStatus(2099, requested).IsDone());
    QCOMPARE(s.value("SELECT COUNT(*) FROM HOLIDAYPLANS WHERE IDYEAR = 2099"), QStringLiteral("0"));
    // Only the plan of the given year may change; the sample's 2024 plan keeps its status 1.
    QCOMPARE(s.value("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR = 2024"), QStringLiteral("1"));
    s.exec("DELETE FROM HOLIDAYPLANS WHERE IDYEAR = 2021");
    QVERIFY(m_reported.isEmpty());
}

void TestDataSets::checkLogin_data()
{
    // The built-in accounts are taken from the configuration, so the table keeps working when
    // those values change.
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
    // The built-in logins are tested with ALLOWEMPLLOGIN at 0, which shows that they do not depend
    // on that setting.
    QTest::newRow("administrator") << 0 << admin << adminPwd << true << int(K::Administrator) << "";
    QTest::newRow("administrator wrong password") << 0 << admin << adminPwd + "x" << false << int(K::None) << "";
    // Logins must match exactly: a trailing blank or another letter case is refused, for the
    // built-in names as well as for employee numbers with a blank added.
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
    // The setting is on, and yet an employee marked as dismissed is refused.
    QTest::newRow("dismissed employee") << 1 << "P003" << "tajne3" << false << int(K::None) << "";
    // Only the value 1 turns employee logins on; another non-zero number does not.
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
    // The parameter is written through a separate connection before the login, so CheckLogin has
    // to read the present value from the database.
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = ? WHERE ID = 'ALLOWEMPLLOGIN'", {allow});
    // The stale value shows that each call sets the number anew: empty for a refused login and for
    // the built-in accounts, the employee's number otherwise.
    LoggedEmployeeId = QStringLiteral("stale");
    QCOMPARE(myDataBase->CheckLogin(login, password), ok);
    // The kind is checked on refusals too, because an earlier success on the same object must not
    // leave its kind behind.
    QCOMPARE(int(myDataBase->LoginKind), kind);
    QCOMPARE(LoggedEmployeeId, employee);
    QVERIFY(m_reported.isEmpty());
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 0 WHERE ID = 'ALLOWEMPLLOGIN'");
}

void TestDataSets::failuresAreReportedWithPlaceCodes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("placeCode");
    // The place code tells which operation failed. ReadTeams, ReadTermKinds and
    // ReadEmployeeChoices share 702011, so for these three the test also checks the end of the
    // message.
    const std::pair<const char *, int> ops[] = {
        {"ReadEmployees", 9001}, {"ReadTerms", 301910}, {"ReadPlanEntitlements", 42102},
        {"ReadEmployeesOutsidePlan", 42057}, {"ReadPlanEmployees", 2142102},
        {"ReadPlanEmployee", 151753}, {"ReadChosenDays", 132034},
        {"ReadFixedDays", 92109}, {"ReadFreeDays", 41701}, {"ReadPlans", 41700},
        {"ReadDictionary", 36}, {"ReadSummary", 161627}, {"ReadDueTerms", 112058}, {"ReadTeams", 702011},
        {"ReadTermKinds", 702011}, {"ReadEmployeeChoices", 702011},
    };
    for (const auto &[op, code] : ops)
        QTest::newRow(op) << QString::fromLatin1(op) << code;
    QTest::newRow("SaveGlobalNotes") << "SaveGlobalNotes" << 22;
    QTest::newRow("LoadGlobalNotes") << "LoadGlobalNotes" << 23;
    QTest::newRow("CheckLogin") << "CheckLogin" << 261819;
    QTest::newRow("SetPlanStatus") << "SetPlanStatus" << 161800;
}

void TestDataSets::failuresAreReportedWithPlaceCodes()
{
    QFETCH(QString, op);
    QFETCH(int, placeCode);
    // This database has no tables, so the first statement of each operation fails on the server.
    useDatabase(m_empty);
    TmyDataBase &db = *myDataBase;
    const QString logBefore = TestSupport::errorLog(m_userData);
    // What the operation gave; CheckLogin answers only yes or no.
    std::optional<TDbResult> result;
    if (op == "SaveGlobalNotes") {
        result = db.SaveGlobalNotes();
    } else if (op == "LoadGlobalNotes") {
        NoteTable[0] = {"kept", "01-01-2024", "r"};
        result = db.LoadGlobalNotes();
        QCOMPARE(NoteTable[0].Text, QStringLiteral("kept"));   // slots not read keep their content
    } else if (op == "CheckLogin") {
        LoggedEmployeeId = QStringLiteral("stale");
        // Even the administrator with the right password is refused when the database cannot be
        // read, and the stale employee number is cleared.
        QVERIFY(!db.CheckLogin(QString::fromUtf8(velmora::config::adminLogin),
                               QString::fromUtf8(velmora::config::adminPassword)));
        QCOMPARE(LoggedEmployeeId, QString());
    } else if (op == "SetPlanStatus") {
        result = db.SetPlanStatus(2024, 2);
    } else if (op == "ReadEmployees") {
        // Starts with one default row, so the emptiness check below proves that a failed read
        // clears the list.
        QList<TmyDataBase::TEmployeeRow> rows{{}};
        result = db.ReadEmployees({}, rows);
        QVERIFY(rows.isEmpty());
    } else if (op == "ReadTeams") {
        QList<TmyDataBase::TTeamRow> teams{{5, "stale"}};
        result = db.ReadTeams(teams);
        QVERIFY(teams.isEmpty());
        // The error text ends with the data set's name, which tells this read from the others that
        // share its place code.
        QVERIFY2(result->Message().endsWith(" DBFUnits"), qPrintable(result->Message()));
    } else {
        QStringList texts;
        // The field name can stay empty because no row should come back to be turned into text.
        result = runRead(op, QString(), texts);
        QVERIFY(texts.isEmpty());   // a failed read gives no rows
        // The deadline dialog's look-ups keep their old names in the error text.
        const QString oldName = op == "ReadTermKinds"         ? QStringLiteral(" DBFTermClass")
                                : op == "ReadEmployeeChoices" ? QStringLiteral(" DBFEmployeesPrompt")
                                                              : QString();
        if (!oldName.isEmpty())
            QVERIFY2(result->Message().endsWith(oldName), qPrintable(result->Message()));
    }
    // Reported once with the place code, as an unexpected server error, the
    // same failure the operation gave back; the data layer logs nothing itself.
    QCOMPARE(m_reported.placeCodes(), QList<int>{placeCode});
    const TDbResult &reported = m_reported.seen().first();
    QVERIFY(reported.IsFailed());
    QVERIFY(reported.Unexpected());
    QVERIFY(!reported.Message().isEmpty());
    if (result) {
        QVERIFY(result->IsFailed());
        QCOMPARE(result->PlaceCode(), placeCode);
        QCOMPARE(result->Message(), reported.Message());
    }
    QCOMPARE(TestSupport::errorLog(m_userData), logBefore);
    // Both transactions are checked, because a failed operation has to close whichever one it
    // opened.
    QVERIFY(!db.DBFMySqlTransaction.active());
    QVERIFY(!db.DBFTransaction.active());
    // The existence test answers "taken" without a word.
    m_reported.clear();
    // The list was emptied just before, so a report made by this call cannot be hidden among those
    // of the operation above.
    QVERIFY(db.RecordExists("P001", "EMPLOYEES", "IDEMPLOYEE"));
    QVERIFY(m_reported.isEmpty());
}

void TestDataSets::employeeListShowsRows()
{
    useDatabase(m_sample);
    TEmployeesModel model;
    QTableView view;
    view.setModel(&model);
    QVERIFY(model.Reload({QStringLiteral("IDEMPLOYEE"), true, false}));
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(TEmployeesModel::ColAct, Qt::Horizontal).toString(), QStringLiteral("Zw?"));
    QCOMPARE(model.index(2, TEmployeesModel::ColAct).data().toString(), QStringLiteral("T"));          // shown
    QCOMPARE(model.index(2, TEmployeesModel::ColAct).data(Qt::EditRole).toString(), QStringLiteral("N"));  // stored
    QCOMPARE(model.index(0, TEmployeesModel::ColFile).data().toString(), QStringLiteral("kowalski.kxvm"));
    // The key is asked for on the name column, so a row's key does not have to be read from the
    // column that shows it.
    QCOMPARE(model.index(3, TEmployeesModel::ColName).data(Qt::UserRole).toString(), QStringLiteral("P004"));   // key
    QCOMPARE(model.rowOfKey(QStringLiteral("P999")), -1);
    // Reading again shows the latest rows.
    TestSupport::Sql s(m_sample);
    // P000 sorts ahead of P001, so the new row must come first. Its team number is -1, which must
    // be read back as NoTeam, and a missing team must not drop the row from the list.
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, ACT) VALUES ('P000', 'A', 'B', -1, 'T')");
    QVERIFY(model.Reload({QStringLiteral("IDEMPLOYEE"), true, false}));
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.rowOfKey(QStringLiteral("P000")), 0);
    QCOMPARE(model.Rows().first().IdDicUnit, TEmployeeRecord::NoTeam);
    // Takes the extra employee out again, because the sample is shared and other tests count five.
    s.exec("DELETE FROM EMPLOYEES WHERE IDEMPLOYEE = 'P000'");
}

void TestDataSets::modelFeedsComboWithKeys()
{
    useDatabase(m_sample);
    QComboBox combo;
    TTeamsModel teams;
    // The combo is attached while the model is still empty, so its items have to arrive with
    // Reload().
    teams.Attach(&combo);
    QVERIFY(teams.Reload());
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QStringLiteral("Biuro"));
    QCOMPARE(combo.itemData(0).toInt(), 6);
    // Selects by key and not by position: key 5 is the second item, "Kadry".
    TTeamsModel::SelectKey(&combo, 5);
    QCOMPARE(combo.currentText(), QStringLiteral("Kadry"));
    QCOMPARE(combo.currentData().toInt(), 5);
    QCOMPARE(TTeamsModel::ChosenKey(&combo, -1), 5);
    // No team has the key 42, so the combo is left without a choice, and ChosenKey then gives its
    // second argument, here -1.
    TTeamsModel::SelectKey(&combo, 42);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(TTeamsModel::ChosenKey(&combo, -1), -1);
}

QTEST_MAIN(TestDataSets)
#include "tst_datasets.moc"
