#include "workbench/OUTPUT.h"

namespace OUTPUT {

// ---- Channel table and display units ----

// ---- Plots ----

}  // namespace OUTPUT
