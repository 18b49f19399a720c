// The dataset editor and the contour values dialog in the real window: opened from their menu items,
// typed into with keys, their buttons clicked, the clipboard used, message boxes answered by the recorder.
// The forms are shown without a modal loop: each test's script drives the form and returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/ContourValuesRules.h"
#include "workbench/DatasetEditorRules.h"
#include "workbench/ModalDialog.h"
#include "workbench/OUTPUT.h"
#include "workbench/SERVICES.h"
#include "workbench/frmContour.h"
#include "workbench/frmEditData.h"
#include "workbench/frmIso.h"

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
namespace fs = std::filesystem;

// Full text of the question asked before a paste, compared character for character by two tests.
// Its paragraph break is two bare carriage returns, not CR LF pairs.
constexpr const char* PasteQuestion =
    "This will paste data from the Windows Clipboard into the grid. Any current data will be "
    "overwritten.\r\rContinue?";

// Five points typed as the user would: FRH, RRH, downforce, drag, % front.
const std::vector<std::vector<std::string>> FivePoints = {{"20", "40", "3000", "900", "45"},
                                                          {"30", "40", "3100", "910", "46"},
                                                          {"20", "60", "3200", "920", "44"},
                                                          {"30", "60", "3300", "930", "47"},
                                                          {"25", "50", "3150", "915", "45.5"}};

// Each test gets its own settings store, globals, folder and main window. A test puts its steps
// into `script` and triggers a menu item; the runner set in SetUp shows the form that opens, runs
// `script` on it and hides it, so the trigger returns only once the steps are done. `ui` records
// the message boxes and hands out the answers a test has queued, and `dialog` does the same for
// the file dialogs. Checks on the datasets therefore normally stand after the form's steps.
class EditorForms : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        // The store and the globals are cleared before the main window starts, so that start-up
        // cannot pick up positions, defaults or datasets left by an earlier test.
        RemoveSettingsStore();
        ResetGlobals();
        folder = FreshTestFolder("editor-forms");
        window = StartMainWindow(dialog);
        CloseSplash(*window);
        SetModalRunner([this](QDialog& form) {
            // Counted before the script is looked at, so a form that opens unexpectedly is counted
            // even when the test has set no script for it.
            ++formsShown;
            form.show();
            ASSERT_TRUE(script) << "no script for " << form.objectName().toStdString();
            script(form);
            // A script may leave the form open, for example after a refused OK. Hiding it here
            // ends the showing either way, and does nothing to a form that has already closed.
            form.hide();
        });
    }
    void TearDown() override {
        // The runner holds `this`, so it is taken out while the fixture still exists, and before
        // the window is stopped.
        SetModalRunner({});
        StopMainWindow(window);
    }

    void Trigger(const char* name) {
        QAction* item = window->Item(name);
        ASSERT_NE(item, nullptr) << name;
        // Triggering a disabled action does nothing in Qt, so without this check a disabled item
        // would look like an item without effect. The assertions end only this helper; the calling
        // test goes on.
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
    std::string Example(const char* example) const {
        const fs::path path = folder / example;
        // The test works on a copy in its own folder, so saving cannot alter the example itself.
        // Overwriting lets one test ask for the same example twice.
        fs::copy_file(fs::path(EXAMPLES_DIR) / example, path, fs::copy_options::overwrite_existing);
        return path.string();
    }
    void Open(const std::string& path) {
        // The answer has to be queued first, because the file dialog is asked during the trigger.
        // The file lands in whichever slot is current, so a test that wants slot 2 switches to it
        // before calling this.
        dialog.answers.push_back({false, path, 1});
        Trigger("mnuFOpen");
        ASSERT_TRUE(DataSets(CurrentDataset).Loaded) << path;
    }
    // Runs `steps` on the editor that the menu item opens.
    void WithEditor(const char* menuItem, const std::function<void(frmEditData&)>& steps) {
        // The lambda refers to `steps` without copying it, so it is usable only until this call
        // returns. Anything that opens a form afterwards has to set a script of its own first.
        script = [&](QDialog& form) {
            auto* editor = dynamic_cast<frmEditData*>(&form);
            ASSERT_NE(editor, nullptr);
            steps(*editor);
        };
        const int before = formsShown;
        Trigger(menuItem);
        // Exactly one form must have opened. Otherwise the steps, with all their checks, might not
        // have run and the test would pass without testing anything.
        EXPECT_EQ(formsShown, before + 1);
    }
    void WithContourValues(const std::function<void(frmIso&)>& steps) {
        script = [&](QDialog& form) {
            auto* dialog = dynamic_cast<frmIso*>(&form);
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        };
        Trigger("mnuTContours");
    }
    // Clicks the middle of the button with real mouse events, so a disabled button does not react
    // as it would to a direct call of its handler.
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void TypeInto(GridControl* grid, int row, int col, const std::string& keys) {
        // The keys go to the grid itself, which puts them into the current cell. With empty `keys`
        // this only moves to the cell, which the tests use before pressing Backspace to empty it.
        grid->setCurrentCell(row, col);
        QTest::keyClicks(grid, QString::fromStdString(keys));
    }
    static void TypePoints(GridControl* grid, const std::vector<std::vector<std::string>>& points) {
        for (size_t r = 0; r < points.size(); ++r) {
            for (size_t c = 0; c < points[r].size(); ++c) {
                // Rows 0 and 1 hold the headings and column 0 the point numbers, hence the
                // offsets: points[0][0] goes to cell (2, 1) and points[4][4] to cell (6, 5).
                TypeInto(grid, static_cast<int>(r) + 2, static_cast<int>(c) + 1, points[r][c]);
            }
        }
    }
    static std::string Cell(GridControl* grid, int row, int col) {
        // Reads what the grid displays, not what its model holds; the two differ until ShowModel
        // when a test writes to the model directly. The cell must have an item, as the pointer is
        // used unchecked.
        return grid->item(row, col)->text().toStdString();
    }
    static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }
    static void SetClipboard(const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
    }
    static void Retype(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, text);
    }

    // Declared before `scopedUi`, which is built from it. Members are destroyed in reverse order,
    // so the recorder outlives the scope that refers to it.
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    ScriptedFileDialog dialog;
    std::unique_ptr<frmContour> window;
    std::function<void(QDialog&)> script;
    // Runs on through the whole test; WithEditor compares it before and after its trigger instead
    // of expecting a fixed number.
    int formsShown = 0;
    fs::path folder;
};

