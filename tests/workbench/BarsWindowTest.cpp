// The main window's toolbar, cursor read-out, recent-files items, about and splash box and per-user folders,
// driven through the real window. File dialogs and message boxes are scripted; nothing waits on a window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"
#include "workbench/CMRUFileList.h"
#include "workbench/ModalDialog.h"
#include "workbench/OUTPUT.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageAnswer;

// XDG_CONFIG_HOME must be set before this is called, because a path cannot be built from the null
// pointer that getenv returns for an unset variable.
fs::path ConfigHome() {
    return fs::path(std::getenv("XDG_CONFIG_HOME"));
}

// Gives each test a cleared settings store, no Corvell folder, reset globals and a test folder. No
// window is opened in SetUp: a test calls Start itself, so it can first prepare the store or the
// disk, and a test of a box alone needs no main window.
class Bars_ : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        RemoveSettingsStore();
        // With an error_code argument remove_all reports a failure there instead of throwing, and
        // a folder that does not exist counts as nothing to remove.
        std::error_code ignored;
        fs::remove_all(ConfigHome() / "Corvell", ignored);
        ResetGlobals();
        folder = FreshTestFolder("bars");
    }
    void TearDown() override {
        // The window goes before the folders and the settings do. In the other order, whatever it
        // writes while closing would be left behind for the next test.
        Stop();
        // The empty runner takes the place of the one set by Start, so that it does not outlast
        // the test.
        SetModalRunner({});
        std::error_code ignored;
        fs::remove_all(ConfigHome() / "Corvell", ignored);
        RemoveSettingsStore();
    }
    // Leaves the splash showing and the main window disabled. A test that works with the window
    // itself therefore calls CloseSplash next.
    void Start() {
        // The dialogs the toolbar opens close at once: the test counts the commands, not the dialogs.
        SetModalRunner([](QDialog& dialog) { dialog.reject(); });
        window = StartMainWindow(dialog);
    }
    // TearDown calls this for every test, also for one that has not started a window, so the
    // pointer may be null here.
    void Stop() { StopMainWindow(window); }
    // Closes as the user does, then a new process starts.
    void Restart() {
        // Starts as true so that the check below passes only if Form_Unload itself sets it to
        // false.
        bool cancel = true;
        window->Form_Unload(cancel);
        // A fatal assertion returns from this helper alone: if the unload were refused, the old
        // window would stay up and the calling test would go on with it.
        ASSERT_FALSE(cancel);
        Stop();
        // The reset between the two windows stands for the new process. What the second window
        // shows must then come from the store or the disk, not from memory.
        ResetGlobals();
        Start();
    }
    // Copies an example into the test's own folder, under a name of the caller's choice, and
    // returns the path. Tests can so overwrite or delete the file without touching the example.
    std::string Example(const char* example, const std::string& name) const {
        const fs::path path = folder / name;
        fs::copy_file(fs::path(EXAMPLES_DIR) / example, path, fs::copy_options::overwrite_existing);
        return path.string();
    }
    // A key without a button counts as disabled, so a missing button shows up as a failed
    // comparison and not as a crash.
    bool Enabled(const std::string& key) const {
        QToolButton* button = window->ToolbarButton(key);
        return button != nullptr && button->isEnabled();
    }
    bool Pressed(const std::string& key) const {
        QToolButton* button = window->ToolbarButton(key);
        return button != nullptr && button->isChecked();
    }
    // Joins the keys of the enabled buttons with single blanks, in the fixed order of the list
    // below. One string comparison then covers the buttons that must be grey as well as those that
    // must not.
    std::string EnabledButtons() const {
        std::string keys;
        for (const char* key :
             {"new", "open", "save", "print", "dataset1", "dataset2", "difference", "viewone", "viewboth",
              "multi1", "multi2", "properties", "isos", "editdataset"}) {
            if (Enabled(key)) {
                keys += (keys.empty() ? "" : " ") + std::string(key);
            }
        }
        return keys;
    }
    // The current slot's picture has a name ending in "tick". With slot 2 current the result is
    // "dataset1 dataset2tick difference".
    std::string SlotImages() const {
        return window->ToolbarImage("dataset1") + " " + window->ToolbarImage("dataset2") + " " +
               window->ToolbarImage("difference");
    }
    // The panel is used without a null check, so the key must name an existing one, such as
    // "status" or "xvalue".
    std::string Panel(const char* key) const { return window->StatusPanel(key)->text().toStdString(); }
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    void CloseSplash() { ::CloseSplash(*window); }

    platform::RecordingUserInterface ui;
    // Must stay below ui, to which it is bound: members are built in the order of declaration and
    // destroyed in reverse, so the recorder outlives the scope that uses it.
    platform::ScopedUserInterface scopedUi{ui};
    ScriptedFileDialog dialog;
    // Declared after the recorder and the scripted dialog, so that it is destroyed before them if
    // it is still open.
    std::unique_ptr<frmContour> window;
    fs::path folder;
};

