#pragma once

// The mesh's edges and perimeter, and (to come) the contour lines of a dataset's channels across its mesh.

#include "engine/GLOBALS.h"

namespace MContour {

// From the map's Triangles (1 To NumTriangles): Edges numbered in the order first met (triangles ascending,
// sides 1, 2, 3), EdgeLinks' edge numbers and neighbour flags, and PerimeterOrder; progress in the main
// window's "status" panel. EdgeLinks must come allocated (0 To NumTriangles, 0 To 3) with every Flag 0.
// Failures are shown in a message box and end the work; nothing is passed on.
void ProcessMapData(MapInfo& map);

// The same, comparing every side with every edge and every triangle found so far, and setting the progress
// text for every triangle. The reference that ProcessMapData is checked against.
void LiteralProcessMapData(MapInfo& map);

}  // namespace MContour
