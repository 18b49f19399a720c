// The cursor read-out over a small hand-built dataset: which positions count as inside, the three panel
// texts, the cross-hair's ends, and the quadrants of the multi plots.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PlotTestSupport.h"
#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "workbench/CursorReadout.h"
#include "workbench/OUTPUT.h"

namespace {

using OUTPUT::CursorLine;

class CursorReadout_ : public testing::Test {
  protected:
    void SetUp() override {
        PlotState();
        DispUnit.Name = "mm";
        Channels(1).Units = "kg";
        Channels(4).Name = "L/D";
        Channels(4).Units = "";
        Settings.PlotSettings.PlotForeColour = 0x123456;
        RectangleDataSet(DataSets(1));
        CurrentDataset = 1;
        OtherDataset = 2;
        FRHMin = 0;
        FRHMax = 30;
        RRHMin = 0;
        RRHMax = 60;
        Settings.PlotSettings.CurrentPlotType = 1;
        OUTPUT::QuadrantOffsetX = 0;
        OUTPUT::QuadrantOffsetY = 0;
        // A whole-surface plot: 0 to 60 across, 30 down to 0 upwards.
        picture.SetScale(0, 30, 60, -30);
        OUTPUT::ForgetCursorLookup();
        InstallMainWindow(&window);
    }
    void TearDown() override {
        InstallMainWindow(nullptr);
        OUTPUT::ForgetCursorLookup();
    }
    // The latest text of every panel.
    std::map<std::string, std::string> Panels() const {
        std::map<std::string, std::string> panels;
        for (const auto& [key, text] : window.statusTexts) {
            panels[key] = text;
        }
        return panels;
    }
    void Move(float x, float y) { OUTPUT::TrackCursor(linX, linY, picture, x, y); }

    RecordingMainWindow window;
    platform::RecordingDrawingSurface picture;
    CursorLine linX;
    CursorLine linY;
};

TEST_F(CursorReadout_, LowerLimitsAreOutsideUpperLimitsInside) {
    const struct {
        float rrh, frh;
        bool inside;
    } cases[] = {
        {0, 10, false},  {60, 10, true},  {20, 0, false},  {20, 30, true},
        {-1, 10, false}, {61, 10, false}, {20, 31, false}, {0.01f, 0.01f, true},
    };
    for (const auto& c : cases) {
        window.statusTexts.clear();
        linX = linY = CursorLine{};
        linX.visible = linY.visible = !c.inside;  // so that the move must change them
        Move(c.rrh, c.frh);
        EXPECT_EQ(linX.visible, c.inside) << c.rrh << ", " << c.frh;
        EXPECT_EQ(linY.visible, c.inside) << c.rrh << ", " << c.frh;
        ASSERT_EQ(window.statusTexts.size(), 3u) << "all three panels are written, in order";
        EXPECT_EQ(window.statusTexts[0].first, "xvalue");
        EXPECT_EQ(window.statusTexts[1].first, "yvalue");
        EXPECT_EQ(window.statusTexts[2].first, "zvalue");
        EXPECT_EQ(Panels()["xvalue"].empty(), !c.inside) << c.rrh << ", " << c.frh;
    }
}

TEST_F(CursorReadout_, ShowsTheRideHeightsAndTheValueInTheMesh) {
    // Point 1 of the mesh (FRH 2, RRH 2) holds 1.1 in channel 1.
    Move(2, 2);
    auto panels = Panels();
    EXPECT_EQ(panels["xvalue"], "Frh = 2.0 mm   ");
    EXPECT_EQ(panels["yvalue"], "Rrh = 2.0 mm   ");
    EXPECT_EQ(panels["zvalue"], "Channel 1 = 1.10 kg   ");
    EXPECT_EQ(linX, (CursorLine{2, 0, 2, 30, 0x123456, true}));
    EXPECT_EQ(linY, (CursorLine{0, 2, 60, 2, 0x123456, true}));

    // Inside the plot range but beyond the mesh (RRH 2 to 58): the ride heights, no value.
    Move(59, 20);
    panels = Panels();
    EXPECT_EQ(panels["xvalue"], "Frh = 20.0 mm   ");
    EXPECT_EQ(panels["yvalue"], "Rrh = 59.0 mm   ");
    EXPECT_EQ(panels["zvalue"], "");
    EXPECT_TRUE(linX.visible);
}

TEST_F(CursorReadout_, InchesAndAnEmptyUnitKeepTheirBlanks) {
    DispUnit.Name = "in";
    DispUnit.Format = "0.00";
    DispUnit.Factor = 1 / 25.4f;
    FRHMax = 2;
    RRHMax = 3;
    Settings.PlotSettings.CurrentPlotType = 4;  // L/D, whose unit text is empty
    // FRH 1.25 in is 31.75 mm, beyond the mesh: the value panel stays empty.
    Move(0.5f, 1.25f);
    EXPECT_EQ(Panels()["xvalue"], "Frh = 1.25 in   ");
    EXPECT_EQ(Panels()["yvalue"], "Rrh = 0.50 in   ");
    EXPECT_EQ(Panels()["zvalue"], "");

    // Point 1 at 2 mm: 4.1 in L/D, a blank for the empty unit and the three blanks.
    Move(2 / 25.4f, 2 / 25.4f);
    EXPECT_EQ(Panels()["zvalue"], "L/D = 4.10    ");
}

TEST_F(CursorReadout_, MultiPlotQuadrantsPickTheirChannelsAndOffsets) {
    // Quadrant 4's coordinates: the middle of the picture is at (0, 20); the left half is 70 wide, the top
    // half 50 high.
    picture.SetScale(-70, 70, 140, -100);
    OUTPUT::QuadrantOffsetX = 70;
    OUTPUT::QuadrantOffsetY = 50;
    const struct {
        int plotType;
        float x, y;
        int channel;
        float xOffset, yOffset;
    } cases[] = {
        {12, -60, 60, 5, 70, -50}, {12, 10, 60, 6, 0, -50}, {12, -60, 10, 3, 70, 0}, {12, 10, 10, 7, 0, 0},
        {11, -60, 60, 1, 70, -50}, {11, 10, 60, 2, 0, -50}, {11, -60, 10, 3, 70, 0}, {11, 10, 10, 4, 0, 0},
    };
    for (const auto& c : cases) {
        Settings.PlotSettings.CurrentPlotType = c.plotType;
        window.statusTexts.clear();
        Move(c.x, c.y);
        const std::string label =
            std::to_string(c.plotType) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y);
        // Every quadrant reads the ride heights 10 across, 10 upwards.
        EXPECT_EQ(Panels()["xvalue"], "Frh = 10.0 mm   ") << label;
        EXPECT_EQ(Panels()["yvalue"], "Rrh = 10.0 mm   ") << label;
        const std::string name = c.channel == 4 ? "L/D" : "Channel " + std::to_string(c.channel);
        EXPECT_EQ(Panels()["zvalue"].rfind(name + " = ", 0), 0u) << label << ": " << Panels()["zvalue"];
        EXPECT_EQ(linX, (CursorLine{c.x, FRHMin - c.yOffset, c.x, FRHMax - c.yOffset, 0x123456, true}))
            << label;
        EXPECT_EQ(linY, (CursorLine{RRHMin - c.xOffset, c.y, RRHMax - c.xOffset, c.y, 0x123456, true}))
            << label;
    }
}

