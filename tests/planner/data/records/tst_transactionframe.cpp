// The transaction frame of the database module's operations: a failure rolls
// back everything the operation did and is shown once with its place code; a
// duplicate key of a record write is not shown but told apart.

#include "tests/support/DataModuleFixture.h"
#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorLog.h"

#include <QtTest>

using WR = TmyDataBase::TWriteResult;

class TestTransactionFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void writeRecordTellsDuplicates();
    void failureRollsBackAndShowsPlaceCode_data();
    void failureRollsBackAndShowsPlaceCode();
    void queryGivesTheBodysAnswer();

private:
    int freeDays(int year);
    void insertFreeDay(int year, int day);
    TestSupport::DataModuleFixture m_fx;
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
    m_fx.dialogs().clear();
}

int TestTransactionFrame::freeDays(int year)
{
    TestSupport::Sql s(m_fx.path());
    return s.value(QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE IDYEAR = %1").arg(year)).toInt();
}

void TestTransactionFrame::insertFreeDay(int year, int day)
{
    ExecuteHolderText(myDataBase->DBFWorkingSQL, myDataBase->DBFUCalendar.insertSql, [&](fb::Statement &q) {
        q.param("IDYEAR") = year;
        q.param("FREEDAY") = day;
    });
}

void TestTransactionFrame::writeRecordTellsDuplicates()
{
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
    QCOMPARE(write(QStringLiteral("Pierwszy")), WR::Done);
    QCOMPARE(write(QStringLiteral("Drugi")), WR::Duplicate);
    QVERIFY(m_fx.dialogs().seen.isEmpty());
    TestSupport::Sql s(m_fx.path());
    QCOMPARE(s.rows(QStringLiteral("SELECT SURNAME FROM EMPLOYEES WHERE IDEMPLOYEE = 'R-900'")),
             QStringList{QStringLiteral("Pierwszy")});
    QVERIFY(!myDataBase->DBFTransaction.active());
}

void TestTransactionFrame::failureRollsBackAndShowsPlaceCode_data()
{
    QTest::addColumn<bool>("recordWrite");
    QTest::newRow("operation") << false;
    QTest::newRow("record write") << true;
}

void TestTransactionFrame::failureRollsBackAndShowsPlaceCode()
{
    QFETCH(bool, recordWrite);
    const int year = recordWrite ? 2031 : 2032;
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    // Two days stored, then a statement the server refuses.
    const auto body = [&] {
        insertFreeDay(year, year * 10000 + 101);
        insertFreeDay(year, year * 10000 + 102);
        RunQuery(myDataBase->DBFWorkingSQL, QStringLiteral("SELECT NOSUCHCOLUMN FROM CALENDAR"));
    };
    if (recordWrite)
        QCOMPARE(WriteInTransaction(myDataBase->DBFTransaction, 4712, body), WR::Failed);
    else
        QVERIFY(!RunInTransaction(myDataBase->DBFTransaction, 4712, body));
    QCOMPARE(freeDays(year), 0);
    QCOMPARE(m_fx.dialogs().captions(QStringLiteral("info")), QStringList{QStringLiteral("Błąd")});
    const QString added = TestSupport::errorLog(m_fx.userData()).mid(logBefore.size());
    QVERIFY2(added.contains(PlaceCodeText(4712)), qPrintable(added));
    QVERIFY(!myDataBase->DBFTransaction.active());
}

void TestTransactionFrame::queryGivesTheBodysAnswer()
{
    const auto found = [&](const QString &id) {
        return QueryInTransaction(myDataBase->DBFMySqlTransaction, myDataBase->mySQL, 4713, [&] {
            RunQuery(myDataBase->mySQL, QStringLiteral("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = :ID"), {id});
            return !myDataBase->mySQL.eof();
        });
    };
    QVERIFY(found(QStringLiteral("DBUPDATEDTO")));
    QVERIFY(!found(QStringLiteral("NO SUCH PARAMETER")));
    QVERIFY(m_fx.dialogs().seen.isEmpty());
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
}

QTEST_MAIN(TestTransactionFrame)
#include "tst_transactionframe.moc"
