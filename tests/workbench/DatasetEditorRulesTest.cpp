// The dataset editor's rules without its form: the grid's layout and keys, the grid read into a source
// record, the checks of a point set with their texts in order, and the apply that commits only an accepted
// edit.

#include "workbench/DatasetEditorRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotTestSupport.h"
#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/OUTPUT.h"

namespace {

using namespace DatasetEditor;

// One grid row as typed: FRH, RRH, downforce, drag, % front.
using Row = std::vector<std::string>;

// Each reason ends with its own line break, so the expected text for several reasons is simply
// their concatenation.
const std::string TooFew = std::string(TooFewPointsReason) + "\r\n";
const std::string Repeated = std::string(RepeatedPointsReason) + "\r\n";
const std::string ZeroForce = std::string(ZeroForceReason) + "\r\n";
const std::string Collinear = std::string(CollinearReason) + "\r\n";

// Five points off one line with forces, in millimetres and newtons.
const std::vector<Row> FivePoints = {{"20", "40", "3000", "900", "45"},
                                     {"30", "40", "3100", "910", "46"},
                                     {"20", "60", "3200", "920", "44"},
                                     {"30", "60", "3300", "930", "47"},
                                     {"25", "50", "3150", "915", "45.5"}};

// Tests type into a grid model and box texts, then read or apply them to slot 1. Units, default
// factor, channels and an empty standard grid are set up anew each time, since all but the grid
// and boxes are globals.
class DatasetEditorRules : public testing::Test {
  protected:
    void SetUp() override {
        ReferenceConditions("N");
        Settings.DefaultTriangulationFactor = 0.1f;
        OUTPUT::InitialiseChannels();
        InitialiseGrid(grid, StandardDataRows);
        // The grid is read only when this text holds a valid factor, so a valid one is preset for
        // the tests that are about something else.
        boxes.triangulationFactor = "0.1";
    }
    // Types rows as a user would, starting below the headings and to the right of the number
    // column: rows[0][0] goes to grid row 2, column 1. Typing 300 rows into the standard 202
    // leaves the first 200.
    void Fill(const std::vector<Row>& rows, int firstRow = FixedRows) {
        // Rows beyond the grid are not typed.
        for (size_t r = 0; r < rows.size() && firstRow + static_cast<int>(r) < grid.Rows(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                grid.SetText(firstRow + static_cast<int>(r), static_cast<int>(c) + 1, rows[r][c]);
            }
        }
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // refusal it therefore returns a record that was not filled.
    SourceDataInfo Read() {
        SourceDataInfo source;
        EXPECT_TRUE(GridToRawData(grid, boxes, source));
        return source;
    }
    // Clears the grid first, or a short set would be followed by rows left over from a longer one
    // and be judged with them.
    std::string ReasonsOf(const std::vector<Row>& rows) {
        InitialiseGrid(grid, StandardDataRows);
        Fill(rows);
        return ValidationReasons(Read());
    }

    GridModel grid;
    BoxTexts boxes;
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    // A test that needs the main window installs this one and takes it out again before it ends,
    // so that no pointer to it is left once the fixture is gone.
    RecordingMainWindow mainWindow;
};

TEST_F(DatasetEditorRules, GridHasItsHeadingsUnitsNumbersWidthsAndAlignment) {
    // Two heading rows and 200 data rows, and one number column beside the five value columns.
    // Point 1 is therefore in grid row 2, and point n in row n + 1.
    ASSERT_EQ(grid.Rows(), 202);
    ASSERT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.FixedCols(), 1);
    const char* headings[] = {"", "FRH", "RRH", "Downforce", "Drag", "%Front"};
    const char* units[] = {"#", "mm", "mm", "N", "N", "%"};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(grid.Text(0, col), headings[col]);
        EXPECT_EQ(grid.Text(1, col), units[col]);
        EXPECT_EQ(grid.ColAlignment(col), GridModel::AlignLeftBottom);
        EXPECT_EQ(grid.ColWidth(col), col == 0 ? 500 : 883);
    }
    EXPECT_EQ(grid.Text(2, 0), "1");
    EXPECT_EQ(grid.Text(201, 0), "200");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);

    // The width rule with and without the scroll bar, and when rows fit.
    EXPECT_EQ(DataColumnWidth(5295, 500, false), 883);
    EXPECT_EQ(DataColumnWidth(5295, 500, true), 934);
    EXPECT_EQ(DataColumnWidth(5300, 500, false), 884);  // 884.0 exactly
    EXPECT_EQ(DataColumnWidth(5297, 500, false), 883);  // 883.4
    // With 240 as the row height each row takes 265, so four rows need 1060. Exactly 1060 fits and
    // 1059 does not.
    EXPECT_FALSE(RowsFit(5000, 240, 202));
    EXPECT_TRUE(RowsFit(265 * 4, 240, 4));
    EXPECT_FALSE(RowsFit(265 * 4 - 1, 240, 4));
}

