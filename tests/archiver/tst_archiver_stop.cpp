// Stopping a backup or a restore part-way, through the window as a user does
// and by a termination signal, with the shipped scripts and the real gbak
// held in the middle of its work (a stand-in in front of it feeds it only
// half of the archive, or takes only the first part of its output), so that
// nothing depends on how fast the machine is.

#include "platform/fb/Fb.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "tests/archiver/ArchiverTestFiles.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Processes.h"
#include "tests/support/TestSupport.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uQuestionForm.h"
#include "platform/os/KXTerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace ArchiverTest;

namespace {

// True while gbak is at work on the target: its temporary file, in the
// script's private folder beside the target, holds data.
bool heldInTheMiddle(const QString &target)
{
    const QFileInfo t(target);
    for (const QString &name : hiddenEntries(t.path()))
        if (name.startsWith(u'.' + t.fileName() + u'.')
            && QFileInfo(t.path() + u'/' + name + u'/' + t.fileName()).size() > 0)
            return true;
    return false;
}

// True while any process of the group lives.
bool groupAlive(qint64 pgid)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        const QByteArray stat = readAll(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        // ") S ppid pgrp ..."
        const QList<QByteArray> f = stat.mid(close + 2).split(' ');
        if (f.size() > 2 && f[0] != "Z" && f[2].toLongLong() == pgid)
            return true;
    }
    return false;
}

constexpr int kEmployees = 20000;

} // namespace

