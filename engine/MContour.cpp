#include "engine/MContour.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/EXTEND.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"

namespace MContour {

namespace {

void ShowFailure(const std::string& procedure, const std::string& description) {
    platform::MsgBox("There was an error in " + procedure + "\r\rError was " + description);
}

// Runs work, and shows the error that stops it as the edge table's failure; false then.
template <class Work>
bool ReportingMapFailure(Work&& work) {
    try {
        work();
        return true;
    } catch (const platform::Error& error) {
        ShowFailure("ProcessMapData", error.description);
    } catch (const std::exception& error) {
        ShowFailure("ProcessMapData", error.what());
    }
    return false;
}

// A stored vertex number as a whole number; one beyond the 32-bit range is the runtime's overflow.
int32_t VertexNumber(double stored) {
    const double rounded = std::nearbyint(stored);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(rounded);
}

// The progress percentage with the blank of a number >= 0 in front ("Processing map data:  25%").
std::string ProgressText(int64_t percent) {
    return "Processing map data:  " + std::to_string(percent) + "%";
}

int64_t FirstPassPercent(int64_t t, int64_t triangles) {
    return t * 50 / triangles;
}
int64_t SecondPassPercent(int64_t t, int64_t triangles) {
    return 50 + 5 * (t * 10 / triangles);
}

// Progress texts through the main window, each one only when the panel would change.
class Progress {
  public:
    void Show(const std::string& text) {
        if (text != shown_) {
            MainWindow().SetStatusText("status", text);
            shown_ = text;
        }
    }

  private:
    std::string shown_ = "\x01";  // no text the panel can hold
};

void Literal(MapInfo& map) {
    const int32_t triangles = map.NumTriangles;
    map.Edges.ReDim(1, 3 * triangles);
    int32_t nextEdge = 1;
    for (int32_t t = 1; t <= triangles; ++t) {
        MainWindow().SetStatusText("status", ProgressText(FirstPassPercent(t, triangles)));
        for (int32_t s = 1; s <= 3; ++s) {
            const int32_t a = VertexNumber(map.Triangles(t, s));
            const int32_t b = VertexNumber(map.Triangles(t, s % 3 + 1));
            bool found = false;
            for (int32_t e = 1; e < nextEdge; ++e) {
                const MapEdge& edge = map.Edges(e);
                if ((edge.V1 == a && edge.V2 == b) || (edge.V1 == b && edge.V2 == a)) {
                    map.EdgeLinks(t, s).Edge = e;
                    found = true;
                    break;
                }
            }
            if (!found) {
                map.EdgeLinks(t, s).Edge = nextEdge;
                map.Edges(nextEdge) = MapEdge{a, b};
                ++nextEdge;
            }
        }
    }
    for (int32_t t = 1; t <= triangles; ++t) {
        MainWindow().SetStatusText("status", ProgressText(SecondPassPercent(t, triangles)));
        for (int32_t s = 1; s <= 3; ++s) {
            for (int32_t u = 1; u <= triangles; ++u) {
                for (int32_t s2 = 1; s2 <= 3; ++s2) {
                    if (u != t && map.EdgeLinks(u, s2).Edge == map.EdgeLinks(t, s).Edge) {
                        map.EdgeLinks(t, s).Flag = u;
                    }
                }
            }
        }
    }
    map.PerimeterOrder.ReDim(0, 3 * triangles);
    int32_t position = 0;
    for (int32_t t = 1; t <= triangles; ++t) {
        for (int32_t s = 1; s <= 3; ++s) {
            if (map.EdgeLinks(t, s).Flag == 0) {
                ++position;
                map.PerimeterOrder(position) = map.EdgeLinks(t, s).Edge;
            }
        }
    }
    MainWindow().SetStatusText("status", "");
}

// The tables are as the fast path needs them: right bounds, whole vertex numbers in a compact range.
// Vertices receives the vertex numbers, side (t, s) at 3 (t - 1) + s - 1.
// The passes' tables start zeroed from storage that is never written for it (see platform/Tables.h).
template <class T>
using Scratch = platform::TableStorage<T>;

// True for a whole number in the range of int32_t.
inline bool IsWholeInt32(double value) {
#if defined(__SSE2__)
    // The truncation gives INT32_MIN for what is out of range or not a number, which then differs.
    return static_cast<double>(_mm_cvttsd_si32(_mm_set_sd(value))) == value;
#else
    return value >= INT32_MIN && value <= INT32_MAX &&
           static_cast<double>(static_cast<int32_t>(value)) == value;
#endif
}

// A triangle count the side numbers hold, and triangle tables with its rows and columns 1..3.
bool HasFastLayout(const MapInfo& map) {
    const int32_t triangles = map.NumTriangles;
    if (triangles < 1 || triangles > INT32_MAX / 3) {
        return false;
    }
    const auto fits = [&](const auto& table) {
        return table.IsAllocated() && table.LowerBound(1) == 0 && table.UpperBound(1) >= triangles &&
               table.LowerBound(2) <= 1 && table.UpperBound(2) >= 3;
    };
    return fits(map.Triangles) && fits(map.EdgeLinks);
}

bool FitsFastPath(const MapInfo& map, Scratch<int32_t>& vertices, int32_t& lowestVertex,
                  int32_t& highestVertex) {
    const int32_t triangles = map.NumTriangles;
    if (!HasFastLayout(map)) {
        return false;
    }
    vertices.resize(3 * static_cast<size_t>(triangles));
    // Vertex s of triangle t at (t - 1) x stride + s - 1 from the first triangle's vertex 1.
    const double* const stored1 = &map.Triangles.at(1, 1);
    const size_t stride = map.Triangles.RowStride();
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;
    for (int32_t t = 1; t <= triangles; ++t) {
        const double* const row = stored1 + static_cast<size_t>(t - 1) * stride;
        for (int32_t s = 1; s <= 3; ++s) {
            // Vertex numbers are whole as a rule: only others need rounding.
            double stored = row[s - 1];
            if (!IsWholeInt32(stored)) {
                stored = std::nearbyint(stored);
                if (!(stored >= INT32_MIN && stored <= INT32_MAX)) {
                    return false;
                }
            }
            const auto vertex = static_cast<int64_t>(stored);
            lowest = vertex < lowest ? vertex : lowest;
            highest = vertex > highest ? vertex : highest;
            vertices[3 * static_cast<size_t>(t - 1) + static_cast<size_t>(s - 1)] =
                static_cast<int32_t>(vertex);
        }
    }
    // Vertex numbers are point numbers; a range far beyond the sides' count is not a mesh of this program.
    if (highest - lowest > 4 * static_cast<int64_t>(triangles) + 16) {
        return false;
    }
    lowestVertex = static_cast<int32_t>(lowest);
    highestVertex = static_cast<int32_t>(highest);
    return true;
}

// How many triangles ahead the edge numbering asks for the memory it will read: the triangles' vertices
// are scattered over the point numbers, so nearly every look-up would otherwise wait for main memory.
constexpr size_t LookAhead = 5;

template <class T>
inline void Prefetch(const T* address) {
    __builtin_prefetch(static_cast<const void*>(address));
}

// The distinct edges met so far whose lower vertex is one vertex, in one cache line: for each, the other
// vertex and the first side that met it (3 (t - 1) + s - 1), whose link then holds the edge's number; made
// -1 - side once a second side has met it. A vertex has about three such edges; what does not fit here is
// kept in a table apart.
constexpr int32_t VertexEdgeRoom = 7;
struct alignas(64) VertexEdges {
    int32_t higher[VertexEdgeRoom];
    int32_t count;
    int32_t side[VertexEdgeRoom];
};
static_assert(sizeof(VertexEdges) == 64);

// Where other stands among the vertex's edges, -1 when not there.
inline int32_t Find(const VertexEdges& edges, int32_t other) {
#if defined(__SSE2__)
    // The eight numbers from higher[0] on end with count, which the mask leaves out.
    const __m128i key = _mm_set1_epi32(other);
    const auto matches = [&](int32_t from) {
        const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(edges.higher + from));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(held, key)));
    };
    const int mask = (matches(0) | matches(4) << 4) & ((1 << edges.count) - 1);
    return mask == 0 ? -1 : __builtin_ctz(static_cast<unsigned>(mask));
