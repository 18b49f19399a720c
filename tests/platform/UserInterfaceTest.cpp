/*
 * Checks that message boxes, folder choices, beeps and pointer changes reach a replaceable user
 * interface. MsgBox and Ui() use the current implementation; ScopedUserInterface installs one for
 * its lifetime and then puts the previous one back, while the recorder plays scripted answers and
 * logs what arrives. Recorders are declared before their scopes, so a scope ends first and the
 * current implementation never refers to a destroyed recorder.
 */
#include "platform/UserInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MsgBox;
using platform::Pointer;
using platform::RecordingUserInterface;
using platform::ScopedUserInterface;

TEST(RecordingUserInterface, KeepsMessagesExactlyAndAnswersAsScripted) {
    RecordingUserInterface recorder;
    recorder.answers = {MessageAnswer::No, MessageAnswer::Yes};
    ScopedUserInterface scope(recorder);

    // Bare carriage returns, a trailing blank and tab, and a byte that is not valid UTF-8 on its
    // own: all must be recorded unchanged.
    const std::string text = "There was an error in ReadDataSet\r\rError was  Subscript out of range \t\xe9";
    EXPECT_EQ(MsgBox(text, MessageButtons::YesNo, MessageIcon::Exclamation, "Rarovaz"), MessageAnswer::No);
    EXPECT_EQ(MsgBox("Second", MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(MsgBox(""), MessageAnswer::Ok) << "the script ran out: the default answer";
    EXPECT_EQ(MsgBox("Fourth", MessageButtons::YesNo), MessageAnswer::Yes) << "default of Yes/No";

    ASSERT_EQ(recorder.messages.size(), 4u);
    EXPECT_EQ(recorder.messages[0].text, text);
    EXPECT_EQ(recorder.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(recorder.messages[0].title, "Rarovaz");
    EXPECT_EQ(recorder.messages[1].icon, MessageIcon::None);
    EXPECT_EQ(recorder.messages[1].title, "");
    EXPECT_EQ(recorder.messages[2].text, "");
    EXPECT_EQ(recorder.messages[2].buttons, MessageButtons::Ok);
    // Answers are taken from the front and removed as they are used, so the script is now empty.
    EXPECT_TRUE(recorder.answers.empty());
}

TEST(RecordingUserInterface, RecordsPointersBeepsAndChosenFolders) {
    RecordingUserInterface recorder;
    recorder.folders = {"/data/maps"};
    ScopedUserInterface scope(recorder);
    platform::Ui().Beep();
    platform::Ui().Beep();
    EXPECT_EQ(platform::Ui().ChooseFolder("Choose a folder"), "/data/maps");
    EXPECT_EQ(platform::Ui().ChooseFolder("Again"), "") << "the script ran out: cancelled";
    EXPECT_EQ(recorder.beeps, 2);
    // The title is logged for the cancelled request as well.
    EXPECT_EQ(recorder.folderTitles, (std::vector<std::string>{"Choose a folder", "Again"}));
}

TEST(ScopedUserInterface, RestoresThePreviousImplementation) {
    platform::UserInterface* const before = &platform::Ui();
    RecordingUserInterface outer;
    RecordingUserInterface inner;
    {
        ScopedUserInterface outerScope(outer);
        EXPECT_EQ(&platform::Ui(), &outer);
        {
            ScopedUserInterface innerScope(inner);
            MsgBox("inner");
        }
        // Leaving the inner scope brings back the outer recorder, not the implementation that was
        // there at the start.
        EXPECT_EQ(&platform::Ui(), &outer);
        MsgBox("outer");
    }
    EXPECT_EQ(&platform::Ui(), before);
    ASSERT_EQ(inner.messages.size(), 1u);
    EXPECT_EQ(inner.messages[0].text, "inner");
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].text, "outer");
}

TEST(UserInterface, WithoutAnImplementationMessagesGetTheDefaultAnswer) {
    // Holds only while no scope is active, so it also relies on earlier tests having restored what
    // they replaced.
    EXPECT_NE(dynamic_cast<platform::HeadlessUserInterface*>(&platform::Ui()), nullptr);
    EXPECT_EQ(MsgBox("headless test message", MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(platform::Ui().ChooseFolder("nobody chooses"), "");
}

TEST(HourglassPointer, RestoresTheDefaultPointerHoweverTheOperationEnds) {
    RecordingUserInterface recorder;
    ScopedUserInterface scope(recorder);
    {
        platform::HourglassPointer hourglass;
        EXPECT_EQ(recorder.pointer, Pointer::Hourglass);
    }
    EXPECT_EQ(recorder.pointer, Pointer::Default);

    // Unwinding destroys the hourglass before the exception is caught outside the block, so the
    // pointer is already back when it is checked.
    EXPECT_THROW(
        {
            platform::HourglassPointer hourglass;
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(recorder.pointer, Pointer::Default);
    // The full sequence is compared because the final Default alone would also fit an hourglass
    // that was never shown the second time.
    EXPECT_EQ(recorder.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default,
                                                       Pointer::Hourglass, Pointer::Default}));
}

}  // namespace
