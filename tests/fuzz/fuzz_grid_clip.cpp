// Clipboard text pasted into the dataset editor's grid: any bytes fill the data cells without failing, and
// no cell is left holding a line break.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/DatasetEditorRules.h"
#include "workbench/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GridModel grid;
    DatasetEditor::InitialiseGrid(grid, DatasetEditor::StandardDataRows);
    grid.SelectAllData();
    grid.SetClip(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (grid.Text(row, col).find_first_of("\r\n") != std::string::npos) {
                std::abort();
            }
        }
    }
    SourceDataInfo source;
    DatasetEditor::BoxTexts boxes;
    boxes.triangulationFactor = "0.1";
    if (DatasetEditor::GridToRawData(grid, boxes, source)) {
        DatasetEditor::ValidationReasons(source);
    }
    return 0;
}
