#include "planner/shell/uPlannerRun.h"
#include "planner/shell/uVelmoraApp.h"
#include "platform/os/KXTerminationSignals.h"

int main(int argc, char **argv)
{
    // Before the application object makes its threads: they all inherit it.
    kxos::BlockTerminationSignals();
    TVelmoraApplication app(argc, argv);
    return RunPlanner(app);
}
