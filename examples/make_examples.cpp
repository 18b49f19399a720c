// Writes the example datasets of this folder: two aero maps as ".ctr" files, written by the program's own
// writer, a small map in the old ".dat" layout and a ride-height slice across the maps (".rht").
//
//   make_examples <folder>
//
// The maps are made up: smooth force coefficients of a plausible ground-effect car over FRH 10-70 mm and
// RRH 20-140 mm. Downforce grows as the front comes down and with rake, drag grows with rake, the balance
// moves forward with the rear ride height.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/Data.h"
#include "platform/NumberText.h"

namespace {

struct Coefficients {
    double downforce;
    double drag;
    double percentFront;
};

Coefficients AeroAt(double frh, double rrh) {
    const double rake = rrh - frh;
    Coefficients c{};
    c.downforce = 4.1 - 0.018 * (frh - 10.0) + 0.0065 * rake - 0.00002 * (rake - 60.0) * (rake - 60.0) -
                  0.00012 * (frh - 35.0) * (frh - 35.0);
    c.drag = 1.02 + 0.0021 * rake - 0.0009 * (frh - 10.0) + 0.000006 * (rrh - 80.0) * (rrh - 80.0);
    c.percentFront = 45.0 - 0.11 * (frh - 40.0) + 0.045 * (rrh - 80.0);
    return c;
}

// A small fixed generator, so the scattered map is the same at every run.
class Scatter {
public:
    double Next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<double>((state_ >> 8) & 0xFFFFu) / 65536.0;
    }

private:
    uint32_t state_ = 20261219u;
};

double Round(double value, double step) { return std::round(value / step) * step; }

void SetDefaultContours(DataSet& dataSet, const float mins[7], const float maxs[7], const float steps[7]) {
    for (int c = 1; c <= NumChannels; ++c) {
        dataSet.Contours.ContourValue(c).Min = mins[c - 1];
        dataSet.Contours.ContourValue(c).Max = maxs[c - 1];
        dataSet.Contours.ContourValue(c).Step = steps[c - 1];
    }
}

void FillPoint(DataSet& dataSet, int p, double rawFrh, double rawRrh, const Coefficients& c, double forceScale) {
    auto& raw = dataSet.Source.RawData;
    raw(FrontRideHeightRow, p) = Variant(rawFrh);
    raw(RearRideHeightRow, p) = Variant(rawRrh);
    raw(TotalDownforce, p) = Variant(Round(c.downforce * forceScale, 0.001));
    raw(Drag, p) = Variant(Round(c.drag * forceScale, 0.001));
    raw(PercentFront, p) = Variant(Round(c.percentFront, 0.01));
}

// 48 points scattered over the map's area, coefficients as measured (conversions 1).
DataSet ScatteredMap() {
    DataSet dataSet;
    const int points = 48;
    dataSet.Source.NumPoints = points;
    dataSet.Source.RawData.ReDim(0, LastValueRow, 0, points);
    dataSet.Source.Description =
        "Example map: rig run 12, baseline floor\r\nScattered ride-height points, coefficients at 67 m/s";
    dataSet.Source.DispConversion = 1;
    dataSet.Source.ForceConversion = 1;
    dataSet.Source.TriangulationFactor = 0.1f;
    dataSet.Source.FWRefAngle = 12;
    dataSet.Source.FWdczf = 0.045f;
    dataSet.Source.FWdczr = -0.012f;
    dataSet.Source.FWdcx = 0.0085f;
    Scatter scatter;
    // The four corners first, so the map covers the whole area, then points spread over it.
    const double corners[4][2] = {{10, 20}, {70, 20}, {10, 140}, {70, 140}};
    for (int p = 1; p <= points; ++p) {
        double frh = 0;
        double rrh = 0;
        if (p <= 4) {
            frh = corners[p - 1][0];
            rrh = corners[p - 1][1];
        } else {
            frh = Round(10.0 + 60.0 * scatter.Next(), 0.1);
            rrh = Round(20.0 + 120.0 * scatter.Next(), 0.1);
        }
        FillPoint(dataSet, p, frh, rrh, AeroAt(frh, rrh), 1.0);
    }
    const float mins[7] = {2.0f, 0.8f, 38, 1.5f, 0.8f, 1.0f, 0.8f};
    const float maxs[7] = {5.0f, 1.6f, 52, 4.5f, 2.6f, 3.0f, 2.8f};
    const float steps[7] = {0.2f, 0.05f, 1, 0.2f, 0.1f, 0.1f, 0.1f};
    SetDefaultContours(dataSet, mins, maxs, steps);
    return dataSet;
}

