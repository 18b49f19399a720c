// The toolbar's rules without widgets: its positions, the states that follow the menus, and the command of
// each key.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "workbench/AboutBoxRules.h"
#include "workbench/ToolbarRules.h"

namespace {

using Toolbar::ButtonState;
using Toolbar::Command;

// Makes the states searchable by key. Should two states share a key, the later one would replace
// the earlier.
std::map<std::string, ButtonState> ByKey(const Toolbar::MenuState& menus) {
    std::map<std::string, ButtonState> states;
    for (const ButtonState& state : Toolbar::ButtonStates(menus)) {
        states[state.key] = state;
    }
    return states;
}

// The keys are joined into one string with a bar for each separator, so a single comparison covers
// order, grouping and spelling. Five separators and fourteen keyed buttons make the nineteen
// positions.
TEST(ToolbarRules, NineteenPositionsWithTheirKeysStylesAndToolTips) {
    const auto& buttons = Toolbar::Buttons();
    // ASSERT, because the fixed positions read further down would lie outside a shorter list.
    ASSERT_EQ(buttons.size(), 19u);
    std::string keys;
    for (const auto& button : buttons) {
        keys += (button.key.empty() ? "|" : button.key) + " ";
        if (button.style == Toolbar::ButtonStyle::Separator) {
            EXPECT_TRUE(button.toolTip.empty());
        } else {
            // At rest a button's picture carries the same name as its key. Only a ticked slot
            // button departs from this, as the next test shows.
            EXPECT_EQ(button.image, button.key);
        }
    }
    EXPECT_EQ(keys,
              "| new open save print | dataset1 dataset2 difference | viewone viewboth | multi1 multi2 | "
              "properties isos editdataset ");
    // Positions count from 0 and include the separators: 0 is a separator, 1 to 4 are new, open,
    // save and print, so print is at 4.
    EXPECT_EQ(buttons[4].toolTip, "Print Current View");
    EXPECT_EQ(buttons[16].toolTip, "Options");
    EXPECT_EQ(buttons[17].toolTip, "Contour Values");
    EXPECT_EQ(buttons[10].style, Toolbar::ButtonStyle::Group);
    EXPECT_EQ(buttons[11].style, Toolbar::ButtonStyle::Group);
    EXPECT_EQ(buttons[13].style, Toolbar::ButtonStyle::Push);

    const auto& images = Toolbar::ImageKeys();
    // Fourteen button pictures and a tick picture for each of the three slot buttons add up to 17.
    // The set drops duplicates, so the second check proves that the names are all different.
    EXPECT_EQ(images.size(), 17u);
    EXPECT_EQ(std::set<std::string>(images.begin(), images.end()).size(), 17u);
}

// Each menu state is copied from an earlier one and changes only what its label says. Flags that
// are not mentioned keep the value of the state they were copied from, so a change to an early
// state reaches the later ones.
TEST(ToolbarRules, ButtonsFollowTheMenusTheSlotAndTheViewType) {
    Toolbar::MenuState nothing;
    nothing.newEnabled = nothing.openEnabled = true;
    nothing.oneTicked = true;
    nothing.currentDataset = 1;

    Toolbar::MenuState one = nothing;
    one.saveEnabled = one.printEnabled = one.multi1Enabled = one.multi2Enabled = one.contourValuesEnabled =
        true;

    Toolbar::MenuState two = one;
    two.differenceEnabled = two.bothEnabled = true;

    Toolbar::MenuState difference = two;
    // currentDataset picks the slot button that gets the tick picture, here the third. With
    // oneTicked false, the pressed view button changes from viewone to viewboth.
    difference.currentDataset = 3;
    difference.oneTicked = false;

    Toolbar::MenuState secondEmpty = nothing;
    // An empty slot can still be the current one: the tick moves to dataset2 while save, print and
    // the plot buttons stay disabled.
    secondEmpty.currentDataset = 2;

    const struct {
        const char* label;
        Toolbar::MenuState menus;
        const char* enabled;  // the buttons enabled, in toolbar order
        const char* ticked;   // the slot button showing its tick picture
        const char* pressed;  // the pressed view button
    } cases[] = {
        {"nothing loaded", nothing, "new open dataset1 dataset2 viewone properties editdataset", "dataset1",
         "viewone"},
        {"one dataset", one,
         "new open save print dataset1 dataset2 viewone multi1 multi2 properties isos editdataset",
         "dataset1", "viewone"},
        {"two datasets", two,
         "new open save print dataset1 dataset2 difference viewone viewboth multi1 multi2 properties isos "
         "editdataset",
         "dataset1", "viewone"},
        {"difference slot, both views", difference,
         "new open save print dataset1 dataset2 difference viewone viewboth multi1 multi2 properties isos "
         "editdataset",
         "difference", "viewboth"},
        {"empty slot 2", secondEmpty, "new open dataset1 dataset2 viewone properties editdataset", "dataset2",
         "viewone"},
    };
    for (const auto& c : cases) {
        std::string enabled;
        std::string ticked;
        std::string pressed;
        for (const ButtonState& state : Toolbar::ButtonStates(c.menus)) {
            if (state.enabled) {
                enabled += (enabled.empty() ? "" : " ") + state.key;
            }
            // A picture that differs from the key marks the ticked button. The names are appended
            // without a space, so two ticked buttons would give "dataset1dataset2" and fail the
            // comparison; the pressed buttons are collected in the same way.
            if (state.image != state.key) {
                EXPECT_EQ(state.image, state.key + "tick") << c.label;
                ticked += state.key;
            }
            if (state.pressed) {
                pressed += state.key;
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.label;
        EXPECT_EQ(ticked, c.ticked) << c.label;
        EXPECT_EQ(pressed, c.pressed) << c.label;
    }
    EXPECT_TRUE(ByKey(nothing).count("new"));
    EXPECT_FALSE(ByKey(nothing).count("")) << "separators have no state";
}

// Keys are matched exactly, including case and spaces. "New", " open" and the picture name
// "dataset1tick" all give Command::None with index 0.
TEST(ToolbarRules, EveryKeyNamesItsCommandAndNoOtherKeyDoes) {
    const struct {
        const char* key;
        Command command;
        // The item's index within its menu, or 0 for commands that take none. For plot types it is
        // the menu index and not the plot code: multi1 has 7, which draws code 11.
        int index;
    } cases[] = {
        {"new", Command::FileNew, 0},
        {"open", Command::FileOpen, 0},
        {"save", Command::FileSave, 0},
        {"print", Command::FilePrint, 0},
        {"properties", Command::Options, 0},
        {"isos", Command::ContourValues, 0},
        {"editdataset", Command::EditDataset, 0},
        {"multi1", Command::PlotType, 7},
        {"multi2", Command::PlotType, 8},
        {"viewone", Command::View, 1},
        {"viewboth", Command::View, 2},
        {"dataset1", Command::Dataset, 1},
        {"dataset2", Command::Dataset, 2},
        {"difference", Command::Dataset, 3},
        {"", Command::None, 0},
        {"New", Command::None, 0},
        {"dataset1tick", Command::None, 0},
        {" open", Command::None, 0},
    };
    for (const auto& c : cases) {
        const Toolbar::ButtonCommand command = Toolbar::CommandOfKey(c.key);
        EXPECT_EQ(command.command, c.command) << '"' << c.key << '"';
        EXPECT_EQ(command.index, c.index) << '"' << c.key << '"';
    }
}

// A double click and the timer close the box in both modes. A single click or a key closes it only
// when close-on-click is on, so the splash ignores them.
TEST(AboutBoxRules, TheSplashClosesOnlyOnDoubleClickOrTimerTheAboutBoxOnAnyClickOrKey) {
    using AboutBox::Event;
    const struct {
        Event event;
        bool splash;  // close-on-click off
        bool about;   // close-on-click on
    } cases[] = {
        {Event::Click, false, true},
        {Event::Key, false, true},
        {Event::DoubleClick, true, true},
        {Event::Timer, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AboutBox::ClosesOn(c.event, false), c.splash) << static_cast<int>(c.event);
        EXPECT_EQ(AboutBox::ClosesOn(c.event, true), c.about) << static_cast<int>(c.event);
    }
    EXPECT_EQ(AboutBox::VersionCaption("", 2, 1), " 2.1");
    EXPECT_EQ(AboutBox::BuildCaption(0), "Build 0");
}

}  // namespace
