// The fast triangulation and edge table against the step-by-step procedures: the same rows, in the same
// order, with the same vertex order, trimming, messages, edges, flags and perimeter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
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
    platform::ReleaseKeptBlocks();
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
    EXPECT_EQ(reused.count, fresh.count);
    EXPECT_TRUE(reused.vertices == fresh.vertices);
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

}  // namespace
