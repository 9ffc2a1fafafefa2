#pragma once

// The Firebird layer: database, transactions, statements, data sets.
#include "FbDataSet.h"
#include "FbDatabase.h"
#include "FbError.h"
#include "FbPrivateRoot.h"
#include "FbStatement.h"
#include "FbTermination.h"
#include "FbTransaction.h"
#include "FbValue.h"
