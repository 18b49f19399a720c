// The main road through the real window, driven by its menu items: open, overlay, difference, save, close
// with the questions about unsaved changes, start again. File dialogs and message boxes are scripted.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/frmContour.h"

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
namespace fs = std::filesystem;

// A filter is a list of pairs, a label and its patterns, split by bars. Opening offers one entry
// with both kinds, saving offers two entries.
constexpr const char* OpenFilter = "Rarovaz files (*.ctr; *.dat)|*.ctr;*.dat";
constexpr const char* SaveAsFilter = "Rarovaz files (*.ctr)|*.ctr|Extended files (*.ext)|*.ext";

// The text asked before unsaved changes are dropped. Tests pass the dataset's title, or "Untitled"
// where the title is empty.
std::string Question(const std::string& name) {
    return name + " contains unsaved changes which will be lost if you proceed.\r\rProceed anyway?";
}

// Runs one real window against scripted surroundings: ui records each message and replies from its
// answers, dialog records each request and replies with the queued paths. The datasets and
// settings are globals shared with the window, so tests read and change them directly.
class MainRoad_ : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        // The store and the globals are cleared before Start, because start-up takes its settings
        // from the store and would otherwise see those of an earlier test.
        RemoveSettingsStore();
        ResetGlobals();
        folder = FreshTestFolder("main-road");
        Start();
    }
    void TearDown() override { Stop(); }

    // As the program starts: the window becomes the engine's window, loads and shows.
    void Start() { window = StartMainWindow(dialog); }
    void Stop() { StopMainWindow(window); }
    // A new process: the shared state as at program start, then start-up again.
    void Restart() {
        // The window goes first, so that no live window looks at the globals while they are reset.
        Stop();
        ResetGlobals();
        Start();
    }

    // Works on a copy in the test's own folder, since tests save over, remove or damage the file.
    // The new name may differ from the example's, which lets one example serve for several
    // extensions and letter cases.
    std::string Example(const char* example, const std::string& name) const {
        const fs::path path = folder / name;
        fs::copy_file(fs::path(EXAMPLES_DIR) / example, path, fs::copy_options::overwrite_existing);
        return path.string();
    }
    // Queues one reply for the next dialog, so it has to come before the menu item is triggered.
    // The first member is true for a cancelled dialog.
    void Choose(const std::string& path) { dialog.answers.push_back({false, path, 1}); }
    void Trigger(const char* name) {
        QAction* item = window->Item(name);
        // The assertion leaves only this helper, which keeps a misspelt item name from being used
        // as a null pointer. The failure is recorded and the calling test goes on.
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    void OpenFile(const std::string& path) {
        Choose(path);
        Trigger("mnuFOpen");
    }
    // Takes the corner pixel as the background and looks at every second pixel both ways, a
    // quarter of the picture. That is enough to tell a drawn plot from an empty one, but it says
    // nothing about what is drawn.
    bool AnyInk() const {
        const QImage picture = window->PlotImage();
        const QRgb background = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) {
                if (picture.pixel(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    }
    std::string StoreFile() const { return ReadBytes(platform::SettingsFilePath(ApplicationTitle)); }

    platform::RecordingUserInterface ui;
    // Holds a reference to ui, so ui has to be declared before it: members are built in this order
    // and destroyed in the reverse one.
    platform::ScopedUserInterface scopedUi{ui};
    ScriptedFileDialog dialog;
    std::unique_ptr<frmContour> window;
    fs::path folder;
};

TEST_F(MainRoad_, OpensOverlaysDifferencesSavesClosesAndStartsAgainWithTheSettingsKept) {
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Untitled]");
    EXPECT_FALSE(window->Item("mnuFSave")->isEnabled());

    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    OpenFile(baseline);
    // front() is evaluated only when the assertion fails, and then there is at least one message
    // to show.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_FALSE(dialog.shown[0].save);
    EXPECT_EQ(dialog.shown[0].dialogTitle, "Open");
    EXPECT_EQ(dialog.shown[0].filter, OpenFilter);
    EXPECT_EQ(dialog.shown[0].fileName, "");
    // Before any file is opened the dialog starts in the default data folder. Opening a file then
    // moves the folder to that file's, stored with a closing slash.
    EXPECT_EQ(dialog.shown[0].initDir, ProgramFolder() + "/data");
    EXPECT_TRUE(DataSets(1).Loaded);
    EXPECT_FALSE(DataSets(1).Modified);
    EXPECT_EQ(DataSets(1).Title, "Baseline");
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    EXPECT_EQ(Settings.Paths.DataPath, folder.string() + "/");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Baseline]");
    EXPECT_TRUE(window->Item("mnuFSave")->isEnabled());
    EXPECT_TRUE(AnyInk());
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);

    // The second dataset goes into slot 2, chosen in the View menu first.
    Trigger("mnuVDataset(2)");
    // View type 2 stays disabled while slot 2 is empty; loading HighRake below enables it together
    // with slot 3.
    EXPECT_FALSE(window->mnuVViewType(2)->isEnabled());
    OpenFile(Example("HighRake.ctr", "HighRake.ctr"));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(dialog.shown[1].initDir, folder.string() + "/");
    EXPECT_EQ(DataSets(2).Title, "HighRake");
    // Loading into slot 2 must leave the dataset in slot 1 alone.
    EXPECT_EQ(DataSets(1).Title, "Baseline");
    EXPECT_TRUE(window->mnuVViewType(2)->isEnabled());
    EXPECT_TRUE(window->mnuVDataset(3)->isEnabled());

    Trigger("mnuVViewType(2)");
    EXPECT_TRUE(AnyInk());
    Trigger("mnuVViewType(1)");
    Trigger("mnuVDataset(3)");
    EXPECT_EQ(CurrentDataset, 3);
    // Slot 2 was the current one until slot 3 was chosen. The difference is formed on that choice,
    // with nothing but the two loaded slots to start from.
    EXPECT_EQ(OtherDataset, 2);
    EXPECT_EQ(DataSets(3).Title, "Diff (HighRake - Baseline)");
    EXPECT_TRUE(DataSets(3).Loaded);
    Trigger("mnuVDataset(1)");
    Trigger("mnuVPlotType(0)");
    // The menu items count from 0 and the plot types from 1, so item 0 gives type 1.
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 1);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;

    // Save As under a new name: written, and the slot now belongs to that file.
    const std::string copy = (folder / "Copy.ctr").string();
    Choose(copy);
    Trigger("mnuFSaveAs");
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(dialog.shown.back().filter, SaveAsFilter);
    EXPECT_EQ(dialog.shown.back().fileName, "Baseline");
    EXPECT_TRUE(dialog.shown.back().save);
    EXPECT_EQ(DataSets(1).FilePath, copy);
    EXPECT_EQ(DataSets(1).Title, "Copy");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Copy]");
    // Reading the copy into a separate dataset shows that the file can be parsed, not only that it
    // exists, and leaves the slots untouched.
    DataSet readBack;
    ASSERT_TRUE(Data::ReadDataSet(copy, readBack));
    EXPECT_EQ(readBack.Source.NumPoints, DataSets(1).Source.NumPoints);

    // Unsaved changes in slot 2: No keeps the window open and writes nothing.
    DataSets(2).Modified = true;
    // Slot 1 has just been saved, so slot 2 is the first to be asked about and one answer is
    // enough.
    ui.answers = {MessageAnswer::No};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Question("HighRake"));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "");
    // A refused close must not write settings; the store was removed in SetUp, so the file is
    // still absent.
    EXPECT_FALSE(fs::exists(platform::SettingsFilePath(ApplicationTitle)));

    // Yes closes, and the settings are written now; the unsaved difference is asked about too.
    NumAutoLines = 7;
    // One answer for slot 2 and one for the difference in slot 3. The message from the refused
    // close is still in the list, which makes three, with the new question about slot 3 at index
    // 2.
    ui.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text, Question("Diff (HighRake - Baseline)"));
    EXPECT_NE(StoreFile().find("NumAutoLines=7"), std::string::npos);

    Restart();
    // Restart has reset the globals and the default is 10, so 7 can only come from the store.
    EXPECT_EQ(NumAutoLines, 7);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 1);
    EXPECT_EQ(Settings.Paths.DataPath, folder.string() + "/");
    EXPECT_TRUE(window->mnuVPlotType(0)->isChecked());
    // Settings outlive a restart, but datasets don't.
    EXPECT_FALSE(DataSets(1).Loaded);
}

