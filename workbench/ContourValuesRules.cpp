/*
 * Converts contour limits and steps between the text of the boxes and the numbers of a slot or of
 * the channel defaults. Boxes hold display units and the stored values internal ones, so each
 * channel's factor multiplies on the way out and divides on the way in. ApplyContourValues is the
 * path into a slot: it takes the number of lines, checks the boxes, fills a copy, contours it and
 * puts it in place before redrawing. ResetToDefault and SaveAsDefault work on the channel defaults
 * in Channels and touch no slot.
 */
#include "workbench/ContourValuesRules.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/Data.h"
#include "engine/MContour.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/OUTPUT.h"

namespace ContourValues {

namespace {

// A display value typed into a box, in the channel's internal units.
float Internal(const std::string& text, float factor) {
    // Undoes the multiplication by the factor with which the boxes were filled.
    return platform::ToSingle(platform::Divide(platform::LeadingNumber(text), factor));
}

}  // namespace

Boxes ShowContourValues(const DataSet& slot) {
    Boxes boxes;
    for (int c = 1; c <= NumChannels; ++c) {
        // The channel supplies the factor and the format, the slot's own entry the figures.
        const ChannelInfo& channel = Channels(c);
        const ChannelInfo& values = slot.Contours.ContourValue(c);
        ChannelBoxes& shown = boxes.channels[static_cast<size_t>(c)];
        shown.min = platform::PatternText(channel.Factor * values.Min, channel.Format);
        shown.max = platform::PatternText(channel.Factor * values.Max, channel.Format);
        shown.step = platform::PatternText(channel.Factor * values.Step, channel.Format);
        // Tests the text and not the stored step, so a step too small for the channel's format,
        // which would show as 0, is replaced as well. A display range of 0 to 10 then proposes
        // 0.5.
        if (platform::LeadingNumber(shown.step) == 0) {
            const float step = (values.Max - values.Min) * channel.Factor / static_cast<float>(MaxAutoLines);
            shown.step = platform::PatternText(step, channel.Format);
        }
    }
    boxes.numberOfLines = platform::BlankSignedNumberText(static_cast<double>(NumAutoLines));
    return boxes;
}

bool ValidateChannelValues(const ChannelBoxes& boxes, std::string& reason) {
    const double min = platform::LeadingNumber(boxes.min);
    const double max = platform::LeadingNumber(boxes.max);
    const double step = platform::LeadingNumber(boxes.step);
    // The order decides which reason is given when several checks fail. A max of 0 counts as not
    // filled in, whatever the min.
    if (step <= 0) {
        reason = StepReason;
    } else if (max == 0) {
        reason = MaxReason;
    } else if (min > max) {
        reason = MinAboveMaxReason;
    } else {
        return true;
    }
    return false;
}

std::string TakeNumberOfLines(const std::string& text) {
    const double lines = platform::LeadingNumber(text);
    if (lines > MaxAutoLines) {
        NumAutoLines = MaxAutoLines;
        return "Max number of contour lines on auto is " +
               platform::BlankSignedNumberText(static_cast<double>(MaxAutoLines));
    }
    if (lines <= 0) {
        return NoLinesReason;
    }
    NumAutoLines = static_cast<int32_t>(std::nearbyint(lines));
    return "";
}

float LimitedStep(float min, float max, float step) {
    // From 0 to 100 a step of 5 gives 20 and is kept; a step of 2 gives 50 and becomes 100 / 19,
    // about 5.26.
    if (platform::ToSingle(platform::Divide(max - min, step)) > static_cast<float>(MaxAutoLines)) {
        return (max - min) / static_cast<float>(MaxAutoLines - 1);
    }
    return step;
}

bool ApplyContourValues(const Boxes& boxes, int slot) {
    const std::string linesReason = TakeNumberOfLines(boxes.numberOfLines);
    if (!linesReason.empty()) {
        platform::ExclamationBox(linesReason);
        return false;
    }
    // All channels are checked before the slot is copied, so a bad later channel cannot leave
    // earlier ones applied. Automatic channels are skipped because their boxes are not used.
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelBoxes& channel = boxes.channels[static_cast<size_t>(c)];
        std::string reason;
        if (!channel.automatic && !ValidateChannelValues(channel, reason)) {
            platform::ExclamationBox(std::string(InvalidSettingsText) + "\r\n\r\n" + reason);
            return false;
        }
    }
    DataSet edited = DataSets(slot);
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelBoxes& channel = boxes.channels[static_cast<size_t>(c)];
        if (channel.automatic) {
            MContour::SetAutoContourValues(edited, c);
            continue;
        }
        const float factor = Channels(c).Factor;
        ChannelInfo& values = edited.Contours.ContourValue(c);
        values.Min = Internal(channel.min, factor);
        values.Max = Internal(channel.max, factor);
        // Min and Max must be set first, since the limit is worked out from them, with all three
        // in internal units.
        values.Step = LimitedStep(values.Min, values.Max, Internal(channel.step, factor));
    }
    {
        platform::HourglassPointer hourglass;
        // Contours the copy first: if this throws, the move below is not reached. The redraw
        // follows the move, so the slot already holds the new contours.
        Data::ContourDataSet(edited);
        DataSets(slot) = std::move(edited);
        OUTPUT::UpdatePlot(0, false);
    }
    return true;
}

void ResetToDefault(Boxes& boxes) {
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& channel = Channels(c);
        ChannelBoxes& shown = boxes.channels[static_cast<size_t>(c)];
        // Uses NumberText and not the channel's format, so the defaults are not rounded to the
        // display pattern before they can be saved again.
        shown.min = platform::NumberText(channel.Factor * channel.Min);
        shown.max = platform::NumberText(channel.Factor * channel.Max);
        shown.step = platform::NumberText(channel.Factor * channel.Step);
    }
}

void SaveAsDefault(const Boxes& boxes) {
    try {
        for (int c = 1; c <= NumChannels; ++c) {
            const ChannelBoxes& shown = boxes.channels[static_cast<size_t>(c)];
            ChannelInfo& channel = Channels(c);
            const float factor = channel.Factor;
            // All three boxes are converted before the first assignment, so a failure in one
            // leaves this channel's defaults as they were and not half replaced.
            const float min = Internal(shown.min, factor);
            const float max = Internal(shown.max, factor);
            const float step = Internal(shown.step, factor);
            channel.Min = min;
            channel.Max = max;
            channel.Step = step;
        }
    } catch (const std::exception&) {
        // As designed: the channels before the failing one keep their new defaults.
    }
}

}  // namespace ContourValues