#else
    for (int32_t j = 0; j < edges.count; ++j) {
        if (edges.higher[j] == other) {
            return j;
        }
    }
    return -1;
#endif
}

// The progress texts of both passes, in their order, and the perimeter in the order of the sides: the sides
// on no other triangle.
void OrderPerimeter(MapInfo& map) {
    const int32_t triangles = map.NumTriangles;
    const size_t triangleCount = static_cast<size_t>(triangles);
    const EdgeLink* const links = &map.EdgeLinks.at(1, 1);
    const size_t stride = map.EdgeLinks.RowStride();
    Progress progress;
    int64_t shownPercent = -1;
    const auto showPercent = [&](int64_t percent) {
        if (percent != shownPercent) {
            progress.Show(ProgressText(percent));
            shownPercent = percent;
        }
    };
    // The texts the passes show triangle by triangle, in the same order: the percentages step up with
    // t * scale / triangles, so each step's first triangle is found without a division per triangle.
    const auto showSteps = [&](int64_t scale, const auto& percentOf) {
        const int64_t count = triangles;
        for (int64_t step = 1 * scale / count; step <= scale; ++step) {
            const int64_t first = std::max<int64_t>(1, (step * count + scale - 1) / scale);
            if (first <= count && first * scale / count == step) {
                showPercent(percentOf(first));
            }
        }
    };
    showSteps(50, [&](int64_t t) { return FirstPassPercent(t, triangles); });
    map.PerimeterOrder.ReDim(0, 3 * triangles);
    showSteps(10, [&](int64_t t) { return SecondPassPercent(t, triangles); });
    int32_t* const perimeter = &map.PerimeterOrder.at(0);
    int32_t position = 0;
    for (size_t k = 0; k < triangleCount; ++k) {
        const EdgeLink* const row = links + k * stride;
        for (int s = 0; s < 3; ++s) {
            if (row[s].Flag == 0) {
                perimeter[++position] = row[s].Edge;
            }
        }
    }
    progress.Show("");
}

