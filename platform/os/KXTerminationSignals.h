#pragma once

#include <functional>

// A termination request from outside (SIGTERM at a session's end or from
// `kill`, SIGINT, SIGHUP) as an ordinary call in the GUI thread's event loop,
// so the program ends in its usual order.
//
// The signals are blocked in every thread and taken by one thread of their
// own (sigwait): a handler that runs inside the process interrupts whatever
// wait the thread it lands on is in, and the embedded database engine does
// not survive that (its next detach loops for ever on its shared memory).
namespace kxos {

// First thing in main(), before any thread exists (the application object
// makes some): every thread made afterwards inherits the blocked signals.
void BlockTerminationSignals();

// Starts the thread that takes the signals and calls handler with the
// signal's number in the GUI thread. Needs the application object; a second
// call only replaces the handler.
void WatchTerminationSignals(std::function<void(int)> handler);

// Bounds the rest of the program's life: if the process still runs after ms
// (its database detach hangs, say), onOverrun is called from a thread of its
// own and the process ends at once with exitCode. Arm it once the event loop
// has ended; the operating system frees whatever the process still holds.
void ArmEndWatchdog(int ms, int exitCode, std::function<void()> onOverrun);

} // namespace kxos
