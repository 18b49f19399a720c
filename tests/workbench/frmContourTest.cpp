/*
 * Drives the main window's commands by triggering menu items or calling their handlers directly,
 * then checks ticks, enabled items, titles and the shared engine state. A command changes
 * CurrentDataset, OtherDataset or Settings and then asks the plot updater for a redraw with a plot
 * code. The fixture replaces the updater and the difference builder with callbacks that record
 * their arguments, so the tests can check which calls were made and in what order. Datasets are
 * not read from files: the tests set the Loaded flags by hand, and ResetMenus turns them into
 * enabled or disabled items.
 */
#include "workbench/frmContour.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"

namespace {

// A window on fresh shared state whose redraws and differences are recorded instead of drawn.
class MainWindow_ : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        ResetGlobals();
        // Form_Load is not called in this fixture, so the version that appears in the title is
        // supplied by hand.
        Settings.VersionText = "2.1";
        window = std::make_unique<frmContour>();
        // Every redraw is recorded by its plot code. None of the commands tested here prints, so a
        // printing request fails the test at once.
        window->SetPlotUpdater([this](int plotType, bool printing) {
            EXPECT_FALSE(printing);
            redraws.push_back(plotType);
        });
        // The addresses of the three datasets are kept, so a test can tell which slot was
        // subtracted from which. The result comes from differenceBuilt, which lets a test play a
        // builder that fails.
        window->SetDifferenceBuilder([this](DataSet& minuend, DataSet& subtrahend, DataSet& difference) {
            differences.push_back({&minuend, &subtrahend, &difference});
            return differenceBuilt;
        });
    }
    // EXPECT_NE reports an unknown name but does not stop the function, so the pointer is tested
    // again before it is used.
    bool Enabled(const char* name) const {
        QAction* item = window->Item(name);
        EXPECT_NE(item, nullptr) << name;
        return item != nullptr && item->isEnabled();
    }
    // Returns all the ticked indices of a menu group, so comparing with {2} proves both that item
    // 2 is ticked and that no other is. Names are built as "mnuVDataset(1)"; each index from first
    // to last must belong to an existing item, since the result of Item is used directly.
    std::vector<int> Ticked(const char* prefix, int first, int last) const {
        std::vector<int> ticked;
        for (int index = first; index <= last; ++index) {
            const std::string name = std::string(prefix) + "(" + std::to_string(index) + ")";
            if (window->Item(name.c_str())->isChecked()) {
                ticked.push_back(index);
            }
        }
        return ticked;
    }

    std::unique_ptr<frmContour> window;
    std::vector<int> redraws;
    struct Difference {
        DataSet* minuend;
        DataSet* subtrahend;
        DataSet* difference;
    };
    std::vector<Difference> differences;
    bool differenceBuilt = true;
};

TEST_F(MainWindow_, OpensUntitledAndClosesFromItsMenu) {
    window->show();
    // The window has to be really on screen first; otherwise the final check that it is no longer
    // visible would prove nothing about the exit command.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Untitled]");

    window->SetTitle("run5");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [run5]");
    window->SetTitle("");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Untitled]");
    window->SetTitle("Diff (a - b)");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Diff (a - b)]");

    window->Item("mnuFExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow_, HasEveryMenuItemWithItsCaptionAndShortcut) {
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuFNew", "&New...", "Ctrl+N"},
        {"mnuFOpen", "&Open...", "Ctrl+O"},
        {"mnuFSave", "&Save", "Ctrl+S"},
        {"mnuFSaveAs", "&Save As...", ""},
        {"mnuFPrint", "&Print...", "Ctrl+P"},
        {"mnuFMRU(1)", "", ""},
        {"mnuFExit", "E&xit", ""},
        {"mnuECopy", "&Copy", "Ctrl+C"},
        {"mnuVDataset(1)", "Dataset &1", "Ctrl+F1"},
        {"mnuVDataset(2)", "Dataset &2", "Ctrl+F2"},
        {"mnuVDataset(3)", "D&ifference", ""},
        {"mnuVViewType(1)", "&One", ""},
        {"mnuVViewType(2)", "&Both", ""},
        {"mnuVPlotType(0)", "&Downforce", "F2"},
        {"mnuVPlotType(1)", "Dra&g", "F3"},
        {"mnuVPlotType(2)", "% Fro&nt", "F4"},
        {"mnuVPlotType(3)", "&L/D", "F5"},
        {"mnuVPlotType(4)", "&Front Downforce", "F6"},
        {"mnuVPlotType(5)", "&Rear Downforce", "F7"},
        {"mnuVPlotType(6)", "R&ear L/D", "F8"},
        {"mnuVPlotType(7)", "M&ulti Plot 1", "F11"},
        {"mnuVPlotType(8)", "Mu&lti Plot 2", "F12"},
        {"mnuVPlotType(9)", "&Slice Plot", ""},
        {"mnuViewmap", "Show &Map", "Ctrl+M"},
        {"mnuVData", "&Edit Dataset", "Ctrl+E"},
        {"mnuTContours", "&Contour Values...", ""},
        {"mnuExtendMap", "Extend &Dataset...", ""},
        {"mnuImport", "&Import Slice...", ""},
        {"mnuTOptions", "&Options...", ""},
        {"mnuTest", "&Test", ""},
        {"mnuHelpShow", "&Quillfen Help Topics", ""},
        {"mnuAbout", "&About...", ""},
    };
    for (const auto& item : items) {
        QAction* action = window->Item(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption) << item.name;
        // PortableText gives the same spelling on every platform and in every language, so the
        // table can hold plain strings. An empty string stands for no shortcut.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), item.shortcut) << item.name;
    }
    // Both items exist but start hidden; the map item has a shortcut in the table all the same.
    EXPECT_FALSE(window->Item("mnuFMRU(1)")->isVisible());
    EXPECT_FALSE(window->Item("mnuViewmap")->isVisible());

    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) {
        menus << menu->text();
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Tools", "&Help"}));
    // The first dataset and the single view are ticked from the start, before any command has run.
    EXPECT_EQ(Ticked("mnuVDataset", 1, 3), std::vector<int>{1});
    EXPECT_EQ(Ticked("mnuVViewType", 1, 2), std::vector<int>{1});
}

