/*
 * Drives the plan editor's plan-file object through its whole cycle: reading text, writing it
 * back, and loading and saving real files in temporary folders. The parse tests work on plain text
 * made from samplePlan and then altered, while the file tests write scrambled plans and look at
 * the bytes left on disk. Tests that expect a refusal install a driver that accepts the modal
 * message, then check its exact wording and that nothing on disk changed. The planner's reader
 * runs over the same texts, because both programs exchange these files and differ in what they
 * tolerate. The message dialogs are shared by all tests and live from initTestCase to
 * cleanupTestCase.
 */
#include "foundation/KXDialogs.h"
#include "tests/support/ModalDriver.h"
#include "tests/editor/PlanFiles.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "foundation/uInfoForm.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// The plan editor's plan-file object: its reader, its writer and its load and
// save on real files.
class TestEditorPlanFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorReader_data();
    void editorReader();
    void plannerReader_data();
    void plannerReader();
    void plannerReaderKeepsCounterOnlyFromNumbers();
    void roundTripPlannerToEditorAndBack();
    void roundTripEscapesAndComment_data();
    void roundTripEscapesAndComment();
    void loadAndSaveBytes();
    void loadFailures_data();
    void loadFailures();
    void saveToMissingFile();
    void saveUnderRegularFile();
    void failedWriteKeepsOldFile();
    void loadRefusesWhatIsNoPlainFile_data();
    void loadRefusesWhatIsNoPlainFile();
    void saveReplacesALinkPlantedAfterLoad();
    void saveThroughUsersLinkWritesTheFileItNames();
};

// Qt Test calls this before the first test and cleanupTestCase after the last. The dialogs must
// exist by then, since a refused load or save reports through them.
void TestEditorPlanFile::initTestCase()
{
    CreateMessageDialogs();
}

void TestEditorPlanFile::cleanupTestCase()
{
    FreeMessageDialogs();
}

// Cuts from the first opening tag through the end of the first closing tag. For "<A>1</A>" and
// "A", a is 0 and b is 4, so 4 + 4 - 0 = 8 characters go. If either tag is absent the text comes
// back unchanged, so a misspelt name gives a row that tests the full plan.
static QString removeElement(QString text, const QString &name)
{
    const qsizetype a = text.indexOf("<" + name + ">");
    const QString close = "</" + name + ">";
    const qsizetype b = text.indexOf(close);
    if (a < 0 || b < 0)
        return text;
    return text.remove(a, b + close.size() - a);
}

// Swaps only what stands between the tags. For "<A>12</A>" the opening tag is 3 long and b is 5,
// so 5 - 0 - 3 = 2 characters are replaced from position 3. Both tags must be present, as the
// positions are used unchecked.
static QString replaceValue(QString text, const QString &name, const QString &value)
{
    const QString open = "<" + name + ">";
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf("</" + name + ">");
    return text.replace(a + open.size(), b - a - open.size(), value);
}

