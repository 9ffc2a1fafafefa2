#pragma once

// The planner's global state as a test of the main window starts it: no
// application flag, default settings, no employee logged in, no start-up
// pending on the first showing, system messages kept off the screen.
// Header only: the tests that use it link the shell.

#include "foundation/KXApplication.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uMain.h"

namespace TestSupport {

struct ShellFixture
{
    static void resetGlobals()
    {
        kxapp::ResetForTests();
        ResetSettingsForTests();
        EmployeeMode = false;
        LoggedEmployeeId.clear();
        FirstShowPending = false;
        TfMain::SystemMessage = [](const QString &, const QString &) {};
    }
};

} // namespace TestSupport
