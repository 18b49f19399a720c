/*
 * Tests the ride height slice from file text to drawn plot. Text goes through the reader into a
 * global table whose columns are points and whose rows hold channel values plus the axis and the
 * two ride heights. The calculation then fills the channel rows from the mesh of dataset 1, and
 * the ranges and drawing routines read them. Drawing goes to a recording surface and message boxes
 * to a recording interface, so the checks compare recorded operations and texts. The slice,
 * datasets, channels and units are global, so a test must reset them, load a slice, and only then
 * overwrite channel values.
 */
#include "workbench/RIDES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PlotTestSupport.h"
#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace {

using platform::RecordingDrawingSurface;

// The shared state of a plot test, no slice, and a recorder for the message boxes.
class Slice_ : public testing::Test {
  protected:
    // The units are set after PlotState so that the label texts expected further down hold:
    // "[kg]", "[m/s]" and speeds printed without decimals.
    void SetUp() override {
        PlotState();
        RIDES::ResetSlice();
        RectangleDataSet(DataSets(1));
        ForceUnit.Name = "kg";
        SpeedUnit.Name = "m/s";
        SpeedUnit.Factor = 1;
        SpeedUnit.Format = "0";
    }
    // The slice is global and would otherwise still be loaded when the next test starts, which
    // matters to the tests that begin with no slice.
    void TearDown() override { RIDES::ResetSlice(); }

    // Writes the text as bytes, so the line ends under test reach the reader unchanged. The file
    // name is kept in path because the expected error messages contain it.
    bool Read(const std::string& contents) {
        const auto file = FreshTestFolder("slice") / "run.rht";
        WriteBytes(file, contents);
        path = file.string();
        return RIDES::ReadRideHeightFile(path);
    }
    // Points of (axis, FRH, RRH) as the slice.
    void LoadSlice(const std::vector<std::array<float, 3>>& points, bool speed = true) {
        // Rows run from 0 to 10 and columns from 0 to the number of points. Points count from 1,
        // so column 0 carries none, and points[0] goes to column 1.
        RIDES::SliceData.ReDim(0, 10, 0, static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            const int p = static_cast<int>(i) + 1;
            RIDES::SliceData(RIDES::SliceAxisRow, p) = points[i][0];
            RIDES::SliceData(RIDES::SliceFrontRideHeightRow, p) = points[i][1];
            RIDES::SliceData(RIDES::SliceRearRideHeightRow, p) = points[i][2];
        }
        // The count and the two flags are separate globals beside the table. They must be set with
        // it, as the reader would do, for the table to count as a loaded slice.
        RIDES::SliceCount = static_cast<int32_t>(points.size());
        RIDES::SliceHasSpeed = speed;
        RIDES::SliceLoaded = true;
    }

    // ui must be declared before scopedUi, which holds on to it: members are built in this order
    // and destroyed in reverse, so the recorder outlives its registration.
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    std::string path;
};

// ---- The reader ----

