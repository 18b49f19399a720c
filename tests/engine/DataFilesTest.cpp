/*
 * Writes DataSet slots to text files and reads them back through Data, checking the exact bytes,
 * the values recovered and what the user is shown. Tests build a slot or raw file bytes, put the
 * file in the fixture's folder, call the writer or a reader, then compare the slot, the file and
 * the messages caught by the recording interface. The contract checked is that a successful read
 * replaces the stored fields and clears the state flags, while a refused or failed read leaves the
 * slot as it was. Global settings and the memory ceiling outlive a single call, so tests that
 * depend on them set them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/LargeBlocks.h"
#include "platform/UserInterface.h"

namespace {

using platform::MessageIcon;
using platform::RecordingUserInterface;
using platform::ScopedUserInterface;

// GoogleTest builds a new fixture for each test, so the message list starts empty and needs no
// clearing unless one test runs several cases against it.
class DataFilesTest : public ::testing::Test {
  protected:
    // Runs before each test body, so a test may change Settings or leave files behind without
    // restoring them.
    void SetUp() override {
        ResetGlobals();
        folder = FreshTestFolder("datafiles");
    }
    // The Data functions are given a string path, while the byte helpers work from the folder path
    // directly.
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    RecordingUserInterface ui;
    // Must stay declared after ui: members are constructed in declaration order and destroyed in
    // reverse, so the object it refers to exists for its whole lifetime.
    ScopedUserInterface scoped{ui};
};

// Expected when no version field is recognised, as opposed to one naming a different version. In
// the garbage case the version text is present but follows eight stray bytes instead of starting
// the line.
const char* const NoVersionMessage =
    "Wrong file version\r\nFile version required = CONTOUR DATASET 1.0 \r\nNo file version available";

// Ten raw rows of `points` + 1 cells, each row's break given.
std::string RawRows(int points, const std::string& lineBreak) {
    std::string rows;
    for (int row = 0; row <= LastValueRow; ++row) {
        // The break goes before the row, so the table begins on the line after its field name and
        // ends without a break. Callers add whatever should follow the last row.
        rows += lineBreak;
        for (int point = 0; point <= points; ++point) {
            // The value encodes its position: row 9, point 2 gives 902. A shifted row or column
            // therefore shows up as a wrong number.
            rows += (point > 0 ? "\t" : "") + std::to_string(row * 100 + point);
        }
    }
    return rows;
}

// A slot with something in every part a reader may touch.
DataSet FilledSlot() {
    // Values are chosen to differ from what a read falls back to, so a field left untouched can be
    // told from one that was reset. For example, the factor is 0.7 here, while the defaults test
    // expects 0.3.
    DataSet slot;
    slot.Title = "Kept";
    slot.FilePath = "/somewhere/kept.ctr";
    // All three start true because a successful read must turn them off and a failed one must not.
    slot.Modified = slot.Extended = slot.Loaded = true;
    slot.Source.Description = "kept";
    slot.Source.RawData.ReDim(0, LastValueRow, 0, 2);
    slot.Source.RawData(8, 1) = Variant(12.5);
    slot.Source.NumPoints = 2;
    slot.Source.ForceConversion = 3;
    slot.Source.DispConversion = 4;
    slot.Source.TriangulationFactor = 0.7f;
    for (int channel = 1; channel <= NumChannels; ++channel) {
        // The -5 times channel term gives each channel its own value (-5, -10, -15 and so on), so
        // channels that get swapped or shared are noticed.
        slot.Contours.ContourValue(channel) = {"name", "", "", 1, -5.0f * channel, 50, 5, 0, 0, 0, ""};
    }
    return slot;
}

// Covers the identity, the flags, the source data and the contour values. The last two are
// compared as wholes, so a failure there says only that something differs, not which field.
void ExpectSameSlot(const DataSet& actual, const DataSet& expected) {
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.FilePath, expected.FilePath);
    EXPECT_EQ(actual.Modified, expected.Modified);
    EXPECT_EQ(actual.Extended, expected.Extended);
    EXPECT_EQ(actual.Loaded, expected.Loaded);
    EXPECT_TRUE(actual.Source == expected.Source);
    EXPECT_TRUE(actual.Contours.ContourValues == expected.Contours.ContourValues);
}

TEST_F(DataFilesTest, WriteDataSetWritesTheFieldsInOrderAsNumberText) {
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.Description = "Run 5\r\nsecond line";
    source.NumPoints = 1;
    // Two columns, points 0 and 1. Cells not assigned below are expected in the file as 0, as in
    // the rows reading "0\t0".
    source.RawData.ReDim(0, LastValueRow, 0, 1);
    source.RawData(1, 1) = Variant(3.25);
    // A float must be written with float precision: the text is 1.1, not the longer digits that
    // appear once 1.1f is widened to a double.
    source.RawData(2, 1) = Variant(1.1f);
    // A cell may hold text; it is written as it stands, without quotes.
    source.RawData(3, 1) = Variant("45.5");
    // Small numbers switch to exponent form with a two-digit exponent, here 1E-05.
    source.RawData(4, 1) = Variant(1e-5);
    source.RawData(8, 1) = Variant(int32_t{25});
    source.RawData(9, 1) = Variant(40.5);
    source.ForceConversion = 2;
    source.DispConversion = 0.1f;
    source.FWRefAngle = 12;
    source.FWdczf = 0.045f;
    source.FWdczr = -0.012f;
    source.FWdcx = 0.0085f;
    source.TriangulationFactor = 0.25f;
    for (int channel = 1; channel <= NumChannels; ++channel) {
        dataSet.Contours.ContourValue(channel).Min = static_cast<float>(channel);
        // Large floats stay in plain digits, from 1000000 for channel 1 to 7000000 for channel 7,
        // with no exponent or grouping.
        dataSet.Contours.ContourValue(channel).Max = 1e6f * static_cast<float>(channel);
        dataSet.Contours.ContourValue(channel).Step = 0.5f;
    }

    ASSERT_TRUE(Data::WriteDataSet(PathOf("tiny.ctr"), dataSet));
    // The comparison is on whole bytes, so field order, CR LF breaks, the tab after each name and
    // the blank last line are all part of the format being held fixed.
    EXPECT_EQ(
        ReadBytes(folder / "tiny.ctr"),
        "[FileVersion]\tCONTOUR DATASET 1.0\r\n"
        "[Description]\tRun 5\r\nsecond line\r\n"
        "[RawData]\t\r\n0\t0\r\n0\t3.25\r\n0\t1.1\r\n0\t45.5\r\n0\t1E-05\r\n0\t0\r\n0\t0\r\n0\t0\r\n0\t25\r\n"
        "0\t40.5\r\n"
        "[ForceConversion]\t2\r\n"
        "[DispConversion]\t0.1\r\n"
        "[ContourValue:Min:Channel 1]\t1\r\n[ContourValue:Max:Channel 1]\t1000000\r\n"
        "[ContourValue:Step:Channel 1]\t0.5\r\n"
        "[ContourValue:Min:Channel 2]\t2\r\n[ContourValue:Max:Channel 2]\t2000000\r\n"
        "[ContourValue:Step:Channel 2]\t0.5\r\n"
        "[ContourValue:Min:Channel 3]\t3\r\n[ContourValue:Max:Channel 3]\t3000000\r\n"
        "[ContourValue:Step:Channel 3]\t0.5\r\n"
        "[ContourValue:Min:Channel 4]\t4\r\n[ContourValue:Max:Channel 4]\t4000000\r\n"
        "[ContourValue:Step:Channel 4]\t0.5\r\n"
        "[ContourValue:Min:Channel 5]\t5\r\n[ContourValue:Max:Channel 5]\t5000000\r\n"
        "[ContourValue:Step:Channel 5]\t0.5\r\n"
        "[ContourValue:Min:Channel 6]\t6\r\n[ContourValue:Max:Channel 6]\t6000000\r\n"
        "[ContourValue:Step:Channel 6]\t0.5\r\n"
        "[ContourValue:Min:Channel 7]\t7\r\n[ContourValue:Max:Channel 7]\t7000000\r\n"
        "[ContourValue:Step:Channel 7]\t0.5\r\n"
        "[FWRefAngle]\t12\r\n[FWdczf]\t0.045\r\n[FWdczr]\t-0.012\r\n[FWdcx]\t0.0085\r\n"
        "[TriangulationFactor]\t0.25\r\n"
        "\r\n");
    EXPECT_TRUE(ui.messages.empty());

    // Whatever the extension, the file is a ".CTR"; a ".ctr" in any letter case is kept as given.
    ASSERT_TRUE(Data::WriteDataSet(PathOf("run5.xyz"), dataSet));
    // With no extension at all, .CTR is appended; with a foreign one, as in run5.xyz, it is
    // replaced.
    ASSERT_TRUE(Data::WriteDataSet(PathOf("run6"), dataSet));
    ASSERT_TRUE(Data::WriteDataSet(PathOf("run7.Ctr"), dataSet));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "run5.CTR"));
    EXPECT_FALSE(std::filesystem::exists(folder / "run5.xyz"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "run6.CTR"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "run7.Ctr"));
    EXPECT_FALSE(std::filesystem::exists(folder / "run7.CTR"));

    // A dataset whose raw table cannot be written leaves the old file alone.
    DataSet empty;
    // A default DataSet never had its raw table dimensioned, which is what makes the write fail.
    // The path is the file written first, so any damage to it would be visible.
    EXPECT_FALSE(Data::WriteDataSet(PathOf("tiny.ctr"), empty));
    // The first 35 characters are exactly the version line: 13 for the name, 1 tab, 19 for the
    // version and 2 for the break.
    EXPECT_EQ(ReadBytes(folder / "tiny.ctr").substr(0, 35), "[FileVersion]\tCONTOUR DATASET 1.0\r\n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "An error occurred while adding table: RawData to the filestream");
}

TEST_F(DataFilesTest, ReadDataSetGivesBackWhatWasWritten) {
    DataSet written = FilledSlot();
    SourceDataInfo& source = written.Source;
    // Brackets and tildes inside the description are only text; its inner line breaks stay.
    source.Description = "\tRun 5 ~ wind [on]\r\nuse [FWdcx] later\nnew tyres\rend\t\r\n";
    source.NumPoints = 3;
    source.RawData.ReDim(0, LastValueRow, 0, 3);
    for (int row = 0; row <= LastValueRow; ++row) {
        for (int point = 0; point <= 3; ++point) {
            // Multiples of 1/16 are exact in binary, so they compare equal without a tolerance:
            // row 9, point 3 gives 91.125 - 0.1875 = 90.9375. Row 4 is 1.5e-7, which has no exact
            // binary form and must still survive the trip through text.
            source.RawData(row, point) = Variant(row == 4 ? 1.5e-7 : row * 10.125 - point * 0.0625);
        }
    }
    source.ForceConversion = 9.81f;
    source.DispConversion = 25.4f;
    source.FWRefAngle = -2.5f;
    source.FWdczf = 0.045f;
    source.FWdczr = -0.012f;
    source.FWdcx = 0.0085f;
    source.TriangulationFactor = 0.15f;
    for (int channel = 1; channel <= NumChannels; ++channel) {
        written.Contours.ContourValue(channel).Min = -1.5f * static_cast<float>(channel);
        written.Contours.ContourValue(channel).Max = 3.75f * static_cast<float>(channel);
        written.Contours.ContourValue(channel).Step = 0.05f;
    }
    ASSERT_TRUE(Data::WriteDataSet(PathOf("round.ctr"), written));

    // The target starts with other contents, so equality below proves that the read replaced them
    // rather than leaving matching values in place.
    DataSet read = FilledSlot();
    ASSERT_TRUE(Data::ReadDataSet(PathOf("round.ctr"), read));
    EXPECT_TRUE(ui.messages.empty());

    DataSet expected = written;
    // Whitespace around the description is trimmed on reading: the leading tab and the trailing
    // tab and CR LF are gone, while the mixed breaks between its lines remain.
    expected.Source.Description = "Run 5 ~ wind [on]\r\nuse [FWdcx] later\nnew tyres\rend";
    // Title and path are not taken from the file; they stay as the target slot had them.
    expected.Title = "Kept";
    expected.FilePath = "/somewhere/kept.ctr";
    // The written slot had these set, yet a read ends with all three cleared.
    expected.Modified = expected.Extended = expected.Loaded = false;
    ExpectSameSlot(read, expected);
    // Equality alone might not pin the stored type, so the kind is checked too: cells come back as
    // doubles, including those in exponent form.
    EXPECT_EQ(read.Source.RawData(4, 0).kind(), Variant::Kind::Double);
}

TEST_F(DataFilesTest, ReadDataSetGivesTheDefaultsOfAbsentFields) {
    // The triangulation factor is the one absent field whose default comes from the settings
    // instead of a constant.
    Settings.DefaultTriangulationFactor = 0.3f;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The same minimal content in four layouts: three line break styles, and a form with
    // name=value fields separated by tildes instead of bracketed names at line starts. All must
    // give the same slot.
    const std::vector<Case> cases = {
        {"CR LF", "[FileVersion]\tCONTOUR DATASET 1.0\r\n[RawData]\t" + RawRows(2, "\r\n") + "\r\n\r\n"},
        {"LF", "[FileVersion]\tCONTOUR DATASET 1.0\n[RawData]\t" + RawRows(2, "\n") + "\n"},
        {"CR", "[FileVersion]\tCONTOUR DATASET 1.0\r[RawData]\t" + RawRows(2, "\r")},
        {"older form", "FileVersion=CONTOUR DATASET 1.0~RawData=" + RawRows(2, "\r\n") + "~\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(folder / "defaults.ctr", c.bytes);
        DataSet dataSet = FilledSlot();
        ASSERT_TRUE(Data::ReadDataSet(PathOf("defaults.ctr"), dataSet)) << c.what;
        const SourceDataInfo& source = dataSet.Source;
        EXPECT_EQ(source.Description, "") << c.what;
        // Taken from the table itself: three cells a row, numbered from 0, so the last point is 2.
        EXPECT_EQ(source.NumPoints, 2) << c.what;
        ASSERT_EQ(source.RawData.UpperBound(1), LastValueRow) << c.what;
        EXPECT_EQ(source.RawData(0, 0), Variant(0.0)) << c.what;
        EXPECT_EQ(source.RawData(9, 2), Variant(902.0)) << c.what;
        EXPECT_EQ(source.ForceConversion, 1.0f) << c.what;
        EXPECT_EQ(source.DispConversion, 1.0f) << c.what;
        EXPECT_EQ(source.FWRefAngle, 0.0f) << c.what;
        EXPECT_EQ(source.FWdczf, 0.0f) << c.what;
        EXPECT_EQ(source.FWdczr, 0.0f) << c.what;
        EXPECT_EQ(source.FWdcx, 0.0f) << c.what;
        EXPECT_EQ(source.TriangulationFactor, 0.3f) << c.what;
        for (int channel = 1; channel <= NumChannels; ++channel) {
            const ChannelInfo& values = dataSet.Contours.ContourValue(channel);
            EXPECT_EQ(values.Min, 0.0f) << c.what;
            EXPECT_EQ(values.Max, 10.0f) << c.what;
            EXPECT_EQ(values.Step, 1.0f) << c.what;
            // The file carries only minimum, maximum and step, so the channel's name must survive
            // while those three are reset.
            EXPECT_EQ(values.Name, "name") << c.what;
        }
        EXPECT_FALSE(dataSet.Modified || dataSet.Extended || dataSet.Loaded) << c.what;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The fields after the raw table are looked up apart from the table's text: each must still be the first
// of its name that starts a line, with the value it has in the whole file.
TEST_F(DataFilesTest, ReadDataSetFindsEachFieldBeforeOrAfterTheTableAsInTheWholeFile) {
    const std::string version = "[FileVersion]\tCONTOUR DATASET 1.0";
    const std::string table = "[RawData]\t" + RawRows(2, "\r\n");
    struct Case {
        const char* what;
        std::string bytes;
        float force;
        float displacement;
        // Expected minimum of channel 1. Only the leading number counts here: "1.5
        // [TriangulationFactor]\t0.1" gives 1.5.
        float minimum;
        // Expected factor, 0.3 when the field is absent. A name in the middle of a line does not
        // count as a field, so the 0.1 there is ignored. A name alone on its line does count, and
        // gives 0 rather than the default.
        float factor;
    };
    // Values before and after the table are made to differ, so the result shows which one was
    // picked: force 5 stands before the table and 6 after it, and 5 must win.
    const std::vector<Case> cases = {
        {"fields after the table",
         version + "\r\n" + table + "\r\n[ForceConversion]\t2\r\n[DispConversion]\t3\r\n" +
             "[ContourValue:Min:Channel 1]\t-4.5\r\n[TriangulationFactor]\t0.25\r\n",
         2, 3, -4.5f, 0.25f},
        {"fields before the table win over later ones",
         version + "\r\n[ForceConversion]\t5\r\n[TriangulationFactor]\t0.5\r\n" + table +
             "\r\n[ForceConversion]\t6\r\n[DispConversion]\t7\r\n[TriangulationFactor]\t0.75",
         5, 7, 0, 0.5f},
        {"the first of two after the table",
         version + "\r\n" + table + "\r\n[DispConversion]\t8\r\n[DispConversion]\t9\r\n" +
             "[ContourValue:Min:Channel 1]\t1.5 [TriangulationFactor]\t0.1\r\n",
         1, 8, 1.5f, 0.3f},
        {"the table last", version + "\r\n[DispConversion]\t4\r\n" + table, 1, 4, 0, 0.3f},
        {"LF breaks",
         version + "\n" + "[RawData]\t" + RawRows(2, "\n") + "\n\n[ForceConversion]\t2.5\n" +
             "[TriangulationFactor]\t0.125\n",
         2.5f, 1, 0, 0.125f},
        {"CR breaks", version + "\r" + "[RawData]\t" + RawRows(2, "\r") + "\r[DispConversion]\t1.5\r", 1,
         1.5f, 0, 0.3f},
        {"a field name only, then the table's field again",
         version + "\r\n" + table + "\r\n[TriangulationFactor]\r\n[RawData]\t\r\n1\t2", 1, 1, 0, 0},
    };
    Settings.DefaultTriangulationFactor = 0.3f;
    for (const Case& c : cases) {
        WriteBytes(folder / "fields.ctr", c.bytes);
        DataSet dataSet;
        ASSERT_TRUE(Data::ReadDataSet(PathOf("fields.ctr"), dataSet)) << c.what;
        // Also guards the choice of table: in the last case a second, smaller raw table follows
        // and must be ignored.
        EXPECT_EQ(dataSet.Source.RawData(9, 2), Variant(902.0)) << c.what;
        EXPECT_EQ(dataSet.Source.ForceConversion, c.force) << c.what;
        EXPECT_EQ(dataSet.Source.DispConversion, c.displacement) << c.what;
        EXPECT_EQ(dataSet.Contours.ContourValue(1).Min, c.minimum) << c.what;
        EXPECT_EQ(dataSet.Source.TriangulationFactor, c.factor) << c.what;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DataFilesTest, ReadDataSetKeepsTheSlotWhenItRefusesOrFails) {
    const std::string header = "[FileVersion]\tCONTOUR DATASET 1.0\r\n";
    // A complete, readable file. Cases append a single bad field to it or cut it in half, so the
    // failure can only come from that change.
    const std::string good = header + "[RawData]\t" + RawRows(2, "\r\n") + "\r\n";
    const std::string path = PathOf("bad.ctr");
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: no file at all
        // Texts shown, in order. This is independent of the error below: the oversized table both
        // shows a message and throws.
        std::vector<std::string> messages;
        int error;  // 0: refused with a message, false returned
    };
    // Conversion factors must be numbers throughout, so "2 kg" and an empty value are type
    // mismatches, while 1E+40 is a number that overflows a float. The last case has about 100,001
    // cells in row 0 and as many rows, asking for some ten billion cells from roughly 200 KB of
    // text; it must fail without such a table being built.
    const std::vector<Case> cases = {
        {"refused version",
         "[FileVersion]\tCONTOUR DATASET 2.0\r\n[RawData]\t" + RawRows(2, "\r\n"),
         {"Wrong file version\r\nFile version required = CONTOUR DATASET 1.0 \r\n"
          "File version available = CONTOUR DATASET 2.0"},
         0},
        // A file that cannot be read says why, and nothing further is checked.
        {"missing file",
         std::nullopt,
         {"An error occurred while reading file: " + path + "\r\nError was File not found"},
         0},
        {"empty file",
         "",
         {"An error occurred while reading file: " + path + "\r\nError was Input past end of file"},
         0},
        {"garbage bytes",
         std::string("\x7f"
                     "ELF\0\0~\xff",
                     8) +
             "[FileVersion]\tCONTOUR DATASET 1.0",
         {NoVersionMessage},
         0},
        {"truncated in the table", good.substr(0, good.size() / 2), {}, platform::ErrorNumber::TypeMismatch},
        {"no raw table", header + "[Description]\tx\r\n", {}, platform::ErrorNumber::TypeMismatch},
        {"force conversion not a number",
         good + "[ForceConversion]\t2 kg\r\n",
         {},
         platform::ErrorNumber::TypeMismatch},
        {"empty displacement conversion",
         good + "[DispConversion]\t\r\n",
         {},
         platform::ErrorNumber::TypeMismatch},
        {"displacement conversion beyond a float",
         good + "[DispConversion]\t1E+40\r\n",
         {},
         platform::ErrorNumber::Overflow},
        {"contour value beyond a float",
         good + "[ContourValue:Max:Channel 3]\t-4e38\r\n",
         {},
         platform::ErrorNumber::Overflow},
        {"a table that asks for more than it holds",
         header + "[RawData]\t\r\n1" + std::string(100000, '\t') + "1" + std::string(100000, '\n') + "1\r\n",
         {"An error occurred while getting table: RawData"},
         platform::ErrorNumber::TypeMismatch},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, without which the missing file case would find one.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(path);
        if (c.bytes) {
            WriteBytes(path, *c.bytes);
        }
        ui.messages.clear();
        DataSet slot = FilledSlot();
        if (c.error == 0) {
            EXPECT_FALSE(Data::ReadDataSet(path, slot)) << c.what;
        } else {
            try {
                Data::ReadDataSet(path, slot);
                // Non-fatal, so the messages and the slot are still checked for this case.
                ADD_FAILURE() << c.what << ": no error";
            } catch (const platform::Error& error) {
                EXPECT_EQ(error.number, c.error) << c.what;
                // The error names the public reader as its source, whichever step inside it
                // failed.
                EXPECT_EQ(error.source, "Data.ReadDataSet") << c.what;
                EXPECT_EQ(error.description, platform::ErrorDescription(c.error)) << c.what;
            }
        }
        std::vector<std::string> texts;
        for (const auto& message : ui.messages) {
            texts.push_back(message.text);
            EXPECT_EQ(message.icon, MessageIcon::Exclamation) << c.what;
        }
        EXPECT_EQ(texts, c.messages) << c.what;
        // Includes the flags, which must still be true: they are cleared only once a read has
        // succeeded.
        ExpectSameSlot(slot, FilledSlot());
    }
}

TEST_F(DataFilesTest, ReadDataSetTakesLargeTablesAndRowsOfAnyLength) {
    const std::string header = "[FileVersion]\tCONTOUR DATASET 1.0\r\n";
    // Ten rows of 100,001 cells make about a million cells, with the last cell of row 8 holding
    // 800 + 100000 = 100800.
    const int points = 100000;
    WriteBytes(folder / "large.ctr", header + "[RawData]\t" + RawRows(points, "\r\n") + "\r\n\r\n");
    DataSet dataSet;
    ASSERT_TRUE(Data::ReadDataSet(PathOf("large.ctr"), dataSet));
    EXPECT_EQ(dataSet.Source.NumPoints, points);
    EXPECT_EQ(dataSet.Source.RawData(8, points), Variant(800.0 + points));

    // A row longer than row 0 shows the table's message; the rows before it are kept and the read goes on.
    WriteBytes(folder / "long.ctr", header + "[RawData]\t" + RawRows(1, "\r\n") + "\t7\r\n[FWdcx]\t0.5\r\n");
    ASSERT_TRUE(Data::ReadDataSet(PathOf("long.ctr"), dataSet));
    // Row 0 fixes the width at two cells. Row 9 holds three, 900, 901 and 7, and does not widen
    // the table.
    EXPECT_EQ(dataSet.Source.NumPoints, 1);
    EXPECT_EQ(dataSet.Source.RawData(8, 1), Variant(801.0));
    // The start of the overlong row itself is stored as well; the message does not mean that the
    // row was dropped.
    EXPECT_EQ(dataSet.Source.RawData(9, 0), Variant(900.0));
    // This field stands after the faulty row, so its value shows that reading continued past the
    // table.
    EXPECT_EQ(dataSet.Source.FWdcx, 0.5f);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "An error occurred while getting table: RawData");
}

}  // namespace

TEST_F(DataFilesTest, ADescriptionLineThatStartsWithABracketCannotPoseAsAField) {
    DataSet written = FilledSlot();
    written.Source.NumPoints = 3;
    written.Source.RawData.ReDim(0, LastValueRow, 0, 3);
    for (int row = 0; row <= LastValueRow; ++row) {
        for (int point = 0; point <= 3; ++point) {
            written.Source.RawData(row, point) = Variant(row * 10.0 + point);
        }
    }
    // A whole field's worth of lines in the description: on reading, they would end the description and
    // the first "[RawData]" would be taken for the table.
    written.Source.Description = "Run 5\r\n[RawData]\r\n\r\n1\t2\r\n[FWdcx]\t9\n[x]\r[y]";
    // The writer puts one space before a bracket that begins a description line, after CR LF, LF
    // or CR alike, so the line no longer starts like a field.
    ASSERT_TRUE(Data::WriteDataSet(PathOf("bracket.ctr"), written));
    EXPECT_NE(
        ReadBytes(folder / "bracket.ctr").find("Run 5\r\n [RawData]\r\n\r\n1\t2\r\n [FWdcx]\t9\n [x]\r [y]"),
        std::string::npos);

    DataSet read;
    ASSERT_TRUE(Data::ReadDataSet(PathOf("bracket.ctr"), read));
    EXPECT_TRUE(ui.messages.empty());
    // The added space is not removed on reading, so such a description comes back slightly
    // changed, in exchange for the fields after it staying intact.
    EXPECT_EQ(read.Source.Description, "Run 5\r\n [RawData]\r\n\r\n1\t2\r\n [FWdcx]\t9\n [x]\r [y]");
    EXPECT_EQ(read.Source.NumPoints, 3);
    EXPECT_TRUE(read.Source.RawData == written.Source.RawData);
    // Would be 9 if the line inside the description had been taken for the field.
    EXPECT_EQ(read.Source.FWdcx, written.Source.FWdcx);
}

TEST_F(DataFilesTest, AFileThatWouldNeedMoreMemoryThanTheMachineGivesIsRefusedBeforeReading) {
    // The ceiling is shared by the whole process. Lifting it in a destructor restores it however
    // the test ends, so later tests are not refused.
    struct CeilingLifted {
        ~CeilingLifted() { platform::SetMemoryCeiling(0); }
    } lifted;
    const std::string ctr = PathOf("small.ctr");
    WriteBytes(ctr, "[FileVersion]\tCONTOUR DATASET 1.0\r\n[RawData]\t" + RawRows(3, "\r\n") + "\r\n");
    // Puts the second reader under the same limit, using an example file that is only read.
    const std::string dat = std::string(EXAMPLES_DIR) + "/OldRig.dat";
    struct Case {
        std::string path;
        bool dat;
        const char* source;
    };
    for (const Case& c : {Case{ctr, false, "Data.ReadDataSet"}, Case{dat, true, "Data.ReadDataSetDAT"}}) {
        SCOPED_TRACE(c.path);
        const size_t bytes = std::filesystem::file_size(c.path);
        // Reading takes at most 11 bytes a byte of the file: its text, the description, and the raw table
        // of 8-byte cells, ten for every nine items of at least one character.
        platform::SetMemoryCeiling(11 * bytes - 1);
        DataSet slot = FilledSlot();
        try {
            // The result is discarded because the call is expected to throw; returning at all is
            // the failure.
            c.dat ? Data::ReadDataSetDAT(c.path, slot) : Data::ReadDataSet(c.path, slot);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 7);
            EXPECT_EQ(error.description, "Out of memory");
            EXPECT_EQ(error.source, c.source);
        }
        ExpectSameSlot(slot, FilledSlot());
        // Running out of memory is reported by the thrown error alone, with no message shown.
        EXPECT_TRUE(ui.messages.empty());

        // One byte more than before must be enough, which fixes the limit exactly: a 100-byte file
        // is refused at 1099 and read at 1100. The table's share is 8 * 10 / 9, about 8.9 bytes
        // per file byte, which leaves about two for the text and the description.
        platform::SetMemoryCeiling(11 * bytes);
        EXPECT_TRUE(c.dat ? Data::ReadDataSetDAT(c.path, slot) : Data::ReadDataSet(c.path, slot));
        // The filled slot already had 2 points, so a larger count proves that the file's own table
        // was loaded; the small file has 3.
        EXPECT_GT(slot.Source.NumPoints, 2);
    }
}
