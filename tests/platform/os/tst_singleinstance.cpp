/*
 * Checks a named lock that one guard at a time can hold, both between guards in one process and
 * against a second process. initTestCase runs first and points XDG_RUNTIME_DIR at a temporary
 * folder, where the lock files of the later tests then go. The tests share kName, so a guard left
 * holding it would make the next test fail. For the two-process case the binary starts itself with
 * --hold, and main then holds the lock instead of running tests.
 */
#include "platform/os/KXSingleInstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
const QString kName = QStringLiteral("ApplicationQorVelmoraTest");
}

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lockFileInRuntimeDir();
    void secondGuardInSameProcessFails();
    void acquireTwiceOnOneGuard();
    void otherNamesDoNotBlock();
    void destructorReleases();
    void childProcessBlocksUntilKilled();

private:
    QTemporaryDir m_runtime;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
}

void TestSingleInstance::lockFileInRuntimeDir()
{
    TKXSingleInstance g(kName);
    QCOMPARE(g.LockFileName(), m_runtime.filePath(kName + ".lock"));
    // Without a usable runtime folder the user's own folder in the temp
    // folder is used.
    qputenv("XDG_RUNTIME_DIR", "/no/such/folder");
    // Built and queried while the variable is bad, so the result holds whichever of the two steps
    // reads it.
    TKXSingleInstance t(kName);
    QCOMPARE(t.LockFileName(), QDir::tempPath() + QStringLiteral("/velmora-%1/").arg(::getuid()) + kName + ".lock");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
}

void TestSingleInstance::secondGuardInSameProcessFails()
{
    TKXSingleInstance first(kName);
    QVERIFY(first.Acquire());
    QVERIFY(!first.AlreadyRunning());
    TKXSingleInstance second(kName);
    QVERIFY(!second.Acquire());
    QVERIFY(second.AlreadyRunning());
    first.Release();
    // The guard that was refused is tried again, so a failed Acquire must not be final and a later
    // success must clear AlreadyRunning.
    QVERIFY(second.Acquire());
    QVERIFY(!second.AlreadyRunning());
}

void TestSingleInstance::acquireTwiceOnOneGuard()
{
    TKXSingleInstance g(kName);
    QVERIFY(g.Acquire());
    QVERIFY(g.Acquire());
    g.Release();
    g.Release();  // harmless
    TKXSingleInstance other(kName);
    QVERIFY(other.Acquire());
}

void TestSingleInstance::otherNamesDoNotBlock()
{
    TKXSingleInstance a(kName);
    TKXSingleInstance b(QStringLiteral("ApplicationTarnwickArchiwizacjaTest"));
    QVERIFY(a.Acquire());
    QVERIFY(b.Acquire());
}

void TestSingleInstance::destructorReleases()
{
    {
        TKXSingleInstance g(kName);
        QVERIFY(g.Acquire());
    }
    TKXSingleInstance again(kName);
    QVERIFY(again.Acquire());
}

void TestSingleInstance::childProcessBlocksUntilKilled()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), kName});
    QVERIFY(child.waitForStarted(5000));
    // The child prints only after its Acquire succeeded, so this line proves the lock is held
    // before the parent tries it.
    QVERIFY(child.waitForReadyRead(5000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("held"));

    TKXSingleInstance g(kName);
    QVERIFY(!g.Acquire());
    QVERIFY(g.AlreadyRunning());

    child.kill();  // no clean-up in the child: the kernel drops the lock
    // kill only sends the signal; the lock is surely gone once the process has ended.
    QVERIFY(child.waitForFinished(5000));
    QVERIFY(g.Acquire());
}

int main(int argc, char **argv)
{
    // Child mode: hold the guard until killed.
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        TKXSingleInstance g(QString::fromLocal8Bit(argv[2]));
        if (!g.Acquire())
            return 2;
        std::printf("held\n");
        // Output to a pipe is buffered, so without the flush the parent's five-second wait would
        // run out.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_singleinstance.moc"
