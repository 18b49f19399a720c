/*
 * Sets up the application's global state at start-up and moves the settings between the global
 * variables and the settings store. InitialiseApplication sizes the channel table and sets
 * defaults first, because ReadSettings draws on both, then derives the air density and selects the
 * first dataset. ReadSettings passes over a value that fails and goes on, while WriteSettings lets
 * a failure out to its caller. The two have to agree on sections and keys, and SettingsWereRead
 * tells the main window whether writing back is allowed.
 */
#include "workbench/MMain.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"
#include "workbench/Atmosphere.h"
#include "workbench/OUTPUT.h"
#include "workbench/SERVICES.h"
#include "workbench/frmContour.h"
#include "workbench/frmOptions.h"

namespace {

// Sections of the layouts before "v2"; the store's case blindness makes "ATMOSPHERE" take "Atmosphere" too.
constexpr const char* OldLayoutSections[] = {"ATMOSPHERE", "DISPLAY PREFERENCES", "GENERAL", "UNITS",
                                             "WINDOW"};
// A store holding any other text here, or none, loses the sections listed above at the next
// ReadSettings. Since that includes sections still in use, changing this text resets their values
// to the defaults.
constexpr const char* CurrentLayout = "v2";

// A stored value, or nothing when the key (or its section) does not exist and the default applies.
std::optional<std::string> Stored(const char* section, const std::string& key) {
    return platform::LookUpSetting(ApplicationTitle, section, key);
}

void ReadText(const char* section, const char* key, const std::string& defaultValue, std::string& variable) {
    // Unlike the number readers below, a failure leaves the variable with the value it had.
    platform::PassOver(
        [&] { variable = platform::GetSetting(ApplicationTitle, section, key, defaultValue); });
}

// A stored number that cannot be read takes the default, so that writing the settings back at exit does not
// replace the user's value by a zero.
void ReadSingle(const char* section, const std::string& key, float defaultValue, float& variable) {
    // Set before the attempt, so that a conversion that throws half-way leaves the default behind.
    variable = defaultValue;
    platform::PassOver([&] {
        const auto text = Stored(section, key);
        variable = text ? platform::StoredSingle(*text) : defaultValue;
    });
}

void ReadWhole(const char* section, const std::string& key, int32_t defaultValue, int32_t& variable) {
    variable = defaultValue;
    platform::PassOver([&] {
        const auto text = Stored(section, key);
        variable = text ? platform::StoredWholeNumber(*text) : defaultValue;
    });
}

void ReadFlag(const char* section, const char* key, bool defaultValue, bool& variable) {
    // No default is set beforehand: a stored flag that cannot be read keeps the variable's earlier
    // value. InitialiseApplication presets most of the plot flags for this case.
    platform::PassOver([&] {
        const auto text = Stored(section, key);
        variable = text ? platform::StoredFlag(*text) : defaultValue;
    });
}

// "Channel 1", "Min  1": the prefix, then the channel number with the blank that a number >= 0 is written
// with in keys.
std::string ChannelKey(const std::string& prefix, int channel) {
    return prefix + " " + std::to_string(channel);
}

void Save(const char* section, const std::string& key, const std::string& value) {
    platform::SaveSetting(ApplicationTitle, section, key, value);
}
void SaveSingle(const char* section, const std::string& key, float value) {
    Save(section, key, platform::SingleText(value));
}
void SaveWhole(const char* section, const std::string& key, int32_t value) {
    Save(section, key, std::to_string(value));
}
void SaveFlag(const char* section, const char* key, bool value) {
    Save(section, key, platform::FlagText(value));
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    // On Linux this link names the running executable, so the result does not depend on where the
    // program was started from. If the link cannot be read, the working folder takes its place.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error).string() : program.parent_path().string();
}

void ReadSettings() {
    platform::PassOver([] {
        // Old sections go before the first value is read; otherwise their contents would be taken
        // for current ones. WriteSettings stores the new version text, so until it has run once,
        // each start deletes them again.
        if (platform::GetSetting(ApplicationTitle, "GENERAL", "Setting version", "") != CurrentLayout) {
            for (const char* section : OldLayoutSections) {
                // Each deletion is passed over separately, so one that fails does not keep the
                // rest from being tried.
                platform::PassOver([&] { platform::DeleteSetting(ApplicationTitle, section); });
            }
        }
    });

    ReadText("GENERAL", "DataPath", ProgramFolder() + "/data", Settings.Paths.DataPath);
    ReadSingle("GENERAL", "DefaultTriangulationFactor", 0.1f, Settings.DefaultTriangulationFactor);

    ReadText("UNITS", "Force", "kg", ForceUnit.Name);
    ReadText("UNITS", "Speed", "mph", SpeedUnit.Name);
    ReadText("UNITS", "Temperature", "C", TemperatureUnit.Name);
    ReadText("UNITS", "Disp", "mm", DispUnit.Name);
    ReadSingle("UNITS", "Vnorm", 67, Settings.Normalisation.Vnorm);
    ReadSingle("UNITS", "RefArea", 1, Settings.Normalisation.RefArea);

    PlotSettingsInfo& plot = Settings.PlotSettings;
    ReadFlag("PlotSettings", "AutoCopy", false, plot.AutoCopy);
    ReadFlag("PlotSettings", "AutoScale", false, plot.AutoScale);
    ReadFlag("PlotSettings", "MapStatus", false, plot.MapStatus);
    ReadFlag("PlotSettings", "NodeStatus", false, plot.NodeStatus);
    ReadFlag("PlotSettings", "GridStatus", true, plot.GridStatus);
    ReadFlag("PlotSettings", "NodeValueStatus", false, plot.NodeValueStatus);
    ReadFlag("PlotSettings", "ContourValueStatus", true, plot.ContourValueStatus);
    ReadFlag("PlotSettings", "ThickLines", false, plot.ThickLines);
    ReadFlag("PlotSettings", "Slice", false, plot.Slice);
    ReadWhole("PlotSettings", "CurrentPlotType", 11, plot.CurrentPlotType);
    ReadWhole("PlotSettings", "ContourValueFontSize", 6, plot.ContourValueFontSize);

    // Stays 0 if even the default count cannot be had, and the colour loop then does nothing.
    int32_t colourCount = 0;
    platform::PassOver(
        [&] { ReadWhole("PlotSettings", "NumberOfColours", Channels.UpperBound(), colourCount); });
    // Reads beyond the channel table fail and are skipped, so the loop stops at the table's end: a stored
    // count of two thousand million would otherwise keep start-up busy for hours.
    int32_t lastColour = colourCount;
    platform::PassOver([&] { lastColour = std::min(colourCount, Channels.UpperBound()); });
    // A stored count of 3 reads the colours of channels 1 to 3 and leaves those of higher channels
    // untouched; a count below 1 reads none.
    for (int n = 1; n <= lastColour; ++n) {
        platform::PassOver([&] {
            ChannelInfo& channel = Channels(n);
            // The default comes from the channel itself, so DefaultColour has to be filled in
            // before ReadSettings runs.
            ReadWhole("PlotSettings", ChannelKey("Channel", n), channel.DefaultColour, channel.Colour);
        });
    }
    ReadWhole("PlotSettings", "PlotBackColour", 0xFFFFFF, plot.PlotBackColour);
    ReadWhole("PlotSettings", "PlotForeColour", 0, plot.PlotForeColour);
    ReadWhole("PlotSettings", "NumAutoLines", 10, NumAutoLines);

    for (int n = 1; n <= NumChannels; ++n) {
        platform::PassOver([&] {
            ChannelInfo& channel = Channels(n);
            // These prefixes end in a blank and ChannelKey adds another, so the key is "Min  1"
            // with two. WriteSettings uses the same prefixes; a change on one side only would
            // bring back the default at every start.
            ReadSingle("Contours", ChannelKey("Min ", n), 0, channel.Min);
            ReadSingle("Contours", ChannelKey("Max ", n), 5, channel.Max);
            ReadSingle("Contours", ChannelKey("IsoStep ", n), 0.5f, channel.Step);
        });
    }

    ReadSingle("Atmosphere", "Temperature", 15, Settings.Atmosphere.Temperature);
    ReadSingle("Atmosphere", "Elevation", 0, Settings.Atmosphere.Elevation);
    ReadSingle("Atmosphere", "Pressure", 1015, Settings.Atmosphere.Pressure);

    ReadSingle("Extension", "ExtendToFRH", 30, Settings.Extension.ExtendToFRH);
    ReadSingle("Extension", "ExtendToRRH", 60, Settings.Extension.ExtendToRRH);
    ReadSingle("Extension", "ExtensionStep", 5, Settings.Extension.ExtensionStep);
}

// Nothing here is passed over: an exception ends the writing, the values not yet reached stay as
// they were stored, and frmContour::closeEvent reports the reason.
void WriteSettings() {
    // Marks the store as current, so the next ReadSettings keeps the sections written below.
    Save("GENERAL", "Setting version", CurrentLayout);
    Save("GENERAL", "INIFileInitialised", "-1");
    Save("GENERAL", "DataPath", Settings.Paths.DataPath);
    SaveSingle("GENERAL", "DefaultTriangulationFactor", Settings.DefaultTriangulationFactor);

    Save("UNITS", "Force", ForceUnit.Name);
    Save("UNITS", "Speed", SpeedUnit.Name);
    Save("UNITS", "Disp", DispUnit.Name);
    SaveSingle("UNITS", "Vnorm", Settings.Normalisation.Vnorm);
    SaveSingle("UNITS", "RefArea", Settings.Normalisation.RefArea);
    Save("UNITS", "Temperature", TemperatureUnit.Name);

    const PlotSettingsInfo& plot = Settings.PlotSettings;
    SaveFlag("PlotSettings", "AutoCopy", plot.AutoCopy);
    SaveFlag("PlotSettings", "AutoScale", plot.AutoScale);
    SaveFlag("PlotSettings", "ContourValueStatus", plot.ContourValueStatus);
    SaveFlag("PlotSettings", "GridStatus", plot.GridStatus);
    SaveFlag("PlotSettings", "MapStatus", plot.MapStatus);
    SaveFlag("PlotSettings", "NodeStatus", plot.NodeStatus);
    SaveFlag("PlotSettings", "NodeValueStatus", plot.NodeValueStatus);
    SaveFlag("PlotSettings", "ThickLines", plot.ThickLines);
    SaveWhole("PlotSettings", "CurrentPlotType", plot.CurrentPlotType);
    SaveFlag("PlotSettings", "Slice", plot.Slice);
    SaveWhole("PlotSettings", "ContourValueFontSize", plot.ContourValueFontSize);
    // ReadSettings takes this number as its count of colours to read, so it has to match the loop
    // that follows.
    SaveWhole("PlotSettings", "NumberOfColours", Channels.UpperBound());
    for (int n = 1; n <= Channels.UpperBound(); ++n) {
        SaveWhole("PlotSettings", ChannelKey("Channel", n), Channels(n).Colour);
    }
    SaveWhole("PlotSettings", "PlotBackColour", plot.PlotBackColour);
    SaveWhole("PlotSettings", "PlotForeColour", plot.PlotForeColour);
    SaveWhole("PlotSettings", "NumAutoLines", NumAutoLines);

    for (int n = 1; n <= NumChannels; ++n) {
        SaveSingle("Contours", ChannelKey("Min ", n), Channels(n).Min);
        SaveSingle("Contours", ChannelKey("Max ", n), Channels(n).Max);
        SaveSingle("Contours", ChannelKey("IsoStep ", n), Channels(n).Step);
    }

    SaveSingle("Atmosphere", "Temperature", Settings.Atmosphere.Temperature);
    SaveSingle("Atmosphere", "Elevation", Settings.Atmosphere.Elevation);
    SaveSingle("Atmosphere", "Pressure", Settings.Atmosphere.Pressure);

    SaveSingle("Extension", "ExtendToFRH", Settings.Extension.ExtendToFRH);
    SaveSingle("Extension", "ExtendToRRH", Settings.Extension.ExtendToRRH);
    SaveSingle("Extension", "ExtensionStep", Settings.Extension.ExtensionStep);
}

namespace {
// False until ReadSettings has returned. Writing back before then would replace the user's stored
// settings with defaults or half-initialised values.
bool settingsRead = false;
}  // namespace

// frmContour::Form_Load passes over an exception from InitialiseApplication, so this is how it
// learns whether start-up got as far as the settings. Form_Unload writes them only if it did.
bool SettingsWereRead() {
    return settingsRead;
}

void InitialiseApplication(frmContour& window) {
    // Cleared first, so that a failure in any step before ReadSettings leaves it false.
    settingsRead = false;
    // Folders that cannot be made leave the settings in the store, which has a folder of its own: start-up
    // goes on without them.
    platform::PassOver([] { CreateUserFolders(); });
    Settings.VersionText = std::to_string(ProgramVersionMajor) + "." + std::to_string(ProgramVersionMinor);
    SetFileDialog(&window.cdgCommonDialog());
    MaxAutoLines = 20;
    NumAutoLines = 10;
    // Has to come before the channel loops and ReadSettings, which index this table and ask for
    // its upper bound. Index 0 exists, but the loops here start at 1.
    Channels.ReDim(0, NumChannels);

    PlotSettingsInfo& plot = Settings.PlotSettings;
    // Most of these are overwritten by ReadSettings; they remain where a stored flag cannot be
    // read.
    plot.MapStatus = false;
    plot.NodeStatus = false;
    plot.GridStatus = true;
    plot.NodeValueStatus = false;
    plot.ContourValueStatus = true;
    plot.ThickLines = false;
    plot.AutoScale = false;
    // 0x00BBGGRR: green, magenta, cyan, olive, red, blue, green.
    const int32_t defaultColours[NumChannels] = {0x00FF00, 0xFF00FF, 0xFFFF00, 0x008080,
                                                 0x0000FF, 0xFF0000, 0x00FF00};
    // Channels count from 1 and the array from 0, hence n - 1. ReadSettings below uses these
    // colours for channels with no stored one.
    for (int n = 1; n <= NumChannels; ++n) {
        Channels(n).DefaultColour = defaultColours[n - 1];
    }

    ReadSettings();
    // Set at once, not at the end: if a later step fails, the settings in memory are still the
    // user's and may be written at exit.
    settingsRead = true;
    OUTPUT::ShowPlotBox();

    // The density is the one the options dialog computes from the stored atmosphere and shows. A stored
    // atmosphere that gives none (-273 C) keeps the density as it was.
    {
        // The dialog is filled but not shown here, and it is gone again at the end of the block.
        // It needs the atmosphere that ReadSettings has just loaded.
        frmOptions options(&window);
        options.Form_Load();
        // The density is taken from the label's text, so calculations start with the figure as the
        // dialog displays it.
        if (const std::optional<float> density =
                Atmosphere::DensityOfLabel(options.labDensity()->text().toStdString())) {
            Settings.Atmosphere.AirDensity = *density;
        }
    }
    OUTPUT::DefineChannels();
    OUTPUT::InitialiseChannels();

    // The checked dataset entry and CurrentDataset have to name the same slot; both start at 1,
    // with slot 2 as the other one.
    window.mnuVDataset(1)->setChecked(true);
    window.mnuVViewType(1)->setChecked(true);
    CurrentDataset = 1;
    OtherDataset = 2;
}
