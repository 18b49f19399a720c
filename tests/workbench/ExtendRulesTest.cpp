// The extend dialog's rules without widgets: the boxes it opens with, the extension settings it keeps, and
// the extension it runs, which leaves the dataset exactly as it was when the grid is not built.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"
#include "workbench/ExtendRules.h"
#include "workbench/OUTPUT.h"

namespace {

using ExtendDialog::BoxTexts;

void DisplayUnit(const char* name) {
    DispUnit.Name = name;
    OUTPUT::InitialiseChannels();
}

TEST(ExtendDialogRules, TheBoxesShowTheStoredMillimetresInTheDisplayUnit) {
    ResetGlobals();
    Settings.Extension = {30, 60, 5};
    DisplayUnit("mm");
    EXPECT_EQ(ExtendDialog::OpeningTexts(), (BoxTexts{"30.0", "60.0", "5.0"}));
    DisplayUnit("in");
    EXPECT_EQ(ExtendDialog::OpeningTexts(), (BoxTexts{"1.18", "2.36", "0.20"}));
}

TEST(ExtendDialogRules, APositiveBoxBecomesItsSettingAndAnyOtherKeepsIt) {
    const struct {
        const char* unit;
        BoxTexts texts;
        ExtensionInfo stored;
    } cases[] = {
        {"mm", {"40", "70", "2.5"}, {40, 70, 2.5f}},
        {"in", {"2", "3", "0.25"}, {2 / 0.03937001f, 3 / 0.03937001f, 0.25f / 0.03937001f}},
        {"mm", {"0", "", "-3"}, {30, 60, 5}},
        {"mm", {"wide", "1e39", "4mm"}, {30, 60, 4}},
        {"mm", {" 45", "0.0", "1e-50"}, {45, 60, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2] + " " + c.unit);
        ResetGlobals();
        Settings.Extension = {30, 60, 5};
        DisplayUnit(c.unit);
        ExtendDialog::StoreExtensionSettings(c.texts);
        EXPECT_FLOAT_EQ(Settings.Extension.ExtendToFRH, c.stored.ExtendToFRH);
        EXPECT_FLOAT_EQ(Settings.Extension.ExtendToRRH, c.stored.ExtendToRRH);
        EXPECT_FLOAT_EQ(Settings.Extension.ExtensionStep, c.stored.ExtensionStep);
    }
}

// A small rig run in mm and coefficients, processed as a file read would leave it.
void FivePointDataSet(DataSet& dataSet) {
    const struct {
        float frh, rrh, total, drag, percentFront;
    } points[] = {
        {20, 40, 3.0f, 1.0f, 44},  {60, 40, 3.5f, 1.1f, 46},     {20, 120, 3.8f, 1.2f, 42},
        {60, 120, 4.2f, 1.3f, 45}, {40, 80, 3.7f, 1.15f, 44.5f},
    };
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = 5;
    source.RawData.ReDim(0, 9, 0, 5);
    for (int p = 1; p <= 5; ++p) {
        const auto& point = points[p - 1];
        source.RawData(1, p) = point.total;
        source.RawData(2, p) = point.drag;
        source.RawData(3, p) = point.percentFront;
        source.RawData(8, p) = point.frh;
        source.RawData(9, p) = point.rrh;
    }
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    for (int c = 1; c <= NumChannels; ++c) {
        ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        levels.Min = 0;
        levels.Max = 5;
        levels.Step = 0.5f;
    }
    Data::ProcessDataSet(true, dataSet);
    dataSet.Modified = false;
}

// Everything of the slot that the extension, its transfer and the export touch.
void ExpectSameDataSet(const DataSet& now, const DataSet& before) {
    EXPECT_EQ(now.Modified, before.Modified);
    EXPECT_EQ(now.Extended, before.Extended);
    EXPECT_EQ(now.Loaded, before.Loaded);
    EXPECT_EQ(now.Values, before.Values);
    EXPECT_EQ(now.Map.NumPoints, before.Map.NumPoints);
    EXPECT_EQ(now.Map.NumTriangles, before.Map.NumTriangles);
    EXPECT_EQ(now.Map.Points, before.Map.Points);
    EXPECT_EQ(now.Map.Triangles, before.Map.Triangles);
    EXPECT_EQ(now.Map.EdgeLinks, before.Map.EdgeLinks);
    EXPECT_TRUE(now.Map.PerimeterValues == before.Map.PerimeterValues);
    EXPECT_TRUE(now.Map.OldPerimeterValues == before.Map.OldPerimeterValues);
    EXPECT_TRUE(now.Contours.Isolines == before.Contours.Isolines);
    EXPECT_TRUE(now.Contours.OldIsolines == before.Contours.OldIsolines);
    EXPECT_EQ(now.ExtNodes, before.ExtNodes);
    EXPECT_EQ(now.ExtValues, before.ExtValues);
    EXPECT_EQ(now.ExtTriangles, before.ExtTriangles);
}

class ExtendCurrentDataset_ : public testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        Channels.ReDim(0, NumChannels);
        ForceUnit.Name = "Coeff";
        SpeedUnit.Name = "m/s";
        DisplayUnit("mm");
        InstallMainWindow(&window);
        FivePointDataSet(DataSets(CurrentDataset));
    }
    void TearDown() override { InstallMainWindow(nullptr); }
    void Boxes(const BoxTexts& texts) {
        for (int box = 0; box < 3; ++box) {
            window.extendTexts[box] = texts[static_cast<size_t>(box)];
        }
    }
    std::string Export(const char* name) {
        const std::filesystem::path path = folder / name;
        EXPECT_TRUE(EXTEND::WriteExtendedFile(path.string()));
        return ReadBytes(path);
    }

    RecordingMainWindow window;
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    std::filesystem::path folder = FreshTestFolder("extend-rules");
};

