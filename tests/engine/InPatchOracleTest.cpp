// The triangle test of the point location against its step-by-step angle procedure: the same answer, and
// the same error where the procedure raises, over every small lattice configuration and millions of random
// triangles and points (inside, outside, on and next to edges, at and next to vertices, thin and flat
// triangles, near-upright edges where the angles are coarsest, tiny and huge coordinates).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "engine/EXTEND.h"
#include "platform/Error.h"

namespace {

using EXTEND::Patch;

// An answer of a triangle test: inside or not, or the number of the error it raised.
struct Answer {
    bool inside = false;
    int error = 0;
    bool operator==(const Answer&) const = default;
};

template <class Test>
Answer AnswerOf(Test test, const Patch& u, const Patch& v) {
    Answer answer;
    try {
        answer.inside = test(u, v);
    } catch (const platform::Error& error) {
        answer.error = error.number;
    }
    return answer;
}

std::string Describe(const Patch& u, const Patch& v) {
    std::ostringstream text;
    text.precision(9);
    text << "point (" << u[0] << ", " << v[0] << ") triangle";
    for (size_t j = 1; j <= 3; ++j) {
        text << " (" << u[j] << ", " << v[j] << ")";
    }
    return text.str();
}

// Compares one case and keeps the tally; the first few disagreements are reported in full.
class Oracle {
  public:
    void Check(const Patch& u, const Patch& v) {
        ++cases_;
        const Answer literal = AnswerOf(EXTEND::In_patch_by_angles, u, v);
        const Answer fast = AnswerOf(EXTEND::In_patch, u, v);
        if (literal.error == 0) {
            ++counted_;
            // Settled without the angles: past the box and vertex tests, by the clear verdict.
            bool inBox = true;
            for (const auto& axis : {u, v}) {
                const float lowest = std::min({axis[1], axis[2], axis[3]});
                const float highest = std::max({axis[1], axis[2], axis[3]});
                inBox = inBox && axis[0] >= lowest && axis[0] <= highest;
            }
            if (inBox && EXTEND::InPatchClearVerdict(u, v) != 0) {
                ++settled_;
            }
        }
        if (!(fast == literal)) {
            if (++disagreements_ <= 10) {
                ADD_FAILURE() << Describe(u, v) << ": angles say " << literal.inside << " (error "
                              << literal.error << "), In_patch " << fast.inside << " (error " << fast.error
                              << ")";
            }
        }
    }
    long cases() const { return cases_; }
    long disagreements() const { return disagreements_; }
    // The share of the cases that raise nothing whose answer the clear verdict gave.
    double SettledShare() const { return counted_ == 0 ? 0 : static_cast<double>(settled_) / counted_; }

  private:
    long cases_ = 0;
    long counted_ = 0;
    long settled_ = 0;
    long disagreements_ = 0;
};

// Every triangle and point with corners on the 5 x 5 lattice, which holds points on edges, at vertices,
// collinear and coincident vertices; `scale` and `offset` place the lattice (a scale that is no power of two
// makes the arithmetic inexact).
void CheckLattice(Oracle& oracle, float scale, float offset) {
    constexpr int Side = 5;
    std::array<float, Side> at{};
    for (int k = 0; k < Side; ++k) {
        at[static_cast<size_t>(k)] = offset + scale * static_cast<float>(k);
    }
    Patch u{};
    Patch v{};
    for (int code = 0; code < Side * Side * Side * Side * Side * Side * Side * Side; ++code) {
        int rest = code;
        for (size_t j = 0; j < 4; ++j) {
            u[j] = at[static_cast<size_t>(rest % Side)];
            rest /= Side;
            v[j] = at[static_cast<size_t>(rest % Side)];
            rest /= Side;
        }
        oracle.Check(u, v);
    }
}

TEST(InPatchOracle, AgreesOnEveryLatticeTriangleAndPoint) {
    Oracle oracle;
    CheckLattice(oracle, 1, 0);
    CheckLattice(oracle, 0.1f, 20);
    CheckLattice(oracle, 3e-41f, 0);  // below the smallest normal single
    EXPECT_EQ(oracle.disagreements(), 0) << "of " << oracle.cases();
}

// Random triangles of one size and place, and query points of every kind around them.
class RandomCases {
  public:
    RandomCases(uint32_t seed, double size, double offset) : generator_(seed), size_(size), offset_(offset) {}

