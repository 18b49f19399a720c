/*
 * Runs the file chooser against a scripted dialog and a recording user interface, so no window
 * opens. A test queues the dialog's answer, calls the chooser through the fixture, then looks at
 * what the dialog was asked, which outputs changed and which messages appeared. The answer must be
 * queued before the call, and the installed dialog is shared state that the fixture sets and
 * clears around each test. A separate test covers the conversion of filter texts into Qt name
 * filters.
 */
#include "engine/MLibFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "workbench/CommonDialog.h"

namespace {

// The chooser's outputs, each filled with a marker so that a test sees which ones changed.
struct Outputs {
    // Goes in as well as out: the dialog is offered this name, and a successful choice replaces
    // it.
    std::string fileName = "proposed.ctr";
    std::string fileTitle = "old title";
    std::string extension = "old";
    int32_t filterIndex = -7;
};

class FileChooser : public testing::Test {
  protected:
    void SetUp() override { SetFileDialog(&dialog); }
    // The chooser holds a pointer to a member of this fixture, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { SetFileDialog(nullptr); }
    bool Show(int32_t mode, Outputs& out, bool quiet = false) {
        return ShowFileDialog(mode, "Dataset files (*.ctr)|*.ctr", "/maps", out.fileName, out.fileTitle,
                              out.extension, quiet, out.filterIndex);
    }

    ScriptedFileDialog dialog;
    platform::RecordingUserInterface ui;
    // Declared after the recorder it refers to, so it is built later and destroyed earlier.
    platform::ScopedUserInterface scoped{ui};
};

TEST_F(FileChooser, EachModeShowsItsTitleFlagsAndDialog) {
    // Modes 1 and 4 use the open dialog, the other three the save dialog, and each kind has one
    // flag value.
    const struct {
        int32_t mode;
        const char* title;
        int32_t flags;
        bool save;
    } modes[] = {{1, "Open", 12, false},
                 {2, "Save", 6, true},
                 {3, "Save As", 6, true},
                 {4, "Import", 12, false},
                 {5, "Export", 6, true}};
    for (const auto& m : modes) {
        // An answer holds whether the user cancelled, the chosen path and the filter index.
        dialog.answers.push_back({false, "/maps/a.ctr", 1});
        Outputs out;
        EXPECT_TRUE(Show(m.mode, out)) << m.title;
        const ScriptedFileDialog::Shown& shown = dialog.shown.back();
        EXPECT_EQ(shown.dialogTitle, m.title);
        EXPECT_EQ(shown.flags, m.flags) << m.title;
        EXPECT_EQ(shown.save, m.save) << m.title;
        EXPECT_TRUE(shown.cancelError);
        EXPECT_EQ(shown.initDir, "/maps");
        EXPECT_EQ(shown.filter, "Dataset files (*.ctr)|*.ctr");
        EXPECT_EQ(shown.fileName, "proposed.ctr");
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The search runs on the title, not the path: in "/maps.d/plain" the only dot is in the folder, so
// the extension is empty. The case is kept, and a dot at the end gives an empty extension.
TEST_F(FileChooser, TheExtensionIsWhatFollowsTheTitlesLastDot) {
    const struct {
        const char* path;
        const char* title;
        const char* extension;
    } cases[] = {{"/maps/front.run.ctr", "front.run.ctr", "ctr"},
                 {"/maps/noextension", "noextension", ""},
                 {"/maps.d/plain", "plain", ""},
                 {"/maps/trailing.", "trailing.", ""},
                 {"/maps/UPPER.CTR", "UPPER.CTR", "CTR"}};
    for (const auto& c : cases) {
        dialog.answers.push_back({false, c.path, 2});
        Outputs out;
        EXPECT_TRUE(Show(1, out));
        EXPECT_EQ(out.fileName, c.path);
        EXPECT_EQ(out.fileTitle, c.title);
        EXPECT_EQ(out.extension, c.extension) << c.path;
        EXPECT_EQ(out.filterIndex, 2);
    }
}

TEST_F(FileChooser, CancelReturnsFalseSilentlyAndChangesNoOutput) {
    dialog.answers.push_back({true, "", 1});
    Outputs out;
    EXPECT_FALSE(Show(3, out));
    // A fresh set still holds the markers, so equality means that the cancelled call wrote
    // nothing.
    const Outputs untouched;
    EXPECT_EQ(out.fileName, untouched.fileName);
    EXPECT_EQ(out.fileTitle, untouched.fileTitle);
    EXPECT_EQ(out.extension, untouched.extension);
    EXPECT_EQ(out.filterIndex, untouched.filterIndex);
    EXPECT_TRUE(ui.messages.empty());
}

// Unlike a cancel, an accepted but empty choice does overwrite the proposed name, although the
// result is false as well.
TEST_F(FileChooser, AnEmptyChoiceIsNoFileName) {
    dialog.answers.push_back({false, "", 1});
    Outputs out;
    EXPECT_FALSE(Show(1, out));
    EXPECT_EQ(out.fileName, "");
}

TEST_F(FileChooser, FailuresShowTheirMessageUnlessQuiet) {
    // Modes outside 1 to 5 fail before the dialog is shown. Each mode is tried aloud and quietly,
    // so six calls leave three messages.
    for (const int32_t mode : {0, 6, -1}) {
        Outputs out;
        EXPECT_FALSE(Show(mode, out));
        EXPECT_FALSE(Show(mode, out, true));
        EXPECT_EQ(out.fileName, "proposed.ctr");
    }
    EXPECT_TRUE(dialog.shown.empty());
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "There was an error getting the file name.\r\n\r\nError was: ");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "");

    // With no dialog installed the call still returns false and reports the reason in the same
    // message.
    SetFileDialog(nullptr);
    Outputs out;
    EXPECT_FALSE(Show(1, out));
    EXPECT_EQ(
        ui.messages.back().text,
        "There was an error getting the file name.\r\n\r\nError was: Object variable or With block variable "
        "not set");
}

TEST_F(FileChooser, ADialogErrorOtherThanCancelIsReported) {
    // Both ways of showing the dialog raise error 76, whose description must end up in the
    // message.
    class FailingDialog : public FileDialogControl {
        void ShowOpen() override { platform::Raise(76); }
        void ShowSave() override { platform::Raise(76); }
    } failing;
    SetFileDialog(&failing);
    Outputs out;
    EXPECT_FALSE(Show(1, out));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There was an error getting the file name.\r\n\r\nError was: Path not found");
    EXPECT_EQ(out.fileTitle, "old title");
}

// The pattern after the bar decides, not the one in the description: "Wrong (*.txt)|*.ext" becomes
// "Wrong (*.ext)". Semicolons turn into spaces, and a description with a missing or empty pattern
// is dropped.
TEST(CommonDialogFilters, PairsBecomeNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Ride Height files (*.rht)|*.rht", {"Ride Height files (*.rht)"}},
        {"Datasets|*.ctr;*.dat|All files (*.*)|*.*", {"Datasets (*.ctr *.dat)", "All files (*.*)"}},
        {"Wrong (*.txt)|*.ext", {"Wrong (*.ext)"}},
        {"", {}},
        {"Description without pattern", {}},
        {"Empty|", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
    }
}

}  // namespace
