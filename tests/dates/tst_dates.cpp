/*
 * Checks the calendar helpers declared in uDefinicje.h, which hold a date as an eight-digit number
 * (20250105), as ten-character text or as a QDateTime. The tests are table driven: a _data slot
 * fills rows of input and expected result, and the slot of the same name fetches one row and
 * compares. The helpers share program-wide state, namely the clock, the separator and the texts
 * made by BuildDateTexts. The clock is pinned once for the whole run, while the separator and
 * texts are set again before each row. Many rows probe bad input, where the helpers fall back to
 * today, zero, one or empty text.
 */
#include "dates/uDefinicje.h"

#include <QTest>

// Today is pinned to 17 December 2026, 19:30:15 and the separator to "-".
class TestDates : public QObject
{
    Q_OBJECT
private:
    // The fallback rows depend on this moment: 20261217 and 17-12-2026 are its date, and the
    // evening hour decides a rounding in dayOfYear_data. Change it and those expected values must
    // change too.
    const QDateTime m_now{QDate(2026, 12, 17), QTime(19, 30, 15)};

private slots:
    // Qt Test calls these three by name: initTestCase once before the tests, init before each data
    // row, cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test finds the rows through the _data suffix, so both names of a pair must match exactly.
    // The test slot then runs once per row.
    void encodeIntDate_data();
    void encodeIntDate();
    void intDateToText_data();
    void intDateToText();
    void intDateToTextFollowsSeparator();
    void textToIntDate_data();
    void textToIntDate();
    void isDateText_data();
    void isDateText();
    void textToDate_data();
    void textToDate();
    void dateToText_data();
    void dateToText();
    void intDateParts_data();
    void intDateParts();
    void addDays_data();
    void addDays();
    void feasts_data();
    void feasts();
    void isoDayOfWeek_data();
    void isoDayOfWeek();
    void dayOfYear_data();
    void dayOfYear();
    void dayOfYearToIntDate_data();
    void dayOfYearToIntDate();
    void dateTexts_data();
    void dateTexts();
    void trimLen_data();
    void trimLen();
};

void TestDates::initTestCase()
{
    // The lambda captures a copy, so the installed clock holds no pointer to the test object.
    const QDateTime now = m_now;
    SetClock([now] { return now; });
}

// Some tests change the separator or the built texts, and this puts both back before the next row.
// Both calls are needed because the two are set apart from each other, as
// intDateToTextFollowsSeparator shows.
void TestDates::init()
{
    SetDateSeparator(u'-');
    BuildDateTexts(u'-');
}

// The clock and separator live outside this class, so the pinned values are replaced here by an
// empty function and a null character.
void TestDates::cleanupTestCase()
{
    SetClock({});
    SetDateSeparator(QChar());
}

// The number is year * 10000 + month * 100 + day: 2025, 1, 5 gives 20250105. Nothing is range
// checked, so day 99 of month 13 in 2024 still gives 20241399.
void TestDates::encodeIntDate_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expected");
    QTest::newRow("day first") << 5 << 1 << 2025 << 20250105;
    QTest::newRow("no check") << 99 << 13 << 2024 << 20241399;
    QTest::newRow("year end") << 31 << 12 << 1999 << 19991231;
}

void TestDates::encodeIntDate()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, expected);
    QCOMPARE(EncodeIntDate(day, month, year), expected);
}

// A positive number of eight digits is cut up by position, whatever day or month comes out. Other
// values count as invalid, and the flag then picks between empty text and today's date.
void TestDates::intDateToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("emptyWhenInvalid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << 20250105 << true << "05-01-2025";
    QTest::newRow("parts not checked") << 20241399 << true << "99-13-2024";
    QTest::newRow("zero empty") << 0 << true << "";
    QTest::newRow("short empty") << 1231 << true << "";
    QTest::newRow("negative empty") << -20250105 << true << "";
    QTest::newRow("nine digits empty") << 120250105 << true << "";
    QTest::newRow("zero today") << 0 << false << "17-12-2026";
    QTest::newRow("short today") << 1231 << false << "17-12-2026";
}

void TestDates::intDateToText()
{
    QFETCH(int, value);
    QFETCH(bool, emptyWhenInvalid);
    QFETCH(QString, expected);
    QCOMPARE(IntDateToText(value, emptyWhenInvalid), expected);
}