TEST_F(DatasetEditorRules, KeysActOnTheCurrentCell) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* text;
    };
    const Case cases[] = {
        {"digits and a full stop are appended", {'1', '2', '.', '5'}, "12.5"},
        {"Backspace empties the whole cell", {'1', '2', '.', '5', 8}, ""},
        {"a minus sign cannot be typed", {'-'}, ""},
        {"a slash is taken like a digit", {'3', '/', '4'}, "3/4"},
        {"letters and blanks do nothing", {'a', ' ', 'E', '7'}, "7"},
    };
    for (const Case& c : cases) {
        // Keys are appended to the current cell, so each case needs an empty grid with the current
        // cell back at row 2, column 1.
        InitialiseGrid(grid, StandardDataRows);
        for (int key : c.keys) {
            auto code = static_cast<int16_t>(key);
            GridKeyPress(grid, code);
        }
        EXPECT_EQ(grid.Text(2, 1), c.text) << c.name;
        EXPECT_EQ(grid.Row(), 2) << c.name;
    }
    // Code 0 moves down while the current row is less than the row count less 3.
    int16_t zero = 0;
    GridKeyPress(grid, zero);
    EXPECT_EQ(grid.Row(), 3);
    // With 202 rows the limit is 199: row 198 still moves down to 199, and row 199 stays where it
    // is. The column is not changed.
    grid.SetCurrent(198, 2);
    GridKeyPress(grid, zero);
    EXPECT_EQ(grid.Row(), 199);
    GridKeyPress(grid, zero);
    EXPECT_EQ(grid.Row(), 199);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(DatasetEditorRules, ScanSkipsRowsWithoutBothRideHeightsAndEndsAtAnEmptyRow) {
    // Points 1, 4 and 5 of these rows are taken. A row with only one ride height is passed over,
    // but one with neither ends the scan, so the last row is not reached although it is complete.
    Fill({{"10", "20", "3000", "900", "45"},
          {"11", "", "3000", "900", "45"},     // no RRH: skipped
          {"", "21", "", "", ""},              // no FRH: skipped
          {"12", "22", "", "910", "46"},       // empty downforce reads 0
          {"13abc", "25", "1e3", "  5", "x"},  // numbers at the start of the cells
          {"", "", "", "", ""},                // the scan ends here
          {"14", "24", "3000", "900", "45"}});
    boxes.refAngle = "12.5";
    boxes.dczf = "0.045";
    boxes.dczr = "-0.012";
    boxes.dcx = "abc";
    boxes.description = "run 12";
    const SourceDataInfo source = Read();
    ASSERT_EQ(source.NumPoints, 3);
    // The table is sized to the points found, and skipped rows leave no gap: the fourth typed row
    // becomes point 2.
    EXPECT_EQ(source.RawData.UpperBound(1), 9);
    EXPECT_EQ(source.RawData.UpperBound(2), 3);
    const struct {
        int row;
        // Cells are read up to the first character that does not belong to a number: 13abc gives
        // 13, 1e3 gives 1000, and x gives 0.
        double values[3];
    } expected[] = {{FrontRideHeightRow, {10, 12, 13}},
                    {RearRideHeightRow, {20, 22, 25}},
                    {TotalDownforce, {3000, 0, 1000}},
                    {Drag, {900, 910, 5}},
                    {PercentFront, {45, 46, 0}}};
    for (const auto& e : expected) {
        for (int point = 1; point <= 3; ++point) {
            EXPECT_EQ(source.RawData(e.row, point).ToDouble(), e.values[point - 1]) << e.row << " " << point;
            // Even the empty downforce cell is stored as the number 0, not as an empty value. The
            // check for zero forces at the end of this test relies on it.
            EXPECT_TRUE(source.RawData(e.row, point).IsNumber());
        }
    }
    // The grid has no columns for these rows of the table, so they must stay empty and not read as
    // 0.
    for (int row : {0, 4, 5, 6, 7}) {
        EXPECT_TRUE(source.RawData(row, 1).IsEmpty()) << row;
    }
    EXPECT_TRUE(source.RawData(8, 0).IsEmpty());
    // The raw values stay in display units, and the factors in use are stored beside them so that
    // processing can convert them back.
    EXPECT_EQ(source.DispConversion, DispUnit.Factor);
    EXPECT_EQ(source.ForceConversion, ForceUnit.Factor);
    EXPECT_EQ(source.FWRefAngle, 12.5f);
    EXPECT_EQ(source.FWdczf, 0.045f);
    EXPECT_EQ(source.FWdczr, -0.012f);
    EXPECT_EQ(source.FWdcx, 0.0f);
    EXPECT_EQ(source.TriangulationFactor, 0.1f);
    EXPECT_EQ(source.Description, "run 12");
    EXPECT_EQ(ValidationReasons(source), ZeroForce);
}