TEST_F(EditorForms, NewDatasetTypedWithKeysSavedAndReopenedKeepsItsPointsAndValues) {
    // Every channel gets its own maximum, 10 for channel 1, 20 for channel 2 and so on, so that a
    // new dataset that took its limits from the wrong channel would be noticed below.
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Min = 0;
        Channels(c).Max = static_cast<float>(10 * c);
        Channels(c).Step = static_cast<float>(c);
    }
    WithEditor("mnuFNew", [&](frmEditData& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit Dataset");
        ASSERT_EQ(editor.tabTab()->count(), 3);
        EXPECT_EQ(editor.tabTab()->tabText(0), "Basic");
        EXPECT_EQ(editor.tabTab()->tabText(1), "Comments");
        EXPECT_EQ(editor.tabTab()->tabText(2), "Advanced");
        EXPECT_EQ(editor.tabTab()->currentIndex(), 0);
        EXPECT_EQ(editor.cmdCopy()->text(), "&Copy");
        EXPECT_EQ(editor.cmdPaste()->text(), "&Paste...");
        EXPECT_EQ(editor.cmdOK()->text(), "&OK");
        EXPECT_EQ(editor.cmdApply()->text(), "&Apply");
        EXPECT_EQ(editor.cmdCancel()->text(), "Cancel");
        EXPECT_FALSE(editor.cmdOK()->isDefault());
        EXPECT_EQ(editor.txtTriangulationFactor()->text(), "0.1");
        EXPECT_EQ(editor.labNormData()->text(),
                  "Forces normalised at 150 mph\nReference area = 1.00 m^2\nAir density = 1.225 kg/m3");
        GridControl* grid = editor.grdGrid();
        // 202 rows are two heading rows and 200 points; 6 columns are the point number and five
        // values. The number in column 0 is the row less one, so row 201 shows 200.
        ASSERT_EQ(grid->rowCount(), 202);
        ASSERT_EQ(grid->columnCount(), 6);
        EXPECT_EQ(Cell(grid, 0, 3), "Downforce");
        EXPECT_EQ(Cell(grid, 1, 1), "mm");
        EXPECT_EQ(Cell(grid, 1, 3), "kg");
        EXPECT_EQ(Cell(grid, 1, 0), "#");
        EXPECT_EQ(Cell(grid, 201, 0), "200");
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_EQ(grid->item(2, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignBottom));

        // 1, 2, full stop, 5; Backspace empties the cell; the minus key does nothing.
        QTest::keyClicks(grid, "12.5");
        // The typed text must reach both the displayed cell and the model behind it, since
        // applying works from the model.
        EXPECT_EQ(Cell(grid, 2, 1), "12.5");
        EXPECT_EQ(grid->Model().Text(2, 1), "12.5");
        QTest::keyClick(grid, Qt::Key_Backspace);
        EXPECT_EQ(Cell(grid, 2, 1), "");
        QTest::keyClick(grid, Qt::Key_Minus);
        EXPECT_EQ(Cell(grid, 2, 1), "");
        // Letters neither type nor move to a cell that starts with them.
        QTest::keyClicks(grid, "F");
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
        // Sent as a ready-made event that carries both the key code and its text. A Qt item view
        // by default searches for a cell starting with the typed text, and the F above would match
        // the heading FRH; the unchanged row, column and text below show that this does not happen
        // here.
        QApplication::sendEvent(grid, &accented);
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_EQ(Cell(grid, 2, 1), "");
        // The arrow keys move between data cells; a heading cannot become current.
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->Model().Row(), 3);
        grid->setCurrentCell(0, 0);
        EXPECT_EQ(grid->Model().Row(), 3);

        TypePoints(grid, FivePoints);
        editor.txtDataDescrip()->setPlainText("typed in\nsecond line");
        Click(editor.cmdOK());
        EXPECT_FALSE(editor.isVisible());
    });
    // The streamed text is evaluated only when the check fails, and then there is a message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    DataSet& slot = DataSets(1);
    EXPECT_TRUE(slot.Loaded);
    EXPECT_TRUE(slot.Modified);
    EXPECT_EQ(slot.Title, "");
    EXPECT_EQ(window->windowTitle(), "Quillfen 2.1 - [Untitled]");
    EXPECT_EQ(slot.Source.NumPoints, 5);
    // The comments box separates lines with a single line feed while the dataset stores CR LF. The
    // text is converted on the way in and back again when the editor next opens, as the later
    // check for "typed in\nsecond line" shows.
    EXPECT_EQ(slot.Source.Description, "typed in\r\nsecond line");
    for (int c = 1; c <= NumChannels; ++c) {
        // A dataset made in the editor takes its contour limits from the channel defaults set at
        // the start of the test: 30 for channel 3, for instance.
        EXPECT_EQ(slot.Contours.ContourValue(c).Max, static_cast<float>(10 * c)) << c;
    }
    EXPECT_TRUE(window->Item("mnuFSave")->isEnabled());
    // The accepted apply kept the editor's position, without its size.
    EXPECT_EQ(platform::LookUpSetting(ApplicationTitle, "frmEditData", "Width"), "0");
    EXPECT_TRUE(platform::LookUpSetting(ApplicationTitle, "frmEditData", "Left").has_value());

    const std::string path = (folder / "Typed.ctr").string();
    dialog.answers.push_back({false, path, 1});
    Trigger("mnuFSaveAs");
    ASSERT_TRUE(fs::exists(path));
    // A copy of slot 1 as it was saved. The file is then opened into slot 2, so the comparison
    // sets what was read from disk against what was typed. It is exact: saving must not round the
    // values.
    const DataSet saved = slot;
    Trigger("mnuVDataset(2)");
    Open(path);
    ASSERT_EQ(DataSets(2).Source.NumPoints, 5);
    for (int point = 1; point <= 5; ++point) {
        for (int row = 1; row <= LastValueRow; ++row) {
            EXPECT_EQ(DataSets(2).Values(row, point), saved.Values(row, point)) << row << " " << point;
        }
    }
    EXPECT_EQ(DataSets(2).Source.Description, "typed in\r\nsecond line");

    WithEditor("mnuVData", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        // The grid is filled afresh from the slot, so the typed "20" comes back as "20.0" and
        // "3000" as "3000.0", while "45.5" keeps its digit. Row 7 lies below the fifth point and
        // stays empty.
        const char* expected[5][5] = {{"20.0", "40.0", "3000.0", "900.0", "45.0"},
                                      {"30.0", "40.0", "3100.0", "910.0", "46.0"},
                                      {"20.0", "60.0", "3200.0", "920.0", "44.0"},
                                      {"30.0", "60.0", "3300.0", "930.0", "47.0"},
                                      {"25.0", "50.0", "3150.0", "915.0", "45.5"}};
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(Cell(grid, r + 2, c + 1), expected[r][c]) << r << " " << c;
            }
        }
        EXPECT_EQ(Cell(grid, 7, 1), "");
        EXPECT_EQ(editor.txtTriangulationFactor()->text(), "0.1");
        EXPECT_EQ(editor.txtDataDescrip()->toPlainText(), "typed in\nsecond line");
        Click(editor.cmdCancel());
    });
}

