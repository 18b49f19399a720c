// The settings store reading a store file. Lines end in CR, LF or CR LF, so the file reads the same with
// every line end made LF; a value saved reads back as it was given, and saving one key keeps every other
// key's value.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"

namespace {

// The store calls and the scratch path ".config/FuzzStore/FuzzStore.ini" are both built from this
// name, so the two have to change together.
const std::string Application = "FuzzStore";
// Passed as the default of a lookup, so a missing key shows up as a difference from a key that
// holds an empty text.
const std::string Unset = "\x01unset";

// The text with CR LF and CR made LF.
std::string WithLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // CR LF is one line end: "a\r\nb" becomes "a\nb", while "a\r\rb" becomes "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Sections and keys as a plain file of the store's layout names them (escapes aside): "[name]" lines and
// "key=value" lines under them.
std::vector<std::pair<std::string, std::string>> Names(const std::string& lineFedText) {
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    size_t start = 0;
    // Caps the lookups, since the whole list is read three times and then converted; a pair may
    // occur twice.
    while (start < lineFedText.size() && names.size() < 16) {
        size_t end = lineFedText.find('\n', start);
        end = end == std::string::npos ? lineFedText.size() : end;
        const std::string line = lineFedText.substr(start, end - start);
        start = end + 1;
        // A skipped header leaves the previous section in force, so keys below it are listed under
        // that one. The pair may then be absent from the store, which still compares equal between
        // readings.
        if (line.find('\\') != std::string::npos) {
            continue;
        }
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            // A header without "]" clears the section, and its keys are passed over until the next
            // header.
            section = close == std::string::npos ? "" : line.substr(1, close - 1);
        } else if (const size_t equals = line.find('='); equals != std::string::npos && equals > 0) {
            if (!section.empty()) {
                names.emplace_back(section, line.substr(0, equals));
            }
        }
    }
    // Added after the cap, so even an empty file gives one pair to compare.
    names.emplace_back("GENERAL", "DefaultTriangulationFactor");
    return names;
}

// Results keep the order of the names, so index n means the same pair in every list made from
// them.
std::vector<std::string> Values(const std::vector<std::pair<std::string, std::string>>& names) {
    std::vector<std::string> values;
    for (const auto& [section, key] : names) {
        values.push_back(platform::GetSetting(Application, section, key, Unset));
    }
    return values;
}

// Compares without regard to case for A to Z only; other bytes must match exactly, whatever the
// locale.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    fuzz::Bytes bytes(data, size);
    // These reads consume the input in order, so reordering them changes what each corpus file
    // tests.
    std::string section = bytes.Text(24);
    std::string key = bytes.Text(24);
    const std::string value = bytes.Text(64);
    const std::string file = bytes.Rest();
    section = section.empty() ? "Section" : section;
    key = key.empty() ? "Key" : key;

    const std::string path = platform::SettingsFilePath(Application);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string lineFed = WithLineFeeds(file);
    const auto names = Names(lineFed);

    fuzz::WriteScratchFile(".config/" + Application + "/" + Application + ".ini", lineFed);
    // Has to be read before the next write, which replaces the file at the same path.
    const std::vector<std::string> expected = Values(names);
    fuzz::WriteScratchFile(".config/" + Application + "/" + Application + ".ini", file);
    const std::vector<std::string> before = Values(names);
    for (size_t n = 0; n < names.size(); ++n) {
        fuzz::Check(before[n] == expected[n], "[" + names[n].first + "] " + names[n].second +
                                                  " reads otherwise than with LF line ends");
    }

    try {
        platform::SaveSetting(Application, section, key, value);
    } catch (const platform::Error& error) {
        fuzz::Fail("saving a setting raised " + std::to_string(error.number));
    }
    fuzz::Check(platform::GetSetting(Application, section, key, Unset) == value,
                "a saved value reads back otherwise");
    const std::vector<std::string> after = Values(names);
    for (size_t n = 0; n < names.size(); ++n) {
        // Only the saved pair may change, in any letter case: after saving [A] x, [a] X is exempt
        // but [a] y is not.
        if (!(SameName(names[n].first, section) && SameName(names[n].second, key))) {
            fuzz::Check(after[n] == before[n],
                        "saving a key changed [" + names[n].first + "] " + names[n].second);
        }
    }

    for (const auto& [storedSection, storedKey] : names) {
        const std::string text = platform::GetSetting(Application, storedSection, storedKey, "0");
        // The unary plus turns each lambda into a plain function pointer; without it their types
        // differ and the list has no common element type.
        for (auto convert :
             {+[](const std::string& t) { return platform::StoredNumber(t); },
              +[](const std::string& t) { return static_cast<double>(platform::StoredSingle(t)); },
              +[](const std::string& t) { return double(platform::StoredWholeNumber(t)); },
              +[](const std::string& t) { return double(platform::StoredFlag(t)); }}) {
            // Caught per conversion, so one refusal does not keep the remaining conversions from
            // running.
            try {
                convert(text);
            } catch (const platform::Error&) {
                // Not a number: the caller keeps its default.
            }
        }
    }
    // Comes last because it also removes listed keys of that section, which the checks above still
    // read.
    platform::DeleteSetting(Application, section);
    fuzz::Check(!platform::LookUpSetting(Application, section, key).has_value(),
                "a deleted section still holds its key");
    return 0;
}
