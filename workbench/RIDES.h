#pragma once

// Ride-height slices: the one slice of the run, its ".rht" reader, the channel values along it, the axis
// ranges of the slice plot and its two drawings (the path over a contour plot and the slice plot, plot
// type 10). Widget-free: it draws only through platform::DrawingSurface.
//
// A ".rht" file is text:
//   line 1   version, accepted as "Rideheight 1.1" (a part of it, any letter case, is accepted too)
//   line 2   axis line: a speed axis when it holds "SPEED" in any letter case, else a time axis
//   line 3   number of points N: the number the line starts with, rounded (halves to even)
//   then     3 x N numbers, for each point: speed (m/s) or time, FRH (mm), RRH (mm); a comma, blanks or a
//            line end end a number. Whatever follows the N-th point is ignored.

#include <cstdint>
#include <string>

#include "engine/GLOBALS.h"
#include "platform/DrawingSurface.h"

namespace RIDES {

// Rows of SliceData: 1..7 the channels (internal units, written by CalcSliceValues), then these three, as
// read. Row 0 stays zero.
constexpr int SliceFrontRideHeightRow = 8;  // mm
constexpr int SliceRearRideHeightRow = 9;   // mm
constexpr int SliceAxisRow = 10;            // m/s on a speed axis, else the time as read

// The slice of the run: (0 To 10, 0 To SliceCount), points from column 1.
extern Table2<float> SliceData;
extern int32_t SliceCount;
extern bool SliceLoaded;  // set by the first successful read, never cleared
extern bool SliceHasSpeed;

// No slice, as at program start.
void ResetSlice();

// Reads the file into a new slice that replaces the current one only when the whole file was read. A
// refused version has told the user itself; any other failure (missing file, bad count, too few numbers)
// shows "There was an error while reading file: " path, two line breaks, "Error was " and the reason.
// Either way the previous slice is left exactly as it was and the answer is false.
bool ReadRideHeightFile(const std::string& path);
// The same reader over the file's contents already in memory; `path` only names the file in the message.
bool ReadRideHeightContents(const std::string& contents, const std::string& path);

// Rows 1 to 7 from the current dataset at every slice point, then the derived channels from the
// percentage. A point outside the dataset's mesh carries 0 in every channel. Nothing without a slice.
void CalcSliceValues();

// The slice plot's axis ranges: % front snapped outwards to 5 %, the force maximum in display units
// snapped up to 100 (0.5 for "Coeff"), the axis maximum one whole unit past the largest speed or time.
// `maxAxis` is an input too: its value on entry takes part in the maximum. False, nothing set, without a
// slice. Needs the current dataset's first point.
bool GetSlicePlotRanges(float& minPercent, float& maxPercent, float& maxForce, float& maxAxis);

// The grey path through the slice points over a contour plot, in its display-unit scale (RRH across, FRH
// up): one segment per pair of consecutive points.
void DrawSlicePath(platform::DrawingSurface& surface, bool printing);
// Plot type 10 on a cleared surface: forces and % front along the slice against speed or time, with its
// frame, grid, labels, titles, legend and, on paper, the footer. Sets its own scale.
void DrawSlicePlot(platform::DrawingSurface& surface, bool printing);
// One channel's trace in the slice plot's scale; points whose plotted value is 0 or less are bridged over.
// A range of zero width (high = low) raises 11 before anything is drawn.
void DrawSliceTrace(platform::DrawingSurface& surface, int16_t channel, float low, float high, bool thick);

// Makes the plots draw the slice path and the slice plot with the two drawings above.
void InstallSliceLayers();

}  // namespace RIDES
