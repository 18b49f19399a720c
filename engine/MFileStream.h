#pragma once

// The program's tagged text stream: fields "[" name "]" TAB value CR LF built in memory, written in one go,
// read back whole, looked up by name. A stream is a text owned by the caller. Every operation but
// FileExists shows its own message (exclamation icon) when its work fails and returns false.

#include <cstdint>
#include <string>

#include "platform/Tables.h"
#include "platform/Variant.h"

namespace MFileStream {

// A line of the value that starts with "[" is written with one blank in front, so that it cannot end the
// value or pose as a field when the stream is read.
bool AddField(std::string& stream, const std::string& name, const platform::Variant& value);
// Last row and last cell 0 mean the table's upper bounds; row 0 and cell 0 are always written.
bool AddTable(std::string& stream, const std::string& name, const platform::Table2<platform::Variant>& table,
              int32_t lastRow = 0, int32_t lastCell = 0);
// The stream and one CR LF after it; a new file replaces the old one only once it is whole.
bool WriteFile(const std::string& filePath, const std::string& stream, bool append);
// A file that cannot be read (missing, a folder, not a file, not permitted, empty) shows the message with the
// reason after "Error was ", and gives false and an empty stream.
bool ReadFile(const std::string& filePath, std::string& stream);
// Positions are 1-based and bound the value (its separating TAB included); both 0 when not found.
bool FindField(const std::string& stream, const std::string& name, int32_t& start, int32_t& end);
bool FindFieldOld(const std::string& stream, const std::string& name, int32_t& start, int32_t& end);
bool GetField(const std::string& stream, const std::string& name, std::string& value,
              const platform::Variant& defaultValue);
std::string GetField2(const std::string& stream, const std::string& name,
                      const platform::Variant& defaultValue);
// Receives a table of 64-bit floats (rows 0.., cells 0..); elements of short rows stay empty.
bool GetTable(const std::string& stream, const std::string& name, platform::Table2<platform::Variant>& table);
bool FileExists(const std::string& filePath);
bool IsCorrectVersion(const std::string& fileVersion, const std::string& acceptedVersions, bool quiet,
                      const std::string& latestVersion);

}  // namespace MFileStream
