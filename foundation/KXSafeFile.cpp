#include "foundation/KXSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kxfile {

namespace {

QString systemError(int code)
{
    return qt_error_string(code);
}

mode_t toMode(QFileDevice::Permissions p)
{
    mode_t m = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        m |= S_IRUSR;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        m |= S_IWUSR;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        m |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        m |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        m |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        m |= S_IXOTH;
    return m;
}

TReadResult refused(TReadStatus status, const QString &reason)
{
    TReadResult r;
    r.Status = status;
    r.Reason = reason;
    return r;
}

TReadResult openError(int code, TLinks links)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return refused(TReadStatus::Missing, QStringLiteral("plik nie istnieje"));
    case EACCES:
    case EPERM:
        return refused(TReadStatus::NoAccess, QStringLiteral("brak dostępu do pliku"));
    case ELOOP:
        if (links == TLinks::Refuse)
            return refused(TReadStatus::Link, QStringLiteral("plik jest dowiązaniem symbolicznym"));
        break;
    default:
        break;
    }
    return refused(TReadStatus::Failed, systemError(code));
}

// Whatever is not a regular file, or is too large, is refused without a read.
TReadResult checkKind(const struct stat &st, qint64 limit)
{
    if (!S_ISREG(st.st_mode))
        return refused(TReadStatus::NotRegular, S_ISDIR(st.st_mode) ? QStringLiteral("to jest folder, nie plik")
                                                                    : QStringLiteral("to nie jest zwykły plik"));
    if (qint64(st.st_size) > limit)
        return refused(TReadStatus::TooLarge, QStringLiteral("plik jest większy niż ") + SizeText(limit));
    return TReadResult{TReadStatus::Ok, QString()};
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now; false when the system reports a failure (a write that
    // did not reach the disk).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Flushes the folder's entries (a rename in it) to the disk.
void syncFolder(const QByteArray &folder)
{
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// What a new file gets by default: 0666 less the process's umask, read
// without changing it (umask() would change it for every thread meanwhile).
mode_t defaultMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint v = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(v & 0777);
                break;
            }
    }
    return mode_t(0666) & ~mask;
}

// The writer's temporary names: ".velmora-" and 1 to 16 hex digits, ".tmp".
bool isTemporaryName(const char *name)
{
    static const char prefix[] = ".velmora-";
    static const char suffix[] = ".tmp";
    const size_t n = ::strlen(name);
    const size_t p = sizeof prefix - 1, s = sizeof suffix - 1;
    if (n <= p + s || n > p + s + 16 || ::strncmp(name, prefix, p) != 0 || ::strcmp(name + n - s, suffix) != 0)
        return false;
    for (size_t i = p; i < n - s; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

} // namespace

QString SizeText(qint64 bytes)
{
    if (bytes >= MB && bytes % MB == 0)
        return QString::number(bytes / MB) + QStringLiteral(" MB");
    if (bytes >= KB && bytes % KB == 0)
        return QString::number(bytes / KB) + QStringLiteral(" kB");
    return QString::number(bytes) + QStringLiteral(" B");
}

TReadResult ReadFile(const QString &path, qint64 limit, TLinks links, QByteArray &data)
{
    if (path.isEmpty())
        return refused(TReadStatus::Missing, QStringLiteral("plik nie istnieje"));
    const QByteArray name = QFile::encodeName(path);
    // A look first, so that a device or a pipe is not even opened (opening
    // some devices has effects of its own).
    struct stat st;
    const int looked = links == TLinks::Refuse ? ::lstat(name.constData(), &st) : ::stat(name.constData(), &st);
    if (looked != 0)
        return openError(errno, links);
    if (links == TLinks::Refuse && S_ISLNK(st.st_mode))
        return refused(TReadStatus::Link, QStringLiteral("plik jest dowiązaniem symbolicznym"));
    TReadResult r = checkKind(st, limit);
    if (!r.Ok())
        return r;

    // The name may have changed between the look and the opening: the
    // opened file is checked again, and the opening itself neither waits
    // nor follows a link where links are refused.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == TLinks::Refuse)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(name.constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return openError(errno, links);
    Descriptor file(fd);
    if (::fstat(fd, &st) != 0)
        return refused(TReadStatus::Failed, systemError(errno));
    r = checkKind(st, limit);
    if (!r.Ok())
        return r;
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        return refused(TReadStatus::Failed, systemError(errno));

    QByteArray all;
    all.reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refused(TReadStatus::Failed, systemError(errno));
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (qint64(all.size()) + n > limit)
            return refused(TReadStatus::TooLarge, QStringLiteral("plik jest większy niż ") + SizeText(limit));
        all.append(buffer, qsizetype(n));
    }
    data = all;
    return TReadResult{TReadStatus::Ok, QString()};
}

