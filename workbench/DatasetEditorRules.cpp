/*
 * Moves a dataset between its slot, the editor's text grid and a checked source record. OpenEditor
 * lays out the grid and fills it from the slot; on the way back ApplyGridToDataset has
 * GridToRawData parse the texts, ValidationReasons check the points and Data::ProcessDataSet work
 * out the rest. All of that happens on a separate copy, which is moved into the slot at the end.
 * Grid texts are in display units, and point i sits in grid row i + 1 when a slot is loaded.
 */
#include "workbench/DatasetEditorRules.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/Data.h"
#include "engine/MainWindowLink.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/OUTPUT.h"

namespace DatasetEditor {

namespace {

// Raw table rows of the five data columns, in column order.
constexpr int RawRowOfColumn[DataCols + 1] = {0,    FrontRideHeightRow, RearRideHeightRow, TotalDownforce,
                                              Drag, PercentFront};

double Raw(const SourceDataInfo& source, int row, int point) {
    return source.RawData(row, point).ToDouble();
}

// Column 0 is left out because it carries the point number, which would make every row look
// filled.
bool RowIsEmpty(const GridModel& grid, int row) {
    for (int col = 1; col <= DataCols; ++col) {
        if (!grid.Text(row, col).empty()) {
            return false;
        }
    }
    return true;
}

// The slope of the line from the first point to point i, held in 32-bit floats; 999 stands for a vertical
// line (no change of FRH).
constexpr float VerticalSlope = 999;

// Compares the slope from point 1 to each later point with the slope from point 1 to point 2,
// within a ten-thousandth of the later slope. For (10, 10), (20, 20) and (30, 30.01) the slopes
// are 1 and 1.0005; the difference of 0.0005 exceeds the tolerance of about 0.0001, so the points
// are not on one line. Fewer than three points count as on a line.
bool AllPointsOnOneLine(const SourceDataInfo& source) {
    const int32_t n = source.NumPoints;
    if (n < 3) {
        return true;
    }
    const float dx =
        static_cast<float>(Raw(source, FrontRideHeightRow, 2) - Raw(source, FrontRideHeightRow, 1));
    const float dy =
        static_cast<float>(Raw(source, RearRideHeightRow, 2) - Raw(source, RearRideHeightRow, 1));
    const float referenceSlope = dx == 0 ? VerticalSlope : dy / dx;
    for (int i = 3; i <= n; ++i) {
        const float dxi =
            static_cast<float>(Raw(source, FrontRideHeightRow, i) - Raw(source, FrontRideHeightRow, 1));
        const float dyi =
            static_cast<float>(Raw(source, RearRideHeightRow, i) - Raw(source, RearRideHeightRow, 1));
        float off = 0;
        float tolerance = 0;
        // A point straight above or below point 1 has no finite slope. If point 2 is vertical too,
        // both sides are 999 and the difference is 0, so the point passes as on the line.
        if (dxi == 0) {
            off = std::fabs(VerticalSlope - referenceSlope);
            tolerance = static_cast<float>(std::fabs(0.0001 * VerticalSlope));
        } else {
            const float slope = dyi / dxi;
            off = std::fabs(slope - referenceSlope);
            tolerance = static_cast<float>(std::fabs(0.0001 * slope));
        }
        if (tolerance < off) {
            return false;
        }
    }
    return true;
}

}  // namespace

int DataRowsFor(int32_t points) {
    // 200 points still get 200 rows; 201 points get 221.
    return points > StandardDataRows ? points + SpareDataRows : StandardDataRows;
}

int DataColumnWidth(int gridWidth, int firstColumnWidth, bool rowsFit) {
    const double width = rowsFit ? gridWidth : gridWidth - ScrollBarTwips;
    // With the editor's own sizes and a scroll bar: 5295 - 255 = 5040, less 500 is 4540, a fifth
    // of that is 908, less 25 gives 883 twips. Rounding to even relies on the default
    // floating-point rounding mode.
    return static_cast<int>(std::nearbyint((width - firstColumnWidth) / DataCols - 25));
}

bool RowsFit(int gridHeight, int rowHeight, int rows) {
    // Each row is counted 25 twips higher than its height, and an exact fit still counts as
    // fitting. Working in double keeps the product from overflowing an int.
    return !(static_cast<double>(gridHeight) < (static_cast<double>(rowHeight) + 25) * rows);
}

void InitialiseGrid(GridModel& grid, int dataRows) {
    // Goes down to nothing before taking the new size, so that texts of an earlier layout are not
    // carried over.
    grid.Resize(0, 0);
    grid.Resize(FixedRows + dataRows, FixedCols + DataCols);
    grid.SetFixed(FixedRows, FixedCols);
    const char* headings[DataCols + 1] = {"", "FRH", "RRH", "Downforce", "Drag", "%Front"};
    const std::string units[DataCols + 1] = {
        "#", DispUnit.Name, DispUnit.Name, ForceUnit.Name, ForceUnit.Name, "%"};
    for (int col = 0; col <= DataCols; ++col) {
        grid.SetText(0, col, headings[col]);
        grid.SetText(1, col, units[col]);
        grid.SetColAlignment(col, GridModel::AlignLeftBottom);
    }
    for (int row = FixedRows; row < grid.Rows(); ++row) {
        // Row 2 is the first data row and gets number 1.
        grid.SetText(row, 0, std::to_string(row - 1));
    }
    grid.SetColWidth(0, FirstColumnWidthTwips);
    // The rows never fit: the grid is sized to its label, far less than two hundred rows high.
    const int width = DataColumnWidth(GridWidthTwips, FirstColumnWidthTwips, false);
    for (int col = 1; col <= DataCols; ++col) {
        grid.SetColWidth(col, width);
    }
    grid.SetCurrent(FixedRows, FixedCols);
}

void OpenEditor(const DataSet& slot, bool newDataset, GridModel& grid, BoxTexts& boxes) {
    // The order matters: the boxes are emptied, the grid is given enough rows, and the default
    // factor is written before loading, which replaces it only if the slot has a factor of its
    // own.
    boxes = BoxTexts{};
    InitialiseGrid(grid, newDataset ? StandardDataRows : DataRowsFor(slot.Map.NumPoints));
    boxes.triangulationFactor = platform::NumberText(Settings.DefaultTriangulationFactor);
    if (!newDataset) {
        LoadGridFromDataset(slot, grid, boxes);
    }
    grid.SetCurrent(FixedRows, FixedCols);
}

void LoadGridFromDataset(const DataSet& slot, GridModel& grid, BoxTexts& boxes) {
    // The map's points and the value table: after an extension these are the grid's nodes.
    for (int i = 1; i <= slot.Map.NumPoints; ++i) {
        const MapPoint& point = slot.Map.Points(i);
        grid.SetText(i + 1, 1, platform::PatternText(DispUnit.Factor * point.X, DispUnit.Format));
        grid.SetText(i + 1, 2, platform::PatternText(DispUnit.Factor * point.Y, DispUnit.Format));
    }
    // Channels 1 to 3 go to columns 3 to 5, next to the two ride heights. Each is scaled by its
    // channel factor, as the points are by the display unit's.
    for (int c = 1; c <= 3; ++c) {
        const ChannelInfo& channel = Channels(c);
        for (int i = 1; i <= slot.Map.NumPoints; ++i) {
            grid.SetText(i + 1, c + 2,
                         platform::PatternText(channel.Factor * slot.Values(c, i), channel.Format));
        }
    }
    const SourceDataInfo& source = slot.Source;
    boxes.refAngle = platform::PatternText(source.FWRefAngle, "0.0");
    boxes.dczf = platform::PatternText(source.FWdczf, "0.000");
    boxes.dczr = platform::PatternText(source.FWdczr, "0.000");
    boxes.dcx = platform::PatternText(source.FWdcx, "0.000");
    if (source.TriangulationFactor > 0) {
        boxes.triangulationFactor = platform::NumberText(source.TriangulationFactor);
    }
    boxes.description = source.Description;
}

void GridKeyPress(GridModel& grid, int16_t& keyAscii) {
    try {
        // The range runs from '.' to '9'. A minus sign is code 45 and falls outside it, so it is
        // ignored.
        if (keyAscii >= 46 && keyAscii <= 57) {
            grid.SetCurrentText(grid.CurrentText() + static_cast<char>(keyAscii));
        } else if (keyAscii == 8) {
            grid.SetCurrentText("");
        } else if (keyAscii == 0) {
            if (grid.Row() < grid.Rows() - 3) {
                grid.SetCurrent(grid.Row() + 1, grid.Col());
            }
        }
    } catch (const std::exception&) {
        // Typing never fails: a key that cannot act does nothing.
    }
}

// Packs the usable rows together, so a point's number in the record can differ from its number in
// the grid. If row 2 is complete, row 3 has only a downforce, row 4 is complete and row 5 is
// empty, the record gets two points and row 4 becomes point 2. The points and front-wing data are
// overwritten even when the factor is then refused, so callers should pass a copy.
bool GridToRawData(const GridModel& grid, const BoxTexts& boxes, SourceDataInfo& source) {
    // The number of points is not known yet, so there is room for every grid row; the array is cut
    // to the real count after the loop.
    source.RawData.ReDim(0, LastValueRow, 0, grid.Rows());
    source.DispConversion = DispUnit.Factor;
    source.ForceConversion = ForceUnit.Factor;
    int32_t n = 0;
    for (int row = FixedRows; row < grid.Rows(); ++row) {
        if (!grid.Text(row, 1).empty() && !grid.Text(row, 2).empty()) {
            ++n;
            for (int col = 1; col <= DataCols; ++col) {
                // The number is stored as typed, without conversion; the two conversion factors
                // set above record which units it is in.
                source.RawData(RawRowOfColumn[col], n) = platform::LeadingNumber(grid.Text(row, col));
            }
        } else if (RowIsEmpty(grid, row)) {
            break;
        }
    }
    source.NumPoints = n;
    source.RawData.ReDimPreserve(n);
    source.FWRefAngle = static_cast<float>(platform::LeadingNumber(boxes.refAngle));
    source.FWdczf = static_cast<float>(platform::LeadingNumber(boxes.dczf));
    source.FWdczr = static_cast<float>(platform::LeadingNumber(boxes.dczr));
    source.FWdcx = static_cast<float>(platform::LeadingNumber(boxes.dcx));
    const double factor = platform::LeadingNumber(boxes.triangulationFactor);
    if (factor > 0 && factor < 0.5) {
        source.TriangulationFactor = static_cast<float>(factor);
        source.Description = boxes.description;
        return true;
    }
    return false;
}

// The checks do not stop at the first failure, so several reasons can come back together. Two
// distinct points with nonzero forces give both the too-few and the on-one-line reason.
std::string ValidationReasons(const SourceDataInfo& source) {
    const int32_t n = source.NumPoints;
    std::string reasons;
    if (n < 3) {
        reasons += std::string(TooFewPointsReason) + "\r\n";
    }
    // Wrapped in a lambda so that one return leaves both loops, and the reason appears once
    // however many points repeat. Both ride heights must be exactly equal; sharing just one of
    // them is allowed.
    [&] {
        for (int i = 1; i <= n - 1; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                if (Raw(source, FrontRideHeightRow, i) == Raw(source, FrontRideHeightRow, j) &&
                    Raw(source, RearRideHeightRow, i) == Raw(source, RearRideHeightRow, j)) {
                    reasons += std::string(RepeatedPointsReason) + "\r\n";
                    return;
                }
            }
        }
    }();
    for (int i = 1; i <= n; ++i) {
        // % front is not a force; negative forces pass.
        if (Raw(source, TotalDownforce, i) == 0 || Raw(source, Drag, i) == 0) {
            reasons += std::string(ZeroForceReason) + "\r\n";
            break;
        }
    }
    if (AllPointsOnOneLine(source)) {
        reasons += std::string(CollinearReason) + "\r\n";
    }
    return reasons;
}

