/*
 * Carries termination signals out of the asynchronous handler as bytes through a socket pair,
 * which ReadPending turns into Received. The descriptors and earlier handlers are file-wide,
 * because a C handler is given no object.
 */
#include "archiver/uSignalWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};   // [0] written by the handler, [1] read by the notifier
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[3];

extern "C" void OnSignal(int sig)
{
    // The handler can interrupt code that is about to look at errno, and write may change it.
    const int saved = errno;
    const char c = char(sig);
    // Non-blocking: a full pipe already holds a wake-up.
    (void)!::write(g_fds[0], &c, 1);
    errno = saved;
}

} // namespace

TSignalWatch::TSignalWatch(QObject *parent)
    : QObject(parent)
{
    // A second watch leaves m_notifier null, so its destructor does not touch the first one's
    // descriptors.
    if (g_fds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(g_fds[1]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSignalWatch::ReadPending);

    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    m_installed = true;
    // sigaction stands before m_installed, so the remaining signals are still hooked after one has
    // failed.
    for (int i = 0; i < 3; ++i)
        m_installed = ::sigaction(kSignals[i], &sa, &g_previous[i]) == 0 && m_installed;
}

TSignalWatch::~TSignalWatch()
{
    if (!m_notifier)
        return;
    // The handlers go back first, so that no signal writes to a closed descriptor.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void TSignalWatch::ReadPending()
{
    char buf[16];
    for (;;) {
        const ssize_t n = ::read(g_fds[1], buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            emit Received(int(static_cast<unsigned char>(buf[i])));
    }
}