// Each row gives a text, the expected result of ParsePlan and the field values left behind, also
// for refused texts. That pins down how far the reader gets before it gives up.
void TestEditorPlanFile::editorReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("idYear");
    QTest::addColumn<QList<int>>("counts");   // last, this, checksum
    // Rows whose reading ends before the flag expect true here, so true does not prove that a 1
    // was read. Only a reader that reached the flag, or ran past it, yields false.
    QTest::addColumn<bool>("checkRange");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("unchangeable");

    // The recurring 2025, {4, 26, 7}, 3 and 1 are the year, counts and list sizes of samplePlan; a
    // change there has to be repeated in these rows.
    const QString full = planText(samplePlan());
    PlanSpec bare = samplePlan();
    bare.employee.SelectedDays.clear();
    bare.employee.UnchangeableDays.clear();
    bare.checkRange = false;

    QTest::newRow("full") << full << true << 2025 << QList<int>{4, 26, 7} << true << 3 << 1;
    QTest::newRow("empty lists") << planText(bare) << true << 2025 << QList<int>{4, 26, 7} << false << 0 << 0;
    QTest::newRow("no day lists at all")
        << removeElement(removeElement(full, "SELECTEDDAYS"), "UNCHANGEABLEDAYS") << true << 2025
        << QList<int>{4, 26, 7} << true << 0 << 0;
    // A missing element moves the reader to the end: nothing behind it is read.
    QTest::newRow("no COMMENT") << removeElement(full, "COMMENT") << false << 2025 << QList<int>{4, 26, 7}
                                << false << 0 << 0;
    QTest::newRow("no CHECKRANGE") << removeElement(full, "CHECKRANGE") << false << 2025 << QList<int>{4, 26, 7}
                                   << false << 0 << 0;
    QTest::newRow("no FREEDAYS") << removeElement(full, "FREEDAYS") << false << 2025 << QList<int>{4, 26, 7}
                                 << true << 0 << 0;
    // The flag counts as set only for an exact "1": a leading blank or a word turns it off without
    // making the plan unreadable.
    QTest::newRow("CHECKRANGE with a blank") << replaceValue(full, "CHECKRANGE", " 1") << true << 2025
                                             << QList<int>{4, 26, 7} << false << 3 << 1;
    QTest::newRow("CHECKRANGE a word") << replaceValue(full, "CHECKRANGE", "tak") << true << 2025
                                       << QList<int>{4, 26, 7} << false << 3 << 1;
    // The three counts are read as a chain: the first one that is no number leaves itself and
    // those after it at 0. A bad LASTYEARDAYS gives {0, 0, 0}, a bad THISYEARDAYS {4, 0, 0}, a bad
    // CHECKSUM {4, 26, 0}. The text is still accepted and the day lists are still read.
    QTest::newRow("LASTYEARDAYS not a number") << replaceValue(full, "LASTYEARDAYS", "cztery") << true << 2025
                                               << QList<int>{0, 0, 0} << true << 3 << 1;
    QTest::newRow("THISYEARDAYS not a number") << replaceValue(full, "THISYEARDAYS", "") << true << 2025
                                               << QList<int>{4, 0, 0} << true << 3 << 1;
    // Twenty digits do not fit an int, so the value counts as no number and becomes 0 rather than
    // some wrapped remainder.
    QTest::newRow("CHECKSUM huge") << replaceValue(full, "CHECKSUM", "99999999999999999999") << true << 2025
                                   << QList<int>{4, 26, 0} << true << 3 << 1;
    QTest::newRow("negative carried-over days") << replaceValue(full, "LASTYEARDAYS", "-3") << true << 2025
                                                << QList<int>{-3, 26, 7} << true << 3 << 1;
    // Without FREEDAYS reachable the reader stops before the limit flag.
    QTest::newRow("no LASTYEARDAYS") << removeElement(full, "LASTYEARDAYS") << false << 2025
                                     << QList<int>{0, 0, 0} << true << 0 << 0;
    // ParsePlan accepts a year that is no number and stores 0. Refusing such a plan is left to
    // LoadPlan, which loadFailures checks with the same value.
    QTest::newRow("IDYEAR not a number") << replaceValue(full, "IDYEAR", "rok") << true << 0
                                         << QList<int>{4, 26, 7} << true << 3 << 1;
    QTest::newRow("no IDYEAR") << removeElement(full, "IDYEAR") << false << 0 << QList<int>{0, 0, 0} << true
                               << 0 << 0;
    QTest::newRow("no PWD") << removeElement(full, "PWD") << false << 2025 << QList<int>{0, 0, 0} << true << 0
                            << 0;
    // "<SELECTEDDAYS>" takes 14 characters, "<DAY>" 5 and the first date 8, which makes 27, so 30
    // cuts inside that day's closing tag. The unfinished list yields no day at all, and as the
    // lists are optional for the editor the text still passes.
    QTest::newRow("truncated in the lists") << full.left(full.indexOf("<SELECTEDDAYS>") + 30) << true << 2025
                                            << QList<int>{4, 26, 7} << true << 0 << 0;
    QTest::newRow("truncated in the employee") << full.left(80) << false << 2025 << QList<int>{0, 0, 0} << true
                                               << 0 << 0;
    QTest::newRow("shorter than an element") << "<A>1" << false << 0 << QList<int>{0, 0, 0} << true << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << QList<int>{0, 0, 0} << true << 0 << 0;
    // Scrambling with the real key and unscrambling with a different one gives the text the reader
    // would see for a file made with a foreign key. The XOR with a nonzero constant guarantees
    // that the two keys differ.
    const QByteArray other =
        DecryptString(EncryptString(cp1250::encode(full), velmora::config::streamKey), velmora::config::streamKey ^ 0x5A5A);
    QTest::newRow("scrambled with another key") << cp1250::decode(other) << false << 0 << QList<int>{0, 0, 0}
                                                << true << 0 << 0;
}