// A given date and today's date take their separators from different places: the first from
// SetDateSeparator, the second from the format BuildDateTexts made.
void TestDates::intDateToTextFollowsSeparator()
{
    SetDateSeparator(u'.');
    QCOMPARE(IntDateToText(20250105, true), QStringLiteral("05.01.2025"));
    // Today's text follows the format built at start-up.
    BuildDateTexts(u'/');
    // The separator is still a point here, so the slashes must come from the rebuilt format.
    QCOMPARE(IntDateToText(0, false), QStringLiteral("17/12/2026"));
}

// Digits are read by position from text of ten characters, and slashes pass although the separator
// in force is a dash. Text of another length or with letters or blanks in place of digits gives 0
// or today's number, as the flag says.
void TestDates::textToIntDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zeroWhenInvalid");
    QTest::addColumn<int>("expected");
    QTest::newRow("dashes") << "05-01-2025" << true << 20250105;
    QTest::newRow("slashes") << "05/01/2025" << true << 20250105;
    QTest::newRow("no range check") << "99-13-2024" << true << 20241399;
    QTest::newRow("nine chars zero") << "5-01-2025" << true << 0;
    QTest::newRow("nine chars today") << "5-01-2025" << false << 20261217;
    QTest::newRow("letters zero") << "ab-01-2025" << true << 0;
    QTest::newRow("blank mask zero") << "  -  -    " << true << 0;
    QTest::newRow("empty today") << "" << false << 20261217;
}

void TestDates::textToIntDate()
{
    QFETCH(QString, text);
    QFETCH(bool, zeroWhenInvalid);
    QFETCH(int, expected);
    QCOMPARE(TextToIntDate(text, zeroWhenInvalid), expected);
}

// The check wants ten characters, a day of 1 to 31, a month of 1 to 12 and a year from 1000 up. It
// does not ask whether the month has that day, so 31-02-2024 passes here and is turned down later
// by TextToDate.
void TestDates::isDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("valid") << "05-03-2024" << true;
    QTest::newRow("day not held against month") << "31-02-2024" << true;
    QTest::newRow("separators not examined") << "01x01y2021" << true;
    QTest::newRow("month 13") << "01-13-2024" << false;
    QTest::newRow("month 0") << "01-00-2024" << false;
    QTest::newRow("day 0") << "00-01-2024" << false;
    QTest::newRow("day 32") << "32-01-2024" << false;
    QTest::newRow("year 999") << "01-01-0999" << false;
    QTest::newRow("year 1000") << "01-01-1000" << true;
    QTest::newRow("nine chars") << "1-01-2024" << false;
    QTest::newRow("eleven chars") << "01-01-20245" << false;
    QTest::newRow("letters") << "ab-01-2024" << false;
    QTest::newRow("blank mask") << "  -  -    " << false;
    // Ten characters long, with "-999" in the place of the year, so the length check alone would
    // let it through.
    QTest::newRow("signed year") << "01-01--999" << false;
}

void TestDates::isDateText()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsDateText(text), expected);
}

// Here the day must exist in the calendar. A good text gives midnight of that day, while a bad one
// gives the whole pinned moment, 19:30:15 included, so a caller gets a valid time either way.
void TestDates::textToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime now = m_now;
    QTest::newRow("midnight") << "05-03-2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("leap day") << "29-02-2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("no leap day") << "29-02-2023" << now;
    QTest::newRow("31 February") << "31-02-2024" << now;
    QTest::newRow("31 April") << "31-04-2024" << now;
    QTest::newRow("garbage") << "garbage" << now;
}

void TestDates::textToDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(TextToDate(text), expected);
}

// Only years of four digits fit the ten-character form. The rows stand on both sides of each
// limit: 1000 and 9999 give text, 999 and 10000 give an empty one.
void TestDates::dateToText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QDate(2024, 3, 5) << "05-03-2024";
    QTest::newRow("year 1000") << QDate(1000, 1, 1) << "01-01-1000";
    QTest::newRow("year 9999") << QDate(9999, 12, 31) << "31-12-9999";
    QTest::newRow("year 999") << QDate(999, 12, 31) << "";
    QTest::newRow("year 10000") << QDate(10000, 1, 1) << "";
}

void TestDates::dateToText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // A time other than midnight is passed in to show that it leaves no trace in the text.
    QCOMPARE(DateToText(QDateTime(date, QTime(13, 14, 15))), expected);
}

