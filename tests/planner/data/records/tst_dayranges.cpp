// Day counts of the reminders: far values are refused or stopped where they
// enter (options window, settings file), and date sums never overflow.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/WindowBoxes.h"
#include "dates/uDefinicje.h"
#include "foundation/KXCodec.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/data/uSettings.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <climits>

// The same limits are checked at three places: the date arithmetic itself, the options window,
// which refuses a far value, and LoadSettings(), which moves it to the nearest end of the range.
// The last two share the global configPP, so each test sets or loads its own values first.
class TestDayRanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void addDays_data();
    void addDays();
    void optionsWindowRefusesFarValues_data();
    void optionsWindowRefusesFarValues();
    void settingsFileValuesStopAtTheRange_data();
    void settingsFileValuesStopAtTheRange();

private:
    TestSupport::DataModuleFixture m_fx;
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    // Points into the object m_boxes owns, so it is valid only while that exists and is cleared
    // before the reset.
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestDayRanges::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("days"), &error), qPrintable(error));
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    QVERIFY(m_fx.connect());
    LoadSettings();
}

void TestDayRanges::cleanupTestCase()
{
    m_fx.close();
    m_dialogs = nullptr;
    m_boxes.reset();
}

void TestDayRanges::addDays_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("result");
    QTest::newRow("a week") << 20250101 << 7 << 20250108;
    QTest::newRow("back over a leap day") << 20240301 << -1 << 20240229;
    // A result of 0 means that no date could be given.
    QTest::newRow("largest count") << 20250101 << INT_MAX << 0;
    QTest::newRow("largest count back") << 20250101 << -INT_MAX << 0;
    // Has its own row because INT_MIN, unlike -INT_MAX, cannot be negated within an int.
    QTest::newRow("smallest count") << 20250101 << INT_MIN << 0;
    QTest::newRow("last day of year 9999") << 99991230 << 1 << 99991231;
}

void TestDayRanges::addDays()
{
    QFETCH(int, date);
    QFETCH(int, days);
    QFETCH(int, result);
    QCOMPARE(IntDateAddDays(date, days), result);
}

void TestDayRanges::optionsWindowRefusesFarValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("before: largest int") << "dataPrzed" << "2147483647" << true;
    QTest::newRow("after: largest int") << "dataPo" << "2147483647" << true;
    QTest::newRow("after: negative") << "dataPo" << "-3" << true;
    // Together with the next row this pins the limit: 3651 is refused, 3650 is accepted.
    QTest::newRow("before: just too many") << "dataPrzed" << "3651" << true;
    QTest::newRow("before: ten years") << "dataPrzed" << "3650" << false;
    QTest::newRow("after: zero") << "dataPo" << "0" << false;
    // Not refused: the window closes without a message and the option keeps its earlier value.
    QTest::newRow("before: not a number") << "dataPrzed" << "abc" << false;
}

void TestDayRanges::optionsWindowRefusesFarValues()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    // Two different values inside the range, so that an option left alone can be told from a
    // changed one and from the other option.
    configPP.dataWsteczna = 7;
    configPP.dataWstecznaMin = 2;
    m_dialogs->clear();
    TfOpcjeProgramu w;
    // Shown without blocking, so the test can go on to type and click.
    w.setModal(false);
    w.show();
    w.findChild<QLineEdit *>(field)->setText(text);
    w.SpeedButton1->click();
    int &option = field == QLatin1String("dataPrzed") ? configPP.dataWsteczna : configPP.dataWstecznaMin;
    if (refused) {
        // Exactly one message is expected, the window stays open, and neither option may change,
        // not even the one whose field was not touched.
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Niepoprawna ilość dni. Podaj liczbę od 0 do 3650.")});
        QVERIFY(w.isVisible());
        QCOMPARE(configPP.dataWsteczna, 7);
        QCOMPARE(configPP.dataWstecznaMin, 2);
    } else {
        QVERIFY(m_dialogs->seen.isEmpty());
        QVERIFY(!w.isVisible());
        // For "3650" the expected option is 3650; for "abc" toInt() reports failure and the
        // starting 7 or 2 is expected.
        bool number = false;
        const int v = text.toInt(&number);
        QCOMPARE(option, number ? v : (field == QLatin1String("dataPrzed") ? 7 : 2));
    }
}

void TestDayRanges::settingsFileValuesStopAtTheRange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("wsteczna");
    QTest::addColumn<int>("wstecznaMin");
    QTest::newRow("largest int") << "2147483647" << "2147483647" << 3650 << 3650;
    // Both the smallest int and -1 end at 0, the lower end of the range.
    QTest::newRow("negative") << "-2147483648" << "-1" << 0 << 0;
    QTest::newRow("in range") << "14" << "3" << 14 << 3;
}

void TestDayRanges::settingsFileValuesStopAtTheRange()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, wsteczna);
    QFETCH(int, wstecznaMin);
    // Truncate replaces what the previous row wrote, so each row loads only its own values.
    QFile f(SettingsFileName());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cp1250::encode(QStringLiteral("[version]\r\nMAIN=3.0\r\n[OPTIONS]\r\ndataWsteczna=%1\r\ndataWstecznaMin=%2\r\n")
                               .arg(before, after)));
    // Closing writes out buffered data, which must happen before LoadSettings() reads the file.
    f.close();
    LoadSettings();
    QCOMPARE(configPP.dataWsteczna, wsteczna);
    QCOMPARE(configPP.dataWstecznaMin, wstecznaMin);
}

QTEST_MAIN(TestDayRanges)
#include "tst_dayranges.moc"
