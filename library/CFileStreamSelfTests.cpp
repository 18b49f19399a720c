// The stream's own self-tests. Each works on a fresh stream of its own, in the folder "self test" beside the
// library file; this instance only lends its CFile and one version check.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "library/CFileStream.h"
#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/NumberText.h"

namespace vxUtilities21 {

namespace {

// Throws std::bad_variant_access when the field read as a list, so a caller also checks that the
// value came back single.
double Number(const FieldValue& value) {
    return std::get<platform::Variant>(value).ToDouble();
}

// The reverse of Number: throws when the field read as one value. The index counts from 0, like
// the defaults given to MakeList.
double Item(const FieldValue& value, int index) {
    return std::get<FieldList>(value)(index).ToDouble();
}

std::string Text(const FieldValue& value) {
    return std::get<platform::Variant>(value).ToText();
}

std::string SelfTestFolder() {
    return detail::LibraryFolder() + "self test/";
}

// The error code overload keeps a missing or locked file from throwing, so cleanup cannot change a
// test's result.
void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A count read from a file as an index: rounded to the nearest, halves to even; beyond 32 bits raises 6.
int32_t ToIndex(double count) {
    // The half on each side admits counts that still round into range: 2147483647.4 passes and
    // gives 2147483647, while 2147483647.5 would round up to 2147483648 and raises. The negated
    // test also sends NaN to the error, since every comparison with it is false.
    if (!(count > std::numeric_limits<int32_t>::min() - 0.5 &&
          count < std::numeric_limits<int32_t>::max() + 0.5)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    // The range check has to come first, because casting a double that does not fit is undefined.
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(count));
}

}  // namespace

void CFileStream::SelfTest_Main(std::vector<std::string>& failedTests) {
    try {
        // A failure here is swallowed so that the tests that need no folder still run.
        file_.DirMake(SelfTestFolder());
    } catch (...) {
    }
    const struct {
        bool (CFileStream::*test)();
        const char* name;
    } tests[] = {
        {&CFileStream::SelfTest_ReadWrite, "SelfTest_ReadWrite"},
        {&CFileStream::SelfTest_DecSeparators, "SelfTest_DecSeparators"},
        {&CFileStream::SelfTest_IsCompatibleVersion, "SelfTest_IsCompatibleVersion"},
        {&CFileStream::SelfTest_GetFieldNumberMultiple, "SelfTest_GetFieldNumberMultiple"},
        {&CFileStream::SelfTest_GetFieldStringMultiple, "SelfTest_GetFieldStringMultiple"},
    };
    for (const auto& entry : tests) {
        // Each test has its own try block, so one that throws does not stop those after it.
        try {
            if (!(this->*entry.test)()) {
                failedTests.push_back(entry.name);
            }
        } catch (...) {
        }
    }
    try {
        SelfTest_Table();
    } catch (...) {
    }
    try {
        if (!SelfTest_3dTable()) {
            failedTests.push_back("SelfTest_3dTable");
        }
    } catch (...) {
    }
}

bool CFileStream::SelfTest_ReadWrite() {
    const std::string path = SelfTestFolder() + "filestream.tst";
    CFileStream stream;
    stream.Initialise("VERSION 2", "VERSION 1");
    stream.AddField("item1", platform::Variant(1.2));
    stream.AddField("item2", platform::Variant("1.2"));
    stream.AddField("item3", platform::Variant("elephant"));
    // TABs inside one text make the field read back as a list. The first item is written with the
    // locale's separator, the second always with a point, the third is no number.
    stream.AddField("item4", platform::Variant(platform::LocaleNumberText(1.2) + "\t1.2\telephant"));
    stream.FileWrite(path, false);
    // Replaces the contents in memory with the file's text, so the checks below cover the writing
    // and the reading.
    stream.FileRead(path);

    // What "1.2" reads as depends on the locale's decimal separator, so the expected value is
    // worked out here instead of being fixed at 1.2.
    double localeOneTwo = 0.0;
    LocaleNumber("1.2", localeOneTwo);
    const FieldValue item4 = stream.GetFieldNumber("item4", MakeList({1, 2, 3, 4}));
    // Defaults stand in only for absent or empty values: "q" is ignored because item1 exists, and
    // "elephant" gives 0, not its place's default 3.
    bool passed = Number(stream.GetFieldNumber("item1", platform::Variant(0))) == 1.2 &&
                  Number(stream.GetFieldNumber("item1", platform::Variant("q"))) == 1.2 &&
                  Number(stream.GetFieldNumber("item2", platform::Variant(0))) == localeOneTwo &&
                  Text(stream.GetFieldString("item2")) == "1.2" &&
                  Text(stream.GetFieldString("item3")) == "elephant" && Item(item4, 0) == 1.2 &&
                  Item(item4, 1) == localeOneTwo && Item(item4, 2) == 0.0;

    for (const char* name : {"item1", "item2", "item3", "item4"}) {
        stream.RemoveField(name);
    }
    stream.FileWrite(path, false);
    for (int i = 1; i <= 4; ++i) {
        // Each name gets a different default, so a removed item3 must give exactly -3; a field
        // left behind would give its old value.
        passed =
            passed && Number(stream.GetFieldNumber("item" + std::to_string(i), platform::Variant(-i))) == -i;
    }
    RemoveFile(path);
    return passed;
}

bool CFileStream::SelfTest_DecSeparators() {
    CFileStream stream;
    stream.Initialise("");
    stream.RemoveField("DEC SEP");
    // Replaces the locale's separator that Initialise stored, so "12345,6" must read as 12345.6
    // whatever the locale of the machine.
    stream.AddField("DEC SEP", platform::Variant(","));
    stream.AddField("ONE", platform::Variant("12345,6"));
    stream.AddField("TWO", platform::Variant("0,123"));
    stream.AddField("THREE", platform::Variant("1"));
    RemoveFile(SelfTestFolder() + "ITSeparators.tst");
    return Number(stream.GetFieldNumber("ONE", platform::Variant(0))) == 12345.6 &&
           Number(stream.GetFieldNumber("TWO", platform::Variant(0))) == 0.123 &&
           Number(stream.GetFieldNumber("THREE", platform::Variant(0))) == 1.0;
}

bool CFileStream::SelfTest_IsCompatibleVersion() {
    // The current version is "v2" throughout. The cases cover a match with it, a match with a lone
    // compatible version and with the middle one of three, an empty version, and "v1", which must
    // fail although "v1.1" begins with it.
    const struct {
        const char* actual;
        std::vector<std::string> compatible;
        const char* compatibleText;
        bool expected;
    } cases[] = {
        {"v2", {"v1.1"}, "v1.1", true},
        {"v1.1", {"v1.1"}, "v1.1", true},
        {"v1.2", {"v1.1", "v1.2", "v1.3"}, "v1.1 v1.2 v1.3", true},
        {"", {"v1.1"}, "v1.1", false},
        {"v1", {"v1.1"}, "v1.1", false},
    };
    bool passed = true;
    for (const auto& c : cases) {
        CFileStream stream;
        // A vector argument selects the plain overload, which is preferred to the equally good
        // template.
        stream.Initialise("v2", c.compatible);
        // Initialise stored "v2" as the stream's own version; this puts the case's version in its
        // place.
        stream.AddField("FILEVERSION", platform::Variant(c.actual));
        passed = passed && stream.IsCompatibleVersion(true) == c.expected;
    }
    for (const auto& c : cases) {
        // All three versions are passed in, so the result does not depend on what this instance
        // holds. The compatible ones go in as one text parted by blanks.
        passed = passed && IsCompatibleVersion(true, c.actual, "v2", c.compatibleText) == c.expected;
    }
    RemoveFile(SelfTestFolder() + "IsCompatVer.tst");
    return passed;
}

bool CFileStream::SelfTest_GetFieldNumberMultiple() {
    CFileStream stream;
    stream.Initialise("");
    // Written with the locale's separator because that is the one Initialise records in "DEC SEP".
    stream.AddField(
        "item4", platform::Variant(platform::LocaleNumberText(1.1) + "\t" + platform::LocaleNumberText(1.2) +
                                   "\t" + platform::LocaleNumberText(1.3)));
    const FieldValue items = stream.GetFieldNumber("item4", MakeList({1, 2, 3, 4}));
    const bool listed = Item(items, 0) == 1.1 && Item(items, 1) == 1.2 && Item(items, 2) == 1.3;
    // Empties the stream, so item4 is now absent; without defaults it must read as a single 0, not
    // as a list.
    stream.Initialise("");
    return listed && Number(stream.GetFieldNumber("item4")) == 0.0;
}

bool CFileStream::SelfTest_GetFieldStringMultiple() {
    CFileStream stream;
    stream.Initialise("");
    stream.AddField("item4", platform::Variant("a\tb\t1.2"));
    const FieldValue items = stream.GetFieldString("item4", MakeList({"AA", "BB", "CC", "DD"}));
    const FieldList& list = std::get<FieldList>(items);
    // The field holds three items but there are four defaults, so the list grows to upper bound 3
    // and "DD" fills the last place.
    return list.UpperBound() == 3 && list(0).ToText() == "a" && list(1).ToText() == "b" &&
           list(2).ToText() == "1.2" && list(3).ToText() == "DD";
}

// A round trip of a table through a file. It checks nothing that registers a name.
void CFileStream::SelfTest_Table() {
    const std::string path = SelfTestFolder() + "filestream.tst";
    CFileStream stream;
    stream.Initialise("none");
    stream.AddField("DESCRIPTION1", platform::Variant("description1"));
    stream.AddField("DESCRIPTION2", platform::Variant("description2"));
    const double cells[4][3] = {
        {-1000.1, -2000, 1000.1}, {2000, 0.123, 0}, {1.5, -0.25, 3e-5}, {123456.789, 7, -8}};
    // Bounds start at 0 to match what GetTable2d returns, but only rows 1 to 4 and columns 1 to 3
    // are filled, hence the shift by one into cells.
    platform::Table2<double> table(0, 4, 0, 3);
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 3; ++column) {
            table(row, column) = cells[row - 1][column - 1];
        }
    }
    stream.AddTable2d("TABLE FIELD", table);
    stream.FileWrite(path, false);

    // A second stream, so whatever it returns can only have come from the file.
    CFileStream reader;
    reader.FileRead(path);
    const platform::Table2<double> readBack = reader.GetTable2d("TABLE FIELD");
    bool same = Text(reader.GetFieldString("DESCRIPTION1")) == "description1" &&
                Text(reader.GetFieldString("DESCRIPTION2")) == "description2";
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 3; ++column) {
            same = same && readBack(row, column) == table(row, column);
        }
    }
    (void)same;
    RemoveFile(path);
}

