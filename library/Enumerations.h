#pragma once

// The enumerations of the library's interface. Their values are part of the interface: clients store and
// pass the numbers.

#include <cstdint>

namespace vxUtilities21 {

enum EOutOfBoundsBehaviour : int32_t {
    eInterpClip = 0,
    eInterpExtrapolate = 1,
};

enum EErrorsMathUtil : int32_t {
    eErrMathUtilInvalidArrayLimts = static_cast<int32_t>(0x80040201u),
};

// Flags: evcInclusive is combined with evcGreaterThan, evcLessThan or evcBetween.
enum EBoundsChecks : int32_t {
    evcGreaterThan = 1,
    evcLessThan = 2,
    evcBetween = 4,
    evcInclusive = 8,
    evcNotEqual = 16,
};

enum EMonotonicScale : int32_t {
    emsPositive = 0,
    emsNegative = 1,
};

enum ELogAction : int32_t {
    logExact = 0,
    logNormal = 1,
    logException = 2,
    logExceptionError = 3,
    logDiagnostic = 4,
};

// Special-folder codes; eSpecialFolder_FLAG_CREATE is added to a code to have the folder created.
enum EOSUtilsSpecialFolders : int32_t {
    eSpecialFolder_ADMINTOOLS = 48,
    eSpecialFolder_COMMON_ADMINTOOLS = 47,
    eSpecialFolder_APPDATA = 26,
    eSpecialFolder_COMMON_APPDATA = 35,
    eSpecialFolder_COMMON_DOCUMENTS = 46,
    eSpecialFolder_COOKIES = 33,
    eSpecialFolder_HISTORY = 34,
    eSpecialFolder_INTERNET_CACHE = 32,
    eSpecialFolder_LOCAL_APPDATA = 28,
    eSpecialFolder_MYPICTURES = 39,
    eSpecialFolder_PERSONAL = 5,
    eSpecialFolder_PROGRAM_FILES = 38,
    eSpecialFolder_PROGRAM_FILES_COMMON = 43,
    eSpecialFolder_SYSTEM = 37,
    eSpecialFolder_WINDOWS = 36,
    eSpecialFolder_FLAG_CREATE = 32768,
};

}  // namespace vxUtilities21
