/*
 * Checks how TfQuenbyMain treats plan files with unusual passwords, years and day counts. The file
 * tests alter the sample plan, start FormShow with a ModalDriver playing the dialogs, and expect
 * one of two outcomes: the run reaches the calendar and rewrites the file, or it stops at a
 * message and leaves the bytes untouched. The remaining tests work on the forms directly, without
 * a run: one gives the calendar counts that the file reader would refuse, the other checks that
 * labels are tied to their fields. init builds new forms and a new folder for each data row.
 */
#include "foundation/KXDialogs.h"
#include "tests/support/ModalDriver.h"
#include "tests/editor/PlanFiles.h"
#include "planfile/UTCalendarSelector.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "editor/uQuenbyMain.h"
#include "foundation/uPromptForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <limits>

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
    void extremeDayCounts_data();
    void extremeDayCounts();
    void extremeCountsInTheForm_data();
    void extremeCountsInTheForm();
    void labelsTiedToTheirFields_data();
    void labelsTiedToTheirFields();

private:
    static TestSupport::ModalDriver::Action typePassword(const QString &password);

    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    // Rebuilt for each row, as one form serves one run.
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
    // Reverse order of init; the global is cleared so that it does not point at a freed form.
    delete m_main;
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;
    delete m_dir;
}

TestSupport::ModalDriver::Action TestQuenbyFaults::typePassword(const QString &password)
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
    // A password stored in clear is compared exactly, letter case included, and the Polish letters
    // have to survive being written to the file and read back.
    QTest::newRow("clear, right") << QString::fromUtf8("Zażółć1") << QString::fromUtf8("Zażółć1") << true;
    QTest::newRow("clear, letter case") << QString::fromUtf8("Zażółć1") << QString::fromUtf8("zażółć1") << false;
    QTest::newRow("clear, wrong") << QString::fromUtf8("Zażółć1") << "inne" << false;
    QTest::newRow("clear, empty entry") << "abc" << "" << false;
    QTest::newRow("hash, right") << quickHash("Tajne1") << "Tajne1" << true;
    // A stored hash must not be taken for a clear password: typing the hash itself is refused, so
    // knowing the file's content does not open the plan.
    QTest::newRow("hash typed as it is stored") << quickHash("Tajne1") << quickHash("Tajne1") << false;
    // Changes one part of the hash. The result must not fall back to being compared as clear text,
    // so both the damaged string and the real password are refused.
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
    TestSupport::ModalDriver driver;
    driver.add(typePassword(typed));
    // One action serves both outcomes, since either second window can simply be closed.
    driver.add([](QWidget *w) { w->close(); });  // the calendar cancelled, or the message closed
    m_main->FormShow({"Quenby", m_path});
    QCOMPARE(driver.names(), (QStringList{"promptForm", accepted ? "fEditSingleCalendar" : "infoForm"}));
    if (!accepted)
        QCOMPARE(driver.seen[1].text, QString::fromUtf8("Niepoprawne hasło dostępu do planu."));
    // The bytes must change exactly when the password is accepted: closing the calendar still
    // saves the plan, while a refusal writes nothing.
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
    // Four characters long but still the number 999, so the value decides and not the length. The
    // neighbours 1000, 9999 and 10000 pin both ends of the range.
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
    // The days are dates of the year given, so that only the year decides.
    QString text = planText(samplePlan()).replace("<IDYEAR>2025<", "<IDYEAR>" + year + "<");
    // Only a year of four characters can replace the 2025 in a day and leave it eight characters
    // long: 1000 turns 20250707 into 10000707. With 999 or 10000 the days stay in 2025.
    if (year.size() == 4)
        text.replace("<DAY>2025", "<DAY>" + year);
    QVERIFY(writeRaw(m_path, text));
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    if (accepted) {
        driver.add(typePassword("Tajne1"));
        // Saves without clicking a day, so the days written back are those that were read.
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
        // The first day has to come back with its year intact, for example 99990707 for the year
        // 9999.
        QVERIFY(fileText(m_path).contains("<SELECTEDDAYS><DAY>" + QString::number(year.toInt()) + "0707</DAY>"));
    }
    QVERIFY(m_main->IsFinished());
}

