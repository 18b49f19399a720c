/*
 * Keeps the print dialog's choices in the settings store, turns them into a list of plot types and
 * prints that list one document at a time. Load fills a Choices, Documents reduces it to plot
 * types, and PrintDocuments opens a document for each and has OUTPUT redraw the plot on its page.
 * The Boxes table ties these together: a row's position is its index in Choices::ticked, and the
 * row also holds the key its tick is stored under and the plot it prints. Printing works through
 * the shared current plot type and printer page, so both are put back afterwards.
 */
#include "workbench/PrintChoices.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/MMain.h"
#include "workbench/OUTPUT.h"

namespace PrintChoices {

// The third column is the key that Load and Save use, so changing one makes ticks already stored
// under it fall back to the default. Row order is also printing order: with "L/D R" and "Balance"
// ticked, Documents gives 7 before 3.
const std::array<BoxInfo, PlotBoxCount> Boxes = {{
    {"chkLift", "Downforce", "Lift", 1},
    {"chkDrag", "Drag", "Drag", 2},
    {"chkLD", "L/D", "L/D", 4},
    {"chkLDR", "Rear L/D", "L/D R", 7},
    {"chkLF", "Front Downforce", "Lift F", 5},
    {"chkLR", "Rear Downforce", "Lift R", 6},
    {"chkPCF", "%F", "Balance", 3},
    {"chkSlicePlot", "Slice Plot", "Slice Plot", 10},
}};

namespace {

constexpr const char* PrinterSection = "Printer";
constexpr const char* PrintSection = "Print";

std::optional<std::string> Stored(const char* section, const char* key) {
    return platform::LookUpSetting(ApplicationTitle, section, key);
}

bool StoredFlagOr(const char* section, const char* key, bool defaultValue) {
    const auto text = Stored(section, key);
    if (!text) {
        return defaultValue;
    }
    // Text that can't be read as a flag counts as absent, so one bad entry doesn't stop the rest
    // from loading.
    try {
        return platform::StoredFlag(*text);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

// A check box state: 0 clear, 1 ticked.
bool StoredBoxOr(const char* key, bool defaultValue) {
    const auto text = Stored(PrintSection, key);
    if (!text) {
        return defaultValue;
    }
    try {
        const int32_t state = platform::StoredWholeNumber(*text);
        // Only 0 and 1 are accepted; a stored 2, like text that is no whole number, gives the
        // default.
        return state == 0 || state == 1 ? state == 1 : defaultValue;
    } catch (const std::exception&) {
        return defaultValue;
    }
}

void SaveText(const char* section, const char* key, const std::string& value) {
    platform::SaveSetting(ApplicationTitle, section, key, value);
}

const BoxInfo& BoxWithKey(const char* key) {
    for (const BoxInfo& box : Boxes) {
        // Compared as strings, since == on two char pointers would compare addresses. A key that
        // is not in the table raises an error.
        if (std::string(box.key) == key) {
            return box;
        }
    }
    platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
}

// Works by pointer distance, so the argument must be an element of Boxes itself, as BoxWithKey
// returns; a copy would give a meaningless index.
size_t IndexOf(const BoxInfo& box) {
    return static_cast<size_t>(&box - Boxes.data());
}

}  // namespace

Choices Load() {
    Choices choices;
    choices.portrait = StoredFlagOr(PrinterSection, "Portrait", true);
    // The form reads the boxes in this order; each is independent of the others.
    for (const char* key : {"Drag", "L/D", "L/D R", "Lift F", "Lift", "Lift R", "Balance", "Slice Plot"}) {
        const BoxInfo& box = BoxWithKey(key);
        choices.ticked[IndexOf(box)] = StoredBoxOr(key, true);
    }
    // One option group: setting an option on turns the other two off; setting one off changes nothing else.
    choices.printAll = false;
    choices.printCurrent = false;
    choices.printSelected = false;
    const bool all = StoredFlagOr(PrintSection, "PrintAll", false);
    const bool current = StoredFlagOr(PrintSection, "PrintCurrent", true);
    const bool selected = StoredFlagOr(PrintSection, "PrintSelected", false);
    // When several flags are stored as true, the last one tested wins: selected over current,
    // current over all. As PrintCurrent defaults to true, a store holding just a true PrintAll
    // loads as print current.
    if (all) {
        choices.printAll = true;
    }
    if (current) {
        choices.printAll = false;
        choices.printCurrent = true;
    }
    if (selected) {
        choices.printAll = false;
        choices.printCurrent = false;
        choices.printSelected = true;
    }
    return choices;
}

void Save(const Choices& choices) {
    // Ticks are written as "1" or "0" for StoredBoxOr to read as whole numbers, while the three
    // options below are written as flag texts for StoredFlagOr. Orientation is not written here;
    // SaveOrientation stores it.
    for (const char* key : {"L/D", "L/D R", "Lift F", "Lift", "Lift R", "Balance", "Drag", "Slice Plot"}) {
        SaveText(PrintSection, key, choices.ticked[IndexOf(BoxWithKey(key))] ? "1" : "0");
    }
    SaveText(PrintSection, "PrintAll", platform::FlagText(choices.printAll));
    SaveText(PrintSection, "PrintCurrent", platform::FlagText(choices.printCurrent));
    SaveText(PrintSection, "PrintSelected", platform::FlagText(choices.printSelected));
}

void SaveOrientation(bool portrait) {
    SaveText(PrinterSection, "Portrait", platform::FlagText(portrait));
}

bool PlotChoicesEnabled(const Choices& choices) {
    return choices.printSelected;
}

int Orientation(const Choices& choices) {
    return choices.portrait ? 1 : 2;
}

std::vector<int16_t> Documents(const Choices& choices) {
    // The 0 stands for the plot on screen and is resolved by PrintDocuments. With neither
    // printCurrent nor printAll set, the ticked boxes decide, and no ticks give an empty list,
    // which prints nothing.
    if (choices.printCurrent) {
        return {0};
    }
    if (choices.printAll) {
        return {1, 2, 3, 4, 5, 6, 7};
    }
    std::vector<int16_t> plots;
    for (size_t box = 0; box < Boxes.size(); ++box) {
        if (choices.ticked[box]) {
            plots.push_back(Boxes[box].plot);
        }
    }
    return plots;
}

std::string PlotName(int16_t plotType) {
    // The range is checked before Channels is indexed. A number with no name of its own, such as
    // 8, becomes "Plot 8".
    if (plotType >= 1 && plotType <= NumChannels) {
        const std::string& name = Channels(plotType).Name;
        return name.empty() ? "Plot " + std::to_string(plotType) : name;
    }
    switch (plotType) {
        case 9:
            return "Map";
        case 10:
            return "Slice Plot";
        case 11:
            return "Multi Plot 1";
        case 12:
            return "Multi Plot 2";
        default:
            return "Plot " + std::to_string(plotType);
    }
}

std::string UnusedPath(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; a path that can't be examined counts as not existing
    // and is returned unchanged.
    if (!std::filesystem::exists(path, error)) {
        return path;
    }
    const std::filesystem::path file(path);
    const std::string stem = (file.parent_path() / file.stem()).string();
    const std::string extension = file.extension().string();
    for (int n = 2; n < 10000; ++n) {
        // For an existing "plot.pdf" the first name tried is "plot (2).pdf", then "plot (3).pdf",
        // in the same folder.
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
    return path;
}

void PrintDocuments(const std::vector<int16_t>& plotTypes, int orientation, const DocumentOpener& open) {
    PlotSettingsInfo& plot = Settings.PlotSettings;
    // Read once before the loop, so a requested 0 means the plot that was current at the start,
    // whatever the redraws do to CurrentPlotType.
    const int32_t shown = plot.CurrentPlotType;
    {
        platform::HourglassPointer hourglass;
        for (const int16_t requested : plotTypes) {
            const auto plotType = static_cast<int16_t>(requested == 0 ? shown : requested);
            try {
                const std::unique_ptr<Document> document = open(orientation, plotType);
                OUTPUT::SetPrinterPage(&document->Page());
                // The redraw lets no error escape: what it could draw is on the page.
                OUTPUT::UpdatePlot(plotType, true);
                // The page belongs to the document, which is destroyed at the end of this block,
                // so OUTPUT must let go of it first.
                OUTPUT::SetPrinterPage(nullptr);
                document->End();
            } catch (const std::exception& error) {
                // Unwinding has already destroyed the document here, and OUTPUT may still hold its
                // page. After the message the loop goes on with the next plot.
                OUTPUT::SetPrinterPage(nullptr);
                ShowPrintFailure(error);
            }
        }
    }
    plot.CurrentPlotType = shown;
}

void ShowPrintFailure(const std::exception& error) {
    platform::ExclamationBox("There was an error while printing\r\n\r\nError was :" +
                             platform::ErrorDescription(error));
}

}  // namespace PrintChoices
