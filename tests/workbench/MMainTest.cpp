/*
 * Checks that the application settings survive the trip between global variables and the settings
 * store. Each test puts the globals at their start-up values, fills or damages the store, calls
 * ReadSettings and looks at the globals; several then call WriteSettings and look at the store
 * again. Because both the globals and the store outlast a test, the fixture resets both before
 * each one. Start-up values have to be set before ReadSettings, since an unreadable flag keeps
 * whatever its variable held.
 */
#include "workbench/MMain.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/GLOBALS.h"
#include "platform/SettingsStore.h"

namespace {

using platform::GetSetting;
using platform::SaveSetting;

// Store and Stored go through the same section and key calls as any user of the store, while
// StoreFile gives the raw bytes, so a test can check single values or the exact layout.
class Settings_ : public testing::Test {
  protected:
    void SetUp() override {
        RemoveSettingsStore();
        StartUpValuesBeforeSettings();
    }
    static void Store(const char* section, const std::string& key, const std::string& value) {
        SaveSetting(ApplicationTitle, section, key, value);
    }
    static std::string Stored(const char* section, const std::string& key) {
        return GetSetting(ApplicationTitle, section, key, "<none>");
    }
    static std::string StoreFile() { return ReadBytes(platform::SettingsFilePath(ApplicationTitle)); }
};

// The whole expected file in the order it is written, so a key that is added, lost, renamed or
// moved makes the comparison fail. Only the data path varies, with the program folder.
std::string DefaultStoreFile() {
    std::string contours;
    for (int n = 1; n <= 7; ++n) {
        const std::string number = std::to_string(n);
        // The contour keys have two blanks before the number, as in "Min  1"; a key with one blank
        // would be a different key.
        contours += "Min  " + number + "=0\nMax  " + number + "=5\nIsoStep  " + number + "=0.5\n";
    }
    return "[GENERAL]\nSetting version=v2\nINIFileInitialised=-1\nDataPath=" + ProgramFolder() +
           "/data\nDefaultTriangulationFactor=0.1\n\n"
           "[UNITS]\nForce=kg\nSpeed=mph\nDisp=mm\nVnorm=67\nRefArea=1\nTemperature=C\n\n"
           "[PlotSettings]\nAutoCopy=False\nAutoScale=False\nContourValueStatus=True\nGridStatus=True\n"
           "MapStatus=False\nNodeStatus=False\nNodeValueStatus=False\nThickLines=False\nCurrentPlotType=11\n"
           "Slice=False\nContourValueFontSize=6\nNumberOfColours=7\nChannel 1=65280\nChannel 2=16711935\n"
           "Channel 3=16776960\nChannel 4=32896\nChannel 5=255\nChannel 6=16711680\nChannel 7=65280\n"
           "PlotBackColour=16777215\nPlotForeColour=0\nNumAutoLines=10\n\n"
           "[Contours]\n" +
           contours +
           "\n[Atmosphere]\nTemperature=15\nElevation=0\nPressure=1015\n\n"
           "[Extension]\nExtendToFRH=30\nExtendToRRH=60\nExtensionStep=5\n\n";
}

TEST_F(Settings_, AFirstRunTakesEveryDefaultAndWritesEveryKey) {
    ReadSettings();
    EXPECT_EQ(Settings.Paths.DataPath, ProgramFolder() + "/data");
    // The expected value is a float literal because the setting is a float: 0.1 as a double is a
    // different number and would not compare equal.
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.1f);
    EXPECT_EQ(ForceUnit.Name, "kg");
    EXPECT_EQ(SpeedUnit.Name, "mph");
    EXPECT_EQ(TemperatureUnit.Name, "C");
    EXPECT_EQ(DispUnit.Name, "mm");
    EXPECT_EQ(Settings.Normalisation.Vnorm, 67);
    EXPECT_EQ(Settings.Normalisation.RefArea, 1);
    EXPECT_TRUE(Settings.PlotSettings.GridStatus);
    EXPECT_TRUE(Settings.PlotSettings.ContourValueStatus);
    EXPECT_FALSE(Settings.PlotSettings.AutoCopy);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
    EXPECT_EQ(Settings.PlotSettings.ContourValueFontSize, 6);
    EXPECT_EQ(Settings.PlotSettings.PlotBackColour, 0xFFFFFF);
    EXPECT_EQ(NumAutoLines, 10);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(Channels(n).Colour, Channels(n).DefaultColour) << n;
        EXPECT_EQ(Channels(n).Min, 0) << n;
        EXPECT_EQ(Channels(n).Max, 5) << n;
        EXPECT_EQ(Channels(n).Step, 0.5f) << n;
    }
    EXPECT_EQ(Settings.Atmosphere.Pressure, 1015);
    EXPECT_EQ(Settings.Extension.ExtendToRRH, 60);

    // The values came from an empty store, so the file written here can hold nothing but defaults.
    WriteSettings();
    EXPECT_EQ(StoreFile(), DefaultStoreFile());
}