TEST_F(MainRoad_, OpensEitherKindInAnyLetterCase) {
    // The kind is chosen by the extension whatever its case, and the title is the file name
    // without it, with its own letter case kept.
    const struct {
        const char* example;
        const char* name;
        const char* title;
    } cases[] = {
        {"Baseline.ctr", "RUN1.Ctr", "RUN1"},
        {"Baseline.ctr", "run2.CTR", "run2"},
        {"OldRig.dat", "old.DAT", "old"},
        {"OldRig.dat", "rig.dat", "rig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is opened over the one before. No question comes up, as a freshly opened
        // dataset is not modified.
        ui.messages.clear();
        const std::string path = Example(c.example, c.name);
        OpenFile(path);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_TRUE(DataSets(1).Loaded);
        EXPECT_FALSE(DataSets(1).Modified);
        EXPECT_EQ(DataSets(1).Title, c.title);
        EXPECT_EQ(DataSets(1).FilePath, path);
        EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    }
}

TEST_F(MainRoad_, AFileThatCannotBeOpenedLeavesTheSlotAsItWas) {
    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    OpenFile(baseline);
    ASSERT_TRUE(ui.messages.empty());
    // The counts let the checks below notice a slot that kept its name and path but lost or
    // changed its map.
    const int32_t points = DataSets(1).Map.NumPoints;
    const int32_t triangles = DataSets(1).Map.NumTriangles;
    const std::string goodBytes = ReadBytes(baseline);
    // Reads, but cannot be processed: the displacements are divided by their conversion factor.
    std::string unprocessable = goodBytes;
    const size_t factor = unprocessable.find("[DispConversion]\t1");
    ASSERT_NE(factor, std::string::npos);
    // The sought text is 18 characters long, 16 for the bracketed key, then the tab and the digit.
    // Its replacement is just as long, so the rest of the file is unchanged.
    unprocessable.replace(factor, 18, "[DispConversion]\t0");

    // The cases fail at different stages: the first two are refused by their extension, others
    // fail in the reader, and "norows.ctr" and "zero.ctr" fail while being processed. The binary
    // sample carries its length because it begins with a zero byte.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;  // the start of the message, or "" when the reader reports it in its own words
        MessageIcon icon;
        const char* title;
    } cases[] = {
        {"run1.txt", goodBytes, "Cannot open file type: txt", MessageIcon::Information, "Open"},
        {"noextension", goodBytes, "Cannot open file type: ", MessageIcon::Information, "Open"},
        {"version.ctr", "[FileVersion]\tCONTOUR DATASET 9.9\r\n", "", MessageIcon::Exclamation, ""},
        {"norows.ctr", "[FileVersion]\tCONTOUR DATASET 1.0\r\n[ForceConversion]\t1\r\n",
         "There was an error while processing file\r\n\r\nError was ", MessageIcon::Exclamation, ""},
        {"zero.ctr", unprocessable, "There was an error while processing file\r\n\r\nError was ",
         MessageIcon::Exclamation, ""},
        {"half.ctr", goodBytes.substr(0, goodBytes.size() / 2), "", MessageIcon::Exclamation, ""},
        {"binary.dat", std::string("\0\xff\x01\"VERSION\",\"DATA1\"\n\"POINTS\",99999999\n", 40), "",
         MessageIcon::Exclamation, ""},
        {"missing.ctr", "", "", MessageIcon::Exclamation, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        // This one is left unwritten, so the path the dialog returns leads to no file.
        if (std::string(c.name) != "missing.ctr") {
            WriteBytes(path, c.bytes);
        }
        ui.messages.clear();
        OpenFile(path.string());
        ASSERT_FALSE(ui.messages.empty());
        // rfind from position 0 tests for a prefix. An empty expected text matches any message, so
        // those cases ask only that something was reported.
        EXPECT_EQ(ui.messages[0].text.rfind(c.message, 0), 0u) << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].icon, c.icon);
        EXPECT_EQ(ui.messages[0].title, c.title);
        // Whatever the stage of failure, the dataset opened first has to stay complete, with its
        // path, title and counts, and the window has to go on offering Save.
        EXPECT_TRUE(DataSets(1).Loaded);
        EXPECT_FALSE(DataSets(1).Modified);
        EXPECT_EQ(DataSets(1).FilePath, baseline);
        EXPECT_EQ(DataSets(1).Title, "Baseline");
        EXPECT_EQ(DataSets(1).Map.NumPoints, points);
        EXPECT_EQ(DataSets(1).Map.NumTriangles, triangles);
        EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Baseline]");
        EXPECT_EQ(ui.pointer, platform::Pointer::Default);
        EXPECT_TRUE(window->Item("mnuFSave")->isEnabled());
    }

    // A cancelled dialog changes nothing, the dialog's folder included.
    ui.messages.clear();
    // A path that no opened file could have set, so any write to the setting would show.
    Settings.Paths.DataPath = "/elsewhere/";
    dialog.answers.push_back({true, "", 1});
    Trigger("mnuFOpen");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Paths.DataPath, "/elsewhere/");
    EXPECT_EQ(DataSets(1).FilePath, baseline);
}

