#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// Integer dates (yyyymmdd) and the ten-character date text DD sep MM sep YYYY.
// None of these routines fails: invalid input falls back to today, now, 0 or 1
// as each routine says. The plan editor links this unit too, so it holds no
// database or widget code.

using TIntDate = qint32;   // Year * 10000 + Month * 100 + Day; 0 or below = no date

// Process-wide texts built once at start-up from the date separator:
// DateFormatText is a Qt date format ("dd-MM-yyyy" for "-"), BlankDateText the
// empty date-edit mask ("  -  -    ").
extern QString DateFormatText;
extern QString BlankDateText;
void BuildDateTexts(QChar separator);

// The system date separator (from the system locale) unless pinned.
QChar DateSeparator();
// Pins the separator (tests); a null QChar returns to the system's.
void SetDateSeparator(QChar separator);

// Local date and time, unless a clock is installed (tests); an empty function
// returns to the system clock.
QDateTime CurrentDateTime();
QDate CurrentDate();
void SetClock(std::function<QDateTime()> clock);

TIntDate EncodeIntDate(int day, int month, int year);
QString IntDateToText(TIntDate value, bool emptyWhenInvalid);
TIntDate TextToIntDate(const QString &text, bool zeroWhenInvalid);
bool IsDateText(const QString &text);
QDateTime TextToDate(const QString &text);
QString DateToText(const QDateTime &value);
QString DateToText(const QDate &value);
QDateTime IntDateToDate(TIntDate value);
int IntDateDay(TIntDate value);
int IntDateMonth(TIntDate value);
int IntDateYear(TIntDate value);
// 0 when the result falls outside the years 1 to 9999.
TIntDate IntDateAddDays(TIntDate value, int days);

TIntDate EasterSunday(int year);
TIntDate Pentecost(int year);
TIntDate CorpusChristi(int year);

int IsoDayOfWeek(TIntDate value);          // 1 = Monday ... 7 = Sunday
int DayOfYear(TIntDate value);             // 1 January = 1
TIntDate DayOfYearToIntDate(int dayNo, int year);

// Length of the text without leading and trailing blanks and control
// characters; a text counts as filled when this is above 0.
int TrimLen(const QString &text);
