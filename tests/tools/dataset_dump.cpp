// dataset_dump: reads a ".ctr" or ".dat" dataset with the program's defaults, processes it and prints the
// result as one JSON object. A test tool, not part of the program.
//
//   dataset_dump [--factor F] [--auto] [--value FRH RRH CHANNEL | --diff OTHER_FILE] [--save OUT.ctr] FILE
//
// --factor F      triangulation factor of the dataset, in place of the file's own
// --auto          automatic contour values for every channel before the contours are found
// --value FRH RRH CHANNEL
//                 prints only {"Found": ..., "Value": ...}: channel 1..7 at the ride heights (mm) by
//                 GetValueAtPoint; Value is null when no triangle holds the point
// --diff OTHER    reads OTHER the same way and dumps the difference dataset FILE minus OTHER
// --save OUT.ctr  also writes the processed dataset (the difference, with --diff) as File > Save As does:
//                 OUT.ctr, or OUT with the extension ".CTR" when it has another
// --extend MAXFRH MAXRRH STEP [--ext OUT.ext]
//                 extends the dataset to the grid as the extend dialog does with these three texts (mm),
//                 dumps the extended dataset and, with --ext, writes the ".ext" export to OUT.ext
// --slice FILE.rht
//                 reads the ride-height slice, calculates its values over the dataset and prints only
//                 {"Read": ..., "SliceCount": ..., "SliceHasSpeed": ..., "SliceData": rows 0 to 10 over
//                 points 0 to SliceCount, "Ranges": {"minPercent", "maxPercent", "maxForce", "maxAxis"} or
//                 null}
//
// Numbers are printed as the program holds them, in the shortest form that reads back to the same binary
// value (32-bit floats as 32-bit, 64-bit as 64-bit). Tables are printed from element 0.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/PathParsing.h"
#include "tests/workbench/PlotTestSupport.h"
#include "workbench/OUTPUT.h"
#include "workbench/RIDES.h"