TEST_F(Settings_, ASecondRunReadsBackWhatTheFirstWrote) {
    ReadSettings();
    // From here on the values differ from the defaults, so a key that is not written or not read
    // back shows up as a default below. The blank in the path checks that the text is not cut
    // there.
    Settings.Paths.DataPath = "/maps/run 5";
    Settings.DefaultTriangulationFactor = 0.25f;
    ForceUnit.Name = "N";
    DispUnit.Name = "in";
    Settings.Normalisation.Vnorm = 44.704f;
    Settings.PlotSettings.AutoCopy = true;
    Settings.PlotSettings.GridStatus = false;
    Settings.PlotSettings.Slice = true;
    Settings.PlotSettings.CurrentPlotType = 4;
    Settings.PlotSettings.PlotForeColour = 0x123456;
    Channels(3).Colour = 0xABCDEF;
    Channels(7).Step = 0.001f;
    Channels(2).Min = -1.5f;
    NumAutoLines = 17;
    Settings.Atmosphere.Elevation = 1234.5f;
    Settings.Extension.ExtensionStep = 2.5f;
    WriteSettings();
    const std::string firstRun = StoreFile();

    // Puts the globals back first; otherwise the values set above would still be there and the
    // checks would pass without any reading.
    StartUpValuesBeforeSettings();
    ReadSettings();
    EXPECT_EQ(Settings.Paths.DataPath, "/maps/run 5");
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.25f);
    EXPECT_EQ(ForceUnit.Name, "N");
    EXPECT_EQ(DispUnit.Name, "in");
    EXPECT_EQ(Settings.Normalisation.Vnorm, 44.704f);
    EXPECT_TRUE(Settings.PlotSettings.AutoCopy);
    EXPECT_FALSE(Settings.PlotSettings.GridStatus);
    EXPECT_TRUE(Settings.PlotSettings.Slice);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 4);
    EXPECT_EQ(Settings.PlotSettings.PlotForeColour, 0x123456);
    EXPECT_EQ(Channels(3).Colour, 0xABCDEF);
    EXPECT_EQ(Channels(7).Step, 0.001f);
    EXPECT_EQ(Channels(2).Min, -1.5f);
    EXPECT_EQ(NumAutoLines, 17);
    EXPECT_EQ(Settings.Atmosphere.Elevation, 1234.5f);
    EXPECT_EQ(Settings.Extension.ExtensionStep, 2.5f);

    WriteSettings();
    // Writing what was just read must give the same bytes, so fractions such as 44.704 and 0.001
    // don't drift from run to run.
    EXPECT_EQ(StoreFile(), firstRun);
}

TEST_F(Settings_, AnOlderLayoutLosesItsSectionsButNotTheNewerOnes) {
    // Anything but the exact text "v2" counts as older: the capital in "V2" is enough, and so is
    // an empty version.
    for (const char* version : {"V2", "v1", ""}) {
        RemoveSettingsStore();
        StartUpValuesBeforeSettings();
        Store("GENERAL", "Setting version", version);
        Store("GENERAL", "DataPath", "/old");
        Store("UNITS", "Force", "N");
        Store("Atmosphere", "Temperature", "30");
        Store("DISPLAY PREFERENCES", "Colour", "1");
        Store("WINDOW", "Left", "1");
        Store("PlotSettings", "GridStatus", "False");
        Store("Contours", "Max  1", "9");
        Store("Extension", "ExtendToFRH", "99");
        ReadSettings();
        // The stored "/old", "N" and "30" are gone together with their sections, so the defaults
        // come through.
        EXPECT_EQ(Settings.Paths.DataPath, ProgramFolder() + "/data") << version;
        EXPECT_EQ(ForceUnit.Name, "kg") << version;
        EXPECT_EQ(Settings.Atmosphere.Temperature, 15) << version;
        EXPECT_EQ(Stored("DISPLAY PREFERENCES", "Colour"), "<none>") << version;
        EXPECT_EQ(Stored("WINDOW", "Left"), "<none>") << version;
        // PlotSettings, Contours and Extension are kept whatever the version says, so the stored
        // values win over the defaults here.
        EXPECT_FALSE(Settings.PlotSettings.GridStatus) << version;
        EXPECT_EQ(Channels(1).Max, 9) << version;
        EXPECT_EQ(Settings.Extension.ExtendToFRH, 99) << version;
    }

    // The counterpart: with the current version nothing is removed, not even the WINDOW section
    // that the older versions lose.
    RemoveSettingsStore();
    StartUpValuesBeforeSettings();
    Store("GENERAL", "Setting version", "v2");
    Store("Atmosphere", "Temperature", "30");
    Store("WINDOW", "Left", "1");
    ReadSettings();
    EXPECT_EQ(Settings.Atmosphere.Temperature, 30);
    EXPECT_EQ(Stored("WINDOW", "Left"), "1");
}