TEST_F(MainRoad_, OpeningOverUnsavedChangesAsksFirst) {
    OpenFile(Example("Baseline.ctr", "Baseline.ctr"));
    DataSets(1).Modified = true;

    ui.answers = {MessageAnswer::No};
    // No ends the command before a dialog appears, so no path is queued and the number of dialogs
    // stays the same.
    const size_t shown = dialog.shown.size();
    Trigger("mnuFOpen");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Question("Baseline"));
    EXPECT_EQ(dialog.shown.size(), shown);
    EXPECT_TRUE(DataSets(1).Modified);

    ui.answers = {MessageAnswer::Yes};
    OpenFile(Example("HighRake.ctr", "HighRake.ctr"));
    // The earlier question is still in the list, so the second one is the question answered with
    // Yes, and opening added no error message.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(DataSets(1).Title, "HighRake");
    EXPECT_FALSE(DataSets(1).Modified);
}

TEST_F(MainRoad_, SaveRecordsOnlyThePathItWrote) {
    // The copy gets a new name, so the title and the saved path can be checked against "run1" and
    // not the example's own name.
    const std::string rig = Example("OldRig.dat", "run1.dat");
    OpenFile(rig);
    ASSERT_TRUE(ui.messages.empty());

    // A ".dat" slot saves as a ".CTR" beside it, and from then on belongs to that file.
    DataSets(1).Modified = true;
    Trigger("mnuFSave");
    // The extension is replaced by ".CTR" in capitals, which matters where file names are
    // case-sensitive.
    const std::string written = (folder / "run1.CTR").string();
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(DataSets(1).FilePath, written);
    EXPECT_EQ(DataSets(1).Title, "run1");
    EXPECT_FALSE(DataSets(1).Modified);
    // The file that was opened keeps its bytes: saving went to the new file only.
    EXPECT_EQ(ReadBytes(rig), ReadBytes(fs::path(EXAMPLES_DIR) / "OldRig.dat"));

    // A chosen name that already ends in "ctr", in any letter case, is used as it is. Another
    // extension is replaced ("notes.txt" gives "notes.CTR") and a missing one is added ("bare"
    // gives "bare.CTR").
    const struct {
        const char* chosen;
        const char* written;
        const char* title;
    } cases[] = {
        {"Mixed.cTr", "Mixed.cTr", "Mixed"},
        {"notes.txt", "notes.CTR", "notes"},
        {"bare", "bare.CTR", "bare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Set again in each round because the save before it cleared the flag.
        DataSets(1).Modified = true;
        Choose((folder / c.chosen).string());
        Trigger("mnuFSaveAs");
        EXPECT_TRUE(fs::exists(folder / c.written));
        EXPECT_EQ(DataSets(1).FilePath, (folder / c.written).string());
        EXPECT_EQ(DataSets(1).Title, c.title);
        EXPECT_EQ(window->windowTitle(), QString("Quillfen 2.1 - [") + c.title + "]");
        EXPECT_FALSE(DataSets(1).Modified);
    }
    EXPECT_FALSE(fs::exists(folder / "notes.txt"));

    // A file that cannot be written records nothing: the writer says why.
    ui.messages.clear();
    DataSets(1).Modified = true;
    // After the loop this is the path of "bare.CTR", the last file written, and the slot has to
    // keep it when the next save fails.
    const std::string before = DataSets(1).FilePath;
    Choose((folder / "no-such-folder" / "lost.ctr").string());
    Trigger("mnuFSaveAs");
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(DataSets(1).FilePath, before);
    EXPECT_EQ(DataSets(1).Title, "bare");
    // The changes are still unsaved, so the flag has to stay set for the question to be asked
    // later.
    EXPECT_TRUE(DataSets(1).Modified);
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [bare]");

    // A cancelled Save As changes nothing.
    ui.messages.clear();
    const std::string dataPath = Settings.Paths.DataPath;
    dialog.answers.push_back({true, "", 1});
    Trigger("mnuFSaveAs");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Paths.DataPath, dataPath);
}

