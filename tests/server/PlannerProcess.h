/*
 * Gives the server tests a second, independent database client, so that locks and duplicates can
 * be tried between real processes. Commands and their fields are separated by tabs and run
 * strictly one after another, so a command waiting on a lock holds up those behind it. The child
 * uses TmyDataBase for ordinary work and a separate transaction for changes that the hold commands
 * leave open until "release" commits them. On the parent's side start() must succeed first, and
 * each answer has to be read before the next one can be.
 */
#pragma once

// A planner process of the server tests: the test program started again with
// "--planner <location>" runs the database module on that location, driven by
// one command a line on standard input and answering one line on standard
// output (runPlanner); Planner is the test's end of it.

#include "tests/support/TestSupport.h"
#include "dates/uDefinicje.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrorLog.h"
#include "planner/ui/uErrorBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <iostream>
#include <string>

namespace {

QString user() { return QString::fromLatin1(TestSupport::kUser); }
QString password() { return QString::fromLatin1(TestSupport::kPassword); }

const char *resultText(const TDbResult &r)
{
    switch (r.Kind()) {
    case TDbResult::TKind::Done: return "Done";
    case TDbResult::TKind::Duplicate: return "Duplicate";
    case TDbResult::TKind::Failed: return "Failed";
    }
    return "?";
}

// The register numbers of the employee list, sorted; "Failed" when it cannot be read.
QString employeeIds(TmyDataBase &db)
{
    QList<TmyDataBase::TEmployeeRow> rows;
    if (!db.ReadEmployees({}, rows))
        return QStringLiteral("Failed");
    QStringList out;
    for (const TmyDataBase::TEmployeeRow &r : rows)
        out << r.IdEmployee.trimmed();
    // Sorted as text, so "10" comes before "9". An empty table gives an empty line, which differs
    // from "Failed".
    out.sort();
    return out.join(u',');
}

// A planner process: the database module on the server location, driven by
// one command a line on standard input, one answer a line on standard output.
int runPlanner(const QString &location)
{
    // As the planner: a failure is logged (there is no window to show it in).
    InstallErrorBox();
    TmyDataBase db;
    // The global points at a local object and is therefore cleared again before this function
    // returns.
    myDataBase = &db;
    // std::endl matters here and below: standard output is a pipe, and an answer left in the
    // buffer would keep the parent waiting.
    std::cout << (db.ConnectDatabase(location, user(), password()) ? "Connected" : "NotConnected") << std::endl;
    // Both live outside the loop so that a change made by one command stays uncommitted while
    // later ones are handled.
    fb::Transaction held(db.FBDataBase);
    fb::Statement heldSql(db.FBDataBase, held);
    std::string line;
    // Also ends when the parent closes its side of the pipe, so the process does not outlive a
    // test that has gone away.
    while (std::getline(std::cin, line)) {
        // value() gives an empty string for a missing field, so a short command runs with empty
        // texts or zeros.
        const QStringList a = QString::fromUtf8(line.c_str()).split(u'\t');
        const QString cmd = a.value(0);
        QString answer;
        if (cmd == QLatin1String("quit")) {
            break;
        } else if (cmd == QLatin1String("login")) {
            answer = QLatin1String(db.CheckLogin(a.value(1), a.value(2)) ? "Done" : "Refused");
        } else if (cmd == QLatin1String("timeout")) {
            db.SetLockTimeout(a.value(1).toInt());
            answer = QStringLiteral("OK");
        } else if (cmd == QLatin1String("emp")) {
            TEmployeeRecord r;
            r.IdEmployee = a.value(1);
            r.Surname = a.value(2);
            r.Name = QStringLiteral("Imię");
            r.Act = QStringLiteral("T");
            answer = QString::fromLatin1(resultText(db.InsertEmployee(r)));
        } else if (cmd == QLatin1String("upd")) {
            std::optional<TEmployeeRecord> found;
            QElapsedTimer t;
            // Started before the read, so the milliseconds after the tab in the answer include any
            // wait for a lock.
            t.start();
            if (!db.ReadEmployee(a.value(1), found) || !found) {
                answer = QStringLiteral("NoRow");
            } else {
                // Starts from the record just read, so only the surname changes and the other
                // fields are written back as they were.
                TEmployeeRecord r = *found;
                r.Surname = a.value(2);
                const TDbResult w = db.UpdateEmployee(a.value(1), r);
                answer = QString::fromLatin1(resultText(w)) + u'\t' + QString::number(t.elapsed());
            }
        } else if (cmd == QLatin1String("switches")) {
            QElapsedTimer t;
            t.start();
            const bool ok = db.StoreLoginSwitches(a.value(1) == QLatin1String("1"), false).IsDone();
            answer = QLatin1String(ok ? "Done" : "Failed") + u'\t' + QString::number(t.elapsed());
        } else if (cmd == QLatin1String("plan")) {
            const TDbResult created = db.CreateHolidayPlan(a.value(1).toInt(), 0, QString());
            answer = created.IsDuplicate() ? QStringLiteral("Exists") : QString::fromLatin1(resultText(created));
        } else if (cmd == QLatin1String("savedays")) {
            QList<int> chosen;
            // Empty parts are skipped, so an empty list means no days; "45,,46" gives 45 and 46,
            // not a 0 between them.
            for (const QString &d : a.value(3).split(u',', Qt::SkipEmptyParts))
                chosen << d.toInt();
            answer = QLatin1String(db.SaveEmployeeDays(a.value(1).toInt(), a.value(2), chosen, {}) ? "Done" : "Failed");
        } else if (cmd == QLatin1String("employees")) {
            answer = employeeIds(db);
        } else if (cmd == QLatin1String("plans")) {
            QList<TmyDataBase::TPlanRow> plans;
            const bool ok = db.ReadPlans(plans).IsDone();
            QStringList years;
            for (const TmyDataBase::TPlanRow &plan : plans)
                years << QString::number(plan.Year);
            years.sort();
            answer = ok ? years.join(u',') : QStringLiteral("Failed");
        } else if (cmd == QLatin1String("days")) {
            QStringList days;
            QList<int> chosen;
            db.ReadChosenDays(a.value(1).toInt(), a.value(2), chosen);
            for (int day : chosen)
                days << IntDateToText(day, true);
            answer = days.join(u',');
        } else if (cmd == QLatin1String("hold") || cmd == QLatin1String("holdparam")
                   || cmd == QLatin1String("holdinsert")) {
            // An uncommitted change left open, as a planner in the middle of a write.
            try {
                // "holdparam" sets a value to itself: the data stays the same, but the row still
                // counts as changed by this open transaction. All three statements name their
                // parameter ID, so one binding below serves them.
                held.start();
                if (cmd == QLatin1String("hold"))
                    heldSql.setSql(QStringLiteral("UPDATE EMPLOYEES SET SURNAME = 'Zajęty' WHERE IDEMPLOYEE = :ID"));
                else if (cmd == QLatin1String("holdparam"))
                    heldSql.setSql(QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE = IVALUE WHERE ID = :ID"));
                else
                    heldSql.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) "
                                                  "VALUES (:ID, 'Pierwszy', '', 'T')"));
                heldSql.param("ID") = a.value(1);
                heldSql.execute();
                answer = QStringLiteral("Held");
            } catch (const fb::Error &e) {
                // Ends the failed transaction, so that a later hold command can start it again.
                held.rollbackQuietly();
                answer = QStringLiteral("Failed ") + e.message();
            }
        } else if (cmd == QLatin1String("holdfor")) {
            // An insert committed by itself after a while, when the other
            // side cannot send anything (it waits inside a window).
            try {
                held.start();
                heldSql.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) "
                                              "VALUES (:ID, 'Pierwszy', '', 'T')"));
                heldSql.param("ID") = a.value(1);
                heldSql.execute();
                // This command answers twice, "Held" at once and "Released" after the pause, so
                // the parent has to read two lines. No other command is handled during the sleep.
                std::cout << "Held" << std::endl;
                QThread::msleep(a.value(2).toULong());
                heldSql.close();
                held.commit();
                answer = QStringLiteral("Released");
            } catch (const fb::Error &e) {
                held.rollbackQuietly();
                answer = QStringLiteral("Failed ") + e.message();
            }
        } else if (cmd == QLatin1String("release")) {
            try {
                heldSql.close();
                held.commit();
                answer = QStringLiteral("Released");
            } catch (const fb::Error &e) {
                answer = QStringLiteral("Failed ") + e.message();
            }
        } else {
            answer = QStringLiteral("Unknown");
        }
        std::cout << answer.toUtf8().constData() << std::endl;
    }
    // A change still held on "quit" or at the end of input is undone, and the transaction is over
    // before the connection is detached.
    held.rollbackQuietly();
    db.FBDataBase.detach();
    myDataBase = nullptr;
    return 0;
}