TEST_F(Slice_, ReaderAcceptsTheFileLayoutsOfTheFormat) {
    // Each case gives the expected state after a successful read. The last point is the one
    // compared, because it comes out right only if the count and all separators before it were
    // taken correctly. The two rounding cases show halves going to the even number: 2.5 reads two
    // points and leaves the third row unread, while 3.5 needs four.
    const struct {
        const char* name;
        std::string contents;
        int32_t count;
        bool speed;
        std::array<float, 3> last;  // axis, FRH, RRH of the last point
    } cases[] = {
        {"usual", "Rideheight 1.1\r\nSpeed\r\n2\r\n0,30,60\r\n10,31,61\r\n", 2, true, {10, 31, 61}},
        {"lower-case version", "rideheight 1.1\r\nspeed\r\n1\r\n0,30,60\r\n", 1, true, {0, 30, 60}},
        {"number-only version", "1.1\r\nSPEED\r\n1\r\n0,30,60\r\n", 1, true, {0, 30, 60}},
        {"speed inside a longer axis text",
         "Rideheight 1.1\r\nRoad sPeEd (m/s)\r\n1\r\n5,30,60\r\n",
         1,
         true,
         {5, 30, 60}},
        {"time axis", "Rideheight 1.1\r\nTime [s]\r\n1\r\n1.5,30,60\r\n", 1, false, {1.5f, 30, 60}},
        {"empty axis line is time", "Rideheight 1.1\r\n\r\n1\r\n1.5,30,60\r\n", 1, false, {1.5f, 30, 60}},
        {"count with words after it",
         "Rideheight 1.1\r\nSpeed\r\n12 points\r\n" +
             [] {
                 // Twelve rows are needed because the count line "12 points" must be read as 12.
                 // The axis value is the row number, so the last point is (12, 30, 60).
                 std::string rows;
                 for (int i = 1; i <= 12; ++i) {
                     rows += std::to_string(i) + ",30,60\r\n";
                 }
                 return rows;
             }(),
         12,
         true,
         {12, 30, 60}},
        {"2.5 rounds to 2",
         "Rideheight 1.1\r\nSpeed\r\n2.5\r\n1,30,60\r\n2,31,61\r\n3,32,62\r\n",
         2,
         true,
         {2, 31, 61}},
        {"3.5 rounds to 4",
         "Rideheight 1.1\r\nSpeed\r\n3.5\r\n1,30,60\r\n2,31,61\r\n3,32,62\r\n4,33,63\r\n",
         4,
         true,
         {4, 33, 63}},
        {"blanks in place of commas", "Rideheight 1.1\r\nSpeed\r\n1\r\n0 30 60\r\n", 1, true, {0, 30, 60}},
        {"blanks around commas", "Rideheight 1.1\r\nSpeed\r\n1\r\n  0 ,  30 ,60  \r\n", 1, true, {0, 30, 60}},
        {"one point over several lines",
         "Rideheight 1.1\r\nSpeed\r\n1\r\n0\r\n30\r\n\r\n60\r\n",
         1,
         true,
         {0, 30, 60}},
        {"LF line ends", "Rideheight 1.1\nSpeed\n2\n0,30,60\n10,31,61\n", 2, true, {10, 31, 61}},
        {"CR line ends", "Rideheight 1.1\rSpeed\r2\r0,30,60\r10,31,61\r", 2, true, {10, 31, 61}},
        {"CR, LF and CR LF mixed", "Rideheight 1.1\rSpeed\n2\r\n0,30,60\r10,31,61", 2, true, {10, 31, 61}},
        {"anything after the last point ignored",
         "Rideheight 1.1\r\nSpeed\r\n1\r\n0,30,60\r\n1e99,x,,\r\n",
         1,
         true,
         {0, 30, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, a case could pass on the slice left by the case before it.
        RIDES::ResetSlice();
        ui.messages.clear();
        ASSERT_TRUE(Read(c.contents));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(RIDES::SliceLoaded);
        EXPECT_EQ(RIDES::SliceCount, c.count);
        EXPECT_EQ(RIDES::SliceHasSpeed, c.speed);
        // The table is sized to the rounded count, not to the number of rows in the file: "2.5"
        // with three rows gives an upper bound of 2.
        EXPECT_EQ(RIDES::SliceData.UpperBound(1), 10);
        EXPECT_EQ(RIDES::SliceData.UpperBound(2), c.count);
        EXPECT_EQ(RIDES::SliceData(RIDES::SliceAxisRow, c.count), c.last[0]);
        EXPECT_EQ(RIDES::SliceData(RIDES::SliceFrontRideHeightRow, c.count), c.last[1]);
        EXPECT_EQ(RIDES::SliceData(RIDES::SliceRearRideHeightRow, c.count), c.last[2]);
        // Rows 0 to 7 are the channel rows; the axis and ride heights that were read lie above
        // them.
        for (int row = 0; row <= 7; ++row) {
            EXPECT_EQ(RIDES::SliceData(row, 1), 0) << row;  // no values until they are calculated
        }
    }
}

TEST_F(Slice_, CommasAndBlanksGiveTheSamePoint) {
    ASSERT_TRUE(Read("Rideheight 1.1\r\nSpeed\r\n1\r\n0,30,60\r\n"));
    // Kept aside because the second read replaces the global table. The comparison then covers the
    // whole table, not just the last point.
    const Table2<float> withCommas = RIDES::SliceData;
    ASSERT_TRUE(Read("Rideheight 1.1\r\nSpeed\r\n1\r\n0 30 60\r\n"));
    EXPECT_EQ(RIDES::SliceData, withCommas);
}

TEST_F(Slice_, AFailedReadLeavesThePreviousSliceExactlyAsItWas) {
    // The earlier slice is a time slice of two points on purpose. The failing files with an axis
    // line all say Speed, so a reader that set the flag, count or table before it had finished
    // would be caught by the checks below.
    ASSERT_TRUE(Read("Rideheight 1.1\r\nTime\r\n2\r\n1,30,60\r\n2,31,61\r\n"));
    const Table2<float> before = RIDES::SliceData;
    const std::string header = "Rideheight 1.1\r\nSpeed\r\n";
    // The three count errors differ by size: 2000000000 fits in 32 bits, so the read goes on until
    // the values run out, while 1e12 does not fit and overflows at once. A count of 0, a negative
    // one or a word is refused as a subscript. 1e39 overflows because the largest 32-bit float is
    // about 3.4e38.
    const struct {
        const char* name;
        std::string contents;
        const char* description;  // empty: the version was refused
    } cases[] = {
        {"too few values", header + "3\r\n0,30,60\r\n1,31\r\n", "Input past end of file"},
        {"count 0", header + "0\r\n", "Subscript out of range"},
        {"negative count", header + "-3\r\n0,30,60\r\n", "Subscript out of range"},
        {"count that is not a number", header + "many\r\n0,30,60\r\n", "Subscript out of range"},
        {"count beyond the file, not allocated", header + "2000000000\r\n0,30,60\r\n",
         "Input past end of file"},
        {"count beyond 32 bits", header + "1e12\r\n0,30,60\r\n", "Overflow"},
        {"value beyond a 32-bit float", header + "1\r\n1e39,30,60\r\n", "Overflow"},
        {"file ends before the count", "Rideheight 1.1\r\nSpeed\r\n", "Input past end of file"},
        {"empty file", "", "Input past end of file"},
        {"empty version line", "\r\nSpeed\r\n1\r\n0,30,60\r\n", ""},
        {"wrong version", "Rideheight 2.0\r\nSpeed\r\n1\r\n0,30,60\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        EXPECT_FALSE(Read(c.contents));
        // Exactly one message per failure. This is an ASSERT because the lines below index
        // messages[0].
        ASSERT_EQ(ui.messages.size(), 1U);
        if (std::string(c.description).empty()) {
            // rfind with position 0 matches only at the start, so this checks the beginning of the
            // text and leaves the rest of the message open.
            EXPECT_EQ(ui.messages[0].text.rfind("Wrong file version", 0), 0U) << ui.messages[0].text;
        } else {
            EXPECT_EQ(ui.messages[0].text, "There was an error while reading file: " + path +
                                               "\r\n\r\nError was " + c.description);
            EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
            EXPECT_EQ(ui.messages[0].title, "");
        }
        // The slice read before the loop must survive every case, so these checks compare with
        // that slice and not with the previous case.
        EXPECT_TRUE(RIDES::SliceLoaded);
        EXPECT_FALSE(RIDES::SliceHasSpeed);
        EXPECT_EQ(RIDES::SliceCount, 2);
        EXPECT_EQ(RIDES::SliceData, before);
    }

    ui.messages.clear();
    // Calls the reader directly, since Read would create the file. path still names the file of
    // the last case, and the added ending gives a name that does not exist.
    EXPECT_FALSE(RIDES::ReadRideHeightFile(path + ".missing"));
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text,
              "There was an error while reading file: " + path + ".missing\r\n\r\nError was File not found");
    EXPECT_EQ(RIDES::SliceData, before);
}

TEST_F(Slice_, AFirstFailedReadLeavesNoSlice) {
    // The count promises two points and the file holds one. With no earlier slice to fall back on,
    // the table must stay unallocated and not be left half filled.
    EXPECT_FALSE(Read("Rideheight 1.1\r\nSpeed\r\n2\r\n0,30,60\r\n"));
    EXPECT_FALSE(RIDES::SliceLoaded);
    EXPECT_EQ(RIDES::SliceCount, 0);
    EXPECT_FALSE(RIDES::SliceData.IsAllocated());
}

// ---- Values along the slice ----

TEST_F(Slice_, ValuesFollowTheCurrentDatasetAndPointsOutsideTheMeshCarryZero) {
    // Inside, outside (beyond the rectangle), inside again.
    LoadSlice({{0, 10, 20}, {10, 90, 90}, {20, 20, 40}});
    RIDES::CalcSliceValues();
    // Total downforce, drag and % front must equal the contour lookup at the same front and rear
    // ride height, so the slice and the contour map agree on a value.
    for (const int point : {1, 3}) {
        for (const int channel : {TotalDownforce, Drag, PercentFront}) {
            float expected = -1;
            ASSERT_TRUE(MContour::GetValueAtPoint(
                DataSets(1), RIDES::SliceData(RIDES::SliceFrontRideHeightRow, point),
                RIDES::SliceData(RIDES::SliceRearRideHeightRow, point), channel, expected));
            EXPECT_FLOAT_EQ(RIDES::SliceData(channel, point), expected) << point << " " << channel;
        }
        // Derived from the interpolated total downforce, drag and % front.
        const float total = RIDES::SliceData(TotalDownforce, point);
        const float percent = RIDES::SliceData(PercentFront, point);
        // Front and rear downforce and lift to drag are worked out from interpolated values and
        // are not interpolated themselves. With 40 % front and a total of 2, front is 0.8 and rear
        // 1.2, so the two add up to the total.
        EXPECT_FLOAT_EQ(RIDES::SliceData(FrontDownforce, point), percent * total / 100);
        EXPECT_FLOAT_EQ(RIDES::SliceData(RearDownforce, point), (100 - percent) * total / 100);
        EXPECT_FLOAT_EQ(RIDES::SliceData(LiftToDrag, point), total / RIDES::SliceData(Drag, point));
    }
    // Point 2 at (90, 90) lies off the mesh. Its zeros are what the trace drawing later skips, so
    // zero serves as the mark for no value.
    for (int channel = 0; channel <= NumChannels; ++channel) {
        EXPECT_EQ(RIDES::SliceData(channel, 2), 0) << channel;
    }
    EXPECT_EQ(RIDES::SliceData(RIDES::SliceAxisRow, 2), 10);  // the read rows stay

    // Another dataset gives other values at the next calculation.
    const float before = RIDES::SliceData(Drag, 1);
    // Doubling drag at all four mesh points doubles any value interpolated between them.
    // CalcSliceValues must therefore read the dataset afresh on each call.
    for (int i = 1; i <= 4; ++i) {
        DataSets(1).Values(Drag, i) *= 2;
    }
    RIDES::CalcSliceValues();
    EXPECT_FLOAT_EQ(RIDES::SliceData(Drag, 1), 2 * before);
}

// ---- Ranges ----

TEST_F(Slice_, PlotRangesSnapToTheirSteps) {
    // The force maximum goes to the step below and then one step up, so 1234 and 1200 kg both give
    // 1300 and a trace stays below the top. Steps are 100 for kg, while Coeff 1.23 gives 1.5. The
    // axis works the same way in steps of 1: 59.5 gives 60, but 60 gives 61. The % range uses
    // steps of 5: 41.3 goes down to 40 and 47.2 up to 50, yet 45.2 stays at 45, so a small excess
    // does not open a new step.
    const struct {
        const char* name;
        const char* forceUnit;
        float forceFactor;
        std::vector<float> percents;
        std::vector<float> forces;  // stored units
        std::vector<float> speeds;
        float firstPointForce;  // the dataset's first point, stored units
        float minPercent, maxPercent, maxForce, maxAxis;
    } cases[] = {
        {"% front 41.3 to 47.2", "kg", 100, {41.3f, 47.2f, 44}, {1, 1, 1}, {0, 1, 2}, 1, 40, 50, 200, 3},
        {"% front maximum 45.2", "kg", 100, {41.3f, 45.2f}, {1, 1}, {0, 1}, 1, 40, 45, 200, 2},
        {"% front maximum exactly 45", "kg", 100, {41.3f, 45}, {1, 1}, {0, 1}, 1, 40, 45, 200, 2},
        {"kg 1234", "kg", 100, {44}, {12.34f}, {0}, 1, 40, 45, 1300, 1},
        {"kg exactly 1200", "kg", 100, {44}, {12}, {0}, 1, 40, 45, 1300, 1},
        {"Coeff 1.23", "Coeff", 1, {44}, {1.23f}, {0}, 1, 40, 45, 1.5f, 1},
        {"speed 59.5", "kg", 100, {44, 44}, {1, 1}, {10, 59.5f}, 1, 40, 45, 200, 60},
        {"speed exactly 60", "kg", 100, {44, 44}, {1, 1}, {60, 10}, 1, 40, 45, 200, 61},
        {"dataset point larger than every slice point",
         "kg",
         100,
         {44, 44},
         {1, 2},
         {0, 1},
         20,
         40,
         45,
         2100,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForceUnit.Name = c.forceUnit;
        Channels(TotalDownforce).Factor = c.forceFactor;
        // The first dataset point takes part in the ranges along with the slice. 44 lies inside
        // the % values of every case or equals them, so it does not move that range. Its force
        // does count: 20 stored units times 100 is 2000, giving 2100 although the slice reaches
        // only 200.
        DataSets(1).Values(PercentFront, 1) = 44;
        DataSets(1).Values(TotalDownforce, 1) = c.firstPointForce;
        std::vector<std::array<float, 3>> points;
        for (size_t i = 0; i < c.percents.size(); ++i) {
            points.push_back({c.speeds[i], 20, 30});
        }
        // The slice must be loaded before the channel values are written, because loading sizes
        // the table anew. CalcSliceValues is left out, as it would replace these hand-set values
        // with interpolated ones.
        LoadSlice(points);
        for (size_t i = 0; i < c.percents.size(); ++i) {
            RIDES::SliceData(PercentFront, static_cast<int>(i) + 1) = c.percents[i];
            RIDES::SliceData(TotalDownforce, static_cast<int>(i) + 1) = c.forces[i];
        }
        // maxAxis starts at 0 because it is also an input; a larger start value could win over the
        // axis values of the slice.
        float minPercent = 0, maxPercent = 0, maxForce = 0, maxAxis = 0;
        ASSERT_TRUE(RIDES::GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis));
        EXPECT_EQ(minPercent, c.minPercent);
        EXPECT_EQ(maxPercent, c.maxPercent);
        EXPECT_FLOAT_EQ(maxForce, c.maxForce);
        EXPECT_EQ(maxAxis, c.maxAxis);
    }
}

TEST_F(Slice_, PlotRangesWithoutASliceSetNothingAndTheAxisMaximumIsAnInput) {
    // Four different start values, so that an output written or swapped without a slice would
    // show.
    float minPercent = 7, maxPercent = 8, maxForce = 9, maxAxis = 10;
    EXPECT_FALSE(RIDES::GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis));
    EXPECT_EQ(std::vector<float>({minPercent, maxPercent, maxForce, maxAxis}),
              std::vector<float>({7, 8, 9, 10}));

    LoadSlice({{5, 20, 30}});
    // The slice reaches only 5 on the axis, so the passed 99.5 wins and is taken one step up to
    // 100. A caller that wants the range of the slice alone must pass a value no larger than its
    // axis values.
    maxAxis = 99.5f;
    ASSERT_TRUE(RIDES::GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis));
    EXPECT_EQ(maxAxis, 100);
}