// Three separate conditions decide what is enabled: the current slot being loaded, both slots
// being loaded, and a slice file being named. With only the other slot loaded, everything that
// depends on data stays off.
TEST_F(MainWindow_, ResetMenusEnablesWhatTheSlotsAllow) {
    const char* needsCurrent[] = {"mnuTContours", "mnuExtendMap", "mnuFPrint", "mnuFSave", "mnuFSaveAs"};
    const char* alwaysOn[] = {"mnuFNew",        "mnuFOpen",        "mnuFExit", "mnuECopy",  "mnuVDataset(1)",
                              "mnuVDataset(2)", "mnuVViewType(1)", "mnuVData", "mnuImport", "mnuTOptions",
                              "mnuTest",        "mnuHelpShow",     "mnuAbout"};
    const struct {
        bool current;
        bool other;
        const char* slice;
    } cases[] = {
        {false, false, ""}, {true, false, ""},          {false, true, ""},
        {true, true, ""},   {false, false, "/m/a.rht"}, {true, true, "/m/a.rht"},
    };
    for (const auto& c : cases) {
        DataSets(CurrentDataset).Loaded = c.current;
        DataSets(OtherDataset).Loaded = c.other;
        Settings.Paths.SliceFile = c.slice;
        window->ResetMenus();
        // Identifies the case in a failure message: "10" means that only the current slot is
        // loaded, and a slice path is appended if there is one.
        const std::string label = std::to_string(c.current) + std::to_string(c.other) + c.slice;
        for (const char* name : needsCurrent) {
            EXPECT_EQ(Enabled(name), c.current) << name << " " << label;
        }
        EXPECT_EQ(Enabled("mnuVViewType(2)"), c.current && c.other) << label;
        EXPECT_EQ(Enabled("mnuVDataset(3)"), c.current && c.other) << label;
        for (int index = 0; index <= 8; ++index) {
            EXPECT_EQ(window->mnuVPlotType(index)->isEnabled(), c.current) << index << " " << label;
        }
        // The slice plot depends on the path alone. It is enabled even with both slots empty,
        // while items 0 to 8 are disabled.
        EXPECT_EQ(window->mnuVPlotType(9)->isEnabled(), std::string(c.slice) != "") << label;
        for (const char* name : alwaysOn) {
            EXPECT_TRUE(Enabled(name)) << name << " " << label;
        }
    }
}

TEST_F(MainWindow_, TheEngineResetsTheMenusThroughItsLink) {
    // The link is set only for this test and cleared at its end, because the fixture destroys the
    // window afterwards.
    InstallMainWindow(window.get());
    DataSets(1).Loaded = true;
    MainWindow().ResetMenus();
    EXPECT_TRUE(Enabled("mnuFSave"));
    MainWindow().SetStatusText("status", "Finding contours...50%");
    EXPECT_EQ(window->findChild<QLabel*>("status")->text(), "Finding contours...50%");
    EXPECT_EQ(MainWindow().PlotPicture(), window->PlotPicture());
    EXPECT_NE(MainWindow().PlotPicture(), nullptr);
    InstallMainWindow(nullptr);
}

