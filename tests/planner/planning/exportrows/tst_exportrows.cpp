// The export reads the whole plan once; its files must be byte for byte the
// ones the one-employee path writes, and it must stop where that path stops.
#include "tests/support/DbFixture.h"

#include "foundation/UKXUtilities.h"
#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDataBase.h"
#include "planner/planning/UWorkingWithXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs the plan export and the preview read against one Firebird database and one temporary plan
// folder, both shared by the tests. The database, its sample rows and the global connection are
// set up once, while the log and the plan folder are emptied before each test, so a test finds
// only what it wrote itself. The tests judge the outcome by return values, file contents and the
// codes in the error log.
class TestExportRows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_userData;
    QString m_db;
    QString m_planDir;

    QByteArray fileBytes(const QString &name) const
    {
        // A missing file and an empty one both come back as an empty array, so tests that expect
        // no file ask QFile::exists instead.
        QFile f(m_planDir + u'/' + name + QStringLiteral(".kxvm"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void clearLog() { QFile::remove(m_userData + QStringLiteral("/debug/error.log")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::usePrivateFirebird();
        m_userData = TestSupport::makeUserData(m_root.path() + QStringLiteral("/home"));
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        m_db = m_userData + QStringLiteral("/database/test.fdb");
        QString err;
        QVERIFY2(TestSupport::createDatabase(m_db, &err), qPrintable(err));
        // P001 kowalski (4 chosen days, one of them a day off, one fixed),
        // P002 without a file name, P003 zielinski with no days; P004 is
        // not in the plan of 2024.
        TestSupport::fillSample(m_db);
        m_planDir = m_root.path() + QStringLiteral("/plany");
        QVERIFY(QDir().mkpath(m_planDir));
        // The export calls pass no folder. The plan's own row has to point at the temporary one,
        // or the files would not land where fileBytes looks.
        TestSupport::Sql(m_db).exec(QStringLiteral("UPDATE HOLIDAYPLANS SET PLANDIR = ? WHERE IDYEAR = 2024"),
                                    {m_planDir});
        myDataBase = new TmyDataBase;
        QVERIFY(myDataBase->ConnectDatabase(m_db, QString::fromLatin1(TestSupport::kUser),
                                            QString::fromLatin1(TestSupport::kPassword)));
    }

    void cleanupTestCase()
    {
        delete myDataBase;
        myDataBase = nullptr;
    }

    void init()
    {
        // Runs before each data row too. A log entry or plan file left by an earlier run could
        // satisfy a check for an error code or break a check that a file is absent.
        clearLog();
        QDir d(m_planDir);
        for (const QString &n : d.entryList(QDir::Files))
            d.remove(n);
    }

    void sameFilesAsOneAtATime_data()
    {
        QTest::addColumn<bool>("withDays");
        QTest::newRow("with days") << true;
        QTest::newRow("without days") << false;
    }

    void sameFilesAsOneAtATime()
    {
        QFETCH(bool, withDays);
        TWorkingWithXML run(2024);
        QVERIFY(run.ExportPlans({QStringLiteral("P001"), QStringLiteral("P003")}, QStringLiteral("Uwagi"),
                                withDays, true));
        // Both files are held in memory because the second path below writes to the same names.
        const QByteArray kowalski = fileBytes(QStringLiteral("kowalski"));
        const QByteArray zielinski = fileBytes(QStringLiteral("zielinski"));
        // Two missing files would compare equal further down, so emptiness is ruled out first.
        QVERIFY(!kowalski.isEmpty());
        QVERIFY(!zielinski.isEmpty());

        TEmployeeCommonData e;
        QVERIFY(planfile::ParsePlannerPlan(planfile::UnscramblePlanText(kowalski), e));
        QCOMPARE(e.IdEmployee, QStringLiteral("P001"));
        // Three of the four chosen days are expected, since the one on a day off is dropped. The
        // fixed day 20240210 stays among the selected days and is listed again as unchangeable.
        QCOMPARE(e.SelectedDays, withDays ? QStringList({QStringLiteral("20240105"), QStringLiteral("20240210"),
                                                         QStringLiteral("20240315")})
                                          : QStringList());
        QCOMPARE(e.UnchangeableDays, withDays ? QStringList({QStringLiteral("20240210")}) : QStringList());

        // The one-employee path over the same rows writes the same bytes.
        TWorkingWithXML single(2024);
        // One read serves both writes, with the same text and flag as the export above so that the
        // inputs match.
        single.ReadPlanData(QStringLiteral("Uwagi"), true);
        // The result must be checked: if nothing were written, the files of the first run would
        // still be there and compare equal.
        QVERIFY(single.WritePlanFile(QStringLiteral("P001"), withDays));
        QVERIFY(single.WritePlanFile(QStringLiteral("P003"), withDays));
        QCOMPARE(fileBytes(QStringLiteral("kowalski")), kowalski);
        QCOMPARE(fileBytes(QStringLiteral("zielinski")), zielinski);
    }

    void stopsAtAnEmployeeOutsideThePlan()
    {
        TWorkingWithXML run(2024);
        // P004 stands between two valid employees: the file before it must remain and the one
        // after it must not appear.
        QVERIFY(!run.ExportPlans({QStringLiteral("P001"), QStringLiteral("P004"), QStringLiteral("P003")},
                                 QString(), true, false));
        QVERIFY(!fileBytes(QStringLiteral("kowalski")).isEmpty());
        QVERIFY(!QFile::exists(m_planDir + QStringLiteral("/zielinski.kxvm")));
        const QString log = TestSupport::errorLog(m_userData);
        QVERIFY2(log.contains(QStringLiteral("61106")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Nie odnaleziono danych pracownika P004 w planie urlopowym.")));
    }

    void onlyTheExactRegisterNumberCounts()
    {
        TWorkingWithXML run(2024);
        // The trailing space is the point. Firebird's = ignores trailing blanks, so a match left
        // to SQL could take this for P001.
        QVERIFY(!run.ExportPlans({QStringLiteral("P001 ")}, QString(), true, false));
        QVERIFY(!QFile::exists(m_planDir + QStringLiteral("/kowalski.kxvm")));
        QVERIFY(TestSupport::errorLog(m_userData).contains(QStringLiteral("61106")));
    }

    void stopsAtAnEmployeeWithoutAFileName()
    {
        TWorkingWithXML run(2024);
        // P002 comes first, so a kowalski file could only appear if the export went on past the
        // failure.
        QVERIFY(!run.ExportPlans({QStringLiteral("P002"), QStringLiteral("P001")}, QString(), true, false));
        QVERIFY(!QFile::exists(m_planDir + QStringLiteral("/kowalski.kxvm")));
        const QString log = TestSupport::errorLog(m_userData);
        QVERIFY2(log.contains(QStringLiteral("61110")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Pracownik P002 nie ma poprawnej nazwy pliku planu.")));
    }

    // The preview's read leaves out the days stored on a day off of any
    // year's calendar, as the employee's own day reads do.
    void previewReadLeavesOutDaysOff()
    {
        TestSupport::Sql sql(m_db);
        // The day lies in 2024 but is filed under the calendar of 2023. It must drop out of the
        // selected days, yet not show up in freeDays for 2024.
        sql.exec(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2023, 20240315)"));
        QList<TmyDataBase::TPlanGridRow> rows;
        QList<int> freeDays;
        // The result is kept and the extra row deleted before any check, because a failing QVERIFY
        // returns at once and would leave the row in the shared database.
        const bool ok = myDataBase->ReadPlanGrid(2024, 0, rows, freeDays).IsDone();
        sql.exec(QStringLiteral("DELETE FROM CALENDAR WHERE IDYEAR = 2023"));
        QVERIFY(ok);
        QCOMPARE(freeDays, QList<int>({20240101, 20240501, 20240506}));
        QStringList ids;
        for (const auto &r : rows)
            ids << r.IdEmployee;
        // Fixes the row order that the indexes below rely on. P002 is listed although it has no
        // file name, and P004 is absent.
        QCOMPARE(ids, QStringList({QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003")}));
        // Of the four chosen days, one is a day off in the sample and 20240315 is now another,
        // which leaves two.
        QCOMPARE(rows.at(0).SelectedDays, QList<int>({20240105, 20240210}));
        QCOMPARE(rows.at(0).FixedDays, QList<int>({20240210}));
        QVERIFY(rows.at(1).SelectedDays.isEmpty());
    }
};

QTEST_MAIN(TestExportRows)
#include "tst_exportrows.moc"
