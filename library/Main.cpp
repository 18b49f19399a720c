#include "library/Main.h"

namespace vxUtilities21 {

Main::Main()
    : libFile_(std::make_shared<CFile>()),
      libFilestream_(std::make_shared<CFileStream>()),
      libOSUtils_(std::make_shared<COSUtils>()),
      libSecurity_(std::make_shared<CSecurity>()) {}

std::shared_ptr<Main> Main::Global() {
    static const std::shared_ptr<Main> global = std::make_shared<Main>();
    return global;
}

}  // namespace vxUtilities21