// The limits are those of the isDateText rows, so 31 February still yields 31, 2 and 2024. If one
// part fails, all three functions return 1: for 20241301 the day and year are lost along with the
// month.
void TestDates::intDateParts_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::newRow("plain") << 20250420 << 20 << 4 << 2025;
    QTest::newRow("31 February passes the text check") << 20240231 << 31 << 2 << 2024;
    QTest::newRow("month 13 gives 1") << 20241301 << 1 << 1 << 1;
    QTest::newRow("zero gives 1") << 0 << 1 << 1 << 1;
    QTest::newRow("year 999 gives 1") << 9991231 << 1 << 1 << 1;
    QTest::newRow("day 0 gives 1") << 20240100 << 1 << 1 << 1;
    QTest::newRow("day 32 gives 1") << 20240132 << 1 << 1 << 1;
    // With its sign this number has eight characters, so counting characters alone would accept
    // it.
    QTest::newRow("negative of eight characters gives 1") << -2024010 << 1 << 1 << 1;
    QTest::newRow("nine digits give 1") << 202401011 << 1 << 1 << 1;
    QTest::newRow("year 9999") << 99991231 << 31 << 12 << 9999;
}

void TestDates::intDateParts()
{
    QFETCH(int, value);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QCOMPARE(IntDateDay(value), day);
    QCOMPARE(IntDateMonth(value), month);
    QCOMPARE(IntDateYear(value), year);
}

// The start must be a real day, otherwise counting begins at the pinned today: 20240231 plus 1
// gives 18 December 2026, and 0 minus 17 gives 30 November.
void TestDates::addDays_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("expected");
    QTest::newRow("into leap day") << 20240228 << 1 << 20240229;
    QTest::newRow("common year February end") << 20230228 << 1 << 20230301;
    QTest::newRow("year end") << 20241231 << 1 << 20250101;
    QTest::newRow("back over year end") << 20250101 << -1 << 20241231;
    // 2100 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one.
    QTest::newRow("century not leap") << 21000228 << 1 << 21000301;
    QTest::newRow("400 years leap") << 20000228 << 1 << 20000229;
    QTest::newRow("whole leap year") << 20240101 << 366 << 20250101;
    QTest::newRow("zero days") << 20250420 << 0 << 20250420;
    QTest::newRow("no real day counts from today") << 20240231 << 1 << 20261218;
    QTest::newRow("zero counts from today") << 0 << -17 << 20261130;
    // The next day falls in year 10000, which has no eight-digit number, hence 0.
    QTest::newRow("beyond year 9999 gives 0") << 99991231 << 1 << 0;
}

void TestDates::addDays()
{
    QFETCH(int, value);
    QFETCH(int, days);
    QFETCH(int, expected);
    QCOMPARE(IntDateAddDays(value, days), expected);
}

// Pentecost is 49 days after Easter and Corpus Christi 60 days after. For 2025, 20 April leads to
// 8 June and 19 June.
void TestDates::feasts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("easter");
    QTest::addColumn<int>("pentecost");
    QTest::addColumn<int>("corpusChristi");
    QTest::newRow("2000 leap") << 2000 << 20000423 << 20000611 << 20000622;
    QTest::newRow("2008 leap, early") << 2008 << 20080323 << 20080511 << 20080522;
    QTest::newRow("2024 leap") << 2024 << 20240331 << 20240519 << 20240530;
    QTest::newRow("2025 common") << 2025 << 20250420 << 20250608 << 20250619;
    QTest::newRow("2038 late") << 2038 << 20380425 << 20380613 << 20380624;
    // 22 March and 25 April are the two ends of the range in which Gregorian Easter can fall, so
    // this row and the next cover both limits.
    QTest::newRow("1818 earliest") << 1818 << 18180322 << 18180510 << 18180521;
    QTest::newRow("1943 latest") << 1943 << 19430425 << 19430613 << 19430624;
}

void TestDates::feasts()
{
    QFETCH(int, year);
    QFETCH(int, easter);
    QFETCH(int, pentecost);
    QFETCH(int, corpusChristi);
    QCOMPARE(EasterSunday(year), easter);
    QCOMPARE(Pentecost(year), pentecost);
    QCOMPARE(CorpusChristi(year), corpusChristi);
    // A cross-check on the table itself: Easter has to be a Sunday (7) and Corpus Christi a
    // Thursday (4).
    QCOMPARE(IsoDayOfWeek(easter), 7);
    QCOMPARE(IsoDayOfWeek(corpusChristi), 4);
}