TEST_F(DatasetEditorRules, FactorStrictlyBetweenZeroAndAHalfIsTaken) {
    // Both ends are excluded, and text without a leading number reads 0 and is refused. Trailing
    // words do no harm: 0.25 thin is taken as 0.25.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0.5", false}, {"0", false},     {"abc", false}, {"-0.1", false},    {"", false},
                 {"0.49", true}, {"0.0001", true}, {".3", true},   {"0.25 thin", true}};
    for (const auto& c : cases) {
        SourceDataInfo source;
        // Known old values show that a refused factor leaves the record as it was, the description
        // included.
        source.TriangulationFactor = 0.2f;
        source.Description = "old";
        boxes.triangulationFactor = c.text;
        boxes.description = "new";
        EXPECT_EQ(GridToRawData(grid, boxes, source), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(source.TriangulationFactor, static_cast<float>(platform::LeadingNumber(c.text)))
                << c.text;
            EXPECT_EQ(source.Description, "new");
        } else {
            EXPECT_EQ(source.TriangulationFactor, 0.2f) << c.text;
            EXPECT_EQ(source.Description, "old") << c.text;
        }
    }
    // Reading the grid does not touch the default factor. Only an accepted apply does that.
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.1f);
}

TEST_F(DatasetEditorRules, PointSetsGiveTheirReasonsInOrder) {
    // The reasons come in a fixed order: too few points, repeated points, zero force, all on a
    // line. Fewer than three points always count as on a line too, so two equal points give three
    // reasons. Sets with equal FRH are tried on their own because such a line has no finite slope.
    // A zero counts against downforce and drag but not against % front.
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::string reasons;
    } cases[] = {
        {"empty grid", {}, TooFew + Collinear},
        {"two points", {{"10", "10", "1", "1", "1"}, {"20", "30", "1", "1", "1"}}, TooFew + Collinear},
        {"on the line FRH = RRH",
         {{"10", "10", "1", "1", "1"}, {"20", "20", "1", "1", "1"}, {"30", "30", "1", "1", "1"}},
         Collinear},
        {"third point off the line",
         {{"10", "10", "1", "1", "1"}, {"20", "20", "1", "1", "1"}, {"30", "31", "1", "1", "1"}},
         ""},
        {"vertical line",
         {{"10", "10", "1", "1", "1"}, {"10", "20", "1", "1", "1"}, {"10", "30", "1", "1", "1"}},
         Collinear},
        {"vertical start, third point off it",
         {{"10", "10", "1", "1", "1"}, {"10", "20", "1", "1", "1"}, {"11", "30", "1", "1", "1"}},
         ""},
        {"repeated point and zero drag",
         {{"10", "10", "1", "1", "1"},
          {"20", "30", "1", "0", "1"},
          {"30", "10", "1", "1", "1"},
          {"10", "10", "1", "1", "1"}},
         Repeated + ZeroForce},
        {"zero downforce alone",
         {{"10", "10", "0", "1", "1"}, {"20", "30", "1", "1", "1"}, {"30", "10", "1", "1", "1"}},
         ZeroForce},
        {"empty force cell reads 0",
         {{"10", "10", "1", "", "1"}, {"20", "30", "1", "1", "1"}, {"30", "10", "1", "1", "1"}},
         ZeroForce},
        {"negative forces and zero % front pass",
         {{"10", "10", "-1", "-2", "0"}, {"20", "30", "1", "1", "0"}, {"30", "10", "1", "1", "0"}},
         ""},
        {"two equal points only",
         {{"10", "10", "1", "1", "1"}, {"10", "10", "1", "1", "1"}},
         TooFew + Repeated + Collinear},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReasonsOf(c.rows), c.reasons) << c.name;
    }
    EXPECT_EQ(
        ValidityMessage(Collinear),
        "Data cannot be processed.\r\n\r\nAll points lie on a line. At least one must be off the line.\r\n");
}