    void Run(Oracle& oracle, int triangles) {
        for (int t = 0; t < triangles; ++t) {
            Patch u{};
            Patch v{};
            MakeTriangle(u, v);
            for (int q = 0; q < 12; ++q) {
                PlacePoint(u, v, q);
                oracle.Check(u, v);
            }
        }
    }

  private:
    float Coordinate() { return static_cast<float>(offset_ + size_ * unit_(generator_)); }

    void MakeTriangle(Patch& u, Patch& v) {
        for (size_t j = 1; j <= 3; ++j) {
            u[j] = Coordinate();
            v[j] = Coordinate();
        }
        switch (generator_() % 8) {
            case 0: {  // thin: vertex 3 just off the line through 1 and 2
                const double t = unit_(generator_);
                const double off = std::pow(10.0, -8 * unit_(generator_)) * (unit_(generator_) - 0.5);
                u[3] = static_cast<float>(u[1] + t * (u[2] - u[1]) - off * (v[2] - v[1]));
                v[3] = static_cast<float>(v[1] + t * (v[2] - v[1]) + off * (u[2] - u[1]));
                break;
            }
            case 1:  // an edge within a few units in the last place of upright or level
                if (generator_() % 2 == 0) {
                    u[2] = Nudged(u[1], static_cast<int>(generator_() % 7) - 3);
                } else {
                    v[2] = Nudged(v[1], static_cast<int>(generator_() % 7) - 3);
                }
                break;
            case 2:  // two vertices on one spot, or all three on one line through the middle one
                if (generator_() % 2 == 0) {
                    u[2] = u[1];
                    v[2] = v[1];
                } else {
                    u[3] = static_cast<float>((static_cast<double>(u[1]) + u[2]) / 2);
                    v[3] = static_cast<float>((static_cast<double>(v[1]) + v[2]) / 2);
                }
                break;
            default:
                break;
        }
    }

    static float Nudged(float x, int units) {
        for (; units > 0; --units) {
            x = std::nextafter(x, std::numeric_limits<float>::infinity());
        }
        for (; units < 0; ++units) {
            x = std::nextafter(x, -std::numeric_limits<float>::infinity());
        }
        return x;
    }

    void PlacePoint(Patch& u, Patch& v, int kind) {
        const auto a = static_cast<size_t>(1 + generator_() % 3);
        const size_t b = a % 3 + 1;
        const double t = unit_(generator_);
        const double eu = static_cast<double>(u[b]) - u[a];
        const double ev = static_cast<double>(v[b]) - v[a];
        switch (kind % 6) {
            case 0: {  // anywhere in the box
                const float lowU = std::min({u[1], u[2], u[3]}), highU = std::max({u[1], u[2], u[3]});
                const float lowV = std::min({v[1], v[2], v[3]}), highV = std::max({v[1], v[2], v[3]});
                u[0] = static_cast<float>(lowU + t * (static_cast<double>(highU) - lowU));
                v[0] = static_cast<float>(lowV + unit_(generator_) * (static_cast<double>(highV) - lowV));
                break;
            }
            case 1:  // on an edge, as near as single precision gets
                u[0] = static_cast<float>(u[a] + t * eu);
                v[0] = static_cast<float>(v[a] + t * ev);
                break;
            case 2:
            case 3: {  // beside an edge, at a turn of 1e-7 to 1e-1 radians seen from its start, either side
                const double turn = std::pow(10.0, -7 + 6 * unit_(generator_)) * (kind % 2 == 0 ? 1 : -1);
                const double along = 0.05 + 0.95 * t;
                u[0] = static_cast<float>(u[a] + along * (eu - turn * ev));
                v[0] = static_cast<float>(v[a] + along * (ev + turn * eu));
                break;
            }
            case 4:  // at a vertex
                u[0] = u[a];
                v[0] = v[a];
                break;
            default:  // a few units in the last place from a vertex
                u[0] = Nudged(u[a], static_cast<int>(generator_() % 5) - 2);
                v[0] = Nudged(v[a], static_cast<int>(generator_() % 5) - 2);
                break;
        }
    }