// ---- Toolbar ----

TEST_F(Bars_, TheToolbarHasItsNineteenPositionsWithPicturesAndToolTips) {
    Start();
    const QList<QAction*> positions = window->tlbToolbar()->actions();
    // Fourteen buttons and five separators.
    ASSERT_EQ(positions.size(), 19);
    std::string shown;
    for (QAction* position : positions) {
        // A separator adds a bar and a button adds its tool tip, so the one string below checks
        // order, grouping and texts together.
        shown += position->isSeparator() ? "| " : position->toolTip().toStdString() + ", ";
        if (!position->isSeparator()) {
            EXPECT_FALSE(position->icon().pixmap(16, 16).isNull()) << position->objectName().toStdString();
        }
    }
    EXPECT_EQ(shown,
              "| New File, Open File, Save File, Print Current View, | Dataset 1, Dataset 2, Difference, | "
              "View One, View Both, | Multi Plot 1, Multi Plot 2, | Options, Contour Values, Edit Dataset, ");
}

TEST_F(Bars_, TheButtonsFollowTheMenusAndTheTickFollowsTheSlot) {
    Start();
    CloseSplash();
    // No file is loaded yet: whatever needs a dataset is grey, while both slots can still be
    // chosen.
    EXPECT_EQ(EnabledButtons(), "new open dataset1 dataset2 viewone properties editdataset");
    EXPECT_EQ(SlotImages(), "dataset1tick dataset2 difference");
    EXPECT_TRUE(Pressed("viewone"));
    EXPECT_FALSE(Pressed("viewboth"));

    window->FileOpen(Example("Baseline.ctr", "Baseline.ctr"));
    // The text after << is evaluated only when the assertion fails, and then there is at least one
    // message for front() to return.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    // One loaded slot enables saving, printing, the multi plots and the contour values. The
    // difference and the double view stay grey because they need both slots.
    EXPECT_EQ(EnabledButtons(),
              "new open save print dataset1 dataset2 viewone multi1 multi2 properties isos editdataset");

    // Slot 2 is empty: the click selects it all the same, and the slot's buttons go grey.
    window->ToolbarButton("dataset2")->click();
    EXPECT_EQ(CurrentDataset, 2);
    EXPECT_TRUE(window->mnuVDataset(2)->isChecked());
    EXPECT_EQ(SlotImages(), "dataset1 dataset2tick difference");
    EXPECT_EQ(EnabledButtons(), "new open dataset1 dataset2 viewone properties editdataset");

    // The click above made slot 2 current, so this file goes there and leaves the first one
    // loaded. With both slots filled the difference and the double view become available.
    window->FileOpen(Example("HighRake.ctr", "HighRake.ctr"));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(
        EnabledButtons(),
        "new open save print dataset1 dataset2 difference viewone viewboth multi1 multi2 properties isos "
        "editdataset");

    window->ToolbarButton("difference")->click();
    EXPECT_EQ(CurrentDataset, 3);
    EXPECT_EQ(SlotImages(), "dataset1 dataset2 differencetick");

    window->ToolbarButton("viewboth")->click();
    // The two view buttons exclude each other: pressing one must release the other.
    EXPECT_TRUE(Pressed("viewboth"));
    EXPECT_FALSE(Pressed("viewone"));
    EXPECT_TRUE(window->mnuVViewType(2)->isChecked());

    window->ToolbarButton("dataset1")->click();
    EXPECT_EQ(SlotImages(), "dataset1tick dataset2 difference");
}