void TestEditorPlanFile::editorReader()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, idYear);
    QFETCH(QList<int>, counts);
    QFETCH(bool, checkRange);
    QFETCH(int, selected);
    QFETCH(int, unchangeable);

    TWorkingWithSingleXML plan;
    // A leftover value no row expects: refused texts must end with 0 here, which shows that
    // ParsePlan clears the old counter even when it fails.
    plan.FEmployeeData.CheckSum = 99;
    plan.FPlanData.Comment = "old";
    QCOMPARE(plan.ParsePlan(text), ok);
    QCOMPARE(plan.FPlanData.IdYear, idYear);
    QCOMPARE(plan.FEmployeeData.LastYearDays, counts[0]);
    QCOMPARE(plan.FEmployeeData.ThisYearDays, counts[1]);
    QCOMPARE(plan.FEmployeeData.CheckSum, counts[2]);
    QCOMPARE(plan.FPlanData.CheckRange, checkRange);
    QCOMPARE(plan.FEmployeeData.SelectedDays.size(), selected);
    QCOMPARE(plan.FEmployeeData.UnchangeableDays.size(), unchangeable);
    // Checked only for accepted texts, and no accepted row alters NAME or FREEDAYS. A new row that
    // does so needs its own expected values.
    if (ok) {
        QCOMPARE(plan.FEmployeeData.Name, QString::fromUtf8("Łucja"));
        QCOMPARE(plan.FPlanData.FreeDays, samplePlan().freeDays);
    }
}

// The planner needs less than the editor: it does without COMMENT and CHECKRANGE and does not
// compare the year. It is stricter elsewhere, as a missing SELECTEDDAYS or a CHECKSUM that is no
// number makes it refuse a text the editor accepts. A checkSum of -1 means that the caller's value
// was left alone.
void TestEditorPlanFile::plannerReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("checkSum");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("unchangeable");

    const QString full = planText(samplePlan());
    QTest::newRow("full") << full << true << 7 << 3 << 1;
    QTest::newRow("no UNCHANGEABLEDAYS") << removeElement(full, "UNCHANGEABLEDAYS") << true << 7 << 3 << 0;
    // The missing list sends the reader to the end, so the unchangeable day behind it is lost too,
    // although its element is still in the text. The counter was read earlier and stays 7.
    QTest::newRow("no SELECTEDDAYS") << removeElement(full, "SELECTEDDAYS") << false << 7 << 0 << 0;
    QTest::newRow("no COMMENT nor CHECKRANGE")
        << removeElement(removeElement(full, "COMMENT"), "CHECKRANGE") << true << 7 << 3 << 1;
    QTest::newRow("other plan year") << replaceValue(full, "IDYEAR", "2031") << true << 7 << 3 << 1;
    QTest::newRow("no NAME") << removeElement(full, "NAME") << false << -1 << 0 << 0;
    QTest::newRow("CHECKSUM not a number") << replaceValue(full, "CHECKSUM", "siedem") << false << -1 << 3 << 1;
    // 4294967303 is 2^32 + 7, so cutting it to 32 bits would give 7, the very counter of the
    // sample. Expecting -1 proves that the range is checked; the lists are read all the same.
    QTest::newRow("CHECKSUM huge") << replaceValue(full, "CHECKSUM", "4294967303") << false << -1 << 3 << 1;
    QTest::newRow("empty") << "" << false << -1 << 0 << 0;
}

void TestEditorPlanFile::plannerReader()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, checkSum);
    QFETCH(int, selected);
    QFETCH(int, unchangeable);
    TEmployeeCommonData e;
    // Fills the record as if an earlier file had left it so. Whatever the result, the reader has
    // to clear the password, file name and day count, while the counter changes only when a valid
    // number was read.
    e.CheckSum = -1;
    e.Password = "x";
    e.FileName = "y";
    e.ThisYearDays = 5;
    QCOMPARE(planfile::ParsePlannerPlan(text, e), ok);
    QCOMPARE(e.CheckSum, checkSum);
    QCOMPARE(e.SelectedDays.size(), selected);
    QCOMPARE(e.UnchangeableDays.size(), unchangeable);
    QVERIFY(e.Password.isEmpty());
    QVERIFY(e.FileName.isEmpty());
    QCOMPARE(e.ThisYearDays, 0);
}

