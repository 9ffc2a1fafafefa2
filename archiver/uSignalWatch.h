#pragma once

#include <QObject>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP to the event loop: the handler only
// writes the signal's number into a socket pair, and a notifier on the other
// end emits Received on the main thread, where anything may be done. One
// watch at a time; its end puts the earlier handlers back.
class TSignalWatch : public QObject
{
    Q_OBJECT
public:
    explicit TSignalWatch(QObject *parent = nullptr);
    ~TSignalWatch() override;

    // False when the socket pair or a handler could not be set up.
    bool Installed() const { return m_installed; }

signals:
    void Received(int signal);

private:
    void ReadPending();

    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};
