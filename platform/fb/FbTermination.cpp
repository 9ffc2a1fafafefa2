/*
 * Routes a termination signal reported by the Firebird client to one process-wide handler, guarded
 * by a mutex because the library's thread reads it.
 */
#include "platform/fb/FbTermination.h"

#include <ibase.h>

#include <mutex>

namespace fb {

namespace {

std::mutex g_mutex;
std::function<void()> g_handler;

int shutdownCallback(int reason, int /*mask*/, void * /*arg*/)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    std::function<void()> h;
    {
        // Copied out so that the handler runs unlocked and may itself call SetTerminationHandler
        // without a deadlock.
        std::lock_guard lock(g_mutex);
        h = g_handler;
    }
    if (!h)
        return 0;
    h();
    return 1;   // refuse the library's own shutdown; the program ends itself
}

} // namespace

void SetTerminationHandler(std::function<void()> handler)
{
    static std::once_flag registered;
    {
        std::lock_guard lock(g_mutex);
        g_handler = std::move(handler);
    }
    std::call_once(registered, [] {
        ISC_STATUS_ARRAY st;
        fb_shutdown_callback(st, shutdownCallback, fb_shut_confirmation, nullptr);
    });
}

} // namespace fb
