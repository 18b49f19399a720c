// Start-up and shut-down of the main window, with the settings store in every state a user's machine may
// leave it: missing, unreadable, impossible to write, full of rubbish.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/MLibGUI.h"
#include "workbench/frmContour.h"

namespace {

namespace fs = std::filesystem;

// Every test works on the store at the path SettingsFilePath gives, so its folder is deleted both
// before and after a test. A test that needs stored values writes them first and then calls Start,
// because the window reads the store while it loads.
class StartUp_ : public testing::Test {
  protected:
    // The application object has to exist before any widget is built. Shared engine state outlives
    // a test, so it is reset here together with the store.
    void SetUp() override {
        Application();
        RemoveSettingsStore();
        ResetGlobals();
    }
    // The engine's link is cleared before the window is destroyed, so it does not keep a pointer
    // to a window that is gone. The error_code overload of remove_all does not throw, so a folder
    // that cannot be removed does not fail the test.
    void TearDown() override {
        SetFileDialog(nullptr);
        InstallMainWindow(nullptr);
        window.reset();
        std::error_code ignored;
        fs::remove_all(StoreFolder(), ignored);
    }
    // The window is installed before Form_Load, so the engine can already reach it while the
    // settings are being read.
    void Start() {
        window = std::make_unique<frmContour>();
        InstallMainWindow(window.get());
        window->Form_Load();
        window->show();
    }
    static fs::path StoreFile() { return platform::SettingsFilePath(ApplicationTitle); }
    static fs::path StoreFolder() { return StoreFile().parent_path(); }
    // The window works: an example opens and draws.
    void OpensAnExample() {
        // The dialog lives on this function's stack and the engine holds only its address, so
        // SetFileDialog(nullptr) must run before the function returns. The example is copied
        // first, so the window opens the copy and not the original in EXAMPLES_DIR.
        ScriptedFileDialog dialog;
        SetFileDialog(&dialog);
        const fs::path path = FreshTestFolder("start-up") / "Baseline.ctr";
        fs::copy_file(fs::path(EXAMPLES_DIR) / "Baseline.ctr", path);
        dialog.answers.push_back({false, path.string(), 1});
        window->Item("mnuFOpen")->trigger();
        SetFileDialog(nullptr);
        EXPECT_TRUE(DataSets(1).Loaded);
        EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Baseline]");
    }

    // scopedUi refers to ui and must be declared after it. The window comes last and so is
    // destroyed first, while the recording interface is still in place.
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    std::unique_ptr<frmContour> window;
};

TEST_F(StartUp_, AFirstRunStartsWithTheDefaultsAndWritesNothingUntilItCloses) {
    Start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.VersionText, "2.1");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Untitled]");
    // The default size is held in twips and converted to pixels. At 96 dpi a pixel is 15 twips, so
    // 9600 by 7200 becomes 640 by 480.
    EXPECT_EQ(window->width(), static_cast<int>(std::lround(9600 / TwipsPerPixelX(*window))));
    EXPECT_EQ(window->height(), static_cast<int>(std::lround(7200 / TwipsPerPixelY(*window))));
    EXPECT_EQ(MaxAutoLines, 20);
    EXPECT_EQ(NumAutoLines, 10);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
    // Plot code 11 belongs to menu index 7. The two numberings differ, so both are checked.
    EXPECT_TRUE(window->mnuVPlotType(7)->isChecked());
    EXPECT_TRUE(window->mnuVDataset(1)->isChecked());
    EXPECT_TRUE(window->mnuVViewType(1)->isChecked());
    EXPECT_EQ(CurrentDataset, 1);
    EXPECT_EQ(OtherDataset, 2);
    const int32_t defaultColours[] = {0x00FF00, 0xFF00FF, 0xFFFF00, 0x008080, 0x0000FF, 0xFF0000, 0x00FF00};
    for (int n = 1; n <= NumChannels; ++n) {
        EXPECT_EQ(Channels(n).Colour, defaultColours[n - 1]) << n;
        EXPECT_FALSE(Channels(n).Name.empty()) << n;
    }
    EXPECT_FLOAT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
    // Loading and showing have not created the store; the close below does. The width is stored in
    // twips, so it comes back as 9600 whatever the screen's resolution.
    EXPECT_FALSE(fs::exists(StoreFile()));

    window->close();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fs::exists(StoreFile()));
    EXPECT_EQ(platform::GetSetting(ApplicationTitle, "frmContour", "Width", ""), "9600");
}