TEST_F(MainRoad_, OnlyAWrittenFileMovesTheDataFolder) {
    OpenFile(Example("Baseline.ctr", "Baseline.ctr"));
    ASSERT_TRUE(ui.messages.empty());
    const std::string dataPath = folder.string() + "/";
    ASSERT_EQ(Settings.Paths.DataPath, dataPath);
    // A second folder, so that a data path that moved can be told from one that stayed.
    const fs::path elsewhere = FreshTestFolder("main-road-elsewhere");
    bool exportWritten = false;
    // The writer captures the flag by reference, so changing the flag later changes what the same
    // writer reports.
    window->SetExtendedFileWriter([&](const std::string&) { return exportWritten; });

    // A folder that refuses the file, an export the slot cannot give and a writer that fails: each says
    // why, and the next dialog still opens where the last file was.
    const struct {
        std::string chosen;
        bool extended;
    } refused[] = {
        {"/proc/refused.ctr", false},
        {(elsewhere / "no-such-folder" / "lost.ctr").string(), false},
        {(elsewhere / "x.ext").string(), false},
        {(elsewhere / "x.ext").string(), true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.chosen);
        ui.messages.clear();
        DataSets(1).Extended = c.extended;
        Choose(c.chosen);
        Trigger("mnuFSaveAs");
        // A writer that fails is left to give its own message. The one here stays silent, so the
        // extended case expects none.
        EXPECT_EQ(ui.messages.size(), c.extended ? 0u : 1u);
        EXPECT_EQ(Settings.Paths.DataPath, dataPath);
    }

    exportWritten = true;
    Choose((elsewhere / "x.ext").string());
    Trigger("mnuFSaveAs");
    // A successful export moves the data folder, although it does not make the dataset belong to
    // the exported file.
    EXPECT_EQ(Settings.Paths.DataPath, elsewhere.string() + "/");
    DataSets(1).Extended = false;
    Choose((folder / "Copy.ctr").string());
    Trigger("mnuFSaveAs");
    EXPECT_TRUE(fs::exists(folder / "Copy.ctr"));
    EXPECT_EQ(Settings.Paths.DataPath, dataPath);
    // Emptied so that the next request is the only one in the list and its starting folder is at
    // index 0.
    dialog.shown.clear();
    Trigger("mnuFOpen");
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].initDir, dataPath);
}

