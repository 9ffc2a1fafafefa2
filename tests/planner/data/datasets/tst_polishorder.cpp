// Every list the windows and printouts read stands in Polish alphabetical
// order, whatever column it is sorted by, on a database made by the
// creation script and filled with names of every Polish letter in both cases.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/PolishNames.h"
#include "dates/uDefinicje.h"
#include "planner/data/uDataBase.h"
#include "planner/reports/uDMRaporty.h"

#include <QtTest>

#include <functional>

using namespace TestSupport;

namespace {

// Surname and name of an employee of the table by number.
QStringList surnameAndName(const QString &id)
{
    // The id is unique enough for the first match to decide. A missing name becomes a null
    // QString, so the result still has two elements and the name counts as empty when rows are
    // compared.
    for (const TPolishEmployee &e : polishEmployees())
        if (QString::fromUtf8(e.id) == id)
            return {QString::fromUtf8(e.surname), e.name ? QString::fromUtf8(e.name) : QString()};
    // An unmatched number still yields a row, so the list keeps its length and the text names the
    // number that was not found.
    return {QStringLiteral("<unknown %1>").arg(id)};
}

// The number in a printout's "NAME SURNAME (IDEMPLOYEE)"; the text is NULL,
// printed empty, for the one employee without a name.
QString numberOf(const QString &employee)
{
    // The last bracket is taken, so brackets earlier in the text do no harm. "ALA LIS (P1)" gives
    // "P1)" after mid() and "P1" after chopped(1), which relies on the closing bracket being the
    // last character.
    const qsizetype open = employee.lastIndexOf(u'(');
    if (open >= 0)
        return employee.mid(open + 1).chopped(1);
    // Without a bracket only an empty text can be resolved, to the first employee with no name.
    // This works only while the table holds a single such employee. A text with other content
    // falls through to an empty number.
    for (const TPolishEmployee &e : polishEmployees())
        if (!e.name && employee.isEmpty())
            return QString::fromUtf8(e.id);
    return QString();
}

} // namespace

// One database is filled once, and m_reads then keeps a reader for each list under a name. The
// data-driven tests carry only that name and look the reader up again, so a new list is covered by
// adding one entry in makeReads() and, if it does not return the whole staff, a row count in
// everyListInPolishOrder_data().
class TestPolishOrder : public QObject
{
    Q_OBJECT

    DataModuleFixture m_fx;
    // Each list's rows as their sort texts, the first deciding.
    using TRead = std::function<bool(QList<QStringList> &)>;
    // The key is more than a label: its prefix and a trailing "team N" choose the expected row
    // count, and an ending of " DESC" turns the expected order round. The reader appends its rows
    // to the list it is given and returns whether the read succeeded.
    QMap<QString, TRead> m_reads;
    QString m_noKindTerm;

