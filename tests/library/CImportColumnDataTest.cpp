/*
 * Writes small text files, imports them with CImportColumnData and checks the resulting columns,
 * names, row count and status. A test first sets path, header line, first value line and
 * delimiter, then calls Import, and only then reads the data. Lines are counted from 1 in the
 * settings, while columns and rows are indexed from 0 in the results. The settings tests also use
 * the platform settings store, which outlives the import object, so what they save there has to be
 * removed again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "library/CImportColumnData.h"
#include "library/Object.h"
#include "platform/SettingsStore.h"

using namespace vxUtilities21;

namespace {

// The failing imports tested here all report this one text, so the status does not tell the causes
// apart.
const std::string Failure = "CImportColumnData.ImportData: An error occurred while importing data";

// GoogleTest builds a new fixture for each test, so no test sees columns or settings left in
// another's import object. Within one test the object is reused, which the loops over cases rely
// on.
struct ImportFixture : testing::Test {
    std::filesystem::path folder = FreshTestFolder("import");
    CImportColumnData import;

    // Writes the file and sets the import up for it: header on line `header`, values from line `first`.
    void Prepare(const std::string& bytes, int32_t header, int32_t first,
                 const std::string& delimiter = "\t") {
        // The name is fixed, so a second call within a test replaces the first file.
        const std::filesystem::path path = folder / "columns.txt";
        WriteBytes(path, bytes);
        import.SetFilepath(path.string());
        import.SetHeaderRow(header);
        import.SetFirstValueRow(first);
        import.SetDelimiter(delimiter);
    }
    // Without a row, ColumnData returns the whole column as a FieldList. The loop follows the
    // list's own bounds and converts each field, so text that is no number shows up as 0.
    std::vector<double> Column(int32_t column) const {
        const FieldList list = std::get<FieldList>(import.ColumnData(column));
        std::vector<double> values;
        for (int row = list.LowerBound(); row <= list.UpperBound(); ++row) {
            values.push_back(list(row).ToDouble());
        }
        return values;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < import.ColumnCount(); ++i) {
            names.push_back(import.ColumnHeaderData(i).ToText());
        }
        return names;
    }
    // The state expected after a failure: besides the status, nothing of an earlier good import
    // may remain, and reading a column or header raises an error.
    void ExpectFailed(const std::string& status) const {
        EXPECT_EQ(status, Failure);
        EXPECT_FALSE(import.LastImportSuccessful());
        EXPECT_EQ(import.ColumnCount(), 0);
        EXPECT_EQ(import.DataRowCount(), 0);
        EXPECT_THROW(import.ColumnData(0), platform::Error);
        EXPECT_THROW(import.ColumnHeaderData(0), platform::Error);
    }
};

using Numbers = std::vector<double>;

}  // namespace

TEST(CImportColumnData, ANewInstanceHoldsTheConstructionValues) {
    const auto import = CreateObjectAs<CImportColumnData>("vxUtilities21.CImportColumnData");
    EXPECT_EQ(import->MaxColumns(), 20);
    EXPECT_EQ(import->HeaderRow(), 0);
    EXPECT_EQ(import->FirstValueRow(), 0);
    EXPECT_EQ(import->Delimiter(), "");
    EXPECT_EQ(import->Filepath(), "");
    EXPECT_EQ(import->ColumnCount(), 0);
    EXPECT_EQ(import->DataRowCount(), 0);
    EXPECT_FALSE(import->LastImportSuccessful());
}

TEST_F(ImportFixture, TheStoreDefaultsReadNamesOnLineNineAndValuesFromLineEleven) {
    std::string bytes;
    for (int line = 1; line <= 8; ++line) {
        bytes += "preamble " + std::to_string(line) + "\r\n";
    }
    bytes += "FRH\tRRH\tCL\r\nmm\tmm\t-\r\n10\t20\t1.5\r\n11\t21\t1.6\r\n";
    // The zeros and the empty delimiter are placeholders that the settings read must replace. It
    // yields 9, 11 and a tab only while the store holds no other values for them.
    Prepare(bytes, 0, 0, "");
    import.SettingsReadFromRegistry();
    EXPECT_EQ(import.HeaderRow(), 9);
    EXPECT_EQ(import.FirstValueRow(), 11);
    EXPECT_EQ(import.Delimiter(), "\t");

    // On a plain success the status is not cleared or written, so the caller's text survives.
    std::string status = "untouched";
    ASSERT_TRUE(import.Import(status));
    EXPECT_EQ(status, "untouched");
    EXPECT_TRUE(import.LastImportSuccessful());
    EXPECT_EQ(Names(), (std::vector<std::string>{"FRH", "RRH", "CL"}));
    EXPECT_EQ(import.DataRowCount(), 2);
    EXPECT_EQ(Column(0), (Numbers{10, 11}));
    EXPECT_EQ(Column(2), (Numbers{1.5, 1.6}));
    EXPECT_EQ(std::get<platform::Variant>(import.ColumnData(1, 1)), platform::Variant(21.0));
}

TEST_F(ImportFixture, FieldsMergeRunsOfDelimitersAndReadColonsAsPoints) {
    Prepare("a\t\tb\t\t\tc\n\t1\t\t2\t3\t\tignored extra\nx\t12:30\tabc\n", 1, 2);
    ASSERT_TRUE(import.Import());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Column(0), (Numbers{1, 0}));
    EXPECT_EQ(Column(1), (Numbers{2, 12.3}));
    EXPECT_EQ(Column(2), (Numbers{3, 0}));
}

TEST_F(ImportFixture, AMultiCharacterDelimiterAndEveryLineEnd) {
    Prepare("x; y\r\r1; 2\r3; ; 4\r\n5; 6", 1, 3, "; ");
    ASSERT_TRUE(import.Import());
    EXPECT_EQ(Names(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Column(0), (Numbers{1, 3, 5}));
    EXPECT_EQ(Column(1), (Numbers{2, 4, 6}));
}

TEST_F(ImportFixture, AShortRowOrAnEmptyLineEndsTheValues) {
    // With two columns, the row "3" is short and ends the data; so does an empty line or one of
    // tabs alone. The row 5, 6 after it is never reached, yet the import succeeds with the rows
    // before.
    const struct {
        const char* bytes;
        Numbers first;
    } cases[] = {
        {"p\tq\r\n1\t2\r\n3\r\n5\t6\r\n", {1}},
        {"p\tq\r\n1\t2\r\n\r\n5\t6\r\n", {1}},
        {"p\tq\r\n1\t2\r\n\t\t\r\n5\t6\r\n", {1}},
        {"p\tq\r\n1\t2\r\n3\t4\r\n", {1, 3}},
    };
    for (const auto& test : cases) {
        Prepare(test.bytes, 1, 2);
        ASSERT_TRUE(import.Import()) << test.bytes;
        EXPECT_EQ(Column(0), test.first) << test.bytes;
        EXPECT_EQ(import.DataRowCount(), static_cast<int32_t>(test.first.size()));
    }
}

TEST_F(ImportFixture, RowsBeyondTheFirstBufferAllImport) {
    std::string bytes = "n\tsquare\r\n";
    for (int i = 0; i < 6000; ++i) {
        bytes += std::to_string(i) + "\t" + std::to_string(i * i) + "\r\n";
    }
    Prepare(bytes, 1, 2);
    ASSERT_TRUE(import.Import());
    ASSERT_EQ(import.DataRowCount(), 6000);
    // Fetched once, because Column walks and converts the whole column on each call.
    const Numbers squares = Column(1);
    // Rows 4999 and 5000 lie next to each other on both sides of the 5000-row mark, so a row lost
    // or doubled there would show, as would a loss at the end.
    EXPECT_EQ(squares[4999], 4999.0 * 4999.0);
    EXPECT_EQ(squares[5000], 5000.0 * 5000.0);
    EXPECT_EQ(squares[5999], 5999.0 * 5999.0);
}

TEST_F(ImportFixture, ColumnsFromMaxColumnsOnAreIgnoredWithANote) {
    std::string header;
    std::string values;
    // Each line ends in a tab, which must not count as one more column.
    for (int i = 1; i <= 25; ++i) {
        header += "c" + std::to_string(i) + "\t";
        values += std::to_string(i) + "\t";
    }
    Prepare(header + "\r\n" + values + "\r\n", 1, 2);
    std::string status;
    // A success can still fill the status with a note, so callers have to go by the returned flag,
    // not by whether the text is empty.
    ASSERT_TRUE(import.Import(status));
    EXPECT_EQ(status, "Maximum number of data columns exceeded. Columns 20 and above will be ignored.");
    // The limit is exclusive: with 20, columns 1 to 19 are kept, which are indices 0 to 18.
    EXPECT_EQ(import.ColumnCount(), 19);
    EXPECT_EQ(import.ColumnHeaderData(18).ToText(), "c19");
    EXPECT_EQ(Column(18), (Numbers{19}));
    EXPECT_THROW(import.ColumnData(19), platform::Error);
}

TEST_F(ImportFixture, OffsetColumnDataShiftsOneColumn) {
    Prepare("a\tb\n10\t1\n20\t2\n", 1, 2);
    ASSERT_TRUE(import.Import());
    import.OffsetColumnData(0, 1.5);
    // The offset is subtracted: 10 - 1.5 = 8.5. The other column stays as it was.
    EXPECT_EQ(Column(0), (Numbers{8.5, 18.5}));
    EXPECT_EQ(Column(1), (Numbers{1, 2}));
    try {
        import.OffsetColumnData(2, 1);
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
    }
}

TEST_F(ImportFixture, RowIndicesOutsideTheColumnRaise9) {
    Prepare("a\n1\n2\n", 1, 2);
    ASSERT_TRUE(import.Import());
    EXPECT_EQ(std::get<platform::Variant>(import.ColumnData(0, 1)).ToDouble(), 2.0);
    // Rows 0 and 1 exist, so 2 is the first past the end. A negative row is not counted back from
    // the end.
    for (const int32_t row : {2, -2}) {
        try {
            import.ColumnData(0, row);
            // ADD_FAILURE lets the loop go on to the next row, where FAIL would leave the test.
            ADD_FAILURE() << "no error for row " << row;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
        }
    }
    EXPECT_THROW(import.ColumnHeaderData(1), platform::Error);
}

TEST_F(ImportFixture, FailedImportsKeepNoColumnsAndNoRows) {
    const struct {
        const char* why;
        const char* bytes;  // nullptr: no file
        int32_t header;
        int32_t first;
        const char* delimiter;
        // One column fewer than this is kept, so a limit of 1 leaves none and the import fails, as
        // it does for 0.
        int32_t maxColumns;
    } cases[] = {
        {"missing file", nullptr, 1, 2, "\t", 20},
        {"empty file", "", 1, 2, "\t", 20},
        {"ends before the header", "1\t2\r\n", 3, 4, "\t", 20},
        {"ends before the values", "a\tb\r\n", 1, 3, "\t", 20},
        {"no values", "a\tb\r\nx\r\n", 1, 2, "\t", 20},
        {"header line 0 is empty", "a\tb\r\n1\t2\r\n", 0, 2, "\t", 20},
        {"header with no fields", "\t\t\r\n1\t2\r\n", 1, 2, "\t", 20},
        {"empty delimiter", "a\tb\r\n1\t2\r\n", 1, 2, "", 20},
        {"no column allowed", "a\tb\r\n1\t2\r\n", 1, 2, "\t", 1},
        {"column limit below 1", "a\tb\r\n1\t2\r\n", 1, 2, "\t", 0},
    };
    for (const auto& test : cases) {
        // Adds the reason to each failure message, including those raised inside ExpectFailed.
        SCOPED_TRACE(test.why);
        // A good import first, so that the failure has something to drop.
        Prepare("a\tb\r\n1\t2\r\n", 1, 2);
        import.SetMaxColumns(20);
        ASSERT_TRUE(import.Import());
        // For the missing file only the path changes. The other settings stay those of the good
        // import, so the path alone causes the failure.
        if (test.bytes) {
            Prepare(test.bytes, test.header, test.first, test.delimiter);
        } else {
            import.SetFilepath((folder / "no such file.txt").string());
        }
        import.SetMaxColumns(test.maxColumns);
        std::string status;
        EXPECT_FALSE(import.Import(status));
        ExpectFailed(status);
    }
}

TEST_F(ImportFixture, SettingsRoundTripWithATabDelimiter) {
    import.SetHeaderRow(3);
    import.SetFirstValueRow(5);
    import.SetDelimiter("\t");
    import.SettingsWriteToRegistry();
    // The empty default would be returned if nothing had been stored, so a match proves the write.
    EXPECT_EQ(platform::GetSetting("vxUtilities21", "Import Settings", "HeaderRow", ""), "3");
    EXPECT_EQ(platform::GetSetting("vxUtilities21", "Import Settings", "FirstValueRow", ""), "5");

    // A second object starts with the construction values, so what it holds after the read can
    // only have come from the store. The tab must come back as it is, not trimmed to an empty
    // text.
    CImportColumnData other;
    other.SettingsReadFromRegistry();
    EXPECT_EQ(other.HeaderRow(), 3);
    EXPECT_EQ(other.FirstValueRow(), 5);
    EXPECT_EQ(other.Delimiter(), "\t");

    // Text that is no number raises an error instead of quietly falling back to the default line.
    platform::SaveSetting("vxUtilities21", "Import Settings", "HeaderRow", "nine");
    try {
        other.SettingsReadFromRegistry();
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::TypeMismatch);
    }
    // Without this, "nine" would stay in the store and the next settings read would fail, as would
    // the test of the defaults.
    platform::DeleteSetting("vxUtilities21", "Import Settings");
}
