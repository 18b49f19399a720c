#pragma once

// Channel table, display units and plots. The module draws only through platform::DrawingSurface and
// needs no widgets, so the engine's tests, the tools and the workbench all use it.

#include "engine/GLOBALS.h"

namespace OUTPUT {

// ---- Channel table and display units ----

// ---- Plots ----

}  // namespace OUTPUT
