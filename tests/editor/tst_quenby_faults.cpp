#include "foundation/KXDialogs.h"
#include "tests/editor/ModalDriver.h"
#include "tests/editor/PlanFiles.h"
#include "planfile/UTCalendarSelector.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "editor/uQuenbyMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Quenby on files the older planner wrote and on files at the edges of what
// the format allows.
class TestQuenbyFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CreateMessageDialogs(); }
    void cleanupTestCase() { FreeMessageDialogs(); }
    void init();
    void cleanup();
    void clearStoredPassword_data();
    void clearStoredPassword();
    void yearRange_data();
    void yearRange();

private:
    static ModalDriver::Action typePassword(const QString &password);

    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    TfQuenbyMain *m_main = nullptr;
};

void TestQuenbyFaults::init()
{
    m_dir = new QTemporaryDir;
    m_path = m_dir->filePath(QStringLiteral("plan.kxvm"));
    fEditSingleCalendar = new TfEditSingleCalendar;
    m_main = new TfQuenbyMain;
}

void TestQuenbyFaults::cleanup()
{
    delete m_main;
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;
    delete m_dir;
    MarkUnchangeableMode = false;
}

ModalDriver::Action TestQuenbyFaults::typePassword(const QString &password)
{
    return [password](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("wynik");
        edit->setText(password);  // Polish letters are beyond the test's key table
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

void TestQuenbyFaults::clearStoredPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("clear, right") << QString::fromUtf8("Zażółć1") << QString::fromUtf8("Zażółć1") << true;
    QTest::newRow("clear, letter case") << QString::fromUtf8("Zażółć1") << QString::fromUtf8("zażółć1") << false;
    QTest::newRow("clear, wrong") << QString::fromUtf8("Zażółć1") << "inne" << false;
    QTest::newRow("clear, empty entry") << "abc" << "" << false;
    QTest::newRow("hash, right") << quickHash("Tajne1") << "Tajne1" << true;
    QTest::newRow("hash typed as it is stored") << quickHash("Tajne1") << quickHash("Tajne1") << false;
    const QString damaged = QString(quickHash("Tajne1")).replace("$1000$", "$0$");
    QTest::newRow("damaged hash typed as it is stored") << damaged << damaged << false;
    QTest::newRow("damaged hash, right") << damaged << "Tajne1" << false;
}

void TestQuenbyFaults::clearStoredPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    PlanSpec spec = samplePlan();
    spec.employee.Password = stored;
    QVERIFY(writePlan(m_path, spec));
    const QByteArray before = fileBytes(m_path);
    ModalDriver driver;
    driver.add(typePassword(typed));
    driver.add([](QWidget *w) { w->close(); });  // the calendar cancelled, or the message closed
    m_main->FormShow({"Quenby", m_path});
    QCOMPARE(driver.names(), (QStringList{"promptForm", accepted ? "fEditSingleCalendar" : "infoForm"}));
    if (!accepted)
        QCOMPARE(driver.seen[1].text, QString::fromUtf8("Niepoprawne hasło dostępu do planu."));
    QCOMPARE(fileBytes(m_path) == before, !accepted);
    // The stored value goes back into the file as it was read.
    if (accepted)
        QVERIFY(fileText(m_path).contains(QStringLiteral("<PWD>") + stored + QStringLiteral("</PWD>")));
    QVERIFY(m_main->IsFinished());
}

void TestQuenbyFaults::yearRange_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1") << "1" << false;
    QTest::newRow("999") << "999" << false;
    QTest::newRow("0999") << "0999" << false;
    QTest::newRow("1000") << "1000" << true;
    QTest::newRow("2025") << "2025" << true;
    QTest::newRow("9999") << "9999" << true;
    QTest::newRow("10000") << "10000" << false;
    QTest::newRow("-2025") << "-2025" << false;
}

// Dates are written as 8 digits: a year below 1000 would turn every day
// into something else on save, so such a file is refused untouched.
void TestQuenbyFaults::yearRange()
{
    QFETCH(QString, year);
    QFETCH(bool, accepted);
    QVERIFY(writeRaw(m_path, planText(samplePlan()).replace("<IDYEAR>2025<", "<IDYEAR>" + year + "<")));
    const QByteArray before = fileBytes(m_path);
    ModalDriver driver;
    if (accepted) {
        driver.add(typePassword("Tajne1"));
        driver.add([](QWidget *w) { QTest::mouseClick(w->findChild<QToolButton *>("SBZapisz"), Qt::LeftButton); });
    } else {
        driver.add([](QWidget *w) { w->close(); });
    }
    m_main->FormShow({"Quenby", m_path});
    QCOMPARE(driver.names(), accepted ? (QStringList{"promptForm", "fEditSingleCalendar"}) : QStringList{"infoForm"});
    if (!accepted) {
        QVERIFY(driver.seen[0].text.startsWith(QString::fromUtf8("Pojawił się błąd podczas próby wczytywania planu.")));
        QCOMPARE(fileBytes(m_path), before);
    } else {
        QVERIFY(fileText(m_path).contains("<SELECTEDDAYS><DAY>" + QString::number(year.toInt()) + "0707</DAY>"));
    }
    QVERIFY(m_main->IsFinished());
}

QTEST_MAIN(TestQuenbyFaults)
#include "tst_quenby_faults.moc"
