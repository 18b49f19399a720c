// The difference of two datasets: which points it takes, what they hold, and its title and description.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/MContour.h"
#include "platform/PathParsing.h"
#include "platform/UserInterface.h"

namespace {

struct RawPoint {
    float frh, rrh;  // mm
    float drag, front, rear;
};

// Ride heights stored in tenths of a mm and forces in twice the internal units, so that the difference's
// own conversion (both 1) is seen to apply.
DataSet ProcessedDataSet(const std::string& title, const std::string& comments,
                         const std::vector<RawPoint>& points) {
    DataSet dataSet;
    dataSet.Title = title;
    SourceDataInfo& source = dataSet.Source;
    source.Description = comments;
    source.NumPoints = static_cast<int32_t>(points.size());
    source.RawData.ReDim(0, 9, 0, source.NumPoints);
    for (int p = 1; p <= source.NumPoints; ++p) {
        const RawPoint& point = points[static_cast<size_t>(p - 1)];
        source.RawData(Drag, p) = point.drag * 2;
        source.RawData(FrontDownforce, p) = point.front * 2;
        source.RawData(RearDownforce, p) = point.rear * 2;
        source.RawData(FrontRideHeightRow, p) = point.frh * 10;
        source.RawData(RearRideHeightRow, p) = point.rrh * 10;
    }
    source.DispConversion = 10;
    source.ForceConversion = 2;
    source.TriangulationFactor = 0.1f;
    Data::ProcessDataSet(false, dataSet);
    return dataSet;
}

// Corners and centre of 20..30 mm FRH by 40..60 mm RRH, every point with the same forces.
std::vector<RawPoint> Square(float drag, float front, float rear, float frhOffset = 0) {
    std::vector<RawPoint> points;
    for (const auto& [frh, rrh] :
         std::vector<std::pair<float, float>>{{20, 40}, {30, 40}, {20, 60}, {30, 60}, {25, 50}}) {
        points.push_back({frh + frhOffset, rrh, drag, front, rear});
    }
    return points;
}

class Difference : public testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        for (int c = 1; c <= NumChannels; ++c) {
            Channels(c).Factor = 1;
            Channels(c).Format = "0.00";
            Channels(c).Resolution = 0.01f;
        }
    }
    struct Row {
        float frh, rrh, drag, front, rear;
    };
    static void ExpectRows(const DataSet& difference, const std::vector<Row>& rows) {
        const Table2<Variant>& raw = difference.Source.RawData;
        ASSERT_EQ(difference.Source.NumPoints, static_cast<int32_t>(rows.size()));
        ASSERT_EQ(raw.UpperBound(2), static_cast<int>(rows.size()));
        for (int k = 1; k <= static_cast<int>(rows.size()); ++k) {
            const Row& row = rows[static_cast<size_t>(k - 1)];
            EXPECT_FLOAT_EQ(float(raw(FrontRideHeightRow, k).ToDouble()), row.frh) << k;
            EXPECT_FLOAT_EQ(float(raw(RearRideHeightRow, k).ToDouble()), row.rrh) << k;
            EXPECT_NEAR(raw(Drag, k).ToDouble(), row.drag, 1e-6) << k;
            EXPECT_NEAR(raw(FrontDownforce, k).ToDouble(), row.front, 1e-6) << k;
            EXPECT_NEAR(raw(RearDownforce, k).ToDouble(), row.rear, 1e-6) << k;
            // Total and % front as derived from front and rear, which a dataset file is read back from.
            EXPECT_EQ(raw(TotalDownforce, k), Variant(difference.Values(TotalDownforce, k))) << k;
            EXPECT_EQ(raw(PercentFront, k), Variant(difference.Values(PercentFront, k))) << k;
        }
    }
    platform::RecordingUserInterface ui_;
    platform::ScopedUserInterface scoped_{ui_};
};

