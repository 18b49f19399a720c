#pragma once

// The toolbar's rules, apart from its widgets: the nineteen positions, the enabled states and pictures that
// follow the menus, and the command of each button key.

#include <string>
#include <vector>

namespace Toolbar {

enum class ButtonStyle { Push, Separator, Group };

struct ButtonSpec {
    std::string key;  // empty for a separator
    ButtonStyle style;
    std::string image;
    std::string toolTip;
};

// Left to right.
const std::vector<ButtonSpec>& Buttons();
// The seventeen picture keys of the image list, the three "tick" forms included.
const std::vector<std::string>& ImageKeys();

// What UpdateToolbar reads from the menus.
struct MenuState {
    bool newEnabled = false;            // "&New..."
    bool openEnabled = false;           // "&Open..."
    bool saveEnabled = false;           // "&Save"
    bool printEnabled = false;          // "&Print..."
    bool differenceEnabled = false;     // "D&ifference"
    bool multi1Enabled = false;         // "M&ulti Plot 1"
    bool multi2Enabled = false;         // "Mu&lti Plot 2"
    bool contourValuesEnabled = false;  // "&Contour Values..."
    bool bothEnabled = false;           // "&Both"
    bool oneTicked = false;             // "&One"
    int currentDataset = 0;
};

struct ButtonState {
    std::string key;
    bool enabled = true;
    std::string image;
    bool pressed = false;
};

// The state of every button (separators left out), in toolbar order. The slot buttons, "viewone",
// "properties" and "editdataset" are never disabled.
std::vector<ButtonState> ButtonStates(const MenuState& menus);

enum class Command {
    None,
    FileNew,
    FileOpen,
    FileSave,
    FilePrint,
    Options,
    ContourValues,
    EditDataset,
    PlotType,  // with the plot-type menu index
    View,      // with the view index (1 One, 2 Both)
    Dataset,   // with the slot index (1, 2, 3 difference)
};

struct ButtonCommand {
    Command command = Command::None;
    int index = 0;
};

// The command of a button key, compared exactly; any other key gives Command::None.
ButtonCommand CommandOfKey(const std::string& key);

}  // namespace Toolbar
