// The contour values dialog's rules without its form: the boxes from a slot, the number of automatic
// lines, the checks of a channel, the 20-level limit, the apply into a slot and the channel defaults.

#include "workbench/ContourValuesRules.h"

#include <gtest/gtest.h>

#include <string>

#include "PlotTestSupport.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/OUTPUT.h"

namespace {

using namespace ContourValues;

// Wraps a channel's reason in the full text of the message box. The message about the number of
// lines is shown without this wrapping.
std::string Invalid(const char* reason) {
    return std::string("One or more settings are not valid for the following reason: \r\n\r\n") + reason;
}

// Each test starts with the example dataset processed in slot 1 and the boxes filled from it.
// Modified is cleared after the processing so that a later true can only come from the test's own
// steps, and the boxes come last because they are shown with the channels' factors.
class ContourValuesRules : public testing::Test {
  protected:
    void SetUp() override {
        ReferenceConditions("N");
        OUTPUT::InitialiseChannels();
        ASSERT_TRUE(Data::ReadDataSet(EXAMPLES_DIR "/Baseline.ctr", DataSets(1)));
        Data::ProcessDataSet(true, DataSets(1));
        DataSets(1).Modified = false;
        boxes = ShowContourValues(DataSets(1));
    }
    // Returns a reference, so a test types into a box by assigning to it. The index is the channel
    // number, from 1.
    ChannelBoxes& Channel(int c) { return boxes.channels[static_cast<size_t>(c)]; }

    Boxes boxes;
    platform::RecordingUserInterface ui;
    // Declared after ui, so it is destroyed first and does not outlive the recorder it refers to.
    platform::ScopedUserInterface scopedUi{ui};
};

TEST_F(ContourValuesRules, BoxesShowTheSlotInDisplayUnits) {
    // Channel 1 is a force: 2 to 5 coefficients, shown in newtons; channel 3 has no unit to convert.
    const float factor = Channels(1).Factor;
    // With the newton factor of 2749.5125, a minimum of 2 reads 5499 and a step of 0.2 reads 550.
    EXPECT_EQ(Channel(1).min, platform::PatternText(factor * 2.0f, "0"));
    EXPECT_EQ(Channel(1).max, platform::PatternText(factor * 5.0f, "0"));
    EXPECT_EQ(Channel(1).step, platform::PatternText(factor * 0.2f, "0"));
    EXPECT_EQ(Channel(3).min, "38.0");
    EXPECT_EQ(Channel(3).max, "52.0");
    EXPECT_EQ(Channel(3).step, "1.0");
    EXPECT_EQ(boxes.numberOfLines, " 10");
    for (int c = 1; c <= NumChannels; ++c) {
        EXPECT_FALSE(Channel(c).automatic);
    }
    // A stored step of 0 shows a twentieth of the range in the channel's pattern.
    DataSets(1).Contours.ContourValue(3).Step = 0;
    DataSets(1).Contours.ContourValue(4).Step = 0;
    // The boxes are a copy of the slot's values as text, so they must be filled again before they
    // show the new steps.
    boxes = ShowContourValues(DataSets(1));
    EXPECT_EQ(Channel(3).step, "0.7");   // 14 / 20
    EXPECT_EQ(Channel(4).step, "0.15");  // 3 / 20 in "0.00"
}

TEST_F(ContourValuesRules, NumberOfAutomaticLinesIsLimitedRoundedOrRefused) {
    // Text above the limit is refused with a reason but still sets 20, while zero, negative or
    // unreadable text leaves the old number. Halves round to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    const struct {
        const char* text;
        int32_t lines;
        std::string reason;
    } cases[] = {
        {"25", 20, "Max number of contour lines on auto is  20"},
        {"0", 7, "Max number of contour lines on auto must be greater than 0"},
        {"-3", 7, "Max number of contour lines on auto must be greater than 0"},
        {"abc", 7, "Max number of contour lines on auto must be greater than 0"},
        {"2.5", 2, ""},
        {"3.5", 4, ""},
        {"20", 20, ""},
        {" 12", 12, ""},
    };
    for (const auto& c : cases) {
        // Starting each case from 7 tells a number that was left alone from one that was set.
        NumAutoLines = 7;
        EXPECT_EQ(TakeNumberOfLines(c.text), c.reason) << c.text;
        EXPECT_EQ(NumAutoLines, c.lines) << c.text;
    }
}

