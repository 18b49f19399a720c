// The fast triangulation and edge table against the step-by-step procedures: the same rows, in the same
// order, with the same vertex order, trimming, messages, edges, flags and perimeter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "engine/Data.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/DrawingSurface.h"
#include "platform/LargeBlocks.h"
#include "platform/UserInterface.h"

namespace {

struct Outcome {
    Triangulation mesh;
    std::vector<std::string> messages;
    std::vector<platform::RecordingDrawingSurface::Operation> lines;
};

Outcome RunAutogrid(const Points& points, double factor, Path path) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    platform::RecordingDrawingSurface picture;
    RecordingMainWindow window;
    window.picture = &picture;
    InstallMainWindow(&window);
    Outcome outcome{Triangulated(points, factor, path), {}, {}};
    InstallMainWindow(nullptr);
    for (const auto& message : ui.messages) {
        outcome.messages.push_back(message.text);
    }
    outcome.lines = picture.OperationsOf(platform::RecordingDrawingSurface::Kind::Line);
    return outcome;
}

void ExpectSameLines(const Outcome& fast, const Outcome& literal, const std::string& name) {
    ASSERT_EQ(fast.lines.size(), literal.lines.size()) << name;
    for (size_t k = 0; k < fast.lines.size(); ++k) {
        const auto& a = fast.lines[k];
        const auto& b = literal.lines[k];
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.value == b.value)
            << name << ": line " << k;
    }
}

// The map as the dataset processing builds it from Autogrid's rows.
MapInfo MapOf(const Triangulation& mesh) {
    std::vector<int32_t> kept;
    for (int32_t k = 1; k <= mesh.count; ++k) {
        if (mesh.vertices(k, 1) > -1 && mesh.vertices(k, 1) <= mesh.pointCount) {
            kept.push_back(k);
        }
    }
    MapInfo map;
    map.Triangles.ReDim(0, mesh.count, 0, 3);
    map.EdgeLinks.ReDim(0, mesh.count, 0, 3);
    map.NumTriangles = static_cast<int32_t>(kept.size());
    for (int32_t t = 1; t <= map.NumTriangles; ++t) {
        for (int c = 1; c <= 3; ++c) {
            map.Triangles(t, c) = mesh.vertices(kept[static_cast<size_t>(t - 1)], c);
        }
    }
    return map;
}

// Status texts with the repeats that leave the panel unchanged taken out.
std::vector<std::string> PanelChanges(const RecordingMainWindow& window) {
    std::vector<std::string> changes;
    for (const auto& [panel, text] : window.statusTexts) {
        if (changes.empty() || changes.back() != text) {
            changes.push_back(text);
        }
    }
    return changes;
}

// The fast and the step-by-step edge tables of a map, from the same tables on entry.
void ExpectSameEdgeTableOf(const MapInfo& map, const std::string& name) {
    MapInfo fast = map;
    MapInfo literal = map;
    RecordingMainWindow fastWindow, literalWindow;
    InstallMainWindow(&fastWindow);
    MContour::ProcessMapData(fast);
    InstallMainWindow(&literalWindow);
    MContour::LiteralProcessMapData(literal);
    InstallMainWindow(nullptr);
    EXPECT_TRUE(fast.Edges == literal.Edges) << name;
    EXPECT_TRUE(fast.EdgeLinks == literal.EdgeLinks) << name;
    EXPECT_TRUE(fast.PerimeterOrder == literal.PerimeterOrder) << name;
    EXPECT_EQ(PanelChanges(fastWindow), PanelChanges(literalWindow)) << name;
}

void ExpectSameEdgeTable(const Triangulation& mesh, const std::string& name) {
    ExpectSameEdgeTableOf(MapOf(mesh), name);
}

struct PointSet {
    std::string name;
    Points points;
};

std::vector<PointSet> PointSets() {
    std::vector<PointSet> sets;
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        sets.push_back({"random 60 #" + std::to_string(seed), RandomPoints(60, seed)});
    }
    sets.push_back({"random 2000", RandomPoints(2000, 17)});
    sets.push_back({"clustered 300", ClusteredPoints(300, 5)});
    sets.push_back({"clustered 2000", ClusteredPoints(2000, 6)});
    sets.push_back({"collinear-heavy 300", CollinearHeavyPoints(300, 7)});
    sets.push_back({"collinear-heavy 2000", CollinearHeavyPoints(2000, 8)});
    sets.push_back({"grid 9 x 11", GridPoints(9, 11)});
    sets.push_back({"grid 40 x 50", GridPoints(40, 50)});
    // Rows of 800 points entered one after the other: every point's cavity is the fan along the hull's
    // front, from a handful of rows to several hundred.
    sets.push_back({"grid 3 x 800", GridPoints(3, 800)});
    Points repeated = RandomPoints(200, 9);
    for (int k = 0; k < 100; ++k) {
        repeated.push_back(repeated[static_cast<size_t>(k * 2)]);
    }
    sets.push_back({"repeated 300", repeated});
    return sets;
}

