#pragma once

// Text services: the program's command line as a list of arguments and a search by name in it, the text
// between two brackets, collapsing and replacing runs of a search text, trimming any of several characters
// from the right, and two splitting operations that can merge runs of delimiters. The class keeps no state.
// Comparisons are exact (letter case counts) unless a member says otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Tables.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

class CString : public Object {
  public:
    std::string ClassName() const override { return "CString"; }

    // The index of the first element whose text equals `asArgName` ignoring letter case; 0 when none
    // does (element 0 of a parsed list is the empty one).
    int32_t CommandLineArgumentIndex(const platform::Table<platform::Variant>& avCommandArgs,
                                     const std::string& asArgName);
    // The arguments in elements 1 to n; element 0 stays empty. Arguments are separated by blanks; double
    // quotes hold blanks inside one argument and are never part of it. Outside test mode the line is this
    // process's own arguments (the program's path left out).
    platform::Table<platform::Variant> CommandLineArgumentsParse(bool abIsTestMode = false,
                                                                 const std::string& asTestCommandLine = "");
    // The text between the first opening bracket and the first closing one after it; "" when there is no
    // closing bracket. Without an opening bracket, the text before the first closing one.
    std::string MidBracketed(const std::string& asText, const std::string& asOpenBracket,
                             const std::string& asCloseBracket);
    // Runs of `asFind` collapse to one, which is then replaced by `asReplaceWith`.
    std::string ReplaceMulti(const std::string& asOriginal, const std::string& asFind,
                             const std::string& asReplaceWith);
    // Removes from the right every character that is one of the one-character entries of `avTrimChar`.
    std::string RTrimMulti(const std::string& asOriginal, const std::vector<std::string>& avTrimChar);
    template <class... TrimCharacters>
    std::string RTrimMulti(const std::string& asOriginal, const TrimCharacters&... avTrimChar) {
        return RTrimMulti(asOriginal, std::vector<std::string>{std::string(avTrimChar)...});
    }
    // Items from 0, at most `aiLimit` of them (-1: no limit; the rest of the text is then dropped). A
    // delimiter at the very end gives no empty last item; an empty delimiter gives the rest of the text as
    // one item. `aeCompareMethod` 1 ignores letter case. Raises 9 when no item is taken.
    platform::Table<std::string> Split5(const std::string& asText, const std::string& asDelimiter = " ",
                                        int32_t aiLimit = -1, int32_t aeCompareMethod = 0,
                                        bool abTreatMultipleDelimitersAsOne = false);
    // n delimiters give n + 1 items from 0, empty ones included (dropped when merging); an empty text gives
    // an empty list, an empty delimiter the whole text as the one item.
    platform::Table<std::string> SplitMulti(const std::string& asText, const std::string& asDelimiter = " ",
                                            bool abTreatMultipleDelimitersAsOne = false);

    // The class's self-tests; the name of every failed test is added to `aoFailedTests`. Always gives an
    // empty value.
    platform::Variant SelfTest_Main(std::vector<std::string>& aoFailedTests);
};

}  // namespace vxUtilities21
