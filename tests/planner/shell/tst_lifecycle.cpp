// The planner's life as a program: each case starts it in a process of its
// own, as its main() does, and plays the user at its windows from inside
// that process. The test then does what the world outside does to a running
// program: an ordinary user (not root, not in the firebird group) runs it,
// and a termination signal ends it at the login window, in the main window
// and in the middle of an import.
#include "dates/uDefinicje.h"
#include "foundation/KXIniFile.h"
#include "foundation/UKXUtilities.h"
#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDBLocation.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlannerRun.h"
#include "planner/shell/uPlansPage.h"
#include "planner/planning/uPlansModel.h"
#include "planner/shell/uVelmoraApp.h"
#include "platform/fb/FbPrivateRoot.h"
#include "platform/os/KXTerminationSignals.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ShellFixture.h"
#include "velmora_config.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

using TestSupport::ModalDriver;

namespace {

const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);
constexpr int kPlanYear = 2025;
constexpr int kImportEmployees = 300;

QString employeeId(int i) { return QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')); }

// ------------------------------------------------------------ the child

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

void clickButton(QWidget *w, const char *name)
{
    if (auto *b = w->findChild<QToolButton *>(QLatin1String(name)))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        say("no button " + QByteArray(name));
}

// Who runs the program, as the kernel sees it.
QByteArray identity()
{
    QByteArray line = "uid " + QByteArray::number(::getuid()) + " groups";
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
        line += ' ' + QByteArray::number(groups[i]);
    return line + " gid " + QByteArray::number(::getgid());
}

// The planner as main() runs it, with a user at its windows:
//  work   - quick create, administrator login, one employee added through the
//           register, then Program closed as a user closes it;
//  login  - quick create, then waits at the login window;
//  main   - the database in the settings, login, waits in the main window;
//  import - the database in the settings, login, imports the plan files of
//           the year from the plans page and tells when it is well under way.
int runPlannerChild(int argc, char **argv)
{
    kxos::BlockTerminationSignals();
    TVelmoraApplication app(argc, argv);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    const QString programFolder = QString::fromLocal8Bit(argv[3]);
    SetProgramFolder(programFolder);
    say(identity());

    ModalDriver pilot(ModalDriver::AnswerMessages);
    pilot.leftOpenMs = 120000;
    pilot.answers = {true, true, true, true};
    pilot.other = [](QDialog *d) { d->reject(); };
    const bool quickCreate = scenario == u"work" || scenario == u"login";
    if (quickCreate)
        pilot.expect(QStringLiteral("fManageDB"), [programFolder](QWidget *w) {
            // The scripts of the program folder, not of this test's folder.
            fManageDB->ScriptFolder = programFolder + QStringLiteral("/data/");
            clickButton(w, "SpeedButton3");
        });
    if (scenario == u"login") {
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *) { say("at-login"); });
    } else {
        pilot.expect(QStringLiteral("fLogin"), [](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("user"))->setText(kAdmin);
            w->findChild<QLineEdit *>(QStringLiteral("pwd"))->setText(kAdminPwd);
            clickButton(w, "SpeedButton2");
        });
    }

    // Once the start-up has ended and nothing modal is up: the case's work.
    bool acted = false;
    QTimer phase;
    QObject::connect(&phase, &QTimer::timeout, [&] {
        if (acted || !fMain || !fMain->isVisible() || FirstShowPending || QApplication::activeModalWidget()
            || pilot.pending() > 0)
            return;
        acted = true;
        if (scenario == u"work") {
            fMain->SBOsobowaClick();
            pilot.expect(QStringLiteral("fOsobowa"), [](QWidget *w) {
                auto *d = static_cast<TfOsobowa *>(w);
                d->fIDEMPLOYEE->setText(QStringLiteral("007"));
                d->fSURNAME->setText(QStringLiteral("Łęcka"));
                d->fNAME->setText(QStringLiteral("Żaneta"));
                d->fPWD->setText(QStringLiteral("tajne"));
                d->fFILENAME->setText(QStringLiteral("lecka"));
                clickButton(w, "SpeedButton4");
            });
            QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
            say("wrote");
            fMain->close();
        } else if (scenario == u"main") {
            say("in-main");
        } else if (scenario == u"import") {
            fMain->Plans->Activate();
            TPlansModel::ShowYear(fMain->Plans->planGrid, kPlanYear);
            pilot.expect(QStringLiteral("fImportPlan"), [](QWidget *w) { clickButton(w, "SpeedButton4"); });
            // Tells once the run has stored a good part of the plans.
            auto *watch = new QTimer(qApp);
            QObject::connect(watch, &QTimer::timeout, [watch] {
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->value() >= 40) {
                        say("importing");
                        watch->stop();
                        return;
                    }
            });
            watch->start(5);
            QTest::mouseClick(fMain->Plans->SBImportuj, Qt::LeftButton);
            say("import-returned");
        }
    });
    phase.start(20);
    const int rc = RunPlanner(app);
    say("ended " + QByteArray::number(rc));
    return rc;
}