TEST_F(EditorForms, NewAsksAboutUnsavedChangesBeforeTheEditorOpens) {
    Open(Example("Baseline.ctr"));
    // Set by hand, so that the question is due without an edit in the editor first.
    DataSets(1).Modified = true;
    // This script fails the test if it runs at all; the count of zero forms below says the same
    // from the runner's side.
    script = [](QDialog&) { ADD_FAILURE() << "the editor opened after No"; };
    ui.answers = {MessageAnswer::No};
    Trigger("mnuFNew");
    EXPECT_EQ(formsShown, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Baseline contains unsaved changes which will be lost if you proceed.\r\rProceed anyway?");

    // Yes: an empty grid whatever the slot holds; Cancel leaves the slot as it was.
    ui.answers = {MessageAnswer::Yes};
    WithEditor("mnuFNew", [&](frmEditData& editor) {
        EXPECT_EQ(Cell(editor.grdGrid(), 2, 1), "");
        EXPECT_EQ(editor.txtDataDescrip()->toPlainText(), "");
        Click(editor.cmdCancel());
    });
    EXPECT_EQ(DataSets(1).Title, "Baseline");
    EXPECT_TRUE(DataSets(1).Loaded);
}

TEST_F(EditorForms, RejectedApplyChangesNothingAndOKKeepsTheEditorOpenUntilAccepted) {
    Open(Example("Baseline.ctr"));
    // Taken by value. A reference would follow the slot and the comparisons below would compare it
    // with itself.
    const DataSet before = DataSets(1);
    const float defaultFactor = Settings.DefaultTriangulationFactor;
    WithEditor("mnuVData", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        // Goes to the first point's first value, empties it with Backspace and types 99 in its
        // place: an edit that a refused apply must keep on screen but not let into the slot.
        TypeInto(grid, 2, 1, "");
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClicks(grid, "99");
        // 0.5 is the upper limit and 0 the lower, both excluded, and "abc" is no number. All three
        // get the same message.
        for (const char* factor : {"0.5", "0", "abc"}) {
            // Going back to the first tab each time makes the later check meaningful: index 2 then
            // proves that the refusal itself brought the Advanced tab forward. The rejected text
            // is also selected, ready to be typed over.
            editor.tabTab()->setCurrentIndex(0);
            Retype(editor.txtTriangulationFactor(), factor);
            Click(editor.cmdApply());
            ASSERT_FALSE(ui.messages.empty()) << factor;
            EXPECT_EQ(ui.messages.back().text,
                      "Triangulation factor must be greater than 0 and less than 0.5");
            EXPECT_EQ(ui.messages.back().icon, MessageIcon::Exclamation);
            EXPECT_EQ(editor.tabTab()->currentIndex(), 2) << factor;
            EXPECT_EQ(editor.txtTriangulationFactor()->selectedText(), factor) << factor;
            EXPECT_TRUE(editor.isVisible());
        }
        // OK after a rejection keeps every typed point on screen.
        Click(editor.cmdOK());
        // Three refused Applies and one refused OK: the box still holds "abc" from the last round.
        EXPECT_EQ(ui.messages.size(), 4u);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(Cell(grid, 2, 1), "99");
        EXPECT_EQ(DataSets(1).Source, before.Source);
        EXPECT_EQ(DataSets(1).Values, before.Values);
        EXPECT_FALSE(DataSets(1).Modified);
        EXPECT_EQ(Settings.DefaultTriangulationFactor, defaultFactor);

        // A point set that fails its checks, with a factor that would pass: the factor is not taken either.
        Retype(editor.txtTriangulationFactor(), "0.3");
        TypeInto(grid, 3, 1, "");
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClicks(grid, "99");
        TypeInto(grid, 3, 2, "");
        QTest::keyClick(grid, Qt::Key_Backspace);
        // Point 2 now has 99 and the rear height of point 1, so the two pairs are equal. The
        // factor 0.3 lies within its limits, which leaves the repeated point as the only reason to
        // refuse.
        QTest::keyClicks(grid, Cell(grid, 2, 2).c_str());
        Click(editor.cmdOK());
        ASSERT_EQ(ui.messages.size(), 5u);
        EXPECT_EQ(ui.messages.back().title, "Data Validity");
        EXPECT_EQ(
            ui.messages.back().text,
            "Data cannot be processed.\r\n\r\nOne or more ride height points are repeated. The data set "
            "must consist of unique ride height points.\r\n");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(DataSets(1).Source, before.Source);
        EXPECT_EQ(Settings.DefaultTriangulationFactor, defaultFactor);

        // 0.49 with distinct points is accepted, becomes the default, and OK closes.
        TypeInto(grid, 3, 1, "");
        QTest::keyClick(grid, Qt::Key_Backspace);
        // 98 against 99 makes the first two points distinct again, and 0.49 is just inside the
        // upper limit, so this OK has nothing left to refuse.
        QTest::keyClicks(grid, "98");
        Retype(editor.txtTriangulationFactor(), "0.49");
        Click(editor.cmdOK());
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(ui.messages.size(), 5u);
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.49f);
    EXPECT_EQ(DataSets(1).Source.TriangulationFactor, 0.49f);
    // Row 2, column 1 of the grid is the X of point 1, so the 99 typed at the start, kept through
    // five refusals, has arrived.
    EXPECT_EQ(DataSets(1).Map.Points(1).X, 99.0f);
    EXPECT_TRUE(DataSets(1).Modified);
    EXPECT_EQ(DataSets(1).Title, "Baseline");

    // Cancel and Esc close without applying.
    const SourceDataInfo accepted = DataSets(1).Source;
    WithEditor("mnuVData", [&](frmEditData& editor) {
        TypeInto(editor.grdGrid(), 2, 1, "5");
        Click(editor.cmdCancel());
        EXPECT_FALSE(editor.isVisible());
    });
    WithEditor("mnuVData", [&](frmEditData& editor) {
        TypeInto(editor.grdGrid(), 2, 1, "5");
        // Sent to the form itself and not to a box: Esc is handled by the dialog, which closes as
        // for Cancel.
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(DataSets(1).Source, accepted);
}

TEST_F(EditorForms, CopiedGridPastedBackFromASpreadsheetGivesTheSamePoints) {
    Open(Example("Baseline.ctr"));
    const DataSet before = DataSets(1);
    WithEditor("mnuVData", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        Click(editor.cmdCopy());
        const std::string copied = Clipboard();
        // 200 lines of five cells, separated by carriage returns, headings and point numbers left out.
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = copied.find('\r', start)) != std::string::npos; start = end + 1) {
            lines.push_back(copied.substr(start, end - start));
        }
        // The last line has no carriage return after it, so the loop stops at 199 lines and the
        // rest of the text is the 200th.
        lines.push_back(copied.substr(start));
        ASSERT_EQ(lines.size(), 200u);
        for (const std::string& line : lines) {
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
        EXPECT_EQ(lines[0], Cell(grid, 2, 1) + "\t" + Cell(grid, 2, 2) + "\t" + Cell(grid, 2, 3) + "\t" +
                                Cell(grid, 2, 4) + "\t" + Cell(grid, 2, 5));
        // The example has fewer than 200 points, so the last row is empty and consists of its four
        // separators only.
        EXPECT_EQ(lines[199], "\t\t\t\t");
        EXPECT_EQ(copied.find("FRH"), std::string::npos);

        // The spreadsheet's rows end in CR LF, the last one too.
        std::string spreadsheet;
        for (int point = 1; point <= before.Map.NumPoints; ++point) {
            // The final CR LF leaves nothing after it. It must not add a point, which the equal
            // point counts after the apply confirm.
            spreadsheet += lines[static_cast<size_t>(point - 1)] + "\r\n";
        }
        for (int row = 2; row <= before.Map.NumPoints + 1; ++row) {
            // Emptying the first value of every point makes sure that the comparison after the
            // paste sees pasted text; a paste that did nothing would fail it.
            grid->Model().SetText(row, 1, "");
        }
        // SetText changes only the model; this brings the emptied cells to the display before the
        // paste.
        grid->ShowModel();
        SetClipboard(spreadsheet);
        ui.answers = {MessageAnswer::Yes};
        Click(editor.cmdPaste());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, PasteQuestion);
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        for (int point = 1; point <= before.Map.NumPoints; ++point) {
            EXPECT_EQ(Cell(grid, point + 1, 1) + "\t" + Cell(grid, point + 1, 2) + "\t" +
                          Cell(grid, point + 1, 3) + "\t" + Cell(grid, point + 1, 4) + "\t" +
                          Cell(grid, point + 1, 5),
                      lines[static_cast<size_t>(point - 1)])
                << point;
        }
        Click(editor.cmdApply());
        EXPECT_TRUE(editor.isVisible());
        Click(editor.cmdCancel());
    });
    // The one message is the paste question, so the apply raised none. The changes are in the slot
    // although Cancel closed the form: Cancel does not undo an earlier Apply.
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;
    const DataSet& after = DataSets(1);
    ASSERT_EQ(after.Map.NumPoints, before.Map.NumPoints);
    // The same points, and the same values to the grid's display resolution.
    for (int point = 1; point <= before.Map.NumPoints; ++point) {
        EXPECT_NEAR(after.Map.Points(point).X, before.Map.Points(point).X, 0.05) << point;
        EXPECT_NEAR(after.Map.Points(point).Y, before.Map.Points(point).Y, 0.05) << point;
        for (int c = 1; c <= 3; ++c) {
            // One decimal is shown, so a value can be off by half a tenth, 0.05. Channels 1 and 2
            // are shown multiplied by their factor, which shrinks the error in the stored value:
            // with a factor of 2 it would be 0.025. The extra 1e-4 covers float rounding.
            const double resolution = c == 3 ? 0.05 : 0.05 / Channels(c).Factor;
            EXPECT_NEAR(after.Values(c, point), before.Values(c, point), resolution + 1e-4)
                << c << " " << point;
        }
    }
    EXPECT_TRUE(after.Modified);
}

