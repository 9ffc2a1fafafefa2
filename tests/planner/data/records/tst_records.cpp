// The record operations of the database module on a real embedded database:
// each value goes in and comes back whole, a duplicate key is told apart from
// a failure, and the options window's operations read and write the switches.

#include "tests/support/DataModuleFixture.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uRecords.h"
#include "velmora_config.h"

#include <QtTest>

using Kind = TDbResult::TKind;

namespace {

// A single-record read that was done and found the row, or found none.
template <typename Record>
bool found(const TDbResult &read, const std::optional<Record> &record)
{
    // Both halves are needed: a read that failed also leaves no record, and only IsDone() tells it
    // from a row that is not there. missing() below rests on the same distinction, so a broken
    // query cannot pass as a deleted row.
    return read.IsDone() && record.has_value();
}
template <typename Record>
bool missing(const TDbResult &read, const std::optional<Record> &record)
{
    return read.IsDone() && !record.has_value();
}

} // namespace

// Works through the data module for every operation and looks past it with a separate Sql object
// where the stored form matters. The database is shared by all the test functions, so each uses
// keys of its own and removes its rows or puts changed values back where another function could
// meet them. The failures reported to the user are gathered in m_reported.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void employeeRoundTrip();
    void deadlineRoundTrip();
    void dictionaryEntryRoundTrip();
    void entitlementRoundTrip();
    void loginSwitches_data();
    void loginSwitches();
    void adminPasswordChange();
    void failedWriteStoresNothing();

private:
    TestSupport::DataModuleFixture m_fx;
    TestSupport::ReportedFailures m_reported;
};

void TestRecords::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("records"), &error), qPrintable(error));
    QVERIFY(m_fx.connect());
}

void TestRecords::cleanupTestCase()
{
    m_fx.close();
}

void TestRecords::init()
{
    // Each function starts with no failures noted, so an isEmpty() or a list of place codes speaks
    // of that function alone.
    m_reported.clear();
}

void TestRecords::employeeRoundTrip()
{
    TEmployeeRecord e;
    e.IdEmployee = QStringLiteral("E-01");
    e.Surname = QStringLiteral("Żółkiewska");
    e.Name = QStringLiteral("Łucja");
    e.IdDicUnit = TEmployeeRecord::NoTeam;
    e.Email = QStringLiteral("l@example.org");
    e.FileName = QStringLiteral("lucja");
    e.Pwd = pwdhash::Make(QStringLiteral("tajne"));
    QCOMPARE(myDataBase->InsertEmployee(e).Kind(), Kind::Done);
    // The same key a second time is an answer of its own, not a failure: the caller can tell the
    // user that the number is taken, and nothing reaches the failure list.
    QCOMPARE(myDataBase->InsertEmployee(e).Kind(), Kind::Duplicate);
    QVERIFY(m_reported.isEmpty());

    std::optional<TEmployeeRecord> back;
    QVERIFY(found(myDataBase->ReadEmployee(QStringLiteral("E-01"), back), back));
    QCOMPARE(back->Surname, e.Surname);
    QCOMPARE(back->Name, e.Name);
    QCOMPARE(back->IdDicUnit, TEmployeeRecord::NoTeam);
    QCOMPARE(back->Email, e.Email);
    QCOMPARE(back->FileName, e.FileName);
    QCOMPARE(back->Pwd, e.Pwd);
    // Act was not set before the insert, so this is the value a new record has without the
    // caller's doing.
    QCOMPARE(back->Act, QStringLiteral("T"));
    TestSupport::Sql s(m_fx.path());
    // No team is stored as -1, as databases of the older program hold it.
    QCOMPARE(s.value("SELECT IDDICUNIT FROM EMPLOYEES WHERE IDEMPLOYEE = 'E-01'"), QStringLiteral("-1"));
    // Earlier versions of this program stored NULL: read as no team too.
    s.exec("UPDATE EMPLOYEES SET IDDICUNIT = NULL WHERE IDEMPLOYEE = 'E-01'");
    // The optional still holds the record of the read before; the helper checks that the read was
    // done and that the row was found, and the next line that the team now comes from the NULL.
    QVERIFY(found(myDataBase->ReadEmployee(QStringLiteral("E-01"), back), back));
    QCOMPARE(back->IdDicUnit, TEmployeeRecord::NoTeam);

    // A new number is a change of the key.
    TEmployeeRecord changed = e;
    // The copy keeps surname, e-mail and the rest, while the first argument of the update names
    // the row by its old key. After it E-01 must be gone and E-02 there: one row renamed, not a
    // second one added.
    changed.IdEmployee = QStringLiteral("E-02");
    changed.Act = QStringLiteral("N");
    changed.IdDicUnit = 7;
    QCOMPARE(myDataBase->UpdateEmployee(QStringLiteral("E-01"), changed).Kind(), Kind::Done);
    QVERIFY(missing(myDataBase->ReadEmployee(QStringLiteral("E-01"), back), back));
    QVERIFY(found(myDataBase->ReadEmployee(QStringLiteral("E-02"), back), back));
    QCOMPARE(back->Act, QStringLiteral("N"));
    QCOMPARE(back->IdDicUnit, 7);
    // Trailing blanks are not the same key.
    QVERIFY(missing(myDataBase->ReadEmployee(QStringLiteral("E-02 "), back), back));
    // The deleted key is the new one; the row has had no other since the update.
    QVERIFY(myDataBase->DeleteEmployee(QStringLiteral("E-02")).IsDone());
    QVERIFY(missing(myDataBase->ReadEmployee(QStringLiteral("E-02"), back), back));
}