// ------------------------------------------------------------ the test

class TestLifecycle : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_case = 0;

    // A folder where the case's child lives: its user-data folder (the
    // child's XDG_DATA_HOME is <home>/data).
    QString freshHome()
    {
        const QString home = m_root.path() + QStringLiteral("/case%1").arg(++m_case);
        QDir().mkpath(home + QStringLiteral("/data"));
        return home;
    }
    static QString userData(const QString &home) { return home + QStringLiteral("/data/Tarnwick/Velmora"); }

    QProcessEnvironment childEnvironment(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Starts the planner child of a case and waits for its line marker.
    bool startChild(QProcess &child, const QString &scenario, const QString &home, const QByteArray &marker,
                    QByteArray *out)
    {
        child.setProcessEnvironment(childEnvironment(home));
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setStandardErrorFile(home + QStringLiteral("/stderr.txt"));
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--planner-child"), scenario, TestSupport::binDir()});
        if (!child.waitForStarted())
            return false;
        QElapsedTimer t;
        t.start();
        while (!out->contains(marker) && t.elapsed() < 120000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            *out += child.readAllStandardOutput();
        }
        return out->contains(marker);
    }

    // The database in the settings of the child's user-data folder.
    QString databaseInSettings(const QString &home)
    {
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QString path = TestSupport::ShellFixture::databaseInSettings(home + QStringLiteral("/data"),
                                                                          m_root.path() + QStringLiteral("/model.fdb"));
        qputenv("XDG_DATA_HOME", oldHome);
        return path;
    }

    // The engine's own validation of the database, from another process:
    // nothing left locked, nothing broken.
    static QString validate(const QString &path)
    {
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QString::fromLatin1(TestSupport::kUser), path});
        if (!gfix.waitForFinished(60000))
            return QStringLiteral("gfix did not end");
        const QString out = QString::fromLocal8Bit(gfix.readAll()).trimmed();
        if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0 || !out.isEmpty())
            return QStringLiteral("gfix %1: %2").arg(gfix.exitCode()).arg(out);
        return QString();
    }

    // The plan of the year with its employees, and a plan file from each of
    // them with three chosen days and one unchangeable day.
    void seedImport(const QString &path, const QString &planDir)
    {
        QDir().mkpath(planDir);
        TestSupport::Sql s(path);
        s.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                              "VALUES (5, 'ZESPO', 'Kadry', '', '')"));
        for (int i = 0; i < kImportEmployees; ++i) {
            const QString id = employeeId(i);
            s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                                  "VALUES (?, 'Test', 'Osoba', 5, '', ?, '', 'T')"),
                   {id, id.toLower()});
            s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (?, ?, 0, 26, 0, 0, 0, 0, 0, '', 0)"),
                   {kPlanYear, id});
            TEmployeeCommonData e;
            e.IdEmployee = id;
            e.Name = QStringLiteral("Osoba");
            e.Surname = QStringLiteral("Test");
            e.SelectedDays = {QStringLiteral("20250707"), QStringLiteral("20250708"), QStringLiteral("20250709")};
            e.UnchangeableDays = {QStringLiteral("20250708")};
            const QString text = planfile::BuildPlanText(kPlanYear, e, 1, {}, QString(), false);
            QVERIFY(planfile::SavePlanFile(planfile::ScramblePlanText(text),
                                           planDir + u'/' + id.toLower() + QStringLiteral(".kxvm")));
        }
        s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, 3, ?)"),
               {kPlanYear, planDir + u'/'});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::usePrivateFirebird();
        SetDateSeparator(u'-');
    }

    // An ordinary user (as the tests run as root: a uid of its own, with no
    // account and no supplementary group) creates the database with the quick create, logs
    // in and stores an employee. The engine's lock files go to the user's own
    // folder: the machine-wide one is root's and the firebird group's only.
    void ordinaryUserCreatesLogsInAndWrites()
    {
        const QString home = freshHome();
        // What the child reaches of ours: the program folder (its Firebird
        // root and scripts) and this test program, copied where any user may
        // read them, whatever folder the build lies in.
        const QString prog = home + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(prog));
        QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), TestSupport::binDir() + QStringLiteral("/firebird"),
                                                         TestSupport::binDir() + QStringLiteral("/data"), prog})
                == 0);
        const QString self = prog + QStringLiteral("/test_shell_lifecycle");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
        QFile::setPermissions(self, QFile::permissions(self) | QFileDevice::ExeOther | QFileDevice::ReadOther);

        QProcessEnvironment env = childEnvironment(home);
        env.insert(QStringLiteral("FIREBIRD"), prog + QStringLiteral("/firebird"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // The build's pinned fonts may lie in a folder the user cannot read.
        env.remove(QStringLiteral("FONTCONFIG_FILE"));
        QString program = self;
        QStringList args{QStringLiteral("--planner-child"), QStringLiteral("work"), prog};
        const bool root = ::getuid() == 0;
        // A user of its own: no account, no group, nothing shared with another run.
        const TestSupport::OtherUser user(63000);
        const uint other = user.uid();
        if (root) {
            // Everything the child writes is its own.
            QVERIFY(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("a+rx"), m_root.path(), home}) == 0);
            QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"),
                                                               QStringLiteral("%1:%1").arg(other),
                                                               home + QStringLiteral("/data")})
                    == 0);
            args.prepend(program);
            args = QStringList{QStringLiteral("--reuid=%1").arg(other), QStringLiteral("--regid=%1").arg(other),
                               QStringLiteral("--clear-groups"), QStringLiteral("--")} + args;
            program = QStringLiteral("setpriv");
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.setStandardErrorFile(home + QStringLiteral("/stderr.txt"));
        child.start(program, args);
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(180000))
            child.kill();
        const QByteArray out = child.readAllStandardOutput();
        const QString log = TestSupport::errorLog(userData(home));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 (out + "\nlog: " + log.toUtf8()).constData());
        QVERIFY2(out.contains("wrote") && out.contains("ended 0"), out.constData());
        // Really somebody else, outside the firebird group.
        if (root) {
            const QByteArray who = out.left(out.indexOf('\n'));
            QVERIFY2(who.startsWith("uid " + QByteArray::number(other) + " groups gid"), who.constData());
            if (const group *fb = ::getgrnam("firebird"))
                QVERIFY(!who.contains(' ' + QByteArray::number(fb->gr_gid) + ' '));
        }
        // Nothing but the note of the new database.
        QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
        QVERIFY2(log.contains(QStringLiteral("db created:")), qPrintable(log));

        // The planner laid out its user-data folder itself, owner-only.
        for (const QString &dir : {QStringLiteral("/debug"), QStringLiteral("/database")}) {
            const QFileInfo made(userData(home) + dir);
            QVERIFY(made.isDir());
            QCOMPARE(made.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        }
        // The quick create's database holds the employee.
        const QStringList dbs = QDir(userData(home) + QStringLiteral("/database"))
                                    .entryList({QStringLiteral("*.FDB"), QStringLiteral("*.fdb")}, QDir::Files);
        QCOMPARE(dbs.size(), 1);
        const QString db = userData(home) + QStringLiteral("/database/") + dbs.first();
        QCOMPARE(TestSupport::Sql(db).value(QStringLiteral("SELECT SURNAME || ' ' || NAME FROM EMPLOYEES WHERE IDEMPLOYEE = '007'")),
                 QStringLiteral("Łęcka Żaneta"));
        QCOMPARE(validate(db), QString());
        // The user's own lock folder, open to nobody else.
        if (root) {
            QFileInfo lock(user.lockFolder());
            QVERIFY(lock.isDir());
            QCOMPARE(lock.ownerId(), other);
            QCOMPARE(lock.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                           | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
    }

    // A termination signal at any point ends the program in order within
    // seconds; afterwards another process attaches and the engine's
    // validation finds the database clean. In the middle of an import the
    // run stops whole, as its stop button does: what it stored stays.
    void terminationSignal_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("at the login window") << QStringLiteral("login") << QByteArray("at-login");
        QTest::newRow("in the main window") << QStringLiteral("main") << QByteArray("in-main");
        QTest::newRow("during an import") << QStringLiteral("import") << QByteArray("importing");
    }

    void terminationSignal()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, marker);
        const QString home = freshHome();
        QString db;
        if (scenario != u"login")
            db = databaseInSettings(home);
        if (scenario == u"import")
            seedImport(db, home + QStringLiteral("/plany"));

        QProcess child;
        QByteArray out;
        const bool reached = startChild(child, scenario, home, marker, &out);
        if (!reached)
            child.kill();
        QVERIFY2(reached, out.constData());
        // The settings of a quick create name its database.
        if (db.isEmpty()) {
            const QStringList dbs = QDir(userData(home) + QStringLiteral("/database")).entryList(QDir::Files);
            QCOMPARE(dbs.size(), 1);
            db = userData(home) + QStringLiteral("/database/") + dbs.first();
        }

        QElapsedTimer t;
        t.start();
        QVERIFY(::kill(pid_t(child.processId()), SIGTERM) == 0);
        const bool ended = child.waitForFinished(10000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        out += child.readAllStandardOutput();
        QVERIFY2(ended, qPrintable(QStringLiteral("still running %1 ms after the signal").arg(t.elapsed())));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(out.contains("ended "), out.constData());
        QCOMPARE(validate(db), QString());
        QVERIFY(!TestSupport::errorLog(userData(home)).contains(QStringLiteral("bez czekania")));

        if (scenario == u"main") {
            // Ended in order: the window's sizes and grid layouts were saved.
            TKXIniFile ini(userData(home) + QStringLiteral("/velmora.ini"));
            QVERIFY(ini.ValueExists(QStringLiteral("OPTIONS"), QStringLiteral("mainWinWidth")));
        }
        if (scenario == u"import") {
            TestSupport::Sql s(db);
            const int stored = s.value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS "
                                                      "WHERE IDYEAR = 2025 AND CHECKSUM = 1")).toInt();
            QVERIFY2(stored >= 40 && stored < kImportEmployees, qPrintable(QString::number(stored)));
            // Whole or nothing per employee.
            QCOMPARE(s.value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = 2025")).toInt(),
                     3 * stored);
            QCOMPARE(s.value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEECONSTDAYS WHERE IDYEAR = 2025")).toInt(),
                     stored);
            // A run that stopped part-way moves no status.
            QCOMPARE(s.value(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR = 2025")).toInt(), 3);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--planner-child") == 0)
        return runPlannerChild(argc, argv);
    QApplication app(argc, argv);
    TestLifecycle t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lifecycle.moc"