// ---- The path layer ----

TEST_F(Slice_, PathJoinsConsecutivePointsInGrey) {
    RecordingDrawingSurface surface;
    RIDES::DrawSlicePath(surface, false);
    EXPECT_TRUE(surface.operations.empty());  // no slice

    // A single point has no neighbour to join, so a loaded slice of one point draws no line.
    LoadSlice({{0, 10, 20}});
    RIDES::DrawSlicePath(surface, false);
    EXPECT_TRUE(surface.OperationsOf(Kind::Line).empty());

    // The factor applies to both ride heights. Point 2 with front 11 and rear 22 is drawn at x =
    // 44, y = 22, and the axis value plays no part in the path.
    DispUnit.Factor = 2;
    LoadSlice({{0, 10, 20}, {1, 11, 22}, {2, 12, 24}});
    surface.operations.clear();
    RIDES::DrawSlicePath(surface, true);
    const auto lines = surface.OperationsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 2U);
    // RRH across and FRH up in display units, from point i back to point i - 1.
    EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              std::vector<double>({44, 22, 40, 20}));
    EXPECT_EQ(std::vector<double>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              std::vector<double>({48, 24, 44, 22}));
    EXPECT_EQ(lines[0].value, 0x808080);
    const auto widths = surface.OperationsOf(Kind::SetPenWidth);
    // The width is set once for the path and once back to 1. Together with the solid style this
    // leaves the pen ready for whatever is drawn next.
    ASSERT_EQ(widths.size(), 2U);
    EXPECT_EQ(widths[0].value, 5);  // on paper; 3 on screen
    EXPECT_EQ(widths[1].value, 1);
    EXPECT_EQ(surface.penStyle, platform::PenStyle::Solid);
}

