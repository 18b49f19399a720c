// Processing a dataset in one call: values, mesh, edge table, contour values, segments and crossings.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Data.h"
#include "engine/MAutogrid.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"

namespace {

// One measured point, stored by SourceDataSet as one column of RawData; the fields go to rows 1,
// 2, 3, 8 and 9 in the order total, drag, percentFront, frh, rrh.
struct RawPoint {
    float frh, rrh, total, drag, percentFront;
};

// A small rig run, ride heights in tenths of a mm and forces in twice the internal units.
const std::vector<RawPoint> FivePoints = {
    {200, 400, 6.0f, 2.0f, 44},  {600, 400, 7.0f, 2.2f, 46},    {200, 1200, 7.6f, 2.4f, 42},
    {600, 1200, 8.4f, 2.6f, 45}, {400, 800, 7.4f, 2.3f, 44.5f},
};

// Builds an unprocessed dataset: raw columns, conversions and contour levels, but no values or
// mesh. Points take columns 1..N in list order, which is the numbering the triangles later refer
// to.
DataSet SourceDataSet(const std::vector<RawPoint>& points) {
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = static_cast<int32_t>(points.size());
    source.RawData.ReDim(0, 9, 0, source.NumPoints);
    for (int p = 1; p <= source.NumPoints; ++p) {
        const RawPoint& point = points[static_cast<size_t>(p - 1)];
        source.RawData(1, p) = point.total;
        source.RawData(2, p) = point.drag;
        source.RawData(3, p) = point.percentFront;
        source.RawData(8, p) = point.frh;
        source.RawData(9, p) = point.rrh;
    }
    // Raw readings are divided by these: a ride height of 200 becomes 20 mm and a total of 6.0
    // becomes 3.0.
    source.DispConversion = 10;
    source.ForceConversion = 2;
    source.TriangulationFactor = 0.1f;
    // Explicit levels with a non-zero Max keep the automatic choice of contour values out of the
    // tests that do not ask for it.
    for (int c = 1; c <= NumChannels; ++c) {
        ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        levels.Min = 0;
        levels.Max = 10;
        levels.Step = 0.5f;
    }
    return dataSet;
}

class ProcessDataSet : public testing::Test {
  protected:
    void SetUp() override {
        // Channels are global state shared between tests, so the reset comes first and the
        // settings below are made on top of it.
        ResetGlobals();
        for (int c = 1; c <= NumChannels; ++c) {
            Channels(c).Factor = 1;
            Channels(c).Format = "0.00";
            Channels(c).Resolution = 0.01f;
        }
        InstallMainWindow(&window_);
    }
    void TearDown() override { InstallMainWindow(nullptr); }
    RecordingMainWindow window_;
    platform::RecordingUserInterface ui_;
    platform::ScopedUserInterface scoped_{ui_};
};

TEST_F(ProcessDataSet, KeepsTheTriangulationsMeshRowsInOrderAndMarksTheSlotLoaded) {
    DataSet dataSet = SourceDataSet(FivePoints);
    Data::ProcessDataSet(true, dataSet);
    EXPECT_TRUE(dataSet.Loaded);
    EXPECT_TRUE(dataSet.Modified);
    EXPECT_EQ(window_.menuResets, 1);
    EXPECT_TRUE(ui_.messages.empty());

    const MapInfo& map = dataSet.Map;
    ASSERT_EQ(map.NumPoints, 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(map.Points(i), (MapPoint{dataSet.Values(8, i), dataSet.Values(9, i)}));
    }
    // Raw point 3 is (200, 1200), and both ride heights are divided by 10.
    EXPECT_EQ(map.Points(3), (MapPoint{20, 120}));

    // The same triangulation by hand: the mesh is its rows of points 1..N, in its order.
    Table2<double> workPoints(0, 8, 0, 2);
    // Fills rows 1 to 5 of a table that reaches row 8, leaving three spare rows after the N
    // points, the same layout the shared mesh helpers prepare.
    for (int i = 1; i <= 5; ++i) {
        workPoints(i, 1) = dataSet.Values(8, i);
        workPoints(i, 2) = dataSet.Values(9, i);
    }
    Table2<int32_t> vertices(0, 20, 0, 3);
    // Goes in as the room available, 4 * 5 rows, and is read afterwards as the number of rows the
    // triangulation left, mesh or not.
    int32_t count = 20;
    MAutogrid::Autogrid(5, workPoints, 0.1f, count, vertices);
    std::vector<std::vector<double>> expected;
    for (int row = 1; row <= count; ++row) {
        if (vertices(row, 1) >= 1 && vertices(row, 1) <= 5) {
            expected.push_back(
                {double(vertices(row, 1)), double(vertices(row, 2)), double(vertices(row, 3))});
        }
    }
    ASSERT_EQ(map.NumTriangles, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(map.NumTriangles, 4);  // the centre point fans the square into four
    // The table keeps the triangulation's full row count instead of shrinking to NumTriangles, and
    // the rows past the mesh must be zero. Those rows are visible elsewhere: a point lookup at (0,
    // 0) matches them.
    ASSERT_EQ(map.Triangles.UpperBound(1), count);
    for (int t = 1; t <= count; ++t) {
        for (int s = 1; s <= 3; ++s) {
            const double want =
                t <= map.NumTriangles ? expected[static_cast<size_t>(t - 1)][static_cast<size_t>(s - 1)] : 0;
            EXPECT_EQ(map.Triangles(t, s), want) << t << " " << s;
        }
    }
    // The edge table and the perimeter are those of the kept triangles.
    EXPECT_EQ(map.Edges.UpperBound(), 3 * map.NumTriangles);
    EXPECT_EQ(map.PerimeterValues.UpperBound(2), 3 * map.NumTriangles);
    int perimeter = 0;
    for (int pos = 1; pos <= map.PerimeterOrder.UpperBound(); ++pos) {
        perimeter += map.PerimeterOrder(pos) == 0 ? 0 : 1;
    }
    // The outer sides of the square; the spokes each have a triangle on both sides and must not be
    // counted.
    EXPECT_EQ(perimeter, 4);
    EXPECT_GT(dataSet.Contours.Isolines.StoredCount(), 0u);
    EXPECT_EQ(dataSet.Contours.ContourValue(1).Step, 0.5f);  // usable values stay
    EXPECT_EQ(window_.statusTexts.back().second, "");
}

TEST_F(ProcessDataSet, ProcessingTwiceGivesTheSameResults) {
    DataSet once = SourceDataSet(FivePoints);
    Data::ProcessDataSet(true, once);
    // The copy starts with its tables already filled, so anything the second run appended to or
    // failed to clear would show up as a difference from the first.
    DataSet twice = once;
    // Cleared so that the check below proves the second run sets it again.
    twice.Modified = false;
    Data::ProcessDataSet(true, twice);
    EXPECT_TRUE(twice.Modified);
    EXPECT_EQ(twice.Values, once.Values);
    EXPECT_EQ(twice.Map.Triangles, once.Map.Triangles);
    EXPECT_EQ(twice.Map.EdgeLinks, once.Map.EdgeLinks);
    EXPECT_EQ(twice.Map.Edges, once.Map.Edges);
    EXPECT_EQ(twice.Map.Points, once.Map.Points);
    EXPECT_EQ(twice.Map.PerimeterOrder, once.Map.PerimeterOrder);
    EXPECT_TRUE(twice.Map.PerimeterValues == once.Map.PerimeterValues);
    EXPECT_TRUE(twice.Contours.Isolines == once.Contours.Isolines);
}

TEST_F(ProcessDataSet, ContourDataSetAloneKeepsTheMeshAndRebuildsTheContours) {
    DataSet dataSet = SourceDataSet(FivePoints);
    Data::ProcessDataSet(true, dataSet);
    // A full copy taken before the contours are rebuilt, as the reference for the mesh tables that
    // must not change. ContourDataSet works on the mesh ProcessDataSet has already left, so that
    // call has to come first.
    const MapInfo mesh = dataSet.Map;
    dataSet.Contours.ContourValue(1) = ChannelInfo{};  // Max 0: automatic values
    dataSet.Contours.ContourValue(2).Step = 0.1f;
    dataSet.Modified = false;
    Data::ContourDataSet(dataSet);
    EXPECT_TRUE(dataSet.Modified);
    EXPECT_EQ(dataSet.Map.Triangles, mesh.Triangles);
    EXPECT_EQ(dataSet.Map.Edges, mesh.Edges);
    EXPECT_EQ(dataSet.Map.EdgeLinks, mesh.EdgeLinks);
    EXPECT_EQ(dataSet.Map.PerimeterOrder, mesh.PerimeterOrder);
    EXPECT_GT(dataSet.Contours.ContourValue(1).Max, 0);
    EXPECT_EQ(dataSet.Contours.ContourValue(1).Min, 3.0f);  // lowest total 6 / 2

    // The same contour values processed from the start give the same segments and crossings.
    DataSet fresh = SourceDataSet(FivePoints);
    // Copied after ContourDataSet has filled in channel 1, so the fresh run receives the finished
    // numbers for that channel and not the Max of 0 that asks for automatic ones.
    fresh.Contours.ContourValues = dataSet.Contours.ContourValues;
    Data::ProcessDataSet(true, fresh);
    EXPECT_TRUE(fresh.Contours.Isolines == dataSet.Contours.Isolines);
    EXPECT_TRUE(fresh.Map.PerimeterValues == dataSet.Map.PerimeterValues);
}

TEST_F(ProcessDataSet, AFailureInTheValuesPassesOnAndLeavesTheSlotUnloaded) {
    DataSet dataSet = SourceDataSet(FivePoints);
    // The forces are divided by this, so processing fails while computing the values, before the
    // slot is marked loaded or the menus are reset.
    dataSet.Source.ForceConversion = 0;
    try {
        Data::ProcessDataSet(true, dataSet);
        // A normal return would skip the catch block and its check of the error number, so it is
        // made a failure here.
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::DivisionByZero);
    }
    EXPECT_FALSE(dataSet.Loaded);
    EXPECT_EQ(window_.menuResets, 0);
}

TEST_F(ProcessDataSet, AFailedTriangulationPutsNoTriangleOnPointZero) {
    // One FRH for every point: the preparation fails and leaves the tables part-filled.
    std::vector<RawPoint> points = FivePoints;
    for (RawPoint& point : points) {
        point.frh = 300;
    }
    // With 0 points no vertex can be both at least 1 and at most 0, so that pass accepts nothing
    // but an empty mesh. The other sizes allow triangles, provided they name existing points.
    for (const int count : {0, 1, 2, 5}) {
        DataSet dataSet = SourceDataSet(std::vector<RawPoint>(points.begin(), points.begin() + count));
        ui_.messages.clear();
        Data::ProcessDataSet(true, dataSet);
        const MapInfo& map = dataSet.Map;
        for (int t = 1; t <= map.NumTriangles; ++t) {
            for (int s = 1; s <= 3; ++s) {
                EXPECT_GE(map.Triangles(t, s), 1) << count;
                EXPECT_LE(map.Triangles(t, s), count) << count;
            }
        }
        // Unlike a failure in the values, a failed triangulation does not stop the processing: the
        // call returns and the slot still counts as loaded.
        EXPECT_TRUE(dataSet.Loaded) << count;
    }
}

}  // namespace
