#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// Error box and error log of the planner, and its small shared routines.
// Nothing here throws: a failure to show the box or to write the log is dropped.

// Shows the message in the information dialog (caption "Błąd"; an unexpected
// error gets the prefix "Wystąpił nieoczekiwany błąd. Orginalny komunikat: ")
// and logs "[<place code, ten digits>]  <message>" (the bare message).
void ShowError(const QString &message, bool unexpected, int placeCode);

// Appends "yyyy.MM.dd hh:mm:ss  " + line + CR LF, Windows-1250, to
// <user-data>/debug/error.log. The debug folder is never created: without it
// nothing is written. Any failure is ignored.
void WriteErrorLog(const QString &line);

// The log file's path, and one line as WriteErrorLog writes it (without CR LF).
QString ErrorLogFileName();
QString ErrorLogLine(const QDateTime &at, const QString &line);
// "[0000000048]" for 48.
QString PlaceCodeText(int placeCode);

// The user-data folder (<data home>/Tarnwick/Velmora), without a trailing '/'.
QString UserDataPath();

// Every row of the grid as one line: each cell in double quotes (quotes inside
// written as they are), cells separated by ";", CR LF after each row.
// False when the file cannot be written; an old file then stays as it was.
bool SaveGridToCsv(const QTableWidget *grid, const QString &fileName);
bool SaveRowsToCsv(const QList<QStringList> &rows, const QString &fileName);

// Read-only switch of an edit form: line edits, spin boxes and text edits get
// read-only, combo boxes, check boxes and date editors get disabled, tool
// buttons get hidden; then "&OK" and "&Anuluj" buttons swap (see the .cpp).
void SetFormEditable(QWidget *form, bool editable);

// The path without one trailing '/' or '\'.
QString TrimTrailingBackslash(const QString &path);
QString ReplaceChar(const QString &text, QChar find, QChar replacement);
QString ReplaceFirst(const QString &text, const QString &find, const QString &replacement);
bool DirExists(const QString &path);

// True when the name is one safe file-name component and a file of that name
// exists in, or can be created in, the user-data debug folder (a probe file
// is created and removed; an existing file is never touched).
bool IsUsableFileName(const QString &fileName);
// Only the name check of IsUsableFileName: no '/', '\', "..", control
// characters, not empty.
bool IsSafeFileNameComponent(const QString &fileName);

// TrimLen lives in uDefinicje.h (the plan editor shares it).
