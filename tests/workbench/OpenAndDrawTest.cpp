// Opening a dataset draws its plot once, in the window as in the picture-grabbing tools that stand for it,
// and the plot layers read only the part of their tables that holds something.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PlotTestSupport.h"
#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "tests/tools/GrabSupport.h"
#include "workbench/OUTPUT.h"
#include "workbench/frmContour.h"

namespace {

namespace fs = std::filesystem;
using platform::RecordingDrawingSurface;

// The main window as the program starts it, each of its redraws counted with the plot type drawn, and then
// drawn as the program draws it.
class OpenAndDraw_ : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        RemoveSettingsStore();
        ResetGlobals();
        dataset = (FreshTestFolder("open-and-draw") / "Baseline.ctr").string();
        fs::copy_file(fs::path(EXAMPLES_DIR) / "Baseline.ctr", dataset);
    }
    void TearDown() override {
        SetFileDialog(nullptr);
        InstallMainWindow(nullptr);
        window.reset();
        RemoveSettingsStore();
    }
    void MakeWindow() {
        window = std::make_unique<frmContour>();
        InstallMainWindow(window.get());
        window->SetPlotUpdater([this](int plotType, bool printing) {
            OUTPUT::UpdatePlot(static_cast<int16_t>(plotType), printing);
            if (DataSets(CurrentDataset).Loaded) {
                drawn.push_back(Settings.PlotSettings.CurrentPlotType);
            }
        });
    }
    // The picture is the whole of what one draw of the open dataset leaves: a redraw changes nothing.
    void ExpectTheFinishedPlot() {
        const QImage picture = window->PlotImage();
        OUTPUT::UpdatePlot(0, false);
        EXPECT_EQ(picture, window->PlotImage());
        bool drawnOn = false;
        for (int y = 0; y < picture.height() && !drawnOn; ++y) {
            for (int x = 0; x < picture.width() && !drawnOn; ++x) {
                drawnOn = picture.pixel(x, y) != picture.pixel(0, 0);
            }
        }
        EXPECT_TRUE(drawnOn) << "a blank picture";
    }

    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    std::string dataset;
    std::unique_ptr<frmContour> window;
    std::vector<int> drawn;  // the plot type of every draw with a dataset loaded
};

TEST_F(OpenAndDraw_, FileOpenInTheRunningWindowDrawsTheStoredPlotTypeOnce) {
    MakeWindow();
    ScriptedFileDialog dialog;
    window->Form_Load();
    SetFileDialog(&dialog);
    window->show();
    QApplication::processEvents();
    dialog.answers.push_back({false, dataset, 1});
    window->Item("mnuFOpen")->trigger();
    // What the event loop does after the command (the picture shown, layouts settled) draws nothing more.
    QApplication::processEvents();
    ASSERT_TRUE(DataSets(1).Loaded);
    EXPECT_EQ(drawn, std::vector<int>({11}));
    EXPECT_TRUE(ui.messages.empty());
    ExpectTheFinishedPlot();
}

TEST_F(OpenAndDraw_, TheGrabToolsStartAndOpenAsTheWindowDoesAndDrawTheirPlotTypeOnce) {
    for (const int plotType : {1, 10, 12}) {
        SCOPED_TRACE(plotType);
        RemoveSettingsStore();
        ResetGlobals();
        drawn.clear();
        grab::StorePlotType(plotType);
        MakeWindow();
        grab::StartWindow(*window, grab::WindowSize{700, 500});
        EXPECT_TRUE(drawn.empty());
        if (plotType == 10) {
            // The slice is imported before the dataset opens, so the open draws the slice plot.
            ScriptedFileDialog chooser;
            chooser.answers.push_back({false, (fs::path(EXAMPLES_DIR) / "Lap.rht").string(), 1});
            SetFileDialog(&chooser);
            window->mnuImport_Click();
            SetFileDialog(&window->cdgCommonDialog());
        }
        grab::OpenFile(*window, dataset);
        ASSERT_TRUE(DataSets(1).Loaded);
        EXPECT_EQ(drawn, std::vector<int>({plotType}));
        ExpectTheFinishedPlot();
        StopMainWindow(window);
    }
}

