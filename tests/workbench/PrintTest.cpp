/*
 * Tests the print choices and their storage, the print dialog, the PDF documents it makes, the
 * slice plot, and the main window's import and print commands. Print_ puts one rectangular dataset
 * on screen and gives the dialog an opener from RecordedPrinter, so a click on OK draws on
 * recording pages that the test reads back. PrintToPdf_ swaps in the real opener, and
 * MainWindowSlice_ adds a main window with scripted file answers. Settings, plot ranges, slice
 * data and the settings store are shared program state, so Print_ resets them in SetUp before it
 * builds its own.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PdfText.h"
#include "PlotTestSupport.h"
#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "platform/qt/PrinterSurface.h"
#include "workbench/ModalDialog.h"
#include "workbench/OUTPUT.h"
#include "workbench/PrintChoices.h"
#include "workbench/RIDES.h"
#include "workbench/frmContour.h"
#include "workbench/frmPrint.h"

namespace {

using platform::RecordingDrawingSurface;

// Documents that draw on recording pages and keep what was asked of them.
struct RecordedPrinter {
    // One record per document that was opened. It outlives the Document handed to the dialog, so a
    // test can still look at the page and the ended flag after the dialog has finished with the
    // document.
    struct Printed {
        int orientation;
        int16_t plotType;
        std::shared_ptr<RecordingDrawingSurface> page;
        bool ended = false;
    };
    class Document : public PrintChoices::Document {
      public:
        // Holds a reference into RecordedPrinter::printed, so the record must stay at its address
        // for as long as the document lives.
        explicit Document(Printed& printed) : printed_(printed) {}
        platform::DrawingSurface& Page() override { return *printed_.page; }
        void End() override { printed_.ended = true; }

      private:
        Printed& printed_;
    };

    // The returned function captures this, so the RecordedPrinter must outlive whatever holds the
    // opener. In Print_ the printer is declared before the dialog and is therefore destroyed after
    // it.
    PrintChoices::DocumentOpener Opener() {
        return [this](int orientation, int16_t plotType) -> std::unique_ptr<PrintChoices::Document> {
            // Throws before anything is recorded, so a failed document leaves no entry in printed.
            // With failingPlot at 3, printing plots 1 to 7 records 1, 2, 4, 5, 6, 7.
            if (plotType == failingPlot) {
                throw platform::Error(75, "test", "The printer is out of paper");
            }
            // The page has the same size for both orientations, so tests check the orientation
            // through the recorded number and not through the shape of the page.
            printed.push_back(
                {orientation, plotType, std::make_shared<RecordingDrawingSurface>(11000, 16000)});
            return std::make_unique<Document>(printed.back());
        };
    }
    std::vector<int16_t> PlotTypes() const {
        std::vector<int16_t> types;
        for (const Printed& p : printed) {
            types.push_back(p.plotType);
        }
        return types;
    }

    std::deque<Printed> printed;  // a deque keeps the documents in place as it grows
    // No test prints a plot type of -1, so with this default no document fails.
    int16_t failingPlot = -1;
};

// A loaded four-point dataset on screen as plot 4, no stored settings, no slice.
class Print_ : public testing::Test {
  protected:
    // The order matters. PlotState resets the globals, so the dataset, units and current plot are
    // set after it. The store is cleared before any Form_Load reads it, which gives the tests
    // first-use defaults.
    void SetUp() override {
        Application();
        RemoveSettingsStore();
        PlotState();
        RIDES::ResetSlice();
        RIDES::InstallSliceLayers();
        RectangleDataSet(DataSets(1));
        // Puts one contour segment in triangle 1, level 1, for channel 4, the plot that is on
        // screen. The other contour entries stay as BuildDataSet left them.
        DataSets(1).Contours.Isolines.Set(1, 1, 1, 4, IsoSegment{10, 10, 50, 20});
        ForceUnit.Name = "kg";
        SpeedUnit.Name = "m/s";
        SpeedUnit.Factor = 1;
        SpeedUnit.Format = "0";
        window.picture = &screen;
        InstallMainWindow(&window);
        Settings.PlotSettings.CurrentPlotType = 4;
        // Drawing plot 4 sets the axis ranges, which are then copied as the reference for tests
        // that expect printing to restore them. The recorded operations are cleared afterwards, so
        // whatever turns up in screen.operations later was drawn by the test itself.
        OUTPUT::UpdatePlot(4, false);
        screenRange = {FRHMin, FRHMax, RRHMin, RRHMax};
        screen.operations.clear();
        dialog.SetDocumentOpener(printer.Opener());
    }
    void TearDown() override {
        // The window is a member of the fixture, so the global link to it is removed before the
        // fixture is destroyed. Otherwise the next test would start with a dangling pointer.
        InstallMainWindow(nullptr);
        OUTPUT::SetPrinterPage(nullptr);
        RIDES::ResetSlice();
    }
    std::vector<bool> BoxesTicked(const frmPrint& form) const {
        std::vector<bool> ticked;
        for (QCheckBox* box : form.plotBoxes) {
            ticked.push_back(box->isChecked());
        }
        return ticked;
    }
    std::vector<bool> BoxesEnabled(const frmPrint& form) const {
        std::vector<bool> enabled;
        for (QCheckBox* box : form.plotBoxes) {
            enabled.push_back(box->isEnabled());
        }
        return enabled;
    }
    // The default "<missing>" lets a test tell a key that was not written from one stored with an
    // empty or false value.
    std::string Stored(const char* section, const char* key) const {
        return platform::GetSetting(ApplicationTitle, section, key, "<missing>");
    }

    // Members are initialised in the order they are declared. A Qt widget needs the application
    // object to exist, so this line must stay above the dialog member.
    bool applicationReady = (Application(), true);  // before the dialog below is made
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    RecordingDrawingSurface screen;
    RecordingMainWindow window;
    std::vector<float> screenRange;
    RecordedPrinter printer;
    frmPrint dialog;
};

// ---- The rules ----

TEST(PrintChoices, DocumentsComeInTheirOrder) {
    // The cases rely on the defaults of Choices: the current plot is chosen and the boxes are
    // ticked. That is why "every box ticked" uses selected unchanged, while the cases with fewer
    // boxes first fill the array with false.
    PrintChoices::Choices current;
    PrintChoices::Choices all;
    all.printCurrent = false;
    all.printAll = true;
    PrintChoices::Choices selected;
    selected.printCurrent = false;
    selected.printSelected = true;
    PrintChoices::Choices some = selected;
    some.ticked.fill(false);
    // The boxes are ticked here in the order slice, balance, drag, but the expected documents are
    // 2, 3, 10. The result follows the fixed print order, in which drag (2) comes before balance
    // (3) and the slice plot (10) is last. That order is not numeric either: with the boxes all
    // ticked it is 1, 2, 4, 7, 5, 6, 3, 10.
    some.ticked[PrintChoices::SlicePlotBox] = true;
    some.ticked[PrintChoices::BalanceBox] = true;
    some.ticked[PrintChoices::DragBox] = true;
    PrintChoices::Choices none = selected;
    none.ticked.fill(false);
    const struct {
        const char* name;
        PrintChoices::Choices choices;
        std::vector<int16_t> documents;
    } cases[] = {
        {"current plot", current, {0}},
        {"all plots, whatever is ticked", all, {1, 2, 3, 4, 5, 6, 7}},
        {"every box ticked", selected, {1, 2, 4, 7, 5, 6, 3, 10}},
        {"some boxes ticked", some, {2, 3, 10}},
        {"no box ticked", none, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintChoices::Documents(c.choices), c.documents) << c.name;
    }
    EXPECT_EQ(PrintChoices::Orientation(current), 1);
    current.portrait = false;
    EXPECT_EQ(PrintChoices::Orientation(current), 2);
    EXPECT_FALSE(PrintChoices::PlotChoicesEnabled(all));
    EXPECT_TRUE(PrintChoices::PlotChoicesEnabled(selected));
}

// PrintCurrent defaults to on and the other two options to off, which explains several cases.
// Storing PrintCurrent as False alone leaves no option chosen, and "all plots alone" has to store
// PrintCurrent as 0, since its default would otherwise turn PrintAll off. Flags are accepted as
// words or numbers, so "-1" reads as true. A box value such as "7" is not accepted and falls back
// to ticked.
TEST(PrintChoices, LoadReadsEachSettingWithItsDefault) {
    const struct {
        const char* name;
        std::vector<std::array<const char*, 3>> stored;  // section, key, value
        bool portrait;
        bool all, current, selected;
        std::vector<bool> ticked;  // in print order
    } cases[] = {
        {"first use", {}, true, false, true, false, std::vector<bool>(8, true)},
        {"landscape, selected, some boxes clear",
         {{"Printer", "Portrait", "False"},
          {"Print", "PrintCurrent", "False"},
          {"Print", "PrintSelected", "True"},
          {"Print", "Drag", "0"},
          {"Print", "Slice Plot", "0"},
          {"Print", "L/D R", "1"}},
         false,
         false,
         false,
         true,
         {true, false, true, true, true, true, true, false}},
        {"a later option on turns the earlier off",
         {{"Print", "PrintAll", "True"}, {"Print", "PrintCurrent", "true"}},
         true,
         false,
         true,
         false,
         std::vector<bool>(8, true)},
        {"all plots alone",
         {{"Print", "PrintAll", "-1"}, {"Print", "PrintCurrent", "0"}},
         true,
         true,
         false,
         false,
         std::vector<bool>(8, true)},
        {"every option off stays off",
         {{"Print", "PrintCurrent", "False"}},
         true,
         false,
         false,
         false,
         std::vector<bool>(8, true)},
        {"texts that do not convert count as missing",
         {{"Printer", "Portrait", "sideways"}, {"Print", "Lift", "ticked"}, {"Print", "Balance", "7"}},
         true,
         false,
         true,
         false,
         std::vector<bool>(8, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty store; keys saved by the case before would otherwise be
        // read in place of the defaults under test.
        RemoveSettingsStore();
        for (const auto& [section, key, value] : c.stored) {
            platform::SaveSetting(ApplicationTitle, section, key, value);
        }
        const PrintChoices::Choices choices = PrintChoices::Load();
        EXPECT_EQ(choices.portrait, c.portrait);
        EXPECT_EQ(choices.printAll, c.all);
        EXPECT_EQ(choices.printCurrent, c.current);
        EXPECT_EQ(choices.printSelected, c.selected);
        EXPECT_EQ(std::vector<bool>(choices.ticked.begin(), choices.ticked.end()), c.ticked);
    }
}

TEST(PrintChoices, SaveWritesBoxStatesAndFlagTextsInItsOrder) {
    Application();
    RemoveSettingsStore();
    PrintChoices::Choices choices;
    choices.printCurrent = false;
    choices.printSelected = true;
    choices.ticked.fill(true);
    choices.ticked[PrintChoices::LiftToDragBox] = false;
    choices.ticked[PrintChoices::SlicePlotBox] = false;
    PrintChoices::Save(choices);
    PrintChoices::SaveOrientation(false);
    // Reads the file itself because GetSetting would return the values but not the order in which
    // the keys were written.
    const std::string file = ReadBytes(platform::SettingsFilePath(ApplicationTitle));
    std::vector<std::string> keys;
    std::string section;
    size_t at = 0;
    while (at < file.size()) {
        // When no line end is left, find_first_of returns npos and min turns it into the file
        // size, so the last line is still taken and the loop then ends. With CR LF line ends, the
        // LF gives an empty line, which the tests below skip.
        const size_t end = std::min(file.find_first_of("\r\n", at), file.size());
        const std::string line = file.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line[0] == '[') {
            section = line;
        } else if (section == "[Print]" && line.find('=') != std::string::npos) {
            keys.push_back(line);
        }
    }
    // The stored order differs from the print order: "L/D" is written first here, while drag comes
    // second when printing and next to last in the file. Boxes are stored as 0 or 1 and the
    // options as True or False.
    EXPECT_EQ(keys, (std::vector<std::string>{"L/D=0", "L/D R=1", "Lift F=1", "Lift=1", "Lift R=1",
                                              "Balance=1", "Drag=1", "Slice Plot=0", "PrintAll=False",
                                              "PrintCurrent=False", "PrintSelected=True"}));
    EXPECT_EQ(platform::GetSetting(ApplicationTitle, "Printer", "Portrait", ""), "False");
}

// The number goes before the extension and starts at 2. Once both "run - Drag.pdf" and "run - Drag
// (2).pdf" exist, the next free name is "run - Drag (3).pdf".
TEST(PrintChoices, UnusedPathNeverReplacesAnEarlierDocument) {
    const auto folder = FreshTestFolder("unused");
    const std::string path = (folder / "run - Drag.pdf").string();
    EXPECT_EQ(PrintChoices::UnusedPath(path), path);
    WriteBytes(path, "x");
    EXPECT_EQ(PrintChoices::UnusedPath(path), (folder / "run - Drag (2).pdf").string());
    WriteBytes(folder / "run - Drag (2).pdf", "x");
    EXPECT_EQ(PrintChoices::UnusedPath(path), (folder / "run - Drag (3).pdf").string());
}

// ---- The dialog ----

TEST_F(Print_, HasEveryControlWithItsCaption) {
    EXPECT_EQ(dialog.windowTitle(), "Print");
    const struct {
        const char* name;
        const char* caption;
    } controls[] = {
        {"optPortrait", "&Portrait"},
        {"optLandscape", "&Landscape"},
        {"chkLift", "Downforce"},
        {"chkDrag", "Drag"},
        {"chkPCF", "%F"},
        {"chkLD", "L/D"},
        {"chkLF", "Front Downforce"},
        {"chkLR", "Rear Downforce"},
        {"chkLDR", "Rear L/D"},
        {"chkSlicePlot", "Slice Plot"},
        {"optPrintCurrentPlot", "&Current plot"},
        {"optPrintAllPlots", "&All plots"},
        {"optPrintSelected", "&Selected plots:"},
        {"cmdOK", "OK"},
        {"cmdCancel", "Cancel"},
    };
    for (const auto& control : controls) {
        auto* button = dialog.findChild<QAbstractButton*>(control.name);
        // Stops the test at a missing control, since the next line would dereference the null
        // pointer.
        ASSERT_NE(button, nullptr) << control.name;
        EXPECT_EQ(button->text(), control.caption);
    }
    EXPECT_EQ(dialog.findChild<QGroupBox*>("fraFrame(0)")->title(), "Paper Orientation");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("fraFrame(1)")->title(), "Items to print");
}

TEST_F(Print_, FirstUseIsPortraitCurrentPlotWithEveryBoxTickedButDisabled) {
    dialog.Form_Load();
    EXPECT_TRUE(dialog.optPortrait->isChecked());
    EXPECT_FALSE(dialog.optLandscape->isChecked());
    EXPECT_TRUE(dialog.optPrintCurrentPlot->isChecked());
    EXPECT_FALSE(dialog.optPrintAllPlots->isChecked());
    EXPECT_FALSE(dialog.optPrintSelected->isChecked());
    EXPECT_EQ(BoxesTicked(dialog), std::vector<bool>(8, true));
    EXPECT_EQ(BoxesEnabled(dialog), std::vector<bool>(8, false));

    dialog.optPrintSelected->click();
    EXPECT_EQ(BoxesEnabled(dialog), std::vector<bool>(8, true));
    EXPECT_FALSE(dialog.optPrintCurrentPlot->isChecked());
    dialog.optPrintAllPlots->click();
    EXPECT_EQ(BoxesEnabled(dialog), std::vector<bool>(8, false));
    EXPECT_FALSE(dialog.optPrintSelected->isChecked());
}

TEST_F(Print_, CurrentPlotPrintsTheOneOnScreen) {
    dialog.Form_Load();
    dialog.cmdOK->click();
    // The choice "current plot" is listed as document 0 by PrintChoices::Documents, yet the opener
    // receives 4. The 0 has been replaced by CurrentPlotType before the document is opened.
    EXPECT_EQ(printer.PlotTypes(), std::vector<int16_t>{4});
    ASSERT_EQ(printer.printed.size(), 1U);
    EXPECT_EQ(printer.printed[0].orientation, 1);
    EXPECT_TRUE(printer.printed[0].ended);
    const auto texts = Texts(*printer.printed[0].page);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Channel 4"), texts.end());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored("Print", "PrintCurrent"), "True");
}

TEST_F(Print_, SelectedWithNoBoxTickedPrintsNothingButSavesAndCloses) {
    // Shown first so that the isVisible check below means something: a dialog that was not shown
    // would be invisible whether or not OK closed it.
    dialog.show();
    dialog.Form_Load();
    // Must come before the loop. The boxes are disabled until this option is chosen, and click()
    // does nothing on a disabled button, so they would stay ticked.
    dialog.optPrintSelected->click();
    for (QCheckBox* box : dialog.plotBoxes) {
        box->click();
    }
    dialog.cmdOK->click();
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Stored("Print", "PrintSelected"), "True");
    EXPECT_EQ(Stored("Print", "Lift"), "0");
    EXPECT_EQ(Stored("Print", "Slice Plot"), "0");
    EXPECT_EQ(Stored("Printer", "Portrait"), "True");

    // A second dialog reads the choices back from the store, which shows that they were saved and
    // not just kept in the first dialog's controls.
    frmPrint again;
    again.Form_Load();
    EXPECT_TRUE(again.optPrintSelected->isChecked());
    EXPECT_EQ(BoxesTicked(again), std::vector<bool>(8, false));
    EXPECT_EQ(BoxesEnabled(again), std::vector<bool>(8, true));
}

TEST_F(Print_, AllPlotsPrintSevenDocumentsAndLeaveTheScreenAsItWas) {
    dialog.Form_Load();
    dialog.optLandscape->click();
    dialog.optPrintAllPlots->click();
    dialog.cmdOK->click();
    EXPECT_EQ(printer.PlotTypes(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
    for (const auto& printed : printer.printed) {
        EXPECT_EQ(printed.orientation, 2);
        EXPECT_TRUE(printed.ended);
        const auto texts = Texts(*printed.page);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Channel " + std::to_string(printed.plotType)),
                  texts.end());
        // The search compares whole texts. The dataset's description has a second line after CR
        // LF, so a match means that the printed text ends with the first line.
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Description: Wind tunnel run 12"), texts.end());
    }
    // Printing draws plots 1 to 7 through the same shared state that the screen uses, so the
    // current plot type and the axis ranges must be back at their values from SetUp once it is
    // done.
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 4);
    EXPECT_TRUE(screen.operations.empty());  // the picture is not redrawn
    EXPECT_EQ(screenRange, (std::vector<float>{FRHMin, FRHMax, RRHMin, RRHMax}));
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Stored("Printer", "Portrait"), "False");
}

TEST_F(Print_, CancelAfterLandscapePrintsNothingAndKeepsLandscape) {
    dialog.Form_Load();
    dialog.optLandscape->click();
    dialog.optPrintAllPlots->click();
    dialog.cmdCancel->click();
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The two groups of settings are saved at different moments. The Print section is written on
    // OK, so after Cancel it has no keys, while the orientation is stored even when the dialog is
    // cancelled or closed.
    EXPECT_EQ(Stored("Print", "PrintAll"), "<missing>");
    EXPECT_EQ(Stored("Printer", "Portrait"), "False");

    frmPrint again;
    again.Form_Load();
    EXPECT_TRUE(again.optLandscape->isChecked());
    EXPECT_TRUE(again.optPrintCurrentPlot->isChecked());
    // Closed by its close box: the orientation is kept too.
    again.optPortrait->click();
    again.show();
    again.close();
    EXPECT_EQ(Stored("Printer", "Portrait"), "True");
}

TEST_F(Print_, ADocumentThatCannotBeStartedSaysWhyAndTheOthersStillPrint) {
    // Plot 3 fails in the middle of the run, so the check on plots 4 to 7 shows that the loop goes
    // on after the error. The choices are saved as well, although one document failed.
    printer.failingPlot = 3;
    dialog.Form_Load();
    dialog.optPrintAllPlots->click();
    dialog.cmdOK->click();
    EXPECT_EQ(printer.PlotTypes(), (std::vector<int16_t>{1, 2, 4, 5, 6, 7}));
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text,
              "There was an error while printing\r\n\r\nError was :The printer is out of paper");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 4);
    EXPECT_EQ(screenRange, (std::vector<float>{FRHMin, FRHMax, RRHMin, RRHMax}));
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    EXPECT_EQ(Stored("Print", "PrintAll"), "True");
}

TEST_F(Print_, SlicePlotTickedWithoutASliceGivesAnEmptyDocument) {
    dialog.Form_Load();
    dialog.optPrintSelected->click();
    for (QCheckBox* box : dialog.plotBoxes) {
        box->setChecked(box->objectName() == "chkSlicePlot");
    }
    dialog.cmdOK->click();
    // ASSERT rather than EXPECT, because the lines below index printed[0], which does not exist if
    // no document was opened.
    ASSERT_EQ(printer.PlotTypes(), std::vector<int16_t>{10});
    EXPECT_TRUE(printer.printed[0].page->operations.empty());
    EXPECT_TRUE(printer.printed[0].ended);
}

// ---- Real documents: with no printer, PDF files ----

class PrintToPdf_ : public Print_ {
  protected:
    // The base SetUp runs first because it installs the recording opener that is replaced here.
    // GTEST_SKIP returns from SetUp and the test body does not run, so nothing is sent to an
    // installed printer.
    void SetUp() override {
        Print_::SetUp();
        if (platform::PrinterSurface::HasPrinter()) {
            GTEST_SKIP() << "a printer is installed: documents go to it";
        }
        dialog.SetDocumentOpener(frmPrint::OpenPrinterDocument);
    }
    // Builds the path from the title that dataset 1 has at the time of the call, so a test must
    // set its title before it asks for a path.
    static std::string PdfOf(const std::string& plot) {
        return platform::PrinterSurface::PdfPathFor(DataSets(1).Title, plot);
    }
};

TEST_F(PrintToPdf_, EachDocumentIsAPdfInTheOrientationWithThePlotsTexts) {
    DataSets(1).Title = "Pdf run";
    for (int c = 1; c <= NumChannels; ++c) {
        // A PDF left by an earlier run would push the new document to a numbered name, and the
        // checks below would then read the old file.
        std::filesystem::remove(PdfOf(Channels(c).Name));
    }
    dialog.Form_Load();
    dialog.optLandscape->click();
    dialog.optPrintAllPlots->click();
    dialog.cmdOK->click();
    EXPECT_TRUE(ui.messages.empty());
    for (int c = 1; c <= NumChannels; ++c) {
        SCOPED_TRACE(c);
        const std::string bytes = ReadBytes(PdfOf(Channels(c).Name));
        // A search backwards from position 0 can match only at the very start, so the result is 0
        // for a PDF header there and npos otherwise.
        ASSERT_EQ(bytes.rfind("%PDF", 0), 0U);
        const PdfContents pdf = ReadPdf(bytes);
        EXPECT_GT(pdf.width, pdf.height);  // landscape
        EXPECT_NE(pdf.text.find("Channel " + std::to_string(c)), std::string::npos) << pdf.text;
        EXPECT_NE(pdf.text.find("Aero data file: Pdf run"), std::string::npos);
        EXPECT_NE(pdf.text.find("Description: Wind tunnel run 12"), std::string::npos);
    }
    // The last status text belongs to the last document printed, which is plot 7 when the plots 1
    // to 7 are printed in order.
    EXPECT_EQ(window.statusTexts.back().second, "Printed to " + PdfOf(Channels(7).Name));

    // The slice plot in portrait, with its footer; an earlier document of the same plot is kept.
    RIDES::SliceData.ReDim(0, 10, 0, 3);
    // One row per slice point: speed, front ride height, rear ride height. SliceData counts points
    // from 1 and the array from 0, so point 2 takes points[1] and gets speed 4.5, front 12 and
    // rear 30.
    const float points[3][3] = {{0, 10, 20}, {4.5f, 12, 30}, {9, 20, 50}};
    for (int p = 1; p <= 3; ++p) {
        RIDES::SliceData(RIDES::SliceAxisRow, p) = points[p - 1][0];
        RIDES::SliceData(RIDES::SliceFrontRideHeightRow, p) = points[p - 1][1];
        RIDES::SliceData(RIDES::SliceRearRideHeightRow, p) = points[p - 1][2];
    }
    RIDES::SliceCount = 3;
    RIDES::SliceHasSpeed = true;
    RIDES::SliceLoaded = true;
    const std::string slicePdf = PdfOf("Slice Plot");
    WriteBytes(slicePdf, "an earlier document");
    frmPrint slice;
    // Loads what the first dialog saved, landscape and all plots, so portrait and the selection
    // have to be clicked explicitly below.
    slice.Form_Load();
    slice.optPortrait->click();
    slice.optPrintSelected->click();
    for (QCheckBox* box : slice.plotBoxes) {
        box->setChecked(box->objectName() == "chkSlicePlot");
    }
    slice.cmdOK->click();
    EXPECT_EQ(ReadBytes(slicePdf), "an earlier document");
    // Cuts the four characters of ".pdf" and adds the numbered ending, the name expected when the
    // plain one is already taken by the file written above.
    const std::string second = slicePdf.substr(0, slicePdf.size() - 4) + " (2).pdf";
    const PdfContents pdf = ReadPdf(ReadBytes(second));
    EXPECT_LT(pdf.width, pdf.height);  // portrait
    for (const char* text : {"Speed", "[m/s]", "Aero forces", "Total df,", "%F v.", "Aero data file: Pdf run",
                             "Date printed:"}) {
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text << "\n" << pdf.text;
    }
    // Both files are removed so that the next run finds " (2)" free again; if that file stayed,
    // the document would go to " (3)" and the test would read an old one.
    std::filesystem::remove(second);
    std::filesystem::remove(slicePdf);
}

TEST_F(PrintToPdf_, APdfThatCannotBeWrittenSaysSoOnce) {
    // A file name longer than any folder allows.
    DataSets(1).Title = std::string(300, 'x');
    dialog.Form_Load();
    dialog.cmdOK->click();
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(
        ui.messages[0].text.rfind("There was an error while printing\r\n\r\nError was :The PDF file ", 0),
        0U);
    EXPECT_NE(ui.messages[0].text.find(" could not be written"), std::string::npos);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 4);
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
}

// ---- The plots ----

TEST_F(Print_, PlotTypeTenDrawsTheSlicePlotAndThePathLiesOverContourPlots) {
    OUTPUT::UpdatePlot(10, false);
    EXPECT_TRUE(Texts(screen).empty());  // no slice: the cleared picture only

    // The two points run from front 10, rear 20 to front 20, rear 50, inside the rectangle's 2 to
    // 28 by 2 to 58 mm. Two points make one segment, hence the single grey line expected at the
    // end.
    RIDES::SliceData.ReDim(0, 10, 0, 2);
    RIDES::SliceData(RIDES::SliceAxisRow, 2) = 9;
    RIDES::SliceData(RIDES::SliceFrontRideHeightRow, 1) = 10;
    RIDES::SliceData(RIDES::SliceRearRideHeightRow, 1) = 20;
    RIDES::SliceData(RIDES::SliceFrontRideHeightRow, 2) = 20;
    RIDES::SliceData(RIDES::SliceRearRideHeightRow, 2) = 50;
    RIDES::SliceCount = 2;
    RIDES::SliceHasSpeed = true;
    RIDES::SliceLoaded = true;
    screen.operations.clear();
    OUTPUT::UpdatePlot(10, false);
    const auto texts = Texts(screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Speed "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "%F v. "), texts.end());

    // Fetches the lines anew on each call, so the operations must be cleared before each redraw or
    // the count would include earlier drawings.
    const auto greyLines = [this] {
        const auto lines = screen.OperationsOf(Kind::Line);
        return std::count_if(lines.begin(), lines.end(),
                             [](const Op& line) { return line.value == 0x808080; });
    };
    screen.operations.clear();
    OUTPUT::UpdatePlot(1, false);
    EXPECT_EQ(greyLines(), 0);  // the path layer is off
    Settings.PlotSettings.Slice = true;
    screen.operations.clear();
    OUTPUT::UpdatePlot(1, false);
    EXPECT_EQ(greyLines(), 1);
}

// ---- The main window's commands ----

class MainWindowSlice_ : public Print_ {
  protected:
    void SetUp() override {
        Print_::SetUp();
        Settings.VersionText = "2.1";
        main = std::make_unique<frmContour>();
        // Replaces the drawing with a record of the requested plot types, so the tests can count
        // redraws without looking at the picture.
        main->SetPlotUpdater([this](int plotType, bool) { redraws.push_back(plotType); });
        SetFileDialog(&files);
        Settings.Paths.DataPath = "/data/maps/";
    }
    // The runner and the file dialog refer to objects of the test, so they are unhooked first. The
    // main window goes next, before the base TearDown takes away the state it was built on.
    void TearDown() override {
        SetModalRunner({});
        SetFileDialog(nullptr);
        main.reset();
        Print_::TearDown();
    }
    std::unique_ptr<frmContour> main;
    ScriptedFileDialog files;
    std::vector<int> redraws;
};

TEST_F(MainWindowSlice_, ImportSliceReadsTheFileSwitchesThePathOnAndEnablesTheSlicePlot) {
    DataSets(1).Loaded = false;
    main->ResetMenus();
    EXPECT_FALSE(main->mnuVPlotType(9)->isEnabled());

    // The first field of an answer marks a cancelled dialog. The cancelled import must leave the
    // slice file name empty and ask for no redraw.
    files.answers.push_back({true, "", 1});
    main->Item("mnuImport")->trigger();
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(Settings.Paths.SliceFile, "");
    ASSERT_EQ(files.shown.size(), 1U);
    EXPECT_FALSE(files.shown[0].save);
    EXPECT_EQ(files.shown[0].filter, "Ride Height files (*.rht)|*.rht");
    EXPECT_EQ(files.shown[0].initDir, "/data/maps/");

    const auto file = FreshTestFolder("import") / "lap.rht";
    // The file holds a header, the name of the axis, the number of points, and then a line of axis
    // value, front and rear ride height for each point. The 2 on the third line becomes
    // SliceCount.
    WriteBytes(file, "Rideheight 1.1\r\nSpeed\r\n2\r\n0,30,60\r\n50,25,70\r\n");
    files.answers.push_back({false, file.string(), 1});
    main->Item("mnuImport")->trigger();
    EXPECT_TRUE(RIDES::SliceLoaded);
    EXPECT_EQ(RIDES::SliceCount, 2);
    EXPECT_EQ(Settings.Paths.SliceFile, file.string());
    EXPECT_TRUE(Settings.PlotSettings.Slice);
    EXPECT_EQ(redraws, std::vector<int>{0});
    EXPECT_TRUE(main->mnuVPlotType(9)->isEnabled());  // even with no dataset loaded
    EXPECT_FALSE(main->mnuVPlotType(0)->isEnabled());
    EXPECT_EQ(Settings.Paths.DataPath, "/data/maps/");

    // A file that fails keeps the slice and the recorded file.
    const auto broken = file.parent_path() / "broken.rht";
    // Announces 5 points but holds one, so reading runs past the end of the file. Its axis is
    // Time, so SliceHasSpeed still being true afterwards shows that not even the part read before
    // the error replaced the earlier slice.
    WriteBytes(broken, "Rideheight 1.1\r\nTime\r\n5\r\n0,30,60\r\n");
    files.answers.push_back({false, broken.string(), 1});
    main->Item("mnuImport")->trigger();
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "There was an error while reading file: " + broken.string() +
                                       "\r\n\r\nError was Input past end of file");
    EXPECT_EQ(Settings.Paths.SliceFile, file.string());
    EXPECT_TRUE(RIDES::SliceHasSpeed);
    EXPECT_EQ(RIDES::SliceCount, 2);
    EXPECT_EQ(redraws.size(), 1U);
}

TEST_F(MainWindowSlice_, PrintOpensTheDialogWhenASinglePlotIsShown) {
    int shown = 0;
    // The runner takes the place of showing the dialog modally and is called while mnuFPrint_Click
    // is still running. This is the moment to swap in the recording opener, after the command has
    // made and loaded the dialog and before OK prints.
    SetModalRunner([&](QDialog& shownDialog) {
        ++shown;
        auto* print = dynamic_cast<frmPrint*>(&shownDialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->windowTitle(), "Print");
        EXPECT_TRUE(print->optPrintCurrentPlot->isChecked());  // loaded before it is shown
        print->SetDocumentOpener(printer.Opener());
        print->cmdOK->click();
    });
    // A child widget counts as visible only when its window is shown, so without this the picture
    // would seem hidden from the start and hiding it below would change nothing.
    main->show();
    main->mnuFPrint_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printer.PlotTypes(), std::vector<int16_t>{4});
    EXPECT_TRUE(ui.messages.empty());

    main->picPlot()->hide();
    main->mnuFPrint_Click();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "Display a single plot to print.");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Information);
}

}  // namespace
