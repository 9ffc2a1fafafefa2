#pragma once

class TVelmoraApplication;

// The planner's whole run after the application object is made: the
// engine's environment, the signal handling, the windows, the start-up, the
// event loop and the orderly end. main() is only this; the life-cycle tests
// run the same in a child process.
int RunPlanner(TVelmoraApplication &app);