// ---- Traces ----

TEST_F(Slice_, TracesSkipAndBridgeValuesOfZeroOrLess) {
    LoadSlice({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    // Points 2 and 3 have no usable value, so the line runs straight from point 1 to point 4. With
    // the factor of 2 and a high end of 100, the stored 10, 20 and 30 land at heights 20, 40 and
    // 60.
    const float values[] = {10, 0, -1, 20, 30};
    for (int p = 1; p <= 5; ++p) {
        RIDES::SliceData(TotalDownforce, p) = values[p - 1];
    }
    Channels(TotalDownforce).Factor = 2;
    RecordingDrawingSurface surface;
    RIDES::DrawSliceTrace(surface, TotalDownforce, 0, 100, false);
    const auto lines = surface.OperationsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 2U);
    // y is the display value as a per cent of the high end.
    EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              std::vector<double>({1, 20, 4, 40}));
    EXPECT_EQ(std::vector<double>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              std::vector<double>({4, 40, 5, 60}));
    // The raw channel colour and a screen width of 2; on paper the width is 5, as checked below.
    EXPECT_EQ(lines[0].value, Channels(TotalDownforce).Colour);
    EXPECT_EQ(surface.penWidth, 2);

    // One point kept: no line. All at 0 or below: nothing.
    for (int p = 2; p <= 5; ++p) {
        RIDES::SliceData(TotalDownforce, p) = 0;
    }
    // Clears the recorded operations only. The surface keeps its pen state, and penWidth below
    // shows the width set by the new call.
    surface.operations.clear();
    RIDES::DrawSliceTrace(surface, TotalDownforce, 0, 100, true);
    EXPECT_TRUE(surface.OperationsOf(Kind::Line).empty());
    EXPECT_EQ(surface.penWidth, 5);
    RIDES::SliceData(TotalDownforce, 1) = -4;
    RIDES::DrawSliceTrace(surface, TotalDownforce, 0, 100, true);
    EXPECT_TRUE(surface.OperationsOf(Kind::Line).empty());

    // The % front trace places a value between the low and high ends.
    RIDES::SliceData(PercentFront, 1) = 42;
    // The height is the distance from the low end as a share of the range: (42 - 40) / (50 - 40)
    // is 20 per cent and 48 gives 80. The later points have no % front value, so one line is left.
    RIDES::SliceData(PercentFront, 2) = 48;
    surface.operations.clear();
    RIDES::DrawSliceTrace(surface, PercentFront, 40, 50, false);
    ASSERT_EQ(surface.OperationsOf(Kind::Line).size(), 1U);
    EXPECT_FLOAT_EQ(surface.OperationsOf(Kind::Line)[0].y1, 20);
    EXPECT_FLOAT_EQ(surface.OperationsOf(Kind::Line)[0].y2, 80);

    // A range of no width is refused before anything is drawn.
    surface.operations.clear();
    // The error is caught here so that the test can go on to check the surface. ADD_FAILURE is
    // reached only if the call returns normally.
    try {
        RIDES::DrawSliceTrace(surface, PercentFront, 45, 45, false);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::DivisionByZero);
    }
    EXPECT_TRUE(surface.OperationsOf(Kind::Line).empty());
}

