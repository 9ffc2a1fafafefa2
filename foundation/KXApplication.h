#pragma once

// Process-wide "the program is ending" flag. Once set, modal dialogs close at
// once as cancelled and the information dialog shows nothing.
namespace kxapp {
bool Terminated();
void Terminate();          // sets the flag and ends the event loop (also one not started yet)
void ResetForTests();      // clears the flag (tests only)
} // namespace kxapp
