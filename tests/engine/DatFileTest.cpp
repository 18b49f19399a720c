/*
 * Checks Data::ReadDataSetDAT against small ".dat" files that are built as text, written to a test
 * folder and read back into a DataSet. DatText turns a DatSample into the file's bytes, so a test
 * changes one field, or edits the finished text, to get the variant it needs. The fixture prefills
 * DataSets(1) with recognisable values and records user messages. Tests of refusals and errors
 * take a SlotState before the read and compare it afterwards. Three outcomes are told apart: true
 * for a file that was read, false plus a message for a refused version, and a thrown
 * platform::Error for the rest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace {

using platform::MessageIcon;

// A five-point ".dat" file: item layout of the old program, labels and point numbers included.
struct DatSample {
    std::string version = "DATA1";
    // The counts are text, not numbers, so that a test can put in items such as "five", "2.5" or
    // "1E10". Changing them does not change the rows that DatText writes: five points and two
    // triangles remain.
    std::string numPoints = "5";
    std::string numTriangles = "2";
    // Sets both the count item and the number of records written, so these two agree even at 8.
    int channelRecords = 7;
    bool frontWing = true;
    std::string lineBreak = "\r\n";
    // Follows the last item of the file only; the breaks between items come from lineBreak.
    std::string ending = "\r\n";
};

// Index 0 belongs to point 1, so the tests compare point p with element p - 1.
constexpr double SampleFRH[] = {20, 25, 30, 35, 40};
constexpr double SampleRRH[] = {30, 40, 50, 60, 70};
constexpr double SampleTotal[] = {1000, 1100, 1200, 1300, 1400};
constexpr double SampleDrag[] = {250, 260, 270, 280, 290};
constexpr double SamplePercentFront[] = {40, 41, 42.5, 43, 44};

// Minimum, maximum and step differ from channel to channel, so a value copied from another channel
// can be traced to its source. Channel 4 gives 4, 40.25 and 2. These are exact in binary and
// survive six printed decimals, which allows the tests to compare floats for equality.
float SampleMin(int channel) {
    return static_cast<float>(channel);
}
float SampleMax(int channel) {
    return static_cast<float>(10 * channel) + 0.25f;
}
float SampleStep(int channel) {
    return 0.5f * static_cast<float>(channel);
}

// Writes the items in the order version, creation date, points, triangles, channel count,
// description, three force blocks, contour records and the optional front-wing block. Tests that
// edit the result search for exact pieces of it, such as "1,20,30", so a change of number format
// or label here can break them.
std::string DatText(const DatSample& sample) {
    const std::string& br = sample.lineBreak;
    std::string text = "\"Version\",\"" + sample.version + "\"" + br;
    text += "\"Created\",\"10 May 1999\"" + br;
    text += "\"Points\"," + sample.numPoints + br;
    text += "\"Point FRH RRH\"" + br;
    for (int p = 0; p < 5; ++p) {
        // The int conversion gives "20" where std::to_string of the double would give "20.000000".
        text += std::to_string(p + 1) + "," + std::to_string(int(SampleFRH[p])) + "," +
                std::to_string(int(SampleRRH[p])) + br;
    }
    text += "\"Triangles\"," + sample.numTriangles + br;
    text += "\"Triangle V1 V2 V3\"" + br;
    text += "1,1,2,3" + br + "2,2,3,4" + br;
    text += "\"Channels\"," + std::to_string(sample.channelRecords) + br;
    // The comma inside the quotes must not split the description into two items.
    text += "\"Description\",\"Run 5, wing low\"" + br;
    text += "\"Data\"" + br;
    const struct {
        const char* label;
        const double* values;
    } rows[] = {{"Total", SampleTotal}, {"Drag", SampleDrag}, {"% front", SamplePercentFront}};
    for (const auto& row : rows) {
        text += std::string("\"") + row.label + "\"" + br;
        for (int p = 0; p < 5; ++p) {
            std::string value = std::to_string(row.values[p]);
            text += std::to_string(p + 1) + "," + value + br;
        }
    }
    text += "\"Contour values\"" + br;
    for (int c = 1; c <= sample.channelRecords; ++c) {
        text += "\"Channel " + std::to_string(c) + "\"," + std::to_string(SampleMin(c)) + "," +
                std::to_string(SampleMax(c)) + "," + std::to_string(SampleStep(c));
        // The last channel record is also the last item when there is no front-wing block, so it
        // then takes the ending in place of a normal break.
        text += (c < sample.channelRecords || sample.frontWing) ? br : sample.ending;
    }
    if (sample.frontWing) {
        text += "\"Front wing\",3.5,0.125,-0.25,0.0625" + sample.ending;
    }
    return text;
}

// What a reader must leave alone when it fails or refuses.
struct SlotState {
    SourceDataInfo source;
    std::array<ChannelInfo, NumChannels + 1> contourValues;
    bool modified, extended, loaded;
    std::string title, filePath;

    // Takes its copy before the read and is built again from the same slot afterwards. The slot's
    // Values array is not part of the comparison.
    explicit SlotState(const DataSet& slot)
        : source(slot.Source),
          contourValues(slot.Contours.ContourValues),
          modified(slot.Modified),
          extended(slot.Extended),
          loaded(slot.Loaded),
          title(slot.Title),
          filePath(slot.FilePath) {}
    bool operator==(const SlotState&) const = default;
};

class DatFile : public ::testing::Test {
  protected:
    // The triangulation factor and the slot contents are set after ResetGlobals, so the reset
    // cannot undo them. The factor of 0.25 is what a successful read must later show in Source.
    void SetUp() override {
        ResetGlobals();
        Settings.DefaultTriangulationFactor = 0.25f;
        folder_ = FreshTestFolder("dat");
        FillSlot();
    }

    // A slot that already holds something, so that a reader that touches it on failure shows.
    void FillSlot() {
        DataSet& slot = DataSets(1);
        slot = DataSet();
        slot.Title = "Earlier";
        slot.FilePath = "/data/earlier.ctr";
        // All three flags start as true, so a successful read has to clear them to pass.
        slot.Modified = slot.Loaded = slot.Extended = true;
        slot.Source.Description = "earlier";
        slot.Source.NumPoints = 1;
        // Room for one point only; reading the five-point sample must enlarge the second dimension
        // to 5.
        slot.Source.RawData.ReDim(0, 9, 0, 1);
        slot.Source.RawData(8, 1) = Variant(7.0);
        // Nonzero, so that the zeros expected from a file without front-wing values must come from
        // the reader.
        slot.Source.FWRefAngle = 9;
        slot.Source.FWdcx = 9;
        for (int c = 1; c <= NumChannels; ++c) {
            // No sample channel has a negative value, so -1, -2 and -3 mark a channel that the
            // reader left alone.
            slot.Contours.ContourValue(c).Min = -1;
            slot.Contours.ContourValue(c).Max = -2;
            slot.Contours.ContourValue(c).Step = -3;
            slot.Contours.ContourValue(c).Name = "kept " + std::to_string(c);
        }
        slot.Values.ReDim(0, 9, 0, 1);
        slot.Values(1, 1) = 123;
    }

    // Returns the path as text so that the call can stand as the reader's argument; the file is
    // written before the reader starts.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        WriteBytes(path, bytes);
        return path.string();
    }

    std::filesystem::path folder_;
    // Declared before scopedUi_, which refers to it: members are destroyed in reverse order, so
    // the recorder outlives the scope object.
    platform::RecordingUserInterface ui_;
    platform::ScopedUserInterface scopedUi_{ui_};
};

TEST_F(DatFile, ReadsEveryItemGroupIntoTheSlot) {
    DataSet& slot = DataSets(1);
    ASSERT_TRUE(Data::ReadDataSetDAT(Write("run5.dat", DatText({})), slot));
    EXPECT_TRUE(ui_.messages.empty());

    const SourceDataInfo& source = slot.Source;
    EXPECT_EQ(source.NumPoints, 5);
    // The bounds are asserted, not just expected, because the loops below index up to row 9 and
    // point 5.
    ASSERT_EQ(source.RawData.UpperBound(1), 9);
    ASSERT_EQ(source.RawData.UpperBound(2), 5);
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        // Rows 8 and 9 hold the point's two ride heights, and rows 1 to 3 hold the Total, Drag and
        // "% front" blocks in file order. Rows the file has no data for stay empty, as does column
        // 0, since points count from 1.
        EXPECT_EQ(source.RawData(8, p), Variant(SampleFRH[p - 1]));
        EXPECT_EQ(source.RawData(9, p), Variant(SampleRRH[p - 1]));
        EXPECT_EQ(source.RawData(1, p), Variant(SampleTotal[p - 1]));
        EXPECT_EQ(source.RawData(2, p), Variant(SampleDrag[p - 1]));
        EXPECT_EQ(source.RawData(3, p), Variant(SamplePercentFront[p - 1]));
        for (const int row : {0, 4, 5, 6, 7}) {
            EXPECT_TRUE(source.RawData(row, p).IsEmpty()) << row;
        }
    }
    for (int row = 0; row <= 9; ++row) {
        EXPECT_TRUE(source.RawData(row, 0).IsEmpty()) << row;
    }
    EXPECT_EQ(source.Description, "Run 5, wing low");
    // The file has no item for the conversions or the triangulation factor; the latter must equal
    // the setting made in SetUp.
    EXPECT_EQ(source.ForceConversion, 1.0f);
    EXPECT_EQ(source.DispConversion, 1.0f);
    EXPECT_EQ(source.TriangulationFactor, 0.25f);
    EXPECT_EQ(source.FWRefAngle, 3.5f);
    EXPECT_EQ(source.FWdczf, 0.125f);
    EXPECT_EQ(source.FWdczr, -0.25f);
    EXPECT_EQ(source.FWdcx, 0.0625f);
    for (int c = 1; c <= NumChannels; ++c) {
        SCOPED_TRACE(c);
        const ChannelInfo& values = slot.Contours.ContourValue(c);
        EXPECT_EQ(values.Min, SampleMin(c));
        EXPECT_EQ(values.Max, SampleMax(c));
        EXPECT_EQ(values.Step, SampleStep(c));
        // The record labels in the file, such as "Channel 1", must not replace the slot's channel
        // names.
        EXPECT_EQ(values.Name, "kept " + std::to_string(c));
    }
    EXPECT_FALSE(slot.Modified);
    EXPECT_FALSE(slot.Loaded);
    EXPECT_FALSE(slot.Extended);
    // The file commands set these, and the values stay stale until the dataset is processed.
    EXPECT_EQ(slot.Title, "Earlier");
    EXPECT_EQ(slot.FilePath, "/data/earlier.ctr");
    EXPECT_EQ(slot.Values(1, 1), 123.0f);
}

// Channels 5 and 6 fall back to channel 1, and channel 7 to channel 4; channels 3 and 4 have no
// fallback. With five records, channel 6 ends with channel 1's values and channel 7 with channel
// 4's. With two records, channel 4 still has the slot's own values, so channel 7 ends with -1, -2
// and -3 too.
TEST_F(DatFile, FewerChannelRecordsAreCopiedFromChannelsOneAndFour) {
    struct Case {
        int channelRecords;
        int expectedSourceOf[8];  // channel whose sample values channel c ends up with; 0: the slot's own
    } cases[] = {
        {7, {0, 1, 2, 3, 4, 5, 6, 7}}, {6, {0, 1, 2, 3, 4, 5, 6, 4}}, {5, {0, 1, 2, 3, 4, 5, 1, 4}},
        {4, {0, 1, 2, 3, 4, 1, 1, 4}}, {2, {0, 1, 2, 0, 0, 1, 1, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channelRecords);
        // Each case needs the marks back: otherwise channel 3 would still hold the 3 read by an
        // earlier case when the two-record file expects -1.
        FillSlot();
        DatSample sample;
        sample.channelRecords = test.channelRecords;
        DataSet& slot = DataSets(1);
        ASSERT_TRUE(Data::ReadDataSetDAT(Write("m.dat", DatText(sample)), slot));
        for (int c = 1; c <= NumChannels; ++c) {
            SCOPED_TRACE(c);
            const int from = test.expectedSourceOf[c];
            const ChannelInfo& values = slot.Contours.ContourValue(c);
            EXPECT_EQ(values.Min, from == 0 ? -1.0f : SampleMin(from));
            EXPECT_EQ(values.Max, from == 0 ? -2.0f : SampleMax(from));
            EXPECT_EQ(values.Step, from == 0 ? -3.0f : SampleStep(from));
        }
    }
}

TEST_F(DatFile, AFileWithoutTheFrontWingBlockReadsWithFrontWingValuesZero) {
    // Blank lines after the last item are no items, so they do not start a front-wing block.
    for (const std::string ending : {"", "\r\n", "\r\n\r\n  \r\n\n"}) {
        SCOPED_TRACE(ending.size());
        FillSlot();
        DatSample sample;
        sample.frontWing = false;
        sample.channelRecords = 4;
        sample.ending = ending;
        DataSet& slot = DataSets(1);
        ASSERT_TRUE(Data::ReadDataSetDAT(Write("nofw.dat", DatText(sample)), slot));
        EXPECT_EQ(slot.Source.FWRefAngle, 0.0f);
        EXPECT_EQ(slot.Source.FWdczf, 0.0f);
        EXPECT_EQ(slot.Source.FWdczr, 0.0f);
        EXPECT_EQ(slot.Source.FWdcx, 0.0f);
        // The fallback must also run when the file ends right after the contour values: channel 7
        // gets channel 4's maximum, 40.25.
        EXPECT_EQ(slot.Contours.ContourValue(7).Max, SampleMax(4));
    }
}

TEST_F(DatFile, ItemsSplitAtCommasAndEveryKindOfLineBreak) {
    DataSet reference;
    ASSERT_TRUE(Data::ReadDataSetDAT(Write("crlf.dat", DatText({})), reference));
    // With "," as the break, the whole file up to its ending is one line, so a line has no meaning
    // of its own to the reader; only the sequence of items counts.
    for (const std::string lineBreak : {"\n", "\r", ","}) {
        SCOPED_TRACE(static_cast<int>(lineBreak[0]));
        DatSample sample;
        sample.lineBreak = lineBreak;
        // A new DataSet for each pass, so that equality cannot come from values read in the pass
        // before.
        DataSet slot;
        ASSERT_TRUE(Data::ReadDataSetDAT(Write("other.dat", DatText(sample)), slot));
        EXPECT_EQ(slot.Source, reference.Source);
        EXPECT_EQ(slot.Contours.ContourValues, reference.Contours.ContourValues);
    }
}

TEST_F(DatFile, QuotesBlanksAndEmptyItemsFollowTheOldInputRules) {
    // Blanks around unquoted items do not count; text after a closing quote is dropped; ",," is an empty
    // item, which leaves a ride height empty and makes a force 0.
    const std::string text =
        "  Version , \"data1\" junk\r\n"
        "Created,\"a, b\"\n"
        "Points,  2  \r\n"
        "Point\r\n"
        "1,,  31.5 \r\n"
        "2,\"22\",32\r\n"
        "Triangles,0\r\n"
        "Triangle\r\n"
        "Channels,1\r\n"
        "Description,  \"  two, words  \"  \r\n"
        "Data\r\n"
        "Total\r\n1,1000\r\n2,12abc\r\n"
        "Drag\r\n1,\r\n2,  -5e1\r\n"
        "Front\r\n1,40\r\n2,x\r\n"
        "Contours\r\n"
        "C1, 1 ,2, 0.5\r\n";
    DataSet& slot = DataSets(1);
    ASSERT_TRUE(Data::ReadDataSetDAT(Write("rules.dat", text), slot));
    const SourceDataInfo& source = slot.Source;
    EXPECT_EQ(source.NumPoints, 2);
    EXPECT_TRUE(source.RawData(8, 1).IsEmpty());
    EXPECT_EQ(source.RawData(9, 1), Variant(31.5));
    EXPECT_EQ(source.RawData(8, 2), Variant(22.0));
    EXPECT_EQ(source.RawData(9, 2), Variant(32.0));
    // Blanks outside the quotes are dropped, while those inside them belong to the text.
    EXPECT_EQ(source.Description, "  two, words  ");
    EXPECT_EQ(source.RawData(1, 1), Variant(1000.0));
    EXPECT_EQ(source.RawData(1, 2), Variant(12.0));  // the leading number of the text
    EXPECT_EQ(source.RawData(2, 1), Variant(0.0));
    EXPECT_EQ(source.RawData(2, 2), Variant(-50.0));
    // The item is "x", which has no leading number and counts as 0. Forces are more lenient than
    // ride heights and contour values, where unusable text raises error 13.
    EXPECT_EQ(source.RawData(3, 2), Variant(0.0));
    EXPECT_EQ(slot.Contours.ContourValue(1).Min, 1.0f);
    EXPECT_EQ(slot.Contours.ContourValue(1).Max, 2.0f);
    EXPECT_EQ(slot.Contours.ContourValue(1).Step, 0.5f);
}

TEST_F(DatFile, TheVersionCheckAcceptsAnyPartOfDATA1IgnoringCase) {
    for (const std::string version : {"DATA1", "data1", "1", "Data"}) {
        SCOPED_TRACE(version);
        DatSample sample;
        sample.version = version;
        DataSet slot;
        // The comparison asks whether the file's version is contained in DATA1, so "1" passes
        // while "DATA2" in the next test does not.
        EXPECT_TRUE(Data::ReadDataSetDAT(Write("v.dat", DatText(sample)), slot));
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DatFile, ARefusedVersionLeavesTheSlotAndShowsTheVersionMessage) {
    const struct {
        std::string version;
        std::string message;
    } cases[] = {
        {"DATA2", "Wrong file version\r\nFile version required = DATA1 \r\nFile version available = DATA2"},
        {"CONTOUR DATASET 1.0",
         "Wrong file version\r\nFile version required = DATA1 \r\nFile version available = CONTOUR DATASET "
         "1.0"},
        {"", "Wrong file version\r\nFile version required = DATA1 \r\nNo file version available"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.version);
        // Cleared for each case, since exactly one message is expected from each refusal.
        ui_.messages.clear();
        DatSample sample;
        sample.version = test.version;
        DataSet& slot = DataSets(1);
        const SlotState before(slot);
        EXPECT_FALSE(Data::ReadDataSetDAT(Write("refused.dat", DatText(sample)), slot));
        EXPECT_EQ(SlotState(slot), before);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, test.message);
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(ui_.messages[0].title, "");
    }
}

TEST_F(DatFile, BadFilesRaiseAnErrorNamingTheReaderAndLeaveTheSlot) {
    DatSample hugeCount;
    // The file still has five point rows. Converting row by row would reach the label "Triangle V1
    // V2 V3" as a ride height and give 13, so the expected 62 requires the shortage to be noticed
    // first.
    hugeCount.numPoints = "1000000000";
    DatSample largestCount;
    // The largest signed 32-bit value: adding 1 to it, or multiplying it by the items per point,
    // overflows in 32-bit arithmetic.
    largestCount.numPoints = "2147483647";
    DatSample beyond32Bits;
    beyond32Bits.numPoints = "1E10";
    DatSample textCount;
    textCount.numPoints = "five";
    DatSample fractionalCount;
    fractionalCount.numPoints = "2.5";
    DatSample negativeCount;
    negativeCount.numPoints = "-1";
    DatSample hugeTriangles;
    hugeTriangles.numTriangles = "2000000000";
    DatSample tooManyChannels;
    tooManyChannels.channelRecords = 8;

    std::string textRideHeight = DatText({});
    // Replaces the seven characters of point 1's row, turning its first ride height into text.
    textRideHeight.replace(textRideHeight.find("1,20,30"), 7, "1,abc,30");
    std::string emptyMin = DatText({});
    // The search text is 12 characters long and the minimum "3.000000" is 8, so removing these
    // leaves two commas in a row, which is an empty item.
    emptyMin.replace(emptyMin.find("\"Channel 3\",") + 12, 8, "");
    std::string overflowingMin = DatText({});
    // 1E39 fits a double but lies above the largest float, about 3.4E38, hence error 6 and not 13.
    overflowingMin.replace(overflowingMin.find("\"Channel 2\",") + 12, 8, "1E39");
    std::string truncated = DatText({});
    truncated.resize(truncated.find("\"Drag\""));
    std::string partialFrontWing = DatText({});
    // Leaves the label and three of the four values. A block that has been started must be
    // complete, unlike one that is absent altogether.
    partialFrontWing.resize(partialFrontWing.find(",0.0625"));
    std::string garbage = "\"Version\",\"DATA1\"\r\n";
    // The multiplier 37 is odd, so the first 256 steps produce each byte value once, and the bytes
    // are the same in every run. The valid version in front gets the reader past the version
    // check.
    for (int n = 0; n < 300; ++n) {
        garbage += static_cast<char>((n * 37 + 11) % 256);
    }

    const struct {
        const char* name;
        std::string bytes;
        int number;
    } cases[] = {
        {"empty", "", 62},
        {"only blank lines", "\r\n\r\n", 62},
        {"truncated", truncated, 62},
        {"partial front-wing block", partialFrontWing, 62},
        {"garbage bytes", garbage, 13},
        {"point count far beyond the data", DatText(hugeCount), 62},
        {"largest point count", DatText(largestCount), 62},
        {"point count beyond 32 bits", DatText(beyond32Bits), 6},
        {"triangle count far beyond the data", DatText(hugeTriangles), 62},
        {"non-numeric point count", DatText(textCount), 13},
        {"fractional point count", DatText(fractionalCount), 13},
        {"negative point count", DatText(negativeCount), 9},
        {"eight channel records", DatText(tooManyChannels), 9},
        {"text ride height", textRideHeight, 13},
        {"empty contour minimum", emptyMin, 13},
        {"contour minimum beyond 32 bits", overflowingMin, 6},
    };
    // The slot is not refilled between cases, because each failed read has to leave it as it was.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DataSet& slot = DataSets(1);
        const SlotState before(slot);
        try {
            Data::ReadDataSetDAT(Write("bad.dat", test.bytes), slot);
            // Reached if the reader returns at all, so a plain false counts as a failure here as
            // well.
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, test.number);
            EXPECT_EQ(error.source, "Data.ReadDataSetDAT");
            EXPECT_EQ(error.description, platform::ErrorDescription(test.number));
        }
        EXPECT_EQ(SlotState(slot), before);
    }
    // These failures are reported by the exception alone; showing a message is reserved for a
    // refused version.
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DatFile, AMissingFileOrAFolderRaisesAnError) {
    const struct {
        std::string path;
        int number;
    } cases[] = {
        {(folder_ / "missing.dat").string(), 53},
        {"", 53},
        {folder_.string(), 75},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        DataSet& slot = DataSets(1);
        const SlotState before(slot);
        try {
            Data::ReadDataSetDAT(test.path, slot);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, test.number);
            EXPECT_EQ(error.source, "Data.ReadDataSetDAT");
            EXPECT_EQ(error.description, platform::ErrorDescription(test.number));
        }
        EXPECT_EQ(SlotState(slot), before);
    }
}

TEST_F(DatFile, EveryCutOfAFileFailsCleanlyUntilTheContourValuesAreWhole) {
    const std::string whole = DatText({});
    // The last contour value may be cut to fewer digits and still read.
    const size_t lastContourValue = whole.rfind(',', whole.find("\r\n\"Front wing\"")) + 1;
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        DataSet& slot = DataSets(1);
        // Taken anew for each length, since the longer cuts may be read successfully and change
        // the slot.
        const SlotState before(slot);
        try {
            if (Data::ReadDataSetDAT(Write("cut.dat", whole.substr(0, length)), slot)) {
                // At least one character of the last step must be present: a file ending in "3"
                // may be read, one ending at the comma before it may not.
                EXPECT_GT(length, lastContourValue);
            } else {
                EXPECT_EQ(SlotState(slot), before);  // a version cut short and refused
            }
        } catch (const platform::Error& error) {
            // Where the cut falls decides whether the reader runs out of items or meets one it
            // cannot convert, so both numbers are accepted.
            EXPECT_TRUE(error.number == 62 || error.number == 13) << error.number;
            EXPECT_EQ(error.source, "Data.ReadDataSetDAT");
            EXPECT_EQ(SlotState(slot), before);
        }
    }
}

}  // namespace