void TestRecords::deadlineRoundTrip()
{
    TDeadlineRecord d;
    // The key is asked for before the insert and written into the record by the call, so a key
    // above zero shows that it was really filled in. The same number then finds the row for the
    // read, the update and the delete.
    QVERIFY(myDataBase->GetNewKey(2, d.IdTerm).IsDone());
    QVERIFY(d.IdTerm > 0);
    d.DateSince = 20250214;
    d.Description = QStringLiteral("Przegląd gaśnic");
    d.Other = QStringLiteral("pokój 12");
    QCOMPARE(myDataBase->InsertDeadline(d).Kind(), Kind::Done);
    std::optional<TDeadlineRecord> back;
    QVERIFY(found(myDataBase->ReadDeadline(d.IdTerm, back), back));
    QCOMPARE(back->DateSince, 20250214);
    QCOMPARE(back->Description, d.Description);
    QCOMPARE(back->Other, d.Other);
    // Never set, so the deadline belongs to no employee; it comes back as an empty string, which
    // compares equal to a null one in Qt.
    QCOMPARE(back->IdEmployee, QString());
    QCOMPARE(back->Act, QStringLiteral("T"));
    d.Act = QStringLiteral("N");
    // Dates are plain numbers of year, month and day: 20250301 is 1 March 2025. Two fields change
    // in one update, and both must come back.
    d.DateSince = 20250301;
    QCOMPARE(myDataBase->UpdateDeadline(d).Kind(), Kind::Done);
    QVERIFY(found(myDataBase->ReadDeadline(d.IdTerm, back), back));
    QCOMPARE(back->Act, QStringLiteral("N"));
    QCOMPARE(back->DateSince, 20250301);
    QVERIFY(myDataBase->DeleteDeadline(d.IdTerm).IsDone());
    QVERIFY(missing(myDataBase->ReadDeadline(d.IdTerm, back), back));
}

