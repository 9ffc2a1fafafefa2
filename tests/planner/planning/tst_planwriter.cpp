// The planner's plan-file writer and reader over a real embedded database.

#include "tests/support/ModalDriver.h"
#include "foundation/EncryptIt.h"
#include "platform/fb/Fb.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "tests/support/DbFixture.h"
#include "planner/planning/UWorkingWithXml.h"
#include "planner/data/uDataBase.h"
#include "foundation/uKXTools.h"
#include "velmora_config.h"
#include "planner/ui/uErrorBox.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Writes plan files from a database rebuilt for each test and checks the decoded bytes, the
// folder's contents and the message boxes shown. init() fills the tables and points the global
// myDataBase at the object m_db owns. A test then builds a TWorkingWithXML for a year and calls
// ReadPlanData, which loads the plan's folder and days off, before WritePlanFile. A ModalDriver
// must exist before a call that may open a message, because it answers and records the modal box.
class TestPlanWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void writesWithDays();
    void writesWithoutDays();
    void refusesUnknownEmployee_data();
    void refusesUnknownEmployee();
    void failedWriteKeepsOldFile();
    void readsBackEditedFile();

private:
    void exec(const QString &sql, const QVariantList &params = {});
    QByteArray clearBytes(const QString &path);

    QTemporaryDir m_dir;
    QString m_planDir;
    // Owns the connection object that myDataBase points to, so the global is set to null before
    // this pointer is reset.
    std::unique_ptr<TmyDataBase> m_db;
    // Raised once per init(), so the third run uses db3.fdb together with plans3 and finds nothing
    // left by the runs before it.
    int m_n = 0;
};

void TestPlanWriter::initTestCase()
{
    TestSupport::usePrivateFirebird();
    TestSupport::makeUserData(m_dir);
    CreateMessageDialogs();
    InstallErrorBox();
}

void TestPlanWriter::cleanupTestCase()
{
    myDataBase = nullptr;
    m_db.reset();
    FreeMessageDialogs();
}

// Runs one statement in its own transaction and commits it before returning, so the rows are there
// for the next statement. The parameters fill the question marks in order, counted from 0.
void TestPlanWriter::exec(const QString &sql, const QVariantList &params)
{
    fb::TransactionGuard tx(m_db->DBFMySqlTransaction);
    m_db->mySQL.setSql({sql});
    m_db->mySQL.prepare();
    for (int i = 0; i < params.size(); ++i) {
        // Integers are bound as numbers and everything else as text. An id such as "0042" has to
        // stay text, or its leading zeros would be lost.
        if (params[i].typeId() == QMetaType::Int)
            m_db->mySQL.param(i) = params[i].toInt();
        else
            m_db->mySQL.param(i) = params[i].toString();
    }
    m_db->mySQL.execute();
    m_db->mySQL.close();
    tx.commit();
}

// A fresh database with one plan, its days off and two employees.
void TestPlanWriter::init()
{
    myDataBase = nullptr;
    m_db.reset();
    const QString path = m_dir.filePath(QStringLiteral("db%1.fdb").arg(++m_n));
    QString error;
    QVERIFY2(TestSupport::createDatabase(path, &error), qPrintable(error));
    m_db = std::make_unique<TmyDataBase>();
    QVERIFY(m_db->ConnectDatabase(path, TestSupport::kUser, TestSupport::kPassword));
    myDataBase = m_db.get();

    m_planDir = m_dir.filePath(QStringLiteral("plans%1").arg(m_n));
    QVERIFY(QDir().mkpath(m_planDir));
    exec("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, ?, ?)", {2025, 2, m_planDir + "/"});
    exec("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, ?, ?)", {2024, 2, "/nowhere"});
    // The days go in out of order, because writesWithDays expects FreeDays sorted: 20250101,
    // 20250106, 20251225.
    for (int d : {20250106, 20250101, 20251225})
        exec("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (?, ?)", {2025, d});
    // A day off of another year, which must not turn up in the list for 2025.
    exec("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (?, ?)", {2024, 20240101});
    exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, FILENAME, PWD, ACT) VALUES (?, ?, ?, ?, ?, ?)",
         {"0042", QString::fromUtf8("Źdźbło-Wąsowska"), QString::fromUtf8("Łucja"), QString::fromUtf8("łucja"),
          "pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$hash", "T"});
    exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, FILENAME, PWD, ACT) VALUES (?, ?, ?, ?, ?, ?)",
         {"0043", "Nowak", "Jan", "jan", "", "T"});
    exec("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, CHECKSUM) "
         "VALUES (?, ?, ?, ?, ?)",
         {2025, "0042", -2, 26, 7});
    exec("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE) VALUES (?, ?)", {2025, "0043"});
    // Employee 0043 belongs to the 2024 plan as well but 0042 does not, which gives
    // refusesUnknownEmployee one accepted and one refused write in that year.
    exec("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE) VALUES (?, ?)", {2024, "0043"});
    // 20250106 is also a day off in CALENDAR, so the written SELECTEDDAYS hold just 20250102 and
    // 20250709. In the same way 20251225 drops out of the unchangeable days below.
    for (int d : {20250709, 20250106, 20250102})
        exec("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)", {2025, "0042", d});
    for (int d : {20250709, 20251225})
        exec("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)", {2025, "0042", d});
}

