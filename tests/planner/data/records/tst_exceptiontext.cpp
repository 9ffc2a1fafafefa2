// Texts of exceptions keep their Polish letters on the way to the user: the
// server's text of a database error in the failure given back and reported,
// and any exception's UTF-8 what().

#include "tests/support/DataModuleFixture.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDataBaseQuery.h"

#include <QtTest>

#include <stdexcept>

namespace {
// Also pasted between single quotes into an SQL statement below, so it must not contain an
// apostrophe.
const QString kPolish = QStringLiteral("Zły rodzaj klucza: źdźbło, żółw, ŁĄKA");
}

class TestExceptionText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void errorCaughtAsStdException();
    void otherExceptionsAreUtf8();
    void serverTextReachesTheResult();
};

void TestExceptionText::initTestCase()
{
    // Comes first because a later test creates and opens a real database.
    TestSupport::usePrivateFirebird();
}

void TestExceptionText::errorCaughtAsStdException()
{
    try {
        // Caught by reference to the base class, so the object keeps its own type and
        // ExceptionText() can still reach the full text.
        throw fb::Error(kPolish, -836, 335544517);
    } catch (const std::exception &e) {
        QCOMPARE(fb::ExceptionText(e), kPolish);
        QCOMPARE(QByteArray(e.what()), kPolish.toUtf8());
    }
}

void TestExceptionText::otherExceptionsAreUtf8()
{
    try {
        // The exception carries plain bytes, so the letters survive only if ExceptionText() reads
        // them as UTF-8.
        throw std::runtime_error(kPolish.toUtf8().toStdString());
    } catch (const std::exception &e) {
        QCOMPARE(fb::ExceptionText(e), kPolish);
    }
}

void TestExceptionText::serverTextReachesTheResult()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestSupport::makeUserData(dir);
    const QString path = dir.path() + QStringLiteral("/texts.fdb");
    QString error;
    QVERIFY2(TestSupport::createDatabase(path, &error), qPrintable(error));
    {
        TestSupport::Sql s(path);
        s.exec(QStringLiteral("CREATE EXCEPTION E_PL '%1'").arg(kPolish));
        // SUSPEND makes the procedure selectable, though the exception is raised before it is
        // reached.
        s.exec("CREATE PROCEDURE P_PL RETURNS (X INTEGER) AS BEGIN EXCEPTION E_PL; SUSPEND; END");
    }
    // Created before the read so that it is there to collect the failure.
    TestSupport::ReportedFailures reported;
    TmyDataBase db;
    QVERIFY(db.ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                               QString::fromLatin1(TestSupport::kPassword)));
    // The number 4711 is only a marker: it must come back both in the result and in the report.
    const TDbResult r = ReadInTransaction(db.DBFMySqlTransaction, db.mySQL, 4711,
                                          [](fb::Statement &q) { RunQuery(q, QStringLiteral("SELECT X FROM P_PL")); });
    QVERIFY(r.IsFailed());
    QCOMPARE(r.PlaceCode(), 4711);
    // Only contained, not equal, as the server puts text of its own around the exception's
    // message.
    QVERIFY2(r.Message().contains(kPolish), qPrintable(r.Message()));
    // The single element also proves that the failure is reported once, not twice.
    QCOMPARE(reported.placeCodes(), QList<int>{4711});
    QCOMPARE(reported.seen().first().Message(), r.Message());
}

QTEST_MAIN(TestExceptionText)
#include "tst_exceptiontext.moc"
