// An old ".dat" dataset file read and processed as File > Open does. A refused or failed read leaves the
// slot as it was; a read takes memory in proportion to the file; a read dataset holds the raw rows it is
// processed from, and saved as ".ctr" it reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    const std::string path = fuzz::WriteScratchFile("input.dat", data, size);
    fuzz::ProgramDefaults();
    const SourceDataInfo before = DataSets(1).Source;
    const auto contoursBefore = DataSets(1).Contours.ContourValues;
    bool read = false;
    bool failed = false;
    const auto readFile = [&] {
        try {
            read = Data::ReadDataSetDAT(path, DataSets(1));
        } catch (const platform::Error&) {
            failed = true;
        }
    };
    // A second look starts from the same slot.
    const auto undo = [&] {
        DataSets(1).Source = before;
        DataSets(1).Contours.ContourValues = contoursBefore;
        read = false;
        failed = false;
    };
    const size_t growth = fuzz::MemoryGrowth(fuzz::ReadMemoryAllowance(size), readFile, undo);
    fuzz::Check(growth <= fuzz::ReadMemoryAllowance(size),
                "reading took " + std::to_string(growth) + " bytes of memory");
    DataSet& slot = DataSets(1);
    if (!read) {
        fuzz::Check(slot.Source == before && slot.Contours.ContourValues == contoursBefore,
                    failed ? "a failed read changed the slot" : "a refused read changed the slot");
        return 0;
    }
    const auto& raw = slot.Source.RawData;
    fuzz::Check(raw.IsAllocated() && raw.LowerBound(1) == 0 && raw.UpperBound(1) >= LastValueRow &&
                    raw.LowerBound(2) == 0 && slot.Source.NumPoints == raw.UpperBound(2),
                "a read dataset's raw table does not match its point count");
    // File > Save As of what was opened, and File > Open of the saved file.
    fuzz::CheckSaveAndReopen(slot);
    try {
        Data::ProcessDataSet(true, slot);
    } catch (const platform::Error&) {
        // Values, mesh or contours refused: the window shows the message and keeps the dataset unloaded.
    }
    return 0;
}
