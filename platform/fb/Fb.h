#pragma once

// The Firebird layer: database, transactions, statements.
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbPrivateRoot.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/fb/FbValue.h"