TEST_F(ExtendCurrentDataset_, TheGridBecomesTheDatasetsMeshWithItsContours) {
    Boxes({"30", "60", "5"});
    ASSERT_TRUE(ExtendDialog::ExtendCurrentDataset());
    const DataSet& dataSet = DataSets(CurrentDataset);
    EXPECT_EQ(dataSet.Map.NumPoints, 91);
    EXPECT_EQ(dataSet.Map.NumTriangles, 144);
    EXPECT_TRUE(dataSet.Extended);
    EXPECT_TRUE(dataSet.Modified);
    EXPECT_TRUE(dataSet.Loaded);
    EXPECT_GT(dataSet.Contours.Isolines.StoredCount(), 0u);
    EXPECT_GT(dataSet.Contours.OldIsolines.StoredCount(), 0u);
    // The edges of the grid: a rectangle's perimeter has 2 x (6 + 12) edges.
    int perimeterEdges = 0;
    for (int32_t position = dataSet.Map.PerimeterOrder.LowerBound();
         position <= dataSet.Map.PerimeterOrder.UpperBound(); ++position) {
        perimeterEdges += dataSet.Map.PerimeterOrder(position) != 0 ? 1 : 0;
    }
    EXPECT_EQ(perimeterEdges, 36);
    EXPECT_EQ(ui.pointer, platform::Pointer::Hourglass);  // the dialog puts it back when it closes
}

TEST_F(ExtendCurrentDataset_, AGridThatIsNotBuiltLeavesTheDatasetAndItsExportExactlyAsTheyWere) {
    const struct {
        BoxTexts texts;
        const char* message;
    } cases[] = {
        {{"30", "60", "0"}, "The ride height step must be a number greater than 0."},
        {{"30", "60", ""}, "The ride height step must be a number greater than 0."},
        {{"30", "sixty", "5"}, "The maximum rear ride height must be a number greater than 0."},
        {{"-1", "60", "5"}, "The maximum front ride height must be a number greater than 0."},
        {{"3000", "6000", "0.01"},
         "The extension grid would have more than 1048576 nodes. Choose a larger step or smaller maxima."},
    };
    // First an extension whose export is made, so that the contour copies it needs are there to lose.
    Boxes({"30", "60", "5"});
    ASSERT_TRUE(ExtendDialog::ExtendCurrentDataset());
    const std::string exported = Export("before.ext");
    const DataSet before = DataSets(CurrentDataset);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2]);
        ui.messages.clear();
        Boxes(c.texts);
        EXPECT_FALSE(ExtendDialog::ExtendCurrentDataset());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        ExpectSameDataSet(DataSets(CurrentDataset), before);
        EXPECT_EQ(Export("after.ext"), exported);
    }
}

TEST_F(ExtendCurrentDataset_, AFailedInterpolationLeavesADatasetNeverExtendedAsItWas) {
    DataSet& dataSet = DataSets(CurrentDataset);
    // A triangle with three vertices at RRH 0: the grid node at FRH 5 on it has no plane.
    dataSet.Map.Points(1) = MapPoint{0, 0};
    dataSet.Map.Points(2) = MapPoint{4, 0};
    dataSet.Map.Points(3) = MapPoint{10, 0};
    dataSet.Map.NumTriangles = 1;
    dataSet.Map.Triangles(1, 1) = 1;
    dataSet.Map.Triangles(1, 2) = 2;
    dataSet.Map.Triangles(1, 3) = 3;
    const DataSet before = dataSet;
    Boxes({"30", "60", "5"});
    EXPECT_FALSE(ExtendDialog::ExtendCurrentDataset());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind(EXTEND::InterpolationFailedMessage, 0), 0u);
    ExpectSameDataSet(dataSet, before);
    EXPECT_FALSE(EXTEND::WriteExtendedFile((folder / "never.ext").string()));
}

}  // namespace