namespace {

template <class Number>
std::string Json(Number value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Json(int32_t value) {
    return std::to_string(value);
}
// An edge number: 0 stands for no edge, and prints as the empty value did.
std::string EdgeJson(int32_t edge) {
    return edge == 0 ? "null" : Json(edge);
}
std::string Json(bool value) {
    return value ? "true" : "false";
}

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Bytes as they are in the file: anything outside plain ASCII is escaped by its byte value.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Json(const Variant& value) {
    switch (value.kind()) {
        case Variant::Kind::Empty:
            return "null";
        case Variant::Kind::Single:
            return Json(static_cast<float>(value.ToDouble()));
        case Variant::Kind::Double:
            return Json(value.ToDouble());
        case Variant::Kind::Integer:
            return Json(static_cast<int32_t>(value.ToDouble()));
        case Variant::Kind::Boolean:
            return Json(value.ToDouble() != 0);
        case Variant::Kind::Text:
            return Json(std::string_view(value.ToText()));
    }
    return "null";
}

template <class T, class Print>
std::string Rows(const Table2<T>& table, Print print) {
    if (!table.IsAllocated()) {
        return "null";
    }
    std::string out = "[";
    for (int i = table.LowerBound(1); i <= table.UpperBound(1); ++i) {
        out += i == table.LowerBound(1) ? "[" : ",\n  [";
        for (int j = table.LowerBound(2); j <= table.UpperBound(2); ++j) {
            out += (j == table.LowerBound(2) ? "" : ",") + print(table(i, j));
        }
        out += "]";
    }
    return out + "]";
}

template <class T, class Print>
std::string List(const Table<T>& table, Print print) {
    if (!table.IsAllocated()) {
        return "null";
    }
    std::string out = "[";
    for (int i = table.LowerBound(); i <= table.UpperBound(); ++i) {
        out += (i == table.LowerBound() ? "" : ",") + print(table(i));
    }
    return out + "]";
}

std::string Dump(const DataSet& dataSet) {
    const SourceDataInfo& source = dataSet.Source;
    std::string out = "{\n\"Source\": {";
    out += "\"Description\": " + Json(std::string_view(source.Description));
    out += ", \"NumPoints\": " + Json(source.NumPoints);
    out += ", \"FWRefAngle\": " + Json(source.FWRefAngle) + ", \"FWdczf\": " + Json(source.FWdczf);
    out += ", \"FWdczr\": " + Json(source.FWdczr) + ", \"FWdcx\": " + Json(source.FWdcx);
    out += ", \"TriangulationFactor\": " + Json(source.TriangulationFactor);
    out += ", \"DispConversion\": " + Json(source.DispConversion);
    out += ", \"ForceConversion\": " + Json(source.ForceConversion);
    out += ",\n \"RawData\": " + Rows(source.RawData, [](const Variant& v) { return Json(v); }) + "},\n";

    out += "\"Values\": " + Rows(dataSet.Values, [](float v) { return Json(v); }) + ",\n";

    const MapInfo& map = dataSet.Map;
    out +=
        "\"Map\": {\"NumPoints\": " + Json(map.NumPoints) + ", \"NumTriangles\": " + Json(map.NumTriangles);
    out += ",\n \"Points\": " +
           List(map.Points, [](const MapPoint& p) { return "[" + Json(p.X) + "," + Json(p.Y) + "]"; });
    out += ",\n \"Triangles\": " + Rows(map.Triangles, [](double v) { return Json(v); });
    out += ",\n \"Edges\": " +
           List(map.Edges, [](const MapEdge& e) { return "[" + Json(e.V1) + "," + Json(e.V2) + "]"; });
    out += ",\n \"EdgeLinks\": " + Rows(map.EdgeLinks, [](const EdgeLink& link) {
               return "[" + EdgeJson(link.Edge) + "," + Json(link.Flag) + "]";
           });
    out +=
        ",\n \"PerimeterOrder\": " + List(map.PerimeterOrder, [](int32_t edge) { return EdgeJson(edge); }) +
        "},\n";

    out += "\"ContourValues\": [";
    for (int c = 1; c <= NumChannels; ++c) {
        const ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        out += (c == 1 ? "[" : ", [") + Json(levels.Min) + "," + Json(levels.Max) + "," + Json(levels.Step) +
               "]";
    }
    out += "],\n";

    // [t, k, s, c, X1, Y1, X2, Y2] for every segment that is not all zero.
    out += "\"Isolines\": [";
    const auto& isolines = dataSet.Contours.Isolines;
    bool first = true;
    if (isolines.IsAllocated()) {
        for (int t = 0; t <= isolines.UpperBound(1); ++t) {
            for (int k = 0; k <= isolines.UpperBound(2); ++k) {
                for (int s = 0; s <= isolines.UpperBound(3); ++s) {
                    for (int c = 0; c <= isolines.UpperBound(4); ++c) {
                        const IsoSegment& segment = isolines.Get(t, k, s, c);
                        if (segment == IsoSegment{}) {
                            continue;
                        }
                        out += std::string(first ? "\n " : ",\n ") + "[" + std::to_string(t) + "," +
                               std::to_string(k) + "," + std::to_string(s) + "," + std::to_string(c) + "," +
                               Json(segment.X1) + "," + Json(segment.Y1) + "," + Json(segment.X2) + "," +
                               Json(segment.Y2) + "]";
                        first = false;
                    }
                }
            }
        }
    }
    out += "],\n";

    // [c, pos, k, FRH, RRH] for every element that was computed.
    out += "\"PerimeterValues\": [";
    const auto& perimeter = map.PerimeterValues;
    first = true;
    if (perimeter.IsAllocated()) {
        for (int c = 0; c <= perimeter.UpperBound(1); ++c) {
            for (int pos = 0; pos <= perimeter.UpperBound(2); ++pos) {
                for (int k = 0; k <= perimeter.UpperBound(3); ++k) {
                    const Variant& frh = perimeter.Get(c, pos, k, 1);
                    const Variant& rrh = perimeter.Get(c, pos, k, 2);
                    if (frh.IsEmpty() && rrh.IsEmpty()) {
                        continue;
                    }
                    out += std::string(first ? "\n " : ",\n ") + "[" + std::to_string(c) + "," +
                           std::to_string(pos) + "," + std::to_string(k) + "," + Json(frh) + "," + Json(rrh) +
                           "]";
                    first = false;
                }
            }
        }
    }
    out += "]\n}\n";
    return out;
}

int Usage() {
    std::cerr << "usage: dataset_dump [--factor F] [--auto] [--value FRH RRH CHANNEL | --diff OTHER_FILE |\n"
                 "                     --extend MAXFRH MAXRRH STEP [--ext OUT.ext] | --slice FILE.rht]\n"
                 "                    [--save OUT.ctr] FILE\n";
    return 2;
}

struct Options {
    bool automatic = false;
    bool hasFactor = false;
    float factor = 0;
};

// Reads and processes the file into the slot as the program would; false when the version was refused.
bool LoadDataSet(const std::string& path, const Options& options, DataSet& dataSet) {
    const bool isDat = path.size() >= 4 &&
                       (path.substr(path.size() - 4) == ".dat" || path.substr(path.size() - 4) == ".DAT");
    if (!(isDat ? Data::ReadDataSetDAT(path, dataSet) : Data::ReadDataSet(path, dataSet))) {
        return false;
    }
    // The title the program gives a dataset it opens; the difference's title and description show it.
    dataSet.Title = platform::ParseFileTitle(path);
    if (options.hasFactor) {
        dataSet.Source.TriangulationFactor = options.factor;
    }
    if (options.automatic) {
        // The automatic values need the channel values and the point count of the map.
        Data::PrepareChannelValues(dataSet, true);
        dataSet.Map.NumPoints = dataSet.Source.NumPoints;
        for (int c = 1; c <= NumChannels; ++c) {
            MContour::SetAutoContourValues(dataSet, c);
        }
    }
    Data::ProcessDataSet(true, dataSet);
    return true;
}

bool ReadNumber(const char* text, double& number) {
    return platform::StrictNumber(text, number) && std::isfinite(number);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    Options options;
    bool askValue = false;
    float frh = 0;
    float rrh = 0;
    int32_t channel = 0;
    std::string otherPath;
    bool extend = false;
    RecordingMainWindow extendDialog;  // the three boxes, as typed
    std::string exportPath;
    std::string slicePath;
    std::string savePath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--auto") {
            options.automatic = true;
        } else if (argument == "--factor" && i + 1 < argc) {
            double number = 0;
            if (!platform::StrictNumber(argv[++i], number)) {
                return Usage();
            }
            options.factor = static_cast<float>(number);
            options.hasFactor = true;
        } else if (argument == "--value" && i + 3 < argc && !askValue) {
            double x = 0;
            double y = 0;
            double c = 0;
            if (!ReadNumber(argv[i + 1], x) || !ReadNumber(argv[i + 2], y) || !ReadNumber(argv[i + 3], c) ||
                std::fabs(x) > 1e30 || std::fabs(y) > 1e30 || c != std::floor(c) || c < 1 ||
                c > NumChannels) {
                return Usage();
            }
            frh = static_cast<float>(x);
            rrh = static_cast<float>(y);
            channel = static_cast<int32_t>(c);
            askValue = true;
            i += 3;
        } else if (argument == "--extend" && i + 3 < argc && !extend) {
            for (int box = 0; box < 3; ++box) {
                extendDialog.extendTexts[box] = argv[i + 1 + box];
            }
            extend = true;
            i += 3;
        } else if (argument == "--ext" && i + 1 < argc && exportPath.empty()) {
            exportPath = argv[++i];
        } else if (argument == "--slice" && i + 1 < argc && slicePath.empty()) {
            slicePath = argv[++i];
        } else if (argument == "--save" && i + 1 < argc && savePath.empty()) {
            savePath = argv[++i];
        } else if (argument == "--diff" && i + 1 < argc && otherPath.empty()) {
            otherPath = argv[++i];
        } else if (!argument.empty() && argument[0] != '-' && path.empty()) {
            path = argument;
        } else {
            return Usage();
        }
    }
    if (path.empty() || (askValue && !otherPath.empty()) || (extend && (askValue || !otherPath.empty())) ||
        (!exportPath.empty() && !extend) || (!savePath.empty() && (askValue || extend))) {
        return Usage();
    }
    if (!slicePath.empty() && (askValue || extend || !otherPath.empty() || !savePath.empty())) {
        return Usage();
    }

