#pragma once

// Special folders of the user and the system, by their folder codes (EOSUtilsSpecialFolders), mapped onto
// the XDG folders of the desktop.

#include <cstdint>
#include <string>

#include "library/Object.h"

namespace vxUtilities21 {

class COSUtils : public Object {
  public:
    std::string ClassName() const override { return "COSUtils"; }

    // True with the folder's path (no final separator) in `asPath`, or false with "Folder Does Not Exist"
    // or "Folder Not Valid on this OS" in it. eSpecialFolder_FLAG_CREATE added to the code creates a
    // missing folder (mode 0700).
    bool GetSpecialFolderPath(int32_t anCLSID, std::string& asPath);
};

}  // namespace vxUtilities21