TEST_F(Bars_, EveryKeyRunsItsCommandAndAnUnknownKeyNothing) {
    Start();
    CloseSplash();
    window->FileOpen(Example("Baseline.ctr", "Baseline.ctr"));
    ASSERT_TRUE(DataSets(1).Loaded);
    std::vector<int> redraws;
    // Notes the plot type of each requested update, so the test can tell which plot a key asked
    // for.
    window->SetPlotUpdater([&](int plotType, bool) { redraws.push_back(plotType); });
    // The spies count how often the menu items fire. This shows that the three keys go through the
    // menu items, while the dialogs behind them are rejected at once by the runner from Start.
    QSignalSpy options(window->Item("mnuTOptions"), &QAction::triggered);
    QSignalSpy contourValues(window->Item("mnuTContours"), &QAction::triggered);
    QSignalSpy editor(window->Item("mnuVData"), &QAction::triggered);

    // The file commands show what they ask; the answers keep everything as it is.
    DataSets(1).Modified = true;
    ui.answers.push_back(MessageAnswer::No);
    window->tlbToolbar_ButtonClick("new");
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "begins with".
    EXPECT_EQ(ui.messages[0].text.rfind("Baseline contains unsaved changes", 0), 0u);
    // Cleared so that the commands below have no unsaved changes to ask about.
    DataSets(1).Modified = false;

    // The leading true makes the dialog come back as cancelled. The test that really saves a copy
    // passes false and a path instead.
    dialog.answers.push_back({true, "", 1});
    window->tlbToolbar_ButtonClick("open");
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].dialogTitle, "Open");

    // Without a path the save command has to ask for one, which makes it visible as a second
    // dialog.
    DataSets(1).FilePath.clear();
    dialog.answers.push_back({true, "", 1});
    window->tlbToolbar_ButtonClick("save");
    ASSERT_EQ(dialog.shown.size(), 2u) << "a dataset without a file is saved as";
    EXPECT_TRUE(dialog.shown[1].save);

    // With the picture hidden the print command has nothing to print and answers with a message,
    // so no printer is involved.
    window->picPlot()->hide();
    window->tlbToolbar_ButtonClick("print");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "Display a single plot to print.");
    window->picPlot()->show();

    window->tlbToolbar_ButtonClick("properties");
    window->tlbToolbar_ButtonClick("isos");
    window->tlbToolbar_ButtonClick("editdataset");
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(contourValues.count(), 1);
    EXPECT_EQ(editor.count(), 1);

    // Drops the updates that the commands above may have asked for, so that the comparison below
    // sees those of the two multi keys alone.
    redraws.clear();
    window->tlbToolbar_ButtonClick("multi2");
    window->tlbToolbar_ButtonClick("multi1");
    // The keys run in the order multi2, multi1 and so give 12, then 11. The menu index is a
    // different number from the plot type: type 11 belongs to item 7.
    EXPECT_EQ(redraws, (std::vector<int>{12, 11}));
    EXPECT_TRUE(window->mnuVPlotType(7)->isChecked());

    window->tlbToolbar_ButtonClick("viewboth");
    // The setting counts from 0 and the menu items from 1: viewing both is ViewType 1 but item 2
    // of mnuVViewType.
    EXPECT_EQ(Settings.PlotSettings.ViewType, 1);
    window->tlbToolbar_ButtonClick("viewone");
    EXPECT_EQ(Settings.PlotSettings.ViewType, 0);

    window->tlbToolbar_ButtonClick("dataset2");
    EXPECT_EQ(CurrentDataset, 2);
    window->tlbToolbar_ButtonClick("dataset1");
    EXPECT_EQ(CurrentDataset, 1);
    window->tlbToolbar_ButtonClick("difference");
    EXPECT_EQ(CurrentDataset, 3) << "the command runs even while its menu item is disabled";

    redraws.clear();
    const size_t messages = ui.messages.size();
    // Keys are matched exactly: "Open" differs from "open" in its capital, and "dataset1tick" is
    // the name of a picture, not of a button.
    for (const char* key : {"", "unknown", "Open", "dataset1tick"}) {
        window->tlbToolbar_ButtonClick(key);
    }
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(ui.messages.size(), messages);
    // Still the two dialogs from the open and save commands above.
    EXPECT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(CurrentDataset, 3);
}