std::string ValidityMessage(const std::string& reasons) {
    return "Data cannot be processed.\r\n\r\n" + reasons;
}

// The speed and density lines are left out when the force unit is named "Coeff". The speed is
// converted to the current speed unit for display, while area and density are shown as stored.
std::string NormalisationText() {
    const std::string area =
        "Reference area = " + platform::PatternText(Settings.Normalisation.RefArea, "0.00") + " m^2";
    if (ForceUnit.Name == "Coeff") {
        return "Forces in coefficient form\r\n" + area;
    }
    const float speed = SpeedUnit.Factor * Settings.Normalisation.Vnorm;
    return "Forces normalised at " + platform::PatternText(speed, SpeedUnit.Format) + " " + SpeedUnit.Name +
           "\r\n" + area +
           "\r\nAir density = " + platform::PatternText(Settings.Atmosphere.AirDensity, "0.000") + " kg/m3";
}

ApplyOutcome ApplyGridToDataset(const GridModel& grid, const BoxTexts& boxes, bool newDataset, int slot) {
    // Built apart and committed only when accepted and processed: a rejected edit leaves the slot, its
    // record and the default factor exactly as they were.
    DataSet edited = newDataset ? DataSet{} : DataSets(slot);
    // Only the copy's source record is written here; for an existing slot the other fields stay as
    // copied until the processing below.
    if (!GridToRawData(grid, boxes, edited.Source)) {
        platform::MsgBox(FactorReason, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
        return ApplyOutcome::FactorRejected;
    }
    const std::string reasons = ValidationReasons(edited.Source);
    if (!reasons.empty()) {
        platform::MsgBox(ValidityMessage(reasons), platform::MessageButtons::Ok,
                         platform::MessageIcon::Exclamation, ValidityTitle);
        return ApplyOutcome::PointsRejected;
    }
    // A fresh dataset has no contour ranges of its own, so it starts from the channels' general
    // ones, set before processing. An edited slot keeps the ranges that came with its copy.
    if (newDataset) {
        for (int c = 1; c <= NumChannels; ++c) {
            ChannelInfo& values = edited.Contours.ContourValue(c);
            values.Min = Channels(c).Min;
            values.Max = Channels(c).Max;
            values.Step = Channels(c).Step;
        }
    }
    Data::ProcessDataSet(true, edited);
    if (newDataset) {
        edited.Title.clear();
        edited.FilePath.clear();
    }
    // Read before the move, since the contents of edited should not be relied on afterwards.
    const float factor = edited.Source.TriangulationFactor;
    // From here on the slot holds the new data. An exception from the processing above leaves the
    // function before this point, with slot and default factor untouched.
    DataSets(slot) = std::move(edited);
    Settings.DefaultTriangulationFactor = factor;
    // The processing reset the menus while the edit was still apart from the slot.
    MainWindow().ResetMenus();
    // Comes last, so that the redraw works from the committed slot.
    OUTPUT::UpdatePlot(0, false);
    return ApplyOutcome::Accepted;
}

}  // namespace DatasetEditor
