#include <gtest/gtest.h>

#include "library/Main.h"
#include "library/Object.h"
#include "platform/UserInterface.h"

using namespace vxUtilities21;

namespace {

// Outside the development host only the module-presence test fails.
const char* const EnvironmentTest = "IsValidEnvironment";

}  // namespace

TEST(Main, HoldsElevenSharedInstancesOfItsOwn) {
    Main main;
    EXPECT_EQ(main.LibFile(), main.LibFile());
    EXPECT_EQ(main.LibGeometry(), main.LibGeometry());
    EXPECT_EQ(main.LibInterpolate(), main.LibInterpolate());
    EXPECT_EQ(main.LibMathUtils(), main.LibMathUtils());
    EXPECT_EQ(main.LibSecurity(), main.LibSecurity());
    EXPECT_EQ(main.LibStatistics(), main.LibStatistics());
    EXPECT_EQ(main.LibTrigonometry(), main.LibTrigonometry());
    EXPECT_EQ(main.LibString(), main.LibString());
    EXPECT_EQ(main.LibLog(), main.LibLog());
    EXPECT_EQ(main.LibFilestream(), main.LibFilestream());
    EXPECT_EQ(main.LibOSUtils(), main.LibOSUtils());
    const std::shared_ptr<Object> instances[] = {
        main.LibFile(),       main.LibFilestream(), main.LibGeometry(),    main.LibInterpolate(),
        main.LibLog(),        main.LibMathUtils(),  main.LibOSUtils(),     main.LibSecurity(),
        main.LibStatistics(), main.LibString(),     main.LibTrigonometry()};
    const char* const names[] = {"CFile",       "CFileStream", "CGeometry",    "CInterpolate",
                                 "CLog",        "CMathUtils",  "COSUtils",     "CSecurity",
                                 "CStatistics", "CString",     "CTrigonometry"};
    for (size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(instances[i]) << names[i];
        EXPECT_EQ(instances[i]->ClassName(), names[i]);
    }

    Main other;
    EXPECT_NE(other.LibInterpolate(), main.LibInterpolate());
    EXPECT_NE(other.LibTrigonometry(), main.LibTrigonometry());
    // The shared interpolation's own CMathUtils is its own, not Main's.
    EXPECT_NE(main.LibInterpolate()->moUtils, main.LibMathUtils());
}

// Every run of the self-tests works in the one "self test" folder beside the library file, so the runs
// stay in one test: test programs run side by side would share that folder.
TEST(Main, TheRunnerReportsOnlyTheEnvironmentTest) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    Main main;
    main.LibFilestream()->SetContents("[kept]\t1\r\n");

    // 2: one box, the names each followed by a lone CR, and one beep.
    EXPECT_TRUE(main.Initialise(2).IsEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string("Failed the following tests:\r") + EnvironmentTest + "\r");
    EXPECT_EQ(ui.messages[0].title, "Self Tests in vxMathsLib");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(ui.beeps, 1);

    // 1: silent but for the beep; a text that reads as 1 counts as 1, and only the first argument is read.
    ui.messages.clear();
    EXPECT_TRUE(main.Initialise(1).IsEmpty());
    EXPECT_TRUE(main.Initialise("1", 2).IsEmpty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 3);

    std::vector<std::string> failed = {"left over"};
    EXPECT_FALSE(Main::RunAllSelfTests(failed));
    EXPECT_EQ(failed, std::vector<std::string>{EnvironmentTest});
    EXPECT_FALSE(Main::RunSelfTests(false));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 5);

    // The runs used instances of their own.
    EXPECT_EQ(main.LibFilestream()->GetContents().find("[kept]\t1"), 0u);
}

TEST(Main, InitialiseDoesNothingForOtherArgumentsAndRaisesForAText) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    Main main;
    EXPECT_TRUE(main.Initialise().IsEmpty());
    EXPECT_TRUE(main.Initialise(0).IsEmpty());
    EXPECT_TRUE(main.Initialise(3).IsEmpty());
    std::vector<platform::Variant> omittedFirst(2);
    omittedFirst[1] = platform::Variant(2);
    EXPECT_TRUE(main.Initialise(omittedFirst).IsEmpty()) << "an omitted first argument";
    EXPECT_TRUE(main.Initialise(2.5).IsEmpty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 0);
    try {
        main.Initialise("x");
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::TypeMismatch);
    }
    EXPECT_TRUE(ui.messages.empty());
}