// Indices 0 to 6 are codes 1 to 7, but the last three break the pattern: 7 is 11, 8 is 12 and 9 is
// 10. The two directions treat bad input differently: an unknown code falls back to index 0, while
// an index outside 0 to 9 throws.
TEST(PlotTypeMenu, IndexAndPlotCodeMapBothWays) {
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 10};
    for (int index = 0; index < frmContour::PlotTypeItems; ++index) {
        EXPECT_EQ(PlotCodeOfMenuIndex(index), codes[index]) << index;
        EXPECT_EQ(MenuIndexOfPlotCode(codes[index]), index) << index;
    }
    for (const int code : {0, 8, 9, 13, -1}) {
        EXPECT_EQ(MenuIndexOfPlotCode(code), 0) << code;
    }
    EXPECT_THROW(PlotCodeOfMenuIndex(10), platform::Error);
    EXPECT_THROW(PlotCodeOfMenuIndex(-1), platform::Error);
}

TEST_F(MainWindow_, ChoosingAPlotTypeTicksItAloneAndDrawsItsCode) {
    DataSets(1).Loaded = true;
    window->ResetMenus();
    window->mnuVPlotType_Click(7);
    window->Item("mnuVPlotType(2)")->trigger();
    // The menu indices 7 and 2 arrive at the updater as the codes 11 and 3, whether the handler is
    // called directly or through the item.
    EXPECT_EQ(redraws, (std::vector<int>{11, 3}));
    EXPECT_EQ(Ticked("mnuVPlotType", 0, 9), std::vector<int>{2});
    // The ticked item again draws again.
    window->Item("mnuVPlotType(2)")->trigger();
    // Triggering a checkable item normally toggles it, so a second choice of the same item could
    // clear its tick. The tick has to stay, and the redraw still happens.
    EXPECT_EQ(Ticked("mnuVPlotType", 0, 9), std::vector<int>{2});
    EXPECT_EQ(redraws.size(), 3u);

    window->mnuViewmap_Click();
    // The map is drawn with code 9, which belongs to no plot type item, so the tick remains where
    // it was.
    EXPECT_EQ(redraws.back(), 9);
    EXPECT_EQ(Ticked("mnuVPlotType", 0, 9), std::vector<int>{2});
}

// A stored code without a menu item, such as 9, 0 or 99, ticks item 0 and draws that item's code
// 1, so the tick and the drawing agree even then. The recorded list is cleared for each case
// because the window is reused.
TEST_F(MainWindow_, ApplyCurrentPlotTypeTicksTheStoredType) {
    const struct {
        int stored;
        int ticked;
        int drawn;
    } cases[] = {{11, 7, 11}, {12, 8, 12}, {10, 9, 10}, {4, 3, 4}, {9, 0, 1}, {0, 0, 1}, {99, 0, 1}};
    for (const auto& c : cases) {
        Settings.PlotSettings.CurrentPlotType = c.stored;
        redraws.clear();
        window->ApplyCurrentPlotType();
        EXPECT_EQ(Ticked("mnuVPlotType", 0, 9), std::vector<int>{c.ticked}) << c.stored;
        EXPECT_EQ(redraws, std::vector<int>{c.drawn}) << c.stored;
    }
}

TEST_F(MainWindow_, ChoosingTheTickedDatasetDoesNothing) {
    // The item is tried both through its action, which might toggle the tick off, and through its
    // handler. Neither may redraw or exchange the slots.
    window->Item("mnuVDataset(1)")->trigger();
    window->mnuVDataset_Click(1);
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(CurrentDataset, 1);
    EXPECT_EQ(OtherDataset, 2);
    EXPECT_EQ(Ticked("mnuVDataset", 1, 3), std::vector<int>{1});
}

// Current and other slot go from 1 and 2 to 2 and 1, then to 3 and 2, and finally back to 1 and 2.
// Choosing the difference subtracts the other slot from the current one, as they stood before the
// command, and puts the result in slot 3.
TEST_F(MainWindow_, DatasetCommandsSwapTheSlotsAndTakeTheDifference) {
    DataSets(1).Loaded = true;
    window->Item("mnuVDataset(2)")->trigger();  // an empty slot may be chosen
    EXPECT_EQ(CurrentDataset, 2);
    EXPECT_EQ(OtherDataset, 1);
    EXPECT_FALSE(Enabled("mnuFSave"));
    EXPECT_EQ(Ticked("mnuVDataset", 1, 3), std::vector<int>{2});

    DataSets(2).Loaded = true;
    differenceBuilt = false;  // slot 3 is selected all the same
    window->mnuVDataset_Click(3);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].minuend, &DataSets(2));
    EXPECT_EQ(differences[0].subtrahend, &DataSets(1));
    EXPECT_EQ(differences[0].difference, &DataSets(3));
    EXPECT_EQ(CurrentDataset, 3);
    EXPECT_EQ(OtherDataset, 2);
    EXPECT_EQ(Ticked("mnuVDataset", 1, 3), std::vector<int>{3});

    window->mnuVDataset_Click(1);
    EXPECT_EQ(CurrentDataset, 1);
    // The other slot is 2 and not the slot 3 just left: slots 1 and 2 are always each other's
    // partner here.
    EXPECT_EQ(OtherDataset, 2);
    // There is one redraw for each choice, even for the empty slot and the failed difference. They
    // carry code 0, which is no plot type's code, whereas choosing a plot type passes its own
    // code.
    EXPECT_EQ(redraws, (std::vector<int>{0, 0, 0}));
}

