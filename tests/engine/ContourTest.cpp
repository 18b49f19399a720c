// Contour segments, perimeter crossings and automatic contour values.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Data.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"

namespace {

using ValueOf = std::function<float(int channel, int point)>;

// A dataset with a standing mesh: points (FRH, RRH), triangles of point numbers, channel values per point.
// Every channel's contour values lie above its data (levels 100 to 109), so only the channels a test sets
// give segments.
DataSet MeshDataSet(const std::vector<std::pair<float, float>>& points,
                    const std::vector<std::array<int, 3>>& triangles, const ValueOf& value) {
    DataSet dataSet;
    const int count = static_cast<int>(points.size());
    // Values and the map tables count from 1, with index 0 left in place but unused, while the C++
    // vectors passed in count from 0; that is why every read below takes p - 1, t - 1 or s - 1.
    dataSet.Values.ReDim(0, LastValueRow, 0, count);
    dataSet.Map.NumPoints = count;
    dataSet.Map.Points.ReDim(0, count);
    for (int p = 1; p <= count; ++p) {
        const auto& [frh, rrh] = points[static_cast<size_t>(p - 1)];
        dataSet.Map.Points(p) = MapPoint{frh, rrh};
        dataSet.Values(FrontRideHeightRow, p) = frh;
        dataSet.Values(RearRideHeightRow, p) = rrh;
        for (int c = 1; c <= NumChannels; ++c) {
            dataSet.Values(c, p) = value(c, p);
        }
    }
    MapInfo& map = dataSet.Map;
    map.NumTriangles = static_cast<int>(triangles.size());
    map.Triangles.ReDim(0, map.NumTriangles, 0, 3);
    map.EdgeLinks.ReDim(0, map.NumTriangles, 0, 3);
    for (int t = 1; t <= map.NumTriangles; ++t) {
        for (int s = 1; s <= 3; ++s) {
            map.Triangles(t, s) = triangles[static_cast<size_t>(t - 1)][static_cast<size_t>(s - 1)];
        }
    }
    // Triangles and NumTriangles must be filled before this call, which derives the edge table,
    // the edge links and the perimeter order from them. Changing a triangle afterwards leaves
    // those tables as they were.
    MContour::ProcessMapData(map);
    for (int c = 1; c <= NumChannels; ++c) {
        ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        // Test data for channels that should stay silent has to remain below 100, or those
        // channels start to give segments as well.
        levels.Min = 100;
        levels.Max = 110;
        levels.Step = 1;
    }
    return dataSet;
}

// Corner values belong to points 1 (FRH 10, RRH 20), 2 (10, 60) and 3 (40, 20), so sides 1-2 and
// 3-1 are 40 and 30 long and expected crossings can be worked out by hand. Channels 2 and up are 0
// everywhere.
DataSet OneTriangle(float z1, float z2, float z3) {
    // The leading 0 pads the array so that a point number indexes it directly.
    const std::array<float, 4> z{0, z1, z2, z3};
    return MeshDataSet({{10, 20}, {10, 60}, {40, 20}}, {{1, 2, 3}},
                       [z](int c, int p) { return c == 1 ? z[static_cast<size_t>(p)] : 0.0f; });
}

// Only the three level fields change; whatever else the channel's ChannelInfo holds stays.
void SetLevels(DataSet& dataSet, int c, float min, float max, float step) {
    ChannelInfo& levels = dataSet.Contours.ContourValue(c);
    levels.Min = min;
    levels.Max = max;
    levels.Step = step;
}

// The levels k of channel c that hold at least one segment.
std::set<int> LevelsWithSegments(const DataSet& dataSet, int c) {
    std::set<int> levels;
    const auto& isolines = dataSet.Contours.Isolines;
    for (int t = 1; t <= dataSet.Map.NumTriangles; ++t) {
        // The scan starts at level 0 and side 0, although numbering begins at 1, so that a segment
        // stored in the wrong row shows up in the returned set.
        for (int k = 0; k <= isolines.UpperBound(2); ++k) {
            for (int s = 0; s <= 3; ++s) {
                // An element nobody wrote reads as a default IsoSegment, so comparing with the
                // default tells stored from unstored. A segment whose four coordinates are all 0
                // would count as absent.
                if (!(isolines.Get(t, k, s, c) == IsoSegment{})) {
                    levels.insert(k);
                }
            }
        }
    }
    return levels;
}

// The levels k of channel c that hold computed perimeter elements.
std::set<int> LevelsWithPerimeterValues(const DataSet& dataSet, int c) {
    std::set<int> levels;
    const auto& values = dataSet.Map.PerimeterValues;
    for (int pos = 0; pos <= values.UpperBound(2); ++pos) {
        for (int k = 0; k <= values.UpperBound(3); ++k) {
            // Empty means never computed. A level that was computed but misses the edge holds -1
            // and therefore still counts here.
            if (!values.Get(c, pos, k, 1).IsEmpty()) {
                levels.insert(k);
            }
        }
    }
    return levels;
}

// Both ends are included, and first above last gives the empty set.
std::set<int> Range(int first, int last) {
    std::set<int> levels;
    for (int k = first; k <= last; ++k) {
        levels.insert(k);
    }
    return levels;
}

// Each test gets reset globals, a window that records progress texts and a user interface that
// records message boxes. Tests write Channels and Settings freely, which is why the globals are
// reset before each one.
class Contours : public testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        InstallMainWindow(&window_);
    }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { InstallMainWindow(nullptr); }
    // FindContours passes its failures on as platform::Error, in which case the second call does
    // not run. FindPerimeterValues shows its failures as a message instead, so tests look for
    // those in ui_.
    void Contour(DataSet& dataSet) {
        MContour::FindContours(dataSet);
        MContour::FindPerimeterValues(dataSet);
    }
    RecordingMainWindow window_;
    platform::RecordingUserInterface ui_;
    // Declared after ui_ because it is built from it; members are destroyed in reverse order, so
    // it also goes first.
    platform::ScopedUserInterface scoped_{ui_};
};

