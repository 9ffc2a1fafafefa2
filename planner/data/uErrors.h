#pragma once

// The planner's error box and log, its common routines and its form tools,
// each in a header of its own; this one brings them all.
#include "planner/data/uCommonRoutines.h"
#include "planner/data/uErrorBox.h"
#include "planner/data/uFormTools.h"
