// Writes the reference file of the stream's 3-D table self-test, with the stream itself: a lateral-force
// table of slip angle (rows) by vertical force (columns) by camber (pages), its counts and a shape-factor
// table. Row 0 holds the vertical forces in N, column 0 the slip angles in degrees.
//
// Usage: MakeSelfTestReference <file>

#include <cmath>
#include <iostream>

#include "library/CFileStream.h"
#include "platform/Error.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeSelfTestReference <file>\n";
        return 2;
    }
    using vxUtilities21::CFileStream;
    constexpr int lastSlip = 6;
    constexpr int lastForce = 4;
    constexpr int lastCamber = 3;

    vxUtilities21::Table3<double> lateralForce(lastSlip, lastForce, lastCamber);
    for (int camber = 1; camber <= lastCamber; ++camber) {
        for (int force = 1; force <= lastForce; ++force) {
            lateralForce(0, force, camber) = 1000.0 * force;
        }
        for (int slip = 1; slip <= lastSlip; ++slip) {
            const double angle = 2.0 * (slip - 1);
            lateralForce(slip, 0, camber) = angle;
            for (int force = 1; force <= lastForce; ++force) {
                // A plain magic-formula curve, rounded to 0.01 N so every cell has a short, exact text.
                const double load = 1000.0 * force;
                const double peak = 1.1 * load * (1.0 - 0.03 * (camber - 1));
                const double value = peak * std::sin(1.4 * std::atan(0.18 * angle));
                lateralForce(slip, force, camber) = std::round(value * 100.0) / 100.0;
            }
        }
    }
    platform::Table2<double> shapeFactor(0, 2, 0, 3);
    const double shape[3][4] = {{1.4, 0.18, -0.5, 1.1}, {1.35, 0.2, -0.45, 1.05}, {1.3, 0.22, -0.4, 0.0}};
    for (int row = 0; row <= 2; ++row) {
        for (int column = 0; column <= 3; ++column) {
            shapeFactor(row, column) = shape[row][column];
        }
    }

    CFileStream stream;
    stream.Initialise("TYRE DATA 2.1");
    bool written = stream.AddTable2d("SHAPE FACTOR DATA", shapeFactor);
    stream.AddField("SLIP ANGLE DATA COUNT", platform::Variant(lastSlip));
    stream.AddField("VERTICAL FORCE DATA COUNT", platform::Variant(lastForce));
    stream.AddField("CAMBER DATA COUNT", platform::Variant(lastCamber));
    written = stream.AddTable3d("LATERAL FORCE DATA", lateralForce) && written;
    try {
        written = stream.FileWrite(argv[1], false) && written;
    } catch (const platform::Error& error) {
        std::cerr << error.description << '\n';
        return 1;
    }
    return written ? 0 : 1;
}
