#pragma once

// The rules of the options dialog that need no widgets: what its boxes show for the stored settings, the
// texts of its messages, and ApplyOptions, which stores what the dialog's controls hold.

#include <array>
#include <exception>
#include <functional>
#include <string>

#include "engine/GLOBALS.h"

namespace Options {

constexpr const char* LoadErrorText = "An error occurred trying to display the Options dialog.";
constexpr const char* ApplyErrorText = "An error occurred trying to apply settings.";
// A normalisation of 0 or less would make every force 0; it is refused and the old value kept.
constexpr const char* VnormRefusedText = "The normalisation speed must be a number greater than 0.";
constexpr const char* RefAreaRefusedText = "The reference area must be a number greater than 0.";

// The runtime error number of a failure: the platform error's own, 7 for memory, 5 for anything else.
int ErrorNumberOf(const std::exception& error);
// A step's failure message: the sentence, a carriage return, "Error was: " and the error number.
std::string StepErrorText(const char* sentence, const std::exception& error);
// Runs one step of the opening or the apply; a failure shows its message with the exclamation icon and the
// next step runs.
void RunStep(const char* sentence, const std::function<void()>& step);

// The factor a speed option's click shows the stored Vnorm (m/s) with: 3.6 for "kph", 2.2369 for "mph" (not
// the unit table's 2.2369418), 1 for "m/s".
double SpeedOptionFactor(const std::string& speedUnitName);
// txtVnorm when a speed option is clicked: the stored Vnorm in that option's unit, SpeedUnit.Format.
std::string SpeedBoxText(const std::string& speedUnitName);
// txtVnorm as the dialog opens: the stored Vnorm x SpeedUnit.Factor, SpeedUnit.Format.
std::string OpeningSpeedBoxText();
// txtRefarea: the stored RefArea, "0.00".
std::string RefAreaBoxText();
// txtTemperature: the stored temperature (C) in the stored temperature unit, NumberText; "C" for any unit
// name but "F".
std::string TemperatureBoxText();

// What the dialog's controls hold when it applies.
struct OptionsEntries {
    // Tab "Plot": a check box counts only when ticked (a grayed one is unticked).
    bool AutoCopy = false;
    bool AutoScale = false;
    bool MapStatus = false;
    bool NodeStatus = false;
    bool GridStatus = false;
    bool NodeValueStatus = false;
    bool ContourValueStatus = false;
    bool ThickLines = false;
    bool Slice = false;
    std::string FontSize;
    std::array<int32_t, NumChannels + 1> ChannelColours{};  // 1 To 7, 0x00BBGGRR
    int32_t PlotBackColour = 0;                             // the colour panel's back colour
    int32_t PlotForeColour = 0;                             // "Plot Forecolour"'s text colour
    // Tab "Units": the unit name of the selected option of each group, "" when none is selected.
    std::string SpeedUnit;
    std::string ForceUnit;
    std::string DispUnit;
    std::string TemperatureUnit;
    std::string Vnorm;    // in the unit of the selected speed option
    std::string RefArea;  // m^2
    // Tab "Air Density".
    std::string Temperature;  // in the temperature unit stored before the apply
    std::string Elevation;
    std::string Pressure;
    std::string Density;  // the density label's caption
};

// Stores the entries in their order: flags and font size; colours; the atmosphere (the density used is
// the label's, and a label without a density keeps AirDensity); the channel table; the unit names; the
// channel table; Vnorm and RefArea (each refused with its message when not a number greater than 0);
// the channel table; the redraw of the current plot; `savePosition`. A step that fails shows the apply
// error and the next one runs.
void ApplyOptions(const OptionsEntries& entries, const std::function<void()>& savePosition);

}  // namespace Options
