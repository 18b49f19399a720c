/*
 * Hands out the process-wide instance and runs the library's self-tests. Initialise turns its
 * first argument into a call of RunSelfTests, which can add a message box to the outcome of
 * RunAllSelfTests. The latter passes one list of failed names through the tested classes in a
 * fixed order.
 */
#include "library/Main.h"

#include "platform/UserInterface.h"

namespace vxUtilities21 {

Main::Main() = default;

std::shared_ptr<Main> Main::Global() {
    // Built on the first call, even when several threads arrive at once; the static holds its own
    // reference, so the instance outlives callers that drop theirs.
    static const std::shared_ptr<Main> global = std::make_shared<Main>();
    return global;
}

platform::Variant Main::Initialise(const std::vector<platform::Variant>& avParamArray) {
    if (avParamArray.empty()) {
        return {};
    }
    const double choice = avParamArray.front().ToDouble();
    if (choice == 1) {
        RunSelfTests(false);
    } else if (choice == 2) {
        RunSelfTests(true);
    }
    return {};
}

bool Main::RunSelfTests(bool abShowResult) {
    std::vector<std::string> failed;
    // Runs before abShowResult is looked at, so the beep on failure sounds in both modes.
    const bool passed = RunAllSelfTests(failed);
    if (!abShowResult) {
        return passed;
    }
    if (passed) {
        platform::MsgBox("All self tests passed", platform::MessageButtons::Ok,
                         platform::MessageIcon::Information, LibraryTitle);
    } else {
        // Lone CRs, not CR LF.
        std::string text = "Failed the following tests:\r";
        for (const std::string& name : failed) {
            text += name + "\r";
        }
        platform::MsgBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation,
                         "Self Tests in vxMathsLib");
    }
    return passed;
}

bool Main::RunAllSelfTests(std::vector<std::string>& aoFailedTests) {
    std::vector<std::string> failed;
    CStatistics().SelfTest_Main(failed);
    CTrigonometry().SelfTest_Main(failed);
    CMathUtils().SelfTest_Main(failed);
    CGeometry().SelfTest_Main(failed);
    CInterpolate().SelfTest_Main(failed);
    CSecurity().SelfTest_Main(failed);
    CFile().SelfTest_Main(failed);
    CString().SelfTest_Main(failed);
    CLog().SelfTest_Main(failed);
    CFileStream().SelfTest_Main(failed);
    // Assigned only after the last class has run: an exception on the way leaves the caller's list
    // as it was.
    aoFailedTests = failed;
    if (!failed.empty()) {
        platform::Ui().Beep();
    }
    return failed.empty();
}

}  // namespace vxUtilities21
