#pragma once

#include <QString>
#include <QStringList>

// Shared helpers of the database tests.
namespace TestSupport {

// Account of the test databases (embedded: the password is not checked).
inline constexpr char kUser[] = "SYSDBA";
inline constexpr char kPassword[] = "masterkey";

// Points FIREBIRD at the build's private root (<bin>/firebird) and
// FIREBIRD_LOCK at the default lock folder, each unless it is
// already set. Call first thing, before any database call.
void usePrivateFirebird();

// The build's program folder and its scrambled creation script.
QString binDir();
QString creationScriptPath();
// The creation script, unscrambled and split into lines (empty on failure).
QStringList creationScript();

// Creates an embedded database file at path (which must not exist) and runs
// the creation script on it with the shared statement runner, then detaches.
// False, with the reason in *error, on any failure.
bool createDatabase(const QString &path, QString *error = nullptr);

} // namespace TestSupport
