#pragma once

// The planner's error log and its common routines, each in a header
// of its own; this one brings both.
#include "planner/data/uCommonRoutines.h"
#include "planner/data/uErrorLog.h"
