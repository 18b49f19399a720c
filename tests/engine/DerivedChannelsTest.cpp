/*
 * Checks how a dataset's value table is made from its raw table. Data::ConvertRawData divides
 * forces and ride heights by their conversion factors, Data::CalculateDerivedChannels fills in the
 * channels that follow from others, and Data::PrepareChannelValues gives the combined result in a
 * newly sized table. Rows are channels and columns are points counted from 1, with column 0 left
 * unused. Zero drag is reported by a message, while zero factors, overflow and bad point counts
 * surface as platform::Error numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace {

constexpr const char* DragMessage =
    "One or more drag values were 0 so some L/D values could not be calculated.";

// One point of a value table: the rows a test sets; the rest stay 0.
struct PointValues {
    // The member order matters because tests fill this by position: {1000, 250, 40} is total, drag
    // and % front, and front and rear follow as fourth and fifth.
    float total = 0, drag = 0, percentFront = 0, front = 0, rear = 0;
};

Table2<float> ValueTable(const std::vector<PointValues>& points, int lastRow = LastValueRow) {
    Table2<float> values(0, lastRow, 0, static_cast<int>(points.size()));
    for (size_t n = 0; n < points.size(); ++n) {
        // Points count from 1 in the table, so the first list entry goes to column 1.
        const int p = static_cast<int>(n) + 1;
        values(TotalDownforce, p) = points[n].total;
        values(Drag, p) = points[n].drag;
        values(PercentFront, p) = points[n].percentFront;
        values(FrontDownforce, p) = points[n].front;
        values(RearDownforce, p) = points[n].rear;
    }
    return values;
}

// Returns 0 when nothing was raised. The parameter is a plain function pointer, so a lambda passed
// here cannot capture; other exception types pass through to the test.
int ErrorNumberOf(void (*operation)(DataSet&), DataSet& dataSet) {
    try {
        operation(dataSet);
    } catch (const platform::Error& error) {
        return error.number;
    }
    return 0;
}

class DerivedChannels : public ::testing::Test {
  protected:
    void SetUp() override { ResetGlobals(); }

    // A three-point dataset as a file reader leaves it: raw ride heights, total, drag and % front.
    static DataSet RawDataSet(float dispConversion, float forceConversion) {
        DataSet dataSet;
        SourceDataInfo& source = dataSet.Source;
        source.NumPoints = 3;
        source.DispConversion = dispConversion;
        source.ForceConversion = forceConversion;
        source.RawData.ReDim(0, LastValueRow, 0, 3);
        // Each triple entry lists front ride height, rear ride height, total, drag and % front,
        // which go to rows 8, 9, 1, 2 and 3. Front and rear downforce stay empty, so only a
        // derivation from % front gives them values.
        const double raw[3][5] = {{10, 20, 1000, 250, 40}, {12.5, 22, 900, 300, 45}, {15, 24, 800, 200, 50}};
        for (int p = 1; p <= 3; ++p) {
            source.RawData(8, p) = Variant(raw[p - 1][0]);
            source.RawData(9, p) = Variant(raw[p - 1][1]);
            source.RawData(1, p) = Variant(raw[p - 1][2]);
            source.RawData(2, p) = Variant(raw[p - 1][3]);
            source.RawData(3, p) = Variant(raw[p - 1][4]);
        }
        return dataSet;
    }

    platform::RecordingUserInterface ui_;
    platform::ScopedUserInterface scopedUi_{ui_};
};

TEST_F(DerivedChannels, FromPercentSplitsTheTotalIntoFrontAndRear) {
    Table2<float> values = ValueTable({{1000, 250, 40}, {-500, 100, 25}, {0, 10, 60}});
    // The second argument allows the zero-drag message; the third picks the direction, true
    // splitting the total by % front and false summing front and rear. For point 1, front is 1000
    // * 40 / 100 = 400, rear is 1000 - 400 = 600, and the ratios are 1000 / 250 = 4 and 600 / 250
    // = 2.4.
    Data::CalculateDerivedChannels(values, true, true);
    EXPECT_EQ(values(FrontDownforce, 1), 400.0f);
    EXPECT_EQ(values(RearDownforce, 1), 600.0f);
    EXPECT_EQ(values(LiftToDrag, 1), 4.0f);
    EXPECT_EQ(values(RearLiftToDrag, 1), 2.4f);
    EXPECT_EQ(values(TotalDownforce, 1), 1000.0f);
    EXPECT_EQ(values(PercentFront, 1), 40.0f);
    // A negative total keeps its sign through the split: -500 * 25 / 100 = -125, which leaves -375
    // for the rear.
    EXPECT_EQ(values(FrontDownforce, 2), -125.0f);
    EXPECT_EQ(values(RearDownforce, 2), -375.0f);
    EXPECT_EQ(values(LiftToDrag, 2), -5.0f);
    EXPECT_EQ(values(FrontDownforce, 3), 0.0f);
    EXPECT_EQ(values(RearDownforce, 3), 0.0f);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DerivedChannels, FromFrontAndRearGivesTotalAndPercentFront) {
    // Point 1 sums to 400 + 600 = 1000, of which the front is 40 %. Points 2 and 3 both total
    // zero, one from zero parts and one from parts that cancel, so % front cannot be computed for
    // either.
    Table2<float> values = ValueTable({{0, 250, 0, 400, 600}, {0, 100, 33, 0, 0}, {0, 100, 7, 150, -150}});
    Data::CalculateDerivedChannels(values, true, false);
    EXPECT_EQ(values(TotalDownforce, 1), 1000.0f);
    EXPECT_EQ(values(PercentFront, 1), 40.0f);
    EXPECT_EQ(values(LiftToDrag, 1), 4.0f);
    EXPECT_EQ(values(RearLiftToDrag, 1), 2.4f);
    // A zero total keeps the % front the point had.
    EXPECT_EQ(values(TotalDownforce, 2), 0.0f);
    EXPECT_EQ(values(PercentFront, 2), 33.0f);
    EXPECT_EQ(values(TotalDownforce, 3), 0.0f);
    EXPECT_EQ(values(PercentFront, 3), 7.0f);
    // The rear ratio divides by drag, not by the total, so it is still found here: -150 / 100 =
    // -1.5.
    EXPECT_EQ(values(RearLiftToDrag, 3), -1.5f);
}

TEST_F(DerivedChannels, ZeroDragGivesZeroLiftToDragAndOneMessage) {
    const struct {
        const char* name;
        std::vector<PointValues> points;
        bool showMessage;
        size_t messages;
    } cases[] = {
        {"two zero drags", {{1000, 0, 40}, {900, 300, 50}, {800, 0, 50}}, true, 1},
        {"zero drag, message off", {{1000, 0, 40}}, false, 0},
        {"no zero drag", {{1000, 250, 40}, {900, 300, 50}}, true, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ui_.messages.clear();
        Table2<float> values = ValueTable(test.points);
        for (int p = 1; p <= values.UpperBound(2); ++p) {
            // The 99 marks a cell that was not written. With zero drag the ratio must be set to 0,
            // not skipped.
            values(LiftToDrag, p) = 99;
            values(RearLiftToDrag, p) = 99;
        }
        Data::CalculateDerivedChannels(values, test.showMessage, true);
        for (int p = 1; p <= values.UpperBound(2); ++p) {
            if (values(Drag, p) == 0) {
                EXPECT_EQ(values(LiftToDrag, p), 0.0f) << p;
                EXPECT_EQ(values(RearLiftToDrag, p), 0.0f) << p;
            } else {
                EXPECT_NE(values(LiftToDrag, p), 99.0f) << p;
            }
        }
        // Two points without drag still give a single message, so it belongs to the call and not
        // to the point.
        ASSERT_EQ(ui_.messages.size(), test.messages);
        if (test.messages == 1) {
            EXPECT_EQ(ui_.messages[0].text, DragMessage);
            EXPECT_EQ(ui_.messages[0].icon, platform::MessageIcon::Information);
            EXPECT_EQ(ui_.messages[0].buttons, platform::MessageButtons::Ok);
            EXPECT_EQ(ui_.messages[0].title, "");
        }
    }
}

TEST_F(DerivedChannels, TheDerivationLeavesRowsBeyondTheChannelsAlone) {
    // The slice table carries a tenth row.
    Table2<float> values = ValueTable({{1000, 250, 40}}, 10);
    // Rows 8 and 9 hold ride heights and lie past the last derived channel, rear L/D in row 7.
    values(8, 1) = 30;
    values(9, 1) = 40;
    values(10, 1) = 5;
    Data::CalculateDerivedChannels(values, false, true);
    EXPECT_EQ(values(FrontDownforce, 1), 400.0f);
    EXPECT_EQ(values(8, 1), 30.0f);
    EXPECT_EQ(values(9, 1), 40.0f);
    EXPECT_EQ(values(10, 1), 5.0f);
}

TEST_F(DerivedChannels, ResultsBeyondThirtyTwoBitsRaiseOverflow) {
    // Total and drag each fit a float, but 3e38 / 1e-3 = 3e41 is past the limit of about 3.4e38.
    // An error is expected in place of an infinity.
    Table2<float> values = ValueTable({{3e38f, 1e-3f, 40}});
    try {
        Data::CalculateDerivedChannels(values, true, true);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::Overflow);
    }
}

TEST_F(DerivedChannels, PreparationConvertsUnitsAndNeverDividesPercentFront) {
    DataSet dataSet = RawDataSet(0.5f, 2.0f);
    Data::PrepareChannelValues(dataSet, true);
    const Table2<float>& values = dataSet.Values;
    // Both factors divide: total 1000 / 2 = 500 and front height 10 / 0.5 = 20, while % front
    // stays 40. For point 2 the front is 450 * 45 / 100 = 202.5, the rear 247.5 and its ratio
    // 247.5 / 150 = 1.65.
    const float expected[3][9] = {
        // total, drag, % front, L/D, front, rear, rear L/D, FRH, RRH
        {500, 125, 40, 4, 200, 300, 2.4f, 20, 40},
        {450, 150, 45, 3, 202.5f, 247.5f, 1.65f, 25, 44},
        {400, 100, 50, 4, 200, 200, 2, 30, 48},
    };
    for (int p = 1; p <= 3; ++p) {
        for (int row = 1; row <= 9; ++row) {
            EXPECT_EQ(values(row, p), expected[p - 1][row - 1]) << "row " << row << " point " << p;
        }
    }
    EXPECT_TRUE(dataSet.Modified);

    DataSet unconverted = RawDataSet(1, 1);
    Data::PrepareChannelValues(unconverted, true);
    EXPECT_EQ(unconverted.Values(TotalDownforce, 2), 900.0f);
    EXPECT_EQ(unconverted.Values(Drag, 2), 300.0f);
    EXPECT_EQ(unconverted.Values(8, 2), 12.5f);
}

TEST_F(DerivedChannels, ConversionTreatsEmptyAsZeroAndLeavesLiftToDragRows) {
    DataSet dataSet = RawDataSet(1, 1);
    dataSet.Source.RawData(8, 2) = Variant();
    dataSet.Source.RawData(5, 2) = Variant(40.0);  // front and rear are converted too (difference datasets)
    dataSet.Source.RawData(6, 2) = Variant(std::string("60"));
    Table2<float> values(0, LastValueRow, 0, 3);
    // Marks the two ratio rows, which conversion must not write; they are left to the derivation.
    values(LiftToDrag, 2) = 7;
    values(RearLiftToDrag, 2) = 8;
    Data::ConvertRawData(dataSet.Source, values);
    EXPECT_EQ(values(8, 2), 0.0f);
    EXPECT_EQ(values(FrontDownforce, 2), 40.0f);
    EXPECT_EQ(values(RearDownforce, 2), 60.0f);
    EXPECT_EQ(values(LiftToDrag, 2), 7.0f);
    EXPECT_EQ(values(RearLiftToDrag, 2), 8.0f);
    EXPECT_EQ(values(0, 0), 0.0f);
}

TEST_F(DerivedChannels, AConversionFactorOfZeroRaisesTheDivisionError) {
    const struct {
        const char* name;
        float dispConversion, forceConversion;
        double firstRideHeight;
        int number;
    } cases[] = {
        {"force factor 0", 1, 0, 10, platform::ErrorNumber::DivisionByZero},
        {"ride-height factor 0", 0, 1, 10, platform::ErrorNumber::DivisionByZero},
        {"ride-height factor 0 on a ride height of 0", 0, 1, 0, platform::ErrorNumber::Overflow},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DataSet dataSet = RawDataSet(test.dispConversion, test.forceConversion);
        // Only point 1's front height changes. In the last case 0 / 0 gives Overflow, whereas a
        // nonzero height over 0 gives DivisionByZero. That height must therefore be divided before
        // the others, since 20 / 0 would raise the other number first.
        dataSet.Source.RawData(8, 1) = Variant(test.firstRideHeight);
        EXPECT_EQ(ErrorNumberOf([](DataSet& d) { Data::PrepareChannelValues(d, true); }, dataSet),
                  test.number);
    }
}

TEST_F(DerivedChannels, PreparationAllocatesTheValuesAnewForTheSourcePoints) {
    DataSet dataSet = RawDataSet(1, 1);
    // Values of an earlier extension grid: more points, and element 0 no longer zero.
    dataSet.Values.ReDim(0, LastValueRow, 0, 50);
    dataSet.Values(0, 0) = 5;
    dataSet.Values(1, 40) = 5;
    Data::PrepareChannelValues(dataSet, false);
    EXPECT_EQ(dataSet.Values.UpperBound(1), LastValueRow);
    // The size follows the source's 3 points, not the 50 columns the table had.
    EXPECT_EQ(dataSet.Values.UpperBound(2), 3);
    EXPECT_EQ(dataSet.Values(0, 0), 0.0f);
    // From-percent false: front and rear (empty in this raw table) give the total; no drag is 0.
    EXPECT_EQ(dataSet.Values(TotalDownforce, 1), 0.0f);
    // The total is zero, so % front keeps the raw 40 that conversion put there.
    EXPECT_EQ(dataSet.Values(PercentFront, 1), 40.0f);
    EXPECT_TRUE(ui_.messages.empty());

    // The same flag serves as show-message.
    dataSet.Source.RawData(Drag, 1) = Variant(0.0);
    // With false the zero drag stays silent; the same dataset prepared with true shows the
    // message.
    Data::PrepareChannelValues(dataSet, false);
    EXPECT_TRUE(ui_.messages.empty());
    Data::PrepareChannelValues(dataSet, true);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, DragMessage);
}

TEST_F(DerivedChannels, APointCountBeyondTheRawTableRaisesSubscriptOutOfRange) {
    DataSet dataSet = RawDataSet(1, 1);
    // The count has to be checked against the raw table's 3 points before it sizes anything: ten
    // rows of two billion floats would take about 80 GB.
    dataSet.Source.NumPoints = 2000000000;
    EXPECT_EQ(ErrorNumberOf([](DataSet& d) { Data::PrepareChannelValues(d, true); }, dataSet),
              platform::ErrorNumber::SubscriptOutOfRange);
    Table2<float> values(0, LastValueRow, 0, 3);
    // One past the last raw column, the smallest count that is out of range, given straight to the
    // conversion.
    dataSet.Source.NumPoints = 4;
    try {
        Data::ConvertRawData(dataSet.Source, values);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
    }
}

}  // namespace