TEST_F(StartUp_, TheAirDensityIsTheOneTheOptionsDialogShows) {
    // The label's three decimals, not the unrounded 1.16447.
    platform::SaveSetting(ApplicationTitle, "GENERAL", "Setting version", "v2");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Temperature", "30");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Pressure", "1015");
    Start();
    EXPECT_TRUE(ui.messages.empty());
    // The comparison is exact on purpose: the density must be the float nearest to 1.164, and a
    // value merely close to it would fail.
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.164f);
    window.reset();
    InstallMainWindow(nullptr);
    ResetGlobals();

    // A stored atmosphere that gives no density still leaves a working window with its channel table.
    platform::SaveSetting(ApplicationTitle, "GENERAL", "Setting version", "v2");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Temperature", "-273");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Pressure", "900");
    Start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(Channels(1).Name.empty());
    OpensAnExample();
}

// All cases run inside one test, so SetUp and TearDown do not separate them. The loop itself
// empties the store, the globals and the recorded messages before each round. A damaged store has
// to be silent at start, and at most the close may report it.
TEST_F(StartUp_, StartsAndWorksWhateverStateTheStoreIsIn) {
    const struct {
        const char* name;
        void (*prepare)(const fs::path& file);
        bool closingReports;  // the settings cannot be written at close: said so, and the window closes
    } cases[] = {
        {"missing", [](const fs::path&) {}, false},
        {"unreadable", [](const fs::path& file) { fs::create_directories(file); }, true},
        {"impossible to write",
         [](const fs::path& file) {
             // A plain file takes the place of the store's folder, so neither the folder nor a
             // file inside it can be created. In the unreadable case it is the other way round: a
             // folder stands where the file belongs.
             fs::create_directories(file.parent_path().parent_path());
             WriteBytes(file.parent_path(), "not a folder");
         },
         true},
        {"rubbish",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path());
             // The length is passed explicitly because the text begins with a zero byte, which
             // would otherwise end the string at once.
             WriteBytes(file,
                        std::string("\0\xff[PlotSettings\nNumAutoLines=\xfe\x01\n[GENERAL]\n=\n[[[", 45) +
                            "\nCurrentPlotType=banana\nNumberOfColours=2147483647\n");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(StoreFolder(), ignored);
        fs::remove(StoreFolder(), ignored);
        ResetGlobals();
        ui.messages.clear();
        c.prepare(StoreFile());

        Start();
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        // In the rubbish case the file does hold entries for both values, but neither is a number,
        // so the defaults 10 and 11 must stand.
        EXPECT_EQ(NumAutoLines, 10);
        EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
        EXPECT_FLOAT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
        OpensAnExample();
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;

        // A failed write must not keep the window open: close() returns true in all four cases,
        // and only the message differs.
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(window->isVisible());
        if (c.closingReports) {
            // ASSERT stops the test here if the count is wrong, so messages[0] below exists.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(platform::GetSetting(ApplicationTitle, "GENERAL", "Setting version", ""), "v2");
        }
        SetFileDialog(nullptr);
        InstallMainWindow(nullptr);
        window.reset();
        fs::remove_all(StoreFolder(), ignored);
        fs::remove(StoreFolder(), ignored);
    }
}

TEST_F(StartUp_, SettingsThatWereNeverReadAreNeverWritten) {
    // A window that did not get through start-up closes without replacing the user's settings.
    platform::SaveSetting(ApplicationTitle, "PlotSettings", "NumAutoLines", "4");
    const std::string before = ReadBytes(StoreFile());
    // Form_Load is left out deliberately. NumAutoLines is set to 13 while the store says 4, so a
    // close that saved would change the file's bytes.
    window = std::make_unique<frmContour>();
    InstallMainWindow(window.get());
    NumAutoLines = 13;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ReadBytes(StoreFile()), before);
}

TEST_F(StartUp_, TheStoredPlotTypeIsTickedAndDrawn) {
    platform::SaveSetting(ApplicationTitle, "GENERAL", "Setting version", "v2");
    platform::SaveSetting(ApplicationTitle, "PlotSettings", "CurrentPlotType", "12");
    Start();
    // The stored value is a plot code, not a menu index: 12 ticks item 8, and the default item 7
    // loses its tick.
    EXPECT_TRUE(window->mnuVPlotType(8)->isChecked());
    EXPECT_FALSE(window->mnuVPlotType(7)->isChecked());
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 12);
}

}  // namespace