TEST_F(Bars_, SetStatusTextWithAnUnknownKeyDoesNothing) {
    Start();
    window->SetStatusText("status", "Done");
    // The trailing blanks belong to the text and must reach the panel unchanged, as the check
    // below shows.
    window->SetStatusText("xvalue", "Frh = 1.0 mm   ");
    window->SetStatusText("value", "lost");
    window->SetStatusText("", "lost");
    EXPECT_EQ(Panel("status"), "Done");
    EXPECT_EQ(Panel("xvalue"), "Frh = 1.0 mm   ");
    EXPECT_EQ(Panel("yvalue"), "");
    EXPECT_EQ(Panel("zvalue"), "");
    EXPECT_TRUE(ui.messages.empty());
}

// ---- Cursor read-out ----

TEST_F(Bars_, MouseMovesShowTheCrossHairAndTheValuesWithoutRedrawingThePlot) {
    Start();
    CloseSplash();
    window->FileOpen(Example("Baseline.ctr", "Baseline.ctr"));
    window->mnuVPlotType(0)->trigger();  // Downforce, the whole picture
    // Lets pending paint and update events run first, so that the picture kept for comparison is
    // the finished one.
    QApplication::processEvents();
    const QImage drawn = window->PlotImage();
    int redraws = 0;
    // Installed after the plot is drawn, so that the counter sees only updates that come from the
    // mouse moves.
    window->SetPlotUpdater([&](int, bool) { ++redraws; });

    QWidget* picture = window->picPlot();
    const QPointF middle(picture->width() / 2.0, picture->height() / 2.0);
    for (int step = 0; step < 5; ++step) {
        const QPointF at = middle + QPointF(step, -step);
        QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers the event directly to the widget, so neither the real pointer nor its
        // position has any influence.
        QApplication::sendEvent(picture, &move);
    }
    QApplication::processEvents();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(window->PlotImage(), drawn) << "the cross-hair is not drawn into the plot";
    EXPECT_TRUE(window->linX().visible);
    EXPECT_TRUE(window->linY().visible);
    // A line with equal x values at both ends is vertical. The other line is checked in the same
    // way through its y values.
    EXPECT_EQ(window->linX().x1, window->linX().x2) << "vertical";
    EXPECT_EQ(window->linY().y1, window->linY().y2) << "horizontal";
    EXPECT_EQ(Panel("xvalue").rfind("Frh = ", 0), 0u) << Panel("xvalue");
    EXPECT_EQ(Panel("yvalue").rfind("Rrh = ", 0), 0u) << Panel("yvalue");
    // The last six characters are a blank, the unit and three blanks. A text shorter than six
    // would make the subtraction wrap round and substr throw.
    EXPECT_EQ(Panel("xvalue").substr(Panel("xvalue").size() - 6), " mm   ");
    EXPECT_TRUE(ui.messages.empty());

    // The top-left corner lies in the margin, outside the plot range.
    QMouseEvent corner(QEvent::MouseMove, QPointF(1, 1), picture->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &corner);
    EXPECT_FALSE(window->linX().visible);
    EXPECT_EQ(Panel("xvalue"), "");
}

