#pragma once

#include <QString>

// Small path and text routines shared by the planner's windows.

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
