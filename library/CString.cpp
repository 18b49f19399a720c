/*
 * Splits, trims, searches and replaces text, and turns a command line into a table of arguments.
 * The file-local helpers do the groundwork: FindFrom searches with 1-based positions for
 * MidBracketed and Split5, ReplaceAll makes one replacement pass for ReplaceMulti, and ListOf
 * turns collected items into a table that starts at 0. OwnCommandLine rebuilds the process's
 * arguments as one line, which CommandLineArgumentsParse then takes apart with the same rules as a
 * test line. Empty search texts and delimiters are handled apart, since a search for them would
 * not advance.
 */
#include "library/CString.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/Text.h"

namespace vxUtilities21 {

namespace {

// Free to mean "absent" because positions start at 1. MidBracketed also relies on the value: 0 + 1
// makes its second search begin at the first character.
constexpr size_t NotFound = 0;

// The 1-based position of `find` in `text` from the 1-based position `start`, 0 when absent; an empty
// `find` is found at `start` itself. A start beyond the text finds nothing.
size_t FindFrom(const std::string& text, const std::string& find, size_t start, bool ignoreCase = false) {
    // A start of 0 would wrap in start - 1 below. In an empty text even an empty find is absent,
    // as start 1 already lies beyond it.
    if (start < 1 || start > text.size()) {
        return NotFound;
    }
    if (find.empty()) {
        return start;
    }
    if (!ignoreCase) {
        const size_t at = text.find(find, start - 1);
        return at == std::string::npos ? NotFound : at + 1;
    }
    // The position found in the folded copy is used on the original text, so folding must keep the
    // length of what precedes a match.
    const std::string foldedText = platform::UpperCase(text);
    const size_t at = foldedText.find(platform::UpperCase(find), start - 1);
    return at == std::string::npos ? NotFound : at + 1;
}

// Makes one pass from left to right and does not search the inserted text again: "aaaa" with "aa"
// replaced by "a" gives "aa", not "a". The search text must not be empty, or from would never
// advance and the loop would not end.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replaceWith) {
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        result.append(text, from, at - from);
        result += replaceWith;
        from = at + find.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

// An empty vector gives the bounds 0 to -1, a table without elements.
platform::Table<std::string> ListOf(const std::vector<std::string>& items) {
    platform::Table<std::string> list(0, static_cast<int>(items.size()) - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        list.at(static_cast<int>(i)) = items[i];
    }
    return list;
}

// This process's arguments after the program's path, joined by blanks as one command line; an argument
// that holds a blank, or is empty, is put in double quotes so that it parses back as one argument.
std::string OwnCommandLine() {
    // Linux keeps the arguments here one after another, each ended by a zero byte. If the file
    // cannot be read, the line comes out empty.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\0', from);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        arguments.push_back(bytes.substr(from, end - from));
        // Steps over the zero byte; two in a row therefore yield an empty argument, which is kept.
        from = end + 1;
    }
    std::string line;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (!line.empty() || i > 1) {
            line += ' ';
        }
        const std::string& argument = arguments[i];
        // The argument a b becomes "a b", and an empty one becomes "", which the parser reads as
        // an opening and a closing quote with nothing between.
        const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return line;
}

}  // namespace

int32_t CString::CommandLineArgumentIndex(const platform::Table<platform::Variant>& avCommandArgs,
                                          const std::string& asArgName) {
    const std::string wanted = platform::UpperCase(asArgName);
    // The first match wins. The 64-bit counter can pass the largest 32-bit upper bound without
    // wrapping.
    for (int64_t i = avCommandArgs.LowerBound(); i <= avCommandArgs.UpperBound(); ++i) {
        if (platform::UpperCase(avCommandArgs(i).ToText()) == wanted) {
            return i;
        }
    }
    return 0;
}

