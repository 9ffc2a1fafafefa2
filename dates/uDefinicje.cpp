/*
 * Converts between yyyymmdd integers, ten-character date texts and Qt dates, and builds day
 * arithmetic, movable feasts and day-of-year numbers on these conversions. A calculation usually
 * runs from integer to text to QDateTime and back, so the text routines decide what is valid and
 * what replaces an invalid value. The clock and the separator are shared by the whole process; the
 * fallbacks to today or now go through CurrentDateTime and so follow an installed clock.
 */
#include "dates/uDefinicje.h"

#include "foundation/UKXUtilities.h"

#include <cmath>

QString DateFormatText;
QString BlankDateText;

namespace {

std::function<QDateTime()> g_clock;       // empty: the system clock

// Decimal digits only; anything else (blanks, signs, hex) is no number here.
bool readDigits(const QString &s, int &value)
{
    // Nine digits reach at most 999999999, which fits an int; a tenth could overflow the sum
    // below.
    if (s.isEmpty() || s.size() > 9)
        return false;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    value = v;
    return true;
}

QString todayText()
{
    QString fmt = DateFormatText;
    // Until BuildDateTexts has run there is no shared format, so one is made from the current
    // separator.
    if (fmt.isEmpty()) {
        const QChar sep = DateSeparator();
        fmt = QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
    }
    return CurrentDate().toString(fmt);
}

} // namespace

void BuildDateTexts(QChar separator)
{
    BlankDateText = (QStringLiteral("  ") + separator + QStringLiteral("  ") + separator
                     + QStringLiteral("    ")).left(10);
    DateFormatText = QStringLiteral("dd") + separator + QStringLiteral("MM") + separator
                     + QStringLiteral("yyyy");
}

// One separator for the whole program: the utilities object's.
QChar DateSeparator()
{
    return TKXUtilities::DateSeparator();
}

void SetDateSeparator(QChar separator)
{
    TKXUtilities::SetDateSeparator(separator);
}

QDateTime CurrentDateTime()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

QDate CurrentDate()
{
    return CurrentDateTime().date();
}

