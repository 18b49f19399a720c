// The example datasets that come with the program read and give plausible maps.

#include <gtest/gtest.h>

#include <string>

#include "engine/Data.h"
#include "platform/UserInterface.h"

namespace {

struct ExampleCase {
    const char* file;
    int leastPoints;
};

// Each parameter names one dataset file, and the same checks run on it as a separate test.
class Examples : public testing::TestWithParam<ExampleCase> {
protected:
    // The factor is set after the reset, which would otherwise overwrite it.
    void SetUp() override {
        ResetGlobals();
        Settings.DefaultTriangulationFactor = 0.1f;
    }
    platform::RecordingUserInterface ui_;
    // Holds a reference to ui_, so it must stay declared after it: members are built in this order
    // and destroyed in reverse.
    platform::ScopedUserInterface scoped_{ui_};
};

TEST_P(Examples, ReadIntoPlausibleMapsOverTheRideHeightRange) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam().file;
    DataSet dataSet;
    // The size test comes first because size() - 4 would wrap around for a shorter path.
    const bool isDat = path.size() > 4 && path.substr(path.size() - 4) == ".dat";
    ASSERT_TRUE(isDat ? Data::ReadDataSetDAT(path, dataSet) : Data::ReadDataSet(path, dataSet));
    EXPECT_TRUE(ui_.messages.empty());
    ASSERT_GE(dataSet.Source.NumPoints, GetParam().leastPoints);

    Data::PrepareChannelValues(dataSet, true);
    for (int p = 1; p <= dataSet.Source.NumPoints; ++p) {
        const float frh = dataSet.Values(FrontRideHeightRow, p);
        const float rrh = dataSet.Values(RearRideHeightRow, p);
        // The tolerances describe ranges: 40 +/- 30 accepts front heights 10 to 70, 80 +/- 60
        // accepts rear heights 20 to 140, and the extra 0.01 absorbs float rounding.
        EXPECT_NEAR(frh, 40, 30.01) << "point " << p;
        EXPECT_NEAR(rrh, 80, 60.01) << "point " << p;
        EXPECT_GT(dataSet.Values(TotalDownforce, p), 2.0f);
        EXPECT_LT(dataSet.Values(TotalDownforce, p), 5.0f);
        EXPECT_GT(dataSet.Values(Drag, p), 0.8f);
        EXPECT_NEAR(dataSet.Values(PercentFront, p), 45, 10);
        EXPECT_GT(dataSet.Values(LiftToDrag, p), 1.5f);
        EXPECT_NEAR(dataSet.Values(FrontDownforce, p) + dataSet.Values(RearDownforce, p),
                    dataSet.Values(TotalDownforce, p), 1e-4);
    }
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        EXPECT_LT(levels.Min, levels.Max) << "channel " << c;
        EXPECT_GT(levels.Step, 0) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples,
                         testing::Values(ExampleCase{"Baseline.ctr", 40}, ExampleCase{"HighRake.ctr", 49},
                                         ExampleCase{"OldRig.dat", 9}),
                         [](const testing::TestParamInfo<ExampleCase>& info) {
                             std::string name = info.param.file;
                             // GoogleTest allows just letters, digits and underscores in these
                             // names, so "Baseline.ctr" becomes "Baseline_ctr". A file name needs
                             // a dot here, or the index would be npos.
                             name[name.find('.')] = '_';
                             return name;
                         });

}  // namespace
