#pragma once

// Where a ride-height point lies in a dataset's mesh and what a channel is worth there, and the extension of
// a dataset onto a regular grid.

#include <array>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/TriangleGrid.h"

namespace EXTEND {

// ---- Point location ----
//
// A patch is one triangle and one query point: index 0 is the query point (and its interpolated value),
// indices 1..3 the vertices. U is the horizontal coordinate (RRH), V the vertical one (FRH), Z the value.
using Patch = std::array<float, 4>;

// Half and full turn as the angle routines write them: deliberately not the exact values of pi.
constexpr double HalfTurn = 3.1415926;
constexpr double FullTurn = 6.2831852;

constexpr const char* SingularityMessage = "Extension failed with singularity";

// arctan(S / sqrt(1.00001 - S^2)): the 1.00001 keeps the root positive at |S| = 1, so ArcSin(1) is
// 1.5676341, not a quarter turn. |S| beyond sqrt(1.00001) raises 5.
double ArcSin(float s);

// Direction of (dx, dy) in 0 .. FullTurn, radians, from the approximate arc sine: the four axis directions
// give 0, 1.5676341, 3.1415926, 4.7155511. A zero vector raises 6.
float Angle(float dx, float dy);

// True when point 2, seen from point 0, lies from the direction of point 1 up to half a turn anticlockwise
// from it, both ends included.
bool Angle_subtended_is_acw(float x1, float y1, float x0, float y0, float x2, float y2);

// True when (U(0), V(0)) lies in the triangle of vertices 1..3: bounding box, exact vertex match, then the
// inner side of each edge taken anticlockwise by the vertices' angles around the centroid. A point on an
// edge is inside. Failures of Angle (coincident vertices) pass on.
//
// In_patch_by_angles is that procedure step by step. In_patch gives its every answer, and raises where it
// raises, but settles a point clearly inside or clearly outside a proper triangle by the sides of its
// edges the point lies on, and leaves to the angles only what their rounding could decide otherwise.
bool In_patch(const Patch& u, const Patch& v);
bool In_patch_by_angles(const Patch& u, const Patch& v);

// In_patch's settling of a point past the bounding box and vertex tests: +1 clearly inside, -1 clearly
// outside, 0 left to the angles.
int InPatchClearVerdict(const Patch& u, const Patch& v);

// Z(0) from the plane through the three vertices. Vertices that share one U or one V set `message` to
// SingularityMessage and leave Z(0) alone; `message` is otherwise untouched. Three vertices on one slanted
// line raise 11 (or 6).
void Interpolate_patch(const Patch& u, const Patch& v, Patch& z, std::string& message);

// ---- Grid extension and export ----
//
// The grid starts at FRH 0 and RRH 0 and has one step for both axes. With nA RRH steps and nB FRH steps its
// (nA + 1)(nB + 1) nodes are numbered column by column: a column holds one FRH and its nA + 1 nodes run
// upwards in RRH, so node i lies at FRH floor((i - 1) / (nA + 1)) x step, RRH ((i - 1) mod (nA + 1)) x step.
// Each cell gives two triangles (a, a + 1, a + nA + 1) and (a + 1, a + nA + 2, a + nA + 1), a being the
// cell's lowest node.
//
//   a+1 ---- a+nA+2        RRH
//    |  \       |           ^
//    |    \     |           |
//    a ----- a+nA+1         +--> FRH

// The last extension's grid, mm; kept until the next one.
extern float ExtendStepRRH;
extern float ExtendStepFRH;  // always equal to ExtendStepRRH
extern float ExtendMaxRRH;   // a whole number of steps
extern float ExtendMaxFRH;
extern int32_t ExtendNodeCount;
extern int32_t ExtendTriangleCount;

// A larger grid is refused with a message: its tables, and the mesh and contours made from it, would not
// fit in a desktop's memory.
constexpr int32_t MaxExtendNodeCount = 1048576;

constexpr const char* InterpolationFailedMessage = "Interpolation failed in Extend_map";

// The first triangle of rows 1..map.NumTriangles that In_patch puts the point (RRH first, FRH second) in; 0
// when none. Failures of the angle test and of the tables pass on.
int32_t FirstContainingTriangle(const MapInfo& map, float frh, float rrh);

// The same answer from a bucket grid over the triangles' bounding boxes: every triangle whose box holds the
// point is tried in row order with In_patch, so the triangles tested, and any failure they raise, are those
// of the scan. A map the grid cannot vouch for (vertex numbers out of range, coordinates not finite), and a
// point not finite, are scanned.
class TriangleLocator {
  public:
    explicit TriangleLocator(const MapInfo& map);
    int32_t FirstContaining(float frh, float rrh) const;
    bool Indexed() const { return grid_.Indexed(); }

  private:
    const MapInfo& map_;
    TriangleGrid grid_;
};

// Extends DataSets(CurrentDataset) onto the grid typed in the extend dialog's boxes (maximum FRH, maximum
// RRH, step; display units): ExtNodes, ExtTriangles and ExtValues anew, nodes inside the mesh interpolated,
// the rest extrapolated; Extended and Modified set. True when extended. A step or maximum that is not a
// number greater than 0, a grid beyond MaxExtendNodeCount nodes, or a singular triangle under a node show a
// message and return false; other failures pass on. Whatever fails, the dataset and the grid values above
// are left exactly as they were, and the extend dialog goes no further than this step.
bool Extend_map();
// The same, each node scanning the triangles from row 1: the reference Extend_map is checked against.
bool LiteralExtend_map();

// Completes the current dataset's ExtValues along the grid's columns, then its rows, from the grid values
// above. A node whose channel 1 is exactly 0 counts as empty.
void Extrapolate_map();

// The current dataset's map and values become its extension grid's (Values rows 8 and 9 left 0); Source,
// Contours and the map's other fields are not touched. A slot that has no grid of its own raises 9; failures
// pass on with the dataset as it was.
void TransferExtendedMap();
// Copies of the current dataset's contour segments and perimeter crossings, kept for the export while the
// grid is contoured. Failures pass on with the dataset as it was.
void TransferOldData();

// The ".ext" export of the current dataset (CR LF lines, written through a temporary file beside it, so a
// failed write leaves an old file as it was). False at once when the dataset is not extended; failures are
// shown ("Error saving file. Error was ...") and give false.
bool WriteExtendedFile(const std::string& filePath);

}  // namespace EXTEND
