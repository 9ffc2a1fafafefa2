// The seeded database: made by the project's creation script, then filled
// in one transaction with plain prepared inserts.
#include "tools/bench/Bench.h"

#include "platform/fb/Fb.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <stdexcept>
#include <malloc.h>
#include <sys/resource.h>

namespace bench {

namespace {

// Packs the date into one decimal number, year first, so that numeric order is date order: 1 May
// 2025 gives 2025 * 10000 + 5 * 100 + 1 = 20250501.
int intDate(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The statutory days off of 2025.
QList<int> freeDays()
{
    // Month and day pairs. 20 and 21 April, 8 June and 19 June move with Easter, so these rows fit
    // 2025 alone; another kPlanYear needs a new table.
    const int md[][2] = {{1, 1}, {1, 6}, {4, 20}, {4, 21}, {5, 1}, {5, 3}, {6, 8},
                         {6, 19}, {8, 15}, {11, 1}, {11, 11}, {12, 24}, {12, 25}, {12, 26}};
    QList<int> out;
    for (const auto &d : md)
        out << intDate(QDate(kPlanYear, d[0], d[1]));
    return out;
}

// The working days of the year, in order.
QList<int> workDays(const QList<int> &off)
{
    QList<int> out;
    // Ends when addDays steps into the next year. Qt counts Monday as 1 and Sunday as 7, so a day
    // below 6 is a weekday; a day off that falls on a weekend is dropped only once.
    for (QDate d(kPlanYear, 1, 1); d.year() == kPlanYear; d = d.addDays(1))
        if (d.dayOfWeek() < 6 && !off.contains(intDate(d)))
            out << intDate(d);
    return out;
}

} // namespace

QString EmployeeId(int i)
{
    // Five digits is the least width, not a limit: 7 gives P00007, 123456 gives P123456.
    return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
}

void SeedDatabase(const QString &path, int Employees, const QString &planDir)
{
    // A file left from an earlier seed would stand in the way of the new one; a missing file does
    // no harm here, as the result is not looked at.
    QFile::remove(path);
    QString error;
    if (!TestSupport::createDatabase(path, &error))
        throw std::runtime_error((QStringLiteral("creation script: ") + error).toStdString());

    fb::Database db;
    db.attach(path, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    {
        // The block ends the statements, the guard and the transaction before the detach below,
        // which needs them gone.
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        // Key 5 is the one the employee rows below carry in IDDICUNIT.
        st.setSql(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                                 "VALUES (5, 'ZESPO', 'Kadry', '', '')"));
        st.execute();
        st.setSql(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (:IDYEAR, 5, :PLANDIR)"));
        st.prepare();
        st.param("IDYEAR") = kPlanYear;
        st.param("PLANDIR") = planDir;
        st.execute();

        const QList<int> off = freeDays();
        st.setSql(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (:IDYEAR, :FREEDAY)"));
        st.prepare();
        for (int d : off) {
            st.param("IDYEAR") = kPlanYear;
            st.param("FREEDAY") = d;
            st.execute();
        }

        // Three separate statements, so that each is prepared once and only its parameters change
        // from employee to employee.
        fb::Statement emp(db, tr);
        emp.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                                  "VALUES (:ID, :SURNAME, :NAME, 5, '', :FILENAME, '', 'T')"));
        emp.prepare();
        fb::Statement set(db, tr);
        set.setSql(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (:IDYEAR, :ID, :LAST, 26, :NURSING, 0, 0, 0, 0, '', 1)"));
        set.prepare();
        fb::Statement hol(db, tr);
        hol.setSql(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (:IDYEAR, :ID, :DAY)"));
        hol.prepare();
        const QList<int> work = workDays(off);
        for (int i = 0; i < Employees; ++i) {
            const QString id = EmployeeId(i);
            emp.param("ID") = id;
            emp.param("SURNAME") = QStringLiteral("Wiśniewski%1").arg(i, 5, 10, QLatin1Char('0'));
            emp.param("NAME") = QStringLiteral("Łukasz");
            emp.param("FILENAME") = QStringLiteral("plan%1").arg(i, 5, 10, QLatin1Char('0'));
            emp.execute();
            set.param("IDYEAR") = kPlanYear;
            set.param("ID") = id;
            // The remainders vary the rows in a repeatable way: employee 8 gets 1 and 2.
            set.param("LAST") = i % 7;
            set.param("NURSING") = i % 3;
            set.execute();
            // 26 working days, one block per employee, spread over the year.
            const int start = (i * 17) % (int(work.size()) - kLeaveDays);
            // With 251 working days and blocks of 26, start is taken modulo 225: employee 14
            // starts at 238 % 225 = 13. The highest start, 224, ends at index 249, so at() stays
            // in range.
            for (int k = 0; k < kLeaveDays; ++k) {
                hol.param("IDYEAR") = kPlanYear;
                hol.param("ID") = id;
                hol.param("DAY") = work.at(start + k);
                hol.execute();
            }
        }
        g.commit();
    }
    db.detach();
}

void ResetPeak()
{
    // Heap left free by the run before goes back first, so that the peak
    // starts from what is really in use.
    malloc_trim(0);
    // Writing 5 here makes Linux set VmHWM back to the present resident size. If the file can't be
    // opened, the old peak stands and PeakMiB may report an earlier run's.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double PeakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            // The line reads like "VmHWM:   20480 kB"; the number after the six-character label is
            // in KiB, so this one gives 20.0.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    // Reached only when the status file can't be opened or lacks the line. Linux gives ru_maxrss
    // in KiB too, hence the same division.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

} // namespace bench
