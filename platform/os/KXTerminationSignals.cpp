/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on the application object's thread, and can end the
 * process by force after a set time. One detached thread collects the blocked signals with sigwait
 * and queues deliver, which runs whichever handler is set at that moment. The watchdog is separate
 * and shares no state with this.
 */
#include "platform/os/KXTerminationSignals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace kxos {

namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

std::mutex g_mutex;
std::function<void(int)> g_handler;

void deliver(int sig)
{
    std::function<void(int)> h;
    {
        std::lock_guard lock(g_mutex);
        // Called through a copy with the mutex released, so a handler may install another one.
        h = g_handler;
    }
    if (h)
        h(sig);
}

} // namespace

void BlockTerminationSignals()
{
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void WatchTerminationSignals(std::function<void(int)> handler)
{
    {
        // Stored before the thread starts, so the first signal already finds the handler.
        std::lock_guard lock(g_mutex);
        g_handler = std::move(handler);
    }
    static std::once_flag started;
    std::call_once(started, [] {
        // The waiting thread must block them too, whatever thread calls this.
        BlockTerminationSignals();
        std::thread([] {
            const sigset_t set = terminationSet();
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) != 0)
                    continue;
                // A signal taken while no application object exists is dropped.
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [sig] { deliver(sig); }, Qt::QueuedConnection);
            }
        }).detach();
    });
}

void ArmEndWatchdog(int ms, int exitCode, std::function<void()> onOverrun)
{
    std::thread([ms, exitCode, onOverrun = std::move(onOverrun)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (onOverrun)
            onOverrun();
        // Skips static destructors and atexit functions, which could block in their turn.
        std::_Exit(exitCode);
    }).detach();
}

} // namespace kxos
