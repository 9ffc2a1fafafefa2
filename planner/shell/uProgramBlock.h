#pragma once

#include <QStringList>

// Creates the windows the start-up needs up to the login, the main window
// first; args is the command line without the program name. The main window
// is handed CreateWorkWindows for its start-up.
void CreateProgramWindows(const QStringList &args);
// Creates the rest (plan, register and import windows) once; the start-up
// calls it when the login has been answered. Does nothing the second time:
// true only when it made them.
bool CreateWorkWindows();
// Frees them again: the main window first (it marks the program as closing),
// then the others.
void FreeProgramWindows();