// ---- The slice plot ----

// The texts of the slice plot in the order they are printed, for an axis of 0 to 10 and forces of 0 to 100.
std::vector<std::string> ExpectedTexts(bool speed) {
    std::vector<std::string> texts;
    for (int x = 0; x <= 10; ++x) {
        texts.push_back(speed ? std::to_string(x) : std::to_string(x) + ".00");
    }
    if (speed) {
        texts.insert(texts.end(), {"Speed ", "[m/s]"});
    } else {
        texts.push_back("Time ");
    }
    const char* percents[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"};
    for (int k = 0; k <= 10; ++k) {
        texts.push_back(std::to_string(10 * k) + ".00");
        texts.push_back(percents[k]);
    }
    texts.insert(texts.end(), {"  Aero forces ", "[kg]  ", "%F", "Total df, ", "Drag, ", "Front df, ",
                               "Rear df, ", "%F v. ", speed ? "Speed" : "Time"});
    return texts;
}

TEST_F(Slice_, SlicePlotDrawsNothingWithoutASlice) {
    RecordingDrawingSurface surface;
    RIDES::DrawSlicePlot(surface, false);
    EXPECT_TRUE(surface.operations.empty());
    // The pointer must be back at its default even when the plot returns early.
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
}

TEST_F(Slice_, SlicePlotTextsComeInTheirOrderForEitherAxisAndTheFooterOnlyOnPaper) {
    // Inside the rectangle: total downforce about 1.2, % front about 3.2 (channel n holds n + i / 10).
    for (const bool speed : {true, false}) {
        SCOPED_TRACE(speed ? "speed" : "time");
        // The last axis value is 9 so that the axis ends at 10, as ExpectedTexts assumes. The
        // channel rows need no filling here, since DrawSlicePlot works the values out from dataset
        // 1.
        LoadSlice({{0, 10, 20}, {4.5f, 12, 30}, {9, 20, 50}}, speed);
        RecordingDrawingSurface screen(9000, 6000);
        RIDES::DrawSlicePlot(screen, false);
        EXPECT_EQ(Texts(screen), ExpectedTexts(speed));
        EXPECT_EQ(ui.pointer, platform::Pointer::Default);

        RecordingDrawingSurface paper(11000, 16000);
        RIDES::DrawSlicePlot(paper, true);
        std::vector<std::string> texts = Texts(paper);
        // Must hold before the last text is taken off as the footer; the one extra text is the
        // only difference from the screen.
        ASSERT_EQ(texts.size(), ExpectedTexts(speed).size() + 1);
        const std::string footer = texts.back();
        texts.pop_back();
        EXPECT_EQ(texts, ExpectedTexts(speed));
        // Only the start is compared, because the printed date that follows changes from run to
        // run.
        EXPECT_EQ(footer.rfind("     Aero data file: Sample     Date printed: ", 0), 0U) << footer;
    }
}

TEST_F(Slice_, SlicePlotFrameScaleLegendColoursAndTraces) {
    LoadSlice({{0, 10, 20}, {4.5f, 12, 30}, {9, 20, 50}});
    RecordingDrawingSurface surface(9000, 6000);
    RIDES::DrawSlicePlot(surface, false);

    // The frame is the box of the user scale: 0 to maxAxis across, 0 to 100 up.
    const auto boxes = surface.OperationsOf(Kind::Box);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(std::vector<double>({boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2}),
              std::vector<double>({0, 0, 10, 100}));
    const auto scales = surface.OperationsOf(Kind::SetScale);
    ASSERT_EQ(scales.size(), 1U);
    // Margins at font size 8 (recorded metrics): top and bottom 4 x 160 twips, left 2 x 5 x 80, right 2 x 4
    // x 80.
    const double sx = 10.0 / (9000 - 800 - 640);
    const double sy = 100.0 / (6000 - 640 - 640);
    // The first pair is the top left corner of the surface in user units, outside the frame by the
    // margins. The second pair is the full width and height, not the opposite corner. The height
    // is negative because user y grows upwards, which puts the bottom edge at 640 * sy below 0.
    EXPECT_NEAR(scales[0].x1, -800 * sx, 1e-9);
    EXPECT_NEAR(scales[0].y1, 640 * sy + 100, 1e-9);
    EXPECT_NEAR(scales[0].x2, 9000 * sx, 1e-9);
    EXPECT_NEAR(scales[0].y2, -6000 * sy, 1e-9);

    // Each legend part in its channel's colour, the axis kind in black; "[m/s]" continues the bold
    // "Speed " on its line.
    int32_t colour = -1;
    std::vector<std::pair<std::string, int32_t>> printed;
    std::vector<Op> prints;
    // A print is recorded without its colour, so the operations are walked in order and each text
    // takes the colour set last before it.
    for (const Op& op : surface.operations) {
        if (op.kind == Kind::SetTextColour) {
            colour = op.value;
        } else if (op.kind == Kind::PrintText) {
            printed.emplace_back(op.text, colour);
            prints.push_back(op);
        }
    }
    // The legend is the last six texts on screen: five channel parts and the axis kind. On paper
    // the footer would follow them and shift this index.
    const size_t legend = printed.size() - 6;
    const int channels[] = {TotalDownforce, Drag, FrontDownforce, RearDownforce, PercentFront};
    for (size_t part = 0; part < 5; ++part) {
        EXPECT_EQ(printed[legend + part].second, Channels(channels[part]).Colour)
            << printed[legend + part].first;
        // Each part must start to the right of the one before and at the same height, so the
        // legend reads as one line. The last pass compares the % front part with the axis kind.
        EXPECT_GT(prints[legend + part + 1].x1, prints[legend + part].x1);
        EXPECT_EQ(prints[legend + part + 1].y1, prints[legend + part].y1);
    }
    EXPECT_EQ(printed.back().second, 0);
    // Eleven axis labels and "Speed " come first, which makes the unit number 12 and the first
    // force label number 13.
    EXPECT_EQ(prints[12].text, "[m/s]");
    EXPECT_EQ(prints[12].y1, prints[11].y1);
    EXPECT_GT(prints[12].x1, prints[11].x1);
    // The labels on the left end a width of "00" left of the frame.
    EXPECT_LT(prints[13].x1, 0);

    // Traces of channels 1, 2, 5, 6 then 3: two segments each for three points inside the mesh.
    std::vector<int32_t> traceColours;
    for (const Op& line : surface.OperationsOf(Kind::Line)) {
        // Black and PlotFore belong to lines that are not traces, so what remains is the trace
        // colours in drawing order.
        if (line.value != 0 && line.value != PlotFore) {
            traceColours.push_back(line.value);
        }
    }
    std::vector<int32_t> expected;
    for (const int c : {TotalDownforce, Drag, FrontDownforce, RearDownforce, PercentFront}) {
        // Three points inside the mesh give two lines per channel. Comparing the full list checks
        // both the number of lines and the order of the channels.
        expected.insert(expected.end(), 2, Channels(c).Colour);
    }
    EXPECT_EQ(traceColours, expected);
    // The eleven dotted verticals and eleven dotted horizontals of the grid.
    const auto styles = surface.OperationsOf(Kind::SetPenStyle);
    // Counts the switches to the dotted style, not the lines, so it relies on the style being set
    // again for each grid line.
    EXPECT_EQ(
        std::count_if(styles.begin(), styles.end(),
                      [](const Op& op) { return op.value == static_cast<int>(platform::PenStyle::Dotted); }),
        22);
}

TEST_F(Slice_, ZeroWidthRangesEndOnlyTheirTraces) {
    // Every % front value between 40 and 40.25: minPercent = maxPercent = 40. Negative downforce: maxForce 0.
    LoadSlice({{0, 10, 20}, {4.5f, 12, 30}, {9, 20, 50}});
    for (int i = 1; i <= 4; ++i) {
        DataSets(1).Values(PercentFront, i) = 40.1f;
        DataSets(1).Values(TotalDownforce, i) = -0.5f;
    }
    RecordingDrawingSurface surface;
    RIDES::DrawSlicePlot(surface, false);
    EXPECT_EQ(surface.OperationsOf(Kind::Box).size(), 1U);
    EXPECT_EQ(Texts(surface), [] {
        std::vector<std::string> texts = ExpectedTexts(true);
        // Both ranges have no width: every force label is 0 and every % label 40.
        for (size_t k = 0; k <= 10; ++k) {
            texts[13 + 2 * k] = "0.00";
            texts[14 + 2 * k] = "40.0";
        }
        return texts;
    }());
    // No trace at all: every range has no width.
    for (const Op& line : surface.OperationsOf(Kind::Line)) {
        // Drag is positive here but is drawn against the same force maximum as downforce, so its
        // trace disappears as well.
        EXPECT_TRUE(line.value == 0 || line.value == PlotFore) << line.value;
    }
    // A range of no width makes DrawSliceTrace raise an error. The plot must still finish, with
    // frame, labels and the pointer put back.
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);

    // With only the % range empty, the force traces are still drawn.
    for (int i = 1; i <= 4; ++i) {
        DataSets(1).Values(TotalDownforce, i) = 1.5f;
    }
    surface.operations.clear();
    RIDES::DrawSlicePlot(surface, false);
    std::set<int32_t> colours;
    for (const Op& line : surface.OperationsOf(Kind::Line)) {
        colours.insert(line.value);
    }
    EXPECT_TRUE(colours.count(Channels(TotalDownforce).Colour));
    EXPECT_TRUE(colours.count(Channels(Drag).Colour));
    EXPECT_FALSE(colours.count(Channels(PercentFront).Colour));
}

}  // namespace