// Every side meets its edge through the edges of its lower vertex, so the search the edge numbering needs
// is over the few edges of one vertex instead of over all edges. On a mesh every edge lies on one or two
// triangles, and the neighbour across a side is the other one, known when the second side meets the edge;
// an edge on more sides, where the neighbour is the highest other triangle, sends the flags through a
// second pass that finds the two highest distinct triangles on every edge.
void Fast(MapInfo& map, Scratch<int32_t>& vertices, int32_t lowestVertex, int32_t highestVertex) {
    const int32_t triangles = map.NumTriangles;
    const size_t triangleCount = static_cast<size_t>(triangles);
    const size_t sides = 3 * triangleCount;
    // Side s of triangle t at (t - 1) x stride + s - 1 from the first triangle's side 1.
    EdgeLink* const links = &map.EdgeLinks.at(1, 1);
    const size_t stride = map.EdgeLinks.RowStride();
    const auto link = [&](size_t side) -> EdgeLink& { return links[side / 3 * stride + side % 3]; };
    const auto unmet = [](int32_t side) { return side < 0 ? -1 - side : side; };

    const size_t vertexSpan = static_cast<size_t>(highestVertex - lowestVertex) + 1;
    Scratch<VertexEdges> edgesOf(vertexSpan);
    const auto edgesAt = [&](int32_t a, int32_t b) -> VertexEdges& {
        return edgesOf[static_cast<size_t>((a < b ? a : b) - lowestVertex)];
    };
    // (lower, higher) to the first side, for the edges that did not fit.
    std::unordered_map<uint64_t, int32_t> apart;
    map.Edges.ReDim(1, 3 * triangles);
    MapEdge* const edges = &map.Edges.at(1);
    int32_t edgeCount = 0;
    bool onMoreSides = false;  // some edge lies on more than two sides
    for (size_t k = 0; k < triangleCount; ++k) {
        // The vertices' lines two steps ahead; one step ahead, the links of the first sides of edges there.
        if (k + 2 * LookAhead < triangleCount) {
            const int32_t* v = &vertices[3 * (k + 2 * LookAhead)];
            Prefetch(&edgesAt(v[0], v[1]));
            Prefetch(&edgesAt(v[1], v[2]));
            Prefetch(&edgesAt(v[2], v[0]));
        }
        if (k + LookAhead < triangleCount) {
            const int32_t* v = &vertices[3 * (k + LookAhead)];
            for (int s = 0; s < 3; ++s) {
                const int32_t a = v[s];
                const int32_t b = v[s == 2 ? 0 : s + 1];
                const VertexEdges& ahead = edgesAt(a, b);
                const int32_t found = Find(ahead, a < b ? b : a);
                if (found >= 0) {
                    Prefetch(&link(static_cast<size_t>(unmet(ahead.side[found]))));
                }
            }
        }
        const int32_t* v = &vertices[3 * k];
        EdgeLink* const row = links + k * stride;
        const auto t = static_cast<int32_t>(k + 1);
        for (int s = 0; s < 3; ++s) {
            const int32_t a = v[s];
            const int32_t b = v[s == 2 ? 0 : s + 1];
            const size_t side = 3 * k + static_cast<size_t>(s);
            const int32_t other = a < b ? b : a;
            VertexEdges& held = edgesAt(a, b);
            int32_t* first = nullptr;
            const int32_t found = Find(held, other);
            if (found >= 0) {
                first = &held.side[found];
            } else if (held.count == VertexEdgeRoom) {
                const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a < b ? a : b)) << 32) |
                                     static_cast<uint32_t>(other);
                const auto [entry, added] = apart.try_emplace(key, static_cast<int32_t>(side));
                if (!added) {
                    first = &entry->second;
                }
            } else {
                held.higher[held.count] = other;
                held.side[held.count] = static_cast<int32_t>(side);
                ++held.count;
            }
            EdgeLink& here = row[s];
            if (first == nullptr) {
                edges[edgeCount] = MapEdge{a, b};
                ++edgeCount;
                here.Edge = edgeCount;
                continue;
            }
            EdgeLink& firstLink = link(static_cast<size_t>(unmet(*first)));
            here.Edge = firstLink.Edge;
            if (*first < 0) {
                onMoreSides = true;
                continue;
            }
            const auto met = static_cast<size_t>(*first);
            *first = -1 - *first;
            // Two sides of one triangle on one edge have no neighbour there.
            const auto u = static_cast<int32_t>(met / 3 + 1);
            if (u != t) {
                here.Flag = u;
                firstLink.Flag = t;
            }
        }
    }
    Scratch<VertexEdges>().swap(edgesOf);
    Scratch<int32_t>().swap(vertices);

    if (onMoreSides) {
        struct EdgeTriangles {
            int32_t highest;      // the highest triangle on the edge
            int32_t nextHighest;  // the next highest, 0 while none
        };
        Scratch<EdgeTriangles> onEdge(static_cast<size_t>(edgeCount) + 1);
        for (size_t side = 0; side < sides; ++side) {
            EdgeTriangles& on = onEdge[static_cast<size_t>(link(side).Edge)];
            const auto t = static_cast<int32_t>(side / 3 + 1);
            if (on.highest != t) {
                on.nextHighest = on.highest;
                on.highest = t;
            }
        }
        for (size_t side = 0; side < sides; ++side) {
            EdgeLink& here = link(side);
            const EdgeTriangles& on = onEdge[static_cast<size_t>(here.Edge)];
            const auto t = static_cast<int32_t>(side / 3 + 1);
            const int32_t neighbour = on.highest != t ? on.highest : on.nextHighest;
            if (neighbour != 0) {
                here.Flag = neighbour;
            }
        }
    }

    OrderPerimeter(map);
}

// The ones in a word. The numbering below is built twice, with and without the processor's instruction for
// it, which not every processor this program is built for has; the one that fits is picked when the
// program loads.
inline int32_t Ones(uint64_t word) {
    return __builtin_popcountll(word);
}

// A ThreadSanitizer build would run the picking before the sanitizer has started, and fail: it has one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define WITH_AND_WITHOUT_POPCOUNT __attribute__((target_clones("popcnt", "default")))
#else
#define WITH_AND_WITHOUT_POPCOUNT
#endif

// How many rows ahead the numbering from a mesh's rows works out the triangles across a row and asks for
// their links, which come from anywhere in the table.
constexpr int32_t MeshLookAhead = 16;