TEST_F(DatasetEditorRules, EveryRowOfAFullGridIsRead) {
    std::vector<Row> rows;
    // The remainder and the quotient by 20 give 20 x 10 different ride height pairs, so no point
    // is repeated. The last one, with i = 199, has FRH 29 and RRH 39.
    for (int i = 0; i < StandardDataRows; ++i) {
        rows.push_back({std::to_string(10 + i % 20), std::to_string(30 + i / 20), "3000", "900", "45"});
    }
    Fill(rows);
    // No empty row follows the last point here, so the scan has to stop at the end of the grid by
    // itself.
    const SourceDataInfo source = Read();
    EXPECT_EQ(source.NumPoints, 200);
    EXPECT_EQ(source.RawData(RearRideHeightRow, 200).ToDouble(), 39);
    EXPECT_EQ(ValidationReasons(source), "");
}

TEST_F(DatasetEditorRules, NormalisationLabelNamesSpeedAreaAndDensityOrCoefficients) {
    // The reference speed of 67 m/s times 2.2369418 is 149.9, which is shown as 150 mph.
    EXPECT_EQ(NormalisationText(),
              "Forces normalised at 150 mph\r\nReference area = 1.00 m^2\r\nAir density = 1.225 kg/m3");
    ForceUnit.Name = "Coeff";
    OUTPUT::InitialiseChannels();
    Settings.Normalisation.RefArea = 1.5f;
    // Coefficients do not depend on speed or density, so both are left out of the text and only
    // the area remains.
    EXPECT_EQ(NormalisationText(), "Forces in coefficient form\r\nReference area = 1.50 m^2");
}

TEST_F(DatasetEditorRules, RejectedApplyChangesNothing) {
    DataSet& slot = DataSets(1);
    // Recognisable old contents, so that a partial write by a refused apply shows up when the
    // record is compared with the copy.
    slot.Title = "Kept";
    slot.Source.Description = "old comments";
    slot.Source.TriangulationFactor = 0.2f;
    slot.Source.NumPoints = 0;
    slot.Source.RawData.ReDim(0, 9, 0, 0);
    const SourceDataInfo before = slot.Source;

    // A bad factor: its message, and the points typed go nowhere.
    Fill(FivePoints);
    // FivePoints passes every check, so the factor, at its excluded upper end, is the only reason
    // to refuse.
    boxes.triangulationFactor = "0.5";
    boxes.description = "new comments";
    EXPECT_EQ(ApplyGridToDataset(grid, boxes, false, 1), ApplyOutcome::FactorRejected);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Triangulation factor must be greater than 0 and less than 0.5");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(slot.Source, before);

    // A good factor and a set that fails the checks: the factor is not made the default either.
    InitialiseGrid(grid, StandardDataRows);
    // Two points on the line FRH = RRH, with a valid factor this time, so the refusal comes from
    // the point checks and names two reasons in one message.
    Fill({{"10", "10", "1", "1", "1"}, {"20", "20", "1", "1", "1"}});
    boxes.triangulationFactor = "0.3";
    EXPECT_EQ(ApplyGridToDataset(grid, boxes, false, 1), ApplyOutcome::PointsRejected);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, ValidityMessage(TooFew + Collinear));
    EXPECT_EQ(ui.messages[1].title, "Data Validity");
    EXPECT_EQ(ui.messages[1].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(slot.Source, before);
    EXPECT_EQ(slot.Title, "Kept");
    EXPECT_FALSE(slot.Loaded);
    EXPECT_FALSE(slot.Modified);
    // The default must still be 0.1 and not the valid 0.3 typed with the refused points, so it may
    // be stored only after all checks have passed.
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.1f);
    EXPECT_EQ(mainWindow.menuResets, 0);
}

