#pragma once

// The map the benchmarks process: random ride-height points over 10..70 mm FRH by 20..140 mm RRH, channels
// of a smooth map with measurement noise of amplitude `noise` on top, as a rig run gives them, and ten
// contour levels across each channel's range.

#include <random>

#include "engine/GLOBALS.h"

inline DataSet RandomDataSet(int count, double noise) {
    std::mt19937 generator(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = count;
    source.RawData.ReDim(0, 9, 0, count);
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    for (int p = 1; p <= count; ++p) {
        const double frh = 10 + 60 * unit(generator);
        const double rrh = 20 + 120 * unit(generator);
        const double total = 2 + frh / 40 + rrh / 100 - (frh - 40) * (rrh - 80) / 6000;
        source.RawData(8, p) = float(frh);
        source.RawData(9, p) = float(rrh);
        source.RawData(1, p) = float(total + noise * (unit(generator) - 0.5));
        source.RawData(2, p) = float(1 + rrh / 400 + noise * 0.2 * (unit(generator) - 0.5));
        source.RawData(3, p) = float(40 + frh / 5 + noise * 10 * (unit(generator) - 0.5));
    }
    // Ten levels across each channel's range.
    const float mins[NumChannels + 1] = {0, 2.2f, 1.05f, 42, 1.8f, 1, 1.2f, 0.8f};
    const float steps[NumChannels + 1] = {0, 0.3f, 0.03f, 1.2f, 0.25f, 0.15f, 0.2f, 0.12f};
    for (int c = 1; c <= NumChannels; ++c) {
        ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        levels.Min = mins[c];
        levels.Step = steps[c];
        levels.Max = mins[c] + 10 * steps[c];
    }
    return dataSet;
}