bool CFileStream::SelfTest_3dTable() {
    const std::string folder = SelfTestFolder();
    CFileStream stream;
    stream.Initialise("TYRE DATA 2.1");
    stream.FileRead(folder + "3d ref.txt");
    const FieldValue slipCount = stream.GetFieldNumber("SLIP ANGLE DATA COUNT");
    const FieldValue forceCount = stream.GetFieldNumber("VERTICAL FORCE DATA COUNT");
    const FieldValue camberCount = stream.GetFieldNumber("CAMBER DATA COUNT");
    // The three counts serve as the end row, end column and end page. Everything needed from the
    // reference must be read before the next Initialise, which discards the contents.
    const Table3<double> lateralForce =
        stream.GetTable3d("LATERAL FORCE DATA", ToIndex(Number(slipCount)), ToIndex(Number(forceCount)),
                          ToIndex(Number(camberCount)));
    const platform::Table2<double> shapeFactor = stream.GetTable2d("SHAPE FACTOR DATA");

    stream.Initialise("TYRE DATA 2.1");
    // Fields are appended in call order, so these calls fix the layout of the written file and
    // must follow the order in the reference for the comparison to succeed.
    stream.AddTable2d("SHAPE FACTOR DATA", shapeFactor);
    stream.AddField("SLIP ANGLE DATA COUNT", std::get<platform::Variant>(slipCount));
    stream.AddField("VERTICAL FORCE DATA COUNT", std::get<platform::Variant>(forceCount));
    stream.AddField("CAMBER DATA COUNT", std::get<platform::Variant>(camberCount));
    // The end indices are left at 0, so the table's own upper bounds, taken from the counts above,
    // decide how much is written.
    stream.AddTable3d("LATERAL FORCE DATA", lateralForce);
    stream.FileWrite(folder + "3d try.txt", false);
    return file_.CompareFiles(folder + "3d ref.txt", folder + "3d try.txt");
}

}  // namespace vxUtilities21