void TestRecords::dictionaryEntryRoundTrip()
{
    TDictionaryEntry e;
    QVERIFY(myDataBase->GetNewKey(1, e.IdDictionary).IsDone());
    e.IdType = QStringLiteral("ZESPO");
    e.Description = QStringLiteral("Księgowość");
    e.Additional1 = QStringLiteral("K");
    QCOMPARE(myDataBase->InsertDictionaryEntry(e).Kind(), Kind::Done);
    std::optional<TDictionaryEntry> back;
    QVERIFY(found(myDataBase->ReadDictionaryEntry(e.IdDictionary, back), back));
    QCOMPARE(back->IdType, e.IdType);
    QCOMPARE(back->Description, e.Description);
    QCOMPARE(back->Additional1, e.Additional1);
    QCOMPARE(back->Additional2, QString());
    QList<TDictionaryEntry> listed;
    QVERIFY(myDataBase->ReadDictionary(QStringLiteral("ZESPO"), listed).IsDone());
    // Only the presence of the new entry is asked for, not the length of the list, because the
    // dictionary of this type may hold other entries as well.
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(),
                        [&e](const TDictionaryEntry &l) { return l.IdDictionary == e.IdDictionary; }));
    e.Description = QStringLiteral("Kadry");
    QCOMPARE(myDataBase->UpdateDictionaryEntry(e).Kind(), Kind::Done);
    QVERIFY(found(myDataBase->ReadDictionaryEntry(e.IdDictionary, back), back));
    QCOMPARE(back->Description, QStringLiteral("Kadry"));
    QVERIFY(myDataBase->DeleteDictionaryEntry(e.IdDictionary).IsDone());
    QVERIFY(missing(myDataBase->ReadDictionaryEntry(e.IdDictionary, back), back));
}

void TestRecords::entitlementRoundTrip()
{
    TEmployeeRecord e;
    // The entitlement below names this employee, so he is stored first; the fields left out show
    // that a number and a file name are enough for an insert.
    e.IdEmployee = QStringLiteral("U-1");
    e.FileName = QStringLiteral("u1");
    QCOMPARE(myDataBase->InsertEmployee(e).Kind(), Kind::Done);
    TEntitlementRecord r;
    r.IdYear = 2025;
    r.IdEmployee = QStringLiteral("U-1");
    // Each kind of day gets a number of its own (3, 26, 2, 4, 5, 6, 1), so two columns swapped in
    // the insert, the update or the read would show as a wrong value below.
    r.LastYearDays = 3;
    r.ThisYearDays = 26;
    r.NursingDays = 2;
    r.MaternityDays = 4;
    r.UnpaidDays = 5;
    r.SickDays = 6;
    r.OtherDays = 1;
    r.OtherDescr = QStringLiteral("szkolenie BHP");
    QCOMPARE(myDataBase->InsertEntitlement(r).Kind(), Kind::Done);
    QCOMPARE(myDataBase->InsertEntitlement(r).Kind(), Kind::Duplicate);
    // Changed only after the refused duplicate, so the 20 read back can come from nowhere but the
    // update. CheckSum goes from its default to 3 in the same write, while the fields not touched
    // must keep their values.
    r.ThisYearDays = 20;
    r.CheckSum = 3;
    QCOMPARE(myDataBase->UpdateEntitlement(r).Kind(), Kind::Done);
    std::optional<TEntitlementRecord> back;
    QVERIFY(found(myDataBase->ReadEntitlement(2025, QStringLiteral("U-1"), back), back));
    QCOMPARE(back->IdYear, 2025);
    QCOMPARE(back->LastYearDays, 3);
    QCOMPARE(back->ThisYearDays, 20);
    QCOMPARE(back->NursingDays, 2);
    QCOMPARE(back->MaternityDays, 4);
    QCOMPARE(back->UnpaidDays, 5);
    QCOMPARE(back->SickDays, 6);
    QCOMPARE(back->OtherDays, 1);
    QCOMPARE(back->OtherDescr, r.OtherDescr);
    QCOMPARE(back->CheckSum, 3);
    // The year is part of the key: the same employee has a row for 2025 and none for 2024.
    QVERIFY(missing(myDataBase->ReadEntitlement(2024, QStringLiteral("U-1"), back), back));
}

