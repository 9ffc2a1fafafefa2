#pragma once

#include <QString>

namespace fb {

// Points the client library at the private Firebird root laid out in the
// program folder (<programDir>/firebird: firebird.conf with SuperClassic, so
// that several processes can open one embedded database), unless FIREBIRD is
// already set. Must be called before the first database call of the process.
// Returns the root in use.
QString UsePrivateRoot(const QString &programDir);

} // namespace fb
