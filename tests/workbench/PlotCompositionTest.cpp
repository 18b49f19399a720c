/*
 * Checks plotting from OUTPUT::UpdatePlot down to single pixels. The fixture tests link a
 * recording window, picture and plot window into the engine, fill dataset slot 1, request a plot
 * by its type number and examine the recorded operations, texts and messages. The later tests draw
 * on an image, a PDF page and the real window, and look at pixels or file contents. Slots,
 * settings and links are shared by the whole process, so starting values are set before a slot is
 * filled, and links are cleared before the objects behind them are destroyed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "PlotTestSupport.h"
#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/Data.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/PrinterSurface.h"
#include "workbench/OUTPUT.h"
#include "workbench/frmContour.h"

namespace {

using platform::RecordingDrawingSurface;

// Keeps every title in order, the empty one included, because a redraw first blanks the title and
// then sets it. Nothing is copied; the requests are just counted.
class RecordingPlotWindow : public OUTPUT::PlotWindow {
  public:
    void SetTitle(const std::string& name) override { titles.push_back(name); }
    void CopyPicture() override { ++copies; }
    std::vector<std::string> titles;
    int copies = 0;
};

// A redraw on a recording picture, with the window's status, titles, copies and messages kept.
class UpdatePlot_ : public testing::Test {
  protected:
    // Gives every channel one line and one labelled crossing, so that whichever plot type a test
    // asks for has something to draw.
    void SetUp() override {
        PlotState();
        window.picture = &picture;
        InstallMainWindow(&window);
        OUTPUT::InstallPlotWindow(&plotWindow);
        RectangleDataSet(DataSets(1));
        auto& isolines = DataSets(1).Contours.Isolines;
        for (int n = 1; n <= NumChannels; ++n) {
            isolines.Set(1, 1, 1, n, IsoSegment{10, 10, 20, 20});
        }
        // The channel is the first index here but the last one in the isolines above.
        for (int n = 1; n <= NumChannels; ++n) {
            DataSets(1).Map.PerimeterValues.Set(n, 1, 1, 1, Variant(10.0));
            DataSets(1).Map.PerimeterValues.Set(n, 1, 1, 2, Variant(2.0));
        }
    }
    // The printer page is cleared here as well, since it is a local object of the printing test
    // and must not stay linked after it.
    void TearDown() override {
        OUTPUT::InstallPlotWindow(nullptr);
        OUTPUT::SetPrinterPage(nullptr);
        InstallMainWindow(nullptr);
    }
    // Joins each key and text into one string, such as "status:Done", so that a whole sequence can
    // be compared at once.
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const auto& [key, text] : window.statusTexts) {
            texts.push_back(key + ":" + text);
        }
        return texts;
    }
    // The titles printed at size 10 bold: one per contour plot.
    std::vector<std::string> PlotTitles() const {
        // Selects the titles by their "Channel " prefix and returns them in drawing order, which
        // is what tells the quadrants and the two passes of the overlay apart.
        std::vector<std::string> titles;
        for (const auto& op : picture.OperationsOf(Kind::PrintText)) {
            if (op.text.rfind("Channel ", 0) == 0) {
                titles.push_back(op.text);
            }
        }
        return titles;
    }

    RecordingDrawingSurface picture{9000, 6000};
    RecordingMainWindow window;
    RecordingPlotWindow plotWindow;
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
};

TEST_F(UpdatePlot_, DrawsTheContourPlotWithStatusAndTitle) {
    Settings.PlotSettings.AutoCopy = true;
    OUTPUT::UpdatePlot(4, false);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 4);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"status:Plotting...", "status:Done"}));
    // The title is blanked at the start of the redraw and set to the dataset's name later on. If
    // nothing is loaded, the blank one is all that is recorded.
    EXPECT_EQ(plotWindow.titles, (std::vector<std::string>{"", "Sample"}));
    EXPECT_EQ(plotWindow.copies, 1);
    ASSERT_GE(picture.operations.size(), 3U);
    // Clearing, showing and colouring the picture come before anything else. Tests below count
    // exactly these three operations when no plot is drawn.
    EXPECT_EQ(picture.operations[0].kind, Kind::Clear);
    EXPECT_EQ(picture.operations[1].kind, Kind::SetVisible);
    EXPECT_EQ(picture.operations[2].kind, Kind::SetBackColour);
    EXPECT_EQ(PlotTitles(), std::vector<std::string>{"Channel 4"});
    // Layer order: grid (dotted), contour line (channel colour), contour value, axes, title.
    const auto texts = Texts(picture);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "1.00");  // the contour value comes before the axes' labels
    EXPECT_EQ(texts.back(), "Channel 4");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    // pointers holds the history and pointer the present state: the hourglass came first and was
    // taken back.
    EXPECT_EQ(ui.pointers.front(), platform::Pointer::Hourglass);

    // 0 redraws the current type.
    picture.operations.clear();
    Settings.PlotSettings.CurrentPlotType = 11;
    OUTPUT::UpdatePlot(0, false);
    EXPECT_EQ(Settings.PlotSettings.CurrentPlotType, 11);
    // Type 11 is the multi plot of channels 1 to 4, so four titles prove that 0 kept the type set
    // above and did not fall back to a single plot.
    EXPECT_EQ(PlotTitles(), (std::vector<std::string>{"Channel 1", "Channel 2", "Channel 3", "Channel 4"}));
}

TEST_F(UpdatePlot_, MultiPlotsTitleEachQuadrantAtOneScale) {
    OUTPUT::UpdatePlot(12, false);
    // The second multi plot is not a plain run of numbers: channel 3 appears again between 6 and
    // 7.
    EXPECT_EQ(PlotTitles(), (std::vector<std::string>{"Channel 5", "Channel 6", "Channel 3", "Channel 7"}));
    const auto scales = picture.OperationsOf(Kind::SetScale);
    ASSERT_EQ(scales.size(), 4U);
    // The last two arguments of SetScale are width and height, so equal values mean one scale for
    // all quadrants. The first two, left and top, are not compared because they place each
    // quadrant.
    for (const auto& scale : scales) {
        EXPECT_DOUBLE_EQ(scale.x2, scales[0].x2);
        EXPECT_DOUBLE_EQ(scale.y2, scales[0].y2);
    }
    // The last quadrant's coordinates stay for the cursor read-out.
    EXPECT_DOUBLE_EQ(picture.ScaleLeft(), scales[3].x1);
    // The offset is half the width of the scale. The cast is needed because the offset is a float
    // and the recorded scale a double.
    EXPECT_FLOAT_EQ(OUTPUT::QuadrantOffsetX, static_cast<float>(scales[3].x2 / 2));
}

TEST_F(UpdatePlot_, NothingLoadedOrAnUnknownTypeLeavesACleanPicture) {
    DataSets(1).Loaded = false;
    OUTPUT::UpdatePlot(1, false);
    // With nothing loaded the redraw ends before it reports a status. The unknown type below does
    // pass through both status texts and yet draws nothing.
    EXPECT_TRUE(window.statusTexts.empty());
    EXPECT_EQ(plotWindow.titles, std::vector<std::string>{""});
    EXPECT_EQ(picture.operations.size(), 3U);  // cleared, shown, back colour

    DataSets(1).Loaded = true;
    picture.operations.clear();
    OUTPUT::UpdatePlot(8, false);
    EXPECT_EQ(picture.operations.size(), 3U);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"status:Plotting...", "status:Done"}));
}

TEST_F(UpdatePlot_, DifferentDimensionsStopEveryPlotButTheMap) {
    // These bounds no longer fit the map of the rectangle, which is what the redraw must notice.
    DataSets(1).Values.ReDim(0, 9, 0, 3);
    // One single plot and both multi plots. The messages are cleared each time, so a multi plot
    // must complain once and not once per quadrant.
    for (const int16_t type : {1, 11, 12}) {
        ui.messages.clear();
        OUTPUT::UpdatePlot(type, false);
        ASSERT_EQ(ui.messages.size(), 1U) << type;
        EXPECT_EQ(ui.messages[0].text, "Data array and map have different dimensions - cannot plot");
        EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(ui.messages[0].title, "");
    }
    // The dimensions are checked before "Plotting..." is reported, so a refused plot leaves no
    // status behind.
    EXPECT_TRUE(window.statusTexts.empty());
    ui.messages.clear();
    picture.operations.clear();
    // Type 9 is the map, which is still drawn although the data array does not fit.
    OUTPUT::UpdatePlot(9, false);
    EXPECT_TRUE(ui.messages.empty());
    const auto texts = Texts(picture);
    // Numbers are printed with a leading space. Nodes and triangles are numbered separately, so "
    // 2" occurs twice, while " 4" occurs once because there is no fourth triangle.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " 4"), 1);  // node number 4
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " 2"), 2);  // node 2 and triangle 2
}

TEST_F(UpdatePlot_, TheBothViewDrawsTheOtherDatasetFirstAndRestoresTheSettings) {
    // Slot 2 gets other coordinates than slot 1 for its line and crossing, so the recorded
    // operations show which dataset they came from.
    BuildDataSet(DataSets(2), {{2, 2}, {2, 78}, {38, 78}}, {{1, 2, 3}});
    DataSets(2).Contours.Isolines.Set(1, 1, 1, 1, IsoSegment{30, 30, 40, 30});
    DataSets(2).Map.PerimeterValues.Set(1, 1, 1, 1, Variant(30.0));
    DataSets(2).Map.PerimeterValues.Set(1, 1, 1, 2, Variant(40.0));
    DataSets(2).Source.Description = "Other run";
    PlotSettingsInfo& plot = Settings.PlotSettings;
    plot.ViewType = 1;
    // The overlay pass works with other values than some of these: it labels contours although
    // that is off here, and omits node values although they are on. A setting that was not put
    // back would therefore show.
    plot.ThickLines = true;
    plot.NodeStatus = true;
    plot.MapStatus = true;
    plot.NodeValueStatus = true;
    plot.ContourValueStatus = false;
    // A copy and not a reference, or the comparison at the end would be between the live settings
    // and themselves.
    const PlotSettingsInfo before = plot;

    OUTPUT::UpdatePlot(1, false);
    // Merged range: FRH 0..40 (AutoScale off gives minima of 0 only when asked), RRH 0..80.
    EXPECT_EQ(FRHMax, 40);
    // Slot 2 reaches 38 and 78, and the merged limits lie just above that at 40 and 80.
    EXPECT_EQ(RRHMax, 80);
    std::vector<Op> contourLines;
    // Picks out the two isolines by their coordinates, 30,30 to 40 from slot 2 and 10,10 to 20
    // from slot 1, so that grid and axis lines drop out. Their order in the result is the drawing
    // order.
    for (const auto& op : picture.OperationsOf(Kind::Line)) {
        if ((op.x1 == 30 && op.y1 == 30 && op.x2 == 40) || (op.x1 == 10 && op.y1 == 10 && op.x2 == 20)) {
            contourLines.push_back(op);
        }
    }
    ASSERT_EQ(contourLines.size(), 2U);
    EXPECT_EQ(contourLines[0].x1, 30);  // the other dataset first, in the fore colour
    EXPECT_EQ(contourLines[0].value, PlotFore);
    EXPECT_EQ(contourLines[1].value, Channels(1).Colour);
    EXPECT_EQ(PlotTitles(), (std::vector<std::string>{"Channel 1", "Channel 1"}));
    // The overlay pass had its contour value in the fore colour and no node values; the current pass had
    // node values and no contour values, so the current dataset's crossing got no label.
    const auto texts = Texts(picture);
    std::vector<Op> values;
    for (const auto& op : picture.OperationsOf(Kind::PrintText)) {
        if (op.text == "1.00") {
            values.push_back(op);
        }
    }
    ASSERT_EQ(values.size(), 1U);
    // The label's y of 30 is the number stored above under last index 1, which ties it to slot 2.
    // The crossing in slot 1 has 10 there.
    EXPECT_EQ(values[0].y1, 30);
    EXPECT_EQ(values[0].value, PlotFore);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1.10"), 1);  // node value of the current point 1

    const PlotSettingsInfo& after = Settings.PlotSettings;
    EXPECT_EQ(after.ThickLines, before.ThickLines);
    EXPECT_EQ(after.NodeStatus, before.NodeStatus);
    EXPECT_EQ(after.MapStatus, before.MapStatus);
    EXPECT_EQ(after.NodeValueStatus, before.NodeValueStatus);
    EXPECT_EQ(after.ContourValueStatus, before.ContourValueStatus);
    EXPECT_EQ(after.CurrentPlotType, 1);

    // A pass that fails still gives the settings back, and the current dataset is still drawn.
    DataSets(2).Contours.Isolines.Erase();
    picture.operations.clear();
    OUTPUT::UpdatePlot(1, false);
    // A single title is left: the overlay pass stopped before its own, and the current dataset was
    // drawn all the same.
    EXPECT_EQ(PlotTitles(), std::vector<std::string>{"Channel 1"});
    EXPECT_EQ(Settings.PlotSettings.ContourValueStatus, false);
    EXPECT_EQ(Settings.PlotSettings.ThickLines, true);
    EXPECT_EQ(window.statusTexts.back().second, "Done");
}

TEST_F(UpdatePlot_, NoPassHangsOrCrashesOnDegenerateDatasets) {
    // A single point, or three points with the same FRH, spans a range of zero width, where a
    // scale or a step derived from the range has nothing to work with. The third case has a proper
    // triangle but no isolines.
    struct Case {
        const char* name;
        std::vector<MapPoint> points;
        std::vector<std::array<int, 3>> triangles;
    } cases[] = {
        {"one point", {{20, 30}}, {}},
        {"one FRH", {{20, 10}, {20, 40}, {20, 70}}, {{1, 2, 3}}},
        {"no segments", {{2, 2}, {2, 58}, {28, 58}}, {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        // Both settings are tried because they determine the axis range in different ways. The
        // dataset is rebuilt for each, so that nothing is carried over from the round before.
        for (const bool autoScale : {true, false}) {
            BuildDataSet(DataSets(1), c.points, c.triangles);
            Settings.PlotSettings.AutoScale = autoScale;
            for (const int16_t type : {1, 4, 9, 11, 12}) {
                window.statusTexts.clear();
                OUTPUT::UpdatePlot(type, false);
                // "Done" as the last status shows that the redraw ran to its end, and the default
                // pointer that the hourglass was taken back.
                EXPECT_EQ(window.statusTexts.back().second, "Done") << c.name << " " << type;
                EXPECT_EQ(ui.pointer, platform::Pointer::Default) << c.name << " " << type;
            }
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UpdatePlot_, TheMapViewOfAnEmptyMapSaysSo) {
    // Calling DrawMapPlot directly on a fresh surface avoids the clearing that UpdatePlot does
    // first, so a refused map can be expected to leave no operation at all.
    RecordingDrawingSurface surface;
    DataSets(1).Map.NumPoints = 0;
    OUTPUT::DrawMapPlot(surface, false, DataSets(1).Map, 0);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "You must first load or create a data file");
    EXPECT_EQ(ui.messages[0].title, "Plot Error");
    EXPECT_TRUE(surface.operations.empty());
}

TEST_F(UpdatePlot_, PrintingDrawsOnThePageAndLeavesThePicture) {
    RecordingDrawingSurface page(16000, 11000);
    OUTPUT::SetPrinterPage(&page);
    Settings.PlotSettings.AutoCopy = true;
    OUTPUT::UpdatePlot(11, true);
    EXPECT_TRUE(picture.operations.empty());
    const auto texts = Texts(page);
    // Each quadrant prints its own header, so type 11 repeats the description four times.
    const auto headers = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t == "Description: Wind tunnel run 12";
    });
    EXPECT_EQ(headers, 4);  // once per quadrant
    EXPECT_EQ(plotWindow.copies, 1);

    // The screen's range and quadrant offsets are as the screen left them.
    picture.operations.clear();
    OUTPUT::UpdatePlot(1, false);
    // Holds copies of the four range limits and the offset, to be compared with the live values
    // after printing.
    const std::vector<float> screen = {FRHMin, FRHMax, RRHMin, RRHMax, OUTPUT::QuadrantOffsetX};
    // Moves a point outwards so that the printed range differs from the one on screen. With
    // unchanged data, equal values would not show that printing restored them.
    DataSets(1).Map.Points(3) = MapPoint{48, 98};
    OUTPUT::UpdatePlot(11, true);
    EXPECT_EQ(screen, (std::vector<float>{FRHMin, FRHMax, RRHMin, RRHMax, OUTPUT::QuadrantOffsetX}));
    // A single plot has no quadrant offset. Had the four-part print left its own behind, this
    // would not match.
    EXPECT_EQ(screen[4], 0);

    OUTPUT::SetPrinterPage(nullptr);
    OUTPUT::UpdatePlot(1, true);  // no page: nothing drawn, nothing fails
    EXPECT_EQ(window.statusTexts.back().second, "Done");
}

// ---- The Qt surfaces ----

TEST(ImageSurface, LinesAndTextLandOnTheirPixels) {
    Application();
    // An inch has 1440 twips, so at 96 DPI a pixel is 15: 200 by 100 pixels give 3000 by 1500.
    platform::ImageSurface surface(200, 100, 96);
    EXPECT_EQ(surface.InnerWidth(), 3000);  // 15 twips a pixel at 96 DPI
    EXPECT_EQ(surface.InnerHeight(), 1500);
    // Drawn before the background is set, so that the repaint has something to remove.
    surface.Line(0, 0, 3000, 1500, 0);
    surface.SetBackColour(platform::RGB(255, 255, 0));  // repaints the picture
    // The arguments are left, top, width and height. Twenty units across 200 pixels and ten down
    // 100 both give 10 pixels, and the negative height makes y grow upwards. The line at y 5
    // therefore falls on pixel row 50, from column 20 to 180.
    surface.SetScale(0, 10, 20, -10);                   // y up: 10 pixels a unit
    surface.Line(2, 5, 18, 5, platform::RGB(0, 0, 255));
    surface.SetFontSize(10);
    const double height = surface.TextHeight("A");
    EXPECT_GT(height, 0);
    EXPECT_GT(surface.TextWidth("WW"), surface.TextWidth("W"));
    // Position 1,9 is pixel 10,10, the corner of the area searched for red below.
    surface.SetCurrentPosition(1, 9);
    surface.SetTextColour(platform::RGB(255, 0, 0));
    surface.PrintText("X");
    // Printing ends the line: x returns to 0 and y moves by one text height, which is a
    // subtraction because y grows upwards.
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_NEAR(surface.CurrentY(), 9 - height, 1e-9);  // down the page
    const QImage& image = surface.Image();
    EXPECT_EQ(image.pixelColor(100, 50), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(195, 95), QColor(255, 255, 0));
    bool red = false;
    for (int x = 10; x < 30 && !red; ++x) {
        for (int y = 10; y < 35 && !red; ++y) {
            // Smoothed letter edges blend with the background, so a range is accepted and not pure
            // red. The yellow background is as strong in red, and the green limit is what excludes
            // it.
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100;
        }
    }
    EXPECT_TRUE(red);
}

TEST(PrinterSurface, WithoutAPrinterThePageBecomesAPdfInTheDocumentsFolder) {
    Application();
    const std::string path = platform::PrinterSurface::PdfPathFor("run/12", "Downforce");
    // The slash in the description would start a subfolder, so it becomes an underscore.
    EXPECT_EQ(std::filesystem::path(path).filename(), "run_12 - Downforce.pdf");
    // With a printer installed the page would go there, so the rest is skipped. The file name
    // above does not depend on it and is checked first.
    if (platform::PrinterSurface::HasPrinter()) {
        GTEST_SKIP() << "a printer is installed";
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Removes the result of an earlier run, which would otherwise satisfy the check at the end.
    std::filesystem::remove(path);
    {
        // The page lives in an inner block, so it is destroyed before the file is read.
        platform::PrinterSurface page(2, path);
        EXPECT_TRUE(page.ToPdf());
        EXPECT_GT(page.InnerWidth(), page.InnerHeight());  // landscape
        page.Line(0, 0, 1000, 1000, 0);
        page.PrintText("Printed");
        page.EndDocument();
        page.Line(0, 0, 1000, 1000, 0);  // after the end: ignored
    }
    // A PDF file begins with these four characters.
    EXPECT_EQ(ReadBytes(path).rfind("%PDF", 0), 0U);
}

TEST(PlotPicture, TheMainWindowShowsTheDrawnPlot) {
    Application();
    PlotState();
    RectangleDataSet(DataSets(1));
    DataSets(1).Contours.Isolines.Set(1, 1, 1, 1, IsoSegment{10, 10, 50, 20});
    frmContour window;
    InstallMainWindow(&window);
    window.resize(640, 480);
    window.show();
    // Lets the layout settle first, so that the plot is drawn at the final size of the picture
    // control, with which it is compared below.
    QApplication::processEvents();
    OUTPUT::UpdatePlot(1, false);
    const QImage image = window.PlotImage();
    EXPECT_EQ(image.size(), window.picPlot()->size());
    const QColor lineColour = platform::ColourOf(Channels(1).Colour);
    int channelPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counts exact matches only, so blended edge pixels do not add to the number.
            channelPixels += image.pixelColor(x, y) == lineColour ? 1 : 0;
        }
    }
    EXPECT_GT(channelPixels, 20);
    QApplication::processEvents();
    EXPECT_EQ(window.picPlot()->pixmap().toImage().size(), image.size());
    // The window is a local object, so its link is removed before it is destroyed at the end of
    // the block.
    InstallMainWindow(nullptr);
}

}  // namespace

namespace {

// Every plot type of the program, drawn on the picture from the example datasets as File > Open leaves them.
TEST(PlotPicture, EveryPlotTypeDrawsFromTheExamples) {
    Application();
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi(ui);
    for (const char* file : {"Baseline.ctr", "HighRake.ctr", "OldRig.dat"}) {
        // Runs again for each file, so that no range or setting from the previous one remains. No
        // settings are loaded here, so the units, colours and font size are assigned by hand
        // below.
        StartUpValuesBeforeSettings();
        DispUnit.Name = "mm";
        ForceUnit.Name = "Coeff";
        OUTPUT::InitialiseChannels();
        for (int n = 1; n <= NumChannels; ++n) {
            Channels(n).Colour = Channels(n).DefaultColour;
        }
        Settings.PlotSettings.PlotForeColour = 0;
        // White paper matters to the count below, which takes every pixel that is not white as
        // drawn.
        Settings.PlotSettings.PlotBackColour = 0xFFFFFF;
        Settings.PlotSettings.ContourValueFontSize = 7;
        const std::string path = std::string(EXAMPLES_DIR) + "/" + file;
        DataSet& data = DataSets(1);
        const bool dat = std::string(file).ends_with(".dat");
        ASSERT_TRUE(dat ? Data::ReadDataSetDAT(path, data) : Data::ReadDataSet(path, data)) << file;
        // Reading fills in the raw data, and processing is a separate step that must follow before
        // anything is plotted.
        Data::ProcessDataSet(true, data);  // as opening a file does
        ASSERT_TRUE(data.Loaded) << file;

        platform::ImageSurface picture(800, 600);
        RecordingMainWindow window;
        window.picture = &picture;
        InstallMainWindow(&window);
        // Each type is drawn on the same picture, so a plot also has to replace the one before it.
        for (const int16_t type : {1, 2, 3, 4, 5, 6, 7, 9, 11, 12}) {
            window.statusTexts.clear();
            OUTPUT::UpdatePlot(type, false);
            EXPECT_EQ(window.statusTexts.back().second, "Done") << file << " " << type;
            const QImage& image = picture.Image();
            int drawn = 0;
            for (int y = 0; y < image.height(); y += 2) {
                // Every second pixel both ways makes 400 by 300, or 120000 samples, of which more
                // than 500 must be coloured. Axes and grid count too, which is why the channel's
                // own colour is checked separately.
                for (int x = 0; x < image.width(); x += 2) {
                    drawn += image.pixelColor(x, y) != QColor(255, 255, 255) ? 1 : 0;
                }
            }
            EXPECT_GT(drawn, 500) << file << " " << type;
            // A contour plot shows its channel's lines; in a multi plot the top-left is channel 1 or 5.
            const int channel = type <= NumChannels ? type : type == 11 ? 1 : type == 12 ? 5 : 0;
            // Types 11 and 12 look for channels 1 and 5. Type 9, the map, belongs to no channel,
            // gets 0 and skips the check.
            if (channel != 0) {
                const QColor colour = platform::ColourOf(Channels(channel).Colour);
                int lines = 0;
                // Looks at every pixel this time, because thin lines could slip between the
                // samples.
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        lines += image.pixelColor(x, y) == colour ? 1 : 0;
                    }
                }
                EXPECT_GT(lines, 50) << file << " " << type;
            }
        }
        InstallMainWindow(nullptr);
    }
    // Checked once at the end, so a message from any file or plot type fails the test.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
}

}  // namespace
