// The extension of a dataset onto a regular ride-height grid, its transfer into the dataset and the ".ext"
// export.

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"

namespace {

// A measured point of a hand-made mesh: ride heights (mm) and channels 1..3.
struct MeshPoint {
    // The order of the fields matters, because points are written as plain lists such as {0, 0,
    // 1.2345f, 0.25f, 45.67f}. SetMesh puts total, drag and percentFront into value rows 1, 2 and
    // 3.
    float frh, rrh, total, drag, percentFront;
};

// Points and triangles (vertex numbers from 1) straight into the dataset's map and values.
void SetMesh(DataSet& dataSet, const std::vector<MeshPoint>& points,
             const std::vector<std::array<int, 3>>& triangles) {
    const auto n = static_cast<int32_t>(points.size());
    dataSet.Map.NumPoints = n;
    // Element 0 of each table stays unused, so a vertex number from the triangle list is directly
    // the index of its point and the column of its values.
    dataSet.Map.Points.ReDim(0, n);
    dataSet.Values.ReDim(0, LastValueRow, 0, n);
    for (int32_t p = 1; p <= n; ++p) {
        const MeshPoint& point = points[static_cast<size_t>(p - 1)];
        dataSet.Map.Points(p) = MapPoint{point.frh, point.rrh};
        dataSet.Values(1, p) = point.total;
        dataSet.Values(2, p) = point.drag;
        dataSet.Values(3, p) = point.percentFront;
        for (int c = 4; c <= NumChannels; ++c) {
            // Each further channel is a different multiple of the total, so a channel read from
            // the wrong row shows up: where the total is 4.75, channel 7 holds 33.25.
            dataSet.Values(c, p) = static_cast<float>(c) * point.total;
        }
        dataSet.Values(FrontRideHeightRow, p) = point.frh;
        dataSet.Values(RearRideHeightRow, p) = point.rrh;
    }
    const auto t = static_cast<int32_t>(triangles.size());
    dataSet.Map.NumTriangles = t;
    dataSet.Map.Triangles.ReDim(0, t, 0, 3);
    // The links only get their size here and no neighbours are filled in, so these meshes suit
    // code that works from the points, triangles and values alone.
    dataSet.Map.EdgeLinks.ReDim(0, t, 0, 3);
    for (int32_t row = 1; row <= t; ++row) {
        for (int j = 1; j <= 3; ++j) {
            dataSet.Map.Triangles(row, j) =
                triangles[static_cast<size_t>(row - 1)][static_cast<size_t>(j - 1)];
        }
    }
}

// A plane with values exact in binary: 1 + FRH / 2 + RRH / 4, drag and % front from it.
MeshPoint PlanePoint(float frh, float rrh) {
    // Halves, quarters and eighths keep sums and interpolated values free of rounding, so results
    // can be compared with EXPECT_EQ. At FRH 5, RRH 5 the total is 1 + 2.5 + 1.25 = 4.75, drag
    // 0.59375 and % front 41.25.
    const float total = 1 + frh / 2 + rrh / 4;
    return {frh, rrh, total, total / 8, 40 + frh / 4};
}

// The square FRH 0..10 x RRH 0..10 as two triangles.
void SquareMesh(DataSet& dataSet) {
    // Points 2 and 3 are (0, 10) and (10, 0), so the shared edge is the diagonal through (5, 5). A
    // grid node there belongs to both triangles.
    SetMesh(dataSet, {PlanePoint(0, 0), PlanePoint(0, 10), PlanePoint(10, 0), PlanePoint(10, 10)},
            {{1, 3, 2}, {2, 3, 4}});
}

// The extension works on global state: the current dataset slot, the Extend... module values and
// the installed main window. Each test therefore starts from reset globals and gives its input
// through the window's texts rather than through arguments.
class Extend : public testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        // With this factor the expected grids use the typed numbers unchanged: "30" in the FRH box
        // gives a last column at FRH 30.
        DispUnit.Factor = 1;
        InstallMainWindow(&window);
    }
    // The window is a member of the fixture, and TearDown runs before members are destroyed.
    // Without this call the installed pointer would outlive the window it points to.
    void TearDown() override { InstallMainWindow(nullptr); }

    // Sets the three texts Extend_map reads: maximum FRH, maximum RRH, then one step for both
    // directions. They stay strings so that empty, non-numeric and huge input can be passed as
    // well.
    void Boxes(const std::string& frh, const std::string& rrh, const std::string& step) {
        window.extendTexts[0] = frh;
        window.extendTexts[1] = rrh;
        window.extendTexts[2] = step;
    }

    RecordingMainWindow window;
    platform::RecordingUserInterface ui;
    // Must be declared after ui, which it refers to: members are built in order of declaration and
    // destroyed in reverse.
    platform::ScopedUserInterface scoped{ui};
};

