/*
 * Runs small hand-made triangle lists through two implementations of the map processing and checks
 * the edge table, edge links, perimeter order, progress texts and error message they leave. MapOf
 * builds the input, the fixture's Process picks the implementation from the test parameter, and
 * EdgesOf, PerimeterOf and Texts turn results into vectors that compare whole. Status texts and
 * messages land in the fixture's recorders, which have to be in place before Process is called.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"

namespace {

// Triangles and sides count from 1, so row 0 and column 0 of both tables are left unfilled; an
// empty list gives tables with row 0 alone.
MapInfo MapOf(const std::vector<std::array<double, 3>>& triangles) {
    MapInfo map;
    map.NumTriangles = static_cast<int32_t>(triangles.size());
    map.Triangles.ReDim(0, map.NumTriangles, 0, 3);
    map.EdgeLinks.ReDim(0, map.NumTriangles, 0, 3);
    for (int32_t t = 1; t <= map.NumTriangles; ++t) {
        for (int s = 1; s <= 3; ++s) {
            map.Triangles(t, s) = triangles[static_cast<size_t>(t - 1)][static_cast<size_t>(s - 1)];
        }
    }
    return map;
}

// Copies up to the upper bound, unused slots included, so a comparison also pins how many slots
// were allocated.
std::vector<MapEdge> EdgesOf(const MapInfo& map) {
    std::vector<MapEdge> edges;
    for (int e = 1; e <= map.Edges.UpperBound(); ++e) {
        edges.push_back(map.Edges(e));
    }
    return edges;
}

// The perimeter positions up to the first empty one (0); every later position must be empty too.
std::vector<int32_t> PerimeterOf(const MapInfo& map) {
    std::vector<int32_t> order;
    int p = 1;
    for (; p <= map.PerimeterOrder.UpperBound() && map.PerimeterOrder(p) != 0; ++p) {
        order.push_back(map.PerimeterOrder(p));
    }
    for (; p <= map.PerimeterOrder.UpperBound(); ++p) {
        EXPECT_EQ(map.PerimeterOrder(p), 0);
    }
    return order;
}

class MapDataTest : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override { InstallMainWindow(&window); }
    void TearDown() override { InstallMainWindow(nullptr); }
    void Process(MapInfo& map) {
        if (GetParam()) {
            MContour::LiteralProcessMapData(map);
        } else {
            MContour::ProcessMapData(map);
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& [panel, text] : window.statusTexts) {
            EXPECT_EQ(panel, "status");
            texts.push_back(text);
        }
        return texts;
    }
    RecordingMainWindow window;
    // Has to be declared before scoped, which is constructed from it.
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped{ui};
};

TEST_P(MapDataTest, OneTriangleHasThreePerimeterEdges) {
    MapInfo map = MapOf({{1, 2, 3}});
    Process(map);
    EXPECT_EQ(EdgesOf(map), (std::vector<MapEdge>{{1, 2}, {2, 3}, {3, 1}}));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(map.EdgeLinks(1, s).Edge, s);
        EXPECT_EQ(map.EdgeLinks(1, s).Flag, 0);
    }
    EXPECT_EQ(PerimeterOf(map), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Processing map data:  50%", "Processing map data:  100%", ""}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(MapDataTest, TwoTrianglesShareTheirMiddleEdge) {
    MapInfo map = MapOf({{1, 2, 3}, {3, 2, 4}});
    Process(map);
    // Side 1 of triangle 2 runs 3 to 2, the reverse of edge 2, so it reuses that number. Its other
    // sides become edges 4 and 5, and the last of the 2 * 3 slots stays {0, 0}.
    EXPECT_EQ(EdgesOf(map), (std::vector<MapEdge>{{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}, {0, 0}}));
    EXPECT_EQ(map.EdgeLinks(1, 2).Edge, 2);
    EXPECT_EQ(map.EdgeLinks(2, 1).Edge, 2);
    EXPECT_EQ(map.EdgeLinks(1, 2).Flag, 2);
    EXPECT_EQ(map.EdgeLinks(2, 1).Flag, 1);
    for (const auto& [t, s] : std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 2}, {2, 3}}) {
        EXPECT_EQ(map.EdgeLinks(t, s).Flag, 0);
    }
    // Ascending edge numbers, not a walk round the outline: edge 3 (3, 1) is followed by edge 4
    // (2, 4), which shares no point with it.
    EXPECT_EQ(PerimeterOf(map), (std::vector<int32_t>{1, 3, 4, 5}));
}

TEST_P(MapDataTest, ProgressOfFourTrianglesAndTheHighestNeighbourWins) {
    // Edge (1, 2) is held by triangles 1, 3 and 4: the last one met is the flag of 1 and 3.
    MapInfo map = MapOf({{1, 2, 3}, {3, 2, 4}, {2, 1, 5}, {1, 2, 6}});
    Process(map);
    const std::string progress = "Processing map data:  ";
    std::vector<std::string> expected;
    // The first four are 100 * t / 8 cut to whole numbers, 12.5 giving 12 and 37.5 giving 37. The
    // same rule would give 62 and 87 where 60 and 85 are expected, so it cannot generate the whole
    // list.
    for (const char* p : {"12", "25", "37", "50", "60", "75", "85", "100"}) {
        expected.push_back(progress + p + "%");
    }
    expected.push_back("");
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(map.EdgeLinks(1, 1).Flag, 4);
    EXPECT_EQ(map.EdgeLinks(3, 1).Flag, 4);
    EXPECT_EQ(map.EdgeLinks(4, 1).Flag, 3);
}

TEST_P(MapDataTest, NoTrianglesIsAnEmptyMeshAndABadVertexIsReported) {
    MapInfo empty = MapOf({});
    Process(empty);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(empty.Edges.size(), 0u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{""}));

    // Vertices are stored as doubles, so the table can hold 1e12, far beyond the 32-bit maximum of
    // 2147483647. The failure has to arrive as a recorded message, not as an exception out of
    // Process.
    MapInfo bad = MapOf({{1, 2, 3}, {3, 2, 1e12}});
    Process(bad);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "There was an error in ProcessMapData\r\rError was Overflow");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::None);
}

INSTANTIATE_TEST_SUITE_P(FastAndLiteral, MapDataTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Literal" : "Fast";
                         });

}  // namespace
