/*
 * Keeps an application's settings in a text file of bracketed sections and key=value lines below
 * the user's configuration folder. Nothing is cached: a call that reaches the file parses it whole
 * into a Store, and a save or delete changes that copy and writes all of it back through a
 * temporary file. Lookups turn load errors into "not found", while saves and deletes let them out.
 * Values are plain text; separate functions convert numbers and flags from and to the form they
 * have in the file.
 */
#include "platform/SettingsStore.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/NumberText.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr int InvalidProcedureCall = 5;

// Vectors keep sections and keys in file order, so a rewrite does not shuffle them. Names and
// values are held unescaped. Lines that Parse skips have no place here and are gone after the next
// write.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};
using Store = std::vector<Section>;

// Folds A to Z only, whatever the locale, so names match the same way in every process. Other
// bytes must be equal: UTF-8 letters with accents are case-sensitive.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Backslash escapes: the structure characters of the file and every control character.
std::string Escape(std::string_view text) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because a UTF-8 byte such as 0xC3 may be a negative char, which would pass the
        // test for control characters below 0x20.
        const auto code = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '=':
                escaped += "\\=";
                break;
            case '[':
                escaped += "\\[";
                break;
            case ']':
                escaped += "\\]";
                break;
            default:
                if (code < 0x20 || code == 0x7F) {
                    escaped += "\\x";
                    // High half first: 0x1B gives 1 and 11, written as "\x1B".
                    escaped += hexDigits[code >> 4];
                    escaped += hexDigits[code & 0xF];
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

// Returns -1 for a character that is no hex digit, which Unescape uses as its test.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = LowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The inverse of Escape; an escape it does not know stands for the character after the backslash.
std::string Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
            case 't':
                plain += '\t';
                break;
            case 'r':
                plain += '\r';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'x':
                // `i` stands on the "x", so both digits must lie within the text: "\x1B" gives 1 *
                // 16 + 11 = 27. With fewer than two hex digits only the "x" is kept and the rest
                // is read as ordinary text.
                if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
                    plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                    i += 2;
                } else {
                    plain += 'x';
                }
                break;
            default:
                // This also undoes the escapes for the backslash, "=", "[" and "]", which stand
                // for themselves.
                plain += next;
        }
    }
    return plain;
}

// The position of the first `wanted` that no backslash escapes, or npos.
size_t FindUnescaped(std::string_view line, char wanted, size_t from) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            // Steps over the escaped character too, so in "a\=b=c" the "=" found is the one at
            // index 4. It also keeps an escaped backslash from escaping what follows it.
            ++i;
        } else if (line[i] == wanted) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The pointer leads into the vector and is valid only until a section is added or removed.
Section* FindSection(Store& store, std::string_view name) {
    const auto found = std::find_if(store.begin(), store.end(),
                                    [&](const Section& section) { return SameName(section.name, name); });
    return found == store.end() ? nullptr : &*found;
}

// Lines end in LF, CR LF or CR (a file edited by hand elsewhere); values never hold a raw line break, as
// Escape writes them. Lines that are neither a section header nor a key are skipped, as are keys before the
// first header, so a damaged or foreign file reads as whatever of it still makes sense. The first of two
// equal keys wins.
Store Parse(std::string_view bytes) {
    Store store;
    // The section that keys now go to, null while no valid header is in force. It is set again
    // after each push_back, which may move the sections.
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            const size_t close = FindUnescaped(line, ']', 1);
            if (close == std::string_view::npos) {
                // A header that is never closed also drops the keys below it; otherwise they would
                // land in the section before.
                current = nullptr;
                continue;
            }
            const std::string name = Unescape(line.substr(1, close - 1));
            // A section name that comes up again continues the first section of that name, so the
            // store never holds two that match.
            current = FindSection(store, name);
            if (current == nullptr) {
                store.push_back(Section{name, {}});
                current = &store.back();
            }
            continue;
        }
        const size_t equals = FindUnescaped(line, '=', 0);
        if (current == nullptr || equals == std::string_view::npos || equals == 0) {
            continue;
        }
        // Unescaped before the comparison, so two spellings of one key count as equal.
        std::string key = Unescape(line.substr(0, equals));
        const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                       [&](const auto& entry) { return SameName(entry.first, key); });
        if (!known) {
            // Only the first unescaped "=" divides the line: "a=b=c" is key "a" with value "b=c".
            // Blanks around the "=" are kept as part of the key or value.
            current->entries.emplace_back(std::move(key), Unescape(line.substr(equals + 1)));
        }
    }
    return store;
}