    // Works on the database file through its own Sql object and runs before m_fx.connect(), so the
    // rows are in place before the readers are made.
    void fill()
    {
        Sql sql(m_fx.path());
        insertPolishNames(sql);
        // Two years are needed: 2024 takes in the whole staff, while 2025 leaves some out so that
        // ReadEmployeesOutsidePlan has something to return.
        sql.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2024, 2, '')"));
        sql.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2025, 1, '')"));
        // Counts employees from 1 and drives the variety below: the term's number, its kind, its
        // day and its ACT flag all derive from it.
        int n = 0;
        for (const TPolishEmployee &e : polishEmployees()) {
            const QString id = QString::fromUtf8(e.id);
            // Raised before use, so the first employee is odd and stays outside 2025. With five
            // employees 1, 3 and 5 are outside, which is the (5 + 1) / 2 = 3 expected later.
            ++n;
            for (int year : {2024, 2025}) {
                // 2025 holds every other one: the rest are outside its plan.
                if (year == 2025 && n % 2)
                    continue;
                // The day counts are the same for everybody, so nothing but the person can tell
                // two rows of a year apart.
                sql.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, "
                                        "THISYEARDAYS, NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, "
                                        "OTHERDESCR, CHECKSUM) VALUES (?, ?, 0, 26, 0, 0, 0, 0, 0, '', 0)"),
                         {year, id});
            }
            // A deadline per employee: kinds, texts and dates of every sort.
            const QString surname = QString::fromUtf8(e.surname);
            // Kinds run from 31 to 39 and repeat: n = 1 gives 32, n = 8 gives 39 and n = 9 gives
            // 31. With more than nine employees the sort by kind therefore has ties.
            const int kind = 31 + n % 9;
            // The day is 1, 8, 15 or 22, since n * 7 modulo 28 takes four values: n = 1 gives
            // 20240108 and n = 4 gives 20240101. Dates are thus valid and repeat. OTHER holds the
            // surname in lower case, and every third term has ACT 'N'. The numbers stay clear of
            // 100 and 101 below only while there are fewer than 100 employees.
            sql.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, "
                                    "OTHER, ACT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {n, kind, 20240100 + (n * 7) % 28 + 1, id,
                      (e.name ? QString::fromUtf8(e.name) : QStringLiteral("Ktoś")) + u' ' + surname,
                      surname.toLower(), n % 3 ? QStringLiteral("T") : QStringLiteral("N")});
        }
        // One with no kind and nobody, one with NULL texts.
        sql.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, "
                                "OTHER, ACT) VALUES (100, NULL, 20240301, NULL, 'Źródło', 'ósmy', 'T')"));
        // This term and the one before it are the two that the ReadTerms counts add to the number
        // of employees.
        sql.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, "
                                "OTHER, ACT) VALUES (101, 33, 20240302, 'ŁĘC06', NULL, NULL, 'T')"));
    }

    // Only stores the readers; nothing is read until a test calls one. It needs myDataBase to
    // exist already, hence its place at the end of initTestCase().
    void makeReads()
    {
        // The readers capture this reference, so the object must outlive every test. Replacing
        // myDataBase later would leave them pointing at the old one.
        TmyDataBase &db = *myDataBase;
        // For lists that give back a number, the sort texts come from the test's own table of
        // names, so the check does not depend on how the list writes a person.
        const auto byNumber = [](const QString &id) { return surnameAndName(id); };
        // Rows are added even when ok is false; that does no harm, as the test looks at the
        // returned flag before the rows.
        const auto choices = [byNumber](QList<TEmployeeChoice> list, bool ok, QList<QStringList> &rows) {
            for (const TEmployeeChoice &c : list)
                rows << byNumber(c.IdEmployee);
            return ok;
        };
        // The register with each column the grid sorts by (and the two the
        // query knows besides), both ways.
        for (const char *field : {"NAME_O", "IDEMPLOYEE", "UNIT_O", "FILENAME", "EMAIL", "ACT", "SURNAME", "NAME"})
            for (const bool asc : {true, false})
                m_reads.insert(QStringLiteral("ReadEmployees %1 %2").arg(QLatin1String(field), asc ? "ASC" : "DESC"),
                               [&db, field, asc](QList<QStringList> &rows) {
                                   // Only the sorting is set. The other members keep their
                                   // defaults, which must let the whole staff through for the row
                                   // count to match.
                                   TmyDataBase::TEmployeeListQuery q;
                                   // The captured pointer is to a string literal, which lives as
                                   // long as the program, so it is still valid when the test runs
                                   // the reader.
                                   q.SortField = QLatin1String(field);
                                   q.SortAsc = asc;
                                   QList<TmyDataBase::TEmployeeRow> list;
                                   const bool ok = db.ReadEmployees(q, list).IsDone();
                                   // The check must look at the column that was sorted by. The
                                   // last branch takes in any field not named before it, so a
                                   // field added to the loop without its own branch would be
                                   // compared by Name.
                                   const QString f = QLatin1String(field);
                                   for (const TmyDataBase::TEmployeeRow &r : list)
                                       rows << QStringList{f == "NAME_O"       ? r.NameO
                                                           : f == "IDEMPLOYEE" ? r.IdEmployee
                                                           : f == "UNIT_O"     ? r.UnitName
                                                           : f == "FILENAME"   ? r.FileName
                                                           : f == "EMAIL"      ? r.Email
                                                           : f == "ACT"        ? r.Act
                                                           : f == "SURNAME"    ? r.Surname
                                                                               : r.Name};
                                   return ok;
                               });
        // Text columns only; the order by date is a matter of values and has its own test below.
        for (const char *field : {"CLASSNAME", "EMPLOYEE", "SDESCRIPTION", "SOTHER", "SACT"})
            for (const bool asc : {true, false})
                m_reads.insert(QStringLiteral("ReadTerms %1 %2").arg(QLatin1String(field), asc ? "ASC" : "DESC"),
                               [&db, field, asc](QList<QStringList> &rows) {
                                   // The default filter has to pass terms with ACT 'T' and 'N'
                                   // alike, since the expected count includes both.
                                   TmyDataBase::TTermFilter f;
                                   f.SortField = QLatin1String(field);
                                   f.SortAsc = asc;
                                   QList<TTermRow> list;
                                   const bool ok = db.ReadTerms(f, list).IsDone();
                                   const QString n = QLatin1String(field);
                                   for (const TTermRow &r : list)
                                       rows << QStringList{n == "CLASSNAME"      ? r.ClassName
                                                           : n == "EMPLOYEE"     ? r.Employee
                                                           : n == "SDESCRIPTION" ? r.Term.Description
                                                           : n == "SOTHER"       ? r.Term.Other
                                                                                 : r.Term.Act};
                                   return ok;
                               });
        // Checked by the text the list itself shows, unlike the choices of the plan below, which
        // are checked by number.
        m_reads.insert(QStringLiteral("ReadEmployeeChoices"), [&db](QList<QStringList> &rows) {
            QList<TEmployeeChoice> list;
            const bool ok = db.ReadEmployeeChoices(list).IsDone();
            for (const TEmployeeChoice &c : list)
                rows << QStringList{c.Employee};
            return ok;
        });
        m_reads.insert(QStringLiteral("ReadTeams"), [&db](QList<QStringList> &rows) {
            QList<TmyDataBase::TTeamRow> list;
            const bool ok = db.ReadTeams(list).IsDone();
            for (const TmyDataBase::TTeamRow &t : list)
                rows << QStringList{t.Name};
            return ok;
        });
        // ZESPO is also what ReadTeams is measured against: both readers expect as many rows as
        // polishEntries() has of that type.
        for (const char *kind : {"ZESPO", "TERMT"})
            m_reads.insert(QStringLiteral("ReadDictionary %1").arg(QLatin1String(kind)),
                           [&db, kind](QList<QStringList> &rows) {
                               QList<TDictionaryEntry> list;
                               const bool ok = db.ReadDictionary(QLatin1String(kind), list).IsDone();
                               for (const TDictionaryEntry &e : list)
                                   rows << QStringList{e.Description};
                               return ok;
                           });
        // Team 0 stands for the whole staff, as the expected counts show; another number must
        // return just that team's employees.
        for (const int team : {0, 14})
            m_reads.insert(QStringLiteral("ReadPlanEntitlements team %1").arg(team), [&db, team](QList<QStringList> &rows) {
                QList<TmyDataBase::TPlanEntitlementRow> list;
                const bool ok = db.ReadPlanEntitlements(2024, team, list).IsDone();
                for (const TmyDataBase::TPlanEntitlementRow &r : std::as_const(list))
                    rows << QStringList{r.Surname, r.Name};
                return ok;
            });
        m_reads.insert(QStringLiteral("ReadEmployeesOutsidePlan"), [&db, choices](QList<QStringList> &rows) {
            QList<TEmployeeChoice> list;
            // The result is stored before choices() is called, because that takes the list by
            // value. With the read written as an argument of the same call, the list could be
            // copied while still empty, as the order of evaluating arguments is not fixed.
            const bool ok = db.ReadEmployeesOutsidePlan(2025, 0, list).IsDone();
            return choices(list, ok, rows);
        });
        m_reads.insert(QStringLiteral("ReadPlanEmployees"), [&db, choices](QList<QStringList> &rows) {
            QList<TEmployeeChoice> list;
            const bool ok = db.ReadPlanEmployees(2024, list).IsDone();
            return choices(list, ok, rows);
        });
        for (const int team : {0, 13})
            m_reads.insert(QStringLiteral("ReadSummary team %1").arg(team), [&db, team, byNumber](QList<QStringList> &rows) {
                QList<TmyDataBase::TSummaryRow> list;
                const bool ok = db.ReadSummary({2024, team, QString()}, list).IsDone();
                for (const TmyDataBase::TSummaryRow &r : list)
                    rows << byNumber(r.IdEmployee);
                return ok;
            });
        for (const int team : {0, 12})
            m_reads.insert(QStringLiteral("ReadPlanGrid team %1").arg(team), [&db, team](QList<QStringList> &rows) {
                QList<TmyDataBase::TPlanGridRow> list;
                // Filled by the same call but not looked at here; only the order of the rows
                // matters.
                QList<int> freeDays;
                const bool ok = db.ReadPlanGrid(2024, team, list, freeDays).IsDone();
                for (const TmyDataBase::TPlanGridRow &r : list)
                    rows << QStringList{r.Surname, r.Name};
                return ok;
            });
        m_reads.insert(QStringLiteral("ReadPlanFileEntries"), [&db, byNumber](QList<QStringList> &rows) {
            QList<TmyDataBase::TPlanFileEntry> list;
            const bool ok = db.ReadPlanFileEntries(2024, list).IsDone();
            for (const TmyDataBase::TPlanFileEntry &e : list)
                rows << byNumber(e.IdEmployee);
            return ok;
        });
        // The printouts, row by row as the report engine walks them.
        m_reads.insert(QStringLiteral("DMRaporty summary"), [byNumber](QList<QStringList> &rows) {
            TDMRaporty dm;
            // The fifth value tells the three printouts apart: no value for the summary, 3 with
            // the month's name for March, and 0 for the whole year.
            dm.Load({2024, 0, QString(), QString(), std::nullopt, QString()});
            // The getter answers for the row the data set stands on, so each value has to be
            // fetched before next() moves on.
            for (dm.dsZestawienie.first(); !dm.dsZestawienie.eof(); dm.dsZestawienie.next())
                rows << byNumber(numberOf(dm.rZestawienieGetValue(QStringLiteral("EMPLOYEE"))));
            // Load() gives no result that is used here, so a count above zero stands for success.
            return dm.EmployeeCount > 0;
        });
        m_reads.insert(QStringLiteral("DMRaporty monthly schedule"), [byNumber](QList<QStringList> &rows) {
            TDMRaporty dm;
            dm.Load({2024, 0, QString(), QString(), 3, QStringLiteral("Marzec")});
            for (dm.dsGrafik.first(); !dm.dsGrafik.eof(); dm.dsGrafik.next())
                rows << byNumber(numberOf(dm.fGrafikGetValue(QStringLiteral("EMPLOYEE"))));
            return dm.EmployeeCount > 0;
        });
        m_reads.insert(QStringLiteral("DMRaporty yearly schedule"), [byNumber](QList<QStringList> &rows) {
            TDMRaporty dm;
            dm.Load({2024, 0, QString(), QString(), 0, QString()});
            // The month passed to the three calls and the "07" in the field name must agree, or
            // the value would come from a data set that is not being walked.
            for (dm.MonthDataSetFirst(7); !dm.MonthDataSetEof(7); dm.MonthDataSetNext(7))
                rows << byNumber(numberOf(dm.fGrafikGetValue(QStringLiteral("mc07EMPLOYEE"))));
            return dm.EmployeeCount > 0;
        });
    }