TEST_F(Bars_, ANewDrawingHidesTheCrossHairUntilTheNextMove) {
    Start();
    CloseSplash();
    window->FileOpen(Example("Baseline.ctr", "Baseline.ctr"));
    window->mnuVPlotType(7)->trigger();  // multi plot 1
    QApplication::processEvents();
    QWidget* picture = window->picPlot();
    // At 30 % of each side the point lies inside a plot both in the multi plot and in the single
    // one. Both moves depend on that to show the lines.
    const QPointF at(picture->width() * 0.3, picture->height() * 0.3);
    const auto move = [&] {
        QMouseEvent event(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    };
    move();
    ASSERT_TRUE(window->linX().visible);

    // Another plot has another range: the old lines would lie across it anywhere.
    window->mnuVPlotType(0)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->linX().visible);
    EXPECT_FALSE(window->linY().visible);
    // The same point as before: the move itself brings the lines back, even if the mouse has not
    // changed its place.
    move();
    EXPECT_TRUE(window->linX().visible);

    // An empty slot draws an empty picture, and the mouse finds nothing to follow there.
    window->ToolbarButton("dataset2")->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->linX().visible);
    move();
    EXPECT_FALSE(window->linX().visible);
}

// ---- Recent files ----

TEST_F(Bars_, OpenedAndSavedFilesAreListedAndSurviveARestart) {
    Start();
    CloseSplash();
    ASSERT_NE(window->mMRU(), nullptr);
    // Four files take elements 1 to 4 of the menu array, with the separators at 0 and 5.
    EXPECT_EQ(window->mMRU()->MaxFileCount(), 4);
    EXPECT_TRUE(window->mnuFMRU(0)->isSeparator());
    EXPECT_TRUE(window->mnuFMRU(0)->isVisible());
    EXPECT_TRUE(window->mnuFMRU(5)->isSeparator());
    EXPECT_TRUE(window->mnuFMRU(5)->isVisible());
    // A separator with a text is drawn with it: the "-" caption only makes the line.
    EXPECT_EQ(window->mnuFMRU(0)->text(), "");
    EXPECT_EQ(window->mnuFMRU(5)->text(), "");
    EXPECT_FALSE(window->mnuFMRU(1)->isVisible());

    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    window->FileOpen(baseline);
    const std::string saved = (folder / "Copy.ctr").string();
    // False and a path: the dialog is answered with a file, so the copy is really saved.
    dialog.answers.push_back({false, saved, 1});
    window->Item("mnuFSaveAs")->trigger();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(window->mMRU()->FileCount(), 2);
    // The newest file comes first, so the saved copy pushes the opened one to position 2. The path
    // is passed through DataSetFilePath, since the list holds the form which that gives.
    EXPECT_EQ(window->mMRU()->File(1), Data::DataSetFilePath(saved));
    EXPECT_EQ(window->mMRU()->File(2), baseline);
    // The expected text is put together from the literal "&2  " and the caption without its first
    // four characters. This fixes the number, its mnemonic and the two blanks, whatever the path
    // is shortened to.
    EXPECT_TRUE(window->mnuFMRU(2)->isVisible());
    EXPECT_EQ(window->mnuFMRU(2)->text().toStdString(),
              "&2  " + window->mMRU()->FileMenuCaption(2).substr(4));

    // The File menu's order: Print, separator, the files, separator, Exit.
    const QList<QAction*> items = window->findChild<QMenu*>("mnuFile")->actions();
    const auto at = [&](QAction* item) { return items.indexOf(item); };
    EXPECT_LT(at(window->Item("mnuFPrint")), at(window->mnuFMRU(0)));
    for (int index = 0; index < 5; ++index) {
        // Each element must directly follow the one before it. An item missing from the menu has
        // index -1, and as -1 + 1 is 0, two missing neighbours fail as well.
        EXPECT_EQ(at(window->mnuFMRU(index)) + 1, at(window->mnuFMRU(index + 1))) << index;
    }
    EXPECT_EQ(at(window->mnuFMRU(5)) + 1, at(window->Item("mnuFExit")));

    Restart();
    CloseSplash();
    EXPECT_EQ(window->mMRU()->FileCount(), 2);
    EXPECT_EQ(window->mMRU()->File(2), baseline);
    EXPECT_EQ(window->mnuFMRU(2)->text(), QString::fromStdString(window->mMRU()->FileMenuCaption(2)));

    // Chosen from the menu, the file opens into the current slot.
    window->mnuFMRU(2)->trigger();
    EXPECT_TRUE(DataSets(1).Loaded);
    EXPECT_EQ(DataSets(1).FilePath, baseline);
    EXPECT_EQ(window->mMRU()->File(1), baseline) << "and moves to the top";
}

