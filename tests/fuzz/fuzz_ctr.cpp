// A ".ctr" dataset file read and processed as File > Open does (see fuzz::CheckDatasetFile).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckDatasetFile(data, size, "input.ctr", Data::ReadDataSet);
    return 0;
}
