#pragma once

// Datasets and their files: the ".ctr" writer and reader, the old ".dat" reader, and the conversion of a
// dataset's raw table into its values with the derived channels.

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

}  // namespace Data
