/*
 * Pins down how command lines, bracketed texts, trims, replacements and splits treat their edge
 * cases, mostly through tables of input and expected result. Items and Arguments copy the returned
 * platform tables into plain vectors, so that a whole list is compared at once and a failure
 * prints it in full. The two split methods differ on purpose-built inputs: a trailing delimiter, a
 * limit, and a text that yields no item at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "library/CString.h"
#include "library/Main.h"
#include "library/Object.h"

using namespace vxUtilities21;
using platform::Table;

namespace {

// Counts by size and adds the lower bound, so any lower bound works and an empty list gives an
// empty vector.
std::vector<std::string> Items(const Table<std::string>& list) {
    std::vector<std::string> items;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        items.push_back(list(list.LowerBound() + i));
    }
    return items;
}

// Walks from bound to bound and turns each Variant into text, so an argument is compared by its
// text and not by the kind of value that holds it.
std::vector<std::string> Arguments(const Table<platform::Variant>& list) {
    std::vector<std::string> items;
    for (int i = list.LowerBound(); i <= list.UpperBound(); ++i) {
        items.push_back(list(i).ToText());
    }
    return items;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(CString, CommandLineArgumentsParseKeepsQuotedBlanksAndDropsQuotes) {
    CString strings;
    // A quote at the start of an argument protects the blanks up to the next quote, or to the end
    // of the line if there is none. A quote inside a word is dropped but protects nothing: a"b c
    // gives ab and c. A bare pair of quotes is still an argument, an empty one, while runs of
    // blanks between arguments add none.
    const struct {
        const char* line;
        Texts arguments;  // element 0 first, always empty
    } cases[] = {
        {"\"/q1\" /s2 /s3 \"/q 4\"", {"", "/q1", "/s2", "/s3", "/q 4"}},
        {"  /s1   /s2  ", {"", "/s1", "/s2"}},
        {"", {""}},
        {"\"\" x", {"", "", "x"}},
        {"a\"b c", {"", "ab", "c"}},
        {"\"open ended", {"", "open ended"}},
        {"x\"\"y", {"", "xy"}},
    };
    for (const auto& test : cases) {
        const Table<platform::Variant> list = strings.CommandLineArgumentsParse(true, test.line);
        EXPECT_EQ(list.LowerBound(), 0);
        EXPECT_EQ(Arguments(list), test.arguments) << test.line;
    }
}

TEST(CString, CommandLineArgumentsAreThisProcesssOwn) {
    CString strings;
    // The arguments this test program was started with, the program's path left out.
    const std::vector<std::string> argv = testing::internal::GetArgvs();
    // Element 0 stays empty where the program's path would stand, so the real arguments start at
    // 1, as they do in argv.
    Texts expected{""};
    expected.insert(expected.end(), argv.begin() + 1, argv.end());
    EXPECT_EQ(Arguments(strings.CommandLineArgumentsParse()), expected);
    EXPECT_EQ(Arguments(strings.CommandLineArgumentsParse(false, "ignored outside test mode")), expected);
}

TEST(CString, CommandLineArgumentIndexIgnoresLetterCase) {
    CString strings;
    // Gives "" at 0, /a at 1, /Debug at 2, /log file at 3 and /debug at 4; the search for /DEBUG
    // therefore has two matches and takes the earlier one.
    const Table<platform::Variant> list =
        strings.CommandLineArgumentsParse(true, "/a /Debug \"/log file\" /debug");
    EXPECT_EQ(strings.CommandLineArgumentIndex(list, "/DEBUG"), 2);
    EXPECT_EQ(strings.CommandLineArgumentIndex(list, "/Log File"), 3);
    // 0 can mean "not found" because real arguments start at 1.
    EXPECT_EQ(strings.CommandLineArgumentIndex(list, "/missing"), 0);
    EXPECT_EQ(strings.CommandLineArgumentIndex(list, ""), 0) << "the empty element 0 matches first";
}

TEST(CString, MidBracketedTakesTheTextBetweenTheFirstBrackets) {
    CString strings;
    // Without an opening bracket the text is taken from its start up to the closing one; without a
    // closing bracket the result is empty. When both brackets are the same character, the closing
    // one is looked for after the opening one. In the last row the opening bracket is found at the
    // second character and the result begins one character later, which keeps the second "[".
    const struct {
        const char* text;
        const char* open;
        const char* close;
        const char* expected;
    } cases[] = {
        {"q;lwefj;alf<goodbit>poaifasf", "<", ">", "goodbit"},
        {"q;lwefj;alf'goodbit'poaifasf", "'", "'", "goodbit"},
        {"a<b>c<d>", "<", ">", "b"},
        {"no open>rest", "<", ">", "no open"},
        {"a<no close", "<", ">", ""},
        {"a<>b", "<", ">", ""},
        {"ends with <", "<", ">", ""},
        {"", "<", ">", ""},
        {"x[[y]]", "[[", "]]", "[y"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(strings.MidBracketed(test.text, test.open, test.close), test.expected) << test.text;
    }
}

TEST(CString, ReplaceMultiCollapsesRunsBeforeReplacing) {
    CString strings;
    // Each run of the search text counts as one occurrence: abababXab becomes abXab and then -X-.
    // The last row shows why the order matters: the single point becomes two, and collapsing after
    // the replacement would turn them back into one. An empty search text leaves the original as
    // it is, and letter case counts.
    const struct {
        const char* original;
        const char* find;
        const char* replaceWith;
        const char* expected;
    } cases[] = {
        {"", "", "", ""},
        {"aaaa", "", "", "aaaa"},
        {"aaaa", "a", "", ""},
        {"aaabaaaba", "a", "x", "xbxbx"},
        {"a\r\n\r\n\r\nb\r\nc", "\r\n", ": ", "a: b: c"},
        {"abababXab", "ab", "-", "-X-"},
        {"AaA", "a", "x", "AxA"},
        {"1.2", ".", "..", "1..2"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(strings.ReplaceMulti(test.original, test.find, test.replaceWith), test.expected)
            << test.original;
    }
}

TEST(CString, RTrimMultiRemovesOnlyListedCharacters) {
    CString strings;
    EXPECT_EQ(strings.RTrimMulti("   mid   ", ""), "   mid   ");
    EXPECT_EQ(strings.RTrimMulti("   mid   ", " "), "   mid");
    EXPECT_EQ(strings.RTrimMulti("   midx", "x"), "   mid");
    // The order of the entries plays no part: z goes first because it is last in the text, then y,
    // and x stops the trim. The next line gives the same result with the entries swapped.
    EXPECT_EQ(strings.RTrimMulti("   midxyz", "y", "z"), "   midx");
    EXPECT_EQ(strings.RTrimMulti("   midxyz", "z", "y"), "   midx");
    // CR and LF are listed apart, yet both line ends go, because after each removal the new last
    // character is checked against the whole list.
    EXPECT_EQ(strings.RTrimMulti("line\r\n\r\n", "\r", "\n"), "line");
    // An entry listed twice still removes only characters that are in the list.
    EXPECT_EQ(strings.RTrimMulti("abz", "z", "z"), "ab");
    EXPECT_EQ(strings.RTrimMulti("zzz", "z", "z", ""), "") << "an empty text ends the trim";
    EXPECT_EQ(strings.RTrimMulti("midyz", "yz"), "midyz") << "longer entries never match";
    EXPECT_EQ(strings.RTrimMulti("mid  ", std::vector<std::string>{" "}), "mid");
    // With no entries there is nothing to trim, not even blanks.
    EXPECT_EQ(strings.RTrimMulti("mid  "), "mid  ");
}

TEST(CString, Split5HonoursLimitMergingAndCase) {
    CString strings;
    // A limit of -1 takes all items. A limit of 2 stops after two and drops the rest of the text
    // instead of leaving it in the last item. A delimiter at the end adds no empty item, so "a b "
    // gives two. Merging also removes the empty items at the start, and compare 1 ignores letter
    // case in the delimiter where 0 does not.
    const struct {
        const char* text;
        const char* delimiter;
        int limit;
        int compare;
        bool merge;
        Texts expected;
    } cases[] = {
        {"", " ", -1, 0, false, {""}},
        {"one two three", " ", -1, 0, false, {"one", "two", "three"}},
        {"one two three", " ", 2, 0, false, {"one", "two"}},
        {"a b ", " ", -1, 0, false, {"a", "b"}},
        {"a  b", " ", -1, 0, false, {"a", "", "b"}},
        {"a  b", " ", -1, 0, true, {"a", "b"}},
        {"  a  b  ", " ", -1, 0, true, {"a", "b"}},
        {"1x2X3", "x", -1, 0, false, {"1", "2X3"}},
        {"1x2X3", "x", -1, 1, false, {"1", "2", "3"}},
        {"a, b, c", ", ", -1, 0, false, {"a", "b", "c"}},
        {"abc", "", -1, 0, false, {"abc"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Items(strings.Split5(test.text, test.delimiter, test.limit, test.compare, test.merge)),
                  test.expected)
            << test.text << " | " << test.delimiter;
    }
    EXPECT_EQ(Items(strings.Split5("x y")), (Texts{"x", "y"})) << "the default delimiter is a blank";
}

// A limit of 0, and a text of nothing but delimiters when merging, both leave no item. Split5
// raises then, while SplitMulti returns an empty list for the merged blanks.
TEST(CString, Split5RaisesWhenItTakesNoItem) {
    CString strings;
    for (const auto& [text, limit, merge] : {std::tuple{"a b", 0, false}, {"   ", -1, true}}) {
        try {
            strings.Split5(text, " ", limit, 0, merge);
            // ADD_FAILURE lets the loop go on to the second case; FAIL would leave the test here.
            ADD_FAILURE() << "no error for " << text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
        }
    }
}

TEST(CString, SplitMultiKeepsOrDropsEmptyItems) {
    CString strings;
    // Three blanks enclose four empty items, which are kept or dropped by the merge flag. Unlike
    // Split5, a delimiter at the end does add an empty item: a::b:: gives a, b and "".
    const struct {
        const char* text;
        const char* delimiter;
        bool merge;
        Texts expected;
    } cases[] = {
        {"1 2 3 4", "", false, {"1 2 3 4"}},
        {"1 2 3 4", " ", false, {"1", "2", "3", "4"}},
        {"1 2  3 4", " ", false, {"1", "2", "", "3", "4"}},
        {"1 2  3 4", " ", true, {"1", "2", "3", "4"}},
        {"   ", " ", false, {"", "", "", ""}},
        {"   ", " ", true, {}},
        {"", " ", false, {}},
        {"a::b::", "::", false, {"a", "b", ""}},
    };
    for (const auto& test : cases) {
        const Table<std::string> list = strings.SplitMulti(test.text, test.delimiter, test.merge);
        // Even a list without items must have bounds, so that callers can loop from LowerBound to
        // UpperBound without checking first.
        EXPECT_TRUE(list.IsAllocated());
        EXPECT_EQ(list.LowerBound(), 0);
        EXPECT_EQ(Items(list), test.expected) << "'" << test.text << "' merge " << test.merge;
    }
}

TEST(CString, SelfTestsPassAndGiveAnEmptyValue) {
    CString strings;
    std::vector<std::string> failed;
    // SelfTest_Main reports through the list it is given; its return value is an empty Variant
    // whatever the outcome here.
    EXPECT_TRUE(strings.SelfTest_Main(failed).IsEmpty());
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_EQ(CreateObject("CString")->ClassName(), "CString");
    Main main;
    EXPECT_EQ(main.LibString(), main.LibString());
}