void SetClock(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

TIntDate EncodeIntDate(int day, int month, int year)
{
    return year * 10000 + month * 100 + day;
}

QString IntDateToText(TIntDate value, bool emptyWhenInvalid)
{
    const QString s = QString::number(value);
    // With "-" as separator, 20240307 becomes "07-03-2024". Only the length is tested here, so
    // 20241399 gives "99-13-2024", which IsDateText then rejects.
    if (s.size() == 8) {
        const QChar sep = DateSeparator();
        return s.mid(6, 2) + sep + s.mid(4, 2) + sep + s.left(4);
    }
    return emptyWhenInvalid ? QString() : todayText();
}

TIntDate TextToIntDate(const QString &text, bool zeroWhenInvalid)
{
    int v = 0;
    // The pieces are joined year first: "07-03-2024" reads as 20240307. The separators are not
    // looked at, and month and day are not range-checked.
    if (text.size() == 10 && readDigits(text.mid(6, 4) + text.mid(3, 2) + text.left(2), v))
        return v;
    if (zeroWhenInvalid)
        return 0;
    const QDate d = CurrentDate();
    return EncodeIntDate(d.day(), d.month(), d.year());
}

bool IsDateText(const QString &text)
{
    if (text.size() != 10)
        return false;
    int year = 0, month = 0, day = 0;
    if (!readDigits(text.mid(6, 4), year) || !readDigits(text.mid(3, 2), month)
        || !readDigits(text.left(2), day))
        return false;
    // The day is not matched to the month, so "31-02-2024" passes; TextToDate catches it with
    // QDate::isValid. A year from 1000 on keeps the integer form at eight digits.
    return year >= 1000 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QDateTime TextToDate(const QString &text)
{
    if (IsDateText(text)) {
        const QDate d(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // The fallback carries the current time of day, while a valid text gives midnight.
    return CurrentDateTime();
}

QString DateToText(const QDate &value)
{
    if (!value.isValid())
        return QString();
    return IntDateToText(EncodeIntDate(value.day(), value.month(), value.year()), true);
}

QString DateToText(const QDateTime &value)
{
    return DateToText(value.date());
}

QDateTime IntDateToDate(TIntDate value)
{
    // An invalid value yields an empty text, which TextToDate turns into now.
    return TextToDate(IntDateToText(value, true));
}

namespace {
// The parts read by arithmetic: the same answers as through the date text
// (1 for a value that makes no valid date text), without building one; the
// schedules ask for them once per day of every row.
enum class TDatePart { Day, Month, Year };
int datePart(TIntDate value, TDatePart part)
{
    if (value < 10000000 || value > 99999999)
        return 1;
    // For 20240307 the day is 7, the month 202403 % 100 = 3 and the year 2024.
    const int day = value % 100;
    const int month = value / 100 % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return 1;
    switch (part) {
    case TDatePart::Day: return day;
    case TDatePart::Month: return month;
    case TDatePart::Year: return value / 10000;
    }
    return 1;
}
} // namespace

int IntDateDay(TIntDate value)
{
    return datePart(value, TDatePart::Day);
}

int IntDateMonth(TIntDate value)
{
    return datePart(value, TDatePart::Month);
}

int IntDateYear(TIntDate value)
{
    return datePart(value, TDatePart::Year);
}

TIntDate IntDateAddDays(TIntDate value, int days)
{
    // Integer dates hold years 1 to 9999; a result beyond them is no date
    // (and a far year would not fit the integer form).
    const QDate d = IntDateToDate(value).date().addDays(days);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return 0;
    return TextToIntDate(DateToText(d), true);
}

TIntDate EasterSunday(int year)
{
    // The steps find the full moon's distance from 21 March (i), its weekday (j, 0 for Sunday) and
    // the Sunday on or before it (l); the date is a week after that Sunday. For 2024: g = 10, h =
    // i = 4, j = 1, l = 3, which gives month 3, day 31 and 20240331.
    const int g = year % 19;
    const int c = year / 100;
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - ((29 / (h + 1)) * (21 - g)) / 11);
    const int j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    const int day = l + 28 - 31 * (month / 4);
    return year * 10000 + month * 100 + day;
}

TIntDate Pentecost(int year)
{
    // Seven whole weeks lead to a Sunday again: 20240331 gives 20240519.
    return IntDateAddDays(EasterSunday(year), 49);
}

TIntDate CorpusChristi(int year)
{
    // Eight weeks and four days after a Sunday is a Thursday: 20240331 gives 20240530.
    return IntDateAddDays(EasterSunday(year), 60);
}

int IsoDayOfWeek(TIntDate value)
{
    return IntDateToDate(value).date().dayOfWeek();
}

int DayOfYear(TIntDate value)
{
    // Without this test an invalid value would be counted from year 1, IntDateYear's fallback, up
    // to now.
    if (!IsDateText(IntDateToText(value, true)))
        return 1;
    const QDateTime start(QDate(IntDateYear(value), 1, 1), QTime(0, 0));
    const QDateTime at = IntDateToDate(value);
    // A text that names no real day counts up to now; whole days, rounded.
    const double days = double(start.msecsTo(at)) / 86400000.0;
    // Both times are local, so a change to summer time takes an hour off the span: 1 January to 1
    // July 2024 may come to 181.96 days, which rounds to 182 and gives day 183.
    return int(std::lround(days)) + 1;
}

TIntDate DayOfYearToIntDate(int dayNo, int year)
{
    // Adding 101 makes 1 January of the year. Day 60 of 2024 is 59 days later, 20240229; a number
    // past the year's end runs into the next year.
    return IntDateAddDays(year * 10000 + 101, dayNo - 1);
}

int TrimLen(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    // The bound b keeps a text of blanks alone at length 0. Inner blanks count, so " a b " has
    // length 3.
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return int(e - b);
}