bool WriteFile(const QByteArray &data, const QString &path, std::optional<QFileDevice::Permissions> permissions,
               QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo fi(path);
    if (path.isEmpty() || fi.fileName().isEmpty())
        return fail(systemError(ENOENT));
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(fi.path());

    // The permissions of the file replaced are kept, as an editor keeps them;
    // a link or anything else at the name gives nothing.
    std::optional<mode_t> mode;
    if (permissions) {
        mode = toMode(*permissions);
    } else {
        struct stat st;
        if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
            mode = st.st_mode & 0777;
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary = folder + "/.velmora-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                    + ".tmp";
        // Only the owner can see it until it is complete, whatever it becomes.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(0600));
        if (fd < 0) {
            if (errno != EEXIST && errno != EINTR)
                break;
            continue;
        }
        // Held while the file is written: a later run that clears stale
        // temporary files leaves a locked one alone. One that it removed
        // between the creation and the lock is given up for another name.
        // A file system without locks writes unlocked.
        struct stat st;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
    }
    if (fd < 0)
        return fail(systemError(errno));
    Descriptor file(fd);
    auto discard = [&](int code) {
        if (file.get() >= 0)
            file.close();
        ::unlink(temporary.constData());
        return fail(systemError(code));
    };

    const char *p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(qMin<qint64>(left, 1024 * 1024)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return discard(errno);
        }
        p += n;
        left -= n;
    }
    // Asked-for permissions must hold; the usual ones are best effort, as a
    // file system without permissions (a memory stick) refuses any change.
    if (::fchmod(fd, mode ? *mode : defaultMode()) != 0 && permissions)
        return discard(errno);
    if (::fsync(fd) != 0)
        return discard(errno);
    if (!file.close())
        return discard(errno);
    // rename replaces the folder entry: a link there is replaced itself.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(errno);
    // The new entry reaches the disk too.
    if (FolderSyncBatch *batch = FolderSyncBatch::Current())
        batch->Add(folder);
    else
        syncFolder(folder);
    return true;
}

bool MakePrivateFolder(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0077) != 0)
        return fail(QStringLiteral("należy do innego użytkownika lub jest otwarty dla innych"));
    return true;
}

int RemoveStaleTemporaryFiles(const QString &folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    DIR *list = ::fdopendir(dir);
    if (!list) {
        ::close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(list)) {
        const char *name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        // Only a regular file itself, never what a link names; opened
        // without following a link or waiting, and checked to be the file
        // looked at.
        struct stat seen;
        if (::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode))
            continue;
        const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        // A writer at work holds its lock: its file is not stale.
        if (::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino
            && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat now;
            if (::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == seen.st_dev
                && now.st_ino == seen.st_ino && ::unlinkat(dir, name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(list);
    return removed;
}

namespace {
thread_local FolderSyncBatch *currentBatch = nullptr;
} // namespace

FolderSyncBatch::FolderSyncBatch()
    : m_outer(currentBatch)
{
    currentBatch = this;
}

FolderSyncBatch::~FolderSyncBatch()
{
    currentBatch = m_outer;
    for (const QByteArray &folder : std::as_const(m_folders)) {
        if (m_outer)
            m_outer->Add(folder);
        else
            syncFolder(folder);
    }
}

FolderSyncBatch *FolderSyncBatch::Current()
{
    return currentBatch;
}

void FolderSyncBatch::Add(const QByteArray &folder)
{
    if (!m_folders.contains(folder))
        m_folders.append(folder);
}

} // namespace kxfile