TEST_F(MainWindow_, ViewTypeCommandsTickAndSetTheView) {
    DataSets(1).Loaded = true;
    DataSets(2).Loaded = true;
    window->ResetMenus();
    window->Item("mnuVViewType(2)")->trigger();
    // The stored view type is one less than the menu index: item 2 gives 1 and item 1 gives 0.
    EXPECT_EQ(Settings.PlotSettings.ViewType, 1);
    EXPECT_EQ(Ticked("mnuVViewType", 1, 2), std::vector<int>{2});
    window->mnuVViewType_Click(1);
    EXPECT_EQ(Settings.PlotSettings.ViewType, 0);
    EXPECT_EQ(Ticked("mnuVViewType", 1, 2), std::vector<int>{1});
    EXPECT_EQ(redraws, (std::vector<int>{0, 0}));
}

TEST_F(MainWindow_, WithoutAPlotterARedrawRecordsThePlotType) {
    // A second window without the recording callbacks. The plot type starts at 4, so the change to
    // 12 can only come from the menu choice.
    frmContour plain;
    Settings.PlotSettings.CurrentPlotType = 4;
    plain.mnuVPlotType_Click(8);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 12);
    plain.mnuVViewType_Click(2);
    // Changing the view does not name a new plot type, so the recorded one must survive it.
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 12);
    plain.mnuVDataset_Click(3);  // no difference can be built yet: slot 3 is shown as it is
    EXPECT_EQ(CurrentDataset, 3);
}

TEST_F(MainWindow_, StatusPanelsTakeTheirTextsByKey) {
    QStatusBar* bar = window->statusBar();
    EXPECT_EQ(bar->objectName(), "staStatus");
    // QFont::family returns the name that was asked for, not the font actually found, so this also
    // holds on a machine without that font.
    EXPECT_EQ(bar->font().family(), "MS Sans Serif");
    EXPECT_EQ(bar->font().pointSize(), 8);
    EXPECT_FALSE(bar->font().bold());
    for (const char* key : {"status", "xvalue", "yvalue", "zvalue"}) {
        window->SetStatusText(key, std::string("text of ") + key);
        QLabel* panel = bar->findChild<QLabel*>(key);
        ASSERT_NE(panel, nullptr) << key;
        EXPECT_EQ(panel->text(), QString("text of ") + key);
    }
    // Keys are case-sensitive, and an unknown key is ignored without an error. The panel whose
    // name differs only in case keeps its text.
    window->SetStatusText("Status", "wrong case");
    window->SetStatusText("nopanel", "x");
    EXPECT_EQ(bar->findChild<QLabel*>("status")->text(), "text of status");
    window->SetStatusText("status", "<b>Done</b>");
    // With plain text the panel shows the tags as typed; by default a QLabel would detect the
    // markup and render it.
    EXPECT_EQ(bar->findChild<QLabel*>("status")->textFormat(), Qt::PlainText);
    window->SetStatusText("status", "");
    EXPECT_EQ(bar->findChild<QLabel*>("status")->text(), "");
}

TEST_F(MainWindow_, ARightClickOnThePlotPopsUpTheViewMenu) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The left click comes first to show that the menu answers to the right button and not to just
    // any click.
    QTest::mouseClick(window->picPlot(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(window->mnuView()->isVisible());
    QTest::mouseClick(window->picPlot(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(window->mnuView()->isVisible());
    // An open popup takes mouse and keyboard input for itself, so it is hidden before the test
    // ends.
    window->mnuView()->hide();
}

TEST_F(MainWindow_, CopyPutsThePlotPictureOnTheClipboard) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Text is put on the clipboard first so that no image from earlier is left there; the image
    // found afterwards must come from the copy command.
    QApplication::clipboard()->setText("before");
    window->Item("mnuECopy")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), window->PlotImage().size());
}

}  // namespace
