// A login longer than its column is a wrong login: no failure reported, no
// admission, with employee logins allowed or not.

#include "tests/support/DataModuleFixture.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"

#include <QtTest>

// Logs in with names longer than the columns that hold them and expects a plain refusal, then with
// names of exactly the column length and expects admission. initTestCase stores one employee and
// one user through a Sql object of its own, both with the same password, and only then connects
// the data module that every check goes through. The switch for employee logins is a row of
// SYSTEMPARAMS shared by all the cases, so each test function writes it again before it logs in.
class TestLongLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void overlongLoginIsWrong_data();
    void overlongLoginIsWrong();
    void fullLengthLoginsStillWork();

private:
    TestSupport::DataModuleFixture m_fx;
    TestSupport::ReportedFailures m_reported;
};

void TestLongLogin::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("login"), &error), qPrintable(error));
    TestSupport::Sql s(m_fx.path());
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'ALLOWEMPLLOGIN'");
    // Register numbers and account logins of the full column length.
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, FILENAME, PWD, ACT) VALUES (?, 'A', 'B', 'f', ?, 'T')",
           {QString(20, u'ś'), pwdhash::Make(QStringLiteral("tajne"))});
    s.exec("INSERT INTO USERS (LOGIN, PWD) VALUES (?, ?)", {QString(100, u'x'), pwdhash::Make(QStringLiteral("tajne"))});
    QVERIFY(m_fx.connect());
}

void TestLongLogin::cleanupTestCase()
{
    m_fx.close();
}

void TestLongLogin::overlongLoginIsWrong_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("employeeLogins");
    // One character more than the stored register number of 20, and all of the same letter: a
    // login cut to the column's length would match that employee. The password sent with it is the
    // right one, so nothing but the length can cause the refusal.
    QTest::newRow("21 characters") << QString(21, u'ś') << true;
    QTest::newRow("21 characters, employee logins off") << QString(21, u'ś') << false;
    QTest::newRow("101 characters") << QString(101, u'x') << true;
    QTest::newRow("5000 characters") << QString(5000, u'a') << true;
}

void TestLongLogin::overlongLoginIsWrong()
{
    QFETCH(QString, login);
    QFETCH(bool, employeeLogins);
    {
        TestSupport::Sql s(m_fx.path());
        s.exec("UPDATE SYSTEMPARAMS SET IVALUE = ? WHERE ID = 'ALLOWEMPLLOGIN'", {employeeLogins ? 1 : 0});
    }
    // Emptied here because the list of reported failures lives as long as the test object; an
    // entry left by an earlier data row would fail the check at the end.
    m_reported.clear();
    QVERIFY(!myDataBase->CheckLogin(login, QStringLiteral("tajne")));
    QCOMPARE(myDataBase->LoginKind, TmyDataBase::TLoginKind::None);
    // value(0) gives a default entry for an empty list, so the message can be built on success
    // too, where first() would need an element.
    QVERIFY2(m_reported.isEmpty(), qPrintable(m_reported.seen().value(0).Message()));
}

void TestLongLogin::fullLengthLoginsStillWork()
{
    TestSupport::Sql s(m_fx.path());
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'ALLOWEMPLLOGIN'");
    m_reported.clear();
    QVERIFY(myDataBase->CheckLogin(QString(20, u'ś'), QStringLiteral("tajne")));
    QCOMPARE(LoggedEmployeeId, QString(20, u'ś'));
    QVERIFY(myDataBase->CheckLogin(QString(100, u'x'), QStringLiteral("tajne")));
    QCOMPARE(myDataBase->LoginKind, TmyDataBase::TLoginKind::Administrator);
    QVERIFY(m_reported.isEmpty());
}

QTEST_MAIN(TestLongLogin)
#include "tst_longlogin.moc"