TEST_F(Extend, ExtendMapBuildsTheGridOfTheDialogsMaximaAndStep) {
    // Steps plus one give the nodes in each direction: 30 / 5 + 1 = 7 columns of 60 / 5 + 1 = 13
    // nodes, 91 in all. The 6 x 12 cells hold two triangles each, hence 144.
    Boxes("30", "60", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    const DataSet& dataSet = DataSets(CurrentDataset);
    EXPECT_EQ(EXTEND::ExtendNodeCount, 91);
    EXPECT_EQ(EXTEND::ExtendTriangleCount, 144);
    EXPECT_EQ(EXTEND::ExtendStepRRH, 5);
    EXPECT_EQ(EXTEND::ExtendStepFRH, 5);
    EXPECT_EQ(dataSet.ExtNodes.UpperBound(), 91);
    // One column more than there are nodes: the passes that extrapolate look at the node after the
    // current one, and this spare keeps that read inside the table at the last node.
    EXPECT_EQ(dataSet.ExtValues.UpperBound(2), 92);
    EXPECT_EQ(dataSet.ExtTriangles.UpperBound(1), 144);
    // RRH runs fastest: a column of 13 nodes shares one FRH, so node 14 is the first with FRH 5.
    // The node number is 13 x column + row + 1, both counted from 0.
    EXPECT_EQ(dataSet.ExtNodes(1), (MapPoint{0, 0}));
    EXPECT_EQ(dataSet.ExtNodes(2), (MapPoint{0, 5}));
    EXPECT_EQ(dataSet.ExtNodes(14), (MapPoint{5, 0}));
    EXPECT_EQ(dataSet.ExtNodes(91), (MapPoint{30, 60}));
    // A cell with lowest node a and n nodes per column is split into {a, a + 1, a + n} and {a + 1,
    // a + n + 1, a + n}. With a = 1 and n = 13 these are the two rows below.
    const std::array<std::array<float, 3>, 2> firstTwo{{{1, 2, 14}, {2, 15, 14}}};
    for (int t = 1; t <= 2; ++t) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(dataSet.ExtTriangles(t, j),
                      firstTwo[static_cast<size_t>(t - 1)][static_cast<size_t>(j - 1)]);
        }
    }
    EXPECT_EQ(dataSet.ExtTriangles(144, 1), 78);  // last cell: a = 13 x 5 + 12
    EXPECT_TRUE(dataSet.Extended);
    EXPECT_TRUE(dataSet.Modified);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);

    // A maximum that is not a whole number of steps is rounded up.
    Boxes("30", "62", "5");
    // 62 / 5 = 12.4 steps become 13, which moves the RRH maximum to 65 and gives 14 nodes per
    // column. FRH, already a whole 6 steps, keeps its 7 columns.
    ASSERT_TRUE(EXTEND::Extend_map());
    EXPECT_EQ(EXTEND::ExtendMaxRRH, 65);
    EXPECT_EQ(EXTEND::ExtendNodeCount, 14 * 7);
    EXPECT_EQ(EXTEND::ExtendTriangleCount, 2 * 13 * 6);
}

