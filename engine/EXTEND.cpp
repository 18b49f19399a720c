#include "engine/EXTEND.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"

namespace EXTEND {

// ---- Point location ----

double ArcSin(float s) {
    // The constant slightly above 1 keeps the root above zero when s is 1, where the tangent form
    // would divide by zero. The price is a small error near the ends: ArcSin(1) gives atan(316.2),
    // about 1.5676 instead of 1.5708. Rounded sines up to about 1.000005 are still accepted;
    // larger ones raise 5.
    const double sd = s;
    const double square = 1.00001 - sd * sd;
    if (square < 0) {
        platform::Raise(5);
    }
    return std::atan(platform::Divide(sd, std::sqrt(square)));
}

// Direction of the vector (dx, dy) in radians, anticlockwise from the positive x axis. The
// absolute sine gives an acute angle and the signs of dx and dy then place it in its quadrant:
// (-1, 1) has a = 0.785 and returns HalfTurn - 0.785, about 2.356. The vector must not be zero,
// since its length is the divisor.
float Angle(float dx, float dy) {
    const double x = dx;
    const double y = dy;
    const double h = std::sqrt(x * x + y * y);
    const float s = platform::ToSingle(std::fabs(platform::Divide(y, h)));
    const float a = platform::ToSingle(ArcSin(s));
    if (dx >= 0 && dy >= 0) {
        return a;
    }
    if (dx < 0 && dy >= 0) {
        return platform::ToSingle(HalfTurn - a);
    }
    if (dx < 0 && dy < 0) {
        return platform::ToSingle(a + HalfTurn);
    }
    return platform::ToSingle(FullTurn - a);
}

// True when the ray from point 0 to point 2 lies within half a turn anticlockwise of the ray from
// point 0 to point 1, both limits included. In_patch uses it as a side-of-edge test.
bool Angle_subtended_is_acw(float x1, float y1, float x0, float y0, float x2, float y2) {
    // The half of the circle holding the reference decides whether its range wraps. A reference at
    // a quarter turn accepts a quarter to three quarters in one range; one at three quarters
    // accepts three quarters to a full turn, or 0 to a quarter.
    const bool upperHalf = y1 - y0 >= 0;
    const float a2 = Angle(x2 - x0, y2 - y0);
    const float a1 = Angle(x1 - x0, y1 - y0);
    if (upperHalf) {
        return a1 <= a2 && a2 <= platform::ToSingle(a1 + HalfTurn);
    }
    // The half turn from a reference in the lower half wraps past a full turn.
    return (a1 <= a2 && a2 <= platform::ToSingle(FullTurn)) ||
           (0 <= a2 && a2 <= platform::ToSingle(a1 - HalfTurn));
}

namespace {

// The angle test's verdict where its rounding cannot sway it, found without its nine arc tangents.
//
// Angle maps a direction's true angle monotonically onto 0 .. FullTurn (the approximate arc sine rises
// within each quadrant, and the quadrants follow each other upwards), and the angle of a direction plus the
// half turn is the angle of the opposite direction (a little less at straight down, which only widens the
// test's half turn). Computed in single precision an angle is off by at most about 1e-5: the sine's rounding
// to single precision, 3e-8, times the approximate arc sine's steepest slope, 1 / sqrt(0.00001) = 316, plus
// single-precision roundings of 1e-7 to 2.4e-7 and those of the differences. The map is flattest towards
// straight up and down, where two directions Delta apart still differ by sqrt(0.00001 + Delta^2) -
// sqrt(0.00001): 1.5e-4 for Delta = 1e-3, seven times the rounding of two angles. So where the directions
// the test compares are more than 1e-3 radians apart, and as far from opposite (the sine of the angle
// between them beyond SineMargin), each of its comparisons goes the way the exact one does.
//
// When the vertices, seen from the centroid the test computes, are that far apart and turn the same way
// each time, the centroid lies inside and the test sorts the vertices anticlockwise; it then takes the
// edges anticlockwise and accepts a point clearly on the inner side of all three, and rejects one clearly
// outside any of them, whichever edge it tries first. Its angles fail only on a zero direction, which none
// of these is. A point nearer an edge's line, a thin or flat triangle, and a coordinate beyond
// CoordinateLimit (or not finite) are left to the angle test; within the limit every difference, square and
// product below stays finite and normal in double precision.
constexpr double SineMargin = 1e-3;
constexpr double CoordinateLimit = 1e30;

double CrossOf(double x1, double y1, double x2, double y2) {
    return x1 * y2 - y1 * x2;
}

// Whether the turn from (x1, y1) to (x2, y2), whose cross product is given, is more than 1e-3 radians
// from both no turn and a half turn.
bool ClearlyTurned(double cross, double x1, double y1, double x2, double y2) {
    return cross * cross > SineMargin * SineMargin * (x1 * x1 + y1 * y1) * (x2 * x2 + y2 * y2);
}

}  // namespace

int InPatchClearVerdict(const Patch& u, const Patch& v) {
    for (size_t j = 0; j <= 3; ++j) {
        if (!(std::fabs(u[j]) <= CoordinateLimit && std::fabs(v[j]) <= CoordinateLimit)) {
            return 0;
        }
    }
    // The centroid as the angle test rounds it.
    const double centreU = static_cast<float>(static_cast<double>(u[2] + u[1] + u[3]) / 3);
    const double centreV = static_cast<float>(static_cast<double>(v[2] + v[1] + v[3]) / 3);
    std::array<double, 4> du{};
    std::array<double, 4> dv{};
    for (size_t j = 1; j <= 3; ++j) {
        du[j] = u[j] - centreU;
        dv[j] = v[j] - centreV;
    }
    int turn = 0;
    for (size_t j = 1; j <= 3; ++j) {
        const size_t k = j % 3 + 1;
        const double cross = CrossOf(du[j], dv[j], du[k], dv[k]);
        if (!ClearlyTurned(cross, du[j], dv[j], du[k], dv[k])) {
            return 0;
        }
        const int sign = cross > 0 ? 1 : -1;
        if (turn != 0 && sign != turn) {
            return 0;
        }
        turn = sign;
    }
    // The edges anticlockwise: 1 2 3 when the vertices turn that way, 1 3 2 otherwise.
    const std::array<size_t, 4> next =
        turn > 0 ? std::array<size_t, 4>{0, 2, 3, 1} : std::array<size_t, 4>{0, 3, 1, 2};
    int verdict = 1;
    for (size_t start = 1; start <= 3; ++start) {
        const size_t end = next[start];
        const double eu = static_cast<double>(u[end]) - u[start];
        const double ev = static_cast<double>(v[end]) - v[start];
        const double pu = static_cast<double>(u[0]) - u[start];
        const double pv = static_cast<double>(v[0]) - v[start];
        const double cross = CrossOf(eu, ev, pu, pv);
        if (!ClearlyTurned(cross, eu, ev, pu, pv)) {
            verdict = 0;
        } else if (cross < 0) {
            return -1;
        }
    }
    return verdict;
}

namespace {

// The tests every form of the patch test starts with: -1 when the point lies outside the box of the vertices,
// +1 when it is one of them, 0 when neither settles it.
int BoxOrVertexVerdict(const Patch& u, const Patch& v) {
    if (u[0] < u[1] && u[0] < u[2] && u[0] < u[3]) {
        return -1;
    }
    if (u[0] > u[1] && u[0] > u[2] && u[0] > u[3]) {
        return -1;
    }
    if (v[0] > v[1] && v[0] > v[2] && v[0] > v[3]) {
        return -1;
    }
    if (v[0] < v[1] && v[0] < v[2] && v[0] < v[3]) {
        return -1;
    }
    for (size_t j = 1; j <= 3; ++j) {
        if (u[0] == u[j] && v[0] == v[j]) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool In_patch(const Patch& u, const Patch& v) {
    if (const int settled = BoxOrVertexVerdict(u, v); settled != 0) {
        return settled > 0;
    }
    const int verdict = InPatchClearVerdict(u, v);
    return verdict != 0 ? verdict > 0 : In_patch_by_angles(u, v);
}

bool In_patch_by_angles(const Patch& u, const Patch& v) {
    if (const int settled = BoxOrVertexVerdict(u, v); settled != 0) {
        return settled > 0;
    }
    const float centreU = static_cast<float>(static_cast<double>(u[2] + u[1] + u[3]) / 3);
    const float centreV = static_cast<float>(static_cast<double>(v[2] + v[1] + v[3]) / 3);
    std::array<float, 4> angle{};
    for (size_t j = 1; j <= 3; ++j) {
        angle[j] = Angle(u[j] - centreU, v[j] - centreV);
    }
    // Vertices by ascending angle around the centroid, equal angles in index order: anticlockwise.
    std::array<size_t, 3> order{1, 2, 3};
    for (size_t pass = 0; pass < 2; ++pass) {
        for (size_t n = 0; n + 1 < 3 - pass; ++n) {
            if (angle[order[n + 1]] < angle[order[n]]) {
                std::swap(order[n], order[n + 1]);
            }
        }
    }
    for (size_t n = 0; n < 3; ++n) {
        const size_t start = order[n];
        const size_t end = order[(n + 1) % 3];
        if (!Angle_subtended_is_acw(u[end], v[end], u[start], v[start], u[0], v[0])) {
            return false;
        }
    }
    return true;
}

// Value at point 0 of the plane through the three vertices, whose values come in z[1] to z[3]; the
// result goes to z[0]. On a singular triangle z[0] stays as it was and message is set. A success
// does not clear message, so it must be empty on entry.
void Interpolate_patch(const Patch& u, const Patch& v, Patch& z, std::string& message) {
    std::array<double, 4> x{};
    std::array<double, 4> y{};
    std::array<double, 4> w{};
    for (size_t j = 0; j < 4; ++j) {
        x[j] = u[j];
        y[j] = v[j];
        w[j] = z[j];
    }
    double z0 = 0;
    // A query point on a vertex takes that vertex's value unchanged, with no rounding from the
    // plane equation and no need for a usable triangle.
    if (x[0] == x[1] && y[0] == y[1]) {
        z0 = w[1];
    } else if (x[0] == x[2] && y[0] == y[2]) {
        z0 = w[2];
    } else if (x[0] == x[3] && y[0] == y[3]) {
        z0 = w[3];
    } else {
        // Vertices that share one U or one V lie on a line and define no plane.
        if ((x[1] == x[2] && x[2] == x[3]) || (y[1] == y[2] && y[2] == y[3])) {
            message = SingularityMessage;
            return;
        }
        // Captures the coordinates by reference, so each call sees the vertex order left by the
        // swaps below.
        const auto determinant = [&] {
            return (x[2] - x[3]) * (y[1] - y[3]) - (x[1] - x[3]) * (y[2] - y[3]);
        };
        // Reorder the vertices until vertex 3 differs from vertex 1 in V and the plane's determinant is
        // usable; each swap is tested on the order the previous one left.
        const std::array<std::pair<size_t, size_t>, 3> swaps{{{1, 2}, {1, 3}, {2, 3}}};
        // The value w moves along with its coordinates, so each vertex keeps its own. Reordering
        // does not change the plane, only which differences serve as divisors.
        for (const auto& [first, second] : swaps) {
            if (y[1] - y[3] == 0 || determinant() == 0) {
                std::swap(x[first], x[second]);
                std::swap(y[first], y[second]);
                std::swap(w[first], w[second]);
            }
        }
        // Solves z = a*U + b*V + c. For vertices (0,0), (10,0), (0,10) with values 1, 2, 3 no swap
        // is needed: d = -100, a = 0.1, b = 0.2 and c = 1, so the point (5,5) gets 0.5 + 1 + 1 =
        // 2.5.
        const double d = determinant();
        const double a = platform::Divide((w[2] - w[3]) * (y[1] - y[3]) - (w[1] - w[3]) * (y[2] - y[3]), d);
        const double b = y[1] - y[3] == 0 ? 0 : (w[1] - w[3] - (x[1] - x[3]) * a) / (y[1] - y[3]);
        const double c = w[1] - a * x[1] - b * y[1];
        z0 = b * y[0] + a * x[0] + c;
    }
    z[0] = platform::ToSingle(z0);
}

// ---- Grid extension and export ----

float ExtendStepRRH = 0;
// The globals of this group hold the grid of the latest successful extension, whichever slot it
// was for. Extrapolate_map works from them, whereas the transfer and the export use the slot's own
// ExtensionGrid.
float ExtendStepFRH = 0;
float ExtendMaxRRH = 0;
float ExtendMaxFRH = 0;
int32_t ExtendNodeCount = 0;
int32_t ExtendTriangleCount = 0;

namespace {

// The grid values of one extension. Each slot keeps those of its own grid, so that an export, or a transfer,
// of a slot describes that slot's grid even after another slot was extended since.
struct ExtensionGrid {
    float StepRRH = 0;
    float StepFRH = 0;
    float MaxRRH = 0;
    float MaxFRH = 0;
    // Nodes and triangles are numbered from 1. With 4 RRH steps and 2 FRH steps there are 5 x 3 =
    // 15 nodes and 2 x 4 x 2 = 16 triangles.
    int32_t NodeCount = 0;
    int32_t TriangleCount = 0;
};
// Indexed directly by slot number. A slot not yet extended keeps zeros here, which the checks in
// the transfer and the export compare with its tables.
std::array<ExtensionGrid, NumDataSetSlots + 1> slotGrids;

ExtensionGrid& SlotGrid(int32_t slot) {
    DataSets(slot);  // raises 9 for a slot that does not exist
    return slotGrids[static_cast<size_t>(slot)];
}

// A whole number held in a floating value, rounded to the nearest (halves to even) as the runtime converts;
// one beyond the 32-bit range raises 6.
int32_t WholeNumber(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that a NaN, which fails both comparisons, also raises
    // instead of reaching the cast.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(rounded);
}

// Vertex j (1..3) of row t of the map's triangles.
int32_t Vertex(const MapInfo& map, int32_t t, int j) {
    return WholeNumber(map.Triangles(t, j));
}

// The patch of row t for the query point: U is RRH (the points' Y), V is FRH (X).
void FillPatch(const MapInfo& map, int32_t t, float frh, float rrh, Patch& u, Patch& v) {
    u[0] = rrh;
    v[0] = frh;
    for (int j = 1; j <= 3; ++j) {
        const MapPoint& point = map.Points(Vertex(map, t, j));
        u[static_cast<size_t>(j)] = point.Y;
        v[static_cast<size_t>(j)] = point.X;
    }
}

}  // namespace

// Tests the rows in ascending order, so the lowest-numbered triangle wins where several accept the
// point, as on a shared edge. Returns 0 for a point outside the mesh.
int32_t FirstContainingTriangle(const MapInfo& map, float frh, float rrh) {
    Patch u{};
    Patch v{};
    for (int32_t t = 1; t <= map.NumTriangles; ++t) {
        FillPatch(map, t, frh, rrh, u, v);
        if (In_patch(u, v)) {
            return t;
        }
    }
    return 0;
}

// A count beyond the table's rows leaves the grid unindexed, so the scan raises as it always has.
TriangleLocator::TriangleLocator(const MapInfo& map) : map_(map), grid_(map, map.NumTriangles) {}

// Runs In_patch only on the rows the grid proposes for the point, and falls back to the full scan
// when the grid cannot answer. The first accepted candidate is returned, so agreement with the
// full scan depends on the candidates coming in ascending row order.
int32_t TriangleLocator::FirstContaining(float frh, float rrh) const {
    std::span<const int32_t> rows;
    if (!grid_.Candidates(rrh, frh, rows)) {
        return FirstContainingTriangle(map_, frh, rrh);
    }
    Patch u{};
    Patch v{};
    u[0] = rrh;
    v[0] = frh;
    for (const int32_t t : rows) {
        const TriangleGrid::Row& row = grid_.At(t);
        // The grid's rows number vertices from 0, while a patch keeps element 0 for the query
        // point.
        for (size_t j = 0; j < 3; ++j) {
            u[j + 1] = row.u[j];
            v[j + 1] = row.v[j];
        }
        if (In_patch(u, v)) {
            return t;
        }
    }
    return 0;
}

namespace {

// Nearest whole number of steps in `extent` (halves to even); a zero step raises 11, a count beyond 32
// bits 6.
int32_t StepCount(float extent, float step) {
    // Divide is called only for the error it raises; the plain float division below would give
    // infinity or NaN instead.
    if (step == 0) {
        platform::Divide(extent, 0);
    }
    return WholeNumber(static_cast<double>(extent / step));
}

// Columns first, then rows (see Extrapolate_map); nA RRH steps, nB FRH steps.
void Extrapolate(Table2<float>& values, float stepRRH, float stepFRH, int32_t nA, int32_t nB) {
    // Nodes run along RRH first: position k of a column is node (column - 1) * perColumn + k. With
    // nA = 4, position 2 of column 3 is node 12.
    const int32_t perColumn = nA + 1;
    // Channel 1 serves as the marker of a filled node, so the values must start at zero, and a
    // node whose channel 1 is exactly 0 counts as unfilled in every channel.
    const auto filled = [&](int32_t node) { return values(1, node) != 0; };
    for (int32_t column = 1; column <= nB + 1; ++column) {
        const int32_t base = (column - 1) * perColumn;
        // Low-RRH end: the first filled pair; node + 1 may be the next column's first node.
        for (int32_t k = 1; k <= perColumn; ++k) {
            const int32_t node = base + k;
            // The adjacent pair nearest the end sets a straight line for each channel, and all
            // nodes beyond it are overwritten. With a step of 5 and values 10 and 12 at positions
            // 3 and 4, the slope is 0.4, so position 2 gets 8 and position 1 gets 6. A column
            // without such a pair is left for the row passes.
            if (filled(node) && filled(node + 1)) {
                for (int ch = 1; ch <= NumChannels; ++ch) {
                    const float slope = (values(ch, node + 1) - values(ch, node)) / stepRRH;
                    for (int32_t m = 1; m <= k - 1; ++m) {
                        values(ch, base + m) = values(ch, node) - static_cast<float>(k - m) * stepRRH * slope;
                    }
                }
                break;
            }
        }
    }
    // Scans down from the top of the column to the last filled pair and continues its line upward.
    // Gaps between filled nodes in the middle are not filled by either end's pass.
    for (int32_t column = 1; column <= nB + 1; ++column) {
        const int32_t base = (column - 1) * perColumn;
        // High-RRH end: node - 1 may be the previous column's last node (column 0 before the first).
        for (int32_t k = perColumn; k >= 1; --k) {
            const int32_t node = base + k;
            if (filled(node) && filled(node - 1)) {
                for (int ch = 1; ch <= NumChannels; ++ch) {
                    const float slope = (values(ch, node) - values(ch, node - 1)) / stepRRH;
                    for (int32_t m = k + 1; m <= perColumn; ++m) {
                        values(ch, base + m) = values(ch, node) + static_cast<float>(m - k) * stepRRH * slope;
                    }
                }
                break;
            }
        }
    }
    // The rows come after the columns so that they can build on values the columns have just
    // received; this is how corners with no measured neighbour get filled. q counts RRH steps from
    // 0, and neighbours along FRH are perColumn nodes apart.
    for (int32_t q = 0; q <= nA; ++q) {
        // Low-FRH end of the row.
        for (int32_t c = 0; c <= nB - 1; ++c) {
            const int32_t node = perColumn * c + q + 1;
            if (filled(node) && filled(node + perColumn)) {
                for (int ch = 1; ch <= NumChannels; ++ch) {
                    const float slope = (values(ch, node + perColumn) - values(ch, node)) / stepFRH;
                    for (int32_t m = 1; m <= c; ++m) {
                        values(ch, node - perColumn * m) =
                            values(ch, node) - static_cast<float>(m) * slope * stepFRH;
                    }
                }
                break;
            }
        }
    }
    for (int32_t q = 0; q <= nA; ++q) {
        // High-FRH end of the row.
        for (int32_t c = nB; c >= 1; --c) {
            const int32_t node = perColumn * c + q + 1;
            if (filled(node) && filled(node - perColumn)) {
                for (int ch = 1; ch <= NumChannels; ++ch) {
                    // This slope points back towards lower FRH, the reverse of the low end's, so
                    // subtracting it moves outward: 8 followed by 10 gives slope * stepFRH = -2
                    // and the next node 12.
                    const float slope = (values(ch, node - perColumn) - values(ch, node)) / stepFRH;
                    for (int32_t m = 1; m <= nB - c; ++m) {
                        values(ch, node + perColumn * m) =
                            values(ch, node) - static_cast<float>(m) * slope * stepFRH;
                    }
                }
                break;
            }
        }
    }
}

// The number at the start of one of the extend dialog's boxes, in mm; false when it is not greater than 0
// or beyond the 32-bit range.
bool BoxValue(int box, float& millimetres) {
    // The box holds a number in the display unit; dividing by its factor turns it into mm. With a
    // factor of 0.5, a typed 10 becomes 20 mm.
    const double typed = platform::LeadingNumber(MainWindow().ExtendText(box));
    const double value = platform::Divide(typed, DispUnit.Factor);
    // The negated comparison also refuses a NaN. The upper limit has to be tested before the cast
    // to float.
    if (!(value > 0) || value > std::numeric_limits<float>::max()) {
        return false;
    }
    millimetres = static_cast<float>(value);
    // Tested again after the cast, because a tiny positive double can round to 0 as a float and a
    // zero step would break the later divisions.
    return millimetres > 0;
}

// Rounded up to a whole number of steps.
float WholeSteps(float extent, float step) {
    // An extent of 103 with a step of 5 has the ratio 20.6 and becomes 21 x 5 = 105; an extent of
    // 100 stays as it is.
    const float ratio = extent / step;
    if (ratio - std::floor(ratio) > 0) {
        return (std::floor(ratio) + 1) * step;
    }
    return extent;
}

void Refuse(const std::string& text) {
    platform::MsgBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
}

// Box numbers as ExtendText expects them.
constexpr int FrhBox = 0;
constexpr int RrhBox = 1;
constexpr int StepBox = 2;

bool Extend(bool indexed) {
    platform::HourglassPointer hourglass;
    DataSet& dataSet = DataSets(CurrentDataset);
    ExtensionGrid grid;
    if (!BoxValue(StepBox, grid.StepRRH)) {
        Refuse("The ride height step must be a number greater than 0.");
        return false;
    }
    grid.StepFRH = grid.StepRRH;
    if (!BoxValue(RrhBox, grid.MaxRRH)) {
        Refuse("The maximum rear ride height must be a number greater than 0.");
        return false;
    }
    if (!BoxValue(FrhBox, grid.MaxFRH)) {
        Refuse("The maximum front ride height must be a number greater than 0.");
        return false;
    }
    grid.MaxRRH = WholeSteps(grid.MaxRRH, grid.StepRRH);
    grid.MaxFRH = WholeSteps(grid.MaxFRH, grid.StepFRH);
    // The counts come from 32-bit arithmetic, which can fail to describe a grid of steps near the 32-bit
    // range (a maximum rounded up to whole steps, or twice it, beyond that range); such a grid is not built.
    const std::string countsUnknown =
        "The extension grid's node and triangle counts cannot be worked out exactly from this step and these "
        "maxima. Choose a smaller step or smaller maxima.";
    if (!std::isfinite(grid.MaxRRH) || !std::isfinite(grid.MaxFRH)) {
        Refuse(countsUnknown);
        return false;
    }
    const double ratioRRH = grid.MaxRRH / grid.StepRRH;
    const double ratioFRH = grid.MaxFRH / grid.StepFRH;
    const double exactNodes = (std::nearbyint(ratioRRH) + 1) * (std::nearbyint(ratioFRH) + 1);
    if (!(exactNodes <= MaxExtendNodeCount)) {
        Refuse("The extension grid would have more than " + std::to_string(MaxExtendNodeCount) +
               " nodes. Choose a larger step or smaller maxima.");
        return false;
    }
    const int32_t nA = StepCount(grid.MaxRRH, grid.StepRRH);
    const int32_t nB = StepCount(grid.MaxFRH, grid.StepFRH);
    const double nodeCount = std::nearbyint((grid.MaxRRH / grid.StepRRH + 1.0f) * static_cast<float>(nB + 1));
    const double columns = std::nearbyint(nodeCount / (nA + 1) - 1);
    const double triangleCount = std::nearbyint(columns * (2.0f * grid.MaxRRH / grid.StepRRH));
    if (nodeCount != static_cast<double>(nA + 1) * (nB + 1) || triangleCount != 2.0 * nA * nB) {
        Refuse(countsUnknown);
        return false;
    }
    grid.NodeCount = (nA + 1) * (nB + 1);
    grid.TriangleCount = 2 * nA * nB;

    // Built apart and committed whole, so a failed extension leaves the dataset as it was.
    Table<MapPoint> nodes(0, grid.NodeCount);
    Table2<float> values(0, NumChannels, 0, grid.NodeCount + 1);
    Table2<float> triangles(0, grid.TriangleCount, 0, 3);
    for (int32_t i = 1; i <= grid.NodeCount; ++i) {
        nodes(i).X = static_cast<float>((i - 1) / (nA + 1)) * grid.StepFRH;
        nodes(i).Y = static_cast<float>((i - 1) % (nA + 1)) * grid.StepRRH;
    }
    for (int32_t r = 1; r <= nB; ++r) {
        for (int32_t c = 1; c <= nA; ++c) {
            const int32_t a = (nA + 1) * (r - 1) + c;
            const int32_t t = 2 * nA * (r - 1) + 2 * c - 1;
            triangles(t, 1) = static_cast<float>(a);
            triangles(t, 2) = static_cast<float>(a + 1);
            triangles(t, 3) = static_cast<float>(a + nA + 1);
            triangles(t + 1, 1) = static_cast<float>(a + 1);
            triangles(t + 1, 2) = static_cast<float>(a + nA + 2);
            triangles(t + 1, 3) = static_cast<float>(a + nA + 1);
        }
    }

    const MapInfo& map = dataSet.Map;
    std::optional<TriangleLocator> locator;
    if (indexed) {
        locator.emplace(map);
    }
    std::string message;
    Patch u{};
    Patch v{};
    Patch z{};
    for (int32_t i = 1; i <= grid.NodeCount; ++i) {
        const MapPoint node = nodes(i);
        const int32_t t =
            locator ? locator->FirstContaining(node.X, node.Y) : FirstContainingTriangle(map, node.X, node.Y);
        if (t == 0) {
            continue;  // outside the mesh: left to the extrapolation
        }
        FillPatch(map, t, node.X, node.Y, u, v);
        for (int ch = 1; ch <= NumChannels; ++ch) {
            z[0] = 0;
            for (int j = 1; j <= 3; ++j) {
                z[static_cast<size_t>(j)] = dataSet.Values(ch, Vertex(map, t, j));
            }
            Interpolate_patch(u, v, z, message);
            if (!message.empty()) {
                platform::MsgBox(std::string(InterpolationFailedMessage) + "\r\r" + message);
                return false;
            }
            values(ch, i) = z[0];
        }
    }
    Extrapolate(values, grid.StepRRH, grid.StepFRH, nA, nB);

    dataSet.ExtNodes = std::move(nodes);
    dataSet.ExtValues = std::move(values);
    dataSet.ExtTriangles = std::move(triangles);
    dataSet.Extended = true;
    dataSet.Modified = true;
    SlotGrid(CurrentDataset) = grid;
    ExtendStepRRH = grid.StepRRH;
    ExtendStepFRH = grid.StepFRH;
    ExtendMaxRRH = grid.MaxRRH;
    ExtendMaxFRH = grid.MaxFRH;
    ExtendNodeCount = grid.NodeCount;
    ExtendTriangleCount = grid.TriangleCount;
    return true;
}

}  // namespace

bool Extend_map() {
    return Extend(true);
}

// Same result path as Extend_map, but each node tests the map's triangles one by one through
// FirstContainingTriangle.
bool LiteralExtend_map() {
    return Extend(false);
}

// Repeats the extrapolation on the current dataset's ExtValues with the global steps and maxima,
// so the current slot should be the one extended last. Before any extension the steps are 0 and
// StepCount raises.
void Extrapolate_map() {
    const int32_t nA = StepCount(ExtendMaxRRH, ExtendStepRRH);
    const int32_t nB = StepCount(ExtendMaxFRH, ExtendStepFRH);
    if (nA < 0 || nB < 0) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    Extrapolate(DataSets(CurrentDataset).ExtValues, ExtendStepRRH, ExtendStepFRH, nA, nB);
}

// Puts the extension grid in place of the current dataset's own points, triangles and values. The
// Ext tables are copied rather than moved, so the extension can still be exported afterwards.
void TransferExtendedMap() {
    DataSet& dataSet = DataSets(CurrentDataset);
    const ExtensionGrid& grid = SlotGrid(CurrentDataset);
    // Only the tables of this slot's own extension are a grid (one never extended has none).
    if (dataSet.ExtNodes.UpperBound() != grid.NodeCount) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    Table<MapPoint> points(0, grid.NodeCount);
    for (int32_t i = 1; i <= grid.NodeCount; ++i) {
        points(i) = dataSet.ExtNodes(i);
    }
    Table2<double> triangles(0, grid.TriangleCount, 0, 3);
    for (int32_t t = 1; t <= grid.TriangleCount; ++t) {
        for (int j = 1; j <= 3; ++j) {
            triangles(t, j) = dataSet.ExtTriangles(t, j);
        }
    }
    // Only the channel rows are copied from the extension; any rows above NumChannels are sized
    // here but given no values.
    Table2<float> values(0, LastValueRow, 0, grid.NodeCount);
    for (int ch = 1; ch <= NumChannels; ++ch) {
        for (int32_t i = 1; i <= grid.NodeCount; ++i) {
            values(ch, i) = dataSet.ExtValues(ch, i);
        }
    }
    MapInfo& map = dataSet.Map;
    map.NumPoints = grid.NodeCount;
    map.Points = std::move(points);
    map.NumTriangles = grid.TriangleCount;
    // The edge table is only sized for the new triangles; no links are worked out here.
    map.EdgeLinks.ReDim(0, grid.TriangleCount, 0, 3);
    map.Triangles = std::move(triangles);
    dataSet.Values = std::move(values);
}

void TransferOldData() {
    MainWindow().SetStatusText("status", "Transferring old data...");
    DataSet& dataSet = DataSets(CurrentDataset);
    const auto& isolines = dataSet.Contours.Isolines;
    const int u1 = isolines.UpperBound(1);
    const int u2 = isolines.UpperBound(2);
    const int u4 = isolines.UpperBound(4);
    // Elements never written read as empty, so only the stored ones of triangles, levels, sides and channels
    // from 1 need copying; a table without side 3 fails as reading it at every index would.
    SegmentTable oldIsolines;
    oldIsolines.ReDim({u1, u2, 3, u4});
    if (u1 >= 1 && u2 >= 1 && u4 >= 1 && isolines.UpperBound(3) < 3) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    isolines.ForEachStored([&](int t, int k, int s, int c, const IsoSegment& segment) {
        if (t >= 1 && k >= 1 && s >= 1 && s <= 3 && c >= 1 && !(segment == IsoSegment{})) {
            oldIsolines.Set(t, k, s, c, segment);
        }
    });
    const auto& perimeter = dataSet.Map.PerimeterValues;
    SparseTable4<Variant> oldPerimeter;
    const int positions = 3 * u1;
    oldPerimeter.ReDim({u4, positions, u2, 2});
    // The same for the perimeter crossings of channels 1 To u4, positions 1 To 3 u1 and levels 1 To u2.
    if (u4 >= 1 && positions >= 1 && u2 >= 1 &&
        (perimeter.UpperBound(1) < u4 || perimeter.UpperBound(2) < positions ||
         perimeter.UpperBound(3) < u2 || perimeter.UpperBound(4) < 2)) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    perimeter.ForEachStored([&](int c, int pos, int k, int coordinate, const Variant& value) {
        if (c >= 1 && c <= u4 && pos >= 1 && pos <= positions && k >= 1 && k <= u2 && coordinate >= 1 &&
            coordinate <= 2 && !value.IsEmpty()) {
            oldPerimeter.Set(c, pos, k, coordinate, value);
        }
    });
    dataSet.Contours.OldIsolines = std::move(oldIsolines);
    dataSet.Map.OldPerimeterValues = std::move(oldPerimeter);
}

namespace {

// floor(v x 1000) / 1000 in 32-bit arithmetic, as the export writes extents and segments; a product beyond
// the 32-bit range raises 6.
float Trunc3(float value) {
    // The floor goes downward for negative values as well: 12.3456 becomes 12.345, but -1.2345
    // becomes -1.235.
    const float scaled = platform::ToSingle(static_cast<double>(value) * 1000);
    return std::floor(scaled) / 1000.0f;
}
// The same in 64-bit arithmetic, for the perimeter crossings.
double Trunc3(double value) {
    return std::floor(value * 1000) / 1000;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

constexpr const char* LineEnd = "\r\n";

std::string ExtendedFileText(const DataSet& dataSet, const ExtensionGrid& grid) {
    const SourceDataInfo& source = dataSet.Source;
    std::string out;
    const auto line = [&](const std::string& text) { out += text + LineEnd; };
    line(Quoted("EXTENDED 1.2"));
    line(Quoted(source.Description));
    line(Quoted("FW DATA"));
    for (const float value : {source.FWRefAngle, source.FWdczf, source.FWdczr, source.FWdcx}) {
        line(platform::NumberText(value));
    }
    line(Quoted("MAP DATA"));
    for (const float value : {grid.StepRRH, grid.StepFRH, grid.MaxRRH, grid.MaxFRH}) {
        line(platform::NumberText(Trunc3(value)));
    }
    // The grid's tables must be the ones its values describe (a slot marked extended by other means is not).
    if (dataSet.ExtValues.UpperBound(2) != grid.NodeCount + 1) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    line(Quoted("AERO DATA"));
    for (int32_t i = 1; i <= grid.NodeCount; ++i) {
        line(Quoted(platform::PatternText(dataSet.ExtValues(1, i), ".000")) + "," +
             Quoted(platform::PatternText(dataSet.ExtValues(2, i), ".000")) + "," +
             Quoted(platform::PatternText(dataSet.ExtValues(3, i), ".0")));
    }
    const auto& isolines = dataSet.Contours.OldIsolines;
    const int u1 = isolines.UpperBound(1);
    const int u2 = isolines.UpperBound(2);
    const int u4 = isolines.UpperBound(4);
    line(Quoted("DATA BOUNDS"));
    line(std::to_string(u1) + "," + std::to_string(u2) + ",3," + std::to_string(u4));
    line(Quoted("MIN, STEP ISO VALUES"));
    for (int c = 1; c <= u4; ++c) {
        line(platform::NumberText(Channels(c).Min) + "," + platform::NumberText(Channels(c).Step));
    }
    line(Quoted("CONTOUR LINE DATA"));
    const auto segmentLines = [&](int t, int k, int s, int c, const IsoSegment& segment) {
        // Empty segments, and those that start within 0.001 of the axis, are left out.
        if (!(Trunc3(segment.X1) > 0)) {
            return;
        }
        line(std::to_string(t) + "," + std::to_string(k) + "," + std::to_string(s) + "," + std::to_string(c));
        line(platform::NumberText(Trunc3(segment.X1)) + "," + platform::NumberText(Trunc3(segment.Y1)) + "," +
             platform::NumberText(Trunc3(segment.X2)) + "," + platform::NumberText(Trunc3(segment.Y2)));
    };
    if (isolines.UpperBound(3) >= 3) {
        // The stored segments of triangles, levels, sides 1 To 3 and channels from 1, in the order of the
        // loops below: a segment never stored is empty and left out.
        isolines.ForEachStored([&](int t, int k, int s, int c, const IsoSegment& segment) {
            if (t >= 1 && k >= 1 && s >= 1 && s <= 3 && c >= 1) {
                segmentLines(t, k, s, c, segment);
            }
        });
    } else {
        for (int t = 1; t <= u1; ++t) {
            for (int k = 1; k <= u2; ++k) {
                for (int s = 1; s <= 3; ++s) {
                    for (int c = 1; c <= u4; ++c) {
                        segmentLines(t, k, s, c, isolines.Get(t, k, s, c));
                    }
                }
            }
        }
    }
    line(Quoted("PERIMETER VALUES"));
    const auto& perimeter = dataSet.Map.OldPerimeterValues;
    const int positions = perimeter.UpperBound(2);
    for (int c = 1; c <= u4; ++c) {
        for (int pos = 1; pos <= positions; ++pos) {
            for (int k = 1; k <= u2; ++k) {
                // Crossings marked -1 (none) and elements never computed are left out.
                const double frh = Trunc3(perimeter.Get(c, pos, k, 1).ToDouble());
                if (!(frh > 0)) {
                    continue;
                }
                const double rrh = Trunc3(perimeter.Get(c, pos, k, 2).ToDouble());
                line(std::to_string(c) + "," + std::to_string(pos) + "," + std::to_string(k));
                line(platform::NumberText(frh) + "," + platform::NumberText(rrh));
            }
        }
    }
    return out;
}

// The text goes to a new file beside the old one, which it replaces only once written whole.
void WriteWholeFile(const std::string& filePath, const std::string& text) {
    namespace fs = std::filesystem;
    // Mode "x" makes fopen fail if the name already exists, so a file left by someone else is not
    // overwritten; the names .tmp0 to .tmp99 are tried in turn. Mode "b" keeps the line ends as
    // they were composed.
    std::string temporaryPath;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
        temporaryPath = filePath + ".tmp" + std::to_string(attempt);
        file = std::fopen(temporaryPath.c_str(), "wbx");
        // Only a name already taken is worth another attempt; for any other reason the next name
        // would fail too.
        if (file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file == nullptr) {
        // Reads errno as the last fopen left it, so no other call may come between.
        platform::Raise(errno == ENOENT ? platform::ErrorNumber::PathNotFound
                                        : platform::ErrorNumber::PathFileAccessError);
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    std::error_code ignored;
    // Closing flushes the buffer, so a full disk may show up only here. fclose stands first in the
    // condition so that the file is closed even after a short write, which has to happen before it
    // is removed.
    if (std::fclose(file) != 0 || !written) {
        fs::remove(temporaryPath, ignored);
        platform::Raise(57);
    }
    // Carries an existing file's permissions over to its replacement. A failure here is ignored,
    // as the content matters more than the mode.
    const fs::file_status old = fs::status(filePath, ignored);
    if (fs::is_regular_file(old)) {
        fs::permissions(temporaryPath, old.permissions(), ignored);
    }
    std::error_code renamed;
    // The temporary file lies in the same folder, so the rename replaces the old file without
    // copying. If it fails, the old file is still there and only the temporary one is removed.
    fs::rename(temporaryPath, filePath, renamed);
    if (renamed) {
        fs::remove(temporaryPath, ignored);
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
}

}  // namespace

bool WriteExtendedFile(const std::string& filePath) {
    try {
        const DataSet& dataSet = DataSets(CurrentDataset);
        if (!dataSet.Extended) {
            return false;
        }
        platform::HourglassPointer hourglass;
        WriteWholeFile(filePath, ExtendedFileText(dataSet, SlotGrid(CurrentDataset)));
        return true;
    } catch (const std::exception& error) {
        platform::MsgBox("Error saving file. Error was " + platform::ErrorDescription(error),
                         platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
        return false;
    }
}

}  // namespace EXTEND
