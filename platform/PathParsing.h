#pragma once

#include <string>

namespace platform {

// Path texts taken apart without touching the file system. "/" and "\" are both folder separators.

// The folder part including its final separator; "" when the path holds no separator.
std::string ParseFileDir(const std::string& asFilePath);
// The text after the last "." of the last component; "" when there is none.
std::string ParseFileExt(const std::string& asFilePath);
// The last component without its extension.
std::string ParseFileTitle(const std::string& asFilePath);
// Title "." extension, or the title alone when there is no extension.
std::string ParseFileName(const std::string& asFilePath);
// The path with the text after its last "." replaced by `asExt` (compared ignoring case: an equal extension
// keeps the path as it is), or "." & `asExt` appended when it has no dot (unless the whole path equals
// `asExt`, which it then keeps). An empty path raises 9.
std::string EnsureExtension(const std::string& asFilePath, const std::string& asExt);

}  // namespace platform
