#pragma once

// A text of named fields kept in memory and written or read as one file:
//     "[" name "]" TAB value { TAB value } CR LF
// Values are single values, lists, 2-D tables (one row per line after the name's line) and 3-D tables (one
// 2-D table per page, "name PAGE p"). "FILEVERSION" names the layout the text follows and "DEC SEP" the
// decimal separator of the locale that wrote its numbers, so numbers read back in any locale.
//
// Trap: a value ends at the next "[" anywhere after its name, so no value may contain "[".

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "library/CFile.h"
#include "library/Object.h"
#include "library/Table3.h"
#include "platform/Tables.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

// A list of values, indexed from 0.
using FieldList = platform::Table<platform::Variant>;
// What a field reads as: one value, or a list.
using FieldValue = std::variant<platform::Variant, FieldList>;

FieldList MakeList(std::initializer_list<platform::Variant> items);

class CFileStream : public Object {
  public:
    CFileStream();
    std::string ClassName() const override { return "CFileStream"; }

    // Replaces a field of the same name, so the field then stands last.
    void AddField(const std::string& asFieldName, const platform::Variant& avFieldValues);
    void AddField(const std::string& asFieldName, const FieldList& avFieldValues);
    // A cell that is 0 as a 32-bit float is written "0"; every cell must be a number.
    bool AddTable2d(const std::string& asTableName, const platform::Table2<platform::Variant>& avTable);
    bool AddTable2d(const std::string& asTableName, const platform::Table2<double>& avTable);
    // Pages 1 to the end page, each as a 2-D table; page 0 is never written. An end index of 0 means the
    // table's upper bound in that dimension.
    bool AddTable3d(const std::string& asTableName, const Table3<platform::Variant>& avTable,
                    int32_t anEndRowIdx = 0, int32_t anEndlnColIdx = 0, int32_t anEndPageIdx = 0);
    bool AddTable3d(const std::string& asTableName, const Table3<double>& avTable, int32_t anEndRowIdx = 0,
                    int32_t anEndlnColIdx = 0, int32_t anEndPageIdx = 0);
    // False, silently and with the contents kept, when the file is missing.
    bool FileRead(const std::string& asFilePath, std::string& asFileStream);
    bool FileRead(const std::string& asFilePath);
    // The contents and one CR LF. Raises its failure (source "CFileStream.FileWrite"). A new file replaces
    // the old one only once it is whole.
    bool FileWrite(const std::string& asFilePath, bool abAppend = false);
    // Adds "FILEVERSION" and "DEC SEP" first when they are missing or empty.
    std::string GetContents();
    // As GetFieldString, with every text converted to a 64-bit float (0 for a text that is no number).
    FieldValue GetFieldNumber(const std::string& asFieldName);
    FieldValue GetFieldNumber(const std::string& asFieldName, const platform::Variant& avDefaultValues);
    FieldValue GetFieldNumber(const std::string& asFieldName, const FieldList& avDefaultValues);
    // One text, or a list of texts when the value holds TABs. An absent or empty field gives the defaults
    // (or ""); empty items of a list take the default of their place.
    FieldValue GetFieldString(const std::string& asFieldName);
    FieldValue GetFieldString(const std::string& asFieldName, const platform::Variant& avDefaultValues);
    FieldValue GetFieldString(const std::string& asFieldName, const FieldList& avDefaultValues);
    // A table of rows and columns from 0, as many columns as the first row has cells (further cells of a
    // later row are not read), or an unallocated table when the field is absent or a row is shorter.
    platform::Table2<double> GetTable2d(const std::string& asTableName);
    // Pages 1 to the end page (page 0 stays 0), or an unallocated table when a page is missing or smaller.
    Table3<double> GetTable3d(const std::string& asTableName, int32_t anEndRowIdx, int32_t anEndColIdx,
                              int32_t anEndPageIdx);
    // Starts an empty stream holding "DEC SEP" and "FILEVERSION"; the further texts are the versions this
    // client also reads. Always gives an empty value.
    platform::Variant Initialise(const std::string& asCurrentVersion,
                                 const std::vector<std::string>& compatible);
    template <class... Versions>
    platform::Variant Initialise(const std::string& asCurrentVersion,
                                 const Versions&... aaCompatibleVersions) {
        return Initialise(asCurrentVersion, std::vector<std::string>{std::string(aaCompatibleVersions)...});
    }
    // Whether the actual version (the stream's own when not given) is the current one or a compatible one,
    // ignoring letter case. On false `asStatus` says why, in a message box too unless `abSilent`.
    bool IsCompatibleVersion(bool abSilent, const std::optional<std::string>& asActualVersion = std::nullopt,
                             const std::optional<std::string>& asCurrentVersion = std::nullopt,
                             const std::optional<std::string>& asCompatibleVersions = std::nullopt,
                             std::string* asStatus = nullptr);
    bool RemoveField(const std::string& asFieldName);
    void SetContents(const std::string& asFileStream);
    bool FieldExists(const std::string& asFieldName);
    // "FILEVERSION" as a text; a version that holds a list raises 13.
    std::string FileVersion();
    // The second and the first word of the version; "" for both when it has fewer than two.
    std::string FileVersionNumber();
    std::string FileVersionType();

    // The class's self-tests; the name of every failed test is added to `failedTests`.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    // Position of the field's "[", and the value between the name and the line end before the next "[".
    struct FieldPlace {
        size_t tag = 0;
        size_t start = 0;
        size_t end = 0;
    };
    std::optional<FieldPlace> FindField(const std::string& name) const;
    // The value without leading TABs and trailing line ends, TABs and blanks; "" when absent.
    std::string GetField(const std::string& name) const;
    // Replaces the field `name` by one holding `values` (each after its TAB) at the end.
    void AppendField(const std::string& name, const std::string& values);
    FieldValue FieldStrings(const std::string& name, const FieldValue* defaults);
    FieldValue FieldNumbers(const std::string& name, const FieldValue* defaults);
    template <class Cell>
    bool AddTable(const std::string& name, const platform::Table2<Cell>& table);
    template <class Cell>
    bool AddPages(const std::string& name, const Table3<Cell>& table, int32_t endRow, int32_t endColumn,
                  int32_t endPage);
    // The separator of "DEC SEP" when it is one non-digit character, else ".".
    std::string FileSeparator() const;
    // The text as a 64-bit float: file separator taken as the decimal point; 0 when it is no number.
    double TextToNumber(const std::string& text, const std::string& fileSeparator) const;
    // The text read as a number with the locale's decimal separator; blanks and line ends around it allowed.
    bool LocaleNumber(const std::string& text, double& number) const;
    double ValueToNumber(const platform::Variant& value, const std::string& fileSeparator) const;
    std::string ValueText(const platform::Variant& value) const;
    std::string CellText(const platform::Variant& cell) const;
    std::string CellText(double cell) const;

    bool SelfTest_ReadWrite();
    bool SelfTest_DecSeparators();
    bool SelfTest_IsCompatibleVersion();
    bool SelfTest_GetFieldNumberMultiple();
    bool SelfTest_GetFieldStringMultiple();
    void SelfTest_Table();
    bool SelfTest_3dTable();

    std::string contents_;
    std::string localeSeparator_;
    std::string currentVersion_;
    std::string compatibleVersions_;
    CFile file_;
};

}  // namespace vxUtilities21