// The labels of the perimeter crossings, as every position of the table is read: the layer must draw the
// same ones in the same order, and fail where this walk fails.
struct Label {
    std::string text;
    double x, y;
    bool operator==(const Label&) const = default;
    friend void PrintTo(const Label& label, std::ostream* out) {
        *out << '"' << label.text << "\" at (" << label.x << ", " << label.y << ")";
    }
};
std::vector<Label> LabelsOfEveryPosition(const RecordingDrawingSurface& metrics, const DataSet& data,
                                         int channel, int& error) {
    std::vector<Label> labels;
    error = 0;
    const ChannelInfo& shown = Channels(channel);
    const ChannelInfo& own = data.Contours.ContourValue(channel);
    const auto& perimeter = data.Map.PerimeterValues;
    try {
        for (int k = 1; k <= perimeter.UpperBound(3); ++k) {
            const float level =
                platform::ToSingle((static_cast<double>(k - 1) * own.Step + own.Min) * shown.Factor);
            const std::string text = platform::PatternText(level, shown.Format);
            for (int p = 1; p <= perimeter.UpperBound(2); ++p) {
                const double frh = perimeter.Get(channel, p, k, 1).ToDouble();
                if (!(frh > 0)) {
                    continue;
                }
                const double rrh = perimeter.Get(channel, p, k, 2).ToDouble();
                labels.push_back({text, rrh - metrics.TextWidth(text) / 2, frh});
            }
        }
    } catch (const platform::Error& failure) {
        error = failure.number;
    }
    return labels;
}

TEST_F(OpenAndDraw_, ContourValuesReadPastTheLastStoredPositionDrawTheSameLabels) {
    PlotState();
    const int drawnChannel = 2;
    struct Stored {
        int channel, position, level, end;
        Variant value;
    };
    struct Case {
        const char* what;
        int positions;
        std::vector<Stored> stored;
    } cases[] = {
        {"nothing stored", 5000, {}},
        {"crossings at the first positions",
         5000,
         {{2, 1, 1, 1, Variant(12.0f)},
          {2, 1, 1, 2, Variant(30.0f)},
          {2, 2, 1, 1, Variant(-1.0f)},
          {2, 2, 1, 2, Variant(-1.0f)},
          {2, 3, 4, 1, Variant(14.0f)},
          {2, 3, 4, 2, Variant(31.0f)}}},
        {"another channel stored further on",
         5000,
         {{2, 1, 2, 1, Variant(12.0f)},
          {2, 1, 2, 2, Variant(30.0f)},
          {2, 60, 1, 1, Variant(15.0f)},
          {2, 60, 1, 2, Variant(35.0f)},
          {6, 90, 1, 1, Variant(20.0f)}}},
        {"a level past one with nothing",
         5000,
         {{2, 1, 1, 1, Variant(12.0f)},
          {2, 1, 1, 2, Variant(30.0f)},
          {2, 1, 3, 1, Variant(14.0f)},
          {2, 1, 3, 2, Variant(32.0f)}}},
        {"indices 0 stored", 5000, {{0, 0, 0, 0, Variant(5.0f)}, {2, 4, 3, 1, Variant(11.0f)}}},
        {"a stored element that reads as never written",
         300,
         {{2, 1, 1, 1, Variant(12.0f)},
          {2, 1, 1, 2, Variant(30.0f)},
          {2, 280, 2, 1, Variant()},
          {2, 290, 3, 1, Variant(13.0f)}}},
        {"the last position", 300, {{2, 300, 5, 1, Variant(16.0f)}, {2, 300, 5, 2, Variant(40.0f)}}},
        {"beyond what a walk of every level would read",
         5000,
         {{2, 1, 1, 1, Variant(12.0f)}, {2, 4000, 2, 1, Variant(13.0f)}, {2, 4000, 2, 2, Variant(33.0f)}}},
        {"a text that is no number",
         5000,
         {{2, 1, 1, 1, Variant(12.0f)}, {2, 1, 1, 2, Variant(30.0f)}, {2, 2, 1, 1, Variant("rubbish")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet data;
        RectangleDataSet(data);
        data.Map.PerimeterValues.ReDim({NumChannels, c.positions, 20, 2});
        for (const Stored& s : c.stored) {
            data.Map.PerimeterValues.Set(s.channel, s.position, s.level, s.end, s.value);
        }
        RecordingDrawingSurface surface;
        int error = 0;
        try {
            OUTPUT::DrawContourValues(surface, false, data.Contours.ContourValues, data.Map.PerimeterValues,
                                      drawnChannel, false);
        } catch (const platform::Error& failure) {
            error = failure.number;
        }
        // Measured in the font the layer left set, the one it measured in.
        int expectedError = 0;
        const std::vector<Label> expected = LabelsOfEveryPosition(surface, data, drawnChannel, expectedError);
        std::vector<Label> labels;
        for (const auto& op : surface.OperationsOf(RecordingDrawingSurface::Kind::PrintText)) {
            labels.push_back({op.text, op.x1, op.y1});
        }
        EXPECT_EQ(error, expectedError);
        EXPECT_EQ(labels, expected);
    }
}

}  // namespace