namespace {

// ---- The example slice ----

TEST(ExampleSlice, RunsAcrossBothExampleMaps) {
    // This test does not use the fixture, so it resets the globals and installs its own message
    // recorder.
    ResetGlobals();
    RIDES::ResetSlice();
    Settings.DefaultTriangulationFactor = 0.1f;
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.000";
        Channels(c).Resolution = 0.001f;
    }
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    ASSERT_TRUE(RIDES::ReadRideHeightFile(std::string(EXAMPLES_DIR) + "/Lap.rht"));
    EXPECT_TRUE(RIDES::SliceHasSpeed);
    EXPECT_GE(RIDES::SliceCount, 20);
    for (const char* map : {"Baseline.ctr", "HighRake.ctr"}) {
        SCOPED_TRACE(map);
        DataSet& dataSet = DataSets(1);
        // Emptied first so that nothing of the first map remains when the second is read. dataSet
        // is a reference, so this clears the global dataset that the slice calculation uses.
        dataSet = DataSet{};
        ASSERT_TRUE(Data::ReadDataSet(std::string(EXAMPLES_DIR) + "/" + map, dataSet));
        // Reading, processing and calculating must run in this order for each map. The slice
        // itself is read once and serves both, since only its channel rows change.
        Data::ProcessDataSet(true, dataSet);
        RIDES::CalcSliceValues();
        for (int p = 1; p <= RIDES::SliceCount; ++p) {
            // A point off the mesh would carry 0, so a value above 2 shows that the whole lap lies
            // inside the map. % front may be anything from 35 to 55.
            EXPECT_GT(RIDES::SliceData(TotalDownforce, p), 2) << "point " << p;  // inside the mesh
            EXPECT_NEAR(RIDES::SliceData(PercentFront, p), 45, 10) << "point " << p;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
    // There is no TearDown here, so the example slice is removed by hand before other tests run.
    RIDES::ResetSlice();
}

}  // namespace
