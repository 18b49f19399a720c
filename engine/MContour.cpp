#include "engine/MContour.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace MContour {

namespace {

void ShowFailure(const std::string& procedure, const std::string& description) {
    platform::MsgBox("There was an error in " + procedure + "\r\rError was " + description);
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
bool FitsFastPath(const MapInfo& map, int32_t& lowestVertex, int32_t& highestVertex) {
    const int32_t triangles = map.NumTriangles;
    if (triangles < 1 || triangles > INT32_MAX / 3) {
        return false;
    }
    const auto fits = [&](const auto& table) {
        return table.IsAllocated() && table.LowerBound(1) == 0 && table.UpperBound(1) >= triangles &&
               table.LowerBound(2) <= 1 && table.UpperBound(2) >= 3;
    };
    if (!fits(map.Triangles) || !fits(map.EdgeLinks)) {
        return false;
    }
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;
    for (int32_t t = 1; t <= triangles; ++t) {
        for (int32_t s = 1; s <= 3; ++s) {
            const double stored = std::nearbyint(map.Triangles.at(t, s));
            if (!(stored >= INT32_MIN && stored <= INT32_MAX)) {
                return false;
            }
            const auto vertex = static_cast<int64_t>(stored);
            lowest = vertex < lowest ? vertex : lowest;
            highest = vertex > highest ? vertex : highest;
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

// Every side meets its edge through a list per lower vertex of (higher vertex, first side) entries, so the
// search the edge numbering needs is over the few edges of one vertex instead of over all edges.
void Fast(MapInfo& map, int32_t lowestVertex, int32_t highestVertex) {
    const int32_t triangles = map.NumTriangles;
    const size_t sides = 3 * static_cast<size_t>(triangles);
    std::vector<int32_t> first(sides), second(sides);  // side (t, s) at 3 (t - 1) + s - 1
    for (int32_t t = 1; t <= triangles; ++t) {
        const int32_t v[3] = {VertexNumber(map.Triangles.at(t, 1)), VertexNumber(map.Triangles.at(t, 2)),
                              VertexNumber(map.Triangles.at(t, 3))};
        for (int s = 0; s < 3; ++s) {
            const size_t side = 3 * static_cast<size_t>(t - 1) + static_cast<size_t>(s);
            first[side] = v[s];
            second[side] = v[(s + 1) % 3];
        }
    }

    const size_t vertexSpan = static_cast<size_t>(highestVertex - lowestVertex) + 1;
    std::vector<int32_t> listStart(vertexSpan + 1, 0);
    const auto lower = [&](size_t side) {
        return static_cast<size_t>((first[side] < second[side] ? first[side] : second[side]) - lowestVertex);
    };
    const auto higher = [&](size_t side) { return first[side] < second[side] ? second[side] : first[side]; };
    for (size_t side = 0; side < sides; ++side) {
        ++listStart[lower(side) + 1];
    }
    for (size_t v = 0; v < vertexSpan; ++v) {
        listStart[v + 1] += listStart[v];
    }
    // Entries of a vertex: the higher vertex and the edge number of every distinct edge met so far.
    std::vector<int32_t> listFill(listStart.begin(), listStart.end() - 1);
    std::vector<int32_t> entryVertex(sides), entryEdge(sides);
    std::vector<int32_t> edgeOfSide(sides);

    map.Edges.ReDim(1, 3 * triangles);
    int32_t nextEdge = 1;
    for (size_t side = 0; side < sides; ++side) {
        const size_t v = lower(side);
        const int32_t other = higher(side);
        int32_t edge = 0;
        for (int32_t entry = listStart[v]; entry < listFill[v]; ++entry) {
            if (entryVertex[static_cast<size_t>(entry)] == other) {
                edge = entryEdge[static_cast<size_t>(entry)];
                break;
            }
        }
        if (edge == 0) {
            edge = nextEdge++;
            map.Edges.at(edge) = MapEdge{first[side], second[side]};
            const auto entry = static_cast<size_t>(listFill[v]++);
            entryVertex[entry] = other;
            entryEdge[entry] = edge;
        }
        edgeOfSide[side] = edge;
    }

    // The neighbour across a side is the highest-numbered other triangle with the same edge: keep the two
    // highest distinct triangles of every edge.
    const auto edgeCount = static_cast<size_t>(nextEdge);
    std::vector<int32_t> highest(edgeCount, 0), nextHighest(edgeCount, 0);
    for (size_t side = 0; side < sides; ++side) {
        const auto edge = static_cast<size_t>(edgeOfSide[side]);
        const auto t = static_cast<int32_t>(side / 3 + 1);
        if (highest[edge] != t) {
            nextHighest[edge] = highest[edge];
            highest[edge] = t;
        }
    }

    Progress progress;
    int64_t shownPercent = -1;
    const auto showPercent = [&](int64_t percent) {
        if (percent != shownPercent) {
            progress.Show(ProgressText(percent));
            shownPercent = percent;
        }
    };
    for (int32_t t = 1; t <= triangles; ++t) {
        showPercent(FirstPassPercent(t, triangles));
    }
    map.PerimeterOrder.ReDim(0, 3 * triangles);
    int32_t position = 0;
    for (int32_t t = 1; t <= triangles; ++t) {
        showPercent(SecondPassPercent(t, triangles));
        for (int32_t s = 1; s <= 3; ++s) {
            const size_t side = 3 * static_cast<size_t>(t - 1) + static_cast<size_t>(s - 1);
            const auto edge = static_cast<size_t>(edgeOfSide[side]);
            EdgeLink& link = map.EdgeLinks.at(t, s);
            link.Edge = static_cast<int32_t>(edge);
            const int32_t neighbour = highest[edge] != t ? highest[edge] : nextHighest[edge];
            if (neighbour != 0) {
                link.Flag = neighbour;
            }
        }
    }
    for (int32_t t = 1; t <= triangles; ++t) {
        for (int32_t s = 1; s <= 3; ++s) {
            const EdgeLink& link = map.EdgeLinks.at(t, s);
            if (link.Flag == 0) {
                map.PerimeterOrder.at(++position) = link.Edge;
            }
        }
    }
    progress.Show("");
}

}  // namespace

void ProcessMapData(MapInfo& map) {
    try {
        int32_t lowestVertex = 0;
        int32_t highestVertex = 0;
        if (FitsFastPath(map, lowestVertex, highestVertex)) {
            Fast(map, lowestVertex, highestVertex);
        } else {
            Literal(map);
        }
    } catch (const platform::Error& error) {
        ShowFailure("ProcessMapData", error.description);
    } catch (const std::exception& error) {
        ShowFailure("ProcessMapData", error.what());
    }
}

void LiteralProcessMapData(MapInfo& map) {
    try {
        Literal(map);
    } catch (const platform::Error& error) {
        ShowFailure("ProcessMapData", error.description);
    } catch (const std::exception& error) {
        ShowFailure("ProcessMapData", error.what());
    }
}

}  // namespace MContour
