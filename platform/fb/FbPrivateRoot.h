#pragma once

#include <QString>

namespace fb {

// Points the client library at the private Firebird root laid out in the
// program folder (<programDir>/firebird: firebird.conf with SuperClassic, so
// that several processes can open one embedded database), unless FIREBIRD is
// already set. Must be called before the first database call of the process.
// Returns the root in use.
QString UsePrivateRoot(const QString &programDir);

// The embedded engine's lock files go to one owner-only folder per user,
// not to the machine-wide /tmp/firebird (root and the firebird group only,
// and one stuck process there blocks every user). The folder depends on the
// user alone, never on the session's environment: two programs of one user
// that opened one database with different lock folders would corrupt it.
// The shipped scripts use the same rule.
QString DefaultLockFolder();

// Sets FIREBIRD_LOCK to DefaultLockFolder() unless it is already set, and
// makes sure the folder in use exists: a missing one is made owner-only; the
// default one must be a real folder of this user's open to nobody else (else
// another user could reach the engine's shared memory). Call with
// UsePrivateRoot. Returns the folder, or an empty string with the reason in
// *error.
QString UsePrivateLockFolder(QString *error = nullptr);

} // namespace fb