TEST_F(Extend, NodesInsideTheMeshAreInterpolatedAndMeasuredPointsKeptExactly) {
    DataSet& dataSet = DataSets(CurrentDataset);
    SquareMesh(dataSet);
    // Of the 3 x 3 nodes, four fall on measured corners, four on outer edge midpoints and node 5
    // on the diagonal shared by both triangles. All lie within the mesh, so nothing is
    // extrapolated.
    Boxes("10", "10", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    ASSERT_EQ(EXTEND::ExtendNodeCount, 9);
    for (int32_t i = 1; i <= 9; ++i) {
        const MapPoint node = dataSet.ExtNodes(i);
        const MeshPoint expected = PlanePoint(node.X, node.Y);
        EXPECT_EQ(dataSet.ExtValues(1, i), expected.total) << "node " << i;
        EXPECT_EQ(dataSet.ExtValues(2, i), expected.drag) << "node " << i;
        EXPECT_EQ(dataSet.ExtValues(3, i), expected.percentFront) << "node " << i;
        EXPECT_EQ(dataSet.ExtValues(7, i), 7 * expected.total) << "node " << i;
    }
    EXPECT_EQ(dataSet.ExtValues(1, 10), 0);  // the spare column after the last node
}

// Module values of a grid of 3 nodes per column (RRH 0, 4, 8) and 5 columns (FRH 0 .. 16).
void SmallGrid(DataSet& dataSet) {
    // Extrapolate_map is called without Extend_map before it, so the module values that describe
    // the grid have to be set by hand.
    EXTEND::ExtendStepRRH = EXTEND::ExtendStepFRH = 4;
    EXTEND::ExtendMaxRRH = 8;
    EXTEND::ExtendMaxFRH = 16;
    // 15 nodes plus the spare. ReDim also clears the table, which matters to the callers: a value
    // left over from an earlier case would count as measured.
    dataSet.ExtValues.ReDim(0, NumChannels, 0, 16);
}

TEST_F(Extend, ExtrapolationFillsColumnsThenRowsAcrossEmptyColumns) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> filled;  // node, channel-1 value
        std::vector<float> expected;                // channel 1 of nodes 1..15
    };
    // Values are carried on linearly from two neighbours, next = 2 x near - far. In the first case
    // the low-RRH row has 2 at node 4 and 4 at node 7, which gives 2 x 2 - 4 = 0 at node 1, then 6
    // at node 10 and 8 at node 13.
    const std::vector<Case> cases = {
        // Columns 2 and 3 measured: the row passes reach across the empty columns 1, 4 and 5.
        {"two middle columns",
         {{4, 2}, {5, 3}, {6, 4}, {7, 4}, {8, 5}, {9, 6}},
         {0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 10}},
        // Column 2 holds only its middle pair: pass 1 fills below it, pass 2 above it.
        {"one pair in a column", {{5, 3}, {6, 5}}, {0, 0, 0, 1, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The top node of column 1 pairs with the first node of column 2 in pass 1 (and column 2's first
        // node with column 1's top one in pass 2); the rows then carry the two columns onwards.
        {"top node pairs with the next column",
         {{3, 6}, {4, 7}},
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        // A value of exactly 0 counts as empty and is overwritten.
        {"zero is empty", {{1, 0}, {2, 2}, {3, 3}}, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DataSet& dataSet = DataSets(CurrentDataset);
        // Needed for every case, since all of them use the same slot and the previous case has
        // filled it.
        SmallGrid(dataSet);
        for (const auto& [node, value] : test.filled) {
            dataSet.ExtValues(1, node) = value;
            // Linear extrapolation keeps a constant ratio, so channel 2 must still be twice
            // channel 1 after the passes.
            dataSet.ExtValues(2, node) = 2 * value;
        }
        EXTEND::Extrapolate_map();
        for (int node = 1; node <= 15; ++node) {
            EXPECT_EQ(dataSet.ExtValues(1, node), test.expected[static_cast<size_t>(node - 1)])
                << "node " << node;
        }
        // Every channel goes the same way as channel 1.
        EXPECT_EQ(dataSet.ExtValues(2, 1), 2 * test.expected[0]);
    }
}

TEST_F(Extend, CornerCasesOfThePassesFollowTheNodeNumbering) {
    // The low-RRH row end of the first column reads the spare column 0; the last column's pair reads the
    // spare node after the last. Neither may be taken for data.
    DataSet& dataSet = DataSets(CurrentDataset);
    SmallGrid(dataSet);
    // If the spare node 16, which holds 0, were taken as the partner of node 15, node 14 would
    // become 2 x 5 - 0 = 10. A lone value has no partner and must leave its neighbours empty.
    dataSet.ExtValues(1, 15) = 5;
    EXTEND::Extrapolate_map();
    EXPECT_EQ(dataSet.ExtValues(1, 14), 0);
    EXPECT_EQ(dataSet.ExtValues(1, 16), 0);
    EXPECT_EQ(dataSet.ExtValues(1, 0), 0);
}

TEST_F(Extend, ASingularTriangleStopsTheExtensionAndLeavesTheDatasetAsItWas) {
    DataSet& dataSet = DataSets(CurrentDataset);
    // Three points on the line RRH 0: the node at FRH 5 lies on it.
    SetMesh(dataSet, {PlanePoint(0, 0), PlanePoint(4, 0), PlanePoint(10, 0)}, {{1, 2, 3}});
    // The nodes at (0, 0) and (10, 0) coincide with vertices and can take their values directly.
    // Node 4 at (5, 0) is no vertex and has to be interpolated in a triangle without area, which
    // has no solution.
    Boxes("10", "10", "5");
    EXPECT_FALSE(EXTEND::Extend_map());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Interpolation failed in Extend_map\r\rExtension failed with singularity");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_FALSE(dataSet.Extended);
    EXPECT_FALSE(dataSet.Modified);
    // The table is still unallocated, not merely empty: results must reach the dataset only once
    // every node has succeeded.
    EXPECT_FALSE(dataSet.ExtValues.IsAllocated());
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
}

TEST_F(Extend, BadBoxesAreRefusedWithAMessageAndChangeNothing) {
    DataSet& dataSet = DataSets(CurrentDataset);
    SquareMesh(dataSet);
    Boxes("10", "10", "5");
    // A good extension first, so that the comparisons below run against a real grid and real
    // module values rather than against empty ones.
    ASSERT_TRUE(EXTEND::Extend_map());
    // The good run has set this flag. It is cleared so that a refused run that marks the dataset
    // as modified is noticed.
    dataSet.Modified = false;
    const DataSet before = dataSet;
    const float maxRRH = EXTEND::ExtendMaxRRH;
    const int32_t nodes = EXTEND::ExtendNodeCount;

    const std::string step = "The ride height step must be a number greater than 0.";
    const std::string rear = "The maximum rear ride height must be a number greater than 0.";
    const std::string front = "The maximum front ride height must be a number greater than 0.";
    // 1048576 nodes are allowed. Maxima of 100 and 150 with step 0.01 would need 10001 x 15001
    // nodes, about 150 million. The cases with 1E30 and 1E-30 show that the limit must also hold
    // where a count is far beyond any integer type.
    const std::string tooLarge =
        "The extension grid would have more than 1048576 nodes. Choose a larger step or smaller maxima.";
    // A float ends at about 3.4E38. Twice 2E38 is 4E38, and 3E38 rounded up to whole steps of 2E38
    // is 4E38 too, so both overflow although the grid itself would have only a few nodes.
    const std::string countsUnknown =
        "The extension grid's node and triangle counts cannot be worked out exactly from this step and these "
        "maxima. Choose a smaller step or smaller maxima.";
    struct Case {
        const char* frh;
        const char* rrh;
        const char* step;
        // A reference, so each case must name one of the strings above, which outlive the table. A
        // literal would bind to a temporary that is gone when the loop reads it.
        const std::string& message;
    };
    const std::vector<Case> cases = {
        {"30", "60", "0", step},
        {"30", "60", "", step},
        {"30", "60", "abc", step},
        {"30", "60", "-5", step},
        {"30", "0", "5", rear},
        {"30", "", "5", rear},
        {"0", "60", "5", front},
        {"-30", "60", "5", front},
        {"100", "150", "0.01", tooLarge},
        {"1E30", "60", "1", tooLarge},
        {"30", "60", "1E-30", tooLarge},
        // Four nodes, but twice a maximum, or a maximum rounded up to whole steps, is beyond 32 bits.
        {"2E38", "2E38", "2E38", countsUnknown},
        {"3E38", "60", "2E38", countsUnknown},
        {"60", "3E38", "2E38", countsUnknown},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.frh) + " " + test.rrh + " " + test.step);
        // Messages add up in the recorder. Clearing them makes the count of one below apply to
        // this case alone.
        ui.messages.clear();
        Boxes(test.frh, test.rrh, test.step);
        EXPECT_FALSE(EXTEND::Extend_map());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, test.message);
        EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(ui.pointer, platform::Pointer::Default);
        EXPECT_EQ(dataSet.ExtValues, before.ExtValues);
        EXPECT_EQ(dataSet.ExtNodes, before.ExtNodes);
        EXPECT_EQ(dataSet.ExtTriangles, before.ExtTriangles);
        EXPECT_FALSE(dataSet.Modified);
        // The module values are shared by all slots, so a refused request must leave them
        // describing the last grid that was built.
        EXPECT_EQ(EXTEND::ExtendMaxRRH, maxRRH);
        EXPECT_EQ(EXTEND::ExtendNodeCount, nodes);
    }
}

TEST_F(Extend, AFailingAngleTestPassesOnAndLeavesTheDatasetAsItWas) {
    DataSet& dataSet = DataSets(CurrentDataset);
    // Two equal vertices: the edge between them has no direction.
    SetMesh(dataSet, {PlanePoint(0, 0), PlanePoint(10, 10), PlanePoint(10, 10)}, {{1, 2, 3}});
    // Unlike the singular triangle, which ends in a message and false, this failure leaves
    // Extend_map as an exception. The pointer must still be back to default and no grid stored.
    Boxes("10", "10", "5");
    EXPECT_THROW(EXTEND::Extend_map(), platform::Error);
    EXPECT_FALSE(dataSet.Extended);
    EXPECT_FALSE(dataSet.ExtNodes.IsAllocated());
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
}

// Outcome of one point location: the triangle, or the failure's number.
std::string Located(const std::function<int32_t()>& locate) {
    // Turning both outcomes into text lets two ways of locating a point be compared in one step,
    // including that they fail with the same error. "0" stands for no triangle found.
    try {
        return std::to_string(locate());
    } catch (const platform::Error& error) {
        return "error " + std::to_string(error.number);
    }
}

// A processed dataset of `count` points: random, or on a grid of `step` mm when step > 0.
void TriangulatedDataSet(DataSet& dataSet, int count, float step, uint32_t seed) {
    // A fixed seed repeats the same points on every run with one standard library. The
    // distributions may differ between libraries, so no expectation should rely on particular
    // coordinates.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> frh(0, 100);
    std::uniform_real_distribution<float> rrh(0, 150);
    dataSet.Source.NumPoints = count;
    dataSet.Source.TriangulationFactor = 0.1f;
    dataSet.Values.ReDim(0, LastValueRow, 0, count);
    // With step 10 a row has 150 / 10 + 1 = 16 points, so 11 * 16 points cover FRH 0 to 100. Point
    // 17 is the first with FRH 10: (17 - 1) / 16 = 1 and (17 - 1) % 16 = 0. For random points the
    // value is not used.
    const int perRow = step > 0 ? static_cast<int>(150 / step) + 1 : 1;
    for (int p = 1; p <= count; ++p) {
        const float f = step > 0 ? static_cast<float>((p - 1) / perRow) * step : frh(random);
        const float r = step > 0 ? static_cast<float>((p - 1) % perRow) * step : rrh(random);
        dataSet.Values(FrontRideHeightRow, p) = f;
        dataSet.Values(RearRideHeightRow, p) = r;
        for (int c = 1; c <= NumChannels; ++c) {
            // Every value is at least 1, so no measured value is 0, which the extrapolation would
            // take for an empty node. The square of RRH makes the surface curved: different
            // triangles give different values, and picking a wrong one can be seen.
            dataSet.Values(c, p) = 1 + 0.01f * f * static_cast<float>(c) + 0.002f * r * r;
        }
    }
    Data::TriangulateDataSet(dataSet);
}

TEST_F(Extend, TheTriangleLocatorGivesTheFirstContainingTriangleOfTheScan) {
    struct Case {
        const char* name;
        int count;
        float step;
    };
    for (const Case& test : {Case{"random", 400, 0}, Case{"gridded", 11 * 16, 10}}) {
        SCOPED_TRACE(test.name);
        DataSet dataSet;
        TriangulatedDataSet(dataSet, test.count, test.step, 7);
        const MapInfo& map = dataSet.Map;
        ASSERT_GT(map.NumTriangles, 0);
        const EXTEND::TriangleLocator locator(map);
        EXPECT_TRUE(locator.Indexed());
        // Vertices, edge midpoints and centroids (shared edges resolve by row order), random points and
        // points beyond the mesh.
        std::vector<std::pair<float, float>> queries;
        for (int32_t t = 1; t <= map.NumTriangles; ++t) {
            std::array<MapPoint, 3> corner;
            for (int j = 0; j < 3; ++j) {
                // The triangle table stores vertex numbers as floating point, hence the cast
                // before one is used as an index.
                corner[static_cast<size_t>(j)] = map.Points(static_cast<int>(map.Triangles(t, j + 1)));
            }
            for (int j = 0; j < 3; ++j) {
                const MapPoint& a = corner[static_cast<size_t>(j)];
                const MapPoint& b = corner[static_cast<size_t>((j + 1) % 3)];
                queries.emplace_back(a.X, a.Y);
                // The midpoint of an inner edge lies on two triangles. The scan returns the one
                // with the lower row, and the index has to settle on the same one.
                queries.emplace_back((a.X + b.X) / 2, (a.Y + b.Y) / 2);
            }
            queries.emplace_back((corner[0].X + corner[1].X + corner[2].X) / 3,
                                 (corner[0].Y + corner[1].Y + corner[2].Y) / 3);
        }
        std::mt19937 random(11);
        // The ranges reach 10 mm past the mesh on every side, so some queries have no containing
        // triangle.
        std::uniform_real_distribution<float> frh(-10, 110);
        std::uniform_real_distribution<float> rrh(-10, 160);
        for (int n = 0; n < 2000; ++n) {
            queries.emplace_back(frh(random), rrh(random));
        }
        // Steps of 5 mm put many of these queries on the vertices and edges of the 10 mm grid,
        // where several triangles contain the same point.
        for (int f = 0; f <= 100; f += 5) {
            for (int r = 0; r <= 150; r += 5) {
                queries.emplace_back(static_cast<float>(f), static_cast<float>(r));
            }
        }
        // Points that are not numbers go to the scan, which finds no triangle for them.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        queries.insert(queries.end(), {{nan, 50.0f}, {30.0f, nan}, {infinity, 50.0f}, {30.0f, -infinity}});
        int inside = 0;
        for (const auto& [f, r] : queries) {
            const std::string scanned = Located([&] { return EXTEND::FirstContainingTriangle(map, f, r); });
            const std::string indexed = Located([&] { return locator.FirstContaining(f, r); });
            ASSERT_EQ(indexed, scanned) << "at FRH " << f << ", RRH " << r;
            // Counts every outcome but "0", a failure included. The check after the loop uses it
            // to make sure that the two methods do not agree merely because both find nothing.
            inside += scanned != "0";
        }
        EXPECT_GT(inside, static_cast<int>(queries.size()) / 2);
    }
}

TEST_F(Extend, AFanOfLongTrianglesIsScannedInsteadOfIndexed) {
    // Every triangle of a fan from (0, 0) covers most of the mesh's box.
    std::vector<MeshPoint> points{PlanePoint(0, 0)};
    std::vector<std::array<int, 3>> triangles;
    for (int n = 0; n <= 200; ++n) {
        points.push_back(PlanePoint(100, static_cast<float>(n) * 0.75f));
        // The first rim point, n = 0, closes no triangle yet. For n = 1 the row is {1, 2, 3}: the
        // origin and the two rim points so far. The loop ends with 202 points and 200 triangles.
        if (n > 0) {
            triangles.push_back({1, n + 1, n + 2});
        }
    }
    DataSet dataSet;
    SetMesh(dataSet, points, triangles);
    const EXTEND::TriangleLocator locator(dataSet.Map);
    EXPECT_FALSE(locator.Indexed());
    // The queries include the rim vertex (100, 0.75), shared by two triangles, the origin, shared
    // by all 200, and (1, 100), which lies outside the fan.
    for (const auto& [f, r] :
         {std::pair{50.0f, 10.0f}, {99.0f, 140.0f}, {100.0f, 0.75f}, {0.0f, 0.0f}, {1.0f, 100.0f}}) {
        EXPECT_EQ(locator.FirstContaining(f, r), EXTEND::FirstContainingTriangle(dataSet.Map, f, r));
    }
}

TEST_F(Extend, TheTransferOfASlotNeverExtendedFailsAndKeepsItsMap) {
    DataSet& dataSet = DataSets(CurrentDataset);
    SquareMesh(dataSet);
    // A reference, not a copy, so the checks after the failed transfer see the dataset as it is
    // then. The transfer has to notice the missing grid before it changes the map.
    const MapInfo& map = dataSet.Map;
    EXPECT_THROW(EXTEND::TransferExtendedMap(), platform::Error);
    EXPECT_EQ(map.NumTriangles, 2);
    EXPECT_EQ(map.Points.UpperBound(), 4);
}

TEST_F(Extend, TheIndexedExtensionEqualsTheLiteralOne) {
    // Random points, and a mesh whose vertices and edges the grid's nodes fall on.
    for (const float step : {0.0f, 10.0f}) {
        SCOPED_TRACE(step);
        DataSet& dataSet = DataSets(CurrentDataset);
        // Clears what the first round left in the slot, so the second mesh does not start with the
        // earlier grid.
        dataSet = DataSet();
        TriangulatedDataSet(dataSet, step > 0 ? 11 * 16 : 300, step, 3);
        // 45 columns of 65 nodes, reaching 10 mm beyond the measured points in both directions, so
        // that extrapolated nodes are compared as well as interpolated ones.
        Boxes("110", "160", "2.5");
        ASSERT_TRUE(EXTEND::LiteralExtend_map());
        // A copy is needed because Extend_map writes into the same table. The comparison has no
        // tolerance: one different choice of triangle may already change the last bits.
        const Table2<float> literal = dataSet.ExtValues;
        ASSERT_TRUE(EXTEND::Extend_map());
        EXPECT_EQ(dataSet.ExtValues, literal);
    }
}

TEST_F(Extend, TheTransferMakesTheGridTheDatasetsMeshAndKeepsTheOldContours) {
    DataSet& dataSet = DataSets(CurrentDataset);
    SquareMesh(dataSet);
    dataSet.Source.NumPoints = 4;
    dataSet.Source.Description = "measured";
    // The dimensions are triangle, level, side and channel. The perimeter table below is ordered
    // channel, position, level and coordinate, with three positions for each of the 2 triangles.
    dataSet.Contours.Isolines.ReDim({2, MaxAutoLines, 3, NumChannels});
    dataSet.Contours.Isolines.Set(2, 3, 1, 4, IsoSegment{1, 2, 3, 4});
    dataSet.Contours.Isolines.Set(0, 0, 0, 0, IsoSegment{9, 9, 9, 9});  // element 0 is not data
    dataSet.Map.PerimeterValues.ReDim({NumChannels, 6, MaxAutoLines, 2});
    dataSet.Map.PerimeterValues.Set(1, 2, 3, 1, Variant(5.5f));
    dataSet.Map.PerimeterValues.Set(1, 2, 3, 2, Variant(0.25f));
    // -1 is a stored value like any other for the transfer, which leaves out only empty elements.
    dataSet.Map.PerimeterValues.Set(1, 3, 3, 1, Variant(-1.0f));
    const SourceDataInfo source = dataSet.Source;

    // Three columns of five nodes: 15 nodes and 2 x 2 x 4 = 16 triangles. RRH 15 and 20 lie
    // outside the square, so those nodes are extrapolated. The second triangle is {2, 7, 6}, hence
    // the 7 checked below.
    Boxes("10", "20", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    EXTEND::TransferExtendedMap();
    EXTEND::TransferOldData();

    const MapInfo& map = dataSet.Map;
    EXPECT_EQ(map.NumPoints, 15);
    EXPECT_EQ(map.NumTriangles, 16);
    EXPECT_EQ(map.Points.UpperBound(), 15);
    EXPECT_EQ(map.Points(15), (MapPoint{10, 20}));
    EXPECT_EQ(map.Triangles(2, 2), 7.0);
    EXPECT_EQ(map.EdgeLinks.UpperBound(1), 16);
    EXPECT_EQ(dataSet.Values.UpperBound(2), 15);
    EXPECT_EQ(dataSet.Values(1, 15), dataSet.ExtValues(1, 15));
    // After the transfer the ride heights of the nodes are found in Map.Points only. The two
    // ride-height rows of Values hold 0, so code that runs later must not read them there.
    EXPECT_EQ(dataSet.Values(FrontRideHeightRow, 15), 0);
    EXPECT_EQ(dataSet.Values(RearRideHeightRow, 15), 0);
    EXPECT_EQ(dataSet.Source, source);

    ASSERT_FALSE(window.statusTexts.empty());
    EXPECT_EQ(window.statusTexts.back(),
              (std::pair<std::string, std::string>{"status", "Transferring old data..."}));
    const auto& old = dataSet.Contours.OldIsolines;
    // Still 2, though the mesh now has 16 triangles: the old contours keep the size of the table
    // they came from.
    EXPECT_EQ(old.UpperBound(1), 2);
    EXPECT_EQ(old.UpperBound(4), NumChannels);
    EXPECT_EQ(old.Get(2, 3, 1, 4), (IsoSegment{1, 2, 3, 4}));
    EXPECT_EQ(old.Get(0, 0, 0, 0), IsoSegment{});
    const auto& oldPerimeter = map.OldPerimeterValues;
    EXPECT_EQ(oldPerimeter.UpperBound(2), 6);
    EXPECT_EQ(oldPerimeter.Get(1, 2, 3, 1), Variant(5.5f));
    EXPECT_EQ(oldPerimeter.Get(1, 3, 3, 1), Variant(-1.0f));
}

// The old contours kept are what reading the tables at every triangle, level, side and channel from 1 (and
// every perimeter position up to three a triangle) keeps, from tables written in any order and holding
// elements beyond what is kept; tables too small for those reads fail as the reads do.
TEST_F(Extend, TheTransferKeepsWhatReadingEveryIndexFromOneKeeps) {
    DataSet& dataSet = DataSets(CurrentDataset);
    std::mt19937 generator(5);
    // Includes 0, so some elements land on indices that are not data. The order in which the
    // arguments of one Set call are drawn is up to the compiler. This does no harm, as the
    // expected tables are read back from what was written.
    const auto any = [&](int upper) { return std::uniform_int_distribution<int>(0, upper)(generator); };
    constexpr int Triangles = 40;
    SegmentTable& isolines = dataSet.Contours.Isolines;
    isolines.ReDim({Triangles, MaxAutoLines, 4, NumChannels});
    for (int n = 0; n < 3000; ++n) {
        // Where n is divisible by 5 but not by 3, such as 5 or 10, the whole segment is zero and
        // counts as absent. Where both divide it, such as 15, only Y2 is 1 and the segment must be
        // kept although X1 is 0.
        const float x = n % 5 == 0 ? 0.0f : float(n);
        isolines.Set(any(Triangles), any(MaxAutoLines), any(4), any(NumChannels),
                     IsoSegment{x, 0, 0, n % 3 ? 0.0f : 1});
    }
    auto& perimeter = dataSet.Map.PerimeterValues;
    // Larger than what is kept in every dimension, by a channel, five positions, a level and a
    // coordinate, so that values are also written where the transfer must ignore them.
    perimeter.ReDim({NumChannels + 1, 3 * Triangles + 5, MaxAutoLines + 1, 3});
    for (int n = 0; n < 3000; ++n) {
        // An empty Variant may land on an element that already had a value. That element then
        // counts as empty and must not be carried over.
        perimeter.Set(any(NumChannels + 1), any(3 * Triangles + 5), any(MaxAutoLines + 1), any(3),
                      n % 4 == 0 ? Variant() : Variant(float(n)));
    }
    SegmentTable expected;
    expected.ReDim({Triangles, MaxAutoLines, 3, NumChannels});
    for (int t = 1; t <= Triangles; ++t) {
        for (int k = 1; k <= MaxAutoLines; ++k) {
            for (int s = 1; s <= 3; ++s) {
                for (int c = 1; c <= NumChannels; ++c) {
                    if (!(isolines.Get(t, k, s, c) == IsoSegment{})) {
                        expected.Set(t, k, s, c, isolines.Get(t, k, s, c));
                    }
                }
            }
        }
    }
    SparseTable4<Variant> expectedPerimeter;
    expectedPerimeter.ReDim({NumChannels, 3 * Triangles, MaxAutoLines, 2});
    for (int c = 1; c <= NumChannels; ++c) {
        for (int pos = 1; pos <= 3 * Triangles; ++pos) {
            for (int k = 1; k <= MaxAutoLines; ++k) {
                for (int coordinate = 1; coordinate <= 2; ++coordinate) {
                    if (!perimeter.Get(c, pos, k, coordinate).IsEmpty()) {
                        expectedPerimeter.Set(c, pos, k, coordinate, perimeter.Get(c, pos, k, coordinate));
                    }
                }
            }
        }
    }
    EXTEND::TransferOldData();
    EXPECT_TRUE(dataSet.Contours.OldIsolines == expected);
    EXPECT_TRUE(dataSet.Map.OldPerimeterValues == expectedPerimeter);
    // Guards against a hollow comparison: two tables with almost nothing in them would be equal
    // too.
    EXPECT_GT(expected.StoredCount(), 1000u);
    EXPECT_GT(expectedPerimeter.StoredCount(), 500u);

    // Besides the kind of error, this checks that a failed transfer replaces nothing: the old
    // isolines from the successful run must still be there.
    const auto failsOutOfRange = [&] {
        try {
            EXTEND::TransferOldData();
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
        }
        EXPECT_TRUE(dataSet.Contours.OldIsolines == expected);  // kept from before
    };
    // One position short: 40 triangles need positions up to 120 and the table ends at 119. The
    // map's triangle count is not set in this test, so the 40 comes from the first bound of the
    // isolines.
    perimeter.ReDim({NumChannels, 3 * Triangles - 1, MaxAutoLines, 2});
    failsOutOfRange();
    // Restores a sufficient perimeter table, so that the missing third side of the isolines is the
    // only cause of the second failure.
    perimeter.ReDim({NumChannels, 3 * Triangles, MaxAutoLines, 2});
    isolines.ReDim({Triangles, MaxAutoLines, 2, NumChannels});
    failsOutOfRange();
}

TEST_F(Extend, TheWholeExtensionOfAProcessedDatasetContoursTheGrid) {
    DataSet& dataSet = DataSets(CurrentDataset);
    TriangulatedDataSet(dataSet, 60, 0, 5);
    for (int c = 1; c <= NumChannels; ++c) {
        dataSet.Contours.ContourValue(c) = ChannelInfo{};
        Channels(c).Format = "0.00";
        Channels(c).Factor = 1;
    }
    // The measured mesh must be contoured before the extension, since TransferOldData reads the
    // tables this fills.
    Data::ContourDataSet(dataSet);
    Boxes("30", "60", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    // The order matters. The grid becomes the mesh, the old contours are put aside, and only then
    // are channels derived, edges rebuilt and new contours drawn. Contouring before
    // TransferOldData would make the new lines pass for the old ones.
    EXTEND::TransferExtendedMap();
    EXTEND::TransferOldData();
    Data::CalculateDerivedChannels(dataSet.Values, true, true);
    MContour::ProcessMapData(dataSet.Map);
    Data::ContourDataSet(dataSet);
    EXPECT_EQ(dataSet.Map.NumTriangles, 144);
    EXPECT_EQ(dataSet.Map.Edges(1), (MapEdge{1, 2}));
    EXPECT_GT(dataSet.Contours.Isolines.StoredCount(), 0u);
    // The source still counts the 60 measured points, not the 91 nodes, so the two counts must not
    // be used for one another after an extension.
    EXPECT_EQ(dataSet.Source.NumPoints, 60);
}

// An extended dataset of 3 x 3 nodes whose node 1 is a measured point; the rest stay 0.
void ExtendedExample(DataSet& dataSet) {
    // The triangle reaches only 1 mm from the origin, so on a 5 mm grid node 1 alone falls inside
    // it. A single value has no partner to extrapolate from, which is why the other nodes stay 0.
    SetMesh(dataSet, {{0, 0, 1.2345f, 0.25f, 45.67f}, {0, 1, 1, 1, 1}, {1, 0, 1, 1, 1}}, {{1, 2, 3}});
    dataSet.Source.Description = "Run 7\r\nwet";
    dataSet.Source.FWRefAngle = 2.5f;
    dataSet.Source.FWdczf = 0.125f;
    dataSet.Source.FWdczr = -0.5f;
    dataSet.Source.FWdcx = 1e-5f;
    dataSet.Contours.Isolines.ReDim({1, 2, 3, 2});
    // The values show the export cutting to three decimals instead of rounding: 1.23456 is written
    // as 1.234 and 3.9999 as 3.999.
    dataSet.Contours.Isolines.Set(1, 2, 3, 1, IsoSegment{1.23456f, 2.5f, 3.9999f, 4});
    dataSet.Contours.Isolines.Set(1, 1, 1, 2, IsoSegment{0.0005f, 1, 2, 3});  // trunc3 of X1 is 0
    dataSet.Map.PerimeterValues.ReDim({2, 3, 2, 2});
    dataSet.Map.PerimeterValues.Set(2, 3, 1, 1, Variant(12.3456f));
    dataSet.Map.PerimeterValues.Set(2, 3, 1, 2, Variant(7.0f));
    // A pair of -1 is kept by the transfer but left out of the exported perimeter section, which
    // lists only the position with 12.345 and 7.
    dataSet.Map.PerimeterValues.Set(1, 1, 1, 1, Variant(-1.0f));
    dataSet.Map.PerimeterValues.Set(1, 1, 1, 2, Variant(-1.0f));
    Channels(1).Min = 0.5f;
    Channels(1).Step = 0.25f;
    Channels(2).Min = -1;
    Channels(2).Step = 2;
}

TEST_F(Extend, TheExportWritesTheLinesOfTheExtendedFile) {
    DataSet& dataSet = DataSets(CurrentDataset);
    ExtendedExample(dataSet);
    Boxes("10", "10", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    EXTEND::TransferExtendedMap();
    // Required before an export: the file's bounds, contour lines and perimeter values come from
    // the old tables this fills.
    EXTEND::TransferOldData();
    const auto path = FreshTestFolder("export") / "run7.ext";
    ASSERT_TRUE(EXTEND::WriteExtendedFile(path.string()));
    // The line break within the description is written as it is, inside the quotes. The map
    // section lists two steps and then two maxima, and the aero section has one line of total,
    // drag and % front per node, without a zero before the decimal point.
    std::string expected =
        "\"EXTENDED 1.2\"\r\n\"Run 7\r\nwet\"\r\n\"FW DATA\"\r\n2.5\r\n0.125\r\n-0.5\r\n1E-05\r\n"
        "\"MAP DATA\"\r\n5\r\n5\r\n10\r\n10\r\n\"AERO DATA\"\r\n\"1.235\",\".250\",\"45.7\"\r\n";
    for (int n = 2; n <= 9; ++n) {
        expected += "\".000\",\".000\",\".0\"\r\n";
    }
    expected +=
        "\"DATA BOUNDS\"\r\n1,2,3,2\r\n\"MIN, STEP ISO VALUES\"\r\n0.5,0.25\r\n-1,2\r\n"
        "\"CONTOUR LINE DATA\"\r\n1,2,3,1\r\n1.234,2.5,3.999,4\r\n"
        "\"PERIMETER VALUES\"\r\n2,3,1\r\n12.345,7\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    EXPECT_TRUE(ui.messages.empty());
}

// The segment lines are those of reading every triangle, level, side and channel from 1 in turn, however
// the kept segments were written.
TEST_F(Extend, TheExportWritesTheSegmentsInIndexOrder) {
    DataSet& dataSet = DataSets(CurrentDataset);
    ExtendedExample(dataSet);
    Boxes("10", "10", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    EXTEND::TransferExtendedMap();
    EXTEND::TransferOldData();
    SegmentTable& old = dataSet.Contours.OldIsolines;
    // Replaces the segments just kept with a larger table of its own, so the order of writing can
    // be random while the rest of the export stays valid.
    old.ReDim({30, 2, 3, 2});
    std::mt19937 generator(3);
    const auto any = [&](int upper) { return std::uniform_int_distribution<int>(0, upper)(generator); };
    for (int n = 0; n < 400; ++n) {
        // Multiples of 1/8 have at most three decimals, so truncation leaves them unchanged. The
        // two other cases, 0 and 0.0005, both truncate to 0 and must produce no line.
        const float x = n % 6 == 0 ? 0.0f : (n % 6 == 1 ? 0.0005f : float(n) / 8);
        old.Set(any(30), any(2), any(3), any(2), IsoSegment{x, 1.5f, 2.25f, float(n)});
    }
    std::string expected = "\"CONTOUR LINE DATA\"\r\n";
    for (int t = 1; t <= 30; ++t) {
        for (int k = 1; k <= 2; ++k) {
            for (int s = 1; s <= 3; ++s) {
                for (int c = 1; c <= 2; ++c) {
                    const IsoSegment& segment = old.Get(t, k, s, c);
                    // Equivalent to X1 not being 0 once truncated. Blank elements fail this too,
                    // as their X1 is 0.
                    if (segment.X1 >= 0.001f) {
                        expected += std::to_string(t) + "," + std::to_string(k) + "," + std::to_string(s) +
                                    "," + std::to_string(c) + "\r\n" +
                                    platform::NumberText(std::floor(segment.X1 * 1000) / 1000) +
                                    ",1.5,2.25," + platform::NumberText(segment.Y2) + "\r\n";
                    }
                }
            }
        }
    }
    const auto path = FreshTestFolder("order") / "order.ext";
    ASSERT_TRUE(EXTEND::WriteExtendedFile(path.string()));
    const std::string written = ReadBytes(path);
    const size_t from = written.find("\"CONTOUR LINE DATA\"");
    const size_t to = written.find("\"PERIMETER VALUES\"");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Compares only the contour section, up to the next heading, because the other sections are
    // not what this test varies.
    EXPECT_EQ(written.substr(from, to - from), expected);
    EXPECT_GT(expected.size(), 1000u);
}

TEST_F(Extend, TheExportTruncatesExtentsToThreeDecimals) {
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& test : {Case{"60.0004", "60"}, Case{"59.9996", "59.999"}}) {
        SCOPED_TRACE(test.typed);
        DataSet& dataSet = DataSets(CurrentDataset);
        ExtendedExample(dataSet);
        // The same text for the maxima and the step gives a grid of one cell, so the four numbers
        // of the map section are equal. Rounding would turn 59.9996 into 60, whereas truncating
        // gives 59.999.
        Boxes(test.typed, test.typed, test.typed);
        ASSERT_TRUE(EXTEND::Extend_map());
        // TransferExtendedMap is not needed for this: the export takes the grid from the
        // extension's own tables and the lines from the old contours.
        EXTEND::TransferOldData();
        const auto path = FreshTestFolder("extent") / "grid.ext";
        ASSERT_TRUE(EXTEND::WriteExtendedFile(path.string()));
        const std::string value = std::string(test.written) + "\r\n";
        EXPECT_NE(ReadBytes(path).find("\"MAP DATA\"\r\n" + value + value + value + value + "\"AERO DATA\""),
                  std::string::npos);
    }
}

TEST_F(Extend, TheExportOfADatasetNotExtendedWritesNothing) {
    const auto path = FreshTestFolder("plain") / "plain.ext";
    // Refused quietly: the only sign is the return value, and neither a file nor a message
    // appears.
    EXPECT_FALSE(EXTEND::WriteExtendedFile(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Extend, AFailedExportKeepsTheOldFile) {
    DataSet& dataSet = DataSets(CurrentDataset);
    ExtendedExample(dataSet);
    Boxes("10", "10", "5");
    ASSERT_TRUE(EXTEND::Extend_map());
    // The old contours were never kept: the export cannot be completed.
    const auto folder = FreshTestFolder("failed");
    const auto path = folder / "old.ext";
    WriteBytes(path, "old contents");
    EXPECT_FALSE(EXTEND::WriteExtendedFile(path.string()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error saving file. Error was Subscript out of range");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ReadBytes(path), "old contents");
    // Only the old file may remain in the folder, so an export that fails halfway must not leave a
    // partial or temporary file beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);

    // With the old contours in place the export could be completed, so the next failure can come
    // only from the folder that does not exist.
    EXTEND::TransferOldData();
    ui.messages.clear();
    EXPECT_FALSE(EXTEND::WriteExtendedFile((folder / "no such folder" / "x.ext").string()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error saving file. Error was Path not found");
}

TEST_F(Extend, EachSlotExportsItsOwnGrid) {
    for (int slot : {1, 2}) {
        CurrentDataset = slot;
        ExtendedExample(DataSets(slot));
        // Slot 1 gets 3 x 3 = 9 nodes and slot 2 gets 3 x 5 = 15. Slot 2 is extended last, so the
        // shared module values then describe its grid and not that of slot 1.
        Boxes("10", slot == 1 ? "10" : "20", "5");
        ASSERT_TRUE(EXTEND::Extend_map());
        EXTEND::TransferOldData();
    }
    CurrentDataset = 1;
    const auto path = FreshTestFolder("slots") / "first.ext";
    ASSERT_TRUE(EXTEND::WriteExtendedFile(path.string()));
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("\"MAP DATA\"\r\n5\r\n5\r\n10\r\n10\r\n"), std::string::npos);
    const size_t aero = text.find("\"AERO DATA\"\r\n");
    const size_t bounds = text.find("\"DATA BOUNDS\"");
    ASSERT_NE(aero, std::string::npos);
    // Counts line ends from the heading to the next section: the heading and one line for each of
    // slot 1's 9 nodes. Using the module values left by slot 2 would give 1 + 15.
    EXPECT_EQ(std::count(text.begin() + static_cast<std::ptrdiff_t>(aero),
                         text.begin() + static_cast<std::ptrdiff_t>(bounds), '\n'),
              1 + 9);
}

}  // namespace