// Returns the decrypted content in the file's own one-byte encoding, so tests compare raw bytes. A
// file that can't be loaded gives a marker text, which shows up plainly in a failed comparison.
QByteArray TestPlanWriter::clearBytes(const QString &path)
{
    QByteArray bytes;
    if (!TKXTools::LoadStringFromFile(bytes, path))
        return QByteArray("<no file>");
    return DecryptString(bytes, velmora::config::streamKey);
}

void TestPlanWriter::writesWithDays()
{
    TWorkingWithXML xml(2025);
    QVERIFY(xml.ReadPlanData(QString::fromUtf8("Proszę o plan.\r\nDo 15 lutego <pilne>"), true));
    QCOMPARE(xml.FPlanData.PlanDir, m_planDir + "/");
    QCOMPARE(xml.FPlanData.FreeDays, (QStringList{"20250101", "20250106", "20251225"}));
    TestSupport::ModalDriver driver;
    QVERIFY(xml.WritePlanFile("0042", true));
    QVERIFY(driver.seen.isEmpty());
    const QString path = m_planDir + QString::fromUtf8("/łucja.kxvm");
    // Polish letters are expected as single Windows-1250 bytes, and the "<" typed in the comment
    // comes out doubled while ">" does not. The literal is split after \x8F and \x9F because the
    // following d and b are hex digits and would be taken into the escape.
    QCOMPARE(clearBytes(path),
             QByteArray("<VELMORA><IDYEAR>2025</IDYEAR><SETTINGS><EMPLOYEE><IDEMPLOYEE>0042</IDEMPLOYEE>"
                        "<NAME>\xA3ucja</NAME><SURNAME>\x8F" "d\x9F" "b\xB3o-W\xB9sowska</SURNAME>"
                        "<PWD>pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$hash</PWD>"
                        "<LASTYEARDAYS>-2</LASTYEARDAYS><THISYEARDAYS>26</THISYEARDAYS></EMPLOYEE>"
                        "<CHECKSUM>7</CHECKSUM><FREEDAYS><DAY>20250101</DAY><DAY>20250106</DAY>"
                        "<DAY>20251225</DAY></FREEDAYS><COMMENT>Prosz\xEA o plan.\r\nDo 15 lutego <<pilne></COMMENT>"
                        "<CHECKRANGE>1</CHECKRANGE></SETTINGS>"
                        "<SELECTEDDAYS><DAY>20250102</DAY><DAY>20250709</DAY></SELECTEDDAYS>"
                        "<UNCHANGEABLEDAYS><DAY>20250709</DAY></UNCHANGEABLEDAYS></VELMORA>"));
    // Hidden files are counted too, so a temporary file left beside the plan would fail the test.
    QCOMPARE(QDir(m_planDir).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestPlanWriter::writesWithoutDays()
{
    TestSupport::ModalDriver driver;
    TWorkingWithXML xml(2025);
    xml.ReadPlanData(QString(), false);
    QVERIFY(xml.WritePlanFile("0042", false));
    QVERIFY(xml.WritePlanFile("0043", false));
    // Employee 0042 has chosen days in the database, yet passing false to WritePlanFile leaves
    // both day lists empty.
    const QByteArray a = clearBytes(m_planDir + QString::fromUtf8("/łucja.kxvm"));
    QVERIFY(a.contains("<COMMENT></COMMENT><CHECKRANGE>0</CHECKRANGE></SETTINGS>"
                       "<SELECTEDDAYS></SELECTEDDAYS><UNCHANGEABLEDAYS></UNCHANGEABLEDAYS></VELMORA>"));
    // Empty columns are written as 0; the second employee gets his own data.
    const QByteArray b = clearBytes(m_planDir + "/jan.kxvm");
    QVERIFY(b.contains("<IDEMPLOYEE>0043</IDEMPLOYEE><NAME>Jan</NAME><SURNAME>Nowak</SURNAME><PWD></PWD>"
                       "<LASTYEARDAYS>0</LASTYEARDAYS><THISYEARDAYS>0</THISYEARDAYS></EMPLOYEE>"
                       "<CHECKSUM>0</CHECKSUM>"));
}

void TestPlanWriter::refusesUnknownEmployee_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("year");
    QTest::newRow("not in the register") << "9999" << 2025;
    QTest::newRow("not in the plan") << "0042" << 2024;
    // The id is 0042 with a trailing blank. Firebird's = ignores trailing blanks in text, so this
    // row checks that such an id is still refused.
    QTest::newRow("letter case differs") << "0042 " << 2025;
}

void TestPlanWriter::refusesUnknownEmployee()
{
    QFETCH(QString, id);
    QFETCH(int, year);
    TWorkingWithXML xml(year);
    xml.ReadPlanData(QString(), true);
    // The 2024 plan's stored folder is /nowhere, so the test's own folder is put in its place. It
    // has no trailing slash here, unlike the one init() stores, and the file must still land
    // inside it.
    xml.FPlanData.PlanDir = m_planDir;
    TestSupport::ModalDriver driver;
    // A previous employee's data must not be written under the missing one.
    QVERIFY(xml.WritePlanFile("0043", true));
    // Removing the file proves that the first write made it and empties the folder, so the last
    // check shows that the refused write left nothing behind.
    QVERIFY(QFile::remove(m_planDir + "/jan.kxvm"));
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    QVERIFY(!xml.WritePlanFile(id, true));
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].caption, QString::fromUtf8("Błąd"));
    QVERIFY(driver.seen[0].text.contains(id));
    QVERIFY(QDir(m_planDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestPlanWriter::failedWriteKeepsOldFile()
{
    TestSupport::ModalDriver driver;
    TWorkingWithXML xml(2025);
    xml.ReadPlanData("stary", true);
    QVERIFY(xml.WritePlanFile("0043", true));
    const QString other = m_planDir + "/jan.kxvm";
    const QByteArray before = clearBytes(other);

    // A folder in the place of the file: nothing can be written there.
    const QString path = m_planDir + QString::fromUtf8("/łucja.kxvm");
    // The inner folder keeps the blocking folder from being empty, so it can't be removed as an
    // empty one to make room for the file.
    QVERIFY(QDir().mkpath(path + "/inside"));
    xml.ReadPlanData("nowy", true);
    driver.add([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    QVERIFY(!xml.WritePlanFile("0042", true));
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen[0].caption, QString::fromUtf8("Błąd"));
    QCOMPARE(driver.seen[0].text,
             QString::fromUtf8("Zapis do pliku nie powiódł się. Katalog jest niedostępny lub zablokowany przez inny "
                               "program / użytkownika. Sprawdź dostępność ścieżki: ")
                 + path);
    QVERIFY(QFileInfo(path + "/inside").isDir());
    QCOMPARE(clearBytes(other), before);
    QCOMPARE(QDir(m_planDir).entryList(QDir::Files | QDir::Hidden), QStringList{"jan.kxvm"});
}

void TestPlanWriter::readsBackEditedFile()
{
    TestSupport::ModalDriver driver;
    TWorkingWithXML xml(2025);
    xml.ReadPlanData(QString(), true);
    QVERIFY(xml.WritePlanFile("0042", true));
    QByteArray bytes;
    QVERIFY(TKXTools::LoadStringFromFile(bytes, m_planDir + QString::fromUtf8("/łucja.kxvm")));
    // As the editor hands it back: counter one higher, one day more.
    QString text = planfile::UnscramblePlanText(bytes);
    text.replace("<CHECKSUM>7</CHECKSUM>", "<CHECKSUM>8</CHECKSUM>");
    // The closing tag is part of the search text because 20250709 also stands in UNCHANGEABLEDAYS,
    // and replace() changes every match.
    text.replace("<DAY>20250709</DAY></SELECTEDDAYS>", "<DAY>20250709</DAY><DAY>20250710</DAY></SELECTEDDAYS>");

    TWorkingWithXML reader(2025);
    QVERIFY(reader.ParsePlan(text));
    QCOMPARE(reader.FEmployeeData.IdEmployee, QString("0042"));
    QCOMPARE(reader.FEmployeeData.Name, QString::fromUtf8("Łucja"));
    QCOMPARE(reader.FEmployeeData.CheckSum, 8);
    QCOMPARE(reader.FEmployeeData.SelectedDays, (QStringList{"20250102", "20250709", "20250710"}));
    QCOMPARE(reader.FEmployeeData.UnchangeableDays, QStringList{"20250709"});
    // The file carries a PWD value for 0042, but ParsePlan leaves the password field empty.
    QVERIFY(reader.FEmployeeData.Password.isEmpty());
    QVERIFY(driver.seen.isEmpty());
}

QTEST_MAIN(TestPlanWriter)
#include "tst_planwriter.moc"
