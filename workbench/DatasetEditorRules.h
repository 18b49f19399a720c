#pragma once

// What the dataset editor computes and decides, without widgets: the point grid's layout and headings, its
// key rules, the grid filled from a slot, the grid turned into a source record, the checks of a point set
// with their texts, the normalisation label, and the apply that commits an accepted edit to a slot.

#include <cstdint>
#include <string>

#include "engine/GLOBALS.h"
#include "workbench/GridModel.h"

namespace DatasetEditor {

constexpr int FixedRows = 2;  // headings and unit names
constexpr int FixedCols = 1;  // point numbers
constexpr int DataCols = 5;   // FRH, RRH, downforce, drag, % front
constexpr int StandardDataRows = 200;
// A slot with more points than the standard rows gets a grid that holds them all and this many empty rows
// below them to type more into.
constexpr int SpareDataRows = 20;

constexpr int GridWidthTwips = 5295;
constexpr int FirstColumnWidthTwips = 500;
// The part of the grid's width a vertical scroll bar takes.
constexpr int ScrollBarTwips = 255;

constexpr const char* FactorReason = "Triangulation factor must be greater than 0 and less than 0.5";
constexpr const char* TooFewPointsReason = "There must be at least 3 ride height points.";
constexpr const char* RepeatedPointsReason =
    "One or more ride height points are repeated. The data set must consist of unique ride height points.";
constexpr const char* ZeroForceReason =
    "One or more force channel values is 0. All force values must be greater than 0";
constexpr const char* CollinearReason = "All points lie on a line. At least one must be off the line.";
constexpr const char* ValidityTitle = "Data Validity";

// The data rows a grid gets for a slot of `points` points.
int DataRowsFor(int32_t points);

// Width of each data column, twips: the grid width less the first column, parted five ways, less 25, rounded
// halves to even; the width first loses the scroll bar when the rows do not fit the grid's height.
int DataColumnWidth(int gridWidth, int firstColumnWidth, bool rowsFit);
// Whether `rows` rows of `rowHeight` fit a grid `gridHeight` high (all twips).
bool RowsFit(int gridHeight, int rowHeight, int rows);

// The grid laid out afresh with `dataRows` data rows: headings with the current unit names, the point
// numbers, widths (the rows never fit) and alignments, every data cell empty, current cell row 2 column 1.
void InitialiseGrid(GridModel& grid, int dataRows);

// The texts of the editor's boxes besides the grid.
struct BoxTexts {
    std::string refAngle;
    std::string dczf;
    std::string dczr;
    std::string dcx;
    std::string triangulationFactor;
    std::string description;
};

// The grid and boxes as the editor opens: a grid for the slot's points, the default factor, and unless
// `newDataset` the slot's points, values and boxes.
void OpenEditor(const DataSet& slot, bool newDataset, GridModel& grid, BoxTexts& boxes);
// The slot's points and channels 1 to 3 in display units into the data rows (the grid must hold them), and
// its front-wing data, factor (when above 0) and comments into the boxes.
void LoadGridFromDataset(const DataSet& slot, GridModel& grid, BoxTexts& boxes);

// A typed character on the current cell: '.', '/' and the digits are appended, Backspace (8) empties the
// cell, code 0 moves down a row while there are rows below to move to; any other code does nothing.
void GridKeyPress(GridModel& grid, int16_t& keyAscii);

// The grid's points (every data row, in order, up to the first empty one; a row without both ride heights
// is skipped) and the boxes into `source`, in display units with the display conversions. False when the
// factor is not strictly between 0 and 0.5: the factor and comments are then left as they were.
bool GridToRawData(const GridModel& grid, const BoxTexts& boxes, SourceDataInfo& source);
// The reasons the point set cannot be processed, each ended by CR LF, in the order of the checks; empty
// when it can.
std::string ValidationReasons(const SourceDataInfo& source);
// The "Data Validity" message of a set of reasons.
std::string ValidityMessage(const std::string& reasons);

// The label under the grid: the normalisation speed, reference area and air density, or for coefficients
// the reference area alone; lines joined by CR LF.
std::string NormalisationText();

enum class ApplyOutcome { Accepted, FactorRejected, PointsRejected };

// Applies the editor to slot `slot`: the grid becomes a copy of the slot's source record (a fresh dataset
// when `newDataset`), checked (the rejections shown in their message boxes) and processed; only an accepted
// and processed edit replaces the slot, sets the default factor, resets the menus and redraws. A rejected
// apply changes nothing. Failures of the processing pass on, leaving the slot as it was.
ApplyOutcome ApplyGridToDataset(const GridModel& grid, const BoxTexts& boxes, bool newDataset, int slot);

}  // namespace DatasetEditor
