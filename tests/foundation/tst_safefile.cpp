// The one writer and reader of whole files, against what a hostile user can
// put into a shared folder: links, named pipes, folders, huge sparse files.
#include "foundation/KXIniFile.h"
#include "foundation/KXSafeFile.h"
#include "foundation/uKXTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Uses plain QFile, so a fixture does not depend on the kxfile code being tested. Empty bytes
// count as success, because 0 bytes written equals a size of 0. The file is flushed and closed
// when f goes out of scope.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns a marker text when the file cannot be opened, so a comparison tells an unreadable file
// from an empty one. QFile follows links, so reading a link gives the bytes of its target.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A file of the given size that takes no room on the disk.
bool makeSparse(const QString &path, qint64 size)
{
    QFile f(path);
    // Growing a file with resize writes no data. The range reads as zero bytes, and a file system
    // with sparse files keeps it as a hole.
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// Fails if the name already exists. Opening a pipe for reading normally blocks until a writer
// appears, so a reader that opens it carelessly would hang the test instead of failing it.
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

// Files in the folder besides the given names (left-over temporary files).
QStringList othersIn(const QString &dir, const QStringList &known)
{
    QStringList out;
    // Hidden is needed because the writer's temporary names begin with a dot. System adds pipes,
    // devices and dangling links, which QDir otherwise leaves out.
    for (const QString &n : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!known.contains(n))
            out << n;
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data supplies
// the rows for the slot it is named after. Tests that need files make their own QTemporaryDir, but
// process-wide state carries over from one to the next: SIGXFSZ stays ignored once the failure
// test has run.
class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void writerReplacesALinkNotItsTarget_data();
    void writerReplacesALinkNotItsTarget();
    void writerKeepsTheOldFileOnFailure();
    void writerKeepsPermissions();
    void killedWriteLeavesOnlyAnOwnerOnlyFile();
    void staleTemporaryFilesAreCleared();
    void batchedWritesAreWholeAndBatchesUnwind();
    void readerRefuses_data();
    void readerRefuses();
    void readerFollowsAUsersLinkWhenAllowed();
    void readerRefusesOversizedFileWithoutReading();
    void iniFileRefusesAPipeAndALink();
    void sizeTexts();
};

// The dangling row matters because opening such a link for writing would create the file it names.
// A check made only on an existing target would miss that.
void TestSafeFile::writerReplacesALinkNotItsTarget_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file") << false;
    QTest::newRow("link to nothing yet") << true;
}

// A writer that opened the link would put "plan" into the target. The test therefore asks for
// three things together: the name is now a regular file, it holds the new bytes, and the target is
// as it was, absent or unchanged.
void TestSafeFile::writerReplacesALinkNotItsTarget()
{
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("baza.fdb"));
    if (!dangling)
        QVERIFY(writeRaw(target, "the database"));
    const QString name = dir.filePath(QStringLiteral("kowalski.kxvm"));
    QVERIFY(QFile::link(target, name));

    QString error;
    QVERIFY2(kxfile::WriteFile("plan", name, std::nullopt, &error), qPrintable(error));
    const QFileInfo written(name);
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile());
    QCOMPARE(readRaw(name), QByteArray("plan"));
    if (dangling)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(readRaw(target), QByteArray("the database"));
    // In the dangling row the first name does not exist. That does no harm, as othersIn reports
    // extra entries and not missing ones.
    QCOMPARE(othersIn(dir.path(), {QStringLiteral("baza.fdb"), QStringLiteral("kowalski.kxvm")}), QStringList());
}