TEST_F(EditorForms, PasteDropsWhatLiesBeyondTheGridAndNoChangesNothing) {
    WithEditor("mnuVData", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        TypePoints(grid, FivePoints);
        // The comma operator runs the copy first and then reads the clipboard, giving the whole
        // grid as text to compare with after the refused paste.
        const std::string typed = (Click(editor.cmdCopy()), Clipboard());

        SetClipboard("1\t2\t3\t4\t5\t6\t7\r\n8");
        ui.answers = {MessageAnswer::No};
        // Called directly, not through the button, so that its result can be checked: false when
        // the user says No. The clipboard holds something other than the grid's text, so a paste
        // that went ahead would show.
        EXPECT_FALSE(PasteGridFromClipboard(*grid));
        EXPECT_EQ(ui.messages.back().text, PasteQuestion);
        EXPECT_EQ(grid->Model().Clip(), typed);
        EXPECT_EQ(Cell(grid, 2, 1), "20");

        // 7 columns and 250 rows: the grid keeps its 5 and its 200.
        std::string wide;
        for (int row = 1; row <= 250; ++row) {
            wide += std::to_string(row) + "\t2\t3\t4\t5\t6\t7\n";
        }
        SetClipboard(wide);
        ui.answers = {MessageAnswer::Yes};
        EXPECT_TRUE(PasteGridFromClipboard(*grid));
        EXPECT_EQ(grid->rowCount(), 202);
        EXPECT_EQ(grid->columnCount(), 6);
        EXPECT_EQ(Cell(grid, 2, 1), "1");
        EXPECT_EQ(Cell(grid, 2, 5), "5");
        EXPECT_EQ(Cell(grid, 201, 1), "200");
        EXPECT_EQ(Cell(grid, 0, 1), "FRH");
        // The pasted block starts at the first data cell; the headings and the column of point
        // numbers are left alone.
        EXPECT_EQ(Cell(grid, 2, 0), "1");

        // Fewer cells than the grid: the rest keep their text.
        SetClipboard("9\t9");
        ui.answers = {MessageAnswer::Yes};
        EXPECT_TRUE(PasteGridFromClipboard(*grid));
        // Only the two pasted cells change: (2, 1) now holds 9, while (2, 3) and (3, 1) still hold
        // the 3 and 2 of the paste before.
        EXPECT_EQ(Cell(grid, 2, 1), "9");
        EXPECT_EQ(Cell(grid, 2, 3), "3");
        EXPECT_EQ(Cell(grid, 3, 1), "2");
        Click(editor.cmdCancel());
    });
    EXPECT_FALSE(DataSets(1).Loaded);
}