// The two procedures count levels differently. For 0 to 10 by 3, segments are drawn for each level
// below Max, which makes four, while perimeter crossings cover the whole steps in the range, 10 /
// 3 = 3. With step 1 both counts are 10.
TEST_F(Contours, LevelsBelowMaxAreDrawnAndTheWholeStepsGetPerimeterCrossings) {
    struct Case {
        float step;
        std::set<int> drawn;
        std::set<int> crossed;
    };
    const Case cases[] = {
        {1, Range(1, 10), Range(1, 10)},  // levels 0 to 9; 10 itself is not a level
        {3, Range(1, 4), Range(1, 3)},    // 0, 3, 6, 9 drawn; 9 has no perimeter crossings
    };
    for (const Case& c : cases) {
        DataSet dataSet = OneTriangle(0, 10, 5);
        SetLevels(dataSet, 1, 0, 10, c.step);
        Contour(dataSet);
        EXPECT_EQ(LevelsWithSegments(dataSet, 1), c.drawn) << "step " << c.step;
        EXPECT_EQ(LevelsWithPerimeterValues(dataSet, 1), c.crossed) << "step " << c.step;
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Contours, PerimeterCrossingsAreOnTheEdgeOrMinusOne) {
    DataSet dataSet = OneTriangle(0, 10, 5);
    SetLevels(dataSet, 1, 2, 4, 1);  // levels 2 and 3
    Contour(dataSet);
    // The indices are channel, perimeter position, level number from 1, and coordinate: 1 is FRH
    // and 2 is RRH. This is the reverse of an IsoSegment, whose X is RRH.
    const auto& values = dataSet.Map.PerimeterValues;
    // Edges 1 (1-2: 0 to 10), 2 (2-3: 10 to 5), 3 (3-1: 5 to 0) at positions 1, 2, 3.
    EXPECT_EQ(values.Get(1, 1, 1, 1), Variant(10.0f));
    EXPECT_EQ(values.Get(1, 1, 1, 2), Variant(28.0f));  // 20 + 2/10 of 40
    // Edge 2 runs from 10 down to 5 and never holds level 2. A computed miss is -1 in both
    // coordinates, which differs from an element left empty.
    EXPECT_EQ(values.Get(1, 2, 1, 1), Variant(-1.0f));
    EXPECT_EQ(values.Get(1, 2, 1, 2), Variant(-1.0f));
    EXPECT_EQ(values.Get(1, 3, 2, 1), Variant(28.0f));  // from 40 toward 10 by 2/5 of 30
    EXPECT_EQ(values.Get(1, 3, 2, 2), Variant(20.0f));
    // Positions past the last perimeter edge, levels not computed and channels without crossings.
    EXPECT_TRUE(values.Get(1, 3, 3, 1).IsEmpty());
    EXPECT_TRUE(values.Get(1, 0, 1, 1).IsEmpty());
    EXPECT_EQ(values.Get(2, 1, 1, 1), Variant(-1.0f));  // channel 2 is all 0, levels 100 up
    EXPECT_EQ(values.UpperBound(2), 3);
}

TEST_F(Contours, PerimeterPositionsThatNameNoEdgeAreSkipped) {
    DataSet dataSet = OneTriangle(0, 10, 5);
    SetLevels(dataSet, 1, 2, 4, 1);
    // The order is altered after the mesh was built, since building it fills PerimeterOrder. Both
    // 0 and a negative number stand for "no edge" here.
    dataSet.Map.PerimeterOrder(1) = 0;
    dataSet.Map.PerimeterOrder(2) = -3;
    Contour(dataSet);
    EXPECT_TRUE(ui_.messages.empty());
    const auto& values = dataSet.Map.PerimeterValues;
    EXPECT_TRUE(values.Get(1, 1, 1, 1).IsEmpty());
    EXPECT_TRUE(values.Get(1, 2, 1, 1).IsEmpty());
    // Position 3 still gets its crossing, so a skipped position does not end the walk along the
    // perimeter.
    EXPECT_EQ(values.Get(1, 3, 2, 1), Variant(28.0f));
    // A number past the edge table fails through it.
    dataSet.Map.PerimeterOrder(3) = 4;
    // One triangle has three edges, so edge 4 is the first number past the table. The message list
    // was checked to be empty above, so the one message found afterwards comes from this call.
    MContour::FindPerimeterValues(dataSet);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "There was an error in FindPerimeterValues\r\rError was Subscript out of range");
}

TEST_F(Contours, ALevelThroughAVertexOrAlongAnEdgeStoresOneSegmentPerSidePair) {
    // Points: 1 (FRH 10, RRH 20), 2 (10, 60), 3 (40, 20); segments hold X = RRH, Y = FRH.
    struct Case {
        std::array<float, 3> z;
        std::array<IsoSegment, 4> expected;  // by side 1..3
    };
    // Segment s runs from the crossing on side s to the crossing on the next side, with side 1
    // following side 3. In the first case sides 1 and 2 both meet level 5 at point 2, so segment 1
    // has two equal ends, segment 2 goes on to side 3, and segment 3 comes back.
    const Case cases[] = {
        // Level 5 meets vertex 2 and the middle of side 3-1 (FRH 25, RRH 20).
        {{0, 5, 10},
         {IsoSegment{}, IsoSegment{60, 10, 60, 10}, IsoSegment{60, 10, 20, 25}, IsoSegment{20, 25, 60, 10}}},
        // Side 1-2 lies on level 5: it reports its first point; side 3-1 ends at point 1.
        {{5, 5, 10},
         {IsoSegment{}, IsoSegment{20, 10, 60, 10}, IsoSegment{60, 10, 20, 10}, IsoSegment{20, 10, 20, 10}}},
    };
    for (const Case& c : cases) {
        DataSet dataSet = OneTriangle(c.z[0], c.z[1], c.z[2]);
        // A Max of 5.5 with step 1 leaves exactly one level, 5: the next would be 6. Setting Max
        // to 5 would give none, because Max itself is not a level.
        SetLevels(dataSet, 1, 5, 5.5f, 1);
        MContour::FindContours(dataSet);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(dataSet.Contours.Isolines.Get(1, 1, s, 1), c.expected[static_cast<size_t>(s)])
                << "z " << c.z[1] << " side " << s;
        }
    }
}

