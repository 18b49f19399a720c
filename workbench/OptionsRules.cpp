/*
 * Turns the stored settings into the texts the dialog's boxes show, and writes a full set of
 * entries back into the shared engine settings, channel and unit records. The apply is a chain of
 * steps run through RunStep, so an exception ends its own step and the later ones still run. The
 * order matters: the typed temperature is read before the unit names change, and the typed speed
 * after the new names have been turned into factors. The channel table is rebuilt after each group
 * of inputs it depends on, and the redraw comes after the last rebuild.
 */
#include "workbench/OptionsRules.h"

#include <cmath>
#include <limits>
#include <new>
#include <optional>

#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/Atmosphere.h"
#include "workbench/OUTPUT.h"

namespace Options {

namespace {

constexpr int OutOfMemory = 7;
constexpr int InvalidProcedureCall = 5;

// A positive, finite 32-bit number, or none.
std::optional<float> PositiveSingle(double value) {
    // The comparison is negated so that NaN, for which every comparison is false, is turned away
    // along with zero and negatives; infinity fails the upper limit.
    if (!(value > 0) || value > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    const auto single = static_cast<float>(value);
    // Tested again after narrowing: a double such as 1e-50 is greater than 0 but becomes 0 as a
    // float.
    return single > 0 ? std::optional<float>(single) : std::nullopt;
}

void Refuse(const char* text) {
    platform::MsgBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
}

}  // namespace

int ErrorNumberOf(const std::exception& error) {
    if (const auto* raised = dynamic_cast<const platform::Error*>(&error)) {
        return raised->number;
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return OutOfMemory;
    }
    return InvalidProcedureCall;
}

std::string StepErrorText(const char* sentence, const std::exception& error) {
    return std::string(sentence) + "\rError was: " + platform::LocaleNumberText(double(ErrorNumberOf(error)));
}

// Nothing is rolled back: what the step stored before it threw stays stored. An exception not
// derived from std::exception passes through to the caller.
void RunStep(const char* sentence, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        platform::MsgBox(StepErrorText(sentence, error), platform::MessageButtons::Ok,
                         platform::MessageIcon::Exclamation);
    }
}

double SpeedOptionFactor(const std::string& speedUnitName) {
    if (speedUnitName == "kph") {
        return 3.6;
    }
    if (speedUnitName == "mph") {
        return 2.2369;
    }
    return 1;
}

std::string SpeedBoxText(const std::string& speedUnitName) {
    // Multiplied in double before formatting: a stored 50 m/s shown for "kph" is 50 x 3.6 = 180.
    return platform::PatternText(double(Settings.Normalisation.Vnorm) * SpeedOptionFactor(speedUnitName),
                                 SpeedUnit.Format);
}

std::string OpeningSpeedBoxText() {
    return platform::PatternText(double(Settings.Normalisation.Vnorm) * double(SpeedUnit.Factor),
                                 SpeedUnit.Format);
}

std::string RefAreaBoxText() {
    return platform::PatternText(Settings.Normalisation.RefArea, "0.00");
}

std::string TemperatureBoxText() {
    const float temperature = Settings.Atmosphere.Temperature;
    if (TemperatureUnit.Name == "F") {
        return platform::NumberText(Atmosphere::CentigradeToFahrenheit(temperature));
    }
    return platform::NumberText(temperature);
}

void ApplyOptions(const OptionsEntries& entries, const std::function<void()>& savePosition) {
    const auto step = [](const std::function<void()>& run) { RunStep(ApplyErrorText, run); };
    PlotSettingsInfo& plot = Settings.PlotSettings;
    AtmosphereInfo& atmosphere = Settings.Atmosphere;

    step([&] {
        plot.AutoCopy = entries.AutoCopy;
        plot.AutoScale = entries.AutoScale;
        plot.MapStatus = entries.MapStatus;
        plot.NodeStatus = entries.NodeStatus;
        plot.GridStatus = entries.GridStatus;
        plot.NodeValueStatus = entries.NodeValueStatus;
        plot.ContourValueStatus = entries.ContourValueStatus;
        plot.ThickLines = entries.ThickLines;
        plot.Slice = entries.Slice;
        // A 16-bit size, rounded halves to even.
        const double size = std::nearbyint(platform::LeadingNumber(entries.FontSize));
        // Also true for NaN. The test comes after rounding, so 32767.5 has become 32768 and
        // raises; the flags above are stored by then, and the font size keeps its old value.
        if (!(size >= -32768 && size <= 32767)) {
            platform::Raise(platform::ErrorNumber::Overflow, "frmOptions.ApplyOptions");
        }
        plot.ContourValueFontSize = static_cast<int32_t>(size);
    });
    step([&] {
        for (int c = 1; c <= NumChannels; ++c) {
            Channels(c).Colour = entries.ChannelColours[static_cast<size_t>(c)];
        }
        plot.PlotBackColour = entries.PlotBackColour;
        plot.PlotForeColour = entries.PlotForeColour;
    });
    step([&] {
        // The box is in the unit it was shown in: the one stored before this apply.
        const double typed = platform::LeadingNumber(entries.Temperature);
        // With any other unit name the stored temperature stays as it was, while elevation and
        // pressure are still taken.
        if (TemperatureUnit.Name == "C") {
            atmosphere.Temperature = platform::ToSingle(typed);
        } else if (TemperatureUnit.Name == "F") {
            atmosphere.Temperature =
                platform::ToSingle(Atmosphere::CentigradeOfBox(entries.Temperature, "F"));
        }
        atmosphere.Elevation = platform::ToSingle(platform::LeadingNumber(entries.Elevation));
        atmosphere.Pressure = platform::ToSingle(platform::LeadingNumber(entries.Pressure));
        // The density shown, rounded as shown; none shown keeps the density in use.
        if (const std::optional<float> density = Atmosphere::DensityOfLabel(entries.Density)) {
            atmosphere.AirDensity = *density;
        }
    });
    step([] { OUTPUT::InitialiseChannels(); });
    step([&] {
        const auto take = [](const std::string& selected, ChannelInfo& unit) {
            // No option selected in a group leaves that unit's name unchanged.
            if (!selected.empty()) {
                unit.Name = selected;
            }
        };
        take(entries.SpeedUnit, SpeedUnit);
        take(entries.ForceUnit, ForceUnit);
        take(entries.DispUnit, DispUnit);
        take(entries.TemperatureUnit, TemperatureUnit);
    });
    // Must run before Vnorm is read, because until then SpeedUnit.Factor still belongs to the
    // previous unit. With a new factor of 3.6 a typed 180 is stored as 50; with a factor of 1 left
    // over it would be stored as 180.
    step([] { OUTPUT::InitialiseChannels(); });
    step([&] {
        // The box is in the newly chosen speed unit.
        const double vnorm = platform::Divide(platform::LeadingNumber(entries.Vnorm), SpeedUnit.Factor);
        if (const std::optional<float> accepted = PositiveSingle(vnorm)) {
            Settings.Normalisation.Vnorm = *accepted;
        } else {
            Refuse(VnormRefusedText);
        }
    });
    step([&] {
        if (const std::optional<float> accepted = PositiveSingle(platform::LeadingNumber(entries.RefArea))) {
            Settings.Normalisation.RefArea = *accepted;
        } else {
            Refuse(RefAreaRefusedText);
        }
    });
    // The force factors depend on Vnorm and RefArea, so they are worked out again here; otherwise
    // the redraw would use factors for the old values.
    step([] { OUTPUT::InitialiseChannels(); });
    step([] { OUTPUT::UpdatePlot(0, false); });
    // Runs even when earlier steps failed. An empty function throws std::bad_function_call, which
    // is shown as error 5.
    step(savePosition);
}

}  // namespace Options
