#pragma once

#include <QString>

// One running copy per user: an exclusive lock on a file named after the
// guard in $XDG_RUNTIME_DIR (else the temp folder). The kernel drops the lock
// when the process dies, so a killed instance never blocks the next start.
class TKXSingleInstance
{
public:
    explicit TKXSingleInstance(const QString &name);
    ~TKXSingleInstance();
    TKXSingleInstance(const TKXSingleInstance &) = delete;
    TKXSingleInstance &operator=(const TKXSingleInstance &) = delete;

    // True when this process now holds the guard; false when another does
    // (or the lock file cannot be made).
    bool Acquire();
    bool AlreadyRunning() const { return m_busy; }
    void Release();
    QString LockFileName() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_busy = false;
};