TEST_F(DatasetEditorRules, AcceptedNewDatasetGetsTheChannelDefaultsNoTitleAndIsModified) {
    InstallMainWindow(&mainWindow);
    // Each channel gets different limits, so that a default copied to the wrong channel is
    // noticed.
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Min = static_cast<float>(c);
        Channels(c).Max = static_cast<float>(c + 20);
        Channels(c).Step = 1;
    }
    // Leftovers of an earlier dataset in the slot. Accepting a new one must clear the title, the
    // path and the extended mark, or it would pass for the old file.
    DataSets(1).Title = "Old";
    DataSets(1).FilePath = "/somewhere/Old.ctr";
    DataSets(1).Extended = true;
    Fill(FivePoints);
    boxes.triangulationFactor = "0.49";
    boxes.description = "typed in";
    // The third argument says that this is a new dataset, which is why the contour values come
    // from the channel table.
    EXPECT_EQ(ApplyGridToDataset(grid, boxes, true, 1), ApplyOutcome::Accepted);
    InstallMainWindow(nullptr);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const DataSet& slot = DataSets(1);
    EXPECT_TRUE(slot.Loaded);
    EXPECT_TRUE(slot.Modified);
    EXPECT_FALSE(slot.Extended);
    EXPECT_EQ(slot.Title, "");
    EXPECT_EQ(slot.FilePath, "");
    EXPECT_EQ(slot.Source.Description, "typed in");
    EXPECT_EQ(slot.Source.NumPoints, 5);
    EXPECT_EQ(slot.Map.NumPoints, 5);
    EXPECT_GT(slot.Map.NumTriangles, 0);
    for (int c = 1; c <= NumChannels; ++c) {
        EXPECT_EQ(slot.Contours.ContourValue(c).Min, static_cast<float>(c)) << c;
        EXPECT_EQ(slot.Contours.ContourValue(c).Max, static_cast<float>(c + 20)) << c;
        EXPECT_EQ(slot.Contours.ContourValue(c).Step, 1.0f) << c;
    }
    // Display units in the raw table, the display factors beside them: the values are internal again.
    EXPECT_FLOAT_EQ(slot.Values(TotalDownforce, 1), static_cast<float>(3000.0 / ForceUnit.Factor));
    EXPECT_EQ(slot.Values(FrontRideHeightRow, 2), 30.0f);
    EXPECT_EQ(Settings.DefaultTriangulationFactor, 0.49f);
    EXPECT_GE(mainWindow.menuResets, 1);
}

TEST_F(DatasetEditorRules, SlotWithMorePointsThanTheGridIsShownAndReadWhole) {
    // 15 x 20 points: more than the standard rows.
    std::vector<Row> rows;
    // Remainder and quotient by 15 give 300 different points. The downforce rises by 1 from point
    // to point, so the last one can be recognised: FRH 24, RRH 49, downforce 3299.
    for (int i = 0; i < 300; ++i) {
        rows.push_back({std::to_string(10 + i % 15), std::to_string(30 + i / 15), std::to_string(3000 + i),
                        "900", "45"});
    }
    Fill(rows);
    EXPECT_EQ(ApplyGridToDataset(grid, boxes, true, 1), ApplyOutcome::Accepted);
    // The standard grid held only 200 of them.
    EXPECT_EQ(DataSets(1).Map.NumPoints, 200);

    // The grid must be made large enough before the rows are typed, because Fill drops whatever
    // lies beyond its end.
    InitialiseGrid(grid, DataRowsFor(300));
    Fill(rows);
    EXPECT_EQ(ApplyGridToDataset(grid, boxes, true, 1), ApplyOutcome::Accepted);
    ASSERT_EQ(DataSets(1).Map.NumPoints, 300);

    GridModel shown;
    BoxTexts shownBoxes;
    OpenEditor(DataSets(1), false, shown, shownBoxes);
    // Past the standard size the grid gets spare rows below the points, so that more can be typed
    // in.
    EXPECT_EQ(shown.Rows(), FixedRows + 300 + SpareDataRows);
    EXPECT_EQ(shown.Text(301, 0), "300");
    EXPECT_EQ(shown.Text(301, 1), "24.0");
    EXPECT_EQ(shown.Text(301, 2), "49.0");
    EXPECT_EQ(shown.Text(301, 3), "3299");
    // The first spare row is empty, and it ends the scan when the grid is read back below.
    EXPECT_EQ(shown.Text(302, 1), "");
    SourceDataInfo read;
    // This succeeds only because OpenEditor has also put a valid triangulation factor into the
    // boxes.
    ASSERT_TRUE(GridToRawData(shown, shownBoxes, read));
    EXPECT_EQ(read.NumPoints, 300);
    // 200 rows is the least a grid gets, and exactly 200 points add no spare rows.
    EXPECT_EQ(DataRowsFor(200), 200);
    EXPECT_EQ(DataRowsFor(0), 200);
}

