#pragma once

// Reads a text file with a header line of column names and, from a later line on, rows of numbers separated
// by a delimiter, and keeps them as named columns of 64-bit floats. Where the header and the values are and
// what separates the fields come from the properties, or from the settings store ("Import Settings" of the
// library). Lines end in CR LF, LF or CR.

#include <cstdint>
#include <string>

#include "library/CFileStream.h"
#include "library/Object.h"
#include "platform/Tables.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

class CImportColumnData : public Object {
  public:
    std::string ClassName() const override { return "CImportColumnData"; }

    int32_t ColumnCount() const { return columnCount_; }
    // With -1 the whole column (a list of 64-bit floats from row 0), otherwise the one value of that row.
    // An index outside the columns or rows raises 9.
    FieldValue ColumnData(int32_t anColumnIndex, int32_t anDataIndex = -1) const;
    // The column's name as a text. An index outside the columns raises 9.
    platform::Variant ColumnHeaderData(int32_t anIndex) const;
    int32_t DataRowCount() const { return dataRowCount_; }
    std::string Delimiter() const { return delimiter_; }
    void SetDelimiter(const std::string& value) { delimiter_ = value; }
    std::string Filepath() const { return filepath_; }
    void SetFilepath(const std::string& value) { filepath_ = value; }
    int32_t FirstValueRow() const { return firstValueRow_; }
    void SetFirstValueRow(int32_t value) { firstValueRow_ = value; }
    int32_t HeaderRow() const { return headerRow_; }
    void SetHeaderRow(int32_t value) { headerRow_ = value; }
    // True when the file was read. `asStatus` gets a note when columns beyond the limit were ignored (the
    // import still succeeds) or the reason of a failure; after a failure no columns and no rows are held.
    bool Import(std::string& asStatus);
    bool Import();
    bool LastImportSuccessful() const { return lastImportSuccessful_; }
    // At most MaxColumns - 1 columns are imported.
    int32_t MaxColumns() const { return maxColumns_; }
    void SetMaxColumns(int32_t value) { maxColumns_ = value; }
    // Subtracts `arOffsetValue` from every value of the column.
    void OffsetColumnData(int32_t anColumnIndex, double arOffsetValue);
    // A stored row number that is no number raises 13.
    void SettingsReadFromRegistry();
    void SettingsWriteToRegistry();

  private:
    void ImportUnchecked(std::string& asStatus);
    void Forget();

    int32_t maxColumns_ = 20;
    int32_t headerRow_ = 0;
    int32_t firstValueRow_ = 0;
    std::string delimiter_;
    std::string filepath_;
    int32_t columnCount_ = 0;
    int32_t dataRowCount_ = 0;
    bool lastImportSuccessful_ = false;
    platform::Table<std::string> columnNames_;
    platform::Table<FieldList> columns_;
};

}  // namespace vxUtilities21