void TestDates::isoDayOfWeek_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("Sunday") << 20250420 << 7;
    QTest::newRow("Monday") << 20250421 << 1;
    QTest::newRow("Saturday") << 20250419 << 6;
    QTest::newRow("leap day 2024 Thursday") << 20240229 << 4;
    // Rolling 31 February over to 2 March 2024 would give Saturday, 6; the 4 shows that today was
    // used.
    QTest::newRow("no real day gives today's") << 20240231 << 4;   // 17 December 2026
}

void TestDates::isoDayOfWeek()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(IsoDayOfWeek(value), expected);
}

// Days count from 1. The rows for 1 March differ by the leap day: 31 + 29 + 1 = 61 against 31 + 28
// + 1 = 60.
void TestDates::dayOfYear_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("1 January") << 20250101 << 1;
    QTest::newRow("leap year end") << 20241231 << 366;
    QTest::newRow("common year end") << 20251231 << 365;
    QTest::newRow("1 March leap") << 20240301 << 61;
    QTest::newRow("1 March common") << 20250301 << 60;
    QTest::newRow("failing text gives 1") << 20241301 << 1;
    QTest::newRow("zero gives 1") << 0 << 1;
    // 1 January 2026 00:00 to 17 December 2026 19:30 is 350.8 days, rounded 351.
    QTest::newRow("no real day counts to now") << 20260231 << 352;
}

void TestDates::dayOfYear()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(DayOfYear(value), expected);
}

// The result is 1 January plus dayNo - 1 days, with no check against the length of the year. Day
// 366 of 2025 therefore lands on 1 January 2026.
void TestDates::dayOfYearToIntDate_data()
{
    QTest::addColumn<int>("dayNo");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expected");
    QTest::newRow("day 1") << 1 << 2025 << 20250101;
    QTest::newRow("day 60 leap") << 60 << 2024 << 20240229;
    QTest::newRow("day 60 common") << 60 << 2025 << 20250301;
    QTest::newRow("day 366 leap") << 366 << 2024 << 20241231;
    QTest::newRow("day 366 common runs over") << 366 << 2025 << 20260101;
}

void TestDates::dayOfYearToIntDate()
{
    QFETCH(int, dayNo);
    QFETCH(int, year);
    QFETCH(int, expected);
    QCOMPARE(DayOfYearToIntDate(dayNo, year), expected);
}

void TestDates::dateTexts_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("blank");
    QTest::newRow("dash") << QChar(u'-') << "dd-MM-yyyy" << "  -  -    ";
    QTest::newRow("point") << QChar(u'.') << "dd.MM.yyyy" << "  .  .    ";
}

void TestDates::dateTexts()
{
    QFETCH(QChar, separator);
    QFETCH(QString, format);
    QFETCH(QString, blank);
    // BuildDateTexts alone sets both texts; the separator from init stays a dash even in the row
    // with points.
    BuildDateTexts(separator);
    QCOMPARE(DateFormatText, format);
    QCOMPARE(BlankDateText, blank);
    // The blank text has to be as long as a full date, since the text helpers expect ten
    // characters.
    QCOMPARE(BlankDateText.size(), 10);
    // Puts the format through QDate to prove that Qt reads its letters as day, month and year and
    // leaves the separator as it is.
    QCOMPARE(QDate(2024, 3, 5).toString(DateFormatText), QStringLiteral("05") + separator + "03" + separator + "2024");
}

// The length is taken after blanks and control characters are cut from both ends; those inside
// count, so "x y" gives 3.
void TestDates::trimLen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("blanks only") << "     " << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("control characters") << "\t\r\n x y \t" << 3;
    // A count kept in a single byte would wrap to 44 here.
    QTest::newRow("300 characters") << QString(300, u'a') << 300;
    // Letters are counted, not bytes: in UTF-8 this word takes 9.
    QTest::newRow("Polish letters") << " Źdźbło " << 6;
}

void TestDates::trimLen()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(TrimLen(text), expected);
}

// These tests need no widgets or event loop, so no application object is made. The moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestDates)
#include "tst_dates.moc"