// A 7 x 7 grid, FRH 10-70 mm by 10, RRH 20-140 mm by 20, as a rig logs it: ride heights in inches and
// forces in kg at 67 m/s with 1 m^2 (1 kg = 1 / 280.2 of a coefficient at 1.225 kg/m^3).
DataSet GridMap() {
    const double kgPerCoefficient = 0.5 * 1.225 * 67.0 * 67.0 / 9.80665;
    DataSet dataSet;
    const int points = 49;
    dataSet.Source.NumPoints = points;
    dataSet.Source.RawData.ReDim(0, LastValueRow, 0, points);
    dataSet.Source.Description = "Example map: rig run 14, high-rake floor\r\nRegular grid, inches and kg at 67 m/s";
    dataSet.Source.DispConversion = static_cast<float>(1.0 / 25.4);
    dataSet.Source.ForceConversion = static_cast<float>(kgPerCoefficient);
    dataSet.Source.TriangulationFactor = 0.1f;
    int p = 0;
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            const double frh = 10.0 + 10.0 * i;
            const double rrh = 20.0 + 20.0 * j;
            Coefficients c = AeroAt(frh, rrh);
            c.downforce += 0.15;  // the high-rake floor gives a little more
            c.drag += 0.03;
            FillPoint(dataSet, ++p, Round(frh / 25.4, 0.0001), Round(rrh / 25.4, 0.0001), c, kgPerCoefficient);
        }
    }
    const float mins[7] = {2.0f, 0.8f, 38, 1.5f, 0.8f, 1.0f, 0.8f};
    const float maxs[7] = {5.0f, 1.6f, 52, 4.5f, 2.6f, 3.0f, 2.8f};
    const float steps[7] = {0.2f, 0.05f, 1, 0.2f, 0.1f, 0.1f, 0.1f};
    SetDefaultContours(dataSet, mins, maxs, steps);
    return dataSet;
}

// A 3 x 3 map in the old layout, with its triangle list and front-wing block.
std::string OldDatFile() {
    using platform::NumberText;
    const double frh[9] = {20, 20, 20, 40, 40, 40, 60, 60, 60};
    const double rrh[9] = {40, 80, 120, 40, 80, 120, 40, 80, 120};
    std::string text = "\"VERSION\",\"DATA1\"\r\n\"TITLE\",\"Old rig map\"\r\n\"POINTS\",9\r\n\"POINT DATA\"\r\n";
    for (int p = 0; p < 9; ++p) {
        text += std::to_string(p + 1) + "," + NumberText(frh[p]) + "," + NumberText(rrh[p]) + "\r\n";
    }
    text += "\"TRIANGLES\",8\r\n\"TRIANGLE DATA\"\r\n";
    const int triangles[8][3] = {{1, 4, 2}, {2, 4, 5}, {2, 5, 3}, {3, 5, 6},
                                 {4, 7, 5}, {5, 7, 8}, {5, 8, 6}, {6, 8, 9}};
    for (int t = 0; t < 8; ++t) {
        text += std::to_string(t + 1) + "," + std::to_string(triangles[t][0]) + "," +
                std::to_string(triangles[t][1]) + "," + std::to_string(triangles[t][2]) + "\r\n";
    }
    text += "\"CHANNELS\",4\r\n\"DESCRIPTION\",\"Old rig map, 3 x 3 points, coefficients\"\r\n\"VALUES\"\r\n";
    const char* labels[3] = {"\"DOWNFORCE\"", "\"DRAG\"", "\"PERCENT FRONT\""};
    for (int row = 0; row < 3; ++row) {
        text += std::string(labels[row]) + "\r\n";
        for (int p = 0; p < 9; ++p) {
            const Coefficients c = AeroAt(frh[p], rrh[p]);
            const double value = row == 0 ? c.downforce : row == 1 ? c.drag : c.percentFront;
            text += std::to_string(p + 1) + "," + NumberText(Round(value, 0.001)) + "\r\n";
        }
    }
    text += "\"CONTOURS\"\r\n";
    text += "\"DOWNFORCE\",2,5,0.2\r\n\"DRAG\",0.8,1.6,0.05\r\n\"PERCENT FRONT\",38,52,1\r\n\"L/D\",1.5,4.5,0.2\r\n";
    text += "\"FRONT WING\",12,0.045,-0.012,0.0085\r\n";
    return text;
}

// A ride-height slice of one straight, as a car logs it: speed (m/s), FRH and RRH (mm), one point a line.
// The car pulls out of a corner at 25 m/s, runs up to 78 m/s and brakes for the next corner; the ride
// heights come down with the aerodynamic load, the rear more than the front, and the front dives under
// braking. Every point lies inside both example maps.
std::string LapSlice() {
    using platform::NumberText;
    std::string text = "Rideheight 1.1\r\nSpeed (m/s), FRH (mm), RRH (mm)\r\n";
    std::string rows;
    int count = 0;
    const auto add = [&](double speed, double frh, double rrh) {
        rows += NumberText(Round(speed, 0.1)) + "," + NumberText(Round(frh, 0.1)) + "," +
                NumberText(Round(rrh, 0.1)) + "\r\n";
        ++count;
    };
    const double load = 1.0 / (78.0 * 78.0);
    for (int i = 0; i <= 30; ++i) {  // acceleration
        const double speed = 25.0 + 53.0 * (1.0 - std::pow(1.0 - i / 30.0, 1.6));
        const double q = speed * speed * load;
        add(speed, 44.0 - 22.0 * q, 112.0 - 62.0 * q);
    }
    for (int i = 1; i <= 10; ++i) {  // braking: the front dives
        const double speed = 78.0 - 5.0 * i;
        const double q = speed * speed * load;
        add(speed, 44.0 - 22.0 * q - 3.0, 112.0 - 62.0 * q + 6.0);
    }
    return text + std::to_string(count) + "\r\n" + rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_examples <folder>\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        if (!Data::WriteDataSet(folder + "Baseline.ctr", ScatteredMap()) ||
            !Data::WriteDataSet(folder + "HighRake.ctr", GridMap())) {
            return 1;
        }
        std::ofstream(folder + "OldRig.dat", std::ios::binary) << OldDatFile();
        std::ofstream(folder + "Lap.rht", std::ios::binary) << LapSlice();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
