/*
 * Draws the layers of the plot one at a time on a surface that records its operations, then checks
 * the recorded lines, texts, pens, fonts and scale. The layers take the plot range, tick spacing,
 * display unit and settings from globals, which are set up before each test and then changed as a
 * case needs. Where a position depends on the size of a text, SetPlotScale runs before the layer,
 * because text is measured in the units of the scale in force. Expected failures are compared by
 * the number of the platform::Error thrown.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "PlotTestSupport.h"
#include "platform/Error.h"
#include "workbench/OUTPUT.h"

namespace {

using platform::PenStyle;
using platform::RecordingDrawingSurface;

// PlotState prepares the shared globals before each test. Within a test a change to DispUnit,
// TickSpacing or Settings stays in force for the cases after it, so each case has to set what it
// relies on.
class PlotLayers : public testing::Test {
  protected:
    void SetUp() override { PlotState(); }
    // Sets the range directly, without FindPlotRange and its widening to ticks. FRH is the upward
    // axis (y) and RRH the one across (x), so the first pair of arguments is the vertical one.
    void SetRange(float frhMin, float frhMax, float rrhMin, float rrhMax) {
        FRHMin = frhMin;
        FRHMax = frhMax;
        RRHMin = rrhMin;
        RRHMax = rrhMax;
    }
    // Returns 0 when the action completes. Only platform::Error is caught; an exception of another
    // type passes through and fails the test.
    static int ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const platform::Error& error) {
            return error.number;
        }
        return 0;
    }
};

// Points are given as {FRH, RRH} in millimetres. The map is copied out of the local data set, so
// it stays valid after the return.
MapInfo MapOf(const std::vector<MapPoint>& points) {
    DataSet data;
    BuildDataSet(data, points, {});
    return data.Map;
}

TEST_F(PlotLayers, FindPlotRangeWidensToTicksOutwards) {
    struct Case {
        float low, high;  // FRH of the lowest and highest point, mm
        float min, max;
    } cases[] = {
        {22.3F, 71.8F, 20, 75},  // inside ticks
        {20, 70, 15, 70},        // a minimum on a tick takes the tick below, a maximum on a tick stays
        {21, 70.4F, 20, 70},     // less than a tenth of a tick above a tick: the range ends below the data
    };
    for (const Case& c : cases) {
        float frhMin = 0, frhMax = 0, rrhMin = 0, rrhMax = 0;
        OUTPUT::FindPlotRange(MapOf({{c.low, 31}, {c.high, 44}}), frhMin, frhMax, rrhMin, rrhMax, false);
        EXPECT_FLOAT_EQ(frhMin, c.min) << c.low;
        EXPECT_FLOAT_EQ(frhMax, c.max) << c.high;
        // The RRH values are the same in each case: with ticks of 5, 31 goes down to 30 and 44 up
        // to 45.
        EXPECT_FLOAT_EQ(rrhMin, 30);
        EXPECT_FLOAT_EQ(rrhMax, 45);
    }
}

// The map is in millimetres but the range comes back in display units. 12.7 mm is 0.5 in, exactly
// on a tick of 0.25, so the minimum takes the tick below, 0.25; 50.8 mm is 2 in and stays as the
// maximum.
TEST_F(PlotLayers, FindPlotRangeInInchesAndWithoutAutoScale) {
    DispUnit.Factor = 1 / 25.4F;
    TickSpacing = 0.25F;
    float frhMin = 0, frhMax = 0, rrhMin = 0, rrhMax = 0;
    const MapInfo map = MapOf({{12.7F, 25.4F}, {50.8F, 63.5F}});  // 0.5..2 in, 1..2.5 in
    OUTPUT::FindPlotRange(map, frhMin, frhMax, rrhMin, rrhMax, false);
    EXPECT_FLOAT_EQ(frhMin, 0.25F);
    EXPECT_FLOAT_EQ(frhMax, 2);
    EXPECT_FLOAT_EQ(rrhMin, 0.75F);
    EXPECT_FLOAT_EQ(rrhMax, 2.5F);

    // Without AutoScale both minima become 0 and the maxima are found as before. The variables
    // still hold 0.25 and 0.75 from the first call, so a 0 here was written by the second.
    Settings.PlotSettings.AutoScale = false;
    OUTPUT::FindPlotRange(map, frhMin, frhMax, rrhMin, rrhMax, false);
    EXPECT_EQ(frhMin, 0);
    EXPECT_EQ(rrhMin, 0);
    EXPECT_FLOAT_EQ(frhMax, 2);
    EXPECT_FLOAT_EQ(rrhMax, 2.5F);
}

// The last argument chooses between replacing and merging. With false the range passed in is
// overwritten, so nothing of 20..25 is left after the second call; with true it is only widened,
// taking the smaller minimum and the larger maximum: 15 of 15 and 20, 80 of 75 and 80.
TEST_F(PlotLayers, FindPlotRangeOfOnePointAndMerged) {
    float frhMin = 0, frhMax = 0, rrhMin = 0, rrhMax = 0;
    OUTPUT::FindPlotRange(MapOf({{22.3F, 41}}), frhMin, frhMax, rrhMin, rrhMax, false);
    EXPECT_EQ(std::vector<float>({frhMin, frhMax, rrhMin, rrhMax}), std::vector<float>({20, 25, 40, 45}));

    OUTPUT::FindPlotRange(MapOf({{16, 21}, {74, 59}}), frhMin, frhMax, rrhMin, rrhMax,
                          false);  // 15..75, 20..60
    OUTPUT::FindPlotRange(MapOf({{21, 11}, {79, 42}}), frhMin, frhMax, rrhMin, rrhMax,
                          true);  // 20..80, 10..45
    EXPECT_EQ(std::vector<float>({frhMin, frhMax, rrhMin, rrhMax}), std::vector<float>({15, 80, 10, 60}));
}

// A map without points and a tick spacing of 0 must each end in their own error number, not in a
// range that the later layers would go on to use.
TEST_F(PlotLayers, FindPlotRangeFailsWithoutPointsOrTickSpacing) {
    float frhMin = 0, frhMax = 0, rrhMin = 0, rrhMax = 0;
    EXPECT_EQ(ErrorOf([&] { OUTPUT::FindPlotRange(MapOf({}), frhMin, frhMax, rrhMin, rrhMax, false); }),
              platform::ErrorNumber::SubscriptOutOfRange);
    TickSpacing = 0;
    EXPECT_EQ(ErrorOf([&] {
                  OUTPUT::FindPlotRange(MapOf({{1, 1}}), frhMin, frhMax, rrhMin, rrhMax, false);
              }),
              platform::ErrorNumber::DivisionByZero);
}

// Where a plot coordinate lands on the surface, in twips from its top-left corner.
double TwipsX(const RecordingDrawingSurface& s, double x) {
    return (x - s.ScaleLeft()) / s.ScaleWidth() * s.InnerWidth();
}
// ScaleHeight is negative when y grows upwards, and the signs cancel. With a top of 40 and a
// height of -50, y = 30 gives -10 / -50, a fifth of the way down.
double TwipsY(const RecordingDrawingSurface& s, double y) {
    return (y - s.ScaleTop()) / s.ScaleHeight() * s.InnerHeight();
}

// Margins are counted in the width and height of "0", so they follow the font. Case 1: 9000 - 2 x
// 720 leaves 7560 twips for 60 units, 126 each; 30 units then take 3780 of the 5200 twips between
// top and bottom margin, and the spare 1420 is halved. Case 2: 5200 / 40 = 130 twips per unit is
// the tighter limit, so the spare is across.
TEST_F(PlotLayers, SetPlotScaleFitsTheRangeBetweenTheMargins) {
    // On the recording surface "0" at size 8 is 80 twips wide and 160 high.
    struct Case {
        bool printing;
        float rrhMax, frhMax;
        bool widthLimited;
        double rightWidths, bottomHeights;
    } cases[] = {
        {false, 60, 30, true, 9, 2},   // wide range: width-limited, centred vertically
        {false, 20, 40, false, 9, 2},  // tall range: height-limited, centred horizontally
        {true, 60, 30, true, 15, 6},
        {true, 20, 40, false, 15, 6},
    };
    for (const Case& c : cases) {
        RecordingDrawingSurface surface(9000, 6000);
        // A font unlike the one expected, so the checks below show that SetPlotScale sets size 8
        // and clears bold itself. The margins would be wrong if it measured "0" in the font it
        // found.
        surface.SetFontBold(true);
        surface.SetFontSize(10);
        SetRange(0, c.frhMax, 0, c.rrhMax);
        OUTPUT::SetPlotScale(surface, c.printing, 0);
        EXPECT_EQ(surface.fontSize, 8);
        EXPECT_FALSE(surface.fontBold);
        // One scale across and up, y growing upwards.
        EXPECT_NEAR(surface.InnerWidth() / surface.ScaleWidth(),
                    -surface.InnerHeight() / surface.ScaleHeight(), 1e-9);
        const double left = TwipsX(surface, 0), right = 9000 - TwipsX(surface, c.rrhMax);
        const double top = TwipsY(surface, c.frhMax), bottom = 6000 - TwipsY(surface, 0);
        if (c.widthLimited) {
            EXPECT_NEAR(left, 9 * 80, 1e-6);
            EXPECT_NEAR(right, c.rightWidths * 80, 1e-6);
            // Beyond its own margin each side gets the same spare room, which is what centred
            // means here; the check after it makes sure there is spare room to share.
            EXPECT_NEAR(top - 3 * 160, bottom - c.bottomHeights * 160, 1e-6);
            EXPECT_GT(top, 3 * 160);
        } else {
            EXPECT_NEAR(top, 3 * 160, 1e-6);
            EXPECT_NEAR(bottom, c.bottomHeights * 160, 1e-6);
            EXPECT_NEAR(left - 9 * 80, right - c.rightWidths * 80, 1e-6);
            EXPECT_GT(left, 9 * 80);
        }
        EXPECT_EQ(OUTPUT::QuadrantOffsetX, 0);
        EXPECT_EQ(OUTPUT::QuadrantOffsetY, 0);
    }
}

// Each quadrant is a quarter of 4500 by 3000 twips on the same surface, and the four plots must
// come out equally large. The offsets are the distance from one quarter to the next in plot units:
// at (4500 - 2 x 720) / 60 = 51 twips per unit, about 88.2 across and 58.8 down.
TEST_F(PlotLayers, SetPlotScaleQuadrantsShareOneScale) {
    SetRange(0, 30, 0, 60);
    RecordingDrawingSurface whole(9000, 6000);
    const double quarterLeft[] = {0, 4500, 0, 4500};
    const double quarterTop[] = {0, 0, 3000, 3000};
    double firstWidth = 0;
    for (int16_t quadrant = 1; quadrant <= 4; ++quadrant) {
        RecordingDrawingSurface surface(9000, 6000);
        OUTPUT::SetPlotScale(surface, false, quadrant);
        if (quadrant == 1) {
            firstWidth = surface.ScaleWidth();
        }
        EXPECT_DOUBLE_EQ(surface.ScaleWidth(), firstWidth);
        const double s = surface.InnerWidth() / surface.ScaleWidth();
        EXPECT_FLOAT_EQ(OUTPUT::QuadrantOffsetX, static_cast<float>(4500 / s));
        EXPECT_FLOAT_EQ(OUTPUT::QuadrantOffsetY, static_cast<float>(3000 / s));
        // The data rectangle lies inside its quarter, left margin 9 widths of "0", top at least 3 heights.
        const size_t q = static_cast<size_t>(quadrant - 1);
        EXPECT_NEAR(TwipsX(surface, 0) - quarterLeft[q], 9 * 80, 1e-6) << quadrant;
        EXPECT_GE(TwipsY(surface, 30) - quarterTop[q], 3 * 160 - 1e-6) << quadrant;
        EXPECT_LE(TwipsX(surface, 60), quarterLeft[q] + 4500 - 9 * 80 + 1e-6) << quadrant;
        EXPECT_LE(TwipsY(surface, 0), quarterTop[q] + 3000 - 2 * 160 + 1e-6) << quadrant;
    }
}

// An empty FRH range fails with a division by zero after the font is set and the old scale reset,
// but before a new scale is set. An empty RRH range is accepted, since the height alone then fixes
// the scale.
TEST_F(PlotLayers, SetPlotScaleOfAnEmptyRange) {
    RecordingDrawingSurface surface(9000, 6000);
    SetRange(20, 20, 0, 60);
    EXPECT_EQ(ErrorOf([&] { OUTPUT::SetPlotScale(surface, false, 0); }),
              platform::ErrorNumber::DivisionByZero);
    EXPECT_TRUE(surface.OperationsOf(Kind::SetScale).empty());
    EXPECT_EQ(surface.OperationsOf(Kind::ResetScale).size(), 1U);
    EXPECT_EQ(surface.fontSize, 8);

    // Only the RRH range empty: height-limited, the data centred across.
    SetRange(0, 30, 40, 40);
    OUTPUT::SetPlotScale(surface, false, 0);
    // The surface still holds the operations of the failed call, so a count of 1 means that only
    // the second call set a scale.
    ASSERT_EQ(surface.OperationsOf(Kind::SetScale).size(), 1U);
    EXPECT_NEAR(TwipsX(surface, 40) - 9 * 80, 9000 - TwipsX(surface, 40) - 9 * 80, 1e-6);
}

// With ticks of 5 the lines run from the first tick above 0 up to the maximum: 30 / 5 = 6 level
// lines, then 60 / 5 = 12 upright ones. There is no grid line at 0, and the last one, index 17, is
// the upright at 60.
TEST_F(PlotLayers, GridStylesAndLineCount) {
    SetRange(0, 30, 0, 60);
    for (const bool printing : {false, true}) {
        RecordingDrawingSurface surface;
        OUTPUT::DrawGrid(surface, printing);
        const auto lines = surface.OperationsOf(Kind::Line);
        ASSERT_EQ(lines.size(), 6U + 12U);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(lines[i].y1, 5.0 * static_cast<double>(i + 1));
            EXPECT_EQ(lines[i].x1, 0);
            EXPECT_EQ(lines[i].x2, 60);
        }
        EXPECT_EQ(lines[17].x1, 60);
        EXPECT_EQ(lines[17].y2, 30);
        const auto styles = surface.OperationsOf(Kind::SetPenStyle);
        // Just two changes of style: the grid's own before its lines and Solid after them, so that
        // a layer drawn next does not inherit dots or dashes.
        ASSERT_EQ(styles.size(), 2U);
        EXPECT_EQ(styles[0].value, static_cast<int>(printing ? PenStyle::Dashed : PenStyle::Dotted));
        EXPECT_EQ(surface.penStyle, PenStyle::Solid);
        EXPECT_EQ(surface.penWidth, 1);
    }
}

// Near 1e9 neighbouring 32-bit floats are 64 apart, so 1e9 + 5 rounds back to 1e9 and a loop that
// adds the tick until it passes the maximum would run for ever. The layers have to stop when a
// step leaves the value unchanged; the limit of 100 operations checks that they did.
TEST_F(PlotLayers, TicksEndOnAStepTooSmallToMoveTheValue) {
    SetRange(0, 30, 1e9F, 1e9F + 512);
    TickSpacing = 5;  // far below the spacing of 32-bit floats near 1e9
    RecordingDrawingSurface surface;
    OUTPUT::DrawGrid(surface, false);
    OUTPUT::DrawAxes(surface, false);
    EXPECT_LT(surface.operations.size(), 100U);
    TickSpacing = 0;
    EXPECT_EQ(ErrorOf([&] { OUTPUT::DrawGrid(surface, false); }), platform::ErrorNumber::DivisionByZero);
}

TEST_F(PlotLayers, AxesLabelsInMillimetresAndInches) {
    struct Case {
        float factor, tick, frhMax, rrhMax;
        const char* format;
        std::vector<std::string> rrhLabels, frhLabels;
    } cases[] = {
        {1, 5, 10, 15, "0.0", {"0.0", "5.0", "10.0", "15.0"}, {"0.0", "5.0", "10.0"}},
        {1 / 25.4F, 0.25F, 0.5F, 0.75F, "0.00", {"0.00", "0.25", "0.50", "0.75"}, {"0.00", "0.25", "0.50"}},
    };
    for (const Case& c : cases) {
        DispUnit.Factor = c.factor;
        DispUnit.Format = c.format;
        TickSpacing = c.tick;
        SetRange(0, c.frhMax, 0, c.rrhMax);
        RecordingDrawingSurface surface;
        OUTPUT::SetPlotScale(surface, false, 0);
        OUTPUT::DrawAxes(surface, false);
        const auto texts = surface.OperationsOf(Kind::PrintText);
        const size_t across = c.rrhLabels.size(), up = c.frhLabels.size();
        // The texts come in a fixed order that the indices below rely on: the RRH labels, the FRH
        // labels, then the two axis names.
        ASSERT_EQ(texts.size(), across + up + 2);
        const double height = surface.TextHeight("A");  // before bold: same metrics on this surface
        for (size_t i = 0; i < across; ++i) {
            EXPECT_EQ(texts[i].text, c.rrhLabels[i]);
            EXPECT_NEAR(texts[i].x1 + surface.TextWidth(texts[i].text) / 2, c.tick * static_cast<double>(i),
                        1e-5);
            // The recorded y is the top of the text, so the row of RRH labels starts half a text
            // height below the axis.
            EXPECT_NEAR(texts[i].y1, -height / 2, 1e-9);
        }
        // The column is placed by the last FRH label, the one with the highest value, plus the
        // width of one more digit to keep it off the axis.
        const double column = -surface.TextWidth(c.frhLabels.back() + "0");
        for (size_t i = 0; i < up; ++i) {
            EXPECT_EQ(texts[across + i].text, c.frhLabels[i]);
            EXPECT_NEAR(texts[across + i].x1, column, 1e-9);  // one column whatever the label's length
        }
        EXPECT_EQ(texts[across + up].text, "RRH ");
        EXPECT_EQ(texts[across + up + 1].text, "FRH");
        EXPECT_NEAR(texts[across + up + 1].y1, c.frhMax + 1.5 * height, 1e-6);
        EXPECT_TRUE(surface.fontBold);
        const auto lines = surface.OperationsOf(Kind::Line);
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(surface.penWidth, 1);
    }
    RecordingDrawingSurface paper;
    OUTPUT::DrawAxes(paper, true);
    EXPECT_EQ(paper.penWidth, 5);
}

// Labels are compared as extents in plot units, so the check holds for each surface size and
// quadrant. A smaller surface or a quarter of one leaves less room per tick while the text keeps
// its size, and that is where labels must go.
TEST_F(PlotLayers, TickLabelsThatWouldOverlapTheLastOneDrawnAreLeftOut) {
    struct Extent {
        double low, high;
        std::string text;
    };
    const auto expectApart = [](const std::vector<Extent>& labels, const char* axis) {
        for (size_t i = 1; i < labels.size(); ++i) {
            EXPECT_LE(labels[i - 1].high, labels[i].low + 1e-9)
                << axis << " " << labels[i - 1].text << " runs into " << labels[i].text;
        }
    };
    size_t leftOut = 0;
    for (const bool printing : {false, true}) {
        for (const double width : {9000.0, 4800.0}) {
            for (const int16_t quadrant : {0, 1, 4}) {
                SCOPED_TRACE(testing::Message()
                             << "printing " << printing << ", width " << width << ", quadrant " << quadrant);
                SetRange(0, 30, 0, 60);
                RecordingDrawingSurface surface(width, width * 0.75);
                OUTPUT::SetPlotScale(surface, printing, quadrant);
                const double height = surface.TextHeight("A");
                OUTPUT::DrawGrid(surface, printing);
                OUTPUT::DrawAxes(surface, printing);
                // Leaving out a label must not drop its grid line: 6 + 12 lines of the grid and
                // the two axes remain whatever the width.
                EXPECT_EQ(surface.OperationsOf(Kind::Line).size(), 6U + 12U + 2U);

                std::vector<Extent> across, upwards;
                for (const Op& text : surface.OperationsOf(Kind::PrintText)) {
                    if (text.text == "RRH " || text.text == "FRH") {
                        continue;
                    }
                    // The RRH labels share one row at minus half a text height, which tells them
                    // from the FRH labels; those differ in height from tick to tick.
                    if (std::fabs(text.y1 - -height / 2) < 1e-9) {
                        across.push_back({text.x1, text.x1 + surface.TextWidth(text.text), text.text});
                    } else {
                        upwards.push_back({text.y1 - height, text.y1, text.text});
                    }
                }
                ASSERT_FALSE(across.empty());
                ASSERT_FALSE(upwards.empty());
                // A label is dropped in favour of the last one drawn, starting from the minimum,
                // so the first label of both axes is present however little room there is.
                EXPECT_EQ(across.front().text, "0.0");
                EXPECT_EQ(upwards.front().text, "0.0");
                expectApart(across, "RRH");
                expectApart(upwards, "FRH");
                // Every label shown sits on its own tick.
                for (const Extent& label : across) {
                    // The remainder is the distance to the nearest multiple of 5: a label centred
                    // on 15 gives 0, one pushed aside to 17 would give 2. So a label may be
                    // missing but not moved.
                    const double tick = (label.low + label.high) / 2;
                    EXPECT_NEAR(std::remainder(tick, 5.0), 0, 1e-6) << label.text;
                }
                // The full set is 13 labels across (0 to 60) and 7 upwards (0 to 30).
                leftOut += 13 - across.size() + 7 - upwards.size();
            }
        }
    }
    // Without this the checks could pass on plots where no label was ever at risk of overlapping.
    EXPECT_GT(leftOut, 0U);
}

// The table is indexed by triangle, level, slot and channel, and the segment holds X1, Y1, X2, Y2
// in millimetres. DispUnit.Factor scales all four: 30, 8, 40, 12 is drawn as 15, 4, 20, 6.
// Triangle 2 is stored first, yet triangle 1 must be drawn first.
TEST_F(PlotLayers, ContourLinesPensColoursAndSkippedSegments) {
    DataSet data;
    RectangleDataSet(data);
    DispUnit.Factor = 0.5F;
    auto& isolines = data.Contours.Isolines;
    isolines.Set(2, 1, 1, 3, IsoSegment{10, 4, 20, 6});
    isolines.Set(1, 3, 2, 3, IsoSegment{30, 8, 40, 12});
    isolines.Set(1, 1, 3, 3, IsoSegment{0, 5, 7, 9});  // X1 of 0 marks an empty slot
    isolines.Set(1, 2, 1, 4, IsoSegment{1, 1, 2, 2});  // another channel
    // The width starts at 1; printing doubles it and so does ThickLines, giving 4 for both. An
    // overlay ignores ThickLines and uses the foreground colour in place of the channel's.
    struct Case {
        bool thick, overlay, printing;
        int width;
        int32_t colour;
    } cases[] = {
        {false, false, false, 1, Channels(3).Colour},
        {true, false, false, 2, Channels(3).Colour},
        {true, false, true, 4, Channels(3).Colour},
        {false, false, true, 2, Channels(3).Colour},
        {true, true, false, 1, PlotFore},
        {true, true, true, 2, PlotFore},
    };
    for (const Case& c : cases) {
        Settings.PlotSettings.ThickLines = c.thick;
        RecordingDrawingSurface surface;
        surface.SetPenStyle(PenStyle::Dotted);
        OUTPUT::DrawContourLines(surface, c.printing, 3, isolines, c.overlay);
        EXPECT_EQ(surface.penWidth, c.width);
        EXPECT_EQ(surface.penStyle, PenStyle::Solid);
        const auto lines = surface.OperationsOf(Kind::Line);
        ASSERT_EQ(lines.size(), 2U);
        // Triangle outermost: triangle 1 first.
        EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
                  std::vector<double>({15, 4, 20, 6}));
        EXPECT_EQ(std::vector<double>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
                  std::vector<double>({5, 2, 10, 3}));
        EXPECT_EQ(lines[0].value, c.colour);
    }
}

// The walk over the stored segments draws the lines that reading every triangle, level and slot draws, in
// the same order, on tables written in any order, with segments at index 0, beyond slot 3, of other channels
// and with an X1 of 0; tables whose bounds those reads leave fail as the reads do.
TEST_F(PlotLayers, ContourLinesDrawnAsReadingEveryIndexDrawsThem) {
    using Line = std::array<double, 5>;
    const auto linesOf = [](const RecordingDrawingSurface& surface) {
        std::vector<Line> lines;
        for (const auto& line : surface.OperationsOf(Kind::Line)) {
            lines.push_back({line.x1, line.y1, line.x2, line.y2, double(line.value)});
        }
        return lines;
    };
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 generator(11);
    // The bounds are those of triangle, level, slot and channel. The last table has only triangle
    // 0, which is not drawn, so it must give no lines at all.
    for (const std::array<int, 4> upper : {std::array<int, 4>{300, 20, 3, 7}, std::array<int, 4>{40, 3, 5, 9},
                                           std::array<int, 4>{0, 20, 3, 7}}) {
        SegmentTable isolines;
        isolines.ReDim(upper);
        for (int n = 0; n < 3000; ++n) {
            std::array<int, 4> index{};
            for (size_t i = 0; i < 4; ++i) {
                index[i] = std::uniform_int_distribution<int>(0, upper[i])(generator);
            }
            // Every seventh segment has an X1 of 0 and must be skipped; the added 0.25 keeps the
            // others off 0. Using n as Y1 makes the segments distinguishable, so a line drawn out
            // of order shows up in the comparison.
            const float x1 = n % 7 == 0 ? 0.0f : float(n % 50) + 0.25f;
            isolines.Set(index[0], index[1], index[2], index[3], IsoSegment{x1, float(n), float(-n), 3});
        }
        for (int channel = 0; channel <= upper[3]; ++channel) {
            // Channel numbers outside 1 to NumChannels are drawn as overlays, so the expected
            // colour is never looked up in Channels for them. Even channels are overlays too,
            // which covers both ways of choosing the colour.
            const bool overlay = channel < 1 || channel > NumChannels || channel % 2 == 0;
            RecordingDrawingSurface walked;
            OUTPUT::DrawContourLines(walked, false, channel, isolines, overlay);
            RecordingDrawingSurface read;
            OUTPUT::LiteralContourLines(read, channel, isolines,
                                        overlay ? PlotFore : Channels(channel).Colour);
            EXPECT_EQ(linesOf(walked), linesOf(read)) << upper[0] << " " << channel;
            // Guards the comparison above: two empty lists would be equal too, so lines must exist
            // wherever there is a triangle above 0.
            EXPECT_EQ(linesOf(walked).empty(), upper[0] == 0);
        }
    }
    // The first table has no slot 3, the second no channel 4. The one stored segment belongs to
    // channel 3, so a walk over stored segments alone would finish quietly; the layer has to check
    // the bounds as well.
    for (const std::array<int, 4> upper : {std::array<int, 4>{2, 2, 2, 7}, std::array<int, 4>{2, 2, 3, 3}}) {
        SegmentTable isolines;
        isolines.ReDim(upper);
        isolines.Set(1, 1, 1, 3, IsoSegment{1, 1, 2, 2});
        RecordingDrawingSurface surface;
        EXPECT_THROW(OUTPUT::DrawContourLines(surface, false, 4, isolines, false), platform::Error);
    }
}

// The indices are channel, position, level and end, where end 1 is the FRH and end 2 the RRH of
// the crossing. An FRH of 0 or less marks an entry without a label. Labels are drawn level by
// level, so position 4 at level 1 comes before position 1 at level 2.
TEST_F(PlotLayers, ContourValuesAtTheMeshEdge) {
    DataSet data;
    RectangleDataSet(data);
    Channels(2).Factor = 2;
    Channels(2).Format = "0.0";
    auto& perimeter = data.Map.PerimeterValues;
    perimeter.Set(2, 1, 2, 1, Variant(10.0));  // level 2: (1 + 0.5) x 2 = 3.0
    perimeter.Set(2, 1, 2, 2, Variant(40.0));
    perimeter.Set(2, 2, 2, 1, Variant(-1.0));  // empty entry
    perimeter.Set(2, 2, 2, 2, Variant(40.0));
    perimeter.Set(2, 3, 3, 1, Variant(0.0));
    perimeter.Set(2, 4, 1, 1, Variant(20.0));  // level 1: 1 x 2
    perimeter.Set(2, 4, 1, 2, Variant(8.0));
    for (const bool printing : {false, true}) {
        RecordingDrawingSurface surface;
        OUTPUT::DrawContourValues(surface, printing, data.Contours.ContourValues, perimeter, 2, false);
        EXPECT_EQ(surface.fontSize, printing ? 8 : 7);
        EXPECT_EQ(surface.textColour, Channels(2).Colour);
        const auto texts = surface.OperationsOf(Kind::PrintText);
        ASSERT_EQ(texts.size(), 2U);
        EXPECT_EQ(texts[0].text, "2.0");
        // The text is centred across on its RRH of 8, while its top is at the FRH itself.
        EXPECT_NEAR(texts[0].x1, 8 - surface.TextWidth("2.0") / 2, 1e-9);
        EXPECT_EQ(texts[0].y1, 20);
        EXPECT_EQ(texts[1].text, "3.0");
        EXPECT_EQ(texts[1].y1, 10);
    }
    RecordingDrawingSurface overlay;
    OUTPUT::DrawContourValues(overlay, false, data.Contours.ContourValues, perimeter, 2, true);
    EXPECT_EQ(overlay.textColour, PlotFore);
}

TEST_F(PlotLayers, MeshNodesAndNumbers) {
    DataSet data;
    RectangleDataSet(data);
    SetRange(0, 80, 0, 60);
    RecordingDrawingSurface surface;
    OUTPUT::DrawMesh(surface, data.Map);
    auto lines = surface.OperationsOf(Kind::Line);
    // Each of the two triangles draws its own three sides, without looking for sides already
    // drawn.
    ASSERT_EQ(lines.size(), 6U);  // the shared edge twice
    EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              std::vector<double>({2, 2, 58, 2}));
    // A side that was never given an edge (0) names no element of the edge table.
    DataSet unlinked = data;
    unlinked.Map.EdgeLinks(2, 3).Edge = 0;
    try {
        OUTPUT::DrawMesh(surface, unlinked.Map);
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
    }

    // The failing call above used the same surface and may have drawn lines before it stopped;
    // they must not count among the node marks.
    surface.operations.clear();
    OUTPUT::DrawNodeMarks(surface, data.Map);
    lines = surface.OperationsOf(Kind::Line);
    // Two crossing strokes for each of the four nodes. The node at 2, 2 gets one from 1 to 3
    // across and one from 1 to 3 upwards.
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].x2, lines[1].y1, lines[1].y2}),
              std::vector<double>({1, 3, 1, 3}));  // FRHMax 80: arms of 1 mm

    for (const bool printing : {false, true}) {
        RecordingDrawingSurface values;
        OUTPUT::DrawNodeValues(values, printing, 1, data.Map, data.Values);
        const auto texts = values.OperationsOf(Kind::PrintText);
        ASSERT_EQ(texts.size(), 4U);
        EXPECT_EQ(texts[0].text, "1.10");
        EXPECT_EQ(texts[0].size, printing ? 6 : 8);
        EXPECT_EQ(texts[0].y1, 1);
        EXPECT_EQ(values.OperationsOf(Kind::Line).size(), 8U);  // the marks over the values
        // The marks have to come last, or the values would be printed over them.
        EXPECT_EQ(values.operations.back().kind, Kind::Line);
    }

    RecordingDrawingSurface numbers;
    OUTPUT::DrawNodeNumbers(numbers, data.Map);
    auto texts = numbers.OperationsOf(Kind::PrintText);
    ASSERT_EQ(texts.size(), 4U);
    EXPECT_EQ(texts[1].text, " 2");
    // The number stands up and to the right of its node: it starts half its own width to the
    // right, and its top is one text height above.
    EXPECT_NEAR(texts[1].x1, 58 + numbers.TextWidth(" 2") / 2, 1e-9);
    EXPECT_NEAR(texts[1].y1, 2 + numbers.TextHeight(" 2"), 1e-9);

    RecordingDrawingSurface triangles;
    // A foreground colour different from the expected one, to show that the triangle numbers do
    // not take their colour from this setting.
    Settings.PlotSettings.PlotForeColour = 0x00FF00;
    OUTPUT::DrawTriangleNumbers(triangles, data.Map);
    texts = triangles.OperationsOf(Kind::PrintText);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].text, " 1");
    EXPECT_EQ(texts[0].size, 11);
    EXPECT_EQ(texts[0].value, 16711680);
    EXPECT_TRUE(triangles.fontBold);
    // Centred across on the mean of the triangle's three corners: (2 + 58 + 58) / 3 = 39.33.
    EXPECT_NEAR(texts[0].x1 + triangles.TextWidth(" 1") / 2, (2 + 58 + 58) / 3.0, 1e-5);
}

TEST_F(PlotLayers, TitleAndPrintHeader) {
    SetRange(0, 30, 0, 60);
    RecordingDrawingSurface surface;
    OUTPUT::SetPlotScale(surface, true, 0);
    OUTPUT::DrawPlotTitle(surface, true, "Downforce");
    auto texts = surface.OperationsOf(Kind::PrintText);
    ASSERT_EQ(texts.size(), 1U);
    // The title is centred on the data range, 0 to 60, and not on the surface, whose margins
    // differ when printing.
    EXPECT_NEAR(texts[0].x1 + surface.TextWidth("Downforce") / 2, 30, 1e-9);
    EXPECT_NEAR(texts[0].y1, 30 + 2 * surface.TextHeight("Downforce"), 1e-9);
    EXPECT_EQ(texts[0].size, 10);

    RecordingDrawingSurface screen;
    OUTPUT::DrawPrintHeader(screen, false, "run12", "text");
    // On the screen the header leaves no operation behind, not even a change of font.
    EXPECT_TRUE(screen.operations.empty());

    // Only the first line of a description is printed, so both descriptions must give the same
    // text.
    for (const std::string description : {"First line\r\nsecond line", "First line"}) {
        RecordingDrawingSurface paper;
        OUTPUT::SetPlotScale(paper, true, 0);
        OUTPUT::DrawPrintHeader(paper, true, "run12", description);
        texts = paper.OperationsOf(Kind::PrintText);
        ASSERT_EQ(texts.size(), 2U);
        // rfind from position 0 tests for a prefix. The date and time that follow change from run
        // to run, so only the fixed parts are compared.
        EXPECT_EQ(texts[0].text.rfind("     Aero data file: run12     Printed on: ", 0), 0U);
        EXPECT_NE(texts[0].text.find(" at: "), std::string::npos);
        EXPECT_EQ(texts[1].text, "Description: First line");
        // ScaleHeight is negative here, so this sum is the lowest y on the paper; the first header
        // line starts three text heights above it, within the bottom margin of six that printing
        // reserves.
        const double bottom = paper.ScaleTop() + paper.ScaleHeight();
        EXPECT_NEAR(texts[0].y1, bottom + 3 * paper.TextHeight("A"), 1e-9);
        EXPECT_NEAR(texts[1].x1, paper.ScaleLeft() + paper.ScaleWidth() / 10, 1e-9);
        EXPECT_EQ(paper.fontSize, 8);
    }
}

}  // namespace
