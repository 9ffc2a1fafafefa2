#pragma once

#include <functional>

class TVelmoraApplication;

// The planner's whole run after the application object is made: the
// engine's environment, the signal handling, the windows, the start-up, the
// event loop and the orderly end. main() is only this; the life-cycle tests
// run the same in a child process. step, when given, is told each stage of
// the start-up as it is reached (the benchmark times them).
int RunPlanner(TVelmoraApplication &app, const std::function<void(const char *)> &step = {});