TEST_F(Contours, ProgressOfOneTriangleShowsOneTextPerChannel) {
    DataSet dataSet = OneTriangle(0, 10, 5);
    // Building the mesh already wrote progress texts to this window, and they must not mix with
    // those of FindContours.
    window_.statusTexts.clear();
    MContour::FindContours(dataSet);
    std::vector<std::string> texts;
    for (const auto& [panel, text] : window_.statusTexts) {
        EXPECT_EQ(panel, "status");
        texts.push_back(text);
    }
    // Seven channels start at 10% and add 15 points each, so channel 7 ends at 100%. The closing
    // empty text clears the panel.
    const std::vector<std::string> expected = {"Finding contours...10%",  "Finding contours...25%",
                                               "Finding contours...40%",  "Finding contours...55%",
                                               "Finding contours...70%",  "Finding contours...85%",
                                               "Finding contours...100%", ""};
    EXPECT_EQ(texts, expected);
}

TEST_F(Contours, AutomaticValuesRoundToThePatternAndWidenAStepThatGivesTooManyLines) {
    Channels(1) = ChannelInfo{};
    Channels(1).Factor = 1;
    Channels(1).Format = "0.0";
    Channels(1).Resolution = 0.1f;
    const std::vector<float> data = {2.5f, 1.23f, 4.56f, 3.0f};
    // Points 1 to 4 are the corners of a rectangle cut along its diagonal 2-3, so both triangles
    // share that side.
    DataSet dataSet =
        MeshDataSet({{10, 20}, {10, 60}, {40, 20}, {40, 60}}, {{1, 2, 3}, {2, 4, 3}},
                    [&](int c, int p) { return c == 1 ? data[static_cast<size_t>(p - 1)] : 0.0f; });
    MContour::SetAutoContourValues(dataSet, 1);
    const ChannelInfo& levels = dataSet.Contours.ContourValue(1);
    // The bounds are the extremes of the data as the pattern "0.0" shows them: 1.23 becomes 1.2
    // and 4.56 becomes 4.6.
    EXPECT_EQ(levels.Min, 1.2f);
    EXPECT_EQ(levels.Max, 4.6f);
    EXPECT_EQ(levels.Step, 0.4f);  // 0.3 first; 3.4 / 0.3 is more than 10 lines
    Contour(dataSet);
    // Levels 1.2, 1.6 ... 4.4, of which 1.2 lies below every point.
    EXPECT_EQ(LevelsWithSegments(dataSet, 1), Range(2, 9));
    // The whole steps in 3.4 / 0.4 = 8.5 are 8. Level 1 belongs to the set although it crosses no
    // edge, because its misses are stored as -1.
    EXPECT_EQ(LevelsWithPerimeterValues(dataSet, 1), Range(1, 8));  // up to 4.0
}

TEST_F(Contours, AChannelOfEqualValuesGetsTheResolutionAsStepAndNoLevels) {
    Channels(2).Factor = 280.2765f;
    Channels(2).Format = "0.0";
    Channels(2).Resolution = 1;
    DataSet dataSet = OneTriangle(0, 10, 5);
    // Values can be replaced after the mesh is built, since the mesh depends on the ride heights
    // and not on the channels.
    for (int p = 1; p <= 3; ++p) {
        dataSet.Values(2, p) = 1.5f;
    }
    SetLevels(dataSet, 2, 7, 7, 1);  // Max = Min: recomputed at every contouring
    MContour::CheckContourValues(dataSet);
    const ChannelInfo& levels = dataSet.Contours.ContourValue(2);
    // Rounding happens in displayed units and is then divided back by the factor, so Min is not
    // 1.5 but about 1.49995. The division runs in double and is narrowed once, to match the stored
    // float exactly.
    const float rounded = static_cast<float>(420.4 / double(280.2765f));  // 1.5 x factor shown as "420.4"
    EXPECT_EQ(levels.Min, rounded);
    EXPECT_EQ(levels.Max, rounded);
    EXPECT_EQ(levels.Step, 1.0f);
    Contour(dataSet);
    // With Max equal to Min no level lies below Max, and no whole step fits between them, so both
    // procedures have nothing to compute.
    EXPECT_TRUE(LevelsWithSegments(dataSet, 2).empty());
    EXPECT_TRUE(LevelsWithPerimeterValues(dataSet, 2).empty());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Contours, CheckContourValuesReplacesOnlyUnusableValues) {
    // Recomputing a channel's levels uses its factor, format and resolution, so every channel gets
    // workable ones before the check runs.
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.0";
        Channels(c).Resolution = 0.1f;
    }
    DataSet dataSet = OneTriangle(0, 10, 5);
    // Max is below Min here just as in channel 4, which is kept; what makes channel 1 unusable is
    // that its Max is 0.
    SetLevels(dataSet, 1, 1, 0, 1);     // Max 0
    SetLevels(dataSet, 2, 1, 5, 0);     // Step 0
    SetLevels(dataSet, 3, 2, 2, 1);     // Max = Min
    SetLevels(dataSet, 4, 5, 1, 0.5f);  // Max below Min: usable as it stands
    // A copy, not a reference: it has to hold the values from before the check to prove that they
    // did not change.
    const ChannelInfo kept = dataSet.Contours.ContourValue(4);
    MContour::CheckContourValues(dataSet);
    EXPECT_EQ(dataSet.Contours.ContourValue(1).Max, 10);
    EXPECT_EQ(dataSet.Contours.ContourValue(1).Step, 1.0f);  // 0.9, widened by the resolution
    for (int c = 2; c <= 3; ++c) {
        EXPECT_EQ(dataSet.Contours.ContourValue(c).Min, 0) << c;  // channels 2 and 3 are all 0
        EXPECT_EQ(dataSet.Contours.ContourValue(c).Step, 0.1f) << c;
    }
    EXPECT_EQ(dataSet.Contours.ContourValue(4), kept);
    // Channel 5 still has the level range MeshDataSet gave it, so a usable channel no test line
    // touched is left alone too.
    EXPECT_EQ(dataSet.Contours.ContourValue(5).Min, 100);
}