TEST(AutogridOracleTest, FastPathGivesTheRowsOfTheStepByStepProcedures) {
    for (const PointSet& set : PointSets()) {
        const bool large = set.points.size() > 500;
        for (const double factor : {0.1, 1.0}) {
            if (large && factor != 0.1) {
                continue;
            }
            const std::string name = set.name + ", factor " + std::to_string(factor);
            const Outcome fast = RunAutogrid(set.points, factor, Path::Fast);
            const Outcome literal = RunAutogrid(set.points, factor, Path::Literal);
            EXPECT_EQ(fast.mesh.count, literal.mesh.count) << name;
            ASSERT_TRUE(fast.mesh.vertices == literal.mesh.vertices) << name;
            EXPECT_TRUE(fast.mesh.workPoints == literal.mesh.workPoints) << name;
            EXPECT_EQ(fast.messages, literal.messages) << name;
            ExpectSameLines(fast, literal, name);
            if (set.points.size() <= 300) {
                ExpectSameEdgeTable(fast.mesh, name);
            }
        }
    }
}

// Well-spread points never need the full scan or the step-by-step insertion inside the fast path, so the
// probe forces them: scans now and then, and a point from which on the mesh counts as no longer proper.
TEST(AutogridOracleTest, FallBacksOfTheFastPathGiveTheSameRows) {
    struct Case {
        const char* name;
        MAutogrid::FallbackProbe probe;
    };
    const Case cases[] = {
        {"scan every third point", {3, 0}},
        {"scan every point", {1, 0}},
        {"step by step from the first point", {0, 1}},
        {"step by step from point 150", {0, 150}},
        {"scans, then step by step from point 200", {7, 200}},
    };
    const PointSet sets[] = {{"random 300", RandomPoints(300, 31)},
                             {"grid 12 x 14", GridPoints(12, 14)},
                             {"clustered 300", ClusteredPoints(300, 32)}};
    for (const Case& c : cases) {
        for (const PointSet& set : sets) {
            const std::string name = set.name + ", " + c.name;
            MAutogrid::Probe = c.probe;
            const Outcome fast = RunAutogrid(set.points, 0.5, Path::Fast);
            MAutogrid::Probe = {};
            const Outcome literal = RunAutogrid(set.points, 0.5, Path::Literal);
            EXPECT_EQ(fast.mesh.count, literal.mesh.count) << name;
            EXPECT_TRUE(fast.mesh.vertices == literal.mesh.vertices) << name;
            EXPECT_EQ(fast.messages, literal.messages) << name;
            ExpectSameLines(fast, literal, name);
        }
    }
}

TEST(AutogridOracleTest, BadPointSetsGiveTheSameRowsAndMessages) {
    const double nan = std::nan("");
    const std::vector<PointSet> sets = {
        {"none", {}},
        {"one", {{1, 2}}},
        {"two", {{1, 2}, {3, 4}}},
        {"one FRH", {{20, 40}, {20, 60}, {20, 80}, {20, 90}}},
        {"one RRH", {{20, 40}, {30, 40}, {50, 40}}},
        {"NaN first", {{nan, 40}, {30, 60}, {50, 40}}},
        {"infinite", {{20, 40}, {30, INFINITY}, {50, 40}}},
        {"collinear", {{10, 20}, {20, 40}, {30, 60}, {40, 80}, {50, 100}, {60, 120}}},
        {"huge", {{-1e308, 40}, {1e308, 60}, {50, 40}}},
    };
    for (const PointSet& set : sets) {
        const Outcome fast = RunAutogrid(set.points, 0.1, Path::Fast);
        const Outcome literal = RunAutogrid(set.points, 0.1, Path::Literal);
        EXPECT_EQ(fast.mesh.count, literal.mesh.count) << set.name;
        EXPECT_TRUE(fast.mesh.vertices == literal.mesh.vertices) << set.name;
        EXPECT_EQ(fast.messages, literal.messages) << set.name;
        EXPECT_FALSE(fast.messages.empty()) << set.name;
        ExpectSameLines(fast, literal, set.name);
    }
}