void TestRecords::loginSwitches_data()
{
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("disallowEdit");
    QTest::newRow("both on") << true << true;
    QTest::newRow("both off") << false << false;
    // The two switches differ here, which the other rows do not try: a write that put one value
    // into both, or crossed them, would pass with both on or both off.
    QTest::newRow("logins only") << true << false;
}

void TestRecords::loginSwitches()
{
    QFETCH(bool, allow);
    QFETCH(bool, disallowEdit);
    myDataBase->GetSystemParam(QStringLiteral("DISALLOWEDIT"), 0);   // only updated, never added
    QVERIFY(myDataBase->StoreLoginSwitches(allow, disallowEdit).IsDone());
    // Starts as the opposite of what is expected, so a read that reports success without writing
    // its argument fails the comparison.
    bool read = !allow;
    QVERIFY(myDataBase->ReadAllowEmployeeLogin(read).IsDone());
    QCOMPARE(read, allow);
    TestSupport::Sql s(m_fx.path());
    // The second switch is read from the table itself, where it is stored as 1 or 0.
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DISALLOWEDIT'"),
             QString::number(disallowEdit ? 1 : 0));
}

void TestRecords::adminPasswordChange()
{
    const QString admin = QString::fromUtf8(velmora::config::adminLogin);
    const QString initial = QString::fromUtf8(velmora::config::adminPassword);
    QCOMPARE(myDataBase->ChangeAdminPassword(QStringLiteral("nie to"), QStringLiteral("nowe1")),
             TmyDataBase::TPasswordChange::WrongCurrent);
    // The refused change must leave the old password in force, so it still opens the account.
    QVERIFY(myDataBase->CheckLogin(admin, initial));
    QCOMPARE(myDataBase->ChangeAdminPassword(initial, QStringLiteral("nowe1")),
             TmyDataBase::TPasswordChange::Changed);
    QVERIFY(myDataBase->CheckLogin(admin, QStringLiteral("nowe1")));
    // The old password must stop working; otherwise the change would have added a way in instead
    // of replacing one.
    QVERIFY(!myDataBase->CheckLogin(admin, initial));
    // Puts the first password back, since the account is shared with whatever runs after this
    // function on the same database.
    QCOMPARE(myDataBase->ChangeAdminPassword(QStringLiteral("nowe1"), initial),
             TmyDataBase::TPasswordChange::Changed);
}

void TestRecords::failedWriteStoresNothing()
{
    // A text longer than its column fails the whole write: a failure with the
    // server's text and the operation's place code, reported once, nothing
    // stored.
    TDictionaryEntry e;
    QVERIFY(myDataBase->GetNewKey(1, e.IdDictionary).IsDone());
    e.IdType = QStringLiteral("ZESPO");
    // 500 characters are more than the column takes. The key and the type are good, so the
    // description is the only thing the server can refuse.
    e.Description = QString(500, u'x');
    // The second argument is the place code: an arbitrary number that the call hands through, so
    // finding 4242 both in the result and in the reported list shows that one and the same failure
    // went both ways.
    const TDbResult r = myDataBase->InsertDictionaryEntry(e, 4242);
    QCOMPARE(r.Kind(), Kind::Failed);
    QCOMPARE(r.PlaceCode(), 4242);
    QVERIFY(r.Unexpected());
    QVERIFY2(r.Message().contains(QStringLiteral("string right truncation")), qPrintable(r.Message()));
    QCOMPARE(m_reported.placeCodes(), QList<int>{4242});
    QCOMPARE(m_reported.seen().first().Message(), r.Message());
    std::optional<TDictionaryEntry> back;
    // The key was drawn but no row may stand under it: a write that fails leaves neither a
    // shortened text nor a partly filled record.
    QVERIFY(missing(myDataBase->ReadDictionaryEntry(e.IdDictionary, back), back));
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