TEST_F(Contours, UnusualContourValuesFollowTheirRulesWithoutReachingPastTheTables) {
    // Max below Min with a positive step: no levels at all.
    {
        DataSet dataSet = OneTriangle(0, 10, 5);
        SetLevels(dataSet, 1, 8, 2, 1);
        Contour(dataSet);
        EXPECT_TRUE(LevelsWithSegments(dataSet, 1).empty());
        EXPECT_TRUE(LevelsWithPerimeterValues(dataSet, 1).empty());
    }
    // A step of 0 reaching FindContours directly is the runtime's division failure.
    {
        DataSet dataSet = OneTriangle(0, 10, 5);
        SetLevels(dataSet, 1, 0, 10, 0);
        // The try block is used instead of EXPECT_THROW because the error number matters, not just
        // the type; ADD_FAILURE catches the case where nothing is thrown.
        try {
            MContour::FindContours(dataSet);
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::DivisionByZero);
        }
    }
    // 30 levels, of which those above MaxAutoLines meet no triangle: drawn without failing. The
    // perimeter crossings store -1 for level 21 and fail there.
    {
        DataSet dataSet = OneTriangle(0, 10, 5);
        SetLevels(dataSet, 1, 0, 30, 1);
        Contour(dataSet);
        // Levels 0 to 10 have numbers 1 to 11. Level 10 counts this time because it lies below Max
        // 30, and it touches the triangle at its highest corner.
        EXPECT_EQ(LevelsWithSegments(dataSet, 1), Range(1, 11));
        EXPECT_EQ(LevelsWithPerimeterValues(dataSet, 1), Range(1, 20));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text,
                  "There was an error in FindPerimeterValues\r\rError was Subscript out of range");
        EXPECT_EQ(ui_.messages[0].icon, platform::MessageIcon::None);
    }
    // A level above MaxAutoLines that meets a triangle fails FindContours with 9, after the levels below it,
    // however many levels there are.
    for (const float step : {1.0f, 1e-6f}) {
        // The top value of 25 makes level 21 cross the triangle for both steps: it is 20 with step
        // 1 and 0.00002 with step 1e-6. With a top value of 10 the first case would pass without
        // failing.
        DataSet dataSet = OneTriangle(0, 25, 5);
        SetLevels(dataSet, 1, 0, 1e6f, step);
        try {
            MContour::FindContours(dataSet);
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
        }
        EXPECT_EQ(LevelsWithSegments(dataSet, 1), Range(1, 20)) << step;
    }
    // Far more levels than a count can hold.
    {
        DataSet dataSet = OneTriangle(0, 10, 5);
        SetLevels(dataSet, 1, 0, 3e38f, 1e-30f);
        EXPECT_THROW(MContour::FindContours(dataSet), platform::Error);
    }
}

TEST_F(Contours, OverLimitFailuresLeaveWhatTheLiteralProcedureLeaves) {
    struct Case {
        float min, max, step;
    };
    // The data are 7, 14, 21 and 28, and what decides a case is whether a level past number 20
    // falls among them. Level 21 is 20 in the first case, 20 again counting down from 40 in the
    // third, and 8 in the fourth; in the second it is 40 and in the last about 3e38, both above
    // the data.
    for (const Case& c :
         {Case{0, 30, 1}, Case{0, 60, 2}, Case{40, 0, -1}, Case{-2, 26, 0.5f}, Case{1e38f, 3.4e38f, 1e37f}}) {
        DataSet fast = MeshDataSet({{10, 20}, {10, 60}, {40, 20}, {40, 60}}, {{1, 2, 3}, {2, 4, 3}},
                                   [](int ch, int p) { return ch == 1 ? float(p * 7) : 0.0f; });
        SetLevels(fast, 1, c.min, c.max, c.step);
        // Copied once the levels are set and before either procedure runs, so that both start from
        // the same dataset.
        DataSet literal = fast;
        // "none" stands for no failure, so a case in which just one of the two procedures fails
        // also shows as a difference.
        std::string fastFailure = "none", literalFailure = "none";
        try {
            MContour::FindContours(fast);
        } catch (const platform::Error& error) {
            fastFailure = std::to_string(error.number);
        }
        try {
            MContour::LiteralFindContours(literal);
        } catch (const platform::Error& error) {
            literalFailure = std::to_string(error.number);
        }
        EXPECT_EQ(fastFailure, literalFailure) << c.min << " " << c.max << " " << c.step;
        // Compared even after a failure, because the segments stored before it must agree as well.
        EXPECT_TRUE(fast.Contours.Isolines == literal.Contours.Isolines) << c.min << " " << c.max;
    }
}