void TestEditorPlanFile::plannerReaderKeepsCounterOnlyFromNumbers()
{
    // Two files of one run: the second's bad counter must not pass for the first's.
    TEmployeeCommonData e;
    QVERIFY(planfile::ParsePlannerPlan(planText(samplePlan()), e));
    QCOMPARE(e.CheckSum, 7);
    // CheckSum still shows 7 after this failed read, so the counter alone cannot tell success from
    // failure. Callers have to look at the returned value first.
    QVERIFY(!planfile::ParsePlannerPlan(replaceValue(planText(samplePlan()), "CHECKSUM", ""), e));
    QCOMPARE(e.CheckSum, 7);
}

void TestEditorPlanFile::roundTripPlannerToEditorAndBack()
{
    const PlanSpec spec = samplePlan();
    TWorkingWithSingleXML plan;
    QVERIFY(plan.ParsePlan(planText(spec)));
    // The editor writes every element as read, the counter one higher.
    PlanSpec expected = spec;
    expected.employee.CheckSum = spec.employee.CheckSum + 1;
    // Comparing the whole text also catches a changed element order or a lost element. The
    // increment happens only in the output, so the second call further down gives 8 again and not
    // 9.
    QCOMPARE(plan.BuildPlanText(), planText(expected));
    QCOMPARE(plan.FEmployeeData.CheckSum, 7);   // the field itself stays

    TEmployeeCommonData back;
    QVERIFY(planfile::ParsePlannerPlan(plan.BuildPlanText(), back));
    QCOMPARE(back.IdEmployee, spec.employee.IdEmployee);
    QCOMPARE(back.Name, spec.employee.Name);
    QCOMPARE(back.Surname, spec.employee.Surname);
    QCOMPARE(back.CheckSum, 8);
    QCOMPARE(back.SelectedDays, spec.employee.SelectedDays);
    QCOMPARE(back.UnchangeableDays, spec.employee.UnchangeableDays);
}

// Names and comments here contain the characters that build the markup. The last comment even
// holds complete elements that the reader looks for, which must come back as plain text and add
// nothing to the chosen days.
void TestEditorPlanFile::roundTripEscapesAndComment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::newRow("one <") << "1<2" << "";
    QTest::newRow("two <") << "1<2<3" << "a<b<c";
    QTest::newRow("<<") << "<<" << "<<";
    QTest::newRow(">") << "a>b" << "x>y";
    QTest::newRow("multi-line comment") << QString::fromUtf8("Ślązak") << "Pierwsza linia\r\nDruga\r\n\r\nczwarta";
    QTest::newRow("tag-like comment") << "Jan" << "<DAY>20250101</DAY><CHECKRANGE>0</CHECKRANGE>";
}

void TestEditorPlanFile::roundTripEscapesAndComment()
{
    QFETCH(QString, name);
    QFETCH(QString, comment);
    PlanSpec spec = samplePlan();
    spec.employee.Name = name;
    spec.employee.Surname = name;
    spec.comment = comment;
    TWorkingWithSingleXML plan;
    QVERIFY(plan.ParsePlan(planText(spec)));
    QCOMPARE(plan.FEmployeeData.Name, name);
    QCOMPARE(plan.FEmployeeData.Surname, name);
    QCOMPARE(plan.FPlanData.Comment, comment);
    QCOMPARE(plan.FEmployeeData.SelectedDays, spec.employee.SelectedDays);
    // Second half of the trip: the name now passes the editor's writer and the planner's reader,
    // so the two have to agree on escaping.
    TEmployeeCommonData back;
    QVERIFY(planfile::ParsePlannerPlan(plan.BuildPlanText(), back));
    QCOMPARE(back.Name, name);
    QCOMPARE(back.SelectedDays, spec.employee.SelectedDays);
}

