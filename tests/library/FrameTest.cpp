/*
 * Checks how library objects are created by name, which instances are shared, and what numbers the
 * enumerations stand for. CreateObject hands out a new instance on each call, while a Main keeps
 * its instances and returns the same ones again. Comparing the shared pointers tests identity, and
 * a field set in a CFileStream shows that the state is separate or shared as well.
 */
#include <gtest/gtest.h>

#include "library/CFile.h"
#include "library/CFileStream.h"
#include "library/Enumerations.h"
#include "library/Main.h"
#include "library/Object.h"

using namespace vxUtilities21;

TEST(Frame, CreateObjectKnowsEveryClassByBothNamesIgnoringCase) {
    for (const char* name : {"CFile", "CFileStream", "CGeometry", "CInterpolate", "CLog", "CMathUtils", "COSUtils",
                             "CSecurity", "CStatistics", "CString", "CTrigonometry", "CImportColumnData", "Main"}) {
        const std::shared_ptr<Object> plain = CreateObject(name);
        const std::shared_ptr<Object> prefixed = CreateObject(std::string("vxUtilities21.") + name);
        // ASSERT, because the next lines would dereference a null pointer.
        ASSERT_TRUE(plain && prefixed) << name;
        EXPECT_EQ(plain->ClassName(), name);
        EXPECT_EQ(prefixed->ClassName(), name);
        EXPECT_NE(plain, prefixed) << "every creation gives a new instance";
    }
    // The lookup ignores case, but ClassName gives the class's own spelling and not the one that
    // was asked for.
    EXPECT_EQ(CreateObject("VXUTILITIES21.cfile")->ClassName(), "CFile");
}

TEST(Frame, CreateObjectRaisesForAnUnknownOrMistypedName) {
    try {
        CreateObject("vxUtilities21.CNothing");
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 429);
    }
    // The name is known, but the object is no CFile; the mismatch raises an error instead of
    // returning a null pointer.
    EXPECT_THROW(CreateObjectAs<CFile>("CFileStream"), platform::Error);
    EXPECT_TRUE(CreateObjectAs<CFileStream>("vxUtilities21.CFileStream"));
}

TEST(Frame, InstancesKeepTheirOwnState) {
    const auto first = CreateObjectAs<CFileStream>("CFileStream");
    const auto second = CreateObjectAs<CFileStream>("CFileStream");
    // Defines one field: its name in brackets, a tab, the value and a line end.
    first->SetContents("[A]\t1\r\n");
    EXPECT_TRUE(first->FieldExists("A"));
    EXPECT_FALSE(second->FieldExists("A"));
}

TEST(Frame, MainSharesItsInstancesAndTheGlobalMainIsOne) {
    Main main;
    EXPECT_EQ(main.LibFile(), main.LibFile());
    EXPECT_EQ(main.LibFilestream(), main.LibFilestream());
    EXPECT_EQ(main.LibOSUtils(), main.LibOSUtils());
    EXPECT_EQ(main.LibSecurity(), main.LibSecurity());
    main.LibFilestream()->SetContents("[shared]\tyes\r\n");
    // Reads through a second call to LibFilestream, so it succeeds only if both calls give the
    // same object.
    EXPECT_TRUE(main.LibFilestream()->FieldExists("shared"));

    Main other;
    EXPECT_NE(other.LibFilestream(), main.LibFilestream());
    EXPECT_EQ(Main::Global(), Main::Global());
    // The global Main is separate from local ones, so state set through it does not reach a Main
    // that a caller made.
    EXPECT_NE(Main::Global()->LibFile(), main.LibFile());

    // A shared instance a client still holds outlives its Main.
    std::shared_ptr<CFileStream> kept;
    {
        // The inner block destroys this Main before the check below; the shared pointer in kept is
        // then what holds the stream alive.
        Main shortLived;
        kept = shortLived.LibFilestream();
        kept->SetContents("[kept]\t1\r\n");
    }
    EXPECT_TRUE(kept->FieldExists("kept"));
}

// Fixed numbers on purpose: a caller that passes or stores the plain number breaks if an
// enumerator is moved or renumbered.
TEST(Frame, EnumerationsHaveTheirInterfaceValues) {
    EXPECT_EQ(eInterpClip, 0);
    EXPECT_EQ(eInterpExtrapolate, 1);
    EXPECT_EQ(eErrMathUtilInvalidArrayLimts, -2147220991);
    // Together the five flags fill the five lowest bits, 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ(evcGreaterThan | evcLessThan | evcBetween | evcInclusive | evcNotEqual, 31);
    EXPECT_EQ(emsNegative, 1);
    EXPECT_EQ(logDiagnostic, 4);
    // Runs parallel to the list of numbers below, position by position, so a new folder code needs
    // an entry at the same place in both. The loop counts by the second list.
    const int32_t folders[] = {eSpecialFolder_ADMINTOOLS,
                               eSpecialFolder_COMMON_ADMINTOOLS,
                               eSpecialFolder_APPDATA,
                               eSpecialFolder_COMMON_APPDATA,
                               eSpecialFolder_COMMON_DOCUMENTS,
                               eSpecialFolder_COOKIES,
                               eSpecialFolder_HISTORY,
                               eSpecialFolder_INTERNET_CACHE,
                               eSpecialFolder_LOCAL_APPDATA,
                               eSpecialFolder_MYPICTURES,
                               eSpecialFolder_PERSONAL,
                               eSpecialFolder_PROGRAM_FILES,
                               eSpecialFolder_PROGRAM_FILES_COMMON,
                               eSpecialFolder_SYSTEM,
                               eSpecialFolder_WINDOWS,
                               eSpecialFolder_FLAG_CREATE};
    // The last value, the create flag, is a single bit above all the folder codes, so it can be
    // added to any of them without changing the code.
    const int32_t expected[] = {48, 47, 26, 35, 46, 33, 34, 32, 28, 39, 5, 38, 43, 37, 36, 32768};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(folders[i], expected[i]) << i;
    }
}