void TestQuenbyFaults::extremeDayCounts_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("thisYear");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both at the top") << "2147483647" << "2147483647" << false;
    QTest::newRow("both at the bottom") << "-2147483648" << "-2147483648" << false;
    QTest::newRow("top carried over") << "2147483647" << "26" << false;
    QTest::newRow("bottom this year") << "4" << "-2147483648" << false;
    // Together with the next row this fixes the limit: 1000000 is accepted in either direction,
    // 1000001 is not.
    QTest::newRow("just beyond the limit") << "1000001" << "26" << false;
    QTest::newRow("at the limit") << "1000000" << "-1000000" << true;
    QTest::newRow("large but sane") << "-100000" << "100000" << true;
    QTest::newRow("ordinary") << "-3" << "26" << true;
}

// A count the calendar cannot add up is refused where the file is read.
void TestQuenbyFaults::extremeDayCounts()
{
    QFETCH(QString, last);
    QFETCH(QString, thisYear);
    QFETCH(bool, accepted);
    QString text = planText(samplePlan());
    // Relies on the sample plan holding 4 and 26. If those values change, replace finds nothing
    // and the row would run on the unaltered counts.
    text.replace("<LASTYEARDAYS>4<", "<LASTYEARDAYS>" + last + "<");
    text.replace("<THISYEARDAYS>26<", "<THISYEARDAYS>" + thisYear + "<");
    QVERIFY(writeRaw(m_path, text));
    const QByteArray before = fileBytes(m_path);
    TestSupport::ModalDriver driver;
    if (accepted)
        driver.add(typePassword("Tajne1"));
    // Closes whichever window comes last: the calendar after the password, or the message about
    // the refused file.
    driver.add([](QWidget *w) { w->close(); });
    m_main->FormShow({"Quenby", m_path});
    QCOMPARE(driver.names(), accepted ? (QStringList{"promptForm", "fEditSingleCalendar"}) : QStringList{"infoForm"});
    if (accepted) {
        // Days left are both counts less the three days chosen in the sample plan. The ordinary
        // row gives -3 + 26 - 3 = 20, the row at the limit 1000000 - 1000000 - 3 = -3.
        const int expected = last.toInt() + thisYear.toInt() - 3;
        QCOMPARE(fEditSingleCalendar->findChild<QLabel *>("labelLeft")->text(), QString::number(expected));
        // The calendar was only closed, yet the file is rewritten, so the counts have to come back
        // with the same digits.
        QVERIFY(fileText(m_path).contains("<LASTYEARDAYS>" + last + "</LASTYEARDAYS><THISYEARDAYS>" + thisYear + "<"));
    } else {
        QVERIFY(driver.seen[0].text.startsWith(QString::fromUtf8("Pojawił się błąd podczas próby wczytywania planu.")));
        QCOMPARE(fileBytes(m_path), before);
    }
    QVERIFY(m_main->IsFinished());
}

void TestQuenbyFaults::extremeCountsInTheForm_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<bool>("overLimit");
    // overLimit tells whether the counter must be negative. Twice the largest int is 4294967294,
    // which wraps to -2 in 32 bits, so the sign shows an overflow. In the mixed row the counts add
    // up to -1, and the chosen days take it further below zero.
    QTest::newRow("top") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max() << false;
    QTest::newRow("bottom") << std::numeric_limits<int>::min() << std::numeric_limits<int>::min() << true;
    QTest::newRow("mixed") << std::numeric_limits<int>::max() << std::numeric_limits<int>::min() << true;
}

