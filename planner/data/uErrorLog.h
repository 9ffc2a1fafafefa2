#pragma once

#include <QDateTime>
#include <QString>

// The planner's error log and user-data folder. Nothing here throws: a
// failure to write the log is dropped. The error box that goes with a log
// line is the windows' (planner/ui/uErrorBox.h).

// Appends "yyyy.MM.dd hh:mm:ss  " + line + CR LF, Windows-1250, to
// <user-data>/debug/error.log. The debug folder is never created: without it
// nothing is written. Any failure is ignored.
void WriteErrorLog(const QString &line);
// The same into the log file at path (for a thread that must not touch the
// program's objects).
void WriteErrorLogFile(const QString &path, const QString &line);

// The log file's path, and one line as WriteErrorLog writes it (without CR LF).
QString ErrorLogFileName();
QString ErrorLogLine(const QDateTime &at, const QString &line);
// "[0000000048]" for 48.
QString PlaceCodeText(int placeCode);

// The user-data folder (<data home>/Tarnwick/Velmora), without a trailing '/'.
QString UserDataPath();
// Makes the user-data folder and its debug/ and database/ owner-only where
// they are missing (a start without the installer's lay-out). False when one
// cannot be made.
bool LayOutUserDataFolder();
