// The single-instance guard is per user, and only a lock held by another
// process counts as a second copy.

#include "platform/os/KXSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestSingleInstanceUsers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void withoutRuntimeFolderTheLockIsTheUsers()
    {
        TKXSingleInstance g(QStringLiteral("ApplicationTarnwickArchiwizacja"));
        QVERIFY(g.Acquire());
        const QFileInfo lock(g.LockFileName());
        const QString folder = lock.absolutePath();
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("velmora-%1").arg(::getuid()));
        QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(m_tmp.path()).absoluteFilePath());
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(st.st_uid, ::getuid());
        // Another user's lock of the same name in the shared temp folder is
        // not ours.
        QVERIFY(!QFileInfo::exists(m_tmp.path() + QStringLiteral("/ApplicationTarnwickArchiwizacja.lock")));
    }

    void aSecondGuardIsARealSecondCopy()
    {
        TKXSingleInstance first(QStringLiteral("ApplicationQorVelmora"));
        QVERIFY(first.Acquire());
        TKXSingleInstance second(QStringLiteral("ApplicationQorVelmora"));
        QVERIFY(!second.Acquire());
        QVERIFY(second.AlreadyRunning());
        QVERIFY(!second.Failed());
    }

    // A lock that cannot be opened is a failure, never "already running".
    void aLockThatCannotBeMadeIsNoSecondCopy_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("temp folder") << false;
    }

    void aLockThatCannotBeMadeIsNoSecondCopy()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        if (runtimeFolderSet())
            qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        TKXSingleInstance g(QStringLiteral("ApplicationBlocked"));
        // A folder where the lock file should be: it cannot be opened.
        QVERIFY(QDir().mkpath(g.LockFileName()));
        QVERIFY(!g.Acquire());
        QVERIFY(!g.AlreadyRunning());
        QVERIFY(g.Failed());
        QDir(g.LockFileName()).removeRecursively();
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // A foreign folder of the expected name is not used.
    void aForeignOpenFolderIsNotUsed()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        const QString folder = tmp.path() + QStringLiteral("/velmora-%1").arg(::getuid());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        TKXSingleInstance g(QStringLiteral("ApplicationOpen"));
        QVERIFY(!g.Acquire());
        QVERIFY(!g.AlreadyRunning());
        QVERIFY(g.Failed());
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

private:
    static bool runtimeFolderSet()
    {
        QFETCH(bool, runtimeFolder);
        return runtimeFolder;
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceUsers)
#include "tst_singleinstance_users.moc"