TEST_F(EditorForms, CoefficientsLabelFullGridAndAGrownGridForALargerSlot) {
    // The unit is set before the channels are initialised and the file is opened. In this form the
    // label leaves out the speed and air density that it gives for kg in the first test.
    ForceUnit.Name = "Coeff";
    OUTPUT::InitialiseChannels();
    Open(Example("Baseline.ctr"));
    WithEditor("mnuVData", [&](frmEditData& editor) {
        EXPECT_EQ(editor.labNormData()->text(), "Forces in coefficient form\nReference area = 1.00 m^2");
        EXPECT_EQ(Cell(editor.grdGrid(), 1, 3), "Coeff");
        // All 200 rows typed: every one is read.
        GridControl* grid = editor.grdGrid();
        std::vector<std::vector<std::string>> many;
        for (int i = 0; i < 200; ++i) {
            // Gives 200 different pairs, 20 front heights by 10 rear heights: i = 45 gives 15 and
            // 32. They must differ, because repeated ride height points are refused.
            many.push_back({std::to_string(10 + i % 20), std::to_string(30 + i / 20), "3", "1", "45"});
        }
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < 5; ++c) {
                // Written to the model without ShowModel. The 200 points found after OK show that
                // applying reads the model and not the displayed cells.
                grid->Model().SetText(r + 2, c + 1, many[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            }
        }
        Click(editor.cmdOK());
        EXPECT_FALSE(editor.isVisible());
    });
    ASSERT_EQ(DataSets(1).Map.NumPoints, 200);
    WithEditor("mnuVData", [&](frmEditData& editor) {
        EXPECT_EQ(editor.grdGrid()->rowCount(), 202);
        // Row 201 is point 200. Coefficients are shown with three decimals, where kg has one.
        EXPECT_EQ(Cell(editor.grdGrid(), 201, 3), "3.000");
        Click(editor.cmdCancel());
    });

    // A slot of 210 points is shown whole, with empty rows below to type more into.
    GridModel larger;
    // The editor's usual grid ends at 200 points, so the larger set is built in a grid model of
    // its own and applied without a form.
    DatasetEditor::InitialiseGrid(larger, DatasetEditor::DataRowsFor(210));
    for (int i = 0; i < 210; ++i) {
        // 21 front heights by 10 rear heights again give distinct pairs. The third value grows
        // with the point, so point 210, where i is 209, holds 212 and can be recognised in the
        // editor.
        const std::vector<std::string> point = {std::to_string(10 + i % 21), std::to_string(30 + i / 21),
                                                std::to_string(3 + i), "1", "45"};
        for (int c = 0; c < 5; ++c) {
            larger.SetText(i + 2, c + 1, point[static_cast<size_t>(c)]);
        }
    }
    DatasetEditor::BoxTexts boxes;
    boxes.triangulationFactor = "0.1";
    ASSERT_EQ(DatasetEditor::ApplyGridToDataset(larger, boxes, false, 1),
              DatasetEditor::ApplyOutcome::Accepted);
    WithEditor("mnuVData", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        // Two heading rows, the 210 points and the spare rows. Point 210 stands in row 211 and row
        // 212 is the first empty one.
        EXPECT_EQ(grid->rowCount(), 2 + 210 + DatasetEditor::SpareDataRows);
        EXPECT_EQ(Cell(grid, 211, 0), "210");
        EXPECT_EQ(Cell(grid, 211, 3), "212.000");
        EXPECT_EQ(Cell(grid, 212, 1), "");
        Click(editor.cmdApply());
        Click(editor.cmdCancel());
    });
    // The empty spare rows were not taken as points when the editor applied its grid.
    EXPECT_EQ(DataSets(1).Map.NumPoints, 210);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

