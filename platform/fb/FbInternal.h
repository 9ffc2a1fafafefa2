#pragma once

// Private to the layer: the client API and status-vector handling.
#include "platform/fb/FbError.h"

#include <ibase.h>

#include <QByteArray>
#include <QString>

namespace fb::detail {

static_assert(sizeof(FB_API_HANDLE) == sizeof(unsigned int), "handle type differs");

inline bool failed(const ISC_STATUS *st) { return st[0] == 1 && st[1] != 0; }

// The error of a status vector: text of every entry, SQL code, first GDS code.
Error errorFrom(const ISC_STATUS *st);
[[noreturn]] inline void raise(const ISC_STATUS *st) { throw errorFrom(st); }
inline void check(const ISC_STATUS *st) { if (failed(st)) raise(st); }

// Bytes of a file or database name as the client library takes them.
QByteArray nameBytes(const QString &name);

} // namespace fb::detail
