// The planner's error box: the box and the log line it makes of a message,
// and, once installed as the reporter, of every failed database operation
// on a real embedded database; a duplicate key is left to its caller.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/ModalDriver.h"
#include "dates/uDefinicje.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrorLog.h"
#include "planner/ui/uErrorBox.h"

#include <QFile>
#include <QtTest>

namespace {

// Checks the error box and its log line, first by calling ShowError directly and then through
// failures of real database operations. The database is damaged before the program connects to it,
// so that a read fails on the server. A ModalDriver closes the message boxes and keeps what they
// showed, while readAll fetches the log as raw bytes for exact comparison. The clock stands still
// for the whole run, which makes the time stamps predictable. Boxes seen and the log file are
// cleared before each test, and the reporter is taken out after it.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    // A missing file reads as empty, so a caller can't tell it from an empty log.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands before the message in the box when the error is unexpected; the log line carries the
// message without it.
const QString kPrefix = QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ");

} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showErrorBoxAndLog_data();
    void showErrorBoxAndLog();
    void failedOperationShowsBoxThenLogs_data();
    void failedOperationShowsBoxThenLogs();
    void duplicateIsNotReported();

private:
    TestSupport::DataModuleFixture m_fx;
    TestSupport::ModalDriver *m_dialogs = nullptr;
    // Month, day, hour and second include one-digit values, so the expected 2024.03.05 14:07:09
    // also checks the padding with zeros.
    const QDateTime m_now{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

void TestErrorBox::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("errorbox"), &error), qPrintable(error));
    {
        // A table the deadline list reads is missing: its read fails on the server.
        TestSupport::Sql s(m_fx.path());
        // The helper's connection ends with this block, before the program's own connection is
        // made below.
        s.exec(QStringLiteral("DROP TABLE SCHEDULER"));
    }
    QVERIFY(m_fx.connect());
    const QDateTime now = m_now;
    SetClock([now] { return now; });
    CreateMessageDialogs();
    // ShowError opens a modal box; without a driver to answer it the run would stand still there.
    m_dialogs = new TestSupport::ModalDriver(TestSupport::ModalDriver::AnswerMessages);
}

void TestErrorBox::cleanupTestCase()
{
    m_fx.close();
    delete m_dialogs;
    m_dialogs = nullptr;
    FreeMessageDialogs();
    SetClock({});
}

void TestErrorBox::init()
{
    m_dialogs->clear();
    // The tests compare the whole file with a single line, so a line left by an earlier test would
    // make them fail.
    QFile::remove(ErrorLogFileName());
}

void TestErrorBox::cleanup()
{
    // Runs after a failed test too, so an installed reporter does not carry over into the next
    // one.
    SetFailureReporter({});
}

void TestErrorBox::showErrorBoxAndLog_data()
{
    QTest::addColumn<bool>("unexpected");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("logLine");
    // The flag changes only the box, which gets the prefix here and the bare text in the other
    // row. The log pads the code to ten digits: 48 becomes [0000000048] and 101749 becomes
    // [0000101749].
    QTest::newRow("unexpected")
        << true << 48 << QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: brak pliku")
        << QStringLiteral("2024.03.05 14:07:09  [0000000048]  brak pliku\r\n");
    QTest::newRow("program's own text")
        << false << 101749 << QStringLiteral("brak pliku")
        << QStringLiteral("2024.03.05 14:07:09  [0000101749]  brak pliku\r\n");
}

void TestErrorBox::showErrorBoxAndLog()
{
    QFETCH(bool, unexpected);
    QFETCH(int, code);
    QFETCH(QString, box);
    QFETCH(QString, logLine);
    ShowError(QStringLiteral("brak pliku"), unexpected, code);
    QCOMPARE(m_dialogs->captions("info"), QStringList{QStringLiteral("Błąd")});
    QCOMPARE(m_dialogs->texts("info"), QStringList{box});
    // Compared as cp1250 bytes, with the CR LF line end included.
    QCOMPARE(readAll(ErrorLogFileName()), cp1250::encode(logLine));
}

void TestErrorBox::failedOperationShowsBoxThenLogs_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("placeCode");
    QTest::addColumn<QString>("serverText");
    // ReadTerms fails because initTestCase dropped SCHEDULER; InsertDictionaryEntry fails because
    // its description is too long for the column.
    QTest::newRow("read") << "ReadTerms" << 301910 << "Table unknown";
    QTest::newRow("record write") << "InsertDictionaryEntry" << 50 << "string right truncation";
}

void TestErrorBox::failedOperationShowsBoxThenLogs()
{
    QFETCH(QString, op);
    QFETCH(int, placeCode);
    QFETCH(QString, serverText);
    InstallErrorBox();
    // What the log holds while the box is up.
    QByteArray logWhileShown = "not shown";
    // The box comes up inside the database call below, so this handler runs before that call
    // returns and may hold locals by reference. It reads the log first and only then clicks the
    // box away. If it never ran, logWhileShown would keep "not shown" and fail the later
    // comparison with an empty log.
    m_dialogs->add([&](QWidget *w) {
        logWhileShown = readAll(ErrorLogFileName());
        static_cast<TinfoForm *>(w)->SpeedButton1->click();
    });
    TDbResult r;
    if (op == "ReadTerms") {
        QList<TTermRow> rows;
        r = myDataBase->ReadTerms({}, rows);
        QVERIFY(rows.isEmpty());
    } else {
        TDictionaryEntry e;
        e.IdDictionary = 9001;
        e.IdType = QStringLiteral("ZESPO");
        // 500 characters overflow the column, so the server rejects the record with a truncation
        // error.
        e.Description = QString(500, u'x');
        r = myDataBase->InsertDictionaryEntry(e);
    }
    QVERIFY(r.IsFailed());
    QCOMPARE(r.PlaceCode(), placeCode);
    QVERIFY2(r.Message().contains(serverText), qPrintable(r.Message()));
    // One failure gives exactly one box, although the result is also returned to the caller.
    QCOMPARE(m_dialogs->seen.size(), 1);
    QCOMPARE(m_dialogs->seen.first().kind, QStringLiteral("info"));
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QCOMPARE(m_dialogs->seen.first().text, kPrefix + r.Message());
    // The box first, then the line with the place code and the bare message.
    QCOMPARE(logWhileShown, QByteArray());
    QCOMPARE(readAll(ErrorLogFileName()),
             cp1250::encode(QStringLiteral("2024.03.05 14:07:09  ") + PlaceCodeText(placeCode) + QStringLiteral("  ")
                            + r.Message() + QStringLiteral("\r\n")));
}

void TestErrorBox::duplicateIsNotReported()
{
    InstallErrorBox();
    TEmployeeRecord e;
    e.IdEmployee = QStringLiteral("D-1");
    e.FileName = QStringLiteral("d1");
    // The first insert has to succeed, or the second would not collide with its key.
    QVERIFY(myDataBase->InsertEmployee(e).IsDone());
    const TDbResult again = myDataBase->InsertEmployee(e);
    // The caller still gets the duplicate state and a message to act on, while neither a box nor a
    // log file appears.
    QVERIFY(again.IsDuplicate());
    QVERIFY(!again.Message().isEmpty());
    QVERIFY(m_dialogs->seen.isEmpty());
    QVERIFY(!QFile::exists(ErrorLogFileName()));
}

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
