#pragma once

// The rules of the print dialog, without its widgets: the choices it keeps in the settings store, the order
// of the documents that OK prints, and the printing of those documents one by one through the plots.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawingSurface.h"

namespace PrintChoices {

// The dialog's eight plot check boxes, in the order OK prints them when they are ticked.
enum PlotBox : int {
    LiftBox,            // chkLift "Downforce", plot 1
    DragBox,            // chkDrag, plot 2
    LiftToDragBox,      // chkLD "L/D", plot 4
    RearLiftToDragBox,  // chkLDR "Rear L/D", plot 7
    FrontLiftBox,       // chkLF "Front Downforce", plot 5
    RearLiftBox,        // chkLR "Rear Downforce", plot 6
    BalanceBox,         // chkPCF "%F", plot 3
    SlicePlotBox,       // chkSlicePlot "Slice Plot", plot 10
    PlotBoxCount
};

struct BoxInfo {
    const char* control;
    const char* caption;
    const char* key;  // in section "Print"
    int16_t plot;     // plot type code
};
// The boxes in the print order above.
extern const std::array<BoxInfo, PlotBoxCount> Boxes;

struct Choices {
    bool portrait = true;
    std::array<bool, PlotBoxCount> ticked{true, true, true, true, true, true, true, true};
    bool printAll = false;
    bool printCurrent = true;
    bool printSelected = false;
};

// What the dialog shows when it opens: "Printer"/"Portrait" and the "Print" keys, each with its default when
// missing. The three print options are read PrintAll, PrintCurrent, PrintSelected, a later one that is on
// turning the earlier ones off. A stored text that does not convert (or a box state other than 0 and 1)
// counts as missing.
Choices Load();
// OK's write, section "Print", in the order "L/D", "L/D R", "Lift F", "Lift", "Lift R", "Balance", "Drag",
// "Slice Plot", "PrintAll", "PrintCurrent", "PrintSelected": box states as "0" or "1", options as flag text.
// Errors of the store pass to the caller.
void Save(const Choices& choices);
// Whenever the dialog closes: "Printer"/"Portrait" as flag text. Errors pass to the caller.
void SaveOrientation(bool portrait);

// The check boxes are enabled exactly when "Selected plots" is on.
bool PlotChoicesEnabled(const Choices& choices);
// The printer orientation: 1 portrait, 2 landscape.
int Orientation(const Choices& choices);
// The plot types OK prints, one document each: 0 (the plot on screen) for the current plot, 1 to 7 for all
// plots, else the ticked boxes in the order of PlotBox (none ticked: nothing).
std::vector<int16_t> Documents(const Choices& choices);

// A name for a plot type in file names and messages: the channel's name for 1 to 7, else the plot's.
std::string PlotName(int16_t plotType);

// `path` itself when no file is there, else the first free "name (2).ext", "name (3).ext", ...: a print never
// replaces an earlier document.
std::string UnusedPath(const std::string& path);

// One print document: a page to draw on, then its end, which sends it. Opening one that cannot be started
// raises an error whose description names the reason.
class Document {
  public:
    virtual ~Document() = default;
    virtual platform::DrawingSurface& Page() = 0;
    virtual void End() = 0;
};
// Opens the document of a plot type (never 0) in an orientation (1 portrait, 2 landscape).
using DocumentOpener = std::function<std::unique_ptr<Document>(int orientation, int16_t plotType)>;

// Prints each plot type as one document: opened in the orientation, the plot drawn on its page by the
// plots' redraw with printing on, then ended. A document that cannot be started or fails is passed over
// after one message naming the reason ("There was an error while printing", two line breaks, "Error was :"
// and the reason), and the next one is tried. Afterwards the plot type on screen is the one before; the
// screen is not redrawn.
void PrintDocuments(const std::vector<int16_t>& plotTypes, int orientation, const DocumentOpener& open);

// Shows the message of a print that failed with `error`.
void ShowPrintFailure(const std::exception& error);

}  // namespace PrintChoices