// The parent's end of a planner process.
class Planner
{
public:
    bool start(const QString &location)
    {
        // Standard error goes straight to the test's own output, which keeps standard output free
        // for answers.
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--planner"), location});
        return m_p.waitForStarted(10000) && read(20000) == QLatin1String("Connected");
    }
    // The text must not contain a line break, which would make it two commands. QProcess only
    // queues the bytes here; they leave during a later wait or in the event loop.
    void send(const QString &cmd) { m_p.write(cmd.toUtf8() + '\n'); }
    // The next answer; "<timeout>" when none came in time.
    QString read(int ms = 20000)
    {
        QDeadlineTimer d(ms);
        while (!m_p.canReadLine()) {
            // Tested only when no whole line is ready, so the last answers of a process that has
            // ended can still be read. An answer arriving after a timeout stays queued and is
            // returned by the next read().
            if (d.hasExpired() || m_p.state() == QProcess::NotRunning)
                return QStringLiteral("<timeout>");
            // Waits in slices of 1 to 200 ms: with 150 ms left it waits 150, with 5000 left it
            // waits 200 and looks again.
            m_p.waitForReadyRead(int(qMin<qint64>(200, qMax<qint64>(1, d.remainingTime()))));
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // Looks only at what has already been received; waitBriefly() lets more come in.
    bool answered() const { return m_p.canReadLine(); }
    bool waitBriefly(int ms) { return m_p.waitForReadyRead(ms); }
    QString ask(const QString &cmd, int ms = 20000)
    {
        send(cmd);
        return read(ms);
    }
    void quit()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        send(QStringLiteral("quit"));
        // Closing the pipe ends the child's input as well. A child still stuck in a database call
        // after 10 seconds is killed, and the second wait lets it finish before the QProcess is
        // destroyed.
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished(3000);
        }
    }
    // Runs also when a failed check leaves the test early; after an explicit quit() it finds the
    // process ended and does nothing.
    ~Planner() { quit(); }

private:
    QProcess m_p;
};

} // namespace
