#pragma once

#include <QString>

// Where a program of the family works on its database, recorded for the
// archiver in the program's user-data folder: archiwizacja.ini, section
// DATABASE, "lokalizacja" (as the Firebird client takes it, a server prefix
// included) and "uzytkownik". Owner-only, replaced whole; never a password.
namespace kxdbplace {

// <XDG_DATA_HOME>/Tarnwick/<product folder>, as the programs compute it.
QString UserDataFolder(const QString &productFolder);
QString FileName(const QString &userDataFolder);

// Writes location and user (only when they differ from what is there).
// False, with the reason in *error, when the file could not be written.
bool Record(const QString &userDataFolder, const QString &location, const QString &user,
            QString *error = nullptr);
// False when no location is recorded.
bool Read(const QString &userDataFolder, QString &location, QString &user);

} // namespace kxdbplace
