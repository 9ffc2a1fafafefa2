#pragma once

#include <functional>

namespace fb {

// Once a database is open, the client library catches SIGTERM and SIGINT and
// shuts its engine down, leaving the process running on dead connections.
// With a handler set, the library's shutdown on such a signal is refused and
// the handler is called instead (on the library's own thread), so the program
// can end in its usual orderly way. Setting it again replaces the handler.
void SetTerminationHandler(std::function<void()> handler);

} // namespace fb
