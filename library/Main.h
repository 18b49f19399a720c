#pragma once

// The library's front door: one shared instance of each of eleven service classes, handed out by its
// getters; the one global instance a client may use without creating its own; and the self-test runner.

#include <memory>
#include <string>
#include <vector>

#include "library/CFile.h"
#include "library/CFileStream.h"
#include "library/CGeometry.h"
#include "library/CInterpolate.h"
#include "library/CLog.h"
#include "library/CMathUtils.h"
#include "library/COSUtils.h"
#include "library/CSecurity.h"
#include "library/CStatistics.h"
#include "library/CString.h"
#include "library/CTrigonometry.h"
#include "library/Object.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

class Main : public Object {
  public:
    Main();
    std::string ClassName() const override { return "Main"; }

    // The process's one global instance, created on first use and kept until the process ends.
    static std::shared_ptr<Main> Global();

    // Each getter gives the same instance on every call, so every user of one Main shares its state.
    std::shared_ptr<CFile> LibFile() const { return libFile_; }
    std::shared_ptr<CGeometry> LibGeometry() const { return libGeometry_; }
    std::shared_ptr<CInterpolate> LibInterpolate() const { return libInterpolate_; }
    std::shared_ptr<CMathUtils> LibMathUtils() const { return libMathUtils_; }
    std::shared_ptr<CSecurity> LibSecurity() const { return libSecurity_; }
    std::shared_ptr<CStatistics> LibStatistics() const { return libStatistics_; }
    std::shared_ptr<CTrigonometry> LibTrigonometry() const { return libTrigonometry_; }
    // Reads only its first argument, as a number: 1 runs every self-test silently, 2 runs them and shows the
    // outcome; absent, empty, 0 or any other number does nothing. A text that is no number raises 13.
    // Always gives an empty value; the outcome is not returned.
    platform::Variant Initialise(const std::vector<platform::Variant>& avParamArray);
    template <class... Params>
    platform::Variant Initialise(const Params&... avParamArray) {
        return Initialise(std::vector<platform::Variant>{platform::Variant(avParamArray)...});
    }
    std::shared_ptr<CString> LibString() const { return libString_; }
    std::shared_ptr<CLog> LibLog() const { return libLog_; }
    std::shared_ptr<CFileStream> LibFilestream() const { return libFilestream_; }
    std::shared_ptr<COSUtils> LibOSUtils() const { return libOSUtils_; }

    // For the library's own use. Runs every self-test; with `abShowResult` one message box tells the outcome.
    // True when all passed.
    static bool RunSelfTests(bool abShowResult);
    // Runs the self-tests of every class on fresh instances (never the shared ones), replaces the contents of
    // `aoFailedTests` with the names of the failed tests in the order they were registered, beeps once when
    // there is any, and gives true when there is none.
    static bool RunAllSelfTests(std::vector<std::string>& aoFailedTests);

  private:
    // Declared, and so created, in the designed order.
    std::shared_ptr<CFile> libFile_ = std::make_shared<CFile>();
    std::shared_ptr<CFileStream> libFilestream_ = std::make_shared<CFileStream>();
    std::shared_ptr<CGeometry> libGeometry_ = std::make_shared<CGeometry>();
    std::shared_ptr<CInterpolate> libInterpolate_ = std::make_shared<CInterpolate>();
    std::shared_ptr<CLog> libLog_ = std::make_shared<CLog>();
    std::shared_ptr<CMathUtils> libMathUtils_ = std::make_shared<CMathUtils>();
    std::shared_ptr<COSUtils> libOSUtils_ = std::make_shared<COSUtils>();
    std::shared_ptr<CSecurity> libSecurity_ = std::make_shared<CSecurity>();
    std::shared_ptr<CStatistics> libStatistics_ = std::make_shared<CStatistics>();
    std::shared_ptr<CString> libString_ = std::make_shared<CString>();
    std::shared_ptr<CTrigonometry> libTrigonometry_ = std::make_shared<CTrigonometry>();
};

}  // namespace vxUtilities21
