// A dataset made from the input's bytes (any description, any raw values, any 32-bit fields), saved as
// ".ctr" and opened again, reads back the same (fuzz::CheckSaveAndReopen says what "the same" is).

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    ProgramDefaults();
    fuzz::Bytes bytes(data, size);

    DataSet& saved = DataSets(1);
    SourceDataInfo& source = saved.Source;
    source.Description = bytes.Text(255);
    const int32_t points = 1 + bytes.Byte() % 24;
    const int32_t lastRow = LastValueRow + bytes.Byte() % 2;
    source.NumPoints = points;
    source.RawData.ReDim(0, lastRow, 0, points);
    for (int32_t row = 0; row <= lastRow; ++row) {
        for (int32_t point = 0; point <= points; ++point) {
            // Mostly plain measured values, now and then any 64-bit value.
            const uint8_t kind = bytes.Byte();
            source.RawData(row, point) =
                kind < 200 ? platform::Variant(static_cast<double>(static_cast<int16_t>(bytes.Word())) / 1000)
                           : platform::Variant(bytes.Double());
        }
    }
    source.ForceConversion = bytes.Single();
    source.DispConversion = bytes.Single();
    for (int channel = 1; channel <= NumChannels; ++channel) {
        ChannelInfo& values = saved.Contours.ContourValue(channel);
        values.Min = bytes.Single();
        values.Max = bytes.Single();
        values.Step = bytes.Single();
    }
    source.FWRefAngle = bytes.Single();
    source.FWdczf = bytes.Single();
    source.FWdczr = bytes.Single();
    source.FWdcx = bytes.Single();
    source.TriangulationFactor = bytes.Single();

    fuzz::CheckSaveAndReopen(saved);
    return 0;
}