// Random points over a smooth map with noise, triangulated; channel levels at whole values so that
// some pass through vertices exactly.
DataSet ProcessedRandomDataSet(uint32_t seed, int count, bool gridded) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = count;
    source.RawData.ReDim(0, 9, 0, count);
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    // The grid is as near square as the count allows: 300 points give 18 columns, with 12 points
    // in the 17th and last row.
    const int side = static_cast<int>(std::ceil(std::sqrt(double(count))));
    for (int p = 1; p <= count; ++p) {
        const float frh = gridded ? 10.0f + 2.0f * float((p - 1) % side) : 10 + 60 * unit(generator);
        const float rrh = gridded ? 20.0f + 4.0f * float((p - 1) / side) : 20 + 120 * unit(generator);
        source.RawData(8, p) = frh;
        source.RawData(9, p) = rrh;
        const float smooth = 2 + frh / 40 + rrh / 100 - (frh - 40) * (rrh - 80) / 6000;
        // Gridded values are rounded to quarters, and channel 1's levels run from 1.5 by 0.25, so
        // levels meet vertices exactly. Channel 3 does the same with whole numbers. The random
        // variant adds noise instead, which makes such hits unlikely.
        source.RawData(1, p) = gridded ? std::round(smooth * 4) / 4 : smooth + 0.05f * unit(generator);
        source.RawData(2, p) = 1 + rrh / 400 + 0.01f * unit(generator);
        source.RawData(3, p) = gridded ? std::round(40 + frh / 5) : 40 + frh / 5 + unit(generator);
    }
    // Index 0 is padding so that the channel number indexes both arrays.
    const float steps[NumChannels + 1] = {0, 0.25f, 0.02f, 1, 0.1f, 0.2f, 0.2f, 0.1f};
    const float mins[NumChannels + 1] = {0, 1.5f, 1.0f, 40, 1.5f, 0.5f, 1, 0.5f};
    for (int c = 1; c <= NumChannels; ++c) {
        // Ten steps give levels 1 to 10, well inside the level table.
        SetLevels(dataSet, c, mins[c], mins[c] + 10 * steps[c], steps[c]);
    }
    // The levels have to be set before this call, since it also does the contouring; callers read
    // Isolines straight from the returned dataset.
    Data::ProcessDataSet(true, dataSet);
    return dataSet;
}

// Both ends count and either order of a and b works. A flat side, with a equal to b, matches only
// a level of exactly that value.
bool Between(float level, float a, float b) {
    return (level >= a && level <= b) || (level >= b && level <= a);
}

// Where on side a-b the channel, taken linearly along the side, has the level; false when it never does.
bool OnSideAtLevel(const DataSet& dataSet, int a, int b, int c, float frh, float rrh, float level) {
    const MapPoint& pa = dataSet.Map.Points(a);
    const MapPoint& pb = dataSet.Map.Points(b);
    const double za = dataSet.Values(c, a), zb = dataSet.Values(c, b);
    // The range test runs in float, the precision of the levels, so a level equal to a corner's
    // value counts as on the side.
    if (!Between(level, float(za), float(zb))) {
        return false;
    }
    // On a flat side the first point is the expected crossing, which u = 0 gives while also
    // avoiding a division by zero. The order of a and b therefore has to follow the direction of
    // the side.
    const double u = za == zb ? 0 : (level - za) / (zb - za);
    // The tolerance grows with the side: for one from (10, 20) to (40, 20) it is 1e-4 x 31 =
    // 0.0031.
    const double scale = 1e-4 * (1 + std::fabs(pb.X - pa.X) + std::fabs(pb.Y - pa.Y));
    return std::fabs(pa.X + u * (pb.X - pa.X) - frh) < scale &&
           std::fabs(pa.Y + u * (pb.Y - pa.Y) - rrh) < scale;
}

// Every stored segment joins two sides of its triangle where the channel, linear along each side, has the
// segment's level; every crossing of a drawn level with a side is an end of a stored segment. Returns the
// number of segments seen.
size_t ExpectSegmentsOnTheirSidesCoveringEveryCrossing(const DataSet& dataSet) {
    const MapInfo& map = dataSet.Map;
    const auto& isolines = dataSet.Contours.Isolines;
    size_t segments = 0, crossings = 0;
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        // This counts the levels below Max. For 0 to 10 by 3 it is floor(9.9999 / 3) + 1 = 4; the
        // 0.0001 keeps a level equal to Max out, so 0 to 10 by 1 gives 10 and not 11.
        const int n =
            static_cast<int>(std::floor((double(levels.Max) - (double(levels.Min) + 0.0001)) / levels.Step)) +
            1;
        EXPECT_LE(n, MaxAutoLines);
        for (int t = 1; t <= map.NumTriangles; ++t) {
            const int v[3] = {int(map.Triangles(t, 1)), int(map.Triangles(t, 2)), int(map.Triangles(t, 3))};
            // The loop goes past n on purpose: a segment stored for a level that should not exist
            // is then seen and fails the check against n.
            for (int k = 1; k <= MaxAutoLines; ++k) {
                // Computed in double and narrowed once. The crossings found from this level are
                // compared with the stored ends by ==, so a differently rounded level could make
                // them disagree.
                const float level = static_cast<float>(double(levels.Min) + (k - 1) * double(levels.Step));
                for (int s = 0; s < 3; ++s) {
                    const IsoSegment& segment = isolines.Get(t, k, s + 1, c);
                    // Side s + 1 runs from a to b and the next side from b to d, so a segment's
                    // first end is checked on a-b and its second on b-d.
                    const int a = v[s], b = v[(s + 1) % 3], d = v[(s + 2) % 3];
                    if (!(segment == IsoSegment{})) {
                        ++segments;
                        EXPECT_LE(k, n);
                        // OnSideAtLevel takes FRH before RRH, while a segment keeps RRH in X and
                        // FRH in Y, hence Y1 before X1.
                        EXPECT_TRUE(OnSideAtLevel(dataSet, a, b, c, segment.Y1, segment.X1, level))
                            << "t " << t << " k " << k << " s " << s + 1 << " c " << c;
                        EXPECT_TRUE(OnSideAtLevel(dataSet, b, d, c, segment.Y2, segment.X2, level))
                            << "t " << t << " k " << k << " s " << s + 1 << " c " << c;
                    }
                    // A crossing of side s is the first end of segment s or the second end of the segment
                    // of the side before it.
                    if (k <= n && Between(level, dataSet.Values(c, a), dataSet.Values(c, b))) {
                        ++crossings;
                        float frh = 0, rrh = 0;
                        EXPECT_TRUE(MContour::GetEdgeCrossing(dataSet, a, b, c, frh, rrh, level));
                        // The side before, from 1: for s = 0 this is (0 + 2) % 3 + 1 = 3. If a
                        // level crosses only sides 1 and 2, segment 1 is the one stored, and the
                        // crossing on side 2 is found as its second end.
                        const IsoSegment& before = isolines.Get(t, k, (s + 2) % 3 + 1, c);
                        // The test against the default keeps a crossing at (0, 0) from matching a
                        // segment that was never stored.
                        const bool starts =
                            segment.X1 == rrh && segment.Y1 == frh && !(segment == IsoSegment{});
                        const bool ends = before.X2 == rrh && before.Y2 == frh && !(before == IsoSegment{});
                        EXPECT_TRUE(starts || ends)
                            << "t " << t << " k " << k << " s " << s + 1 << " c " << c;
                    }
                }
            }
        }
    }
    // A level passing through the inside of a triangle crosses two sides but leaves one segment,
    // so crossings must outnumber segments. The strict comparison also fails when nothing was
    // found at all.
    EXPECT_GT(crossings, segments);
    return segments;
}

