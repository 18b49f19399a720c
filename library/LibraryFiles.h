#pragma once

// File-system helpers shared by the library's classes; not part of the library's interface.

#include <string>

namespace vxUtilities21::detail {

// The path with every "\" taken as a folder separator.
std::string NativePath(const std::string& path);

// The folder that holds the library file, with a final "/".
std::string LibraryFolder();

// The whole file, byte for byte. Raises 53 when it cannot be opened, 57 when reading fails.
std::string ReadWholeFile(const std::string& path);

// The text without the one line end that a whole-file write adds: a final LF, then a final CR.
std::string WithoutFinalLineEnd(std::string text);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so the old file survives any
// failure whole. With `append` the bytes are added to the end of the file instead (created when missing).
// Raises 76 when the folder is missing, 75 when the file cannot be made or replaced, 57 when writing fails.
void WriteWholeFile(const std::string& path, const std::string& bytes, bool append);

}  // namespace vxUtilities21::detail