private slots:
    // The order matters: open() provides the file that fill() writes to, and makeReads()
    // dereferences myDataBase. Qt Test runs none of the tests if a check fails here.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_fx.open(QStringLiteral("polish"), &error), qPrintable(error));
        SetDateSeparator(u'-');
        BuildDateTexts(u'-');
        fill();
        QVERIFY(m_fx.connect());
        makeReads();
    }

    void cleanupTestCase() { m_fx.close(); }

    // Qt Test calls this after initTestCase(), so m_reads is already full, and each reader becomes
    // one row of data.
    void everyListInPolishOrder_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("rows");
        const int employees = int(polishEmployees().size());
        // Adds up the comparison results, true counting as 1. The wrapped texts are compared by
        // content; bare char pointers would compare addresses.
        const auto entries = [](const char *type) {
            int n = 0;
            for (const TPolishEntry &e : polishEntries())
                n += QLatin1String(e.type) == QLatin1String(type);
            return n;
        };
        const auto ofTeam = [](int team) {
            int n = 0;
            for (const TPolishEmployee &e : polishEmployees())
                n += e.team == team;
            return n;
        };
        for (auto it = m_reads.cbegin(); it != m_reads.cend(); ++it) {
            const QString &name = it.key();
            // The whole staff is the default and also serves the "team 0" readers. For a single
            // team the number is the last word of the name: "ReadSummary team 13" gives 13.
            int rows = employees;
            if (name.startsWith(u"ReadTerms"))
                rows = employees + 2;
            else if (name == u"ReadTeams" || name == u"ReadDictionary ZESPO")
                rows = entries("ZESPO");
            else if (name == u"ReadDictionary TERMT")
                rows = entries("TERMT");
            else if (name.contains(u"team ") && !name.endsWith(u"team 0"))
                rows = ofTeam(name.section(u' ', -1).toInt());
            else if (name == u"ReadEmployeesOutsidePlan")
                rows = (employees + 1) / 2;
            QTest::newRow(qPrintable(name)) << name << rows;
        }
    }

    // Each list in the alphabet's order (descending where asked), letter case
    // aside; NULL texts read as empty and stand at the open end.
    void everyListInPolishOrder()
    {
        QFETCH(QString, read);
        QFETCH(int, rows);
        QList<QStringList> got;
        QVERIFY2(m_reads.value(read)(got), qPrintable(read));
        // Compared before the order, because an empty or shortened list could be in perfect order
        // too.
        QCOMPARE(got.size(), rows);
        const QString fault = polishOrderFault(got, !read.endsWith(u" DESC"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The plan's lists by surname, then name: the order written out by hand,
    // Ł under L after Lis, Ż and Ź after Z, Ą after A.
    void planOrderIsTheAlphabets_data()
    {
        // These readers all cover 2024 without a team and put the surname first in each row, so
        // one expected list fits them all.
        QTest::addColumn<QString>("read");
        for (const char *r : {"ReadPlanEntitlements team 0", "ReadPlanGrid team 0", "ReadSummary team 0",
                              "ReadPlanEmployees", "ReadPlanFileEntries", "DMRaporty summary"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }

    void planOrderIsTheAlphabets()
    {
        QFETCH(QString, read);
        QList<QStringList> got;
        // The names above must match the keys exactly: value() returns an empty std::function for
        // an unknown key, and calling that throws std::bad_function_call.
        QVERIFY(m_reads.value(read)(got));
        QStringList surnames, expected;
        // Both sides are lowered because the names come in both cases. Only surnames are compared
        // here; the order of names within a surname is left to everyListInPolishOrder().
        for (const QStringList &r : std::as_const(got))
            surnames << r.value(0).toLower();
        for (const QString &s : polishSurnameOrder())
            expected << s.toLower();
        QCOMPARE(surnames, expected);
    }

    // The deadline list by date keeps the order of the dates' values.
    void deadlinesByDateStayByValue()
    {
        for (const bool asc : {true, false}) {
            TmyDataBase::TTermFilter f;
            // SortField keeps its default, which this test expects to mean the date.
            f.SortAsc = asc;
            QList<TTermRow> list;
            QVERIFY(myDataBase->ReadTerms(f, list));
            QCOMPARE(list.size(), int(polishEmployees().size()) + 2);
            // Neighbours may be equal, since fill() repeats its January dates; a strict comparison
            // would fail on them.
            for (qsizetype i = 1; i < list.size(); ++i)
                QVERIFY(asc ? list[i - 1].Term.DateSince <= list[i].Term.DateSince
                            : list[i - 1].Term.DateSince >= list[i].Term.DateSince);
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included at
// the end.
QTEST_MAIN(TestPolishOrder)
#include "tst_polishorder.moc"