TEST_F(Contours, SegmentsLieOnTheirSidesAtTheirLevelAndCoverEveryCrossing) {
    for (const bool gridded : {false, true}) {
        const DataSet dataSet = ProcessedRandomDataSet(7, 300, gridded);
        ASSERT_GT(dataSet.Map.NumTriangles, 100);
        EXPECT_GT(ExpectSegmentsOnTheirSidesCoveringEveryCrossing(dataSet), 500u) << gridded;
    }
}

TEST_F(Contours, TheExampleDatasetsContourOnTheirSides) {
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.00";
        Channels(c).Resolution = 0.01f;
    }
    Settings.DefaultTriangulationFactor = 0.1f;
    for (const char* file : {"Baseline.ctr", "HighRake.ctr", "OldRig.dat"}) {
        const std::string path = std::string(EXAMPLES_DIR) + "/" + file;
        DataSet dataSet;
        // The file's extension picks the reader. ASSERT ends the test on a failed read, as the
        // checks below mean nothing without the data.
        ASSERT_TRUE(std::string(file).ends_with(".dat") ? Data::ReadDataSetDAT(path, dataSet)
                                                        : Data::ReadDataSet(path, dataSet));
        Data::ProcessDataSet(true, dataSet);
        EXPECT_GT(ExpectSegmentsOnTheirSidesCoveringEveryCrossing(dataSet), 50u) << file;
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Contours, FindContoursGivesWhatTheLiteralProcedureGives) {
    for (const bool gridded : {false, true}) {
        for (const uint32_t seed : {1u, 2u, 3u}) {
            DataSet fast = ProcessedRandomDataSet(seed, 150, gridded);
            DataSet literal = fast;
            // Both runs write to the same window, which also holds the texts from building the
            // dataset, so it is cleared before each run and the first run's texts are copied out.
            window_.statusTexts.clear();
            MContour::FindContours(fast);
            const auto fastTexts = window_.statusTexts;
            window_.statusTexts.clear();
            MContour::LiteralFindContours(literal);
            EXPECT_TRUE(fast.Contours.Isolines == literal.Contours.Isolines) << seed << " " << gridded;
            // Guards against two empty tables passing as equal.
            EXPECT_GT(fast.Contours.Isolines.StoredCount(), 100u);
            EXPECT_EQ(fastTexts, window_.statusTexts);
        }
    }
}

TEST_F(Contours, AMeshThatNamesPointsOutsideTheTablesFailsWithoutReachingPastThem) {
    DataSet dataSet = OneTriangle(0, 10, 5);
    SetLevels(dataSet, 1, 0, 10, 1);
    // The dataset has three points, so corner 9 lies outside both the values and the map's points.
    dataSet.Map.Triangles(1, 3) = 9;
    try {
        MContour::FindContours(dataSet);
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
    }
    // FindPerimeterValues goes by the edge table, which was built before the triangle was changed,
    // so it needs a bad point number of its own. Edge 1 stays intact and is computed before edge 2
    // fails.
    dataSet.Map.Edges(2).V2 = -4;
    MContour::FindPerimeterValues(dataSet);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "There was an error in FindPerimeterValues\r\rError was Subscript out of range");
    EXPECT_EQ(dataSet.Map.PerimeterValues.Get(1, 1, 1, 1), Variant(10.0f));  // kept from before the failure
}

// The same tests run on both table types, which differ in the index that makes the bucket. Tests
// whose result depends on it ask with ByFirst.
template <class Table>
class SparseTable4Test : public ::testing::Test {};
using BucketLayouts = ::testing::Types<SparseTable4<IsoSegment>, SegmentTable>;
TYPED_TEST_SUITE(SparseTable4Test, BucketLayouts);

