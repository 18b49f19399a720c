/*
 * Creates library objects from a class name given as text. CreateObject reduces the name to upper
 * case without the library prefix, looks it up in a fixed table and calls the maker stored there;
 * a name that is not found ends in an exception.
 */
#include "library/Object.h"

#include <functional>
#include <utility>

#include "library/CFile.h"
#include "library/CFileStream.h"
#include "library/CGeometry.h"
#include "library/CImportColumnData.h"
#include "library/CInterpolate.h"
#include "library/CLog.h"
#include "library/CMathUtils.h"
#include "library/COSUtils.h"
#include "library/CSecurity.h"
#include "library/CStatistics.h"
#include "library/CString.h"
#include "library/CTrigonometry.h"
#include "library/LibraryFiles.h"
#include "library/Main.h"
#include "platform/Text.h"

namespace vxUtilities21 {

namespace {

constexpr int CannotCreateObject = 429;

// Gives each class a maker of one common function type, so that a single table can hold them; T
// must derive from Object and be constructible without arguments.
template <class T>
std::shared_ptr<Object> Make() {
    return std::make_shared<T>();
}

// A class must be listed here, without the prefix, to be creatable by name.
const std::pair<const char*, std::shared_ptr<Object> (*)()> creatableClasses[] = {
    {"CFile", &Make<CFile>},
    {"CFileStream", &Make<CFileStream>},
    {"COSUtils", &Make<COSUtils>},
    {"CSecurity", &Make<CSecurity>},
    {"Main", &Make<Main>},
    {"CMathUtils", &Make<CMathUtils>},
    {"CString", &Make<CString>},
    {"CLog", &Make<CLog>},
    {"CImportColumnData", &Make<CImportColumnData>},
    {"CGeometry", &Make<CGeometry>},
    {"CInterpolate", &Make<CInterpolate>},
    {"CStatistics", &Make<CStatistics>},
    {"CTrigonometry", &Make<CTrigonometry>},
};

}  // namespace

std::shared_ptr<Object> CreateObject(const std::string& className) {
    const std::string prefix = platform::UpperCase(std::string(LibraryTitle) + ".");
    std::string name = platform::UpperCase(className);
    // Matches at position 0 only: "vxutilities21.cfile" has become "VXUTILITIES21.CFILE", loses 14
    // characters and leaves "CFILE".
    if (name.rfind(prefix, 0) == 0) {
        name = name.substr(prefix.size());
    }
    for (const auto& [known, make] : creatableClasses) {
        if (platform::UpperCase(known) == name) {
            return make();
        }
    }
    // Thrown directly because platform::Raise would attach the general text that ErrorDescription
    // gives for numbers it does not list, 429 among them.
    throw platform::Error(CannotCreateObject, "vxUtilities21.CreateObject",
                          "ActiveX component can't create object");
}

}  // namespace vxUtilities21
