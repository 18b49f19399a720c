#pragma once

#include <string>

namespace platform {

// Upper case of the ASCII letters only: text is bytes in any code page, so other bytes stay as they are.
inline std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace platform