    std::mt19937 generator_;
    std::uniform_real_distribution<double> unit_{0, 1};
    double size_;
    double offset_;
};

TEST(InPatchOracle, AgreesOnRandomTrianglesOfEverySizeAndPlace) {
    const struct {
        double size, offset;
        int triangles;
    } scales[] = {
        {130, 20, 50000},                                                  // ride heights, mm
        {1, 0, 25000},        {1e-3, 0, 15000},     {1, -0.5, 15000},      // about the origin
        {1e-2, 1e6, 15000},   {60, 1e4, 15000},                            // far from the origin
        {1e-30, 0, 10000},    {1e-42, 0, 10000},                           // tiny, the last below normal
        {1e20, -5e19, 10000}, {2e30, -1e30, 10000}, {1e38, -5e37, 10000},  // huge, beyond the limit
    };
    Oracle oracle;
    uint32_t seed = 1;
    for (const auto& scale : scales) {
        RandomCases(seed++, scale.size, scale.offset).Run(oracle, scale.triangles);
    }
    EXPECT_EQ(oracle.disagreements(), 0) << "of " << oracle.cases();
    EXPECT_GT(oracle.cases(), 2000000);
    // Most cases lie on or next to edges and vertices, or in triangles left to the angles, by design; the
    // points anywhere in the boxes of ordinary triangles are settled without them, so that the agreement
    // is that of the clear verdict too.
    EXPECT_GT(oracle.SettledShare(), 0.15);
}

// Points at turns just past the margin the clear verdict keeps, from edges that point every way, the
// steepest included: where the angles' rounding is largest relative to the turn.
TEST(InPatchOracle, AgreesJustPastTheMarginFromEdgesOfEveryDirection) {
    std::mt19937 generator(99);
    std::uniform_real_distribution<double> unit(0, 1);
    Oracle oracle;
    for (int k = 0; k < 200000; ++k) {
        // Edge 1 -> 2 at a direction near a quarter turn step, vertex 3 well to one side.
        const double direction = (generator() % 4) * 1.5707963267948966 +
                                 std::pow(10.0, -7 + 6 * unit(generator)) * (unit(generator) < 0.5 ? -1 : 1) +
                                 (k % 5 == 0 ? 6.283185307179586 * unit(generator) : 0);
        const double length = 1 + 100 * unit(generator);
        const double u1 = 20 + 100 * unit(generator), v1 = 10 + 60 * unit(generator);
        const double eu = length * std::cos(direction), ev = length * std::sin(direction);
        const double side = unit(generator) < 0.5 ? 1 : -1;
        Patch u{0, static_cast<float>(u1), static_cast<float>(u1 + eu),
                static_cast<float>(u1 + 0.5 * eu - side * 0.7 * ev)};
        Patch v{0, static_cast<float>(v1), static_cast<float>(v1 + ev),
                static_cast<float>(v1 + 0.5 * ev + side * 0.7 * eu)};
        // Turns around the margin of 1e-3 radians, seen from vertex 1, to the inner and the outer side.
        const double turn = 1e-3 * (0.5 + 2 * unit(generator)) * (unit(generator) < 0.5 ? -1 : 1);
        const double along = 0.05 + 0.9 * unit(generator);
        u[0] = static_cast<float>(u1 + along * (eu - turn * ev));
        v[0] = static_cast<float>(v1 + along * (ev + turn * eu));
        oracle.Check(u, v);
    }
    EXPECT_EQ(oracle.disagreements(), 0) << "of " << oracle.cases();
}

}  // namespace
