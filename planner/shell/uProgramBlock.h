#pragma once

#include <QStringList>

// Creates every window of the planner once, the main window first; args is
// the command line without the program name.
void CreateProgramWindows(const QStringList &args);
// Frees them again: the main window first (it marks the program as closing),
// then the others.
void FreeProgramWindows();