    try {
        ProgramDefaults();
        DataSet& dataSet = DataSets(1);
        if (!LoadDataSet(path, options, dataSet)) {
            return 1;
        }
        if (askValue) {
            float value = 0;
            const bool found = MContour::GetValueAtPoint(dataSet, frh, rrh, channel, value);
            std::cout << "{\"Found\": " << Json(found) << ", \"Value\": " << (found ? Json(value) : "null")
                      << "}\n";
            return 0;
        }
        if (!slicePath.empty()) {
            // The slice as the Import Slice command reads it and the slice plot calculates it.
            const bool read = RIDES::ReadRideHeightFile(slicePath);
            RIDES::CalcSliceValues();
            float minPercent = 0, maxPercent = 0, maxForce = 0, maxAxis = 0;
            const bool ranges = RIDES::GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis);
            std::cout << "{\"Read\": " << Json(read) << ", \"SliceCount\": " << Json(RIDES::SliceCount)
                      << ", \"SliceHasSpeed\": " << Json(RIDES::SliceHasSpeed)
                      << ",\n\"SliceData\": " << Rows(RIDES::SliceData, [](float v) { return Json(v); })
                      << ",\n\"Ranges\": ";
            if (ranges) {
                std::cout << "{\"minPercent\": " << Json(minPercent)
                          << ", \"maxPercent\": " << Json(maxPercent) << ", \"maxForce\": " << Json(maxForce)
                          << ", \"maxAxis\": " << Json(maxAxis) << "}";
            } else {
                std::cout << "null";
            }
            std::cout << "}\n";
            return 0;
        }
        if (extend) {
            // The extend dialog's OK: the grid, its transfer, derived channels, edges and contours.
            InstallMainWindow(&extendDialog);
            const bool extended = EXTEND::Extend_map();
            if (extended) {
                EXTEND::TransferExtendedMap();
                EXTEND::TransferOldData();
                Data::CalculateDerivedChannels(dataSet.Values, true, true);
                MContour::ProcessMapData(dataSet.Map);
                Data::ContourDataSet(dataSet);
                dataSet.Loaded = true;
            }
            InstallMainWindow(nullptr);
            if (!extended || (!exportPath.empty() && !EXTEND::WriteExtendedFile(exportPath))) {
                return 1;
            }
            std::cout << Dump(dataSet);
            return 0;
        }
        if (!otherPath.empty()) {
            if (!LoadDataSet(otherPath, options, DataSets(2))) {
                return 1;
            }
            if (!Data::CreateDifferenceDataSet(DataSets(1), DataSets(2), DataSets(DifferenceSlot))) {
                std::cerr << "dataset_dump: the difference could not be built\n";
                return 1;
            }
            if (!savePath.empty() && !Data::WriteDataSet(savePath, DataSets(DifferenceSlot))) {
                return 1;
            }
            std::cout << Dump(DataSets(DifferenceSlot));
            return 0;
        }
        if (!savePath.empty() && !Data::WriteDataSet(savePath, dataSet)) {
            return 1;
        }
        std::cout << Dump(dataSet);
    } catch (const platform::Error& error) {
        std::cerr << "dataset_dump: error " << error.number << ": " << error.description << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "dataset_dump: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
