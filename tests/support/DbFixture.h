/*
 * Gives database tests a user-data folder, a way to read back the error log and a filled sample
 * database. Sql keeps one connection, transaction and statement for its lifetime, and exec and
 * rows each wrap a single statement in a committed transaction, so calls leave no work pending
 * between them. fillSample writes through exec alone, dictionary entries first, because employees
 * and terms refer to them by key. The database file must already exist with its tables, since Sql
 * only attaches to it.
 */
#pragma once

// The database fixture of the tests: a user-data folder of their own,
// embedded databases made by the project's creation script
// (TestSupport::createDatabase) and a connection for checking their rows.

#include "platform/fb/Fb.h"
#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "tests/support/TestSupport.h"
#include "planner/data/uDataBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {

// Points XDG_DATA_HOME at dataHome and lays out <user-data>/debug and
// /database; gives the user-data folder.
inline QString makeUserData(const QString &dataHome)
{
    // The variable changes for the whole process and is not put back, so call this before the code
    // under test looks up its user-data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString userData = dataHome + QStringLiteral("/Tarnwick/Velmora");
    QDir().mkpath(userData + QStringLiteral("/debug"));
    QDir().mkpath(userData + QStringLiteral("/database"));
    return userData;
}

// A QTemporaryDir deletes its folder when destroyed, by default, so dir must outlive the use of
// the returned path.
inline QString makeUserData(const QTemporaryDir &dir)
{
    return makeUserData(dir.path());
}

inline QString errorLog(const QString &userData)
{
    QFile f(userData + QStringLiteral("/debug/error.log"));
    // A log that was never created reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return cp1250::decode(f.readAll());
}

// Runs statements on a connection of its own, each committed.
class Sql
{
public:
    explicit Sql(const QString &path)
    {
        m_db.attach(path, QString::fromLatin1(kUser),
                    QString::fromLatin1(kPassword));
    }
    // Runs before the members are destroyed, so the statement and transaction objects still exist
    // while the connection closes.
    ~Sql() { m_db.detach(); }

    void exec(const QString &text, const QVariantList &params = {})
    {
        fb::TransactionGuard g(m_tr);
        m_st.setSql(text);
        // Values fill the question marks by position. An int is bound as a number and anything
        // else as its text: 20240101 stays a number, "ZESPO" a string.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params.at(i);
            if (v.typeId() == QMetaType::Int)
                m_st.param(i) = v.toInt();
            else
                m_st.param(i) = v.toString();
        }
        m_st.execute();
        m_st.close();
        // Reached only when the statement went through.
        g.commit();
    }

    // Every row of a select, each as its columns' texts joined by "|".
    QStringList rows(const QString &text)
    {
        QStringList out;
        fb::TransactionGuard g(m_tr);
        m_st.setSql(text);
        m_st.execute(true);
        for (; !m_st.eof(); m_st.next()) {
            QStringList cols;
            // Trimming removes the blanks that pad fixed-length CHAR columns, but also real outer
            // blanks, so a test cannot check for those. The values 5, "ZESPO" and "Kadry" become
            // "5|ZESPO|Kadry".
            for (int i = 0; i < m_st.fieldCount(); ++i)
                cols << m_st.field(i).asString().trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        m_st.close();
        g.commit();
        return out;
    }

    QString value(const QString &text)
    {
        const QStringList r = rows(text);
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }

    fb::Database &database() { return m_db; }

private:
    // The order of these three matters: the transaction is built on the connection and the
    // statement on both, and destruction runs the other way.
    fb::Database m_db;
    fb::Transaction m_tr{m_db};
    fb::Statement m_st{m_db, m_tr};
};

// The sample rows of the database tests: two teams, five employees (two
// of them no longer working), three plans, settings, days off, holidays and
// terms of 2024. Passwords are "tajne1" ... "tajne5".
inline void fillSample(const QString &path)
{
    Sql s(path);
    // Keys 5 and 6 return as the employees' unit, 7 and 8 as IDDICCLASS of the terms.
    const char *dict[][3] = {{"5", "ZESPO", "Kadry"}, {"6", "ZESPO", "Biuro"},
                             {"7", "TERMT", "Badania"}, {"8", "TERMT", "Szkolenie"}};
    for (auto &d : dict)
        s.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                              "VALUES (?, ?, ?, '', '')"),
               {QString::fromLatin1(d[0]).toInt(), QString::fromLatin1(d[1]), QString::fromUtf8(d[2])});
    struct E { const char *id, *surname, *name; int unit; const char *file, *pwd, *act; };
    const E emps[] = {
        {"P001", "Kowalski", "Jan", 5, "kowalski", "tajne1", "T"},
        {"P002", "Nowak", "Anna", 6, "", "tajne2", "T"},
        {"P003", "Zieliński", "Piotr", 5, "zielinski", "tajne3", "N"},
        {"P004", "Adamska", "Ewa", 5, "adamska", "tajne4", "T"},
        {"P005", "Bąk", "Olga", 6, "", "tajne5", "N"},
    };
    for (const E &e : emps)
        s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                              "VALUES (?, ?, ?, ?, '', ?, ?, ?)"),
               {QString::fromLatin1(e.id), QString::fromUtf8(e.surname), QString::fromUtf8(e.name), e.unit,
                QString::fromLatin1(e.file), pwdhash::MakeWithSalt(QString::fromLatin1(e.pwd), QByteArrayLiteral("testsalt"), 1000), QString::fromLatin1(e.act)});
    s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2024, 1, '')"));
    s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2023, 4, '')"));
    s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2022, 5, '')"));
    // P004 is active but gets no settings row, which gives the tests an employee without settings.
    for (const char *id : {"P001", "P002", "P003"})
        s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                              "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                              "VALUES (2024, ?, 4, 26, 0, 0, 0, 0, 0, '', 0)"),
               {QString::fromLatin1(id)});
    for (int d : {20240101, 20240501, 20240506})
        s.exec(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (2024, ?)"), {d});
    // 20240501 is also a free day in CALENDAR, and 20240210 is also P001's entry in
    // EMPLOYEECONSTDAYS, so both overlaps occur in the data.
    for (int d : {20240105, 20240210, 20240315, 20240501})
        s.exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2024, 'P001', ?)"),
               {d});
    s.exec(QStringLiteral("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2024, 'P001', 20240210)"));
    s.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT) "
                          "VALUES (1, 7, 20240110, 'P001', 'Badanie okresowe', '', 'T')"));
    s.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT) "
                          "VALUES (2, 8, 20240120, '', 'Szkolenie BHP', '', 'N')"));
    // Dated before term 2 although its key is higher: by date the terms run 1, 3, 2, so sorting by
    // key and by date give different results.
    s.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT) "
                          "VALUES (3, 7, 20240115, 'P002', 'Badanie kontrolne', '', 'T')"));
}

} // namespace TestSupport