TEST_F(CursorReadout_, TheSlicePlotHidesEverything) {
    Move(20, 10);
    ASSERT_TRUE(linX.visible);
    Settings.PlotSettings.CurrentPlotType = 10;
    Move(20, 10);
    EXPECT_FALSE(linX.visible);
    EXPECT_FALSE(linY.visible);
    EXPECT_EQ(Panels()["xvalue"], "");
    EXPECT_EQ(Panels()["yvalue"], "");
    EXPECT_EQ(Panels()["zvalue"], "");
}

TEST_F(CursorReadout_, TheMapViewShowsRideHeightsAndAnEmptyValue) {
    Settings.PlotSettings.CurrentPlotType = 9;
    window.statusTexts = {{"zvalue", "left from before"}};
    Move(2, 2);
    EXPECT_EQ(Panels()["xvalue"], "Frh = 2.0 mm   ");
    EXPECT_EQ(Panels()["zvalue"], "");
    EXPECT_TRUE(linX.visible);
}

TEST_F(CursorReadout_, NothingHappensWithNothingLoaded) {
    const auto unchanged = [&] {
        Move(20, 10);
        EXPECT_TRUE(window.statusTexts.empty());
        EXPECT_EQ(linX, CursorLine{});
        EXPECT_EQ(linY, CursorLine{});
    };
    DataSets(1).Loaded = false;
    unchanged();
    CurrentDataset = 0;
    unchanged();
}

TEST_F(CursorReadout_, ARedrawLooksTheValuesUpAfresh) {
    Move(2, 2);
    EXPECT_EQ(Panels()["zvalue"], "Channel 1 = 1.10 kg   ");
    DataSets(1).Values(1, 1) = 7;
    // Nothing redrawn yet: the index still serves the values of the same dataset, which it reads live.
    Move(2, 2);
    EXPECT_EQ(Panels()["zvalue"], "Channel 1 = 7.00 kg   ");
    // A new mesh of other points, as a re-opened file brings: the redraw drops the old index.
    BuildDataSet(DataSets(1), {{10, 10}, {10, 50}, {25, 50}, {25, 10}}, {{1, 2, 3}, {1, 3, 4}});
    OUTPUT::UpdatePlot(1, false);
    FRHMin = 0;
    RRHMin = 0;
    Move(2, 2);
    EXPECT_EQ(Panels()["zvalue"], "") << "(2, 2) lies outside the new mesh";
    Move(10, 10);
    EXPECT_EQ(Panels()["zvalue"], "Channel 1 = 1.10 kg   ");
}

}  // namespace