// Handed to the form directly, the counts still add up without overflow:
// far beyond any plan, the counter stays on the right side of zero.
void TestQuenbyFaults::extremeCountsInTheForm()
{
    QFETCH(int, last);
    QFETCH(int, thisYear);
    QFETCH(bool, overLimit);
    TWorkingWithSingleXML plan;
    // The plan is parsed with ordinary counts and the extreme ones are set afterwards, because a
    // file that held them would be refused.
    QVERIFY(plan.ParsePlan(planText(samplePlan())));
    plan.FEmployeeData.LastYearDays = last;
    plan.FEmployeeData.ThisYearDays = thisYear;
    fEditSingleCalendar->Plan = &plan;
    // show does not block as a modal run would, so the test can go on to read and click the form
    // itself.
    fEditSingleCalendar->show();
    auto *left = fEditSingleCalendar->findChild<QLabel *>("labelLeft");
    QCOMPARE(fEditSingleCalendar->DaysLeft < 0, overLimit);
    QCOMPARE(left->text(), QString::number(fEditSingleCalendar->DaysLeft));
    QCOMPARE(fEditSingleCalendar->findChild<QLabel *>("labelLastYear")->text(), QString::number(last));
    QCOMPARE(fEditSingleCalendar->findChild<QLabel *>("labelThisYear")->text(), QString::number(thisYear));
    // Choosing and clearing every box of a month moves the counter evenly.
    const int start = fEditSingleCalendar->DaysLeft;
    const QList<QCheckBox *> boxes = fEditSingleCalendar->findChildren<QCheckBox *>();
    QVERIFY(!boxes.isEmpty());
    int clicked = 0;
    for (QCheckBox *b : boxes) {
        // Hidden or disabled boxes do not react to a click and would prove nothing. The cap of 40
        // keeps the loop short.
        if (!b->isVisible() || !b->isEnabled() || clicked >= 40)
            continue;
        QTest::mouseClick(b, Qt::LeftButton);
        // The second click undoes the first. If the counter stuck at a limit for one of the two,
        // it would not return to its start value.
        QTest::mouseClick(b, Qt::LeftButton);
        ++clicked;
    }
    QVERIFY(clicked > 0);
    QCOMPARE(fEditSingleCalendar->DaysLeft, start);
    fEditSingleCalendar->close();
    // The form outlives the local plan, so its pointer is cleared before plan goes out of scope.
    fEditSingleCalendar->Plan = nullptr;
}

void TestQuenbyFaults::labelsTiedToTheirFields_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::newRow("year") << "fQuenbyMain" << "Label4" << "labelIDYear";
    QTest::newRow("password") << "promptForm" << "napis1" << "wynik";
    QTest::newRow("title") << "fEditSingleCalendar" << "Label1" << "yearName";
    QTest::newRow("this year") << "fEditSingleCalendar" << "Label2" << "labelThisYear";
    QTest::newRow("last year") << "fEditSingleCalendar" << "Label3" << "labelLastYear";
    QTest::newRow("summary") << "fEditSingleCalendar" << "Label5" << "labelSummary";
    QTest::newRow("left") << "fEditSingleCalendar" << "Label6" << "labelLeft";
}

void TestQuenbyFaults::labelsTiedToTheirFields()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, field);
    // The casts give the branches one common pointer type, which the conditional operator needs.
    // The name fQuenbyMain stands for the fixture's own m_main here, not for the global.
    QWidget *w = window == "fQuenbyMain" ? static_cast<QWidget *>(m_main)
                 : window == "promptForm" ? static_cast<QWidget *>(promptForm)
                                          : static_cast<QWidget *>(fEditSingleCalendar);
    QVERIFY(w);
    auto *l = w->findChild<QLabel *>(label);
    QVERIFY(l);
    // The buddy is the widget a label's shortcut moves the focus to. It has to be the named field
    // and to lie in the same window.
    QVERIFY(l->buddy());
    QCOMPARE(l->buddy()->objectName(), field);
    QCOMPARE(l->buddy()->window(), w);
    // No caption of these windows is left without its field.
    for (const QLabel *other : w->findChildren<QLabel *>())
        if (other->window() == w && other->text().trimmed().endsWith(u':'))
            QVERIFY2(other->buddy(), qPrintable(other->objectName()));
}

QTEST_MAIN(TestQuenbyFaults)
#include "tst_quenby_faults.moc"