TEST(AutogridOracleTest, FastEdgeTableMatchesOnTheMeshesOfTheExamples) {
    for (const PointSet& set :
         {PointSet{"random 400", RandomPoints(400, 21)}, PointSet{"grid 16 x 20", GridPoints(16, 20)},
          PointSet{"clustered 400", ClusteredPoints(400, 22)}}) {
        ExpectSameEdgeTable(Triangulated(set.points, 0.1), set.name);
    }
}

// The mesh's own tables are not zeroed before use: large blocks given back before, full of other data,
// must give the rows that fresh memory gives.
TEST(AutogridOracleTest, RowsDoNotDependOnWhatFreedMemoryHeld) {
    const Points points = RandomPoints(40000, 41);  // enough for the mesh's rows to take a large block
    // Plain, with scans now and then, and the last few points step by step.
    for (const MAutogrid::FallbackProbe probe :
         {MAutogrid::FallbackProbe{}, MAutogrid::FallbackProbe{997, 0}, MAutogrid::FallbackProbe{0, 39990}}) {
        platform::ReleaseKeptBlocks();
        MAutogrid::Probe = probe;
        const Triangulation fresh = Triangulated(points, 0.5);
        std::vector<void*> blocks;
        const size_t bytes = size_t{16} << 20;
        for (int k = 0; k < 3; ++k) {
            blocks.push_back(platform::AllocateZeroed(bytes));
            std::memset(blocks.back(), 0xA5, bytes);
        }
        for (void* block : blocks) {
            platform::ReleaseZeroed(block, bytes);
        }
        const Triangulation reused = Triangulated(points, 0.5);
        MAutogrid::Probe = {};
        EXPECT_EQ(reused.count, fresh.count) << probe.scanEvery << " " << probe.degradeAt;
        EXPECT_TRUE(reused.vertices == fresh.vertices) << probe.scanEvery << " " << probe.degradeAt;
    }
    platform::ReleaseKeptBlocks();
}

// Triangles from a few vertices, so that edges lie on one, two or many sides, sides of one triangle share
// an edge, a vertex has more edges than a mesh gives it, stale flags are there before, or vertex numbers
// are stored off whole: the fast edge table is still the step-by-step one.
TEST(AutogridOracleTest, TrianglesOverFewVerticesGiveTheStepByStepTables) {
    struct Soup {
        const char* name;
        int32_t vertices;
        int32_t triangles;
        bool staleFlags;
        double offBy;      // vertex numbers stored this far off whole, either way
        bool otherBounds;  // tables with more rows than triangles, and columns from 1 or on to 5
    };
    for (const Soup& soup :
         {Soup{"pairs only", 40, 30, false, 0, false}, Soup{"many sides an edge", 6, 40, false, 0, false},
          Soup{"crowded vertices", 30, 300, true, 0, false}, Soup{"stale flags", 12, 25, true, 0, false},
          Soup{"vertex numbers off whole", 20, 60, false, 0.4, false},
          Soup{"tables of other bounds", 30, 80, true, 0, true}}) {
        std::mt19937 generator(7);
        std::uniform_int_distribution<int32_t> vertex(1, soup.vertices);
        std::uniform_int_distribution<int32_t> flag(0, 3);
        MapInfo map;
        map.NumTriangles = soup.triangles;
        if (soup.otherBounds) {
            map.Triangles.ReDim(0, map.NumTriangles + 2, 1, 5);
            map.EdgeLinks.ReDim(0, map.NumTriangles + 1, 1, 3);
        } else {
            map.Triangles.ReDim(0, map.NumTriangles, 0, 3);
            map.EdgeLinks.ReDim(0, map.NumTriangles, 0, 3);
        }
        for (int32_t t = 1; t <= map.NumTriangles; ++t) {
            for (int s = 1; s <= 3; ++s) {
                map.Triangles(t, s) = vertex(generator) + (flag(generator) < 2 ? soup.offBy : -soup.offBy);
                map.EdgeLinks(t, s).Flag = soup.staleFlags ? flag(generator) : 0;
            }
        }
        ExpectSameEdgeTableOf(map, soup.name);
    }
}