TEST_F(ContourValuesRules, ChannelChecksStopAtTheFirstFailure) {
    // The step is checked first, then the maximum, then the order of the two limits. The set 5, 0,
    // x breaks all three rules and reports the step. A maximum is refused when it reads 0, as
    // empty text does, but a negative one passes, and so do equal limits.
    const struct {
        const char* min;
        const char* max;
        const char* step;
        const char* reason;
    } cases[] = {
        {"0", "10", "0", StepReason}, {"0", "10", "-1", StepReason}, {"5", "0", "x", StepReason},
        {"-5", "0", "1", MaxReason},  {"", "", "1", MaxReason},      {"6", "5", "1", MinAboveMaxReason},
        {"5", "5", "1", nullptr},     {"-5", "-1", "1", nullptr},    {"0", "10", "0.5", nullptr},
    };
    for (const auto& c : cases) {
        // The preset text shows that the reason is written only when a check fails.
        std::string reason = "untouched";
        const bool passed = ValidateChannelValues({c.min, c.max, c.step, false}, reason);
        EXPECT_EQ(passed, c.reason == nullptr) << c.min << " " << c.max << " " << c.step;
        EXPECT_EQ(reason, c.reason == nullptr ? "untouched" : c.reason)
            << c.min << " " << c.max << " " << c.step;
    }
}

TEST_F(ContourValuesRules, StepThatGivesMoreThanTwentyLevelsIsWidened) {
    // A range of exactly 20 steps is kept. Beyond that the step becomes the range divided by 19:
    // 21 steps of 1 turn into 21 / 19, about 1.105, and the 40 steps from -1 to 1 into 2 / 19. An
    // empty range keeps its step.
    EXPECT_EQ(LimitedStep(0, 20, 1), 1.0f);
    EXPECT_EQ(LimitedStep(0, 21, 1), 21.0f / 19.0f);
    EXPECT_NEAR(LimitedStep(0, 21, 1), 1.10526, 1e-5);
    EXPECT_EQ(LimitedStep(-1, 1, 0.05f), 2.0f / 19.0f);
    EXPECT_EQ(LimitedStep(3, 3, 1), 1.0f);
}

TEST_F(ContourValuesRules, ApplyStoresTypedValuesInInternalUnits) {
    // Channels 3 and 4 sit on either side of the limit, with 20 and 21 steps, so only channel 4
    // gets a wider step.
    Channel(3) = {"0", "20", "1", false};
    Channel(4) = {"0", "21", "1", false};
    const float factor = Channels(1).Factor;
    Channel(1) = {"2000", "5000", "250", false};
    ASSERT_TRUE(ApplyContourValues(boxes, 1));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const DataSet& slot = DataSets(1);
    // Typed values are divided by the channel's factor: 2000 N / 2749.5125 is stored as about
    // 0.727.
    EXPECT_EQ(slot.Contours.ContourValue(1).Min, static_cast<float>(2000.0 / factor));
    EXPECT_EQ(slot.Contours.ContourValue(1).Max, static_cast<float>(5000.0 / factor));
    EXPECT_EQ(slot.Contours.ContourValue(1).Step, static_cast<float>(250.0 / factor));
    EXPECT_EQ(slot.Contours.ContourValue(3).Step, 1.0f);
    EXPECT_EQ(slot.Contours.ContourValue(4).Step, 21.0f / 19.0f);
    EXPECT_TRUE(slot.Modified);
    // A successful apply also computes the contour lines anew, with the hourglass shown first and
    // the default pointer back at the end.
    EXPECT_GT(slot.Contours.Isolines.StoredCount(), 0u);
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    ASSERT_FALSE(ui.pointers.empty());
    EXPECT_EQ(ui.pointers.front(), platform::Pointer::Hourglass);

    // Shown again, the boxes read in display units.
    boxes = ShowContourValues(slot);
    EXPECT_EQ(Channel(1).min, "2000");
    EXPECT_EQ(Channel(1).step, "250");
}