TEST_F(MainRoad_, AnExportNeedsAnExtendedSlotAndLeavesTheDatasetsFileAlone) {
    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    OpenFile(baseline);
    // Set by hand so that the checks can tell a refused or failed export, which keeps the flag,
    // from a written one, which clears it.
    DataSets(1).Modified = true;
    const std::string exportPath = (folder / "x.ext").string();

    Choose(exportPath);
    Trigger("mnuFSaveAs");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "This dataset has not been extended so cannot be saved in Extended (*.Ext) format.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(fs::exists(exportPath));
    // A refused export must not fall back to saving the dataset under the chosen name with the
    // usual extension.
    EXPECT_FALSE(fs::exists(folder / "x.CTR"));
    EXPECT_EQ(DataSets(1).Title, "Baseline");
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    EXPECT_TRUE(DataSets(1).Modified);

    // Extended, but without a writer for the export: refused with a message.
    DataSets(1).Extended = true;
    ui.messages.clear();
    Choose(exportPath);
    Trigger("mnuFSaveAs");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Extended files cannot be written by this version.");
    EXPECT_TRUE(DataSets(1).Modified);

    std::vector<std::string> exports;
    bool exportWritten = false;
    // Records each path and returns the flag, so the same writer can first fail and then succeed.
    window->SetExtendedFileWriter([&](const std::string& path) {
        exports.push_back(path);
        return exportWritten;
    });
    Choose(exportPath);
    Trigger("mnuFSaveAs");
    // False from the writer means nothing was exported, so the changes still count as unsaved.
    EXPECT_TRUE(DataSets(1).Modified);
    exportWritten = true;
    Choose(exportPath);
    Trigger("mnuFSaveAs");
    // Both attempts reached the writer with the path exactly as chosen, its extension included.
    EXPECT_EQ(exports, (std::vector<std::string>{exportPath, exportPath}));
    EXPECT_FALSE(DataSets(1).Modified);
    // Even after a written export the slot belongs to the file it was opened from, so a later Save
    // goes there and not to "x.ext".
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    EXPECT_EQ(DataSets(1).Title, "Baseline");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Baseline]");
}