class TestArchiverStop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QString m_source;     // a database of many employees
    QString m_archive;    // its archive, made by the shipped backup script
    QString m_holdBin;    // a folder whose gbak holds the real one in the middle
    QByteArray m_path;

    const QString m_user = QString::fromLatin1(TestSupport::kUser);
    const QString m_pwd = QString::fromLatin1(TestSupport::kPassword);

    std::unique_ptr<TfArchiwizacja> openWindow()
    {
        auto w = std::make_unique<TfArchiwizacja>();
        w->Arguments = {QStringLiteral("VM")};
        w->ScriptFolder = QStringLiteral(VELMORA_BIN_DIR "/archiwizacja");
        QSignalSpy shown(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        if (!shown.wait(5000))
            qWarning("first showing did not finish");
        return w;
    }

    void fillBackup(TfArchiwizacja *w, const QString &archive)
    {
        w->editDBUrl1->setText(m_source);
        w->editDBUser1->setText(m_user);
        w->editDBPwd1->setText(m_pwd);
        w->editDBBakDir1->setText(archive);
    }

    void fillRestore(TfArchiwizacja *w, const QString &target)
    {
        w->editDBBakDir2->setText(m_archive);
        w->editDBUser2->setText(m_user);
        w->editDBPwd2->setText(m_pwd);
        w->editDBUrl2->setText(target);
    }

    // The scripts started from now on find the holding gbak first.
    void holdGbak(bool on) { qputenv("PATH", on ? QFile::encodeName(m_holdBin) + ':' + m_path : m_path); }

    // Calls act once gbak is at work on the target (from within the run).
    static void whenHeld(QObject *context, const QString &target, std::function<void()> act)
    {
        auto *poll = new QTimer(context);
        QObject::connect(poll, &QTimer::timeout, context, [poll, target, act] {
            if (!heldInTheMiddle(target))
                return;
            poll->stop();
            poll->deleteLater();
            act();
        });
        poll->start(20);
    }

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        QVERIFY(m_runtime.isValid());
        QVERIFY(m_dir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
        qputenv("VELMORA_REGISTRY", QFile::encodeName(m_dir.path() + QStringLiteral("/no-registry.ini")));
        m_path = qgetenv("PATH");
        CreateMessageDialogs();

        m_source = m_dir.path() + QStringLiteral("/kadry.fdb");
        QString error;
        QVERIFY2(TestSupport::createDatabase(m_source, &error), qPrintable(error));
        {
            fb::Database db;
            db.attach(m_source, m_user, m_pwd);
            fb::Transaction tr(db);
            fb::TransactionGuard guard(tr);
            fb::Statement ins(db, tr);
            ins.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, EMAIL, PWD, ACT) "
                                      "VALUES (:ID, :SURNAME, :NAME, :EMAIL, :PWD, 'T')"));
            for (int i = 0; i < kEmployees; ++i) {
                const QString n = QString::number(i).rightJustified(6, u'0');
                ins.param(QStringLiteral("ID")) = n;
                ins.param(QStringLiteral("SURNAME")) = QStringLiteral("Wąsowicz-") + n;
                ins.param(QStringLiteral("NAME")) = QStringLiteral("Grzegorz");
                ins.param(QStringLiteral("EMAIL")) = QStringLiteral("pracownik") + n + QStringLiteral("@firma.pl");
                ins.param(QStringLiteral("PWD")) = QString(150, QChar(u'a' + i % 26));
                ins.execute(false);
            }
            guard.commit();
            db.detach();
        }
        m_archive = m_dir.path() + QStringLiteral("/archiwum_kadry.fbk");
        QProcess backup;
        backup.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), m_pwd);
        backup.setProcessEnvironment(env);
        backup.start(QStringLiteral("/bin/sh"), {QStringLiteral(VELMORA_BIN_DIR "/archiwizacja/doBackup.sh"), m_user,
                                                 QString(), m_source, m_archive});
        QVERIFY(backup.waitForFinished(120000));
        QVERIFY2(backup.exitCode() == 0, backup.readAll().constData());
        QVERIFY(QFileInfo(m_archive).size() > 2 * 1024 * 1024);

        const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
        QVERIFY(!gbak.isEmpty());
        m_holdBin = m_dir.path() + QStringLiteral("/hold");
        QVERIFY(QDir().mkpath(m_holdBin));
        const QByteArray real = QFile::encodeName(gbak);
        // The real gbak, exec'd so that a stop reaches it: a restore reads
        // the first half of its archive at once and the rest a little at a
        // time; a backup's first 64 kB are taken at once, the rest likewise.
        // gbak is thus at work, neither done nor stuck, when the test stops it.
        writeExecutable(m_holdBin + QStringLiteral("/gbak"),
                        "#!/bin/sh\n"
                        "fifo=$(mktemp -u \"${TMPDIR:-/tmp}/velmora-hold.XXXXXX\")\n"
                        "mkfifo -m 600 \"$fifo\" || exit 1\n"
                        "case $1 in\n"
                        "-c) size=$(stat -c %s -- \"$2\"); off=$((size / 2))\n"
                        "    ( exec > \"$fifo\"; rm -f \"$fifo\"; head -c \"$off\" -- \"$2\"\n"
                        "      while [ \"$off\" -lt \"$size\" ]; do\n"
                        "          tail -c +$((off + 1)) -- \"$2\" | head -c 4096 || exit; off=$((off + 4096)); sleep 0.1\n"
                        "      done ) &\n"
                        "    exec " + real + " -c stdin \"$3\" < \"$fifo\" ;;\n"
                        "-b) ( exec < \"$fifo\"; rm -f \"$fifo\"; head -c 65536 > \"$3\"\n"
                        "      while n=$(dd bs=4096 count=1 iflag=fullblock status=none | tee -a \"$3\" | wc -c); [ \"$n\" -gt 0 ]; do\n"
                        "          sleep 0.1\n"
                        "      done ) &\n"
                        "    exec " + real + " -b \"$2\" stdout > \"$fifo\" ;;\n"
                        "esac\n");
    }

    void cleanupTestCase()
    {
        holdGbak(false);
        FreeMessageDialogs();
    }

    void init()
    {
        kxapp::ResetForTests();
        holdGbak(true);
        QFile::remove(TfArchiwizacja::LogFileName());
    }

    void cleanup()
    {
        holdGbak(false);
        kxapp::ResetForTests();
    }

    // Closing during a run asks; yes stops gbak, leaves nothing under the
    // chosen name or beside it, says so, and closes the window. The next
    // restore to the same name then works.
    void stoppedRunLeavesNothing_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("how");
        QTest::newRow("restore, close box") << true << "close";
        QTest::newRow("restore, Zamknij") << true << "Zamknij";
        QTest::newRow("restore, Esc") << true << "Esc";
        QTest::newRow("backup, close box") << false << "close";
        QTest::newRow("backup, Zamknij") << false << "Zamknij";
    }

    void stoppedRunLeavesNothing()
    {
        QFETCH(bool, restore);
        QFETCH(QString, how);
        const QString folder = m_dir.path() + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + (restore ? QStringLiteral("/odtworzone_kadry.fdb")
                                                 : QStringLiteral("/archiwum_kadry.fbk"));
        TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
        driver.answers = {true};
        auto w = openWindow();
        if (restore)
            fillRestore(w.get(), target);
        else
            fillBackup(w.get(), target);
        bool held = false;
        TfArchiwizacja *win = w.get();
        whenHeld(win, target, [&held, win, how] {
            held = win->ScriptRunning();
            if (how == QLatin1String("close"))
                win->close();
            else if (how == QLatin1String("Zamknij"))
                win->SpeedButton2->click();
            else
                QTest::keyClick(win, Qt::Key_Escape);
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(restore ? w->odtworz : w->stworz, Qt::LeftButton);
        QVERIFY(held);
        QVERIFY(clock.elapsed() < 30000);

        QCOMPARE(driver.texts(QStringLiteral("question")),
                 QStringList{restore ? QStringLiteral("Trwa odtwarzanie bazy danych. Czy przerwać?")
                                     : QStringLiteral("Trwa tworzenie archiwum. Czy przerwać?")});
        const QString said = restore ? QStringLiteral("Przerwano odtwarzanie bazy danych. Baza danych nie została "
                                                      "utworzona: ") + target
                                     : QStringLiteral("Przerwano tworzenie archiwum. Archiwum nie zostało "
                                                      "utworzone: ") + target;
        QCOMPARE(driver.texts(QStringLiteral("box")), QStringList{said});
        QVERIFY(!w->isVisible());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(hiddenEntries(folder), QStringList());
        QVERIFY(TestSupport::waitForProcessEnd(w->LastScriptPid, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !groupAlive(w->LastScriptPid); }, 5000));   // gbak too
        QVERIFY(cp1250::decode(readAll(TfArchiwizacja::LogFileName())).contains(said));

        if (!restore)
            return;
        w.reset();   // one copy of the program at a time
        holdGbak(false);
        driver.clear();
        auto next = openWindow();
        fillRestore(next.get(), target);
        QTest::mouseClick(next->odtworz, Qt::LeftButton);
        QCOMPARE(driver.lines(),
                 QStringList{QStringLiteral(": Po zakończeniu wskaż w programie nową bazę danych: ") + target});
        QCOMPARE(countRows(target, QStringLiteral("EMPLOYEES")), countRows(m_source, QStringLiteral("EMPLOYEES")));
        QVERIFY(countRows(target, QStringLiteral("EMPLOYEES")) >= kEmployees);
        QCOMPARE(hiddenEntries(folder), QStringList());
    }

    // Answered "no", the question leaves the run going; a later yes stops it.
    void answeredNoKeepsRunning()
    {
        const QString folder = m_dir.path() + QStringLiteral("/nie");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/odtworzone_kadry.fdb");
        TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
        driver.answers = {false, true};
        auto w = openWindow();
        fillRestore(w.get(), target);
        TfArchiwizacja *win = w.get();
        bool runningAfterNo = false, visibleAfterNo = false, heldAfterNo = false;
        QStringList boxesAfterNo;
        whenHeld(win, target, [&, win] {
            win->close();
            runningAfterNo = win->ScriptRunning();
            visibleAfterNo = win->isVisible();
            // gbak goes on: its file is there and still in the making.
            heldAfterNo = heldInTheMiddle(target) && !QFileInfo::exists(target);
            boxesAfterNo = driver.texts(QStringLiteral("box"));
            win->SpeedButton2->click();
        });
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(runningAfterNo);
        QVERIFY(visibleAfterNo);
        QVERIFY(heldAfterNo);
        QCOMPARE(boxesAfterNo, QStringList());
        QCOMPARE(driver.texts(QStringLiteral("question")).size(), 2);
        QCOMPARE(driver.texts(QStringLiteral("box")).size(), 1);
        QVERIFY(driver.texts(QStringLiteral("box")).first().startsWith(QStringLiteral("Przerwano odtwarzanie")));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(hiddenEntries(folder), QStringList());
    }

    // A termination signal has nobody to ask: the run stops at once (an
    // open question closes unanswered), nothing is left, the log says why,
    // and the program ends within the bound.
    void signalStopsTheRun_data()
    {
        QTest::addColumn<bool>("whileAsking");
        QTest::newRow("at work") << false;
        QTest::newRow("while the question is open") << true;
    }

    void signalStopsTheRun()
    {
        QFETCH(bool, whileAsking);
        const QString folder = m_dir.path() + (whileAsking ? QStringLiteral("/sygnal_pytanie") : QStringLiteral("/sygnal"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/odtworzone_kadry.fdb");
        TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
        auto w = openWindow();
        TfArchiwizacja *watched = w.get();
        kxos::WatchTerminationSignals([watched](int signal) { watched->EndBySignal(signal); });
        auto unwatch = qScopeGuard([] { kxos::WatchTerminationSignals(nullptr); });
        fillRestore(w.get(), target);
        QElapsedTimer sinceSignal;
        if (whileAsking)
            driver.add([&](QWidget *) {   // the question stays open
                sinceSignal.start();
                ::kill(::getpid(), SIGTERM);
            });
        TfArchiwizacja *win = w.get();
        whenHeld(win, target, [&, win] {
            if (whileAsking) {
                win->close();
            } else {
                sinceSignal.start();
                ::kill(::getpid(), SIGTERM);
            }
        });
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(sinceSignal.isValid());
        QVERIFY(sinceSignal.elapsed() < w->StopBoundMs + 3000);
        QCOMPARE(w->EndSignal(), int(SIGTERM));
        QVERIFY(kxapp::Terminated());
        QCOMPARE(driver.count(QStringLiteral("question")), whileAsking ? 1 : 0);
        QCOMPARE(driver.count(QStringLiteral("box")), 0);   // nobody there to read it
        QVERIFY(driver.forced.isEmpty());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(hiddenEntries(folder), QStringList());
        QVERIFY(QTest::qWaitFor([&] { return !groupAlive(w->LastScriptPid); }, 5000));
        const QString log = cp1250::decode(readAll(TfArchiwizacja::LogFileName()));
        QVERIFY2(log.contains(QStringLiteral("Przerwano odtwarzanie bazy danych. Baza danych nie została utworzona: ")
                              + target + QStringLiteral(" (sygnał zakończenia programu)")),
                 qPrintable(log));
    }
};

int main(int argc, char **argv)
{
    // As the program does: the termination signals go to a thread of their own.
    kxos::BlockTerminationSignals();
    QApplication app(argc, argv);
    TestArchiverStop t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_archiver_stop.moc"
