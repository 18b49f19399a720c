#include "engine/MContour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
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
    return LevelCount(platform::Divide(double(values.Max) - (double(values.Min) + LevelSlack), values.Step), 1);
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

bool FitsSingle(double value) {
    return std::fabs(value) <= double(std::numeric_limits<float>::max());
}

// The crossing of `level` with the edge from a to b, whose channel values are za and zb.
inline bool Crossing(float za, float zb, const MapPoint& a, const MapPoint& b, float level, float& x, float& y) {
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
        const double fraction = double(t) / (double(triangles_) * 7) + double(c - 1) / 7;
        const double percent = std::floor(fraction * 100 / 5) * 5;
        if (percent != shown_) {
            shown_ = percent;
            MainWindow().SetStatusText("status", "Finding contours..." + platform::PatternText(percent, "0") + "%");
        }
    }

private:
    int32_t triangles_;
    double shown_ = 0;
};

void AllocateIsolines(DataSet& dataSet) {
    dataSet.Contours.Isolines.ReDim({dataSet.Map.NumTriangles, MaxAutoLines, 3, ChannelDimension});
}

// Every vertex of triangles 1..NumTriangles is a whole point number inside Values and Points, and every
// value of channels 1..7 at those points is a number: then each table access of the literal procedure is in
// range, and a level meets a triangle exactly when it lies between the lowest and highest vertex value.
bool FitsFastContours(const DataSet& dataSet) {
    const MapInfo& map = dataSet.Map;
    const int32_t triangles = map.NumTriangles;
    if (triangles < 1) {
        return triangles == 0;
    }
    const Table2<double>& vertices = map.Triangles;
    const Table2<float>& values = dataSet.Values;
    if (!vertices.IsAllocated() || vertices.LowerBound(1) > 1 || vertices.UpperBound(1) < triangles ||
        vertices.LowerBound(2) > 1 || vertices.UpperBound(2) < 3 || !values.IsAllocated() ||
        values.LowerBound(1) > 1 || values.UpperBound(1) < NumChannels || !map.Points.IsAllocated()) {
        return false;
    }
    const double lowest = std::max(values.LowerBound(2), map.Points.LowerBound());
    const double highest = std::min(values.UpperBound(2), map.Points.UpperBound());
    for (int32_t t = 1; t <= triangles; ++t) {
        for (int32_t s = 1; s <= 3; ++s) {
            const double vertex = std::nearbyint(vertices.at(t, s));
            if (!(vertex >= lowest && vertex <= highest)) {
                return false;
            }
            for (int32_t c = 1; c <= NumChannels; ++c) {
                if (std::isnan(values.at(c, static_cast<int32_t>(vertex)))) {
                    return false;
                }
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

void FastFindContours(DataSet& dataSet) {
    MapInfo& map = dataSet.Map;
    SparseTable4<IsoSegment>& isolines = dataSet.Contours.Isolines;
    const int32_t triangles = map.NumTriangles;
    ContourProgress progress(triangles);
    std::vector<float> levels;
    for (int32_t c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& values = dataSet.Contours.ContourValue(c);
        const int64_t n = DrawnLevels(values);
        // The literal loop computes every level for every triangle, so a level beyond the 32-bit range
        // fails at the first triangle, once the levels below it have been stored there.
        int64_t lastComputable = n;
        if (n >= 1 && triangles >= 1 && !FitsSingle(UnroundedLevel(values, double(n)))) {
            int64_t low = 1;
            int64_t high = n;
            while (low < high) {
                const int64_t middle = low + (high - low) / 2;
                if (FitsSingle(UnroundedLevel(values, double(middle)))) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            lastComputable = low - 1;
        }
        const int64_t stored = std::min<int64_t>(lastComputable, MaxAutoLines);
        levels.assign(static_cast<size_t>(std::max<int64_t>(stored, 0)) + 1, 0.0f);
        for (int64_t k = 1; k <= stored; ++k) {
            levels[static_cast<size_t>(k)] = Level(values, double(k));
        }
        for (int32_t t = 1; t <= triangles; ++t) {
            progress.Show(t, c);
            const int32_t v[3] = {PointNumber(map.Triangles.at(t, 1)), PointNumber(map.Triangles.at(t, 2)),
                                  PointNumber(map.Triangles.at(t, 3))};
            const float z[3] = {dataSet.Values.at(c, v[0]), dataSet.Values.at(c, v[1]),
                                dataSet.Values.at(c, v[2])};
            const MapPoint* p[3] = {&map.Points.at(v[0]), &map.Points.at(v[1]), &map.Points.at(v[2])};
            const float low = std::min({z[0], z[1], z[2]});
            const float high = std::max({z[0], z[1], z[2]});
            for (int64_t k = 1; k <= stored; ++k) {
                const float level = levels[static_cast<size_t>(k)];
                if (level < low || level > high) {
                    continue;
                }
                for (int s = 0; s < 3; ++s) {
                    const int next = (s + 1) % 3;
                    const int after = (s + 2) % 3;
                    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    if (Crossing(z[s], z[next], *p[s], *p[next], level, x1, y1) &&
                        Crossing(z[next], z[after], *p[next], *p[after], level, x2, y2)) {
                        isolines.Set(t, static_cast<int>(k), s + 1, c, IsoSegment{y1, x1, y2, x2});
                    }
                }
            }
            // Any level between the triangle's lowest and highest value crosses two of its sides.
            if (AnyLevelWithin(values, int64_t(MaxAutoLines) + 1, lastComputable, low, high)) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            if (lastComputable < n) {
                platform::Raise(platform::ErrorNumber::Overflow);
            }
        }
    }
    MainWindow().SetStatusText("status", "");
}

}  // namespace

bool GetEdgeCrossing(const DataSet& dataSet, int32_t a, int32_t b, int32_t c, float& x, float& y, float level) {
    return Crossing(dataSet.Values(c, a), dataSet.Values(c, b), dataSet.Map.Points(a), dataSet.Map.Points(b),
                    level, x, y);
}

void FindContours(DataSet& dataSet) {
    AllocateIsolines(dataSet);
    if (FitsFastContours(dataSet)) {
        FastFindContours(dataSet);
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
                        dataSet.Contours.Isolines.Set(t, static_cast<int>(k), s, c, IsoSegment{y1, x1, y2, x2});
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
        // Positions past the last perimeter edge are empty, and edge numbers below 1 name no edge: such
        // positions are skipped for every level alike. A number that does not convert stays, to fail in turn.
        std::vector<int32_t> positions;
        for (int32_t pos = 1; pos <= map.PerimeterOrder.UpperBound(); ++pos) {
            const Variant& edgeNumber = map.PerimeterOrder(pos);
            if (edgeNumber.IsEmpty()) {
                continue;
            }
            bool namesNoEdge = false;
            try {
                namesNoEdge = edgeNumber.ToDouble() < 1;
            } catch (const platform::Error&) {
            }
            if (!namesNoEdge) {
                positions.push_back(pos);
            }
        }
        for (int32_t c = 1; c <= NumChannels; ++c) {
            const ChannelInfo& values = dataSet.Contours.ContourValue(c);
            const int64_t m = CrossedLevels(values);
            if (positions.empty()) {
                // Nothing is stored, but every level is still formed: one beyond the 32-bit range fails.
                if (m >= 1) {
                    Level(values, double(m));  // the level farthest from Min
                }
                continue;
            }
            // A level above MaxAutoLines fails at its first position, so the loop ends by then.
            for (int64_t k = 1; k <= m; ++k) {
                const float level = Level(values, double(k));
                for (const int32_t pos : positions) {
                    const double edgeNumber = map.PerimeterOrder(pos).ToDouble();
                    if (edgeNumber < 1) {
                        continue;
                    }
                    const MapEdge& edge = map.Edges(PointNumber(edgeNumber));
                    float frh = 0, rrh = 0;
                    if (!GetEdgeCrossing(dataSet, edge.V1, edge.V2, c, frh, rrh, level)) {
                        frh = -1;
                        rrh = -1;
                    }
                    map.PerimeterValues.Set(c, pos, static_cast<int>(k), 1, Variant(frh));
                    map.PerimeterValues.Set(c, pos, static_cast<int>(k), 2, Variant(rrh));
                }
            }
        }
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
        return platform::ToSingle(platform::Divide(platform::LeadingNumber(platform::PatternText(shown, format)), factor));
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