void TestEditorPlanFile::loadAndSaveBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("Łucja.kxvm"));
    PlanSpec spec = samplePlan();
    spec.comment = QString::fromUtf8("Proszę zaplanować urlop.\r\nTermin: 15 lutego.");
    QVERIFY(writePlan(path, spec));
    const QByteArray before = fileBytes(path);

    // No handler is added, because this run should show no message; the empty list of seen dialogs
    // confirms it after the save.
    TestSupport::ModalDriver driver;
    TWorkingWithSingleXML plan;
    QVERIFY(plan.LoadPlan(path));
    QCOMPARE(plan.FPlanData.FileName, path);
    QCOMPARE(fileBytes(path), before);   // loading never touches the file
    QVERIFY(plan.SavePlan());
    QVERIFY(driver.seen.isEmpty());

    spec.employee.CheckSum = 8;
    // Builds the expected file independently of SavePlan: the text with counter 8, encoded as
    // Windows-1250 and then scrambled. Saving must therefore give the same bytes for the same
    // plan, with nothing such as a time or a random part in them.
    const QByteArray expected = EncryptString(cp1250::encode(planText(spec)), velmora::config::streamKey);
    QCOMPARE(fileBytes(path), expected);
    // Polish letters are single Windows-1250 bytes, the comment keeps CR LF.
    const QByteArray clear = DecryptString(fileBytes(path), velmora::config::streamKey);
    // In Windows-1250 A3 is Ł, EA is ę and E6 is ć. A hex escape swallows every hex digit after
    // it; here a "u" and blanks end it, but a following letter from a to f would need a split
    // string.
    QVERIFY(clear.contains("<NAME>\xA3ucja</NAME>"));
    QVERIFY(clear.contains("<COMMENT>Prosz\xEA zaplanowa\xE6 urlop.\r\nTermin: 15 lutego.</COMMENT>"));
    QVERIFY(clear.contains("<CHECKSUM>8</CHECKSUM>"));
    // The plan must be the only file listed, so a helper file used for saving may not stay beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // A second run counts on.
    TWorkingWithSingleXML again;
    QVERIFY(again.LoadPlan(path));
    QCOMPARE(again.FEmployeeData.CheckSum, 8);
    QVERIFY(again.SavePlan());
    QVERIFY(fileText(path).contains("<CHECKSUM>9</CHECKSUM>"));
}

// The readFailure column picks the expected message: only a file that cannot be read names the
// path and a reason. All other rows are readable files with unacceptable content and share one
// general message.
void TestEditorPlanFile::loadFailures_data()
{
    QTest::addColumn<QString>("content");   // "<missing>" for no file
    QTest::addColumn<bool>("readFailure");
    const QString full = planText(samplePlan());
    QTest::newRow("no file") << "<missing>" << true;
    QTest::newRow("empty file") << "" << false;
    QTest::newRow("not a plan") << "Lorem ipsum dolor sit amet" << false;
    QTest::newRow("required element missing") << removeElement(full, "COMMENT") << false;
    QTest::newRow("year not a number") << replaceValue(full, "IDYEAR", "rok") << false;
    QTest::newRow("year 0") << replaceValue(full, "IDYEAR", "0") << false;
    QTest::newRow("year too large") << replaceValue(full, "IDYEAR", "2147483647") << false;
    QTest::newRow("day off not a number") << QString(full).replace("<DAY>20250106</DAY>", "<DAY>6 I</DAY>") << false;
    // Days that are no dates of the plan's year: the calendar would place
    // them on other days and the save would write them back.
    for (const char *day : {"20250231", "20251332", "00000000", "-5", "99999999", "20240707", "2025070", "+2025070",
                            "020250707"}) {
        // The values fail in different ways: 20250231 and 20251332 are no dates, 20240707 is a
        // date of another year, "+2025070" has eight characters but a sign, and "020250707" has
        // the right number but nine digits. A check of length or numeric value alone would let
        // some through. If samplePlan's first chosen day changes, the pattern no longer matches,
        // the plan loads, and the row fails.
        QTest::addRow("chosen day %s", day)
            << QString(full).replace("<SELECTEDDAYS><DAY>20250707<", QStringLiteral("<SELECTEDDAYS><DAY>") + day + "<")
            << false;
        QTest::addRow("unchangeable day %s", day)
            << QString(full).replace("<UNCHANGEABLEDAYS><DAY>20250708<",
                                     QStringLiteral("<UNCHANGEABLEDAYS><DAY>") + day + "<")
            << false;
    }
    QTest::newRow("day off of another year") << QString(full).replace("<DAY>20250106</DAY>", "<DAY>20240106</DAY>")
                                             << false;
}