void TestSafeFile::writerKeepsTheOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("plan.kxvm"));
    QVERIFY(writeRaw(name, "old plan"));

    // A folder where the file should go cannot be replaced.
    const QString folder = dir.filePath(QStringLiteral("folder.kxvm"));
    QVERIFY(QDir().mkdir(folder));
    QString error;
    QVERIFY(!kxfile::WriteFile("new", folder, std::nullopt, &error));
    QVERIFY(!error.isEmpty());
    // The refused write must also leave the folder standing, not remove it to make room for the
    // file.
    QVERIFY(QFileInfo(folder).isDir());

    // The disk fills up in the middle of the write.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, and WriteFile can report it.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Lowering just the soft limit keeps the hard one, so the process may raise it again
    // afterwards. The new text is 22 bytes long, so it runs into the limit after 4.
    tight.rlim_cur = 4;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = kxfile::WriteFile("a much longer new plan", name, std::nullopt, &error);
    // The limit goes back before the result is checked. QVERIFY returns from the function on
    // failure, and a 4-byte limit left behind would break the writes of later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!written);
    QCOMPARE(readRaw(name), QByteArray("old plan"));
    // A failed write has to remove its own temporary file too, so nothing but the two known names
    // may remain.
    QCOMPARE(othersIn(dir.path(), {QStringLiteral("plan.kxvm"), QStringLiteral("folder.kxvm")}), QStringList());

    // A missing folder.
    QVERIFY(!kxfile::WriteFile("x", dir.filePath(QStringLiteral("no/such/file")), std::nullopt, &error));
}

// Covers both sources of the mode: permissions passed by the caller, and those of the file being
// replaced. If the second were lost, saving again could widen or narrow who can read an existing
// file.
void TestSafeFile::writerKeepsPermissions()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("velmora.ini"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(kxfile::WriteFile("a", name, ownerOnly));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the nine permission bits. ReadOwner
    // and WriteOwner together make 0600.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // Replaced without permissions given: those of the replaced file stay.
    QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0640), 0);
    QVERIFY(kxfile::WriteFile("b", name));
    QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
}

