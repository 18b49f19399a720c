#pragma once

// Whether the calling process has one of a list of modules (programs or shared libraries) loaded.

#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

class CSecurity : public Object {
  public:
    std::string ClassName() const override { return "CSecurity"; }

    // True when a module of one of the names is loaded in this process. A name without "/" is matched
    // against the file names of the program and its loaded libraries, one with "/" against their paths.
    bool IsValidEnvironment(const std::vector<platform::Variant>& avValidEnvs);
    template <class... Names>
    bool IsValidEnvironment(const Names&... names) {
        return IsValidEnvironment(std::vector<platform::Variant>{platform::Variant(names)...});
    }

    void SelfTest_Main(std::vector<std::string>& failedTests);
};

}  // namespace vxUtilities21
