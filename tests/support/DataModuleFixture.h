#pragma once

// The frame of the tests of the planner's database module: the private
// Firebird root, a user-data folder of the test's own, the message dialogs
// answered by a ModalDriver, the one module (myDataBase) and, when asked, a
// fresh database made by the creation script. Opened in initTestCase, closed
// in cleanupTestCase.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "foundation/KXDialogs.h"
#include "planner/data/uDataBase.h"

#include <QTemporaryDir>

namespace TestSupport {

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
        CreateMessageDialogs();
        m_dialogs = new ModalDriver(ModalDriver::AnswerMessages);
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
        delete m_dialogs;
        m_dialogs = nullptr;
        FreeMessageDialogs();
    }

    ModalDriver &dialogs() { return *m_dialogs; }
    const QTemporaryDir &dir() const { return m_dir; }
    const QString &path() const { return m_path; }
    const QString &userData() const { return m_userData; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_userData;
    ModalDriver *m_dialogs = nullptr;
    bool m_open = false;
};

} // namespace TestSupport