// A writer killed in the middle of a write (the disk limit's signal stands in
// for kill -9) leaves its temporary file; until then only the owner could
// read it. A complete write still gets the default permissions.
void TestSafeFile::killedWriteLeavesOnlyAnOwnerOnlyFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kowalski.kxvm"));
    // The write runs in a child process because the signal is meant to kill it. Limits, signal
    // handling and umask changed there do not reach the test program.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::umask(022);
        // The failure test leaves SIGXFSZ ignored, and a child inherits that through fork. Without
        // the default action the write would just return an error, and the child would not be
        // killed.
        std::signal(SIGXFSZ, SIG_DFL);
        // The default action of SIGXFSZ also dumps core, so the core size is set to zero first.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // The current limits are read first so that the hard limit is passed back unchanged; just
        // the soft one drops to 4 bytes.
        rlimit tight{};
        ::getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &tight);
        // Not expected to return: 29 bytes meet a limit of 4. If it does, the child leaves through
        // _exit, without running the test program's exit handlers, and the WIFSIGNALED check in
        // the parent fails.
        kxfile::WriteFile("a plan longer than four bytes", name);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // No names are passed as known, so a single entry means that the final name was not created
    // and just the temporary file is there.
    const QStringList left = othersIn(dir.path(), {});
    QCOMPARE(left.size(), 1);
    QVERIFY(left.first().startsWith(QStringLiteral(".velmora-")));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(dir.filePath(left.first())).constData(), &st), 0);
    // The child ran with umask 022, so a file created with mode 0666 would show 0644 here. Finding
    // 0600 means the restriction came from the writer and was in force while the data was being
    // written.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    // Under umask 027 a default mode of 0666 becomes 0640, which the check below expects. The
    // umask belongs to the whole process, so the old value is restored before any check can leave
    // the function.
    const mode_t before = ::umask(027);
    const bool written = kxfile::WriteFile("plan", name);
    ::umask(before);
    QVERIFY(written);
    QCOMPARE(::lstat(QFile::encodeName(name).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
}

// The clearing of a folder takes only the writer's own temporary files that
// no writer holds, and never a link or what it names.
void TestSafeFile::staleTemporaryFilesAreCleared()
{
    QTemporaryDir dir, outside;
    // The names tried here share the form ".velmora-", hexadecimal digits, ".tmp". The first two
    // are regular files, the third a link and the fourth a folder, so a matching name alone must
    // not be enough for removal.
    const QString stale = dir.filePath(QStringLiteral(".velmora-3f9a0c.tmp"));
    const QString held = dir.filePath(QStringLiteral(".velmora-abc.tmp"));
    const QString link = dir.filePath(QStringLiteral(".velmora-1234.tmp"));
    const QString folder = dir.filePath(QStringLiteral(".velmora-5678.tmp"));
    const QString target = outside.filePath(QStringLiteral("baza.fdb"));
    QVERIFY(writeRaw(stale, ""));
    QVERIFY(writeRaw(held, "in the middle of a write"));
    QVERIFY(writeRaw(target, "the database"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(QDir().mkdir(folder));
    // Near misses that must stay: no leading dot, letters that are not hexadecimal digits, a
    // further ending after ".tmp", and an ordinary plan file.
    const QStringList others{QStringLiteral("velmora-1.tmp"), QStringLiteral(".velmora-xyz.tmp"),
                             QStringLiteral(".velmora-1.tmp.kxvm"), QStringLiteral("kowalski.kxvm")};
    for (const QString &n : others)
        QVERIFY(writeRaw(dir.filePath(n), "x"));
    // A flock lock belongs to the open file description, not to the process. A second open of the
    // same file meets the lock even inside this process, so the test can play the writer itself. A
    // read-only descriptor is enough for an exclusive lock.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);

    // The count covers files really removed: just the stale one, not the held file, the link or
    // the folder. Closing the descriptor then releases the lock.
    QCOMPARE(kxfile::RemoveStaleTemporaryFiles(dir.path()), 1);
    ::close(fd);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo(held).isFile());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readRaw(target), QByteArray("the database"));
    QVERIFY(QFileInfo(folder).isDir());
    for (const QString &n : others)
        QVERIFY2(QFileInfo::exists(dir.filePath(n)), qPrintable(n));
    // Once its writer is gone, the held one is stale too.
    QCOMPARE(kxfile::RemoveStaleTemporaryFiles(dir.path()), 1);
    QVERIFY(!QFileInfo::exists(held));
    // A folder that does not exist counts as nothing to remove.
    QCOMPARE(kxfile::RemoveStaleTemporaryFiles(dir.filePath(QStringLiteral("no such folder"))), 0);
}

// A run of writes under one folder flush: every file is whole and in place
// (no temporary left), a failed write inside keeps the old file, and the
// batches end in order, an inner one handing its folders to the outer.
void TestSafeFile::batchedWritesAreWholeAndBatchesUnwind()
{
    QTemporaryDir dir;
    QVERIFY(!kxfile::FolderSyncBatch::Current());
    {
        // Construction makes a batch the current one, and its end brings back the one before.
        // Batches must therefore end in the reverse order of their start, which nested scopes
        // ensure.
        const kxfile::FolderSyncBatch outer;
        QCOMPARE(kxfile::FolderSyncBatch::Current(), &outer);
        for (int i = 0; i < 50; ++i)
            QVERIFY(kxfile::WriteFile(QByteArray::number(i), dir.filePath(QStringLiteral("p%1.kxvm").arg(i))));
        {
            const kxfile::FolderSyncBatch inner;
            QCOMPARE(kxfile::FolderSyncBatch::Current(), &inner);
            QVERIFY(kxfile::WriteFile("x", dir.filePath(QStringLiteral("p0.kxvm"))));
            // A failure inside the inner batch must not disturb its unwinding; the next check
            // expects the outer batch to be current again.
            QVERIFY(!kxfile::WriteFile("y", dir.filePath(QStringLiteral("no/such/file"))));
        }
        QCOMPARE(kxfile::FolderSyncBatch::Current(), &outer);
    }
    QVERIFY(!kxfile::FolderSyncBatch::Current());
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Names p0 to p49 make 50. The inner batch wrote p0 a second time, so it replaces a file and
    // adds none, and p0 must end with "x" instead of "0".
    QCOMPARE(names.size(), 50);
    QVERIFY(names.filter(QStringLiteral(".tmp")).isEmpty());
    QFile first(dir.filePath(QStringLiteral("p0.kxvm")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("x"));
    QFile last(dir.filePath(QStringLiteral("p49.kxvm")));
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(last.readAll(), QByteArray("49"));
}

// The expected status travels as an int and is compared after a cast. A link to a pipe must be
// reported as a link, so the link is refused before the kind of its target matters.
void TestSafeFile::readerRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << int(kxfile::TReadStatus::NotRegular) << "to nie jest zwykły plik";
    QTest::newRow("folder") << "dir" << int(kxfile::TReadStatus::NotRegular) << "to jest folder, nie plik";
    QTest::newRow("link to a file") << "link" << int(kxfile::TReadStatus::Link) << "plik jest dowiązaniem symbolicznym";
    QTest::newRow("link to a pipe") << "link-fifo" << int(kxfile::TReadStatus::Link)
                                    << "plik jest dowiązaniem symbolicznym";
    QTest::newRow("missing") << "missing" << int(kxfile::TReadStatus::Missing) << "plik nie istnieje";
    QTest::newRow("over the limit") << "large" << int(kxfile::TReadStatus::TooLarge) << "plik jest większy niż 1 kB";
    QTest::newRow("device") << "device" << int(kxfile::TReadStatus::NotRegular) << "to nie jest zwykły plik";
}

void TestSafeFile::readerRefuses()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The row "missing" has no branch below: nothing is created under this name, and that is the
    // case being tested.
    QString name = dir.filePath(QStringLiteral("kowalski.kxvm"));
    const QString other = dir.filePath(QStringLiteral("other"));
    if (kind == u"fifo") {
        QVERIFY(makeFifo(name));
    } else if (kind == u"dir") {
        QVERIFY(QDir().mkdir(name));
    } else if (kind == u"link") {
        QVERIFY(writeRaw(other, "secret"));
        QVERIFY(QFile::link(other, name));
    } else if (kind == u"link-fifo") {
        QVERIFY(makeFifo(other));
        QVERIFY(QFile::link(other, name));
    } else if (kind == u"large") {
        // One byte more than the 1024 allowed by the limit passed to ReadFile below.
        QVERIFY(writeRaw(name, QByteArray(1025, 'x')));
    } else if (kind == u"device") {
        // /dev/zero reports a size of 0 yet never runs out of bytes, so a check of the size alone
        // would let it through.
        name = QStringLiteral("/dev/zero");
    }
    // A refusal must leave the caller's buffer alone, so it starts with a known text.
    QByteArray data = "untouched";
    const kxfile::TReadResult r = kxfile::ReadFile(name, kxfile::KB, kxfile::TLinks::Refuse, data);
    QCOMPARE(int(r.Status), status);
    QCOMPARE(r.Reason, reason);
    QCOMPARE(data, QByteArray("untouched"));
    // The old reader waited on a pipe for ever; the planner's own wrapper
    // refuses the pipe as well.
    if (kind == u"fifo")
        QVERIFY(!TKXTools::LoadStringFromFile(data, name));
}

