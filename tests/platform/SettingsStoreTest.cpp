/*
 * Checks a settings store kept as an INI text file, first through the calls that save, read and
 * delete settings, then through the helpers that turn stored text into numbers and flags. The
 * fixture removes the store's folder before a test runs, so what a test reads comes from its own
 * saves or from bytes it wrote straight to the file. Checks on the raw file pin down the layout;
 * checks on the values read back pin down name matching, escaping and defaults. Failures are told
 * apart by the number in platform::Error. Tests that switch LC_NUMERIC put the former locale back,
 * because the whole process shares it.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "platform/Error.h"

namespace {

namespace fs = std::filesystem;
using platform::DeleteSetting;
using platform::GetSetting;
using platform::SaveSetting;

// Every test starts from a store file that does not exist.
class SettingsStore : public testing::Test {
  protected:
    static constexpr const char* App = "StoreTestApp";
    // The path lies below the test home, so this deletes the folder .config/StoreTestApp there
    // with all it holds. That also clears a folder left standing where the file belongs, and
    // remove_all raises no error when nothing exists yet.
    void SetUp() override { fs::remove_all(fs::path(platform::SettingsFilePath(App)).parent_path()); }
    // Gives the raw bytes, so a test can check line ends and blank lines that GetSetting does not
    // show.
    std::string File() const { return ReadBytes(platform::SettingsFilePath(App)); }
};

TEST_F(SettingsStore, LivesUnderTheConfigFolderOfTheTestHome) {
    EXPECT_EQ(platform::SettingsFilePath(App), (TestHome() / ".config" / App / "StoreTestApp.ini").string());
}

TEST_F(SettingsStore, MissingKeysSectionsAndFilesGiveTheDefault) {
    // No file exists at this point. The checks after the save cover a missing key, a missing
    // section and an empty section name, which is harmless to read although saving under one
    // raises an error.
    EXPECT_EQ(GetSetting(App, "GENERAL", "DataPath", "fallback"), "fallback");
    SaveSetting(App, "GENERAL", "DataPath", "/data");
    EXPECT_EQ(GetSetting(App, "GENERAL", "Other", "d"), "d");
    EXPECT_EQ(GetSetting(App, "UNITS", "DataPath", "d"), "d");
    EXPECT_EQ(GetSetting(App, "", "DataPath", "d"), "d");
}

TEST_F(SettingsStore, NamesMatchIgnoringCaseButKeepTheirFirstSpelling) {
    SaveSetting(App, "PlotSettings", "AutoCopy", "False");
    // Matches the entry saved just before, so the value is replaced in place. A store that
    // compared names exactly would hold two sections after this.
    SaveSetting(App, "PLOTSETTINGS", "autocopy", "True");
    EXPECT_EQ(GetSetting(App, "plotsettings", "AUTOCOPY", ""), "True");
    // The empty line after the last key belongs to the layout: a section is written as its header,
    // its keys and one blank line, even at the end of the file.
    EXPECT_EQ(File(), "[PlotSettings]\nAutoCopy=True\n\n");
}

// The keys and values hold characters that mean something in the file itself: line ends, "=",
// brackets, backslashes and blanks at the edges. They must be escaped on saving and restored
// exactly on reading. The last value has an explicit length of 5 because a NUL inside it would
// otherwise end the string early.
TEST_F(SettingsStore, AwkwardKeysAndValuesSurviveTheFile) {
    const struct {
        std::string key;
        std::string value;
    } cases[] = {
        {"L/D R", "a/b"},
        {"Min  1", " two  blanks "},
        {"IsoStep  1", ""},
        {"tab\tkey", "line1\r\nline2\rline3\nend\t"},
        {"a=b", "x=y"},
        {"[bracket]", "[not a section]"},
        {"back\\slash", "C:\\data\\x\\n"},
        {"control", std::string("\x01\x7f\xe9\0z", 5)},
    };
    // All cases are saved before the first is read, so an entry also has to survive the saves that
    // follow it.
    for (const auto& c : cases) {
        SaveSetting(App, "Odd ] [section", c.key, c.value);
    }
    for (const auto& c : cases) {
        // The default "missing" differs from every stored value, so the empty value of "IsoStep
        // 1" is seen to be stored and not merely absent.
        EXPECT_EQ(GetSetting(App, "Odd ] [section", c.key, "missing"), c.value) << c.key;
    }
    // The stored key has two blanks and this one has a single blank. Blanks inside a key count, so
    // the two must not match.
    EXPECT_EQ(GetSetting(App, "Odd ] [section", "Min 1", "missing"), "missing");
}

TEST_F(SettingsStore, DeleteSettingRemovesOneWholeSectionIgnoringCase) {
    SaveSetting(App, "Atmosphere", "Temperature", "15");
    SaveSetting(App, "Atmosphere", "Pressure", "1015");
    SaveSetting(App, "Extension", "ExtensionStep", "5");
    DeleteSetting(App, "ATMOSPHERE");
    DeleteSetting(App, "WINDOW");  // never written: no error
    EXPECT_EQ(GetSetting(App, "Atmosphere", "Temperature", "gone"), "gone");
    EXPECT_EQ(GetSetting(App, "Extension", "ExtensionStep", ""), "5");
    EXPECT_EQ(File(), "[Extension]\nExtensionStep=5\n\n");
}

// An empty section and an empty key are each tried with the other name valid, so both checks in
// SaveSetting are needed to pass. Either one raises error 5.
TEST_F(SettingsStore, EmptyNamesCannotBeSaved) {
    for (const auto& [section, key] : {std::pair{"", "k"}, std::pair{"s", ""}}) {
        try {
            SaveSetting(App, section, key, "v");
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 5);
        }
    }
}

TEST_F(SettingsStore, DamagedFilesReadAsWhatStillMakesSense) {
    // The second text has an explicit length because it begins with NULs; its 13 bytes include the
    // literal's own terminator. In the third, "[GENERAL" lacks its bracket and opens no section,
    // so "lost" must not be found. In the last, DataPath occurs three times under two spellings of
    // the section, and the first one counts.
    const std::string damaged[] = {
        "",
        std::string("\0\0\xff\xfe garbage", 13),
        "key before any section=1\n[GENERAL\nDataPath=lost\n",
        "[GENERAL]\r\nDataPath=/kept\r\nno equals sign\r\n=no key\r\n[UNITS]\r\nForce=k",  // truncated
        "[GENERAL]\nDataPath=/kept\nDataPath=/second\n[general]\nDATAPATH=/third\n",
    };
    for (const std::string& bytes : damaged) {
        fs::create_directories(fs::path(platform::SettingsFilePath(App)).parent_path());
        WriteBytes(platform::SettingsFilePath(App), bytes);
        const std::string dataPath = GetSetting(App, "GENERAL", "DataPath", "default");
        // "/second", "/third" and "lost" all fail here: a damaged file may give the default or the
        // first sound entry, but nothing else.
        EXPECT_TRUE(dataPath == "default" || dataPath == "/kept") << dataPath;
        SaveSetting(App, "GENERAL", "Setting version", "v2");
        EXPECT_EQ(GetSetting(App, "GENERAL", "Setting version", ""), "v2");
        // The save rewrites a file that was damaged, and this shows that the rewrite leaves the
        // meaning of DataPath as it was before.
        EXPECT_EQ(GetSetting(App, "GENERAL", "DataPath", "default"), dataPath);
    }
    // The last text has no UNITS section, so the "Force=k" of the one before it must be gone.
    EXPECT_EQ(GetSetting(App, "UNITS", "Force", ""), "");
}

TEST_F(SettingsStore, TruncatedLastLineKeepsWhatItHolds) {
    fs::create_directories(fs::path(platform::SettingsFilePath(App)).parent_path());
    WriteBytes(platform::SettingsFilePath(App), "[UNITS]\nForce=k");
    EXPECT_EQ(GetSetting(App, "UNITS", "Force", ""), "k");
}

// A store edited by hand on another system may end its lines in CR alone or CR LF; a later save keeps
// every key and writes LF.
TEST_F(SettingsStore, ReadsLinesEndedByCrOrLfOrCrLf) {
    // The third text mixes the line ends. Its "\n\r" is an LF followed by a CR, which makes an
    // empty line between the header and its key, and that line must not end the section.
    const char* const files[] = {
        "[GENERAL]\rDataPath=/maps\rSetting version=v2\r\r[UNITS]\rForce=N\r",
        "[GENERAL]\r\nDataPath=/maps\r\nSetting version=v2\r\n\r\n[UNITS]\r\nForce=N",
        "[GENERAL]\nDataPath=/maps\r\nSetting version=v2\r[UNITS]\n\rForce=N\n",
    };
    for (const char* bytes : files) {
        fs::create_directories(fs::path(platform::SettingsFilePath(App)).parent_path());
        WriteBytes(platform::SettingsFilePath(App), bytes);
        EXPECT_EQ(GetSetting(App, "GENERAL", "DataPath", ""), "/maps") << bytes;
        EXPECT_EQ(GetSetting(App, "GENERAL", "Setting version", ""), "v2") << bytes;
        EXPECT_EQ(GetSetting(App, "UNITS", "Force", ""), "N") << bytes;
        SaveSetting(App, "UNITS", "Speed", "mph");
        // All three texts come out as the same bytes: LF throughout, one blank line after each
        // section, and the new key behind the existing ones of its section.
        EXPECT_EQ(File(), "[GENERAL]\nDataPath=/maps\nSetting version=v2\n\n[UNITS]\nForce=N\nSpeed=mph\n\n")
            << bytes;
    }
}

TEST_F(SettingsStore, AStoreThatCannotBeReadIsNeverReplaced) {
    // A folder where the file belongs: it exists but is no file to read.
    fs::create_directories(platform::SettingsFilePath(App));
    // Reading hides the failure behind the default, but saving below raises error 75. A save that
    // took the unreadable store for an empty one would lose the settings already in it.
    EXPECT_EQ(GetSetting(App, "GENERAL", "DataPath", "default"), "default");
    try {
        SaveSetting(App, "GENERAL", "DataPath", "/x");
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 75);
    }
    EXPECT_TRUE(fs::is_directory(platform::SettingsFilePath(App)));
}

TEST_F(SettingsStore, WritingLeavesNoTemporaryFileBehind) {
    for (int n = 0; n < 5; ++n) {
        SaveSetting(App, "S", "K" + std::to_string(n), "v");
    }
    // Counting the entries as well as checking their names makes sure that the store itself is
    // there; an empty folder would pass the name check alone.
    int files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(platform::SettingsFilePath(App)).parent_path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "StoreTestApp.ini");
    }
    EXPECT_EQ(files, 1);
}

TEST(StoredValues, ConvertAsTheRuntimeDid) {
    EXPECT_EQ(platform::StoredNumber(" 0.1 "), 0.1);
    EXPECT_EQ(platform::StoredNumber("-2.5E+3"), -2500);
    EXPECT_EQ(platform::StoredNumber("+7"), 7);
    EXPECT_EQ(platform::StoredSingle("0.1"), 0.1f);
    const struct {
        const char* text;
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
        int32_t whole;
    } wholes[] = {{"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"16711680", 16711680}, {"1E3", 1000}};
    for (const auto& c : wholes) {
        EXPECT_EQ(platform::StoredWholeNumber(c.text), c.whole) << c.text;
    }
    const struct {
        const char* text;
        // True and False match in any case; other texts are read as numbers, where 0 is false and
        // anything else, such as -1 or 2.5, is true.
        bool flag;
    } flags[] = {{"True", true}, {"false", false}, {"TRUE", true}, {"0", false}, {"-1", true}, {"2.5", true}};
    for (const auto& c : flags) {
        EXPECT_EQ(platform::StoredFlag(c.text), c.flag) << c.text;
    }
    EXPECT_EQ(platform::FlagText(true), "True");
    EXPECT_EQ(platform::FlagText(false), "False");
}

TEST(StoredValues, TextsThatAreNoNumbersRaiseTypeMismatchAndHugeOnesOverflow) {
    const struct {
        const char* text;
        // 13 stands for text that is no number and 6 for a number out of range. "inf" and "nan"
        // are refused although the C library's parser accepts them. 3E9 fits a double but exceeds
        // the largest int32_t, 2147483647.
        int error;
    } cases[] = {{"", 13},      {"abc", 13}, {"1.2.3", 13}, {"inf", 13}, {"nan", 13},
                 {"12abc", 13}, {"- 1", 13}, {"1E400", 6},  {"3E9", 6}};
    for (const auto& c : cases) {
        try {
            platform::StoredWholeNumber(c.text);
            ADD_FAILURE() << c.text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, c.error) << c.text;
        }
    }
    EXPECT_THROW(platform::StoredSingle("1E39"), platform::Error);
    EXPECT_THROW(platform::StoredFlag("yes"), platform::Error);
}

// Magnitudes below the 64-bit range read as 0 however they are written; only large ones overflow.
TEST(StoredValues, TinyMagnitudesReadAsZeroWithOrWithoutAnExponent) {
    // With 400 zeros the digits alone leave the range of a double, so only digits and exponent
    // together decide. "0.", the zeros and "1E+300" make 1e-401 times 1e300, which is 1e-101; "1",
    // the zeros and "E-300" make 1e100. Judging the digits before applying the exponent would get
    // both wrong.
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double number;
    } tiny[] = {
        {"1E-400", 0},
        {"-1e-400", 0},
        {"0." + zeros + "1", 0},
        {"-0." + zeros + "1", 0},
        {"." + zeros + "5", 0},
        {"0." + zeros + "1E+300", 1e-101},
        {"1" + zeros + "E-300", 1e100},
        {"0." + zeros, 0},
    };
    for (const auto& c : tiny) {
        EXPECT_EQ(platform::StoredNumber(c.text), c.number) << c.text;
    }
    // The last text is 1e400 times 1e-10, or 1e390, still too large: a negative exponent alone
    // does not prevent the overflow.
    const std::string huge[] = {"1" + zeros, "-1" + zeros + ".5", "0.1E+400", "1" + zeros + "E-10"};
    for (const std::string& text : huge) {
        try {
            platform::StoredNumber(text);
            ADD_FAILURE() << text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 6) << text;
        }
    }
}

// The store never writes group separators, so a "," or a "." is the decimal separator of whichever locale
// wrote the value: a store written under one locale reads the same under the other.
TEST(StoredValues, ReadEitherDecimalSeparatorInEitherLocale) {
    const struct {
        const char* text;
        double number;
    } numbers[] = {
        {"0,1", 0.1}, {"0.1", 0.1}, {"-2,5E+3", -2500}, {",5", 0.5}, {"67", 67}, {" 1015,25 ", 1015.25},
    };
    // One separator at most is allowed, and it needs a digit beside it. "1,234.5" is refused
    // instead of being taken as grouped thousands.
    const char* notNumbers[] = {"1,234.5", "1.234,5", "1,2,3", "0,1,", ",", "1;5"};
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // The name is copied into a string because a later setlocale call may overwrite the text
        // its returned pointer refers to.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, locale) == nullptr) {
            GTEST_SKIP() << locale << " is not installed";
        }
        for (const auto& c : numbers) {
            EXPECT_EQ(platform::StoredNumber(c.text), c.number) << c.text << " in " << locale;
        }
        EXPECT_EQ(platform::StoredSingle("0,1"), 0.1f) << locale;
        EXPECT_EQ(platform::StoredWholeNumber("2,5"), 2) << locale;
        for (const char* text : notNumbers) {
            try {
                platform::StoredNumber(text);
                ADD_FAILURE() << text << " in " << locale;
            } catch (const platform::Error& error) {
                EXPECT_EQ(error.number, 13) << text << " in " << locale;
            }
        }
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
}

TEST_F(SettingsStore, ASingleWrittenUnderACommaLocaleReadsBackUnderAPointLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }
    // The argument is turned into text while the German locale is active, which puts "0,1" in the
    // file. The switch to "C" must come after this line.
    SaveSetting(App, "GENERAL", "DefaultTriangulationFactor", platform::SingleText(0.1f));
    std::setlocale(LC_NUMERIC, "C");
    const std::string stored = GetSetting(App, "GENERAL", "DefaultTriangulationFactor", "");
    const float factor = platform::StoredSingle(stored);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(stored, "0,1");
    EXPECT_EQ(factor, 0.1f);
}

}  // namespace
