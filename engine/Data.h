#pragma once

// Datasets and their files: the ".ctr" writer and reader, the old ".dat" reader, the conversion of a
// dataset's raw table into its values with the derived channels, and the processing of a dataset into its
// mesh and contours.

#include <string>

#include "engine/GLOBALS.h"

namespace Data {

constexpr const char* DataSetFileVersion = "CONTOUR DATASET 1.0";
constexpr const char* OldDataSetFileVersion = "DATA1";

// The file the dataset writer writes for `filePath`: a ".ctr" in any letter case as given, any other
// extension (or none) replaced by ".CTR".
std::string DataSetFilePath(const std::string& filePath);

// Writes the dataset's source record and contour values as "<folder><title>.CTR" (a ".ctr" in any letter
// case is kept as given). True when written.
// Failures other than the stream's own pass on as platform::Error with source "Data.WriteDataSet".
bool WriteDataSet(const std::string& filePath, const DataSet& dataSet);

// Read a ".ctr" or ".dat" file into the slot. False when the version was refused, or a ".ctr" file could
// not be read at all (the message shown either way).
// Any other failure passes on as platform::Error with source "Data.ReadDataSet" / "Data.ReadDataSetDAT".
// Whatever the outcome but success, the slot is left exactly as it was.
bool ReadDataSet(const std::string& filePath, DataSet& dataSet);
bool ReadDataSetDAT(const std::string& filePath, DataSet& dataSet);

// Values anew from the raw table: conversion, then the derived channels; sets Modified.
void PrepareChannelValues(DataSet& dataSet, bool fromPercent);
void ConvertRawData(const SourceDataInfo& source, Table2<float>& values);
void CalculateDerivedChannels(Table2<float>& values, bool showMessage, bool fromPercent);

// Values, mesh, edge table and contours of the dataset from its source record, then Loaded set and the
// main window's menus reset. Failures of the values, the triangulation, the contour values and the
// contour segments pass on (Loaded is then left alone); the edge table and the perimeter crossings show
// their own messages and the processing goes on.
void ProcessDataSet(bool fromPercent, DataSet& dataSet);
// Map anew from Values rows 8 and 9: points, the trimmed triangulation's triangles, edge table and
// perimeter, PerimeterValues cleared. Sets Modified.
void TriangulateDataSet(DataSet& dataSet);
// The mesh of points 1..N of workPoints, the table Autogrid takes (0 To N + 3, 0 To 2), as the map's
// triangles with their edge table: Autogrid's mesh triangles in row order, then ProcessMapData. The mesh's
// tables, workPoints among them, are freed before the edge table is built. The map's points are the caller's.
void MeshMap(int32_t points, Table2<double>& workPoints, double triangulationFactor, MapInfo& map);
// Isolines cleared, usable contour values ensured, segments and perimeter crossings anew on the standing
// mesh. Sets Modified.
void ContourDataSet(DataSet& dataSet);

// ---- Difference dataset ----

// `difference` anew as minuend minus subtrahend, at every measured point of either that lies inside the
// other's mesh: drag, front and rear downforce subtracted (the other's interpolated there), the rest
// derived from them, then processed with automatic contour values for every channel; raw rows 1 and 3 then
// take the derived total downforce and % front, so that the raw table also reads "from total and % front",
// as a dataset file is read. A point of the
// subtrahend at the FRH of one already taken, and within 0.001 mm of its RRH, is not taken again. True when
// built; any failure ends the work with false and no message, `difference` keeping what was filled so far.
// The difference may be built from one dataset in both places.
bool CreateDifferenceDataSet(const DataSet& minuend, const DataSet& subtrahend, DataSet& difference);

// Point `sourcePoint` of `source` as point `differencePoint` of the difference's raw table: rows 2, 5 and 6
// hold the source's value minus `other`'s at the point (negated when `negate`), rows 8 and 9 the ride
// heights in mm. Failures pass on as false. Point numbers are 32-bit: a dataset may hold more points than a
// 16-bit count could number.
bool AddDifferencePoint(const DataSet& source, const DataSet& other, DataSet& difference,
                        int32_t& differencePoint, int32_t& sourcePoint, bool& negate);

}  // namespace Data
