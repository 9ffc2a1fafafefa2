#pragma once

#include <QString>

// One running copy per user: an exclusive lock on a file named after the
// guard in $XDG_RUNTIME_DIR (else a 0700 folder of the user's own in the
// temp folder, velmora-<uid>). The kernel drops the lock
// when the process dies, so a killed instance never blocks the next start.
class TKXSingleInstance
{
public:
    explicit TKXSingleInstance(const QString &name);
    ~TKXSingleInstance();
    TKXSingleInstance(const TKXSingleInstance &) = delete;
    TKXSingleInstance &operator=(const TKXSingleInstance &) = delete;

    // True when this process now holds the guard; false when another does
    // (AlreadyRunning) or the lock cannot be made at all (Failed).
    bool Acquire();
    // Another process holds the guard: a real second copy.
    bool AlreadyRunning() const { return m_busy; }
    // The lock could not be made; this is no sign of another copy.
    bool Failed() const { return m_failed; }
    void Release();
    QString LockFileName() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_busy = false;
    bool m_failed = false;
};
