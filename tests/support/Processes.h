#pragma once

// Waiting on other processes by what really happens to them (their end, a
// lock they take) rather than by sleeping.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <sys/stat.h>

namespace TestSupport {

// True while the process runs. A detached process may linger as a zombie
// when nothing reaps it; that counts as ended.
inline bool processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

// Waits (the event loop running) until the process has ended; false when it
// still runs after timeoutMs or there was no process.
inline bool waitForProcessEnd(qint64 pid, int timeoutMs)
{
    return pid > 0 && QTest::qWaitFor([pid] { return !processRunning(pid); }, timeoutMs);
}

// True when the process holds a flock() on the file (as /proc/locks shows).
inline bool holdsFileLock(qint64 pid, const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> p = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"
        if (p.size() >= 6 && p[1] == "FLOCK" && p[4] == QByteArray::number(pid) && p[5].endsWith(inode))
            return true;
    }
    return false;
}

} // namespace TestSupport
