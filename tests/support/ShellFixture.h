#pragma once

// The planner's main window as the shell tests start it.
//  - resetGlobals(): the global state of a fresh start: no application flag,
//    default settings, no employee logged in, no start-up pending on the
//    first showing, system messages kept off the screen and the process
//    never ended by the program.
//  - createWindows(): the program's windows, with the database scripts of
//    this build.
//  - startMain(): the windows made and the start-up run with the login
//    window answered.
//  - freeWindows(): the windows gone and the globals reset again.
// Header only: the tests that use it link the shell.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include "dates/uDefinicje.h"
#include "foundation/KXApplication.h"
#include "foundation/UKXUtilities.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"

#include <QDebug>
#include <QFile>
#include <functional>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QToolButton>

namespace TestSupport {

struct ShellFixture
{
    // What the settings keep from coming up on the first paint after the login.
    enum class Quiet {
        None,        // the settings as the start-up loaded them
        Reminders,   // no tip of the day, no due notes, no due deadlines
    };

    // The process of a main-window test, once in initTestCase: the
    // single-instance lock in a runtime folder under root, the build's
    // private Firebird root and "-" as the date separator.
    static void prepareProcess(const QString &root)
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root));
        usePrivateFirebird();
        SetDateSeparator(u'-');
        TKXUtilities::SetDateSeparator(u'-');
    }

    static void resetGlobals()
    {
        kxapp::ResetForTests();
        ResetSettingsForTests();
        EmployeeMode = false;
        LoggedEmployeeId.clear();
        FirstShowPending = false;
        TfMain::SystemMessage = [](const QString &, const QString &) {};
        TfMain::ExitProcess = [](int) {};
    }

    // A user-data folder under dataHome (XDG_DATA_HOME and the utilities
    // object follow it) whose settings name a database of its own: a copy of
    // model, which the creation script makes on first use; fill writes its
    // rows. Returns the database's path (empty when it could not be made).
    static QString databaseInSettings(const QString &dataHome, const QString &model,
                                      const std::function<void(Sql &)> &fill = {})
    {
        const QString userData = userDataFolder(dataHome);
        QString err;
        if (!QFile::exists(model) && !createDatabase(model, &err)) {
            qWarning() << err;
            return QString();
        }
        const QString db = userData + QStringLiteral("/database/test.fdb");
        if (!QFile::copy(model, db))
            return QString();
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        if (fill) {
            Sql sql(db);
            fill(sql);
        }
        storeInSettings(db);
        return db;
    }

    // The same with a database the creation script makes afresh, under the
    // file name given (the pictures of the manual show it). Empty, with the
    // reason in *error, when it cannot be made.
    static QString newDatabaseInSettings(const QString &dataHome, const QString &fileName, QString *error)
    {
        const QString db = userDataFolder(dataHome) + QStringLiteral("/database/") + fileName;
        if (!createDatabase(db, error))
            return QString();
        storeInSettings(db);
        return db;
    }

    // A user-data folder under dataHome; the utilities object follows it.
    static QString userDataFolder(const QString &dataHome)
    {
        const QString userData = makeUserData(dataHome);
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        return userData;
    }

    // The settings name db, with the test account.
    static void storeInSettings(const QString &db)
    {
        DBLocation = db;
        DBUser = QString::fromLatin1(kUser);
        DBPassword = QString::fromLatin1(kPassword);
        SaveDatabaseSettings();
    }

    static void createWindows(const QStringList &args = {})
    {
        CreateProgramWindows(args);
        fManageDB->ScriptFolder = binDir() + QStringLiteral("/data/");
    }

    static void freeWindows()
    {
        FreeProgramWindows();
        resetGlobals();
    }

    // Types a login and password into the login window and presses OK.
    static ModalDriver::Action typeLogin(const QString &login, const QString &password)
    {
        return [login, password](QWidget *w) {
            auto *user = w->findChild<QLineEdit *>(QStringLiteral("user"));
            auto *pwd = w->findChild<QLineEdit *>(QStringLiteral("pwd"));
            auto *ok = w->findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
            QVERIFY(user && pwd && ok);
            QVERIFY(ok->isEnabled());
            user->setText(login);
            pwd->setText(password);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
    }

    // Makes the windows and runs the main window's start-up on the database
    // in the settings, answering the login window with login and password.
    // True when the start-up ended logged in and no other window came up.
    static bool startMain(const QString &login, const QString &password, Quiet quiet = Quiet::None,
                          const QStringList &args = {})
    {
        createWindows(args);
        ModalDriver pilot;
        pilot.expect(QStringLiteral("fLogin"), typeLogin(login, password));
        if (!fMain->FormShow()) {
            qWarning() << "the start-up failed; windows seen:" << pilot.lines();
            return false;
        }
        if (quiet == Quiet::Reminders) {
            configPP.pokazujPoradeDnia = false;
            configPP.sprawdzajNotatki = false;
            configPP.sprawdzajTerminy = false;
        }
        if (!pilot.unexpected.isEmpty()) {
            qWarning() << "unexpected windows at the start-up:" << pilot.unexpected;
            return false;
        }
        return true;
    }
};

} // namespace TestSupport