// The dataset processing's way from points to the map: the mesh's own neighbours give the flags, and the
// edge numbering reads each side's edge from across. The tables and texts are those of the step-by-step
// procedures, whether the neighbours are known to the end or the probe makes the mesh no longer proper.
TEST(AutogridOracleTest, MeshMapGivesTheStepByStepMapTables) {
    struct Case {
        PointSet set;
        double factor;
        MAutogrid::FallbackProbe probe;
    };
    const Case cases[] = {
        {{"random 300", RandomPoints(300, 51)}, 0.1, {}},
        {{"random 300", RandomPoints(300, 51)}, 0, {}},
        {{"random 300", RandomPoints(300, 51)}, 1, {}},
        {{"random 2000", RandomPoints(2000, 52)}, 0.1, {}},
        {{"clustered 2000", ClusteredPoints(2000, 53)}, 0.1, {}},
        {{"collinear-heavy 300", CollinearHeavyPoints(300, 54)}, 0.5, {}},
        {{"grid 40 x 50", GridPoints(40, 50)}, 0.1, {}},
        {{"three points", {{10, 20}, {30, 25}, {20, 60}}}, 0.1, {}},
        {{"random 300, scans", RandomPoints(300, 55)}, 0.1, {5, 0}},
        {{"random 300, step by step from 100", RandomPoints(300, 56)}, 0.1, {0, 100}},
    };
    for (const Case& c : cases) {
        const std::string name = c.set.name + ", factor " + std::to_string(c.factor);
        MapInfo literal = MapOf(RunAutogrid(c.set.points, c.factor, Path::Literal).mesh);
        RecordingMainWindow literalWindow;
        InstallMainWindow(&literalWindow);
        MContour::LiteralProcessMapData(literal);

        Triangulation prepared = Prepared(c.set.points);
        MapInfo fast;
        RecordingMainWindow fastWindow;
        InstallMainWindow(&fastWindow);
        MAutogrid::Probe = c.probe;
        Data::MeshMap(prepared.pointCount, prepared.workPoints, c.factor, fast);
        MAutogrid::Probe = {};
        InstallMainWindow(nullptr);

        ASSERT_EQ(fast.NumTriangles, literal.NumTriangles) << name;
        EXPECT_TRUE(fast.Triangles == literal.Triangles) << name;
        EXPECT_TRUE(fast.Edges == literal.Edges) << name;
        EXPECT_TRUE(fast.EdgeLinks == literal.EdgeLinks) << name;
        EXPECT_TRUE(fast.PerimeterOrder == literal.PerimeterOrder) << name;
        EXPECT_EQ(PanelChanges(fastWindow), PanelChanges(literalWindow)) << name;
        EXPECT_FALSE(prepared.workPoints.IsAllocated()) << name;
    }
}

// Every row's side has across it the row that shares its two corners and names the row back; -1 only on
// the super-triangle's own sides. None are given once the mesh is no longer proper.
TEST(AutogridOracleTest, RowNeighboursFaceTheirRows) {
    for (const PointSet& set :
         {PointSet{"random 2000", RandomPoints(2000, 61)}, PointSet{"grid 30 x 30", GridPoints(30, 30)},
          PointSet{"repeated 300", PointSets().back().points}}) {
        Triangulation mesh = Prepared(set.points);
        MAutogrid::RowNeighbours across;
        // Factor 0 trims nothing, so every row keeps its three corners.
        MAutogrid::Autogrid(mesh.pointCount, mesh.workPoints, 0, mesh.count, mesh.vertices, across);
        ASSERT_EQ(across.size(), 3 * (static_cast<size_t>(mesh.count) + 1)) << set.name;
        const int32_t n = mesh.pointCount;
        for (int32_t r = 1; r <= mesh.count; ++r) {
            for (int c = 1; c <= 3; ++c) {
                const int32_t w = across[3 * static_cast<size_t>(r) + static_cast<size_t>(c - 1)];
                const int32_t a = mesh.vertices(r, c % 3 + 1);
                const int32_t b = mesh.vertices(r, (c + 1) % 3 + 1);
                if (w < 0) {
                    EXPECT_TRUE(a > n && b > n) << set.name << ": row " << r << " side " << c;
                    continue;
                }
                ASSERT_TRUE(w >= 1 && w <= mesh.count) << set.name << ": row " << r;
                int shared = 0;
                bool namesBack = false;
                for (int d = 1; d <= 3; ++d) {
                    const int32_t corner = mesh.vertices(w, d);
                    shared += (corner == a || corner == b) ? 1 : 0;
                    namesBack |= across[3 * static_cast<size_t>(w) + static_cast<size_t>(d - 1)] == r;
                }
                EXPECT_EQ(shared, 2) << set.name << ": row " << r << " side " << c;
                EXPECT_TRUE(namesBack) << set.name << ": row " << r << " side " << c;
            }
        }
    }
    Triangulation mesh = Prepared(RandomPoints(300, 62));
    MAutogrid::RowNeighbours across(5, 7);
    MAutogrid::Probe = {0, 150};
    MAutogrid::Autogrid(mesh.pointCount, mesh.workPoints, 0.1, mesh.count, mesh.vertices, across);
    MAutogrid::Probe = {};
    EXPECT_TRUE(across.empty());
}

