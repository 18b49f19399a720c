/*
 * Takes path texts apart and puts them together by looking for the last separator and the last
 * dot, so the results depend on the text alone. One backward search for the last separator serves
 * the folder, title and extension-replacing functions, and the full name is rebuilt from title and
 * extension. No state is kept between calls, and only the extension-replacing function raises an
 * error.
 */
#include "platform/PathParsing.h"

#include <algorithm>
#include <cctype>

#include "platform/Error.h"

namespace platform {

namespace {
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& path) {
    // `i` stands one past the character looked at, so the unsigned counter ends at 0 without
    // wrapping, and an empty path falls through to npos.
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string::npos;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper takes only unsigned char values or EOF, so a negative char must be cast
               // first.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string ParseFileDir(const std::string& asFilePath) {
    const size_t separator = LastSeparator(asFilePath);
    return separator == std::string::npos ? "" : asFilePath.substr(0, separator + 1);
}

std::string ParseFileExt(const std::string& asFilePath) {
    for (size_t i = asFilePath.size(); i > 0; --i) {
        const char c = asFilePath[i - 1];
        // A separator met before a dot means any dot further left belongs to a folder:
        // "/run.1/map" gives "".
        if (IsSeparator(c)) {
            return "";
        }
        if (c == '.') {
            return asFilePath.substr(i);
        }
    }
    return "";
}

std::string ParseFileTitle(const std::string& asFilePath) {
    const size_t separator = LastSeparator(asFilePath);
    const std::string name = separator == std::string::npos ? asFilePath : asFilePath.substr(separator + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ParseFileName(const std::string& asFilePath) {
    if (asFilePath.empty()) {
        return "";
    }
    const std::string title = ParseFileTitle(asFilePath);
    const std::string extension = ParseFileExt(asFilePath);
    // A final dot is lost here: "map." has the title "map" and an empty extension, so the name is
    // "map".
    return extension.empty() ? title : title + "." + extension;
}

std::string EnsureExtension(const std::string& asFilePath, const std::string& asExt) {
    if (asFilePath.empty()) {
        Raise(ErrorNumber::SubscriptOutOfRange);
    }
    // Only a dot in the last component starts an extension: "/data/run.1/map" becomes "/data/run.1/map.txt",
    // not "/data/run.txt".
    const size_t separator = LastSeparator(asFilePath);
    const size_t dot = asFilePath.rfind('.');
    if (dot == std::string::npos) {
        // Without a dot the whole path is its last part: "txt" already carries the extension "txt".
        return EqualIgnoringCase(asFilePath, asExt) ? asFilePath : asFilePath + "." + asExt;
    }
    if (separator != std::string::npos && dot < separator) {
        return asFilePath + "." + asExt;
    }
    if (EqualIgnoringCase(asFilePath.substr(dot + 1), asExt)) {
        return asFilePath;
    }
    return asFilePath.substr(0, dot + 1) + asExt;
}

}  // namespace platform