void TestSafeFile::readerFollowsAUsersLinkWhenAllowed()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("dni.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    QVERIFY(writeRaw(real, "01-01-2025\r\n"));
    QVERIFY(QFile::link(real, link));
    QByteArray data;
    QVERIFY(kxfile::ReadFile(link, kxfile::DaysOffLimit, kxfile::TLinks::Follow, data).Ok());
    QCOMPARE(data, QByteArray("01-01-2025\r\n"));
    // Followed to a pipe: still refused, and at once.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    const QString toFifo = dir.filePath(QStringLiteral("to-pipe"));
    QVERIFY(makeFifo(fifo));
    QVERIFY(QFile::link(fifo, toFifo));
    QCOMPARE(kxfile::ReadFile(toFifo, kxfile::DaysOffLimit, kxfile::TLinks::Follow, data).Status,
             kxfile::TReadStatus::NotRegular);
    // An empty regular file reads as nothing.
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QVERIFY(writeRaw(empty, QByteArray()));
    // The buffer starts non-empty, so the check shows that a successful read of an empty file
    // clears it.
    data = "x";
    QVERIFY(kxfile::ReadFile(empty, kxfile::DaysOffLimit, kxfile::TLinks::Refuse, data).Ok());
    QVERIFY(data.isEmpty());
}

