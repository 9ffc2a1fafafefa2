#pragma once

#include <QDateTime>
#include <QString>

// Error box and error log of the planner. Nothing here throws: a failure to
// show the box or to write the log is dropped.

// Shows the message in the information dialog (caption "Błąd"; an unexpected
// error gets the prefix "Wystąpił nieoczekiwany błąd. Orginalny komunikat: ")
// and logs "[<place code, ten digits>]  <message>" (the bare message).
void ShowError(const QString &message, bool unexpected, int placeCode);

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