// The edge numbering when the rows across every side are known: a side whose neighbour comes later, or that
// has none, meets a new edge; one whose neighbour came first takes the edge of the neighbour's side that
// names it back. The flags are the neighbours, written row by row. A row's map triangle is the count of the
// rows in the map up to it, from a count per 64 rows, small enough to stay in the processor's cache. False,
// with the tables part done, when the rows across do not pair up side with side (a side naming a triangle
// that names it on none of its sides, or two sides naming one triangle), when the rows in the map are not
// as many as its triangles, or when a vertex number is not whole.
WITH_AND_WITHOUT_POPCOUNT bool FromMeshRows(MapInfo& map, const MeshRows& mesh) {
    const int32_t triangles = map.NumTriangles;
    const int32_t rows = mesh.rows;
    const uint64_t* const inMap = mesh.inMap;
    const size_t words = static_cast<size_t>(rows) / 64 + 1;
    // Each 64 rows' bits with the count of the rows in the map before them, read together.
    struct Counted {
        uint64_t bits;
        int64_t before;
    };
    std::vector<Counted> counted(words);
    int64_t count = 0;
    for (size_t w = 0; w < words; ++w) {
        counted[w] = {inMap[w], count};
        count += Ones(inMap[w]);
    }
    if (count != triangles || (inMap[0] & 1) != 0 || (inMap[words - 1] >> (rows % 64) >> 1) != 0) {
        return false;
    }
    // The helpers are built into each build of the numbering (a call would reach one build for every
    // processor, without the instruction).
    const auto triangleOf = [&](int32_t row) __attribute__((always_inline))->int32_t {
        if (row < 1 || row > rows) {
            return 0;
        }
        const auto at = static_cast<uint32_t>(row) % 64;
        const Counted& word = counted[static_cast<size_t>(row) / 64];
        const auto upTo = static_cast<int32_t>(word.before + Ones(word.bits & ((uint64_t{2} << at) - 1)));
        return (word.bits >> at & 1) != 0 ? upTo : 0;
    };
    // Side s of triangle t at (t - 1) x stride + s - 1 from the first triangle's side 1; its vertices the
    // same way from the first triangle's vertex 1.
    EdgeLink* const links = &map.EdgeLinks.at(1, 1);
    const size_t stride = map.EdgeLinks.RowStride();
    const double* const stored1 = &map.Triangles.at(1, 1);
    const size_t storedStride = map.Triangles.RowStride();
    // For the rows ahead, at row % MeshLookAhead: the row's triangle (0 when not in the map), and the
    // triangles across its sides 1..3. Side s joins vertices s and s + 1 and lies opposite the third.
    int32_t aheadTriangle[MeshLookAhead] = {};
    int32_t aheadNamed[MeshLookAhead][3] = {};
    const auto lookAhead = [&](int32_t row) __attribute__((always_inline)) {
        const size_t at = static_cast<size_t>(row) % MeshLookAhead;
        const int32_t t = row <= rows ? triangleOf(row) : 0;
        aheadTriangle[at] = t;
        if (t == 0) {
            return;
        }
        const int32_t* const across = mesh.across + 3 * static_cast<size_t>(row);
        int32_t* const named = aheadNamed[at];
        named[0] = triangleOf(across[2]);
        named[1] = triangleOf(across[0]);
        named[2] = triangleOf(across[1]);
        for (int s = 0; s < 3; ++s) {
            if (named[s] >= 1 && named[s] < t) {
                Prefetch(links + static_cast<size_t>(named[s] - 1) * stride);
            }
        }
    };
    for (int32_t row = 1; row <= MeshLookAhead; ++row) {
        lookAhead(row);
    }
    map.Edges.ReDim(1, 3 * triangles);
    MapEdge* const edges = &map.Edges.at(1);
    int32_t edgeCount = 0;
    size_t namedLater = 0;  // sides whose neighbour comes later
    size_t namedBack = 0;   // sides whose neighbour came first and names them back
    for (int32_t r = 1; r <= rows; ++r) {
        const size_t at = static_cast<size_t>(r) % MeshLookAhead;
        const int32_t t = aheadTriangle[at];
        const int32_t named[3] = {aheadNamed[at][0], aheadNamed[at][1], aheadNamed[at][2]};
        lookAhead(r + MeshLookAhead);
        if (t == 0) {
            continue;
        }
        const double* const stored = stored1 + static_cast<size_t>(t - 1) * storedStride;
        if (!IsWholeInt32(stored[0]) || !IsWholeInt32(stored[1]) || !IsWholeInt32(stored[2])) {
            return false;
        }
        const int32_t v[3] = {static_cast<int32_t>(stored[0]), static_cast<int32_t>(stored[1]),
                              static_cast<int32_t>(stored[2])};
        if ((named[0] != 0 && (named[0] == named[1] || named[0] == named[2])) ||
            (named[1] != 0 && named[1] == named[2])) {
            return false;
        }
        EdgeLink* const row = links + static_cast<size_t>(t - 1) * stride;
        for (int s = 0; s < 3; ++s) {
            EdgeLink& here = row[s];
            const int32_t u = named[s];
            here.Flag = u;
            if (u == 0 || u > t) {
                namedLater += u == 0 ? 0 : 1;
                edges[edgeCount] = MapEdge{v[s], v[s == 2 ? 0 : s + 1]};
                ++edgeCount;
                here.Edge = edgeCount;
                continue;
            }
            if (u == t) {
                return false;
            }
            const EdgeLink* const other = links + static_cast<size_t>(u - 1) * stride;
            const int back = other[0].Flag == t ? 0 : other[1].Flag == t ? 1 : other[2].Flag == t ? 2 : -1;
            if (back < 0) {
                return false;
            }
            ++namedBack;
            here.Edge = other[back].Edge;
        }
    }
    // Every side naming back found a side naming it, a different one each: as many of those as there are
    // sides naming a later triangle pair them all.
    return namedLater == namedBack;
}

}  // namespace

void ProcessMapData(MapInfo& map) {
    ReportingMapFailure([&] {
        int32_t lowestVertex = 0;
        int32_t highestVertex = 0;
        Scratch<int32_t> vertices;
        if (FitsFastPath(map, vertices, lowestVertex, highestVertex)) {
            Fast(map, vertices, lowestVertex, highestVertex);
        } else {
            Literal(map);
        }
    });
}

void ProcessMapData(MapInfo& map, const MeshRows& mesh) {
    bool numbered = false;
    const bool finished = ReportingMapFailure([&] {
        numbered = HasFastLayout(map) && mesh.rows >= 0 && FromMeshRows(map, mesh);
        if (numbered) {
            OrderPerimeter(map);
            return;
        }
        Table2<EdgeLink>& links = map.EdgeLinks;
        if (links.IsAllocated()) {
            links.ReDim(links.LowerBound(1), links.UpperBound(1), links.LowerBound(2), links.UpperBound(2));
        }
    });
    if (finished && !numbered) {
        ProcessMapData(map);
    }
}

void LiteralProcessMapData(MapInfo& map) {
    ReportingMapFailure([&] { Literal(map); });
}

// ---- Contour finding ----