TEST_F(Difference, SubtractsTheOthersInterpolatedForcesAndDerivesTheRest) {
    const DataSet a = ProcessedDataSet("T1", "first run", Square(0.30f, 0.80f, 0.70f));
    const DataSet b = ProcessedDataSet("T2", "second run", Square(0.25f, 0.60f, 0.75f));
    DataSet d;
    d.Source.FWRefAngle = 3;
    ASSERT_TRUE(Data::CreateDifferenceDataSet(a, b, d));
    // Every point of B sits on one of A: none is taken twice.
    ExpectRows(d, {{20, 40, 0.05f, 0.20f, -0.05f},
                   {30, 40, 0.05f, 0.20f, -0.05f},
                   {20, 60, 0.05f, 0.20f, -0.05f},
                   {30, 60, 0.05f, 0.20f, -0.05f},
                   {25, 50, 0.05f, 0.20f, -0.05f}});
    EXPECT_EQ(d.Title, "Diff (T1 - T2)");
    EXPECT_EQ(d.Source.Description,
              "Difference between: \r\n\r\n<Title: T1\r\nComments: first run>\r\n\r\nand\r\n\r\n"
              "<Title: T2\r\nComments: second run>");
    EXPECT_EQ(d.FilePath, "");
    EXPECT_EQ(d.Source.DispConversion, 1);
    EXPECT_EQ(d.Source.ForceConversion, 1);
    EXPECT_EQ(d.Source.TriangulationFactor, 0.1f);
    EXPECT_EQ(d.Source.FWRefAngle, 3) << "the front-wing values are not set";
    EXPECT_TRUE(d.Loaded);
    EXPECT_NEAR(d.Values(TotalDownforce, 1), 0.15, 1e-6);
    EXPECT_NEAR(d.Values(PercentFront, 1), 0.20 / 0.15 * 100, 1e-3);
    EXPECT_NEAR(d.Values(LiftToDrag, 1), 3, 1e-4);
    EXPECT_GT(d.Map.NumTriangles, 0);
    EXPECT_NE(d.Contours.ContourValue(Drag).Step, 0);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Difference, PointsOfTheSubtrahendKeepTheSignAndSkipNearDuplicates) {
    const DataSet a = ProcessedDataSet("A", "", Square(0.30f, 0.80f, 0.70f));
    std::vector<RawPoint> pointsB = Square(0.25f, 0.60f, 0.75f);
    pointsB.push_back({22, 45, 0.20f, 0.50f, 0.90f});        // taken: A's value minus its own
    pointsB.push_back({25, 50.0005f, 0.25f, 0.60f, 0.75f});  // within 0.001 mm of A's centre: skipped
    pointsB.push_back({25.01f, 50, 0.25f, 0.60f, 0.75f});    // another FRH: taken
    pointsB.push_back({45, 50, 0.25f, 0.60f, 0.75f});        // outside A's mesh
    const DataSet b = ProcessedDataSet("B", "", pointsB);
    DataSet d;
    ASSERT_TRUE(Data::CreateDifferenceDataSet(a, b, d));
    // A's points in B's mesh, interpolated on B's vertices, come first.
    ExpectRows(d, {{20, 40, 0.05f, 0.20f, -0.05f},
                   {30, 40, 0.05f, 0.20f, -0.05f},
                   {20, 60, 0.05f, 0.20f, -0.05f},
                   {30, 60, 0.05f, 0.20f, -0.05f},
                   {25, 50, 0.05f, 0.20f, -0.05f},
                   {22, 45, 0.10f, 0.30f, -0.20f},
                   {25.01f, 50, 0.05f, 0.20f, -0.05f}});
}

TEST_F(Difference, OfADatasetWithItselfIsZeroEverywhere) {
    DataSet slots[2];
    slots[0] = ProcessedDataSet("Run", "", Square(0.30f, 0.80f, 0.70f));
    ASSERT_TRUE(Data::CreateDifferenceDataSet(slots[0], slots[0], slots[1]));
    EXPECT_EQ(slots[1].Title, "Diff (Run - Run)");
    ExpectRows(
        slots[1],
        {{20, 40, 0, 0, 0}, {30, 40, 0, 0, 0}, {20, 60, 0, 0, 0}, {30, 60, 0, 0, 0}, {25, 50, 0, 0, 0}});

    // Built into the slot of its own minuend, the comparison still sees the dataset as it was.
    DataSet& a = slots[0];
    const DataSet b = ProcessedDataSet("B", "", Square(0.25f, 0.60f, 0.75f));
    ASSERT_TRUE(Data::CreateDifferenceDataSet(a, b, a));
    EXPECT_EQ(a.Title, "Diff (Run - B)");
    EXPECT_NEAR(a.Source.RawData(Drag, 5).ToDouble(), 0.05, 1e-6);
}

TEST_F(Difference, OfDatasetsThatDoNotOverlapHoldsNoPoints) {
    const DataSet a = ProcessedDataSet("A", "", Square(0.30f, 0.80f, 0.70f));
    const DataSet b = ProcessedDataSet("B", "", Square(0.25f, 0.60f, 0.75f, 40));
    DataSet d;
    // An empty dataset cannot be triangulated: the triangulation shows its own messages and the
    // difference is not built, but its raw table and texts are already in place.
    EXPECT_FALSE(Data::CreateDifferenceDataSet(a, b, d));
    EXPECT_FALSE(d.Loaded);
    EXPECT_EQ(d.Source.RawData.UpperBound(1), 9);
    EXPECT_EQ(d.Source.RawData.UpperBound(2), 0);
    EXPECT_EQ(d.Source.NumPoints, 0);
    EXPECT_EQ(d.Title, "Diff (A - B)");
}