TEST_F(MainRoad_, ClosingAsksAboutEachUnsavedSlotInTurn) {
    // The slots are filled in by hand with a title and the flag only; no file has to be loaded for
    // the question to be asked.
    DataSets(1).Title = "one";
    DataSets(1).Modified = true;
    DataSets(2).Title = "";  // made with File > New and never saved
    DataSets(2).Modified = true;
    DataSets(3).Title = "Diff (one - two)";
    DataSets(3).Modified = true;

    // No to slot 2: slot 3 is not asked about and nothing is written.
    ui.answers = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, Question("one"));
    EXPECT_EQ(ui.messages[1].text, Question("Untitled"));
    EXPECT_FALSE(fs::exists(platform::SettingsFilePath(ApplicationTitle)));

    ui.messages.clear();
    // A new attempt to close begins again at slot 1: the Yes given for it in the refused round is
    // not remembered.
    ui.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text, Question("Diff (one - two)"));
    // An accepted close writes a section for the window as well as the general settings.
    EXPECT_NE(StoreFile().find("[frmContour]"), std::string::npos);
    EXPECT_NE(StoreFile().find("Setting version=v2"), std::string::npos);
}

TEST_F(MainRoad_, NewAsksAndPrintNeedsTheSinglePlotPicture) {
    DataSets(1).Modified = true;  // a dataset made with File > New, not saved
    ui.answers = {MessageAnswer::No};
    Trigger("mnuFNew");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Question("Untitled"));
    // After No the dataset is still there and still counts as unsaved.
    EXPECT_TRUE(DataSets(1).Modified);

    OpenFile(Example("Baseline.ctr", "Baseline.ctr"));
    ui.answers = {MessageAnswer::Yes};
    ui.messages.clear();
    // Hiding the picture puts the window in a state without a single plot, which is what the print
    // command checks for before it does anything else visible here.
    window->picPlot()->hide();
    Trigger("mnuFPrint");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Display a single plot to print.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
}

TEST_F(MainRoad_, ARecentFileThatIsGoneLeavesTheSlotAndTheWindowWorking) {
    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    // Takes the path directly, so no dialog reply is queued.
    window->OpenRecentFile(baseline);
    ASSERT_TRUE(ui.messages.empty());
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    const std::string dataPath = Settings.Paths.DataPath;

    // The same path worked a moment ago, so the failure below comes from the missing file alone.
    fs::remove(baseline);
    window->OpenRecentFile(baseline);
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    // The dataset in memory doesn't depend on its file: it stays loaded and keeps the path
    // although nothing is there any more.
    EXPECT_TRUE(DataSets(1).Loaded);
    EXPECT_EQ(Settings.Paths.DataPath, dataPath);

    // Still responsive: the next open works.
    ui.messages.clear();
    // Opens into the same slot, which shows that the failed attempt left nothing behind that
    // blocks the next one.
    OpenFile(Example("HighRake.ctr", "HighRake.ctr"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(DataSets(1).Title, "HighRake");
}

}  // namespace
