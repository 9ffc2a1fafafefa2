#pragma once

#include "platform/fb/FbError.h"

namespace fb {

// Whether an error means that the connection to the database is gone (network
// failure, shutdown, lost attachment, or a transaction the server dropped):
// the program cannot go on working safely after it.
bool IsConnectionLost(const Error &error);

} // namespace fb