TEST_F(ContourValuesRules, RejectedApplyShowsOnlyTheFirstChannelsReasonAndStoresNothing) {
    // Channels 2 and 5 are both made invalid, yet only channel 2 is reported. The copy shows that
    // not even the valid channel 1 was stored on the way.
    const auto before = DataSets(1).Contours.ContourValues;
    Channel(2).step = "0";
    Channel(5).max = "0";
    Channel(6) = {"1", "1", "1", false};  // stored but never reached
    EXPECT_FALSE(ApplyContourValues(boxes, 1));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Invalid("Step must be greater than 0"));
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_EQ(DataSets(1).Contours.ContourValues, before);
    EXPECT_FALSE(DataSets(1).Modified);

    // With Auto ticked the zero step is not checked; channel 5 is next.
    Channel(2).automatic = true;
    EXPECT_FALSE(ApplyContourValues(boxes, 1));
    EXPECT_EQ(ui.messages.back().text, Invalid("Max must have a value"));
    Channel(5).automatic = true;
    EXPECT_TRUE(ApplyContourValues(boxes, 1));
    EXPECT_EQ(ui.messages.size(), 2u);
    // The automatic step has replaced the typed 0.
    EXPECT_GT(DataSets(1).Contours.ContourValue(2).Step, 0.0f);

    // Too many lines: the message alone, the limit kept, nothing else applied.
    const auto applied = DataSets(1).Contours.ContourValues;
    boxes.numberOfLines = "25";
    // This minimum is valid and differs from the stored one, so it would show up in the slot if
    // the apply went on after the message.
    Channel(1).min = "1";
    EXPECT_FALSE(ApplyContourValues(boxes, 1));
    EXPECT_EQ(ui.messages.back().text, "Max number of contour lines on auto is  20");
    EXPECT_EQ(NumAutoLines, 20);
    EXPECT_EQ(DataSets(1).Contours.ContourValues, applied);
    EXPECT_EQ(ShowContourValues(DataSets(1)).numberOfLines, " 20");
}

TEST_F(ContourValuesRules, DefaultsMoveBetweenTheBoxesAndTheChannelTable) {
    // Ticking Auto does not keep a channel's typed values from being saved: 1000 / 2749.5125
    // becomes a default minimum of about 0.364.
    Channel(1) = {"1000", "4000", "500", true};
    Channel(3) = {"40", "50", "2", false};
    boxes.numberOfLines = "7";
    SaveAsDefault(boxes);
    const float factor = Channels(1).Factor;
    EXPECT_EQ(Channels(1).Min, static_cast<float>(1000.0 / factor));
    EXPECT_EQ(Channels(1).Step, static_cast<float>(500.0 / factor));
    EXPECT_EQ(Channels(3).Max, 50.0f);

    Boxes reset = ShowContourValues(DataSets(1));
    // The tick and the number of lines are set by hand here, because a reset replaces only the
    // values and must leave both as they are.
    reset.channels[2].automatic = true;
    reset.numberOfLines = "7";
    ResetToDefault(reset);
    // Defaults are shown as plain numbers, not in the channel's pattern: channel 3 reads 40 here,
    // where the slot's own values read like 38.0.
    EXPECT_EQ(reset.channels[1].min, platform::NumberText(factor * Channels(1).Min));
    EXPECT_EQ(reset.channels[3].min, "40");
    EXPECT_EQ(reset.channels[3].step, "2");
    EXPECT_TRUE(reset.channels[2].automatic);
    EXPECT_EQ(reset.numberOfLines, "7");

    // A channel whose factor is 0 stops the saving there; the ones before it are saved.
    Channels(4).Factor = 0;
    Channel(1).min = "2000";
    Channel(5).min = "9";
    const float fifth = Channels(5).Min;
    SaveAsDefault(boxes);
    EXPECT_EQ(Channels(1).Min, static_cast<float>(2000.0 / factor));
    EXPECT_EQ(Channels(5).Min, fifth);
}

}  // namespace