// Writes the form Parse reads. Escaping names and values alike keeps a "]" or "=" inside them from
// ending a header or key early; the blank line after each section is skipped on reading.
std::string Serialise(const Store& store) {
    std::string bytes;
    for (const Section& section : store) {
        bytes += '[' + Escape(section.name) + "]\n";
        for (const auto& [key, value] : section.entries) {
            bytes += Escape(key) + '=' + Escape(value) + '\n';
        }
        bytes += '\n';
    }
    return bytes;
}

fs::path ConfigFolder() {
    const char* configured = getenv("XDG_CONFIG_HOME");
    // Only an absolute path is taken; an empty or relative value falls back to the home folder.
    if (configured != nullptr && configured[0] == '/') {
        return configured;
    }
    const char* home = getenv("HOME");
    return fs::path(home != nullptr ? home : "") / ".config";
}

// A missing file is an empty store; one that exists but cannot be read raises 75.
Store Load(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, because a missing path may set the error code as well, and that case
    // must not raise.
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    // Folders, pipes and devices are refused before the open, which could block on a pipe.
    if (error || status.type() != fs::file_type::regular) {
        Raise(ErrorNumber::PathFileAccessError, "SettingsStore");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Raise(ErrorNumber::PathFileAccessError, "SettingsStore");
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Raise(ErrorNumber::PathFileAccessError, "SettingsStore");
    }
    return Parse(bytes);
}

// Replaces the file in one step: the new bytes go to a temporary file, which is then renamed over
// the old one. A failure before the rename leaves the old settings as they were.
void WriteStore(const fs::path& path, const Store& store) {
    std::error_code ignored;
    // The outer folders get the default permissions, while the application's own folder is created
    // for the user alone. Both results are ignored, since the folder usually exists already; if it
    // could not be made, mkstemp fails below and raises.
    fs::create_directories(path.parent_path().parent_path(), ignored);
    ::mkdir(path.parent_path().c_str(), 0700);
    // In the target's own folder, because rename cannot move a file across file systems. mkstemp
    // overwrites the X's in place, so `temporary` then holds the real name for the rename and the
    // unlink.
    std::string temporary = path.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        Raise(ErrorNumber::PathFileAccessError, "SettingsStore");
    }
    const std::string bytes = Serialise(store);
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `written`. A call
        // interrupted by a signal is repeated; any other failure leaves `written` short, which the
        // check below catches.
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<size_t>(count);
    }
    const bool closed = ::close(descriptor) == 0;
    // The order matters: rename is reached only when every byte was written and close reported no
    // error, so a partial file never replaces the settings.
    if (written != bytes.size() || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        Raise(ErrorNumber::PathFileAccessError, "SettingsStore");
    }
}