namespace {

constexpr int32_t ChannelDimension = 7;  // Isolines and PerimeterValues hold channels 0 To 7
constexpr double LevelSlack = 0.0001;    // keeps a level that lands on Max (within rounding) out of n

// A stored point number of a triangle as a whole number.
int32_t PointNumber(double stored) {
    const double rounded = std::nearbyint(stored);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(rounded);
}

// A level count; beyond 2^53 levels k no longer tells them apart, and the runtime's overflow is raised.
int64_t LevelCount(double quotient, int64_t plus) {
    constexpr double Largest = 9007199254740992.0;
    const double whole = std::floor(quotient) + static_cast<double>(plus);
    if (!(whole >= -Largest && whole <= Largest)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int64_t>(whole);
}

// n: the levels drawn as segments.
int64_t DrawnLevels(const ChannelInfo& values) {
    return LevelCount(platform::Divide(double(values.Max) - (double(values.Min) + LevelSlack), values.Step),
                      1);
}

// m: the levels given perimeter crossings.
int64_t CrossedLevels(const ChannelInfo& values) {
    return LevelCount(platform::Divide(double(values.Max) - double(values.Min) + LevelSlack, values.Step), 0);
}

double UnroundedLevel(const ChannelInfo& values, double k) {
    return double(values.Min) + (k - 1) * double(values.Step);
}

float Level(const ChannelInfo& values, double k) {
    return platform::ToSingle(UnroundedLevel(values, k));
}

// The crossing of `level` with the edge from a to b, whose channel values are za and zb.
inline bool Crossing(float za, float zb, const MapPoint& a, const MapPoint& b, float level, float& x,
                     float& y) {
    if (!((level >= za && level <= zb) || (level >= zb && level <= za))) {
        return false;
    }
    if (za == zb) {
        x = a.X;
        y = a.Y;
        return true;
    }
    const double rise = double(zb) - double(za);
    const double along = double(level) - double(za);
    x = static_cast<float>(double(a.X) + (double(b.X) - double(a.X)) * along / rise);
    y = static_cast<float>(double(a.Y) + along * (double(b.Y) - double(a.Y)) / rise);
    return true;
}

// "Finding contours...<p>%" whenever p, a multiple of 5, moves on from the last one shown (0 at the start).
class ContourProgress {
  public:
    explicit ContourProgress(int32_t triangles) : triangles_(triangles) {}
    void Show(int32_t t, int32_t c) {
        const double percent = Percent(t, c);
        if (percent != shown_) {
            shown_ = percent;
            MainWindow().SetStatusText("status",
                                       "Finding contours..." + platform::PatternText(percent, "0") + "%");
        }
    }
    // Shows the text of triangle t and returns the next triangle of channel c whose text can differ: every
    // step of the percentage is monotone in t, so the ones between show the same text.
    int32_t ShowAndSkip(int32_t t, int32_t c) {
        Show(t, c);
        const double percent = Percent(t, c);
        int32_t low = t + 1;
        int32_t high = triangles_ + 1;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (Percent(middle, c) != percent) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }

  private:
    double Percent(int32_t t, int32_t c) const {
        const double fraction = double(t) / (double(triangles_) * 7) + double(c - 1) / 7;
        return std::floor(fraction * 100 / 5) * 5;
    }
    int32_t triangles_;
    double shown_ = 0;
};

void AllocateIsolines(DataSet& dataSet) {
    dataSet.Contours.Isolines.ReDim({dataSet.Map.NumTriangles, MaxAutoLines, 3, ChannelDimension});
}

// How many threads find the channels' contours, as SetContourThreads was given it.
std::atomic<int32_t> contourThreads{0};

// Below this much work (triangles, or perimeter positions times levels) a channel is found sooner than a
// thread starts: the default then keeps to the calling thread.
constexpr int64_t ThreadedWork = 16384;

int32_t ChannelWorkers(int64_t work) {
    int64_t workers = contourThreads.load(std::memory_order_relaxed);
    if (workers <= 0 && work < ThreadedWork) {
        workers = 1;
    } else if (workers <= 0) {
        workers = std::thread::hardware_concurrency();
#if defined(__linux__)
        // A process held to some of the cores (taskset, a container's share) has those alone.
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            workers = std::min<int64_t>(workers, CPU_COUNT(&allowed));
        }
#endif
    }
    return static_cast<int32_t>(std::clamp<int64_t>(workers, 1, NumChannels));
}

// find(c) once for each channel c = 1..7, the channels spread over the workers for that much work, the
// calling thread one of them; and store(c) on the calling thread for c = 1..7 in turn, each once its channel
// is found, while later channels are still being found. find keeps its own failures and must not throw; a
// failure that store passes on ends the work: the channels being found are finished, and no others are
// started. A thread the system does not give leaves its channels to the workers it did give.
template <class Find, class Store>
void ForEachChannel(int64_t work, const Find& find, const Store& store) {
    const int32_t workers = ChannelWorkers(work);
    std::atomic<int32_t> next{1};
    std::array<std::atomic<bool>, NumChannels + 1> found{};
    const auto take = [&] { return next.fetch_add(1, std::memory_order_relaxed); };
    const auto findOne = [&](int32_t c) {
        find(c);
        found[static_cast<size_t>(c)].store(true, std::memory_order_release);
        found[static_cast<size_t>(c)].notify_all();
    };
    struct Threads {
        std::atomic<int32_t>& next;
        std::vector<std::thread> running;
        ~Threads() {
            next.store(NumChannels + 1);
            for (std::thread& thread : running) {
                thread.join();
            }
        }
    } threads{next, {}};
    try {
        threads.running.reserve(static_cast<size_t>(workers - 1));
        for (int32_t w = 1; w < workers; ++w) {
            threads.running.emplace_back([&] {
                for (int32_t c = take(); c <= NumChannels; c = take()) {
                    findOne(c);
                }
            });
        }
    } catch (const std::exception&) {
        // fewer threads
    }
    int32_t stored = 1;
    const auto storeFound = [&] {
        while (stored <= NumChannels && found[static_cast<size_t>(stored)].load(std::memory_order_acquire)) {
            store(stored++);
        }
    };
    for (int32_t c = take(); c <= NumChannels; c = take()) {
        findOne(c);
        storeFound();
    }
    for (; stored <= NumChannels; store(stored++)) {
        found[static_cast<size_t>(stored)].wait(false, std::memory_order_acquire);
    }
}

// Three vertices per triangle from triangle 1, every one written before it is read.
using TriangleVertices = platform::UnsetStorage<int32_t>;

// Every vertex of triangles 1..NumTriangles is a whole point number inside Values and Points, and every
// value of channels 1..7 at those points is a number: then each table access of the literal procedure is in
// range, and a level meets a triangle exactly when it lies between the lowest and highest vertex value.
// The vertices go to `vertices`, three per triangle from triangle 1.
bool FitsFastContours(const DataSet& dataSet, TriangleVertices& vertices) {
    const MapInfo& map = dataSet.Map;
    const int32_t triangles = map.NumTriangles;
    if (triangles < 1) {
        return triangles == 0;
    }
    const Table2<double>& stored = map.Triangles;
    const Table2<float>& values = dataSet.Values;
    if (!stored.IsAllocated() || stored.LowerBound(1) > 1 || stored.UpperBound(1) < triangles ||
        stored.LowerBound(2) > 1 || stored.UpperBound(2) < 3 || !values.IsAllocated() ||
        values.LowerBound(1) > 1 || values.UpperBound(1) < NumChannels || !map.Points.IsAllocated()) {
        return false;
    }
    const double lowest = std::max(values.LowerBound(2), map.Points.LowerBound());
    const double highest = std::min(values.UpperBound(2), map.Points.UpperBound());
    vertices.resize(3 * static_cast<size_t>(triangles));
    int32_t lowestVertex = INT32_MAX;
    int32_t highestVertex = INT32_MIN;
    for (int32_t t = 1; t <= triangles; ++t) {
        for (int32_t s = 1; s <= 3; ++s) {
            // Vertex numbers are whole as a rule: only others need rounding.
            double vertex = stored.at(t, s);
            if (!IsWholeInt32(vertex)) {
                vertex = std::nearbyint(vertex);
            }
            if (!(vertex >= lowest && vertex <= highest)) {
                return false;
            }
            const auto number = static_cast<int32_t>(vertex);
            lowestVertex = std::min(lowestVertex, number);
            highestVertex = std::max(highestVertex, number);
            vertices[3 * static_cast<size_t>(t - 1) + static_cast<size_t>(s - 1)] = number;
        }
    }
    // The values are read point by point over the vertices' range, in storage order; only when one there
    // is not a number do the vertices themselves tell.
    bool allNumbers = true;
    for (int32_t c = 1; c <= NumChannels; ++c) {
        const float* const row = &values.at(c, lowestVertex);
        const size_t count = static_cast<size_t>(highestVertex - lowestVertex) + 1;
        bool numbers = true;
        for (size_t p = 0; p < count; ++p) {
            numbers &= !std::isnan(row[p]);
        }
        allNumbers = allNumbers && numbers;
    }
    if (allNumbers) {
        return true;
    }
    for (const int32_t vertex : vertices) {
        for (int32_t c = 1; c <= NumChannels; ++c) {
            if (std::isnan(values.at(c, vertex))) {
                return false;
            }
        }
    }
    return true;
}

// Whether a level k with first <= k <= last lies in [low, high]. Levels are monotone in k, so the first
// level at or past the near end of the range is found by halving.
bool AnyLevelWithin(const ChannelInfo& values, int64_t first, int64_t last, float low, float high) {
    if (first > last) {
        return false;
    }
    const bool rising = values.Step > 0;
    const auto reached = [&](int64_t k) {
        const double level = static_cast<float>(UnroundedLevel(values, double(k)));
        return rising ? level >= low : level <= high;
    };
    if (!reached(last)) {
        return false;
    }
    while (first < last) {
        const int64_t middle = first + (last - first) / 2;
        if (reached(middle)) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    const float level = static_cast<float>(UnroundedLevel(values, double(first)));
    return level >= low && level <= high;
}

// One channel's segments in the order the channel's pass stores them, the last triangle it reached
// (where its failure stopped it, or the last one), and that failure.
struct ChannelSegments {
    struct Segment {
        int32_t t;
        int32_t k;
        int32_t s;
        IsoSegment segment;
    };
    std::deque<Segment> segments;  // grows by pieces: no copies, and no room beyond what it holds
    int32_t reached = 0;
    std::exception_ptr failure;
};

// How many triangles ahead a channel's pass asks for the values at their vertices.
constexpr int32_t ValuesLookAhead = 12;

// Channel c's pass over the triangles. It reads the dataset only, so the channels' passes can run side by
// side; the segments are stored afterwards, channel by channel.
void FindChannelSegments(const DataSet& dataSet, const TriangleVertices& vertices, int32_t c,
                         ChannelSegments& found) {
    try {
        const MapInfo& map = dataSet.Map;
        const int32_t triangles = map.NumTriangles;
        const ChannelInfo& values = dataSet.Contours.ContourValue(c);
        const int64_t n = DrawnLevels(values);
        // Levels lie between Min and Max, so each one fits a 32-bit float.
        const int32_t stored = static_cast<int32_t>(std::clamp<int64_t>(n, 0, MaxAutoLines));
        std::vector<float> levels(static_cast<size_t>(stored) + 1, 0.0f);
        for (int32_t k = 1; k <= stored; ++k) {
            levels[static_cast<size_t>(k)] = Level(values, double(k));
        }
        // The levels are monotone in k (rounding keeps the order of Min + (k - 1) x Step), so those within
        // a triangle's range are one run: it starts past the levels short of the range's near end.
        const bool rising = values.Step > 0;
        const float* const level = levels.data();
        const float* const channel = &dataSet.Values.at(c, 0);
        const MapPoint* const points = &map.Points.at(0);
        for (int32_t t = 1; t <= triangles; ++t) {
            found.reached = t;
            // The vertices lie anywhere among the points: their values are asked for a few triangles ahead.
            if (t + ValuesLookAhead <= triangles) {
                const int32_t* ahead = &vertices[3 * static_cast<size_t>(t - 1 + ValuesLookAhead)];
                Prefetch(&channel[ahead[0]]);
                Prefetch(&channel[ahead[1]]);
                Prefetch(&channel[ahead[2]]);
            }
            const int32_t* v = &vertices[3 * static_cast<size_t>(t - 1)];
            const float z[3] = {channel[v[0]], channel[v[1]], channel[v[2]]};
            const float low = std::min({z[0], z[1], z[2]});
            const float high = std::max({z[0], z[1], z[2]});
            int32_t shortOfRange = 0;
            for (int32_t k = 1; k <= stored; ++k) {
                shortOfRange += rising ? level[k] < low : level[k] > high;
            }
            for (int32_t k = shortOfRange + 1; k <= stored && level[k] >= low && level[k] <= high; ++k) {
                const MapPoint* p[3] = {&points[v[0]], &points[v[1]], &points[v[2]]};
                // Side s runs from vertex s to vertex s + 1 whichever segment asks, so each side's crossing
                // is found once and serves as the first end of segment s and the second of segment s - 1.
                float frh[3] = {0, 0, 0}, rrh[3] = {0, 0, 0};
                bool crosses[3];
                for (int s = 0; s < 3; ++s) {
                    const int next = (s + 1) % 3;
                    crosses[s] = Crossing(z[s], z[next], *p[s], *p[next], level[k], frh[s], rrh[s]);
                }
                for (int s = 0; s < 3; ++s) {
                    const int next = (s + 1) % 3;
                    if (crosses[s] && crosses[next]) {
                        found.segments.push_back(
                            {t, k, s + 1, IsoSegment{rrh[s], frh[s], rrh[next], frh[next]}});
                    }
                }
            }
            // Any level between the triangle's lowest and highest value crosses two of its sides.
            if (AnyLevelWithin(values, int64_t(MaxAutoLines) + 1, n, low, high)) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
        }
    } catch (...) {
        found.failure = std::current_exception();
    }
}

void FastFindContours(DataSet& dataSet, const TriangleVertices& vertices) {
    std::array<ChannelSegments, NumChannels + 1> channels;
    // Stored and shown as one pass over the channels in turn would store and show them, up to the first
    // failure.
    SegmentTable& isolines = dataSet.Contours.Isolines;
    ContourProgress progress(dataSet.Map.NumTriangles);
    // The table's buckets are its triangles: when any channel has a level to store, they get their room at
    // once, up to the last triangle.
    bool anyLevel = false;
    for (int32_t c = 1; c <= NumChannels && !anyLevel; ++c) {
        try {
            anyLevel = DrawnLevels(dataSet.Contours.ContourValue(c)) >= 1;
        } catch (const std::exception&) {
            // found to fail below
        }
    }
    if (anyLevel && dataSet.Map.NumTriangles >= 1) {
        try {
            isolines.ReserveUpTo(dataSet.Map.NumTriangles, 0);
        } catch (const std::exception&) {
            // Only room ahead: the table grows as it is written instead.
        }
    }
    ForEachChannel(
        dataSet.Map.NumTriangles,
        [&](int32_t c) { FindChannelSegments(dataSet, vertices, c, channels[static_cast<size_t>(c)]); },
        [&](int32_t c) {
            ChannelSegments& found = channels[static_cast<size_t>(c)];
            for (int32_t t = 1; t <= found.reached; t = progress.ShowAndSkip(t, c)) {
            }
            for (const ChannelSegments::Segment& segment : found.segments) {
                isolines.Set(segment.t, segment.k, segment.s, c, segment.segment);
            }
            if (found.failure) {
                std::rethrow_exception(found.failure);
            }
            std::deque<ChannelSegments::Segment>().swap(found.segments);
        });
    MainWindow().SetStatusText("status", "");
}

// One channel's perimeter crossings in the order its pass stores them, and the failure that stopped it.
struct ChannelCrossings {
    struct Crossing {
        int32_t pos;
        int32_t k;
        float frh;
        float rrh;
    };
    std::vector<Crossing> crossings;
    std::exception_ptr failure;
};

// Channel c's pass over the levels and perimeter positions; it reads the dataset only. A position or level
// beyond the table's bounds (lastPosition, lastLevel) fails as storing it would.
void FindChannelCrossings(const DataSet& dataSet, const std::vector<int32_t>& positions, int32_t lastPosition,
                          int32_t lastLevel, int32_t c, ChannelCrossings& found) {
    try {
        const MapInfo& map = dataSet.Map;
        const ChannelInfo& values = dataSet.Contours.ContourValue(c);
        const int64_t m = CrossedLevels(values);
        // A level above MaxAutoLines fails at its first position, so the loop ends by then.
        for (int64_t k = 1; k <= m && !positions.empty(); ++k) {
            const float level = Level(values, double(k));
            for (const int32_t pos : positions) {
                const MapEdge& edge = map.Edges(map.PerimeterOrder.at(pos));
                float frh = 0, rrh = 0;
                if (!GetEdgeCrossing(dataSet, edge.V1, edge.V2, c, frh, rrh, level)) {
                    frh = -1;
                    rrh = -1;
                }
                if (pos > lastPosition || k > lastLevel) {
                    platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
                }
                found.crossings.push_back({pos, static_cast<int32_t>(k), frh, rrh});
            }
        }
    } catch (...) {
        found.failure = std::current_exception();
    }
}

}  // namespace

void SetContourThreads(int32_t threads) {
    contourThreads.store(threads, std::memory_order_relaxed);
}

bool GetEdgeCrossing(const DataSet& dataSet, int32_t a, int32_t b, int32_t c, float& x, float& y,
                     float level) {
    return Crossing(dataSet.Values(c, a), dataSet.Values(c, b), dataSet.Map.Points(a), dataSet.Map.Points(b),
                    level, x, y);
}

void FindContours(DataSet& dataSet) {
    AllocateIsolines(dataSet);
    TriangleVertices vertices;
    if (FitsFastContours(dataSet, vertices)) {
        FastFindContours(dataSet, vertices);
    } else {
        LiteralFindContours(dataSet);
    }
}

void LiteralFindContours(DataSet& dataSet) {
    AllocateIsolines(dataSet);
    const MapInfo& map = dataSet.Map;
    const int32_t triangles = map.NumTriangles;
    ContourProgress progress(triangles);
    for (int32_t c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& values = dataSet.Contours.ContourValue(c);
        const int64_t n = DrawnLevels(values);
        for (int32_t t = 1; t <= triangles; ++t) {
            progress.Show(t, c);
            for (int64_t k = 1; k <= n; ++k) {
                const float level = Level(values, double(k));
                for (int32_t s = 1; s <= 3; ++s) {
                    const int32_t first = PointNumber(map.Triangles(t, s));
                    const int32_t second = PointNumber(map.Triangles(t, s % 3 + 1));
                    const int32_t third = PointNumber(map.Triangles(t, (s + 1) % 3 + 1));
                    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    if (GetEdgeCrossing(dataSet, first, second, c, x1, y1, level) &&
                        GetEdgeCrossing(dataSet, second, third, c, x2, y2, level)) {
                        dataSet.Contours.Isolines.Set(t, static_cast<int>(k), s, c,
                                                      IsoSegment{y1, x1, y2, x2});
                    }
                }
            }
        }
    }
    MainWindow().SetStatusText("status", "");
}

void FindPerimeterValues(DataSet& dataSet) {
    try {
        MapInfo& map = dataSet.Map;
        map.PerimeterValues.ReDim({ChannelDimension, 3 * map.NumTriangles, MaxAutoLines, 2});
        // Positions past the last perimeter edge hold 0, and edge numbers below 1 name no edge: such
        // positions are skipped for every level alike.
        std::vector<int32_t> positions;
        for (int32_t pos = 1; pos <= map.PerimeterOrder.UpperBound(); ++pos) {
            if (map.PerimeterOrder(pos) >= 1) {
                positions.push_back(pos);
            }
        }
        const int32_t lastPosition = map.PerimeterValues.UpperBound(2);
        const int32_t lastLevel = map.PerimeterValues.UpperBound(3);
        std::array<ChannelCrossings, NumChannels + 1> channels;
        // Stored as one pass over the channels in turn would store them, up to the first failure.
        ForEachChannel(
            static_cast<int64_t>(positions.size()) * std::max(lastLevel, 1),
            [&](int32_t c) {
                FindChannelCrossings(dataSet, positions, lastPosition, lastLevel, c,
                                     channels[static_cast<size_t>(c)]);
            },
            [&](int32_t c) {
                ChannelCrossings& found = channels[static_cast<size_t>(c)];
                for (const ChannelCrossings::Crossing& crossing : found.crossings) {
                    map.PerimeterValues.Set(c, crossing.pos, crossing.k, 1, Variant(crossing.frh));
                    map.PerimeterValues.Set(c, crossing.pos, crossing.k, 2, Variant(crossing.rrh));
                }
                if (found.failure) {
                    std::rethrow_exception(found.failure);
                }
                std::vector<ChannelCrossings::Crossing>().swap(found.crossings);
            });
    } catch (const platform::Error& error) {
        ShowFailure("FindPerimeterValues", error.description);
    } catch (const std::exception& error) {
        ShowFailure("FindPerimeterValues", error.what());
    }
}

void SetAutoContourValues(DataSet& dataSet, int32_t c) {
    const ChannelInfo& channel = Channels(c);
    const double factor = channel.Factor;
    const std::string& format = channel.Format;
    float low = dataSet.Values(c, 1);
    float high = low;
    for (int32_t i = 2; i <= dataSet.Map.NumPoints; ++i) {
        const float value = dataSet.Values(c, i);
        low = value < low ? value : low;
        high = value > high ? value : high;
    }
    // The data range rounded to the channel's display precision, back in stored units.
    const auto rounded = [&](float stored) {
        const float shown = platform::ToSingle(double(stored) * factor);
        return platform::ToSingle(
            platform::Divide(platform::LeadingNumber(platform::PatternText(shown, format)), factor));
    };
    ChannelInfo& levels = dataSet.Contours.ContourValue(c);
    levels.Min = rounded(low);
    levels.Max = rounded(high);
    const float range = platform::ToSingle(double(levels.Max) - double(levels.Min));
    levels.Step = rounded(platform::ToSingle(platform::Divide(range, double(NumAutoLines) + 1)));
    if (levels.Step == 0) {
        levels.Step = channel.Resolution;
    }
    if (platform::ToSingle(platform::Divide(range, levels.Step)) > NumAutoLines) {
        const float resolution = platform::ToSingle(platform::Divide(channel.Resolution, factor));
        levels.Step = platform::ToSingle(double(levels.Step) + double(resolution));
    }
}

void CheckContourValues(DataSet& dataSet) {
    for (int32_t c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        if (levels.Max == 0 || levels.Step == 0 || levels.Max == levels.Min) {
            SetAutoContourValues(dataSet, c);
        }
    }
}

}  // namespace MContour

