/*
 * Describes the toolbar as tables and works out from the menus how its buttons should look.
 * ButtonStates walks Buttons in order and turns a MenuState into one ButtonState per button, while
 * CommandOfKey translates a button's key into what it does. The key strings tie the tables
 * together, and nothing is remembered between calls.
 */
#include "workbench/ToolbarRules.h"

#include <map>

namespace Toolbar {

// A new button needs its key in CommandOfKey too, or it yields Command::None, and in enabledBy if
// it is to follow a menu item.
const std::vector<ButtonSpec>& Buttons() {
    static const std::vector<ButtonSpec> buttons = {
        {"", ButtonStyle::Separator, "", ""},
        {"new", ButtonStyle::Push, "new", "New File"},
        {"open", ButtonStyle::Push, "open", "Open File"},
        {"save", ButtonStyle::Push, "save", "Save File"},
        {"print", ButtonStyle::Push, "print", "Print Current View"},
        {"", ButtonStyle::Separator, "", ""},
        {"dataset1", ButtonStyle::Push, "dataset1", "Dataset 1"},
        {"dataset2", ButtonStyle::Push, "dataset2", "Dataset 2"},
        {"difference", ButtonStyle::Push, "difference", "Difference"},
        {"", ButtonStyle::Separator, "", ""},
        {"viewone", ButtonStyle::Group, "viewone", "View One"},
        {"viewboth", ButtonStyle::Group, "viewboth", "View Both"},
        {"", ButtonStyle::Separator, "", ""},
        {"multi1", ButtonStyle::Push, "multi1", "Multi Plot 1"},
        {"multi2", ButtonStyle::Push, "multi2", "Multi Plot 2"},
        {"", ButtonStyle::Separator, "", ""},
        {"properties", ButtonStyle::Push, "properties", "Options"},
        {"isos", ButtonStyle::Push, "isos", "Contour Values"},
        {"editdataset", ButtonStyle::Push, "editdataset", "Edit Dataset"},
    };
    return buttons;
}

const std::vector<std::string>& ImageKeys() {
    static const std::vector<std::string> keys = {
        "new",          "open",     "save",           "print",      "properties",   "isos",
        "viewone",      "viewboth", "multi1",         "multi2",     "dataset1tick", "dataset1",
        "dataset2tick", "dataset2", "differencetick", "difference", "editdataset"};
    return keys;
}

std::vector<ButtonState> ButtonStates(const MenuState& menus) {
    // A key missing from this map keeps the default of enabled set in the loop.
    const std::map<std::string, bool> enabledBy = {
        {"new", menus.newEnabled},
        {"open", menus.openEnabled},
        {"save", menus.saveEnabled},
        {"print", menus.printEnabled},
        {"difference", menus.differenceEnabled},
        {"multi1", menus.multi1Enabled},
        {"multi2", menus.multi2Enabled},
        {"isos", menus.contourValuesEnabled},
        {"viewboth", menus.bothEnabled},
    };
    // These numbers are also the Dataset indexes in CommandOfKey; the two must agree, or the tick
    // lands on a different button from the one chosen.
    const std::map<std::string, int> slotOf = {{"dataset1", 1}, {"dataset2", 2}, {"difference", 3}};

    std::vector<ButtonState> states;
    for (const ButtonSpec& button : Buttons()) {
        if (button.style == ButtonStyle::Separator) {
            continue;
        }
        ButtonState state{button.key, true, button.image, false};
        if (const auto rule = enabledBy.find(button.key); rule != enabledBy.end()) {
            state.enabled = rule->second;
        }
        // With currentDataset 3, "difference" gets the picture "differencetick" and the two others
        // keep their plain ones. The default of 0 matches no slot, so nothing is ticked.
        if (const auto slot = slotOf.find(button.key);
            slot != slotOf.end() && slot->second == menus.currentDataset) {
            state.image = button.image + "tick";
        }
        // Both buttons are derived from oneTicked, so exactly one of the pair is pressed, even
        // when "viewboth" is disabled.
        if (button.key == "viewone") {
            state.pressed = menus.oneTicked;
        } else if (button.key == "viewboth") {
            state.pressed = !menus.oneTicked;
        }
        states.push_back(state);
    }
    return states;
}

// The index is a menu, view or slot number depending on the command, and stays 0 for commands that
// take none.
ButtonCommand CommandOfKey(const std::string& key) {
    static const std::map<std::string, ButtonCommand> commands = {
        {"new", {Command::FileNew, 0}},
        {"open", {Command::FileOpen, 0}},
        {"save", {Command::FileSave, 0}},
        {"print", {Command::FilePrint, 0}},
        {"properties", {Command::Options, 0}},
        {"isos", {Command::ContourValues, 0}},
        {"editdataset", {Command::EditDataset, 0}},
        {"multi1", {Command::PlotType, 7}},
        {"multi2", {Command::PlotType, 8}},
        {"viewone", {Command::View, 1}},
        {"viewboth", {Command::View, 2}},
        {"dataset1", {Command::Dataset, 1}},
        {"dataset2", {Command::Dataset, 2}},
        {"difference", {Command::Dataset, 3}},
    };
    const auto found = commands.find(key);
    return found == commands.end() ? ButtonCommand{} : found->second;
}

}  // namespace Toolbar
