// The planner's own window on a database shared through a private Firebird
// server: the register's "add employee" meets another planner adding the same
// number at the same moment; the one who loses gets the duplicate-number
// message, and nothing typed or stored is lost.

#include "tests/support/DbFixture.h"
#include "tests/support/FbServer.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "tests/server/PlannerProcess.h"
#include "dates/uDefinicje.h"
#include "foundation/KXApplication.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"
#include "velmora_config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using TestSupport::ModalDriver;

namespace {

// Searches all descendants of the window by object name; the name must belong to a QToolButton, as
// other button types are not matched.
void click(QWidget *w, const char *name)
{
    QTest::mouseClick(w->findChild<QToolButton *>(QLatin1String(name)), Qt::LeftButton);
}

} // namespace

// The planner under test runs with its windows in this process, while m_other is a child process
// that plays the second user and obeys text commands.
class TestServerWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TestSupport::FbServer m_server;
    QString m_location;
    Planner m_other;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestSupport::ShellFixture::prepareProcess(m_dir.path());
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(QStringLiteral("cannot start a Firebird server: ") + error));
        m_location = m_server.location(m_server.dataDir() + QStringLiteral("/biuro.fdb"));
        QVERIFY2(TestSupport::createDatabase(m_location, &error), qPrintable(error));

        const QString userData = TestSupport::makeUserData(m_dir);
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        // The connection globals are filled by hand and saved, so that the main window can later
        // start from stored settings as it would for a user.
        DBLocation = m_location;
        DBUser = user();
        DBPassword = password();
        SaveDatabaseSettings();
        QVERIFY(QFileInfo(userData + QStringLiteral("/config.dat")).isFile());
    }

    void cleanupTestCase()
    {
        // The other planner and the program's windows go first and the server last, so that
        // connections are let go while there is still a server to answer.
        m_other.quit();
        FreeProgramWindows();
        delete Utilities;
        Utilities = nullptr;
        m_server.stop();
    }

    void duplicateNumberAddedByBoth()
    {
        TestSupport::ShellFixture::resetGlobals();
        // The main window connects from the settings, to the server.
        QVERIFY(TestSupport::ShellFixture::startMain(QString::fromUtf8(velmora::config::adminLogin),
                                                     QString::fromUtf8(velmora::config::adminPassword),
                                                     TestSupport::ShellFixture::Quiet::Reminders));
        QCOMPARE(myDataBase->FBDataBase.databaseName(), m_location);
        configPP.pytajPrzedKasowaniem = false;
        QTest::mouseClick(fMain->SBOsobowa, Qt::LeftButton);

        // The other planner has the same number in an insert not yet
        // committed; it commits while this one waits on it.
        QVERIFY2(m_other.start(m_location), "the other planner did not connect");
        // The hold has to end by itself, since this process will be blocked in its own insert and
        // could not send a release. Waiting for Held makes sure the other insert is in place
        // first.
        QCOMPARE(m_other.ask(QStringLiteral("holdfor\tG01\t1500")), QStringLiteral("Held"));

        // The three steps run in the order given: fill in the form and confirm it, close the
        // message, then read the form when it appears again and leave it. They must be set up
        // before the click on SBDodaj, which does not return until the dialogs are done.
        ModalDriver pilot;
        QStringList kept;
        pilot.expect(QStringLiteral("fOsobowa"), [](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            d->fIDEMPLOYEE->setText(QStringLiteral("G01"));
            d->fSURNAME->setText(QStringLiteral("Grabowska"));
            d->fNAME->setText(QStringLiteral("Genowefa"));
            d->fFILENAME->setText(QStringLiteral("grabowska"));
            d->fPWD->setText(QStringLiteral("tajne"));
            click(w, "SpeedButton4");
        });
        pilot.expect(QStringLiteral("infoForm"), [](QWidget *w) { click(w, "SpeedButton1"); });
        // The same form is expected a second time, because the refused number brings the user back
        // to it. Its fields are copied here, while it is still open.
        pilot.expect(QStringLiteral("fOsobowa"), [&kept](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            kept << d->fIDEMPLOYEE->text() << d->fSURNAME->text() << d->fFILENAME->text();
            click(w, "SpeedButton6");
        });
        // The hold was asked for with 1500 and the default lock wait is 30 seconds, so a limit of
        // 20 seconds tells a commit that was waited for from a time-out.
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        // It waited for the other's commit, not for its lock time-out.
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
        // This is the late second answer to holdfor. It has to be read before the next ask, which
        // would otherwise take it for its own answer.
        QCOMPARE(m_other.read(), QStringLiteral("Released"));
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().filter(QStringLiteral("infoForm")),
                 QStringList{QStringLiteral("infoForm: Istnieje już osoba o podanym numerze ewidencyjnym")});
        // What was typed is still there, the other planner's row is whole.
        QCOMPARE(kept, (QStringList{QStringLiteral("G01"), QStringLiteral("Grabowska"), QStringLiteral("grabowska")}));
        TestSupport::Sql check(m_location);
        // Only the other planner's row may exist: the surname Pierwszy comes from the held insert,
        // and Grabowska must not have been stored in any form.
        QCOMPARE(check.rows(QStringLiteral("SELECT IDEMPLOYEE, SURNAME FROM EMPLOYEES")),
                 QStringList{QStringLiteral("G01|Pierwszy")});
        QCOMPARE(m_other.ask(QStringLiteral("employees")), QStringLiteral("G01"));
    }
};

int main(int argc, char **argv)
{
    // As the child process this program needs no windows, so a QCoreApplication is enough; the
    // tests below need the full QApplication.
    if (argc == 3 && qstrcmp(argv[1], "--planner") == 0) {
        QCoreApplication app(argc, argv);
        return runPlanner(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestServerWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_server_window.moc"
