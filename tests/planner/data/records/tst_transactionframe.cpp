// The transaction frame of the database module's operations: a failure rolls
// back everything the operation did and is reported once with its place code;
// a duplicate key of a record write is not reported but told apart.

#include "tests/support/DataModuleFixture.h"
#include "planner/data/uDataBaseQuery.h"

#include <QtTest>

using Kind = TDbResult::TKind;

// Calls the frame's functions directly with bodies of its own, on the transactions and statements
// of the data module. Each frame gets a transaction, a place code and a body; after it has
// returned, the transaction must be closed again whatever the body did, which most of the
// functions check as their last step.
class TestTransactionFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void writeRecordTellsDuplicates();
    void failureRollsBackAndReportsPlaceCode_data();
    void failureRollsBackAndReportsPlaceCode();
    void queryRunsTheBody();

private:
    int freeDays(int year);
    void insertFreeDay(int year, int day);
    TestSupport::DataModuleFixture m_fx;
    TestSupport::ReportedFailures m_reported;
};

void TestTransactionFrame::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("frame"), &error), qPrintable(error));
    QVERIFY(m_fx.connect());
}

void TestTransactionFrame::cleanupTestCase()
{
    m_fx.close();
}

void TestTransactionFrame::init()
{
    m_reported.clear();
}

int TestTransactionFrame::freeDays(int year)
{
    // Counts through a separate Sql object, outside the data module's transaction, so it sees what
    // was committed and not what the body merely wrote.
    TestSupport::Sql s(m_fx.path());
    return s.value(QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE IDYEAR = %1").arg(year)).toInt();
}

void TestTransactionFrame::insertFreeDay(int year, int day)
{
    // Uses the statement that belongs to DBFTransaction and is meant to be called from a body run
    // in the frame, which decides whether the row stays.
    ExecuteHolderText(myDataBase->DBFWorkingSQL, myDataBase->DBFUCalendar.insertSql, [&](fb::Statement &q) {
        q.param("IDYEAR") = year;
        q.param("FREEDAY") = day;
    });
}

void TestTransactionFrame::writeRecordTellsDuplicates()
{
    // Both calls write the same key and differ only in the surname, so the surname found
    // afterwards tells which of the two was kept.
    const auto write = [&](const QString &surname) {
        return WriteRecord(myDataBase->DBFTransaction, myDataBase->DBFWorkingSQL,
                           myDataBase->DBFUEmployees.insertSql, 4711, [&](fb::Statement &q) {
                               q.param("IDEMPLOYEE") = QStringLiteral("R-900");
                               q.param("SURNAME") = surname;
                               q.param("NAME") = QStringLiteral("Jan");
                               q.param("IDDICUNIT").setNull();
                               for (const char *f : {"EMAIL", "FILENAME", "PWD"})
                                   q.param(f) = QString();
                               q.param("ACT") = QStringLiteral("T");
                           });
    };
    QCOMPARE(write(QStringLiteral("Pierwszy")).Kind(), Kind::Done);
    const TDbResult second = write(QStringLiteral("Drugi"));
    QCOMPARE(second.Kind(), Kind::Duplicate);
    // A duplicate still carries the server's text, although nobody is told of it; the empty list
    // on the next line covers that.
    QVERIFY2(second.Message().contains(QStringLiteral("PRIMARY or UNIQUE KEY")), qPrintable(second.Message()));
    QVERIFY(m_reported.isEmpty());
    TestSupport::Sql s(m_fx.path());
    QCOMPARE(s.rows(QStringLiteral("SELECT SURNAME FROM EMPLOYEES WHERE IDEMPLOYEE = 'R-900'")),
             QStringList{QStringLiteral("Pierwszy")});
    QVERIFY(!myDataBase->DBFTransaction.active());
}

void TestTransactionFrame::failureRollsBackAndReportsPlaceCode_data()
{
    QTest::addColumn<bool>("recordWrite");
    QTest::newRow("operation") << false;
    QTest::newRow("record write") << true;
}

void TestTransactionFrame::failureRollsBackAndReportsPlaceCode()
{
    QFETCH(bool, recordWrite);
    // Each data row writes to a year of its own, so the count of zero for the second cannot be
    // disturbed by, or owe anything to, the first.
    const int year = recordWrite ? 2031 : 2032;
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    // Two days stored, then a statement the server refuses.
    const auto body = [&] {
        insertFreeDay(year, year * 10000 + 101);
        insertFreeDay(year, year * 10000 + 102);
        RunQuery(myDataBase->DBFWorkingSQL, QStringLiteral("SELECT NOSUCHCOLUMN FROM CALENDAR"));
    };
    // The same body goes through both kinds of frame: a failure that is not a duplicate key must
    // end the same way in each, reported and rolled back.
    const TDbResult r = recordWrite ? WriteInTransaction(myDataBase->DBFTransaction, 4712, body)
                                    : RunInTransaction(myDataBase->DBFTransaction, 4712, body);
    QCOMPARE(r.Kind(), Kind::Failed);
    QCOMPARE(r.PlaceCode(), 4712);
    QVERIFY(r.Unexpected());
    QVERIFY2(r.Message().contains(QStringLiteral("NOSUCHCOLUMN")), qPrintable(r.Message()));
    QCOMPARE(freeDays(year), 0);
    // Reported once, as it happened; the data layer itself logs nothing.
    QCOMPARE(m_reported.placeCodes(), QList<int>{4712});
    QCOMPARE(m_reported.seen().first().Message(), r.Message());
    // The log is compared with its text from before the run, since earlier tests may have written
    // to it.
    QCOMPARE(TestSupport::errorLog(m_fx.userData()), logBefore);
    QVERIFY(!myDataBase->DBFTransaction.active());
}

void TestTransactionFrame::queryRunsTheBody()
{
    // The row's presence is noted inside the body, while the query is still open; there stays
    // false when the body does not run. The return value joins it with IsDone().
    const auto found = [&](const QString &id) {
        bool there = false;
        const TDbResult r = QueryInTransaction(myDataBase->DBFMySqlTransaction, myDataBase->mySQL, 4713, [&] {
            RunQuery(myDataBase->mySQL, QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = :ID"), {id});
            there = !myDataBase->mySQL.eof();
        });
        return r.IsDone() && there;
    };
    QVERIFY(found(QStringLiteral("DBUPDATEDTO")));
    QVERIFY(!found(QStringLiteral("NO SUCH PARAMETER")));
    // Needed for the negative case above: found() is false for a failed query as well as for a
    // missing row, and only the empty list shows that it was the missing row.
    QVERIFY(m_reported.isEmpty());
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

QTEST_MAIN(TestTransactionFrame)
#include "tst_transactionframe.moc"