TEST_F(Settings_, UnreadableFlagsKeepWhatTheVariableHeldAndUnreadableNumbersTakeTheirDefaults) {
    Store("GENERAL", "Setting version", "v2");
    Store("PlotSettings", "GridStatus", "maybe");          // start-up value True stays
    Store("PlotSettings", "ContourValueStatus", "0");      // a number is a flag
    Store("PlotSettings", "Channel 2", "green");           // the default colour
    Store("PlotSettings", "CurrentPlotType", "1E10");      // overflow: the default
    Store("PlotSettings", "ContourValueFontSize", "7.5");  // halves to even
    Store("UNITS", "Vnorm", "fast");
    Store("Contours", "Min  4", "");
    Store("Extension", "ExtendToRRH", "1E39");  // beyond a 32-bit float
    Store("GENERAL", "DefaultTriangulationFactor", "0.1x");
    ReadSettings();
    // "maybe" is no flag, so the variable is left alone, whereas an unreadable number is replaced
    // by its default.
    EXPECT_TRUE(Settings.PlotSettings.GridStatus);
    EXPECT_FALSE(Settings.PlotSettings.ContourValueStatus);
    EXPECT_EQ(Channels(2).Colour, Channels(2).DefaultColour);
    EXPECT_EQ(Channels(1).Colour, 0x00FF00);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
    // 7.5 lies midway between 7 and 8 and goes to the even one, 8.
    EXPECT_EQ(Settings.PlotSettings.ContourValueFontSize, 8);
    EXPECT_EQ(Settings.Normalisation.Vnorm, 67);
    EXPECT_EQ(Channels(4).Min, 0);
    EXPECT_EQ(Channels(4).Max, 5);
    // 1E39 is a well-formed number but lies above the largest float, about 3.4E38, so it is
    // treated like unreadable text.
    EXPECT_EQ(Settings.Extension.ExtendToRRH, 60);
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.1f);
    // Written back, the defaults replace the unreadable texts: no zero takes a user's place.
    WriteSettings();
    EXPECT_EQ(Stored("UNITS", "Vnorm"), "67");
    EXPECT_EQ(Stored("GENERAL", "DefaultTriangulationFactor"), "0.1");
}

TEST_F(Settings_, TheColourCountDecidesWhichColoursAreRead) {
    // The count is held between 0 and 7: "9" and "2000000000" read seven colours, "-4" reads none.
    // "many" is no number and takes the default of 7.
    const struct {
        const char* count;
        int lastRead;
    } cases[] = {{"3", 3}, {"9", 7}, {"0", 0}, {"-4", 0}, {"2000000000", 7}, {"many", 7}};
    for (const auto& c : cases) {
        RemoveSettingsStore();
        StartUpValuesBeforeSettings();
        Store("GENERAL", "Setting version", "v2");
        Store("PlotSettings", "NumberOfColours", c.count);
        ReadSettings();
        for (int n = 1; n <= 7; ++n) {
            // A channel past the count is not given its default colour but stays 0. With "3",
            // channels 1 to 3 have their colours and 4 to 7 are 0.
            EXPECT_EQ(Channels(n).Colour, n <= c.lastRead ? Channels(n).DefaultColour : 0)
                << c.count << " " << n;
        }
        WriteSettings();
        // The full count is written whatever was read, so a small or unreadable count lasts for
        // one run only.
        EXPECT_EQ(Stored("PlotSettings", "NumberOfColours"), "7");
    }
}

TEST_F(Settings_, ADamagedStoreNeverStopsStartUp) {
    ReadSettings();
    WriteSettings();
    const std::string whole = StoreFile();
    // Two cuts seven bytes apart end the file at different places. The binary sample needs its
    // explicit length of 13, as it has a zero byte in third place that would otherwise end the
    // string. The last sample has a section without its closing bracket and a value without a key.
    const std::string damaged[] = {
        whole.substr(0, whole.size() / 2),
        whole.substr(0, whole.size() / 2 + 7),
        std::string("\xff\xfe\0[[[==]\n\\\\\\", 13),
        "[GENERAL]\nSetting version=v2\n[PlotSettings\nNumberOfColours=7\nChannel 1\n=5\n",
    };
    for (const std::string& bytes : damaged) {
        WriteBytes(platform::SettingsFilePath(ApplicationTitle), bytes);
        StartUpValuesBeforeSettings();
        ReadSettings();
        // Whatever of the file survived holds the defaults; the rest takes them.
        EXPECT_EQ(Settings.Paths.DataPath, ProgramFolder() + "/data");
        // The extension step is the last key of a whole file and the data path one of the first,
        // so the two checks cover both ends.
        EXPECT_EQ(Settings.Extension.ExtensionStep, 5);
    }
}

TEST_F(Settings_, NumbersFollowTheLocaleDecimalSeparator) {
    // The name is copied because the buffer setlocale returns may be overwritten by its next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A call that fails leaves the locale as it was, so skipping here has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }
    ReadSettings();
    WriteSettings();
    const std::string written = Stored("GENERAL", "DefaultTriangulationFactor");
    StartUpValuesBeforeSettings();
    ReadSettings();
    const float factor = Settings.DefaultTriangulationFactor;
    // The locale belongs to the whole process. It is put back before the comparisons, which
    // therefore work on values saved beforehand.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(written, "0,1");
    EXPECT_EQ(factor, 0.1f);
}

}  // namespace
