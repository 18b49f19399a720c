// The options dialog's apply and the boxes it opens with, on the shared records, without widgets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "workbench/Atmosphere.h"
#include "workbench/OUTPUT.h"
#include "workbench/OptionsRules.h"

namespace {

using Options::OptionsEntries;

// The program's defaults: kg at 67 m/s shown in mph, 1 m^2, 15 C and 1015 mbar.
void DefaultSettings() {
    // The order matters: the channel table gets its bounds before the loop writes colours into it,
    // and InitialiseChannels runs last, with the units, normalisation and atmosphere already in
    // place.
    ResetGlobals();
    Channels.ReDim(0, NumChannels);
    ForceUnit.Name = "kg";
    SpeedUnit.Name = "mph";
    TemperatureUnit.Name = "C";
    DispUnit.Name = "mm";
    Settings.Normalisation.Vnorm = 67;
    Settings.Normalisation.RefArea = 1;
    Settings.Atmosphere = {15, 0, 1015, 1.225f};
    for (int c = 1; c <= NumChannels; ++c) {
        // Each channel gets a colour of its own, channel 4 for instance 0x040404, so a test that
        // changes one channel can tell that its neighbour kept the old colour.
        Channels(c).Colour = 0x010101 * c;
    }
    OUTPUT::InitialiseChannels();
}

// What the dialog holds when opened on the settings and applied untouched.
OptionsEntries AsStored() {
    // The unit names and the speed, area and temperature boxes come from the current globals, but
    // elevation, pressure and density are fixed texts that match DefaultSettings and do not follow
    // a later change of Settings.Atmosphere.
    OptionsEntries entries;
    const PlotSettingsInfo& plot = Settings.PlotSettings;
    entries.GridStatus = plot.GridStatus;
    entries.ContourValueStatus = plot.ContourValueStatus;
    entries.FontSize = std::to_string(plot.ContourValueFontSize);
    for (int c = 1; c <= NumChannels; ++c) {
        entries.ChannelColours[static_cast<size_t>(c)] = Channels(c).Colour;
    }
    entries.PlotBackColour = plot.PlotBackColour;
    entries.PlotForeColour = plot.PlotForeColour;
    entries.SpeedUnit = SpeedUnit.Name;
    entries.ForceUnit = ForceUnit.Name;
    entries.DispUnit = DispUnit.Name;
    entries.TemperatureUnit = TemperatureUnit.Name;
    // The box holds a rounded speed, so applying it untouched does not give back exactly 67: 67
    // m/s shows as 150 mph, and 150 / 2.2369418 stores about 67.06.
    entries.Vnorm = Options::SpeedBoxText(SpeedUnit.Name);
    entries.RefArea = Options::RefAreaBoxText();
    entries.Temperature = Options::TemperatureBoxText();
    entries.Elevation = "0";
    entries.Pressure = "1015";
    entries.Density = "1.225";
    return entries;
}

class ApplyOptions_ : public testing::Test {
  protected:
    void SetUp() override { DefaultSettings(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : ui.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    platform::RecordingUserInterface ui;
    // Built from ui, so it has to be declared after it: members are constructed in order of
    // declaration and destroyed in reverse, which keeps ui alive as long as scopedUi.
    platform::ScopedUserInterface scopedUi{ui};
};

TEST_F(ApplyOptions_, SpeedBoxesShowTheStoredSpeedWithEachOptionsOwnFactor) {
    EXPECT_EQ(Options::SpeedBoxText("kph"), "241");
    EXPECT_EQ(Options::SpeedBoxText("mph"), "150");  // 67 x 2.2369 = 149.87
    EXPECT_EQ(Options::SpeedBoxText("m/s"), "67");
    EXPECT_EQ(Options::SpeedOptionFactor("mph"), 2.2369);
    // Opening uses the unit table's factor, 2.2369418.
    Settings.Normalisation.Vnorm = 100;
    // 100 m/s gives 224 with either factor (223.69), so this speed cannot tell the two functions
    // apart; the one below lies where they round differently.
    EXPECT_EQ(Options::SpeedBoxText("mph"), "224");
    EXPECT_EQ(Options::OpeningSpeedBoxText(), "224");
    Settings.Normalisation.Vnorm = 0.22352f;  // 0.49999 mph with 2.2369, 0.50000 with 2.2369418
    EXPECT_EQ(Options::SpeedBoxText("mph"), "0");
    EXPECT_EQ(Options::OpeningSpeedBoxText(), "1");
    Settings.Normalisation.RefArea = 1.5f;
    EXPECT_EQ(Options::RefAreaBoxText(), "1.50");
}

TEST_F(ApplyOptions_, TheTemperatureBoxIsInTheStoredUnit) {
    Settings.Atmosphere.Temperature = 15.3f;
    EXPECT_EQ(Options::TemperatureBoxText(), "15.3");
    TemperatureUnit.Name = "F";
    // The stored 32-bit 15.3 is really 15.30000019; converted in double precision, x 1.8 + 32, the
    // excess shows up in the 15 significant digits of the text.
    EXPECT_EQ(Options::TemperatureBoxText(), "59.5400003433228");
    Settings.Atmosphere.Temperature = 15;
    EXPECT_EQ(Options::TemperatureBoxText(), "59");
}

// The number in the box is read in the unit being chosen, not the one in use: 241 kph gives 241 /
// 3.6 = 66.94 m/s although mph was stored. In m/s the number is stored as typed.
TEST_F(ApplyOptions_, StoresTheNormalisationThroughTheNewSpeedUnitsFactor) {
    const struct {
        const char* unit;
        const char* box;
        float vnorm;
    } cases[] = {
        {"kph", "241", static_cast<float>(241 / 3.6)},
        {"mph", "150", static_cast<float>(150 / double(2.2369418f))},
        {"m/s", "55.5", 55.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // SetUp runs once for the whole test, so each case restores the defaults itself; otherwise
        // it would start from the units the case before it applied.
        DefaultSettings();
        OptionsEntries entries = AsStored();
        entries.SpeedUnit = c.unit;
        entries.Vnorm = c.box;
        Options::ApplyOptions(entries, [] {});
        EXPECT_EQ(SpeedUnit.Name, c.unit);
        EXPECT_FLOAT_EQ(Settings.Normalisation.Vnorm, c.vnorm);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(ApplyOptions_, TheFinalChannelTableUsesTheNewUnitsNormalisationAndTheDensityShown) {
    OptionsEntries entries = AsStored();
    entries.ForceUnit = "lbs";
    entries.SpeedUnit = "kph";
    entries.Vnorm = "180";
    entries.RefArea = "1.5";
    entries.Temperature = "20";
    entries.Pressure = "1013";
    entries.Density = "1.202";
    Options::ApplyOptions(entries, [] {});
    ASSERT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.202f);  // the label's, not 1.20151
    EXPECT_EQ(Settings.Atmosphere.Temperature, 20);
    EXPECT_EQ(Settings.Atmosphere.Pressure, 1013);
    // Taken from the stored 32-bit value rather than written as 50, so that the exact comparison
    // of the factor below holds. In numbers: 180 / 3.6 = 50, 50 x 50 x 0.601 x 1.5 = 2253.75, and
    // x 0.2247319 about 506.49.
    const double vnorm = Settings.Normalisation.Vnorm;
    EXPECT_FLOAT_EQ(static_cast<float>(vnorm), 50);
    const float q = static_cast<float>(vnorm * vnorm * (double(1.202f) * 0.5) * 1.5);
    EXPECT_EQ(ForceUnit.Factor, static_cast<float>(double(q) * 0.2247319));
    EXPECT_EQ(Channels(1).Factor, ForceUnit.Factor);
    EXPECT_EQ(Channels(1).Units, "lbs");
    EXPECT_EQ(SpeedUnit.Factor, 3.6f);
}

// Speed and area are judged separately: a refused one keeps its old value (67 or 1) while the
// other is stored. 1e39 does not fit a 32-bit float and 1e-50 becomes 0 in one, so both are
// refused like a typed 0. With both refused, the speed's message comes first.
TEST_F(ApplyOptions_, ANormalisationOfZeroOrLessIsRefusedNamingTheFieldAndTheRestIsApplied) {
    const struct {
        const char* vnorm;
        const char* refArea;
        bool vnormRefused;
        bool refAreaRefused;
    } cases[] = {
        {"0", "2", true, false},  {"-5", "2", true, false},   {"fast", "2", true, false},
        {"80", "0", false, true}, {"80", "", false, true},    {"80", "-1", false, true},
        {"0", "0", true, true},   {"1e39", "2", true, false}, {"80", "1e-50", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vnorm) + " / " + c.refArea);
        DefaultSettings();
        ui.messages.clear();
        OptionsEntries entries = AsStored();
        // In m/s the box number is the stored number, so an accepted 80 can be compared exactly.
        entries.SpeedUnit = "m/s";
        entries.ForceUnit = "N";
        entries.Vnorm = c.vnorm;
        entries.RefArea = c.refArea;
        bool saved = false;
        Options::ApplyOptions(entries, [&] { saved = true; });

        std::vector<std::string> expected;
        if (c.vnormRefused) {
            expected.push_back(Options::VnormRefusedText);
        }
        if (c.refAreaRefused) {
            expected.push_back(Options::RefAreaRefusedText);
        }
        EXPECT_EQ(Texts(), expected);
        for (const auto& message : ui.messages) {
            EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        }
        EXPECT_EQ(Settings.Normalisation.Vnorm, c.vnormRefused ? 67.0f : 80.0f);
        EXPECT_EQ(Settings.Normalisation.RefArea, c.refAreaRefused ? 1.0f : 2.0f);
        // The rest went on: the new units are in the channel table, and the position was saved.
        EXPECT_EQ(Channels(1).Units, "N");
        EXPECT_GT(ForceUnit.Factor, 0);
        EXPECT_TRUE(saved);
    }
}

// The label's text for no density is not an error: the apply raises no message, leaves 1.225 in
// place and still stores the temperature.
TEST_F(ApplyOptions_, ALabelWithoutADensityKeepsTheDensityInUse) {
    OptionsEntries entries = AsStored();
    entries.Temperature = "-273";
    entries.Density = Atmosphere::NoDensityText;
    Options::ApplyOptions(entries, [] {});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
    EXPECT_EQ(Settings.Atmosphere.Temperature, -273);
}

// The box was filled in the old unit, so a newly chosen unit must not change how it is read. With
// F stored, 50 becomes (50 - 32) / 1.8 = 10 C even though C is chosen; with C stored, 20 stays 20
// although F is chosen.
TEST_F(ApplyOptions_, TheTemperatureBoxIsConvertedWithTheUnitStoredBeforeTheApply) {
    const struct {
        const char* storedUnit;
        const char* chosenUnit;
        const char* box;
        float temperature;
    } cases[] = {
        {"F", "F", "68", 20},      {"C", "F", "20", 20}, {"F", "C", "50", 10},
        {"C", "C", "-5.5", -5.5f}, {"K", "C", "99", 15},  // a unit of neither scale leaves the temperature
                                                          // alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storedUnit) + " to " + c.chosenUnit);
        DefaultSettings();
        TemperatureUnit.Name = c.storedUnit;
        OptionsEntries entries = AsStored();
        entries.TemperatureUnit = c.chosenUnit;
        entries.Temperature = c.box;
        Options::ApplyOptions(entries, [] {});
        EXPECT_FLOAT_EQ(Settings.Atmosphere.Temperature, c.temperature);
        EXPECT_EQ(TemperatureUnit.Name, c.chosenUnit);
    }
}

TEST_F(ApplyOptions_, FlagsFontSizeColoursAndUnitGroupsWithoutASelection) {
    OptionsEntries entries = AsStored();
    entries.MapStatus = true;
    entries.GridStatus = false;
    entries.AutoCopy = true;
    entries.Slice = true;
    entries.FontSize = "7.5";
    entries.ChannelColours[3] = 0x123456;
    entries.PlotBackColour = 0xFF0000;
    entries.PlotForeColour = 0x00FFFF;
    entries.SpeedUnit = "";
    entries.ForceUnit = "";
    entries.DispUnit = "in";
    entries.TemperatureUnit = "";
    Options::ApplyOptions(entries, [] {});
    const PlotSettingsInfo& plot = Settings.PlotSettings;
    EXPECT_TRUE(plot.MapStatus);
    EXPECT_FALSE(plot.GridStatus);
    EXPECT_TRUE(plot.AutoCopy);
    EXPECT_TRUE(plot.Slice);
    EXPECT_EQ(plot.ContourValueFontSize, 8);  // halves to even
    EXPECT_EQ(Channels(3).Colour, 0x123456);
    EXPECT_EQ(Channels(4).Colour, 0x040404);
    EXPECT_EQ(plot.PlotBackColour, 0xFF0000);
    EXPECT_EQ(plot.PlotForeColour, 0x00FFFF);
    EXPECT_EQ(SpeedUnit.Name, "mph");
    EXPECT_EQ(ForceUnit.Name, "kg");
    EXPECT_EQ(TemperatureUnit.Name, "C");
    EXPECT_EQ(DispUnit.Name, "in");
    EXPECT_EQ(DispUnit.Factor, 0.03937001f);

    // 7.5 gives 8 by plain rounding up as well; only 6.5 giving 6 and not 7 shows that halves go
    // to the even number.
    entries.FontSize = "6.5";
    Options::ApplyOptions(entries, [] {});
    EXPECT_EQ(plot.ContourValueFontSize, 6);
}

// The apply works in steps that fail on their own. The font size and the temperature each overflow
// with error 6, hence two equal messages; pressure comes after temperature in its step and stays
// 1015, while the back colour, the force unit and the save still go through.
TEST_F(ApplyOptions_, AFailingStepIsReportedWithItsNumberAndTheNextStepsRun) {
    OptionsEntries entries = AsStored();
    entries.FontSize = "99999";  // beyond 16 bits
    entries.PlotBackColour = 0x00FF00;
    entries.Temperature = "1e39";  // beyond 32 bits: the rest of the atmosphere step is abandoned
    entries.Pressure = "990";
    entries.ForceUnit = "N";
    int saves = 0;
    Options::ApplyOptions(entries, [&] { ++saves; });
    const std::string overflow = std::string(Options::ApplyErrorText) + "\rError was: 6";
    EXPECT_EQ(Texts(), (std::vector<std::string>{overflow, overflow}));
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(Settings.PlotSettings.ContourValueFontSize, 0);
    EXPECT_EQ(Settings.PlotSettings.PlotBackColour, 0x00FF00);
    EXPECT_EQ(Settings.Atmosphere.Pressure, 1015);
    EXPECT_EQ(ForceUnit.Name, "N");
    EXPECT_EQ(saves, 1);

    ui.messages.clear();
    // An error thrown by the caller's save function is caught and reported like that of any other
    // step; it does not leave ApplyOptions.
    Options::ApplyOptions(AsStored(), [] { throw platform::Error(75, "", "Path/File access error"); });
    EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(Options::ApplyErrorText) + "\rError was: 75"}));
}

}  // namespace
