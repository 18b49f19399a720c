#pragma once

// The per-user settings store: application -> section -> key -> text value. Each application has one file,
// $XDG_CONFIG_HOME/<application>/<application>.ini ($HOME/.config when XDG_CONFIG_HOME is unset, empty or not
// absolute). Section and key names are matched ignoring (ASCII) case but kept as first written; keys may hold
// "/", blanks and double blanks; names and values are escaped so that TABs, line breaks, "=" and "[" survive.
// Every change rewrites the whole file atomically: a temporary file in the same folder renamed over the old.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string SettingsFilePath(const std::string& application);

// The stored value, or `defaultValue` when the key, its section or the file does not exist, or the file
// cannot be read. Never fails.
std::string GetSetting(const std::string& application, const std::string& section, const std::string& key,
                       const std::string& defaultValue);

// The stored value, or nothing when GetSetting would give its default.
std::optional<std::string> LookUpSetting(const std::string& application, const std::string& section,
                                         const std::string& key);

// Raises 5 for an empty application, section or key, and 75 "Path/File access error" when the file exists
// but cannot be read (it is then left alone rather than replaced by the one key) or cannot be written.
void SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                 const std::string& value);

// Removes a whole section with all its keys; a section that does not exist is no error. Raises as
// SaveSetting.
void DeleteSetting(const std::string& application, const std::string& section);

// The runtime's conversions of stored texts. Numbers: blanks around them allowed, an optional sign, digits
// with one decimal separator, "," or "." (or the locale's own) whichever locale wrote them, an optional
// exponent. A text that is not one raises 13 "Type mismatch"; a number beyond the kind's range raises
// 6 "Overflow", and one too small for it reads as 0.
double StoredNumber(std::string_view text);
float StoredSingle(std::string_view text);
// Rounded to the nearest whole number, halves to even.
int32_t StoredWholeNumber(std::string_view text);
// "True" or "False" in any letter case, or a number (0 is False, any other True).
bool StoredFlag(std::string_view text);
// How a 32-bit float is written: up to 7 significant digits (as "%.7G"), the locale's decimal separator.
std::string SingleText(float value);
// How a flag is written: "True" or "False".
std::string FlagText(bool flag);

}  // namespace platform