// Reads the line character by character in three states: between arguments, inside an unquoted one
// and inside a quoted one. For /s "/q 4" the slash opens an unquoted argument that the blank ends;
// the quote then opens one that keeps its blank until the next quote. Elements 1 and 2 become /s
// and /q 4.
platform::Table<platform::Variant> CString::CommandLineArgumentsParse(bool abIsTestMode,
                                                                      const std::string& asTestCommandLine) {
    const std::string line = abIsTestMode ? asTestCommandLine : OwnCommandLine();
    // The one empty string reserves index 0, so even an empty line gives a table with upper bound
    // 0.
    std::vector<std::string> arguments(1);
    bool inside = false;
    bool quoted = false;
    for (const char character : line) {
        if (inside) {
            // The ending character depends on how the argument began: a blank inside quotes is
            // text, and so is not an end. After a closing quote the next nonblank character starts
            // a new argument even without a blank between, so "a"b gives a and b. An unclosed
            // quote runs to the end of the line.
            if (quoted ? character == '"' : character == ' ') {
                inside = false;
                quoted = false;
            }
        } else if (character == '"') {
            arguments.emplace_back();
            inside = true;
            quoted = true;
        } else if (character != ' ') {
            arguments.emplace_back();
            inside = true;
        }
        // The opening quote is never part of the argument; a quote inside an unquoted one is dropped.
        if (inside && character != '"') {
            arguments.back() += character;
        }
    }
    platform::Table<platform::Variant> list(0, static_cast<int>(arguments.size()) - 1);
    for (size_t i = 1; i < arguments.size(); ++i) {
        list.at(static_cast<int>(i)) = platform::Variant(arguments[i]);
    }
    return list;
}

// In a<b>c the opening bracket is at 2 and the closing one at 4, so the length is 4 - 2 - 1 = 1
// and the result is b.
std::string CString::MidBracketed(const std::string& asText, const std::string& asOpenBracket,
                                  const std::string& asCloseBracket) {
    const size_t open = FindFrom(asText, asOpenBracket, 1);
    // Starting one past the opening position lets the same character serve as both brackets, as in
    // 'x'.
    const size_t close = FindFrom(asText, asCloseBracket, open + 1);
    // Catches an absent closing bracket, whose position is 0, and so keeps the unsigned length
    // below from wrapping.
    if (close < open + 1) {
        return "";
    }
    const size_t length = close - open - 1;
    // Positions are 1-based: the text after the opening bracket starts at index `open`.
    if (open >= asText.size()) {
        return "";
    }
    return asText.substr(open, length);
}

std::string CString::ReplaceMulti(const std::string& asOriginal, const std::string& asFind,
                                  const std::string& asReplaceWith) {
    if (asFind.empty()) {
        return asOriginal;
    }
    // Replacing the doubled text by the single one shortens each run step by step: aaaa becomes
    // aa, then a. Only when a pass changes nothing is the remaining single occurrence replaced.
    const std::string twice = asFind + asFind;
    std::string text = asOriginal;
    // Each pass that changes the text makes it shorter, so the loop ends.
    for (std::string collapsed = ReplaceAll(text, twice, asFind); collapsed != text;
         collapsed = ReplaceAll(text, twice, asFind)) {
        text = collapsed;
    }
    return ReplaceAll(text, asFind, asReplaceWith);
}

std::string CString::RTrimMulti(const std::string& asOriginal, const std::vector<std::string>& avTrimChar) {
    std::string text = asOriginal;
    while (!text.empty()) {
        const std::string last(1, text.back());
        // Entries are compared as whole strings with the last byte, so an empty or longer entry
        // matches nothing. With y and z, midxyz loses z, then y, and stops at x.
        if (std::find(avTrimChar.begin(), avTrimChar.end(), last) == avTrimChar.end()) {
            break;
        }
        text.pop_back();
    }
    return text;
}

platform::Table<std::string> CString::Split5(const std::string& asText, const std::string& asDelimiter,
                                             int32_t aiLimit, int32_t aeCompareMethod,
                                             bool abTreatMultipleDelimitersAsOne) {
    if (asText.empty()) {
        // An empty text gives one empty item here, whereas SplitMulti gives an empty list.
        return ListOf({""});
    }
    std::vector<std::string> items;
    size_t position = 1;
    // A limit of -1 never equals the item count. Splitting "a,b," at commas moves position from 1
    // to 3 to 5, past the four characters, so no empty last item follows.
    while (position <= asText.size() && static_cast<int64_t>(items.size()) != aiLimit) {
        // An empty delimiter is never looked for, so the rest of the text is the last item.
        size_t found =
            asDelimiter.empty() ? NotFound : FindFrom(asText, asDelimiter, position, aeCompareMethod == 1);
        if (found == NotFound) {
            // One past the end makes substr take the rest and moves position beyond the text,
            // which ends the loop.
            found = asText.size() + 1;
        }
        std::string item = asText.substr(position - 1, found - position);
        // Dropped items do not count towards the limit.
        if (!(abTreatMultipleDelimitersAsOne && item.empty())) {
            items.push_back(std::move(item));
        }
        position = found + asDelimiter.size();
    }
    // Reached with a limit of 0, or when merging a text made of nothing but delimiters.
    if (items.empty()) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    return ListOf(items);
}