TEST_F(EditorForms, ContourValuesDialogChecksAppliesAndClosesOnlyWhenApplied) {
    // Without a loaded dataset there is nothing to set contour values for, so the item stays
    // disabled until Open.
    EXPECT_FALSE(window->Item("mnuTContours")->isEnabled());
    Open(Example("Baseline.ctr"));
    const float factor = Channels(1).Factor;
    WithContourValues([&](frmIso& iso) {
        EXPECT_EQ(iso.windowTitle(), "Contour Values");
        const auto frames = iso.findChildren<QGroupBox*>();
        ASSERT_EQ(frames.size(), 7);
        for (int c = 1; c <= NumChannels; ++c) {
            EXPECT_EQ(frames[c - 1]->title(), ContourValues::ChannelCaptions[c]);
            EXPECT_EQ(iso.chkAuto(c)->text(), "&Auto");
            EXPECT_FALSE(iso.chkAuto(c)->isChecked());
        }
        EXPECT_EQ(frames[6]->title(), "Rear L/D");
        EXPECT_EQ(iso.cmdApply()->text(), "A&pply");
        EXPECT_EQ(iso.cmdAllAuto()->text(), "A&ll Auto");
        EXPECT_EQ(iso.cmdResetToDefault()->text(), "&Reset To Default");
        EXPECT_EQ(iso.cmdSaveDefault()->text(), "&Save As Default");
        EXPECT_TRUE(iso.cmdOK()->isDefault());
        EXPECT_EQ(iso.txtNumisos()->text(), " 10");
        EXPECT_EQ(iso.txtMin(3)->text(), "38.0");
        // The boxes show the stored value times the channel's factor, to one decimal. The expected
        // text is built the same way, so it holds whatever the factor is.
        EXPECT_EQ(iso.txtMin(1)->text().toStdString(), platform::PatternText(factor * 2.0f, "0.0"));

        // A box that gets the focus has its whole text selected.
        iso.txtMin(2)->setText("12.5");
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        // The event is delivered straight to the box, so this check does not depend on the window
        // being active. A real click is tested separately.
        QApplication::sendEvent(iso.txtMin(2), &focusIn);
        EXPECT_EQ(iso.txtMin(2)->selectedText(), "12.5");

        // Too many lines: the message, the limit shown again after Apply.
        Retype(iso.txtNumisos(), "25");
        Click(iso.cmdApply());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Max number of contour lines on auto is  20");
        EXPECT_EQ(iso.txtNumisos()->text(), " 20");
        // After this Apply the box shows the channel's 0.8 in display units in place of the 12.5
        // put in for the focus check.
        EXPECT_EQ(iso.txtMin(2)->text().toStdString(),
                  platform::PatternText(Channels(2).Factor * 0.8f, "0.0"));
        for (const char* lines : {"0", "-3"}) {
            Retype(iso.txtNumisos(), lines);
            Click(iso.cmdApply());
            EXPECT_EQ(ui.messages.back().text, "Max number of contour lines on auto must be greater than 0");
            // A refused count leaves the number of lines at the 20 that the previous Apply set.
            EXPECT_EQ(NumAutoLines, 20);
        }
        Retype(iso.txtNumisos(), "2.5");
        Click(iso.cmdApply());
        // Halves go to the even neighbour: 2.5 becomes 2 and, below, 3.5 becomes 4. Cutting off
        // the fraction would give 3 for 3.5, and rounding halves up would give 3 for 2.5.
        EXPECT_EQ(NumAutoLines, 2);
        Retype(iso.txtNumisos(), "3.5");
        Click(iso.cmdApply());
        EXPECT_EQ(NumAutoLines, 4);
        // One message for 25 and one each for 0 and -3; the two fractional counts were accepted
        // silently.
        EXPECT_EQ(ui.messages.size(), 3u);

        // Step 0 on channel 1: refused with the exact text, and OK keeps the dialog open.
        Retype(iso.txtStep(1), "0");
        Click(iso.cmdOK());
        ASSERT_EQ(ui.messages.size(), 4u);
        EXPECT_EQ(ui.messages[3].text,
                  "One or more settings are not valid for the following reason: \r\n\r\nStep must be greater "
                  "than 0");
        EXPECT_EQ(ui.messages[3].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(iso.isVisible());
        // Max 0 on channel 2 is named only once channel 1 passes.
        Retype(iso.txtMin(2), "-5");
        Retype(iso.txtMax(2), "0");
        Click(iso.cmdOK());
        EXPECT_EQ(ui.messages.back().text,
                  "One or more settings are not valid for the following reason: \r\n\r\nStep must be greater "
                  "than 0");
        // The click is aimed near the left edge, where the check box has its mark, because the
        // middle of a wide check box can lie beyond its text and would not toggle it. With channel
        // 1 on auto its step of 0 no longer counts, and the check gets as far as channel 2.
        QTest::mouseClick(iso.chkAuto(1), Qt::LeftButton, {}, QPoint(5, iso.chkAuto(1)->height() / 2));
        EXPECT_TRUE(iso.chkAuto(1)->isChecked());
        Click(iso.cmdOK());
        EXPECT_EQ(
            ui.messages.back().text,
            "One or more settings are not valid for the following reason: \r\n\r\nMax must have a value");
        EXPECT_TRUE(iso.isVisible());
        // 0 to 21 by 1 on channel 3 gives more than 20 levels: the step is widened without a message.
        Retype(iso.txtMax(2), "1.6");
        Retype(iso.txtMin(3), "0");
        Retype(iso.txtMax(3), "21");
        Retype(iso.txtStep(3), "1");
        // Channel 4 is the case on the other side of the limit: 0 to 20 by 1 is 20 steps, one
        // fewer than channel 3 has, and its step stays 1.
        Retype(iso.txtMin(4), "0");
        Retype(iso.txtMax(4), "20");
        Retype(iso.txtStep(4), "1");
        const size_t messages = ui.messages.size();
        Click(iso.cmdOK());
        EXPECT_EQ(ui.messages.size(), messages);
        EXPECT_FALSE(iso.isVisible());
    });
    const DataSet& slot = DataSets(1);
    // The range is cut into 19 equal steps of about 1.105, which puts 20 levels from 0 to 21 with
    // both ends included.
    EXPECT_EQ(slot.Contours.ContourValue(3).Step, 21.0f / 19.0f);
    EXPECT_EQ(slot.Contours.ContourValue(4).Step, 1.0f);
    // The typed limit is in display units and is divided by the factor on its way to the slot, the
    // reverse of how the boxes are filled.
    EXPECT_EQ(slot.Contours.ContourValue(2).Min, static_cast<float>(-5.0 / Channels(2).Factor));
    EXPECT_TRUE(slot.Modified);
    EXPECT_EQ(platform::LookUpSetting(ApplicationTitle, "frmIso", "Height"), "0");

    // Save As Default, then in a later opening Reset To Default and OK: the defaults reach the slot.
    WithContourValues([&](frmIso& iso) {
        for (int c = 1; c <= NumChannels; ++c) {
            Retype(iso.txtMin(c), "1");
            Retype(iso.txtMax(c), "9");
            Retype(iso.txtStep(c), "2");
        }
        Click(iso.cmdSaveDefault());
        Click(iso.cmdCancel());
        EXPECT_FALSE(iso.isVisible());
    });
    // Saving the defaults changes the channels, not the open dataset: the slot keeps its widened
    // step after Cancel, while channel 3 has the new maximum of 9.
    EXPECT_EQ(slot.Contours.ContourValue(3).Step, 21.0f / 19.0f);
    EXPECT_EQ(Channels(3).Max, 9.0f);
    WithContourValues([&](frmIso& iso) {
        // The dialog opens with the slot's values and not with the saved defaults, which appear
        // only after Reset To Default.
        EXPECT_EQ(iso.txtMax(3)->text(), "21.0");
        Click(iso.cmdAllAuto());
        for (int c = 1; c <= NumChannels; ++c) {
            EXPECT_TRUE(iso.chkAuto(c)->isChecked());
        }
        iso.chkAuto(1)->setChecked(false);
        Click(iso.cmdResetToDefault());
        EXPECT_EQ(iso.txtMax(3)->text(), "9");
        EXPECT_FALSE(iso.chkAuto(1)->isChecked());
        // Auto is cleared on the remaining channels too, so that every channel is applied with the
        // limits in its boxes and can be compared with the defaults below.
        for (int c = 2; c <= NumChannels; ++c) {
            iso.chkAuto(c)->setChecked(false);
        }
        Click(iso.cmdOK());
        EXPECT_FALSE(iso.isVisible());
    });
    for (int c = 1; c <= NumChannels; ++c) {
        // Compared with a small tolerance: the values have gone through text and through the
        // channel's factor, which can change the last bits of a float.
        EXPECT_FLOAT_EQ(slot.Contours.ContourValue(c).Max, Channels(c).Max) << c;
        EXPECT_FLOAT_EQ(slot.Contours.ContourValue(c).Step, Channels(c).Step) << c;
    }
}

// The names of `names` in the order Tab reaches them, going round from the first of them.
std::vector<std::string> TabOrder(QWidget& form, const std::vector<std::string>& names) {
    // The first name must belong to a widget of the form, since the walk starts there and uses it
    // unchecked.
    QWidget* const first = form.findChild<QWidget*>(QString::fromStdString(names.front()));
    std::vector<std::string> order;
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends on coming back to its start; the test stands at
    // the end so that the first widget is recorded too. Widgets not asked for are passed over, and
    // a name met twice counts once.
    do {
        const std::string name = widget->objectName().toStdString();
        if (std::find(names.begin(), names.end(), name) != names.end() &&
            std::find(order.begin(), order.end(), name) == order.end()) {
            order.push_back(name);
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

TEST_F(EditorForms, TabMovesThroughTheControlsInTheOrderTheyAreShownFromTheFirstOne) {
    Open(Example("Baseline.ctr"));
    WithEditor("mnuVData", [&](frmEditData& editor) {
        const std::vector<std::string> shown = {"grdGrid",        "cmdCopy",     "cmdPaste",
                                                "txtDataDescrip", "txtRefangle", "txtdczf",
                                                "txtdczr",        "txtdcx",      "txtTriangulationFactor",
                                                "cmdOK",          "cmdApply",    "cmdCancel"};
        // The order returned starts with the first name by construction, so what this compares is
        // the sequence of the rest. A widget that is absent from the chain would make the result
        // shorter.
        EXPECT_EQ(TabOrder(editor, shown), shown);
        // focusWidget names the child that has the focus within the form, or would get it, so the
        // form need not be the active window.
        EXPECT_EQ(editor.focusWidget(), editor.grdGrid());
        // Tab leaves the grid and the comments instead of moving to the next cell or typing a TAB.
        EXPECT_FALSE(editor.grdGrid()->tabKeyNavigation());
        EXPECT_TRUE(editor.txtDataDescrip()->tabChangesFocus());
        Click(editor.cmdCancel());
    });
    WithContourValues([&](frmIso& iso) {
        std::vector<std::string> shown;
        for (int c = 1; c <= NumChannels; ++c) {
            for (const char* name : {"txtMin", "txtMax", "txtStep", "chkAuto"}) {
                shown.push_back(std::string(name) + "(" + std::to_string(c) + ")");
            }
        }
        for (const char* name : {"txtNumisos", "cmdAllAuto", "cmdResetToDefault", "cmdSaveDefault", "cmdOK",
                                 "cmdCancel", "cmdApply"}) {
            shown.push_back(name);
        }
        EXPECT_EQ(TabOrder(iso, shown), shown);
        EXPECT_EQ(iso.focusWidget(), iso.txtMin(1));
        Click(iso.cmdCancel());
    });
}

TEST_F(EditorForms, ClickingIntoAContourValueBoxSelectsItsWholeText) {
    Open(Example("Baseline.ctr"));
    WithContourValues([&](frmIso& iso) {
        iso.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the click and the
        // hasFocus check below have to wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&iso));
        QLineEdit* box = iso.txtMax(5);
        box->setText("12.5");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        // Pressing the mouse in a line edit normally sets the cursor and drops a selection made on
        // gaining the focus. Letting pending events run first checks the state the user is left
        // with.
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), "12.5");
        Click(iso.cmdCancel());
    });
}

TEST_F(EditorForms, GridHeadingsAreShownWholeWithoutScrollingSideways) {
    Open(Example("Baseline.ctr"));
    WithEditor("mnuVData", [&](frmEditData& editor) {
        // Lets the layout settle before the widths are measured.
        QCoreApplication::processEvents();
        GridControl* grid = editor.grdGrid();
        // A column holds its heading's text, its margins and the grid line.
        ASSERT_TRUE(grid->showGrid());
        for (int col = 0; col < grid->columnCount(); ++col) {
            for (int row = 0; row < 2; ++row) {
                const QModelIndex index = grid->model()->index(row, col);
                QStyleOptionViewItem option;
                option.initFrom(grid);
                // The delegate's size hint covers the text and its margins, and the 1 is the grid
                // line: a hint of 60 needs a column of at least 61. Both heading rows are
                // measured, as either can be the wider one.
                EXPECT_GE(grid->columnWidth(col),
                          grid->itemDelegateForIndex(index)->sizeHint(option, index).width() + 1)
                    << row << " " << col;
            }
        }
        // A scroll bar whose maximum is 0 has nowhere to go, so the widened columns still fit the
        // grid.
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        // The designed widths stay what the grid reports.
        EXPECT_EQ(grid->Model().ColWidth(3), 883);
        Click(editor.cmdCancel());
    });
}

TEST_F(EditorForms, HomeAndPageUpInTheGridStopAtTheFirstDataCell) {
    WithEditor("mnuFNew", [&](frmEditData& editor) {
        GridControl* grid = editor.grdGrid();
        grid->setCurrentCell(5, 3);
        // Home alone stays in row 5 and stops at column 1, since column 0 holds the point numbers.
        // With Ctrl it goes to (2, 1), not to the heading in the corner.
        QTest::keyClick(grid, Qt::Key_Home);
        EXPECT_EQ(grid->Model().Row(), 5);
        EXPECT_EQ(grid->Model().Col(), 1);
        grid->setCurrentCell(5, 3);
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(grid->Model().Row(), 2);
        EXPECT_EQ(grid->Model().Col(), 1);
        grid->setCurrentCell(5, 3);
        // From row 5 a page up would run into the headings; it stops at row 2 and keeps the
        // column. The displayed grid and its model must agree on the row.
        QTest::keyClick(grid, Qt::Key_PageUp);
        EXPECT_EQ(grid->Model().Row(), 2);
        EXPECT_EQ(grid->Model().Col(), 3);
        EXPECT_EQ(grid->currentRow(), 2);
        Click(editor.cmdCancel());
    });
}

TEST_F(EditorForms, EnterPressesTheFocusedButtonAndInABoxOrTheGridOnlyWhereThereIsADefault) {
    Open(Example("Baseline.ctr"));
    // A form's position is stored when its values are applied, so a stored "Left" tells whether a
    // key press led to an apply. This relies on the store being empty at the start of the test and
    // on the Cancel case coming first.
    const auto stored = [](const char* form) {
        return platform::LookUpSetting(ApplicationTitle, form, "Left").has_value();
    };
    WithContourValues([&](frmIso& iso) {
        iso.cmdCancel()->setFocus();
        // OK is this dialog's default button, yet Enter must press the focused Cancel. Both would
        // close the form, so only the store can tell them apart.
        QTest::keyClick(iso.cmdCancel(), Qt::Key_Return);
        EXPECT_FALSE(iso.isVisible());
    });
    EXPECT_FALSE(stored("frmIso")) << "Enter on Cancel applied the values";
    WithContourValues([&](frmIso& iso) {
        // In a box there is no button to press, so Enter goes to the default OK, which applies and
        // closes.
        QTest::keyClick(iso.txtMin(1), Qt::Key_Return);
        EXPECT_FALSE(iso.isVisible());
    });
    EXPECT_TRUE(stored("frmIso"));

    WithEditor("mnuVData", [&](frmEditData& editor) {
        // The editor has no default button, so Enter in the grid neither applies nor closes.
        QTest::keyClick(editor.grdGrid(), Qt::Key_Return);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(stored("frmEditData"));
        editor.cmdApply()->setFocus();
        QTest::keyClick(editor.cmdApply(), Qt::Key_Return);
        EXPECT_TRUE(stored("frmEditData"));
        EXPECT_TRUE(editor.isVisible());
        editor.cmdCancel()->setFocus();
        // Key_Enter is the key of the number pad, Key_Return the main one; both have to press the
        // focused button.
        QTest::keyClick(editor.cmdCancel(), Qt::Key_Enter);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// Where a form stands as its opening left it, still hidden, and once shown: by its frame's corner, as its
// position is stored.
struct Placement {
    QRect placed;
    QRect shown;
    QRect screen;
};

// Opens the form with a runner of its own in place of the fixture's and removes it afterwards. A
// test that has called this can no longer use WithEditor or WithContourValues, which need the
// fixture's runner.
Placement PlacementOf(QAction* item) {
    Placement placement;
    SetModalRunner([&](QDialog& form) {
        // Taken before show(), so it is the geometry the opening code chose, untouched by the
        // window system.
        placement.placed = QRect(form.pos(), form.size());
        form.show();
        // Moves and resizes made by the window system arrive as events, so they are let in before
        // the second measurement.
        QApplication::processEvents();
        placement.shown = QRect(form.pos(), form.size());
        placement.screen = form.screen()->geometry();
        form.hide();
    });
    item->trigger();
    // The runner refers to the local `placement`, so it has to go before the function returns.
    SetModalRunner({});
    return placement;
}

TEST_F(EditorForms, WithNoStoredPositionTheEditorAndContourValuesOpenCentredAtTheSizeTheyAreShownWith) {
    Open(Example("Baseline.ctr"));
    for (const char* item : {"mnuVData", "mnuTContours"}) {
        const Placement placement = PlacementOf(window->Item(item));
        // Showing the form neither grows nor moves it, so it is centred as it is seen.
        EXPECT_EQ(placement.shown, placement.placed) << item;
        // The centre of a rectangle is given in whole pixels: sides of 100 and 101 starting at 0
        // have theirs at 49 and 50. The tolerance allows for that rounding.
        EXPECT_NEAR(placement.shown.center().x(), placement.screen.center().x(), 1.5) << item;
        EXPECT_NEAR(placement.shown.center().y(), placement.screen.center().y(), 1.5) << item;
    }
}

TEST_F(EditorForms,
       TheEditorAndContourValuesOpenAtTheirStoredPositionAndShowingThemNeitherGrowsNorMovesThem) {
    // A window that grows as it is shown takes its stored position as its inside's, not its frame's, and
    // each apply would then move it by its frame.
    for (const char* section : {"frmEditData", "frmIso"}) {
        // Positions are stored in units of a fifteenth of a pixel: 1500 / 15 = 100 and 900 / 15 =
        // 60, the corner expected below. Width and height are 0, as an apply stores them.
        platform::SaveSetting(ApplicationTitle, section, "Left", "1500");
        platform::SaveSetting(ApplicationTitle, section, "Top", "900");
        platform::SaveSetting(ApplicationTitle, section, "Width", "0");
        platform::SaveSetting(ApplicationTitle, section, "Height", "0");
    }
    Open(Example("Baseline.ctr"));
    for (const char* item : {"mnuVData", "mnuTContours"}) {
        const Placement placement = PlacementOf(window->Item(item));
        // Checked on the form while still hidden, so the stored position must have been applied by
        // the opening code; the next check then shows that showing the form leaves it there.
        EXPECT_EQ(placement.placed.topLeft(), QPoint(100, 60)) << item;
        EXPECT_EQ(placement.shown, placement.placed) << item;
    }
}

}  // namespace