void TestEditorPlanFile::loadFailures()
{
    QFETCH(QString, content);
    QFETCH(bool, readFailure);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    if (content != "<missing>")
        QVERIFY(writeRaw(path, content));
    const QByteArray before = fileBytes(path);

    TestSupport::ModalDriver driver;
    // Accepts the message as soon as it appears; a modal dialog left open would keep LoadPlan from
    // returning. The driver has to be set up before the call for that reason.
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    TWorkingWithSingleXML plan;
    QVERIFY(!plan.LoadPlan(path));
    // A refused plan must not keep the path, or the object would look as if it held that file.
    QVERIFY(plan.FPlanData.FileName.isEmpty());
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].name, QString("infoForm"));
    QCOMPARE(driver.seen[0].caption, QString::fromUtf8("Błąd"));
    QCOMPARE(driver.seen[0].text,
             readFailure ? QString::fromUtf8("Nie powiodła się próba odczytu pliku ") + path
                               + QString::fromUtf8(". Plik jest niedostępny lub zablokowany. Powód: plik nie istnieje.")
                         : QString::fromUtf8("Pojawił się błąd podczas próby wczytywania planu. Plik planu jest "
                                             "niepoprawny lub został uszkodzony."));
    QCOMPARE(fileBytes(path), before);
    // Existence is checked apart from the content, so a load that creates an empty file at a
    // missing path is caught as well.
    QCOMPARE(QFile::exists(path), content != "<missing>");
}

void TestEditorPlanFile::saveToMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    QVERIFY(writePlan(path, samplePlan()));
    TWorkingWithSingleXML plan;
    QVERIFY(plan.LoadPlan(path));
    // Removing the file between load and save makes the path invalid: SavePlan must report it and
    // not create the plan anew, even though the folder is still writable.
    QVERIFY(QFile::remove(path));
    TestSupport::ModalDriver driver;
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    QVERIFY(!plan.SavePlan());
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].text, QString::fromUtf8("Niepoprawna ścieżka zapisu planu. Sprawdź dostępność ścieżki: ") + path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestEditorPlanFile::saveUnderRegularFile()
{
    // A path below a regular file can be neither found nor written.
    QTemporaryDir dir;
    const QString blocker = dir.filePath("blocker");
    QVERIFY(TKXTools::SaveStringToFile("x", blocker));
    TWorkingWithSingleXML plan;
    QVERIFY(plan.ParsePlan(planText(samplePlan())));
    // ParsePlan gets only text and knows no path, so the test sets the target by hand. LoadPlan
    // could not do it, as no file can exist below a regular file.
    plan.FPlanData.FileName = blocker + "/plan.kxvm";
    TestSupport::ModalDriver driver;
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    QVERIFY(!plan.SavePlan());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(driver.seen[0].text.startsWith(QString::fromUtf8("Niepoprawna ścieżka zapisu planu.")));
    QCOMPARE(fileBytes(blocker), QByteArray("x"));
}

// A save that breaks off halfway must leave the old plan byte for byte. The file size limit forces
// this: past it, a write fails with an error instead of growing the file.
void TestEditorPlanFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    QVERIFY(writePlan(path, samplePlan()));
    const QByteArray before = fileBytes(path);
    TWorkingWithSingleXML plan;
    QVERIFY(plan.LoadPlan(path));

    // The disk takes no more than a few bytes per file (works for root too).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
    // special rights. Sixteen bytes are far less than any plan needs.
    tight.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    TestSupport::ModalDriver driver;
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    // The result is kept for later because a failing QVERIFY leaves the function at once. The
    // limit covers the whole process and would then stay in force for the tests that follow, so it
    // is lifted before anything is checked.
    const bool saved = plan.SavePlan();
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!saved);
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].caption, QString::fromUtf8("Błąd"));
    QCOMPARE(driver.seen[0].text,
             QString::fromUtf8("Zapis do pliku nie powiódł się. Katalog jest niedostępny lub zablokowany przez inny "
                               "program / użytkownika. Sprawdź dostępność ścieżki: ")
                 + path);
    QCOMPARE(fileBytes(path), before);
    // Hidden files are listed too, so a partly written helper file with a leading dot would also
    // be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.kxvm"});
}