void TestSafeFile::readerRefusesOversizedFileWithoutReading()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kowalski.kxvm"));
    // 1.5 GB that take no room: reading it whole would take 3 GB of memory.
    QVERIFY(makeSparse(name, qint64(1536) * kxfile::MB));
    // The limit is 1 MB and the file 1536 MB, so the size has to be checked before memory is set
    // aside for the contents.
    QByteArray data = "untouched";
    const kxfile::TReadResult r = kxfile::ReadFile(name, kxfile::PlanFileLimit, kxfile::TLinks::Refuse, data);
    QCOMPARE(r.Status, kxfile::TReadStatus::TooLarge);
    QCOMPARE(r.Reason, QStringLiteral("plik jest większy niż 1 MB"));
    QCOMPARE(data, QByteArray("untouched"));
    // Exactly at the limit is still read.
    QVERIFY(makeSparse(name, kxfile::PlanFileLimit));
    QVERIFY(kxfile::ReadFile(name, kxfile::PlanFileLimit, kxfile::TLinks::Refuse, data).Ok());
    // The hole reads as zero bytes, and they count in full. The limit is inclusive.
    QCOMPARE(data.size(), qsizetype(kxfile::PlanFileLimit));
}

void TestSafeFile::iniFileRefusesAPipeAndALink()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("velmora.ini"));
    QVERIFY(makeFifo(fifo));
    TKXIniFile pipe(fifo);
    // The constructor does not throw; a refused file shows in Loaded() and in ErrorString(), which
    // carries the same reason text as ReadFile.
    QVERIFY(!pipe.Loaded());
    QCOMPARE(pipe.ErrorString(), QStringLiteral("to nie jest zwykły plik"));

    const QString real = dir.filePath(QStringLiteral("real.ini"));
    QVERIFY(writeRaw(real, "[A]\r\nb=1\r\n"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    QVERIFY(QFile::link(real, link));
    TKXIniFile linked(link);
    QVERIFY(!linked.Loaded());
    // Never written over what could not be read.
    linked.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("2"));
    // Had the failed load counted as an empty file, this save would replace the real settings with
    // a single entry.
    QVERIFY(!linked.UpdateFile());
    QCOMPARE(readRaw(real), QByteArray("[A]\r\nb=1\r\n"));
    // The user's own link, where the caller allows it.
    TKXIniFile chosen(link, kxfile::AddOnDescriptorLimit, kxfile::TLinks::Follow);
    QVERIFY(chosen.Loaded());
    QCOMPARE(chosen.ReadInteger(QStringLiteral("A"), QStringLiteral("b"), 0), 1);
    // A missing file is an empty one.
    QVERIFY(TKXIniFile(dir.filePath(QStringLiteral("none.ini"))).Loaded());
}

void TestSafeFile::sizeTexts()
{
    QCOMPARE(kxfile::SizeText(kxfile::PlanFileLimit), QStringLiteral("1 MB"));
    QCOMPARE(kxfile::SizeText(kxfile::SheetLimit), QStringLiteral("64 MB"));
    QCOMPARE(kxfile::SizeText(kxfile::AddOnDescriptorLimit), QStringLiteral("64 kB"));
    // 1500 is not a whole number of kB, so it is shown in bytes and not rounded.
    QCOMPARE(kxfile::SizeText(1500), QStringLiteral("1500 B"));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