void RequireName(const std::string& name) {
    if (name.empty()) {
        Raise(InvalidProcedureCall, "SettingsStore");
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Numbers in the store follow LC_NUMERIC, as the runtime followed the user's regional settings.
char LocaleSeparator() {
    const char* separator = std::localeconv()->decimal_point;
    return separator != nullptr && separator[0] != '\0' ? separator[0] : '.';
}

}  // namespace

// Application "app" gives "app/app.ini" below the configuration folder.
std::string SettingsFilePath(const std::string& application) {
    return (ConfigFolder() / application / (application + ".ini")).string();
}

std::optional<std::string> LookUpSetting(const std::string& application, const std::string& section,
                                         const std::string& key) {
    // An empty name counts as not found here, whereas saving or deleting with one raises.
    if (application.empty() || section.empty() || key.empty()) {
        return std::nullopt;
    }
    try {
        Store store = Load(SettingsFilePath(application));
        const Section* found = FindSection(store, section);
        if (found != nullptr) {
            for (const auto& [name, value] : found->entries) {
                if (SameName(name, key)) {
                    return value;
                }
            }
        }
    } catch (const Error&) {
    }
    return std::nullopt;
}

std::string GetSetting(const std::string& application, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    // The default stands in only for a missing or unreadable setting; a stored empty value is
    // returned as the empty text.
    return LookUpSetting(application, section, key).value_or(defaultValue);
}

void SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                 const std::string& value) {
    RequireName(application);
    RequireName(section);
    RequireName(key);
    const fs::path path = SettingsFilePath(application);
    // An unreadable file raises here, before anything is written, so it is not replaced by a store
    // holding just the new value.
    Store store = Load(path);
    Section* found = FindSection(store, section);
    if (found == nullptr) {
        store.push_back(Section{section, {}});
        // Taken after the push_back, which may have moved the sections.
        found = &store.back();
    }
    const auto entry = std::find_if(found->entries.begin(), found->entries.end(),
                                    [&](const auto& stored) { return SameName(stored.first, key); });
    if (entry == found->entries.end()) {
        found->entries.emplace_back(key, value);
    } else {
        // Only the value changes; the key keeps its place and the spelling it was first saved
        // with.
        entry->second = value;
    }
    WriteStore(path, store);
}

void DeleteSetting(const std::string& application, const std::string& section) {
    RequireName(application);
    RequireName(section);
    const fs::path path = SettingsFilePath(application);
    Store store = Load(path);
    const auto end = std::remove_if(store.begin(), store.end(),
                                    [&](const Section& stored) { return SameName(stored.name, section); });
    if (end == store.end()) {
        // With no such section nothing is written, so deleting from a missing file creates neither
        // file nor folder.
        return;
    }
    store.erase(end, store.end());
    WriteStore(path, store);
}

double StoredNumber(std::string_view text) {
    // The store never writes group separators, so a "," is a decimal separator as much as a "." is: a value
    // written under a locale with the other separator reads as the number it was.
    std::string number(Trimmed(text));
    const char separator = LocaleSeparator();
    for (char& c : number) {
        // Every separator becomes a ".", so "1,5" reads as 1.5, while "1.234,5" becomes "1.234.5"
        // and is refused as a type mismatch.
        if (c == ',' || c == separator) {
            c = '.';
        }
    }
    double value = 0;
    bool overflow = false;
    if (!StrictNumber(number, value, overflow)) {
        Raise(overflow ? ErrorNumber::Overflow : ErrorNumber::TypeMismatch, "SettingsStore");
    }
    return value;
}

float StoredSingle(std::string_view text) {
    return ToSingle(StoredNumber(text));
}

int32_t StoredWholeNumber(std::string_view text) {
    // Under the default rounding mode halves go to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4.
    const double rounded = std::nearbyint(StoredNumber(text));
    // Checked after rounding and before the cast, which is undefined for a value outside the
    // range: "2147483647.4" passes, "2147483647.5" rounds to 2147483648 and raises. The negated
    // form would turn away a NaN too.
    if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        Raise(ErrorNumber::Overflow, "SettingsStore");
    }
    return static_cast<int32_t>(rounded);
}

// Takes the two words in any case, or else a number, where anything but zero is true: "-1" is
// true, "0" is false. Other text, empty included, raises from StoredNumber.
bool StoredFlag(std::string_view text) {
    const std::string_view word = Trimmed(text);
    if (SameName(word, "True")) {
        return true;
    }
    if (SameName(word, "False")) {
        return false;
    }
    return StoredNumber(word) != 0;
}

std::string SingleText(float value) {
    char digits[64];
    // Seven significant digits hide the noise of widening to double: 0.1f is about 0.10000000149
    // and comes out as "0.1".
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                            std::chars_format::general, 7);
    std::string text(digits, error == std::errc() ? end : digits);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    // to_chars writes "." in every locale, so the separator is put in afterwards. StoredNumber
    // accepts the result even under a locale that uses the other of "." and ",".
    const char separator = LocaleSeparator();
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

// The words are fixed, not translated, because StoredFlag looks for exactly these two.
std::string FlagText(bool flag) {
    return flag ? "True" : "False";
}

}  // namespace platform