TEST_F(Bars_, ARecentFileThatIsGoneGivesTheOpensMessageAndLeavesTheSlot) {
    Start();
    CloseSplash();
    const std::string baseline = Example("Baseline.ctr", "Baseline.ctr");
    const std::string gone = Example("HighRake.ctr", "Gone.ctr");
    window->FileOpen(gone);
    // Opening the second file pushes the first to position 2, where the test then removes it from
    // the disk.
    window->FileOpen(baseline);
    ASSERT_EQ(window->mMRU()->File(2), gone);
    fs::remove(gone);
    // A copy taken before the attempt, for comparison with the slot after the failed reading.
    const DataSet before = DataSets(1);

    window->mnuFMRU(2)->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The reader's own message, with the reason.
    EXPECT_EQ(ui.messages[0].text,
              "An error occurred while reading file: " + gone + "\r\nError was File not found");
    EXPECT_EQ(DataSets(1).FilePath, before.FilePath);
    EXPECT_EQ(DataSets(1).Map.NumPoints, before.Map.NumPoints);
    EXPECT_EQ(window->mMRU()->File(1), baseline) << "the list is unchanged";
    EXPECT_EQ(window->mMRU()->File(2), gone);
}

// ---- Splash and about box ----

TEST_F(Bars_, TheSplashClosesOnDoubleClickOrItsTimerOnly) {
    Start();
    frmAbout* splash = window->AboutBox();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsShowing());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(window->isEnabled()) << "the main window takes no input while the splash is up";
    EXPECT_TRUE(splash->tmrTimer().isActive());
    EXPECT_EQ(splash->tmrTimer().interval(), 2500);
    EXPECT_EQ(splash->lblVersion()->text(), " 2.1");
    EXPECT_EQ(splash->labBuild()->text(), "Build 0");
    EXPECT_EQ(splash->labProductName()->text(), "Quillfen");

    // A single click and the keys must leave the splash up. Escape matters most here, since a
    // QDialog closes on it by default.
    QTest::mouseClick(splash->imgMain(), Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_A);
    EXPECT_TRUE(splash->IsShowing());
    EXPECT_FALSE(window->isEnabled());

    QTest::mouseDClick(splash->imgMain(), Qt::LeftButton);
    EXPECT_FALSE(splash->IsShowing());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // The timer must stop with the box, or it would fire later and act on a splash that is already
    // closed.
    EXPECT_FALSE(splash->tmrTimer().isActive());

    // Opened again, the interval closes it.
    splash->Load(2500, window.get(), false);
    EXPECT_FALSE(window->isEnabled());
    // The timer's handler is called directly, so the test need not wait 2.5 seconds.
    splash->tmrTimer_Timer();
    EXPECT_FALSE(splash->IsShowing());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Bars_, TheSplashStaysInFrontOfTheMainWindowShownAfterIt) {
    // As at start-up: the splash opens in the window's load, and the window is shown after it.
    SetModalRunner([](QDialog& dialog) { dialog.reject(); });
    // Built by hand and not through Start, because the order matters here: Form_Load opens the
    // splash, and show follows it.
    window = std::make_unique<frmContour>();
    InstallMainWindow(window.get());
    window->Form_Load();
    window->show();
    // Which window is active is settled by events, so they have to be processed before the check.
    QApplication::processEvents();
    ASSERT_TRUE(window->AboutBox()->IsShowing());
    EXPECT_EQ(QApplication::activeWindow(), window->AboutBox());
}