TEST_F(DatasetEditorRules, OpeningShowsTheSlotInDisplayUnitsOrAnEmptyGridForANewDataset) {
    DataSet& slot = DataSets(1);
    ASSERT_TRUE(Data::ReadDataSet(EXAMPLES_DIR "/Baseline.ctr", slot));
    Data::ProcessDataSet(true, slot);
    // The unit is changed after the dataset was processed. The slot's values are internal and stay
    // as they are, but the factors must be worked out again before the editor shows them.
    DispUnit.Name = "in";
    OUTPUT::InitialiseChannels();

    OpenEditor(slot, false, grid, boxes);
    EXPECT_EQ(grid.Text(1, 1), "in");
    EXPECT_EQ(grid.Text(2, 1), platform::PatternText(DispUnit.Factor * slot.Map.Points(1).X, "0.00"));
    EXPECT_EQ(grid.Text(2, 2), platform::PatternText(DispUnit.Factor * slot.Map.Points(1).Y, "0.00"));
    EXPECT_EQ(grid.Text(2, 3), platform::PatternText(Channels(1).Factor * slot.Values(1, 1), "0"));
    EXPECT_EQ(grid.Text(2, 5), platform::PatternText(slot.Values(3, 1), "0.0"));
    // Point n is in row n + 1, so this is the last point and the row after it is the first empty
    // one.
    EXPECT_EQ(grid.Text(slot.Map.NumPoints + 1, 1).empty(), false);
    EXPECT_EQ(grid.Text(slot.Map.NumPoints + 2, 1), "");
    EXPECT_EQ(boxes.refAngle, "12.0");
    EXPECT_EQ(boxes.dczf, "0.045");
    EXPECT_EQ(boxes.dczr, "-0.012");
    EXPECT_EQ(boxes.dcx, "0.009");
    EXPECT_EQ(boxes.triangulationFactor, "0.1");
    EXPECT_EQ(boxes.description.substr(0, 12), "Example map:");

    // A new dataset: an empty grid, the default factor, empty boxes.
    Settings.DefaultTriangulationFactor = 0.25f;
    // The same loaded slot is passed again, so the empty grid and boxes show that nothing of it is
    // used for a new dataset.
    OpenEditor(slot, true, grid, boxes);
    EXPECT_EQ(grid.Rows(), 202);
    EXPECT_EQ(grid.Text(2, 1), "");
    EXPECT_EQ(boxes.triangulationFactor, "0.25");
    EXPECT_EQ(boxes.refAngle, "");
    EXPECT_EQ(boxes.description, "");
}

TEST_F(DatasetEditorRules, ExtendedSlotShowsItsGridNodes) {
    // The extension takes its settings from the main window's texts, so the window has to be
    // installed before Extend_map and stay until the result is transferred.
    InstallMainWindow(&mainWindow);
    DataSet& slot = DataSets(1);
    ASSERT_TRUE(Data::ReadDataSet(EXAMPLES_DIR "/Baseline.ctr", slot));
    Data::ProcessDataSet(true, slot);
    mainWindow.extendTexts[0] = "80";
    mainWindow.extendTexts[1] = "100";
    mainWindow.extendTexts[2] = "2";
    ASSERT_TRUE(EXTEND::Extend_map()) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXTEND::TransferExtendedMap();
    InstallMainWindow(nullptr);
    // Counted after the transfer, when the slot's map holds the extended nodes in place of the
    // measured points.
    const int32_t nodes = slot.Map.NumPoints;
    // With 200 nodes or fewer the grid would keep its standard size, and the row count below would
    // not hold.
    ASSERT_GT(nodes, StandardDataRows);

    OpenEditor(slot, false, grid, boxes);
    EXPECT_EQ(grid.Rows(), FixedRows + nodes + SpareDataRows);
    // The first, a middle and the last node are enough to notice a shifted row or a list cut
    // short.
    for (int i : {1, nodes / 2, nodes}) {
        EXPECT_EQ(grid.Text(i + 1, 1), platform::PatternText(slot.ExtNodes(i).X, "0.0")) << i;
        EXPECT_EQ(grid.Text(i + 1, 2), platform::PatternText(slot.ExtNodes(i).Y, "0.0")) << i;
        EXPECT_EQ(grid.Text(i + 1, 4), platform::PatternText(Channels(2).Factor * slot.ExtValues(2, i), "0"))
            << i;
    }
}

}  // namespace