platform::Table<std::string> CString::SplitMulti(const std::string& asText, const std::string& asDelimiter,
                                                 bool abTreatMultipleDelimitersAsOne) {
    std::vector<std::string> items;
    if (!asText.empty()) {
        if (asDelimiter.empty()) {
            items.push_back(asText);
        } else {
            size_t from = 0;
            for (size_t at = asText.find(asDelimiter); at != std::string::npos;
                 at = asText.find(asDelimiter, from)) {
                items.push_back(asText.substr(from, at - from));
                from = at + asDelimiter.size();
            }
            // Added even when empty, so a delimiter at the end gives an empty last item, unlike in
            // Split5.
            items.push_back(asText.substr(from));
        }
    }
    if (abTreatMultipleDelimitersAsOne) {
        // Merging drops empty items at the start and end too. If none are left the result is an
        // empty list, not an error.
        std::erase_if(items, [](const std::string& item) { return item.empty(); });
    }
    return ListOf(items);
}

platform::Variant CString::SelfTest_Main(std::vector<std::string>& aoFailedTests) {
    // Runs one test, counting any exception as a failure. A name already in the list is not added
    // again, so tests that share a name give one entry.
    const auto run = [&aoFailedTests](const char* name, auto test) {
        bool passed = false;
        try {
            passed = test();
        } catch (...) {
        }
        if (!passed && std::find(aoFailedTests.begin(), aoFailedTests.end(), name) == aoFailedTests.end()) {
            aoFailedTests.push_back(name);
        }
    };

    run("SelfTest_CommandLineArgumentsParse", [this] {
        const auto four = CommandLineArgumentsParse(true, "\"/q1\" /s2 /s3 \"/q 4\"");
        const auto mixed = CommandLineArgumentsParse(true, "/s1 /s2 /s3 \"/q 4\"");
        const auto none = CommandLineArgumentsParse(true, "");
        return four.UpperBound() == 4 && four(1).ToText() == "/q1" && four(2).ToText() == "/s2" &&
               four(3).ToText() == "/s3" && four(4).ToText() == "/q 4" && mixed(1).ToText() == "/s1" &&
               mixed(2).ToText() == "/s2" && none.UpperBound() == 0;
    });
    // The bracket checks report under the command line's name.
    run("SelfTest_CommandLineArgumentsParse", [this] {
        return MidBracketed("q;lwefj;alf<goodbit>poaifasf", "<", ">") == "goodbit" &&
               MidBracketed("q;lwefj;alf'goodbit'poaifasf", "'", "'") == "goodbit";
    });
    run("SelfTest_ReplaceMulti", [this] {
        // In aaabaaaba both runs of three shrink to aa and then to a, which gives ababa before the
        // final replacement.
        return ReplaceMulti("", "", "").empty() && ReplaceMulti("aaaa", "", "") == "aaaa" &&
               ReplaceMulti("aaaa", "a", "").empty() && ReplaceMulti("aaabaaaba", "a", "x") == "xbxbx";
    });
    run("SelfTest_SplitMulti", [this] {
        const auto whole = SplitMulti("1 2 3 4", "");
        const auto four = SplitMulti("1 2 3 4", " ");
        const auto five = SplitMulti("1 2  3 4", " ");
        const auto merged = SplitMulti("1 2  3 4", " ", true);
        return whole.size() == 1 && whole(0) == "1 2 3 4" && four.size() == 4 && four(0) == "1" &&
               five.size() == 5 && five(2).empty() && merged.size() == 4 && merged(2) == "3";
    });
    run("SelfTest_RTrimMulti", [this] {
        return RTrimMulti("   mid   ", "") == "   mid   " && RTrimMulti("   mid   ", " ") == "   mid" &&
               RTrimMulti("   midx", "x") == "   mid" && RTrimMulti("   midxyz", "y", "z") == "   midx" &&
               RTrimMulti("   midxyz", "z", "y") == "   midx";
    });
    return platform::Variant();
}

}  // namespace vxUtilities21