TEST_F(Bars_, TheAboutBoxClosesOnAClickOrAKeyAndNeverByItself) {
    Start();
    CloseSplash();
    window->Item("mnuAbout")->trigger();
    frmAbout* about = window->AboutBox();
    ASSERT_TRUE(about->IsShowing());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(about->tmrTimer().isActive());
    // One click is enough here, unlike for the splash, and no timer runs that could close the box.
    QTest::mouseClick(about->imgMain(), Qt::LeftButton);
    EXPECT_FALSE(about->IsShowing());
    EXPECT_TRUE(window->isEnabled());

    window->mnuAbout_Click();
    QTest::keyClick(about, Qt::Key_Space);
    EXPECT_FALSE(about->IsShowing());

    window->mnuAbout_Click();
    // The double-click handler has to close this form of the box too, not just the splash.
    about->imgMain_DblClick();
    EXPECT_FALSE(about->IsShowing());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Bars_, TheBoxDisablesOnlyItsOwnerAndAlwaysGivesItBack) {
    // The widgets stay hidden: the test looks at their enabled state, which does not depend on
    // being shown.
    QWidget first;
    QWidget second;
    QWidget bystander;
    {
        // Lives in an inner scope so that it is destroyed while showing. Its owner must be enabled
        // again without a call to Unload.
        frmAbout box;
        box.Load(0, &first, true);
        EXPECT_FALSE(first.isEnabled());
        EXPECT_TRUE(second.isEnabled());
        EXPECT_TRUE(bystander.isEnabled());
        // Opened again over another window: the first one is let go.
        box.Load(0, &second, true);
        EXPECT_TRUE(first.isEnabled());
        EXPECT_FALSE(second.isEnabled());
        EXPECT_EQ(box.Owner(), &second);
    }  // gone while still up
    EXPECT_TRUE(second.isEnabled());
    EXPECT_TRUE(bystander.isEnabled());

    frmAbout box;
    // Without an owner there is no window to disable or give back, yet the box must open and close
    // as usual.
    box.Load(0, nullptr, true);
    EXPECT_TRUE(box.IsShowing());
    box.Unload();
    EXPECT_FALSE(box.IsShowing());
}

// ---- Per-user folders ----

TEST_F(Bars_, StartUpMakesThePerUserFoldersAndLeavesExistingOnesAlone) {
    const fs::path base = ConfigHome() / "Corvell" / "Quillfen";
    Start();
    EXPECT_TRUE(fs::is_directory(base / "Settings"));
    EXPECT_TRUE(fs::is_directory(base / "Diagnostics"));
    // The settings hold the folders with a closing slash, which path::string() does not add, so a
    // file name can be appended directly.
    EXPECT_EQ(Settings.SettingsFolder, (base / "Settings").string() + "/");
    EXPECT_EQ(Settings.DiagnosticsFolder, (base / "Diagnostics").string() + "/");

    // A file put into the folder shows after the restart whether start-up kept the folder or made
    // it anew.
    WriteBytes(base / "Settings" / "kept.txt", "kept");
    Restart();
    EXPECT_EQ(ReadBytes(base / "Settings" / "kept.txt"), "kept");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Bars_, AFolderThatCannotBeMadeLeavesStartUpGoing) {
    // A file where the maker's folder should be: neither folder can be made.
    fs::create_directories(ConfigHome());
    WriteBytes(ConfigHome() / "Corvell", "in the way");
    Start();
    EXPECT_FALSE(fs::is_directory(ConfigHome() / "Corvell" / "Quillfen" / "Settings"));
    // The failure stays silent: no message box appears.
    EXPECT_TRUE(ui.messages.empty());
    // The rest of the initialisation ran: version, settings, channel table, slot 1.
    EXPECT_EQ(Settings.VersionText, "2.1");
    // Type 11 is multi plot 1, the value that the "multi1" key gives too.
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
    EXPECT_FALSE(Channels(1).Name.empty());
    EXPECT_EQ(CurrentDataset, 1);
    EXPECT_NE(window->mMRU(), nullptr);
    window->FileOpen(Example("Baseline.ctr", "Baseline.ctr"));
    EXPECT_TRUE(DataSets(1).Loaded);
    fs::remove(ConfigHome() / "Corvell");
}

}  // namespace