// ---- Value at a point ----

namespace MContour {

namespace {

// A stored vertex number of a triangle row, as the point it names.
int32_t PatchVertexNumber(double stored) {
    const double rounded = std::nearbyint(stored);
    if (!(rounded >= 0 && rounded <= INT32_MAX)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(rounded);
}

// Z(0) over the patch whose U, V (and query point) are filled; the singularity message is not looked at.
float InterpolateAt(const DataSet& dataSet, const EXTEND::Patch& u, const EXTEND::Patch& v,
                    const std::array<int32_t, 4>& vertex, int32_t channel) {
    EXTEND::Patch z{};
    for (size_t j = 1; j <= 3; ++j) {
        z[j] = dataSet.Values(channel, vertex[j]);
    }
    std::string message;
    EXTEND::Interpolate_patch(u, v, z, message);
    return z[0];
}

}  // namespace

bool GetValueAtPoint(const DataSet& dataSet, float frh, float rrh, int32_t channel, float& value) {
    try {
        const Table2<double>& triangles = dataSet.Map.Triangles;
        const int32_t lastRow = triangles.UpperBound(1);
        for (int32_t t = 1; t <= lastRow; ++t) {
            EXTEND::Patch u{};
            EXTEND::Patch v{};
            std::array<int32_t, 4> vertex{};
            for (size_t j = 1; j <= 3; ++j) {
                vertex[j] = PatchVertexNumber(triangles(t, static_cast<int>(j)));
                const MapPoint& point = dataSet.Map.Points(vertex[j]);
                u[j] = point.Y;
                v[j] = point.X;
            }
            u[0] = rrh;
            v[0] = frh;
            if (EXTEND::In_patch(u, v)) {
                value = InterpolateAt(dataSet, u, v, vertex, channel);
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

PointLocator::PointLocator(const DataSet& dataSet) : dataSet_(dataSet) {
    int32_t lastRow = 0;
    try {
        lastRow = dataSet.Map.Triangles.UpperBound(1);
    } catch (const std::exception&) {
        // The scan fails the same way and answers false; it is left to do so.
        return;
    }
    // Rows the grid cannot vouch for leave it unindexed, and every query goes to the scan, which fails on the
    // same row and answers false.
    grid_.emplace(dataSet.Map, lastRow);
}

bool PointLocator::GetValueAtPoint(float frh, float rrh, int32_t channel, float& value) const {
    std::span<const int32_t> rows;
    if (!grid_ || !grid_->Candidates(rrh, frh, rows)) {
        return MContour::GetValueAtPoint(dataSet_, frh, rrh, channel, value);
    }
    try {
        for (const int32_t t : rows) {
            const EXTEND::TriangleGrid::Row& row = grid_->At(t);
            EXTEND::Patch u{rrh, row.u[0], row.u[1], row.u[2]};
            EXTEND::Patch v{frh, row.v[0], row.v[1], row.v[2]};
            if (EXTEND::In_patch(u, v)) {
                const std::array<int32_t, 4> vertex{0, row.vertex[0], row.vertex[1], row.vertex[2]};
                value = InterpolateAt(dataSet_, u, v, vertex, channel);
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace MContour
