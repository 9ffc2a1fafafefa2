#pragma once

// The frame of the tests of the planner's database module: the private
// Firebird root, a user-data folder of the test's own, the one module
// (myDataBase) and, when asked, a fresh database made by the creation
// script. Opened in initTestCase, closed in cleanupTestCase. The data layer
// shows nothing, so no dialog needs answering; a test that wants to see what
// was reported keeps a ReportedFailures.

#include "tests/support/DbFixture.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDbResult.h"

#include <QList>
#include <QTemporaryDir>

namespace TestSupport {

// The failure reporter while it lives: records every failure the data layer
// reports, in order, and leaves none installed when it goes.
class ReportedFailures
{
public:
    ReportedFailures()
    {
        SetFailureReporter([this](const TDbResult &r) { m_seen.append(r); });
    }
    ~ReportedFailures() { SetFailureReporter({}); }
    ReportedFailures(const ReportedFailures &) = delete;
    ReportedFailures &operator=(const ReportedFailures &) = delete;

    const QList<TDbResult> &seen() const { return m_seen; }
    bool isEmpty() const { return m_seen.isEmpty(); }
    // The place codes in the order reported.
    QList<int> placeCodes() const
    {
        QList<int> out;
        for (const TDbResult &r : m_seen)
            out << r.PlaceCode();
        return out;
    }
    void clear() { m_seen.clear(); }

private:
    QList<TDbResult> m_seen;
};

class DataModuleFixture
{
public:
    DataModuleFixture() = default;
    DataModuleFixture(const DataModuleFixture &) = delete;
    DataModuleFixture &operator=(const DataModuleFixture &) = delete;
    ~DataModuleFixture() { close(); }

    // With a database name, <dir>/<name>.fdb is made fresh (path()); without
    // one, no database. False, with the reason in *error, when a step fails.
    bool open(const QString &databaseName, QString *error)
    {
        usePrivateFirebird();
        if (!m_dir.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        m_userData = makeUserData(m_dir);
        myDataBase = new TmyDataBase;
        m_open = true;
        if (databaseName.isEmpty())
            return true;
        m_path = m_dir.path() + QLatin1Char('/') + databaseName + QStringLiteral(".fdb");
        return createDatabase(m_path, error);
    }

    // Connects myDataBase to path() with the test account.
    bool connect()
    {
        return myDataBase->ConnectDatabase(m_path, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    }

    void close()
    {
        if (!m_open)
            return;
        m_open = false;
        delete myDataBase;
        myDataBase = nullptr;
    }

    const QTemporaryDir &dir() const { return m_dir; }
    const QString &path() const { return m_path; }
    const QString &userData() const { return m_userData; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_userData;
    bool m_open = false;
};

} // namespace TestSupport