TYPED_TEST(SparseTable4Test, ReadsWhatWasWrittenAndZeroElsewhereWithinItsBounds) {
    TypeParam table;
    // A table without bounds refuses even index 0, so ReDim has to come first.
    EXPECT_THROW(table.Get(0, 0, 0, 0), platform::Error);
    table.ReDim({5, 20, 3, 7});
    EXPECT_EQ(table.UpperBound(1), 5);
    EXPECT_EQ(table.UpperBound(4), 7);
    EXPECT_EQ(table.Get(5, 20, 3, 7), IsoSegment{});
    table.Set(2, 3, 1, 4, IsoSegment{1, 2, 3, 4});
    table.Set(2, 3, 2, 4, IsoSegment{5, 6, 7, 8});
    // Writing an element again replaces its value and adds nothing to the stored count, which
    // stays at 2 below.
    table.Set(2, 3, 1, 4, IsoSegment{9, 9, 9, 9});
    EXPECT_EQ(table.Get(2, 3, 1, 4), (IsoSegment{9, 9, 9, 9}));
    EXPECT_EQ(table.Get(2, 3, 2, 4), (IsoSegment{5, 6, 7, 8}));
    // The first two indices swapped: nothing was written at (3, 2), so a layout that confused them
    // would show here.
    EXPECT_EQ(table.Get(3, 2, 1, 4), IsoSegment{});
    EXPECT_EQ(table.StoredCount(), 2u);
    // Each entry puts one index just outside its bound, three above and one below 0, and Set must
    // refuse it even though the value written is a default.
    for (const auto& index : {std::array<int, 4>{6, 0, 0, 0}, std::array<int, 4>{0, 21, 0, 0},
                              std::array<int, 4>{0, 0, 4, 0}, std::array<int, 4>{0, 0, 0, -1}}) {
        try {
            table.Set(index[0], index[1], index[2], index[3], IsoSegment{});
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
        }
    }

    // Equal when every index reads the same, whatever the order of writing or a default written.
    TypeParam other;
    other.ReDim({5, 20, 3, 7});
    other.Set(2, 3, 2, 4, IsoSegment{5, 6, 7, 8});
    other.Set(4, 4, 0, 0, IsoSegment{});
    EXPECT_FALSE(other == table);
    other.Set(2, 3, 1, 4, IsoSegment{9, 9, 9, 9});
    EXPECT_TRUE(other == table);
    // Here the extra element is on the right-hand side, while the check above had it on the left,
    // so equality has to look at both tables' elements.
    other.Set(0, 0, 0, 1, IsoSegment{0, 0, 0, 1});
    EXPECT_FALSE(table == other);

    // The same bounds again: ReDim empties the table rather than keeping what fits.
    table.ReDim({5, 20, 3, 7});
    EXPECT_EQ(table.Get(2, 3, 1, 4), IsoSegment{});
    EXPECT_EQ(table.StoredCount(), 0u);
}

// The walk meets every element written, once, with the value it reads, in the order nested loops over the
// indices would meet it: (a, b, c, d) when the first index makes the bucket, (b, a, c, d) otherwise.
TYPED_TEST(SparseTable4Test, WalksTheStoredElementsInIndexOrderWhateverTheOrderOfWriting) {
    constexpr bool ByFirst = std::is_same_v<TypeParam, SegmentTable>;
    const std::array<int, 4> upper{30, 20, 3, 7};
    std::mt19937 generator(7);
    for (int round = 0; round < 3; ++round) {
        TypeParam table;
        table.ReDim(upper);
        // std::map sorts its keys and keeps the last value written, so with the bucket index first
        // in the key, reading it in order gives exactly the walk expected.
        std::map<std::array<int, 4>, IsoSegment> written;
        for (int n = 0; n < 2000; ++n) {
            std::array<int, 4> index{};
            for (size_t i = 0; i < 4; ++i) {
                index[i] = std::uniform_int_distribution<int>(0, upper[i])(generator);
            }
            // Some defaults written, and many elements written again.
            const float x = n % 9 == 0 ? 0.0f : float(n);
            const IsoSegment value{x, float(round), 0, 0};
            table.Set(index[0], index[1], index[2], index[3], value);
            written[ByFirst ? index : std::array<int, 4>{index[1], index[0], index[2], index[3]}] = value;
        }
        std::vector<std::pair<std::array<int, 4>, IsoSegment>> walked;
        table.ForEachStored([&](int a, int b, int c, int d, const IsoSegment& value) {
            EXPECT_EQ(table.Get(a, b, c, d), value);
            walked.push_back(
                {ByFirst ? std::array<int, 4>{a, b, c, d} : std::array<int, 4>{b, a, c, d}, value});
        });
        EXPECT_EQ(walked,
                  (std::vector<std::pair<std::array<int, 4>, IsoSegment>>(written.begin(), written.end())));
        // A default that was written counts as stored, and an element written twice counts once;
        // 2000 writes over 31 x 21 x 4 x 8 = 20832 elements repeat some.
        EXPECT_EQ(table.StoredCount(), written.size());
    }
}

// Its key within a bucket is 32 bits: bounds whose later indices would need more are refused, and only those.
TYPED_TEST(SparseTable4Test, RefusesBoundsWhoseKeyWithinABucketPasses32Bits) {
    constexpr bool ByFirst = std::is_same_v<TypeParam, SegmentTable>;
    TypeParam table;
    // With the first index as bucket, the other three span 65536 x 32767 x 2 = 4294836224 keys,
    // just under 2^32. The large first bound does not enter into it.
    EXPECT_NO_THROW(table.ReDim({1000000, 65535, 32766, 1}));
    try {
        // The later three now need 65536 x 65536 x 2 = 2^33 keys, too many when the first index
        // makes the bucket; the other layout accepts these bounds.
        table.ReDim({0, 65535, 65535, 1});
        EXPECT_FALSE(ByFirst) << "no failure";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(ByFirst);
        EXPECT_EQ(error.number, platform::ErrorNumber::Overflow);
    }
    try {
        // The last two indices alone reach 2^32 keys, so both layouts refuse.
        table.ReDim({0, 0, 65535, 65535});
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::Overflow);
    }
}

}  // namespace