TEST_F(Difference, AddDifferencePointStoresOnePointAndPassesFailuresOnAsFalse) {
    const DataSet a = ProcessedDataSet("A", "", Square(0.30f, 0.80f, 0.70f));
    const DataSet b = ProcessedDataSet("B", "", Square(0.25f, 0.60f, 0.75f));
    DataSet d;
    d.Source.RawData.ReDim(0, 9, 0, 2);
    int32_t k = 2;
    int32_t i = 5;
    bool negate = true;
    ASSERT_TRUE(Data::AddDifferencePoint(b, a, d, k, i, negate));
    EXPECT_NEAR(d.Source.RawData(Drag, 2).ToDouble(), 0.05, 1e-6);
    EXPECT_NEAR(d.Source.RawData(RearDownforce, 2).ToDouble(), -0.05, 1e-6);
    EXPECT_FLOAT_EQ(float(d.Source.RawData(RearRideHeightRow, 2).ToDouble()), 50);
    k = 3;  // beyond the raw table
    EXPECT_FALSE(Data::AddDifferencePoint(b, a, d, k, i, negate));
}

// A dataset file read and processed as File > Open does.
DataSet OpenedDataSet(const std::string& path) {
    DataSet dataSet;
    EXPECT_TRUE(Data::ReadDataSet(path, dataSet)) << path;
    Data::ProcessDataSet(true, dataSet);
    dataSet.Modified = false;
    dataSet.FilePath = path;
    dataSet.Title = platform::ParseFileTitle(path);
    return dataSet;
}

TEST_F(Difference, ASavedDifferenceReadsBackToTheSameDataset) {
    Settings.DefaultTriangulationFactor = 0.1f;
    const DataSet a = OpenedDataSet(std::string(EXAMPLES_DIR) + "/Baseline.ctr");
    const DataSet b = OpenedDataSet(std::string(EXAMPLES_DIR) + "/HighRake.ctr");
    DataSet d;
    ASSERT_TRUE(Data::CreateDifferenceDataSet(a, b, d));
    ASSERT_GT(d.Source.NumPoints, 20);
    const std::string path = (FreshTestFolder("difference") / "Diff.ctr").string();
    ASSERT_TRUE(Data::WriteDataSet(path, d));
    const DataSet reopened = OpenedDataSet(path);
    EXPECT_TRUE(ui_.messages.empty());

    ASSERT_EQ(reopened.Source.NumPoints, d.Source.NumPoints);
    EXPECT_EQ(reopened.Source.Description, d.Source.Description);
    // The file holds every number to 7 significant digits, and front and rear come back from total and
    // % front: equal to a few units in the 7th digit of the forces at the point.
    for (int p = 1; p <= d.Source.NumPoints; ++p) {
        const double forces =
            std::max({std::fabs(d.Values(FrontDownforce, p)), std::fabs(d.Values(RearDownforce, p)),
                      std::fabs(d.Values(TotalDownforce, p))});
        for (int row = 1; row <= LastValueRow; ++row) {
            const double expected = d.Values(row, p);
            double scale = std::fabs(expected);
            if (row == FrontDownforce || row == RearDownforce) {
                scale = forces;
            } else if (row == LiftToDrag || row == RearLiftToDrag) {
                scale = forces / std::fabs(d.Values(Drag, p));
            } else if (row == PercentFront) {
                scale = std::max(scale, 100 * forces / std::fabs(d.Values(TotalDownforce, p)));
            }
            EXPECT_NEAR(reopened.Values(row, p), expected, 5e-7 * scale + 1e-30)
                << "point " << p << ", row " << row;
        }
    }
    for (int c = 1; c <= NumChannels; ++c) {
        EXPECT_EQ(reopened.Contours.ContourValue(c).Min, d.Contours.ContourValue(c).Min) << c;
        EXPECT_EQ(reopened.Contours.ContourValue(c).Max, d.Contours.ContourValue(c).Max) << c;
        EXPECT_EQ(reopened.Contours.ContourValue(c).Step, d.Contours.ContourValue(c).Step) << c;
    }
    EXPECT_EQ(reopened.Map.NumTriangles, d.Map.NumTriangles);
}

}  // namespace