void TestEditorPlanFile::loadRefusesWhatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "to nie jest zwykły plik";
    QTest::newRow("sparse file of 1.5 GB") << "large" << "plik jest większy niż 1 MB";
    QTest::newRow("folder") << "dir" << "to jest folder, nie plik";
    // Each day is written as "<DAY>20250707</DAY>", 19 bytes, so 60 000 of them make 1 140 000
    // bytes, more than the 1 048 576 of 1 MB. The content is well formed; size alone decides.
    QTest::newRow("plan of 60 000 days") << "days" << "plik jest większy niż 1 MB";
}

// A pipe once held the editor for ever, a huge file filled its memory: both
// are refused at once as files that cannot be read.
void TestEditorPlanFile::loadRefusesWhatIsNoPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    if (kind == "fifo") {
        // Nothing ever writes into this pipe, so an ordinary open for reading would wait without
        // end and hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    } else if (kind == "dir") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "days") {
        PlanSpec spec = samplePlan();
        spec.employee.SelectedDays = QStringList(60000, QStringLiteral("20250707"));
        QVERIFY(writePlan(path, spec));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Setting the length writes no data, so on file systems with sparse files the 1536 MB take
        // hardly any disk space.
        QVERIFY(f.resize(qint64(1536) * 1024 * 1024));
    }
    TestSupport::ModalDriver driver;
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    TWorkingWithSingleXML plan;
    QVERIFY(!plan.LoadPlan(path));
    QCOMPARE(driver.seen.size(), 1);
    // The refusal says why, after the usual text.
    QCOMPARE(driver.seen[0].text, QString::fromUtf8("Nie powiodła się próba odczytu pliku ") + path
                                      + QString::fromUtf8(". Plik jest niedostępny lub zablokowany. Powód: ")
                                      + reason + u'.');
}

// Someone swaps the plan file for a link while the editor is open: the save
// replaces the link and never writes into what it points to.
void TestEditorPlanFile::saveReplacesALinkPlantedAfterLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    const QString victim = dir.filePath("victim");
    QVERIFY(writePlan(path, samplePlan()));
    QVERIFY(TKXTools::SaveStringToFile("precious", victim));
    TWorkingWithSingleXML plan;
    QVERIFY(plan.LoadPlan(path));
    // The plan goes and a link takes its name, so the path exists again at save time, unlike in
    // saveToMissingFile.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(victim, path));
    QVERIFY(plan.SavePlan());
    // Three checks belong together: the link's target is untouched, the path is a regular file
    // again, and it holds the new counter. The first alone would also pass if nothing had been
    // written.
    QCOMPARE(fileBytes(victim), QByteArray("precious"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(fileText(path).contains("<CHECKSUM>8</CHECKSUM>"));
}

// The employee opened his plan through a link of his own: the save goes to
// the plan file it names, and his link stays.
void TestEditorPlanFile::saveThroughUsersLinkWritesTheFileItNames()
{
    // Counterpart of the test before: here the link is already there when the plan is loaded, so
    // it is followed. The plan lies in a folder of its own, so the listing at the end shows
    // whether saving left anything beside the real file.
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath("plany")));
    const QString real = dir.filePath("plany/plan.kxvm");
    const QString link = dir.filePath("moj-plan.kxvm");
    QVERIFY(writePlan(real, samplePlan()));
    QVERIFY(QFile::link(real, link));
    TWorkingWithSingleXML plan;
    QVERIFY(plan.LoadPlan(link));
    // The plan keeps the path the user opened, not the resolved one, so the save has to find the
    // real file behind it.
    QCOMPARE(plan.FPlanData.FileName, link);
    QVERIFY(plan.SavePlan());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(fileText(real).contains("<CHECKSUM>8</CHECKSUM>"));
    QCOMPARE(QDir(dir.filePath("plany")).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.kxvm"});
}

// The message dialogs are widgets and need an application object with a GUI, which this main
// function creates before the tests run.
QTEST_MAIN(TestEditorPlanFile)
#include "tst_planfile_editor.moc"
