#pragma once

#include <QString>

// Starting the programs of the add-ons menu. A slot's command line holds the
// program and its arguments as one text (quotes group words); it is split
// into an argument list and started directly, never through a shell.

// The command line of slot N as it is started: for slot 0 and 1 a line that
// is exactly "#" stands for a sibling program in the program folder, and the
// slot's line in memory is replaced by that program's path.
QString ToolSlotCommand(int slot);

// Starts the command line detached in its program's folder; false when the
// line is empty or the program cannot be started.
bool StartCommandLine(const QString &commandLine);
