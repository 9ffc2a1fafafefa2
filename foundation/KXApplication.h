#pragma once

// Process-wide "the program is ending" flag. Once set, modal dialogs close at
// once as cancelled and the information dialog shows nothing.
namespace kxapp {
bool Terminated();
void Terminate();          // sets the flag and ends the event loop (also one not started yet)
void ResetForTests();      // clears the flag (tests only)
// Modal dialogs open right now close as cancelled (nobody is there to answer).
void RejectOpenDialogs();
// In a child process between fork and exec (async-signal-safe): no signal
// blocked and TERM, INT, HUP and PIPE at their defaults, as
// kxos::StartDetached gives them. The programs block their termination
// signals in every thread (one thread takes them), and a library may ignore
// PIPE; a program they start must inherit neither.
void UnblockSignalsInChild();
} // namespace kxapp
