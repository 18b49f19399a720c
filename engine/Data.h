#pragma once

// Datasets and their files: the ".ctr" writer and reader, the old ".dat" reader, the conversion of a
// dataset's raw table into its values with the derived channels, and the processing of a dataset into its
// mesh and contours.

#include <string>

#include "engine/GLOBALS.h"

namespace Data {

constexpr const char* DataSetFileVersion = "CONTOUR DATASET 1.0";
constexpr const char* OldDataSetFileVersion = "DATA1";

// Writes the dataset's source record and contour values as "<folder><title>.CTR" (a ".ctr" in any letter
// case is kept as given). True when written.
// Failures other than the stream's own pass on as platform::Error with source "Data.WriteDataSet".
bool WriteDataSet(const std::string& filePath, const DataSet& dataSet);

// Read a ".ctr" or ".dat" file into the slot. False when the version was refused (its message shown).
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
// Isolines cleared, usable contour values ensured, segments and perimeter crossings anew on the standing
// mesh. Sets Modified.
void ContourDataSet(DataSet& dataSet);

}  // namespace Data
