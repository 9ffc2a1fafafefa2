#pragma once

// The window-building helpers now live beside the other widget helpers.
#include "foundation/uShellTools.h"
