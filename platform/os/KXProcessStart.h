#pragma once

#include <QString>
#include <QStringList>

namespace kxos {

// Starts program (looked up in PATH when it has no '/') with its own argument
// list, never through a shell, in a session of its own, and does not wait for
// it. The program begins with the default signal mask and handlers whatever
// this process blocks (a QProcess child would inherit the blocked termination
// signals and could not be ended as usual). An empty workingDir keeps ours.
// False when it could not be started (no such program, not executable).
bool StartDetached(const QString &program, const QStringList &args, const QString &workingDir = QString());

} // namespace kxos