// Rows across that cannot be a mesh's neighbours are not trusted, nor rows in the map that are not as many
// as its triangles: the edge table is then searched for, and comes out as the step-by-step one.
TEST(AutogridOracleTest, MeshRowsThatDoNotPairUpAreSearchedAgain) {
    Triangulation mesh = Prepared(RandomPoints(60, 71));
    MAutogrid::RowNeighbours given;
    MAutogrid::Autogrid(mesh.pointCount, mesh.workPoints, 0.1, mesh.count, mesh.vertices, given);
    const MapInfo plain = MapOf(mesh);
    MapInfo searched = plain;
    MContour::LiteralProcessMapData(searched);
    std::vector<int32_t> triangleOf(static_cast<size_t>(mesh.count) + 1, 0);
    std::vector<int32_t> keptRows;
    for (int32_t r = 1; r <= mesh.count; ++r) {
        if (mesh.vertices(r, 1) > -1 && mesh.vertices(r, 1) <= mesh.pointCount) {
            keptRows.push_back(r);
            triangleOf[static_cast<size_t>(r)] = static_cast<int32_t>(keptRows.size());
        }
    }
    // A kept row with a kept row across its side opposite column 1, and a kept row that is no neighbour.
    const auto acrossOf = [&](int32_t r, int c) { return given[3 * static_cast<size_t>(r) + c]; };
    const auto kept = [&](int32_t r) { return r >= 1 && triangleOf[static_cast<size_t>(r)] != 0; };
    size_t k = 0;
    while (!kept(acrossOf(keptRows[k], 0))) {
        ++k;
    }
    const int32_t r = keptRows[k];
    int32_t stranger = keptRows.back();
    for (const int32_t candidate : keptRows) {
        if (candidate != r && candidate != acrossOf(r, 0) && candidate != acrossOf(r, 1) &&
            candidate != acrossOf(r, 2)) {
            stranger = candidate;
        }
    }
    struct Case {
        const char* name;
        int column;      // 0..2: this side's row across is changed
        int32_t across;  // to this
        bool leftOut;    // a row of the map left out
    };
    for (const Case& c : {Case{"as given", 0, acrossOf(r, 0), false}, Case{"a stranger", 0, stranger, false},
                          Case{"itself", 0, r, false}, Case{"beyond the rows", 0, mesh.count + 5, false},
                          Case{"none on one side only", 0, -1, false},
                          Case{"one neighbour on two sides", 1, acrossOf(r, 0), false},
                          Case{"a row left out", 0, acrossOf(r, 0), true}}) {
        std::vector<int32_t> across(given.begin(), given.end());
        across[3 * static_cast<size_t>(r) + static_cast<size_t>(c.column)] = c.across;
        std::vector<uint64_t> inMap(static_cast<size_t>(mesh.count) / 64 + 1, 0);
        for (const int32_t row : keptRows) {
            if (!c.leftOut || row != keptRows[2]) {
                inMap[static_cast<size_t>(row) / 64] |= uint64_t{1} << (row % 64);
            }
        }
        MapInfo map = plain;
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scoped(ui);
        MContour::ProcessMapData(map, MContour::MeshRows{mesh.count, across.data(), inMap.data()});
        EXPECT_TRUE(map.Edges == searched.Edges) << c.name;
        EXPECT_TRUE(map.EdgeLinks == searched.EdgeLinks) << c.name;
        EXPECT_TRUE(map.PerimeterOrder == searched.PerimeterOrder) << c.name;
        EXPECT_TRUE(ui.messages.empty()) << c.name;
    }
}

}  // namespace
