#pragma once

// What the contour values dialog computes and decides, without widgets: the boxes filled from a slot in
// display units, the checks of a channel's boxes with their texts, the number of automatic lines, the
// limit of 20 levels, the apply into a slot, and the channel defaults moved to and from the boxes.

#include <array>
#include <string>

#include "engine/GLOBALS.h"

namespace ContourValues {

// The frame captions of channels 1 to 7.
constexpr const char* ChannelCaptions[NumChannels + 1] = {
    "", "Downforce", "Drag", "%Front", "L/D", "Front downforce", "Rear downforce", "Rear L/D"};

constexpr const char* StepReason = "Step must be greater than 0";
constexpr const char* MaxReason = "Max must have a value";
constexpr const char* MinAboveMaxReason = "Max cannot be less than Min";
constexpr const char* NoLinesReason = "Max number of contour lines on auto must be greater than 0";
constexpr const char* InvalidSettingsText = "One or more settings are not valid for the following reason: ";

// The boxes of one channel, as typed (display units), and its "&Auto" tick.
struct ChannelBoxes {
    std::string min;
    std::string max;
    std::string step;
    bool automatic = false;
};

struct Boxes {
    std::array<ChannelBoxes, NumChannels + 1> channels;  // 1 To 7
    std::string numberOfLines;
};

// The slot's contour values in display units (a stored step of 0 shown as a twentieth of the range), the
// number of automatic lines with its leading blank, every "&Auto" clear.
Boxes ShowContourValues(const DataSet& slot);

// The first failed check of a channel's boxes: false with its reason, else true.
bool ValidateChannelValues(const ChannelBoxes& boxes, std::string& reason);

// The number of automatic lines typed: above MaxAutoLines sets MaxAutoLines and gives the reason that says
// so, 0 or less gives its reason and keeps NumAutoLines, anything else is rounded (halves to even) into
// NumAutoLines. Empty when taken.
std::string TakeNumberOfLines(const std::string& text);

// A step that would give more than MaxAutoLines levels between min and max is widened to part the range
// into MaxAutoLines - 1 intervals; any other step is kept.
float LimitedStep(float min, float max, float step);

// Applies the boxes to slot `slot`: the number of lines, the checks of every channel without "&Auto" (the
// first failure shown, nothing stored), then the values (internal units) or automatic ones, the contours
// anew and a redraw. True when applied. The contours are found on a copy that replaces the slot only when
// done; failures pass on with the slot as it was.
bool ApplyContourValues(const Boxes& boxes, int slot);

// The channel defaults into the value boxes (display units); the ticks and the number of lines stay.
void ResetToDefault(Boxes& boxes);
// The value boxes, divided by each channel's factor, become the channel defaults; no checks. A failure
// stops at that channel, the ones before it saved.
void SaveAsDefault(const Boxes& boxes);

}  // namespace ContourValues
