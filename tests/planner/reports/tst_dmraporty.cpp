// The report data module's answers that need no database: common names,
// form values, day marks and the schedule cell rules.
#include "dates/uDefinicje.h"
#include "planner/reports/uDMRaporty.h"

#include <QtTest>

namespace {

// The fill the tests hand in with a cell. Getting it back means the handler left the colour alone,
// while grey and white are colours it sets itself.
const QColor kLight(0xD9, 0xD9, 0xD9);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);

} // namespace

// Calls the report data module's answer functions directly, without a prepared report. Each test
// builds its own TDMRaporty, sets its public fields as the program would before printing, and then
// asks for a value or passes in a cell event. Names go in as text, and the month prefix "mcNN"
// selects a month. What the tests share is the date separator and the fixed clock, set once before
// the first of them.
class TestDMRaporty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetDateSeparator(u'-');
        BuildDateTexts(u'-');
        // The clock is fixed so that REPORTDATE has one right answer, 05-01-2025.
        SetClock([] { return QDateTime(QDate(2025, 1, 5), QTime(10, 0)); });
    }

    void cleanupTestCase() { SetClock({}); }

    void commonNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("value");
        QTest::newRow("date") << "REPORTDATE" << "" << "05-01-2025";
        QTest::newRow("page") << "PAGE" << "" << "3";
        // The year comes from ReportYear, not from the clock, which stands in 2025.
        QTest::newRow("year") << "ROK" << "" << "2024";
        QTest::newRow("month") << "MIESIAC" << "" << "Luty";
        QTest::newRow("team") << "ZESPOL" << "Kadry" << "Zespół: Kadry";
        QTest::newRow("no team") << "ZESPOL" << "" << "";
        // A team of blanks counts as no team, so the "Zespół:" label is not printed with nothing
        // after it.
        QTest::newRow("blank team") << "ZESPOL" << "   " << "";
        // Names are matched by case: "rok" finds nothing where "ROK" gives the year.
        QTest::newRow("lower case") << "rok" << "" << "";
        QTest::newRow("unknown") << "NIEZNANA" << "Kadry" << "";
    }

    void commonNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, team);
        QFETCH(QString, value);
        TDMRaporty dm;
        dm.PageNo = 3;
        dm.ReportYear = 2024;
        dm.MonthName = QStringLiteral("Luty");
        dm.TeamName = team;
        QCOMPARE(dm.GetCommonVariable(name), value);
        // Every report falls back to the common names.
        QCOMPARE(dm.frDrukiGetValue(name), value);
        QCOMPARE(dm.rZestawienieGetValue(name), value);
        // The schedule takes the month prefix off before looking the name up, so "mc03PAGE"
        // answers 3 just as "PAGE" does.
        QCOMPARE(dm.fGrafikGetValue(QStringLiteral("mc03") + name), value);
    }

    void formValues()
    {
        TDMRaporty dm;
        dm.FormEmployee = QStringLiteral("Jan Kowalski");
        // An empty date mask is handed back as it stands; the form values are not checked or
        // reformatted here.
        dm.FormPrintDate = QStringLiteral("  -  -    ");
        dm.FormLeaveKind = QStringLiteral("Urlopu bezpłatngo");
        dm.FormLeaveFrom = QStringLiteral("01-07-2024");
        dm.FormLeaveTo = QStringLiteral("12-07-2024");
        dm.FormDayCount = QStringLiteral("dziesięć");
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("PRACOWNIK")), dm.FormEmployee);
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("DATAWYDRUKU")), dm.FormPrintDate);
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("RODZAJURLOPU")), dm.FormLeaveKind);
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("URLOPOD")), dm.FormLeaveFrom);
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("URLOPDO")), dm.FormLeaveTo);
        QCOMPARE(dm.frDrukiGetValue(QStringLiteral("ILEDNI")), dm.FormDayCount);
    }

    void dayMarks_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("mark");
        QTest::newRow("nothing") << false << false << "";
        QTest::newRow("leave") << true << false << "V";
        QTest::newRow("unchangeable leave") << true << true << "V!";
        QTest::newRow("unchangeable") << false << true << "!";
    }

    // The plain names read DayFlags, the month-prefixed ones the month's copy.
    void dayMarks()
    {
        QFETCH(bool, leave);
        QFETCH(bool, fixed);
        QFETCH(QString, mark);
        TDMRaporty dm;
        dm.DayFlags[7] = TDayFlags{true, leave, fixed};
        // The month and the day are used directly as indexes, so "mc11D09" reads
        // MonthDayFlags[11].Flags[9]. The neighbours D08 and mc10D09 must stay empty, which would
        // reveal an index that is off by one.
        dm.MonthDayFlags[11].Flags[9] = TDayFlags{true, leave, fixed};
        QCOMPARE(dm.fGrafikGetValue(QStringLiteral("D07")), mark);
        QCOMPARE(dm.fGrafikGetValue(QStringLiteral("D08")), QString());
        QCOMPARE(dm.fGrafikGetValue(QStringLiteral("mc11D09")), mark);
        QCOMPARE(dm.fGrafikGetValue(QStringLiteral("mc10D09")), QString());
    }

    void scheduleCells_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dayOff");        // day 15 (and 30) off work
        QTest::addColumn<QString>("result");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("monthAfter");
        // Frame 15 is the full border, 5 the side lines and 0 no border. Where the month starts as
        // 0 it has to come from the cell's prefix, and monthAfter checks that it was stored.
        QTest::newRow("header of a plain day") << 2024 << 3 << "15" << false << "15" << kLight << 15 << 3;
        // Weekend headers turn grey by the calendar alone: 30 May 2026 is a Saturday although
        // dayOff is false in this row.
        QTest::newRow("Saturday header") << 2026 << 5 << "30" << false << "30" << kGrey << 15 << 5;
        QTest::newRow("Sunday header") << 2026 << 5 << "31" << false << "31" << kGrey << 15 << 5;
        QTest::newRow("Friday header") << 2026 << 5 << "29" << false << "29" << kLight << 15 << 5;
        QTest::newRow("leap February 29") << 2024 << 0 << "mc0229" << false << "29" << kLight << 15 << 2;
        // With 29 days in February 2024, day 30 is the first one past the end and keeps its side
        // lines, while day 31 loses those too. In 2025 the same step falls on days 29 and 30.
        QTest::newRow("leap February 30") << 2024 << 0 << "mc0230" << false << "" << kWhite << 5 << 2;
        QTest::newRow("leap February 31") << 2024 << 0 << "mc0231" << false << "" << kWhite << 0 << 2;
        QTest::newRow("common February 29") << 2025 << 0 << "mc0229" << false << "" << kWhite << 5 << 2;
        QTest::newRow("common February 30") << 2025 << 0 << "mc0230" << false << "" << kWhite << 0 << 2;
        QTest::newRow("April day cell 31") << 2024 << 4 << "[D31]" << false << "" << kWhite << 5 << 4;
        QTest::newRow("April day cell 30") << 2024 << 4 << "[D30]" << false << "[D30]" << kLight << 15 << 4;
        QTest::newRow("April day off 30") << 2024 << 4 << "[D30]" << true << "" << kGrey << 15 << 4;
        QTest::newRow("prefixed day cell") << 2024 << 0 << "[mc03D15]" << false << "[mc03D15]" << kLight << 15 << 3;
        QTest::newRow("prefixed day off") << 2024 << 0 << "[mc03D15]" << true << "" << kGrey << 15 << 3;
        QTest::newRow("prefixed late day") << 2024 << 0 << "[mc04D31]" << false << "" << kWhite << 5 << 4;
        // This text names no day, so the day off leaves it unchanged, but its prefix still sets
        // the month to 7.
        QTest::newRow("prefixed employee") << 2024 << 0 << "[mc07EMPLOYEE]" << true << "[mc07EMPLOYEE]" << kLight << 15 << 7;
        QTest::newRow("other text") << 2024 << 6 << "Pracownik" << true << "Pracownik" << kLight << 15 << 6;
    }

    void scheduleCells()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, text);
        QFETCH(bool, dayOff);
        QFETCH(QString, result);
        QFETCH(QColor, fill);
        QFETCH(int, frame);
        QFETCH(int, monthAfter);
        TDMRaporty dm;
        dm.ReportYear = year;
        dm.ReportMonth = month;
        // The flags go into DayFlags only, and the prefixed rows such as [mc03D15] turn grey from
        // them as well. The cell rules thus read the current month's flags, unlike fGrafikGetValue
        // with a prefixed name.
        dm.DayFlags[15].IsWorkDay = !dayOff;
        dm.DayFlags[30].IsWorkDay = !dayOff;
        rpt::TextCell cell;
        // The handler changes the event in place. The second line is there to show that just the
        // first one is read and replaced.
        rpt::CellEvent ev{cell, rpt::BandKind::MasterData, 1, {text, QStringLiteral("second line")}, kLight, 15};
        dm.fGrafikEnterRect(ev);
        QCOMPARE(ev.lines.value(0), result);
        QCOMPARE(ev.lines.value(1), QStringLiteral("second line"));
        QCOMPARE(ev.fill, fill);
        QCOMPARE(ev.frame, frame);
        QCOMPARE(dm.ReportMonth, monthAfter);
        QVERIFY(ev.visible);
    }

    void cellWithoutLinesIsLeftAlone()
    {
        TDMRaporty dm;
        rpt::TextCell cell;
        rpt::CellEvent ev{cell, rpt::BandKind::MasterData, 1, {}, kLight, 15};
        // An event without lines has no first text to judge, so it must come back unchanged.
        dm.fGrafikEnterRect(ev);
        QVERIFY(ev.lines.isEmpty());
        QCOMPARE(ev.fill, kLight);
    }

    // A day cell that spells no number is a fault of the template.
    void malformedDayCellReachesTheEngine()
    {
        TDMRaporty dm;
        dm.ReportYear = 2024;
        dm.ReportMonth = 1;
        rpt::TextCell cell;
        rpt::CellEvent ev{cell, rpt::BandKind::MasterData, 1, {QStringLiteral("[Dxx]")}, kLight, 15};
        // The D announces a day, but "xx" is no number. The cell rules and the value lookup both
        // raise rpt::Error instead of printing an empty cell.
        QVERIFY_THROWS_EXCEPTION(rpt::Error, dm.fGrafikEnterRect(ev));
        QVERIFY_THROWS_EXCEPTION(rpt::Error, dm.fGrafikGetValue(QStringLiteral("Dxx")));
    }
};

QTEST_MAIN(TestDMRaporty)
#include "tst_dmraporty.moc"
