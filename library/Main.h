#pragma once

// The library's front door: one shared instance of each service class, handed out by its getters, and the
// one global instance a client may use without creating its own.

#include <memory>
#include <string>

#include "library/CFile.h"
#include "library/CFileStream.h"
#include "library/CLog.h"
#include "library/CMathUtils.h"
#include "library/COSUtils.h"
#include "library/CSecurity.h"
#include "library/CString.h"
#include "library/Object.h"

namespace vxUtilities21 {

class Main : public Object {
  public:
    Main();
    std::string ClassName() const override { return "Main"; }

    // The process's one global instance, created on first use and kept until the process ends.
    static std::shared_ptr<Main> Global();

    // Each getter gives the same instance on every call, so every user of one Main shares its state.
    std::shared_ptr<CFile> LibFile() const { return libFile_; }
    std::shared_ptr<CSecurity> LibSecurity() const { return libSecurity_; }
    std::shared_ptr<CFileStream> LibFilestream() const { return libFilestream_; }
    std::shared_ptr<COSUtils> LibOSUtils() const { return libOSUtils_; }
    std::shared_ptr<CLog> LibLog() const { return libLog_; }
    std::shared_ptr<CMathUtils> LibMathUtils() const { return libMathUtils_; }
    std::shared_ptr<CString> LibString() const { return libString_; }

  private:
    std::shared_ptr<CFile> libFile_;
    std::shared_ptr<CFileStream> libFilestream_;
    std::shared_ptr<COSUtils> libOSUtils_;
    std::shared_ptr<CSecurity> libSecurity_;
    std::shared_ptr<CLog> libLog_ = std::make_shared<CLog>();
    std::shared_ptr<CMathUtils> libMathUtils_ = std::make_shared<CMathUtils>();
    std::shared_ptr<CString> libString_ = std::make_shared<CString>();
};

}  // namespace vxUtilities21
