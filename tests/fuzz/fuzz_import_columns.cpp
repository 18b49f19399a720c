// Column import of a text file. The first four bytes choose the delimiter, the header row, the first value
// row and the column limit; the rest is the file. An import that succeeds holds at least one column and
// one row, every column as long as the row count; one that fails holds nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "library/CImportColumnData.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    fuzz::Bytes bytes(data, size);
    static const char* const delimiters[] = {"\t", ",", ";", " ", "  ", ", ", "|", ""};
    const std::string delimiter = delimiters[bytes.Byte() % 8];
    const int32_t headerRow = bytes.Byte() % 4;
    const int32_t firstValueRow = bytes.Byte() % 6;
    const int32_t maxColumns = bytes.Byte() % 24;
    const std::string path = fuzz::WriteScratchFile("input.csv", bytes.Rest());

    vxUtilities21::CImportColumnData import;
    import.SetDelimiter(delimiter);
    import.SetHeaderRow(headerRow);
    import.SetFirstValueRow(firstValueRow);
    import.SetMaxColumns(maxColumns);
    import.SetFilepath(path);
    std::string status;
    const bool imported = import.Import(status);
    fuzz::Check(imported == import.LastImportSuccessful(), "the import's outcome and its flag differ");
    if (!imported) {
        fuzz::Check(import.ColumnCount() == 0 && import.DataRowCount() == 0, "a failed import kept data");
        return 0;
    }
    const int32_t columns = import.ColumnCount();
    const int32_t rows = import.DataRowCount();
    fuzz::Check(columns >= 1 && columns < std::max(maxColumns, 2) && rows >= 1,
                "an import succeeded with " + std::to_string(columns) + " columns and " +
                    std::to_string(rows) + " rows");
    for (int32_t column = 0; column < columns; ++column) {
        import.ColumnHeaderData(column);
        const vxUtilities21::FieldValue values = import.ColumnData(column);
        const auto* list = std::get_if<vxUtilities21::FieldList>(&values);
        fuzz::Check(list != nullptr && list->IsAllocated() && list->LowerBound() == 0 &&
                        list->UpperBound() == rows - 1,
                    "column " + std::to_string(column) + " does not hold every row");
        import.ColumnData(column, rows - 1);
    }
    import.OffsetColumnData(0, 1.5);
    for (const int32_t outside : {-1, columns}) {
        try {
            import.ColumnHeaderData(outside);
            fuzz::Fail("a column outside the import was given");
        } catch (const platform::Error& error) {
            fuzz::Check(error.number == platform::ErrorNumber::SubscriptOutOfRange,
                        "a column outside the import raised " + std::to_string(error.number));
        }
    }
    return 0;
}