// What FindContours and FindPerimeterValues leave with the channels spread over `threads` threads: the
// tables, their stored counts, the progress texts, the failure passed on and the messages shown.
struct ContoursFound {
    SegmentTable isolines;
    SparseTable4<Variant> perimeter;
    // Counts are kept beside the tables because table equality ignores written defaults; an extra
    // default stored on one run shows only here.
    size_t segments = 0;
    size_t crossings = 0;
    std::vector<std::pair<std::string, std::string>> texts;
    std::string failure = "none";
    std::vector<std::string> messages;
};

// The dataset is taken by value, so every run starts from the caller's data. On return no main
// window is installed, not even the fixture's, so a test that wants window_ again must install it
// itself.
ContoursFound ContoursOnThreads(DataSet dataSet, int32_t threads) {
    RecordingMainWindow window;
    InstallMainWindow(&window);
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    MContour::SetContourThreads(threads);
    ContoursFound found;
    try {
        MContour::FindContours(dataSet);
    } catch (const platform::Error& error) {
        found.failure = std::to_string(error.number) + " " + error.description;
    }
    // Runs even when FindContours failed, so that its own failure is recorded as a message too.
    MContour::FindPerimeterValues(dataSet);
    // The thread count outlives this call; 0 puts back the default so that later tests are not run
    // with this one's count.
    MContour::SetContourThreads(0);
    InstallMainWindow(nullptr);
    found.isolines = dataSet.Contours.Isolines;
    found.perimeter = dataSet.Map.PerimeterValues;
    found.segments = found.isolines.StoredCount();
    found.crossings = found.perimeter.StoredCount();
    found.texts = window.statusTexts;
    for (const auto& message : ui.messages) {
        found.messages.push_back(message.text);
    }
    return found;
}

void ExpectSameAsOneThread(const DataSet& dataSet, const std::string& what) {
    const ContoursFound one = ContoursOnThreads(dataSet, 1);
    // 2 and 3 do not divide the seven channels evenly, 7 allows one thread for each, and 0 is the
    // default choice.
    for (const int32_t threads : {2, 3, 7, 0}) {
        const ContoursFound many = ContoursOnThreads(dataSet, threads);
        EXPECT_TRUE(many.isolines == one.isolines) << what << ", " << threads << " threads";
        EXPECT_TRUE(many.perimeter == one.perimeter) << what << ", " << threads << " threads";
        EXPECT_EQ(many.segments, one.segments) << what << ", " << threads << " threads";
        EXPECT_EQ(many.crossings, one.crossings) << what << ", " << threads << " threads";
        EXPECT_EQ(many.texts, one.texts) << what << ", " << threads << " threads";
        EXPECT_EQ(many.failure, one.failure) << what << ", " << threads << " threads";
        EXPECT_EQ(many.messages, one.messages) << what << ", " << threads << " threads";
    }
}

TEST_F(Contours, ChannelsOnSeveralThreadsGiveTheTablesOfOneThread) {
    for (const bool gridded : {false, true}) {
        const DataSet dataSet = ProcessedRandomDataSet(11, 2000, gridded);
        const ContoursFound one = ContoursOnThreads(dataSet, 1);
        // The lower limits make sure the comparisons between thread counts work on well-filled
        // tables.
        EXPECT_GT(one.segments, 1000u) << gridded;
        EXPECT_GT(one.crossings, 1000u) << gridded;
        EXPECT_EQ(one.failure, "none");
        // The table of the whole processing, found on the default threads, is that of one thread too.
        EXPECT_TRUE(dataSet.Contours.Isolines == one.isolines) << gridded;
        EXPECT_TRUE(dataSet.Map.PerimeterValues == one.perimeter) << gridded;
        ExpectSameAsOneThread(dataSet, gridded ? "gridded" : "random");
        // And the step-by-step procedure's.
        DataSet literal = dataSet;
        MContour::LiteralFindContours(literal);
        EXPECT_TRUE(ContoursOnThreads(dataSet, 4).isolines == literal.Contours.Isolines) << gridded;
    }
}

TEST_F(Contours, TheFirstChannelsFailureReachesTheCallerWhicheverThreadMetIt) {
    const DataSet processed = ProcessedRandomDataSet(5, 400, false);
    struct Failing {
        int channel;
        float min, max, step;
    };
    // Levels above MaxAutoLines that meet triangles (9, after the channel's levels below it), a step of 0
    // (11), a count beyond what a level number holds (6), in several channels at once.
    struct Case {
        std::vector<Failing> failing;
        std::string failure;  // the first failing channel's
    };
    // In the first three cases a later channel fails as well, for a different reason in each, so
    // passing on whichever failure came first in time would sometimes give the wrong number. The
    // last case has only channel 7 failing.
    const std::vector<Case> cases = {
        {{{2, 0.8f, 2.0f, 0.005f}, {5, 0.5f, 2.5f, 0}}, "9 Subscript out of range"},
        {{{3, 40, 60, 0}, {6, 0.5f, 5, 0.01f}}, "11 Division by zero"},
        {{{1, 0, 3e38f, 1e-30f}, {7, 0.5f, 1.5f, 0.001f}}, "6 Overflow"},
        {{{7, 0, 30, 0}}, "11 Division by zero"},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        DataSet dataSet = processed;
        for (const Failing& failing : cases[n].failing) {
            SetLevels(dataSet, failing.channel, failing.min, failing.max, failing.step);
        }
        const ContoursFound one = ContoursOnThreads(dataSet, 1);
        EXPECT_EQ(one.failure, cases[n].failure) << n;
        // One message although two channels may be unusable: the perimeter procedure also reports
        // just the first channel's failure. Its text carries the description without the number,
        // which is why everything up to the first space is cut off.
        ASSERT_EQ(one.messages.size(), 1u) << n;
        EXPECT_EQ(one.messages[0], "There was an error in FindPerimeterValues\r\rError was " +
                                       cases[n].failure.substr(cases[n].failure.find(' ') + 1))
            << n;
        ExpectSameAsOneThread(dataSet, "case " + std::to_string(n));
    }
}
