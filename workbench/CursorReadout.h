#pragma once

// The cursor read-out: a cross-hair over the plot picture and, in the status panels "xvalue", "yvalue" and
// "zvalue", the ride heights under the mouse and the plotted channel's value there. Part of the plots'
// module; needs no widgets.

#include <cstdint>

#include "platform/DrawingSurface.h"

namespace OUTPUT {

// A line control on the plot picture: two end points in the picture's user coordinates, a colour and a
// visibility. The window draws the two of them over the picture it already shows.
struct CursorLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int32_t colour = 0;
    bool visible = false;

    bool operator==(const CursorLine&) const = default;
};

// Follows a mouse move to (x, y), in the picture's current user coordinates. With no loaded current dataset
// nothing changes; over the slice plot the cross-hair and the texts are hidden; in the multi plots the
// quadrant under the cursor decides the channel. The lower limits of the plot range are outside, the upper
// ones inside.
void TrackCursor(CursorLine& linX, CursorLine& linY, const platform::DrawingSurface& picture, float x,
                 float y);

// linX vertical through x, linY horizontal through y, each spanning the plot rectangle of the quadrant
// whose offsets are given; or both hidden.
void PositionCursorLines(CursorLine& linX, CursorLine& linY, float x, float y, float xOffset, float yOffset,
                         bool hide);

// Writes "Frh = ...", "Rrh = ..." and the channel's value at the point (display units) into the three value
// panels, or empties them. The value text is empty outside the mesh, and always over the map view (channel
// 9), which shows no channel. An error writes nothing.
void ShowCursorValues(float frh, float rrh, int channel, bool hide);

// The read-out looks values up through an index of the current dataset's triangles, built on the first
// move after a change. Every redraw and every menu reset drops it.
void ForgetCursorLookup();

}  // namespace OUTPUT
