#pragma once

// The frame every public class of the library shares: reference-counted objects that a client creates
// directly or by class name.

#include <memory>
#include <string>

#include "platform/Error.h"

namespace vxUtilities21 {

// The library's application title, shown on every message box that names no title of its own.
inline constexpr const char* LibraryTitle = "vxUtilities21";

class Object {
  public:
    virtual ~Object() = default;
    // The class name without the library prefix ("CFile").
    virtual std::string ClassName() const = 0;
};

// A new, independent instance of a public class, by its name with or without the library prefix
// ("vxUtilities21.CFile" or "CFile"; letter case does not matter). An unknown name raises 429.
std::shared_ptr<Object> CreateObject(const std::string& className);

// The same, as the class the caller expects; a name of another class raises 13 "Type mismatch".
template <class T>
std::shared_ptr<T> CreateObjectAs(const std::string& className) {
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(CreateObject(className));
    if (!object) {
        platform::Raise(platform::ErrorNumber::TypeMismatch, "vxUtilities21.CreateObject");
    }
    return object;
}

}  // namespace vxUtilities21
