/*
 * Runs CFile against real files and folders, in a fresh scratch folder wherever a test needs the
 * disk, and checks the results, the messages shown and the bytes left behind. WriteBytes and
 * ReadBytes set up and inspect files without going through CFile, so a mistake in its reading
 * cannot hide one in its writing. Writing adds one line end and reading takes one off, which makes
 * a round trip exact. Some tests change state outside their folder, such as permissions, the
 * environment or the document opener, and put it back before they end.
 */
#include "library/CFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/UserInterface.h"

using vxUtilities21::CFile;

namespace {

std::string Native(const std::filesystem::path& path) {
    return path.string();
}

}  // namespace

TEST(CFile, Crc32MakeIsTheStandardChecksumWithoutLeadingZeros) {
    // "x687" shows the dropped zeros: padded to eight digits it would be 000BD7B9. The empty text
    // has checksum 0 and keeps one digit.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "0"},         {"123456789", "CBF43926"},
        {"a", "E8B7BE43"}, {"The quick brown fox jumps over the lazy dog", "414FA339"},
        {"x687", "BD7B9"}, {"\xE9", "BD4B551"},  // one byte of Windows-1252, not two of UTF-8
    };
    CFile file;
    for (const auto& c : cases) {
        EXPECT_EQ(file.Crc32Make(c.text), c.expected) << c.text;
    }
}

TEST(CFile, FileReadAsStringUndoesOnlyTheOneFinalLineEnd) {
    const auto folder = FreshTestFolder("crlf");
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"abc\r\n", "abc"},         {"abc\n", "abc"}, {"abc\r", "abc"}, {"abc", "abc"},
        {"abc\r\n\r\n", "abc\r\n"}, {"\r\n", ""},     {"", ""},         {"a\rb\r\nc\n\r", "a\rb\r\nc\n"},
    };
    CFile file;
    // One CR LF, LF or CR is taken off, never more: "abc\r\n\r\n" keeps its first pair. In "c\n\r"
    // the LF and CR are in the wrong order to be a pair, so only the CR goes.
    for (const auto& c : cases) {
        WriteBytes(folder / "f.txt", c.bytes);
        // Preset so that the cases with an empty result prove that the call sets the text.
        std::string text = "previous";
        ASSERT_TRUE(file.FileReadAsString(Native(folder / "f.txt"), text));
        EXPECT_EQ(text, c.expected);
    }
}

TEST(CFile, FileWriteAsStringRoundTripsTextWithLineBreaksInside) {
    const auto path = FreshTestFolder("roundtrip") / "delme.txt";
    const std::string text = ";alkjf;ljfa al;kjf \r aljfalfj \r\n;afja;f af ";
    CFile file;
    ASSERT_TRUE(file.FileWriteAsString(Native(path), text));
    EXPECT_EQ(ReadBytes(path), text + "\r\n");
    std::string readBack;
    ASSERT_TRUE(file.FileReadAsString(Native(path), readBack));
    EXPECT_EQ(readBack, text);
    // Counts the entries of the folder: the written file must be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file is left beside it";
}

TEST(CFile, FileReadAsStringOfMissingHiddenOrFolderIsFalseWithoutMessage) {
    const auto folder = FreshTestFolder("missing");
    WriteBytes(folder / ".hidden", "x");
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    CFile file;
    for (const auto& path : {folder / "none.txt", folder / ".hidden", folder}) {
        std::string text = "previous";
        // Even with false as the last argument, which makes FileWriteAsString show its message, a
        // failed read stays quiet. It still empties the text.
        EXPECT_FALSE(file.FileReadAsString(Native(path), text, false));
        EXPECT_EQ(text, "");
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(CFile, FileWriteAsStringFailureKeepsTheOldFileAndShowsItsMessageUnlessSilent) {
    const auto folder = FreshTestFolder("writefail");
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    CFile file;
    const std::string missing = Native(folder / "no folder" / "x.txt");
    EXPECT_FALSE(file.FileWriteAsString(missing, "x"));
    EXPECT_TRUE(ui.messages.empty());
    // The same failure as above, but with the silent default switched off: now exactly one message
    // appears.
    EXPECT_FALSE(file.FileWriteAsString(missing, "x", false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "An error occurred while writing file: " + missing);
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "vxUtilities21");

    // Permission bits do not stop root, so the write would succeed there and the check would fail.
    if (geteuid() != 0) {
        WriteBytes(folder / "old.txt", "old\r\n");
        chmod(folder.c_str(), 0500);  // the temporary file cannot be made beside it
        EXPECT_FALSE(file.FileWriteAsString(Native(folder / "old.txt"), "new"));
        // The permissions come back before the file is read, so the folder can be used and cleared
        // again. The old file was writable all the time, so its untouched bytes show that the new
        // text is not written straight into it.
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(ReadBytes(folder / "old.txt"), "old\r\n");
    }
}

TEST(CFile, CompareFilesIgnoresCaseAndNeedsBothFiles) {
    const auto folder = FreshTestFolder("compare");
    WriteBytes(folder / "a.txt", "Front Susp\r\nRIDE height\r\n");
    WriteBytes(folder / "b.txt", "front susp\r\nride HEIGHT\r\n");
    // Differs from the others by one letter at the end, not only in case.
    WriteBytes(folder / "c.txt", "front susp\r\nride heigh\r\n");
    CFile file;
    EXPECT_TRUE(file.CompareFiles(Native(folder / "a.txt"), Native(folder / "b.txt")));
    EXPECT_FALSE(file.CompareFiles(Native(folder / "a.txt"), Native(folder / "c.txt")));
    EXPECT_FALSE(file.CompareFiles(Native(folder / "a.txt"), Native(folder / "none.txt")));
    // A file that is not there does not even equal itself.
    EXPECT_FALSE(file.CompareFiles(Native(folder / "none.txt"), Native(folder / "none.txt")));
}

TEST(CFile, FileExistsFindsNormalFilesAndWildCards) {
    const auto folder = FreshTestFolder("exists");
    WriteBytes(folder / "data.ctr", "x");
    WriteBytes(folder / ".secret.ctr", "x");
    std::filesystem::create_directory(folder / "sub.ctr");
    CFile file;
    // The slash at the end lets names and patterns be appended. The bare folder path is tested
    // below as a path without a file name.
    const std::string base = Native(folder) + "/";
    EXPECT_TRUE(file.FileExists(base + "data.ctr"));
    EXPECT_TRUE(file.FileExists(base + "*.ctr"));
    EXPECT_TRUE(file.FileExists(base + "d?ta.*"));
    EXPECT_FALSE(file.FileExists(base + "*.dat"));
    // Names that start with a dot count as hidden and are not found, even when the name is given
    // in full.
    EXPECT_FALSE(file.FileExists(base + ".secret.ctr"));
    // A folder is no file, although its name has the right form.
    EXPECT_FALSE(file.FileExists(base + "sub.ctr"));
    EXPECT_FALSE(file.FileExists(base));
    EXPECT_FALSE(file.FileExists(""));
    // "\" is a folder separator too.
    EXPECT_TRUE(file.FileExists(Native(folder) + "\\data.ctr"));
}

TEST(CFile, DirExistsAndDirMake) {
    const auto folder = FreshTestFolder("dirs");
    CFile file;
    EXPECT_TRUE(file.DirExists(Native(folder)));
    EXPECT_TRUE(file.DirExists(Native(folder) + "/"));
    EXPECT_TRUE(file.DirExists(Native(folder) + "\\"));
    EXPECT_FALSE(file.DirExists(""));
    EXPECT_FALSE(file.DirExists(Native(folder / "none")));

    EXPECT_TRUE(file.DirMake(Native(folder / "one")));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "one"));
    // A folder that exists already counts as success.
    EXPECT_TRUE(file.DirMake(Native(folder / "one")));
    // DirMake makes one level only, so it fails where the parent is absent. DirMakeNested is the
    // one that makes the parents.
    EXPECT_FALSE(file.DirMake(Native(folder / "missing" / "two")));
    EXPECT_FALSE(file.DirMake(""));
}

TEST(CFile, DirMakeNestedCreatesEveryLevel) {
    const auto folder = FreshTestFolder("nested");
    CFile file;
    // Both separators are mixed and one stands at the end. Neither may turn into part of a name or
    // an extra level.
    file.DirMakeNested(Native(folder) + "/Corvell\\Quillfen/Settings/");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Corvell/Quillfen/Settings"));
    // Only the last level is new here, and in the call after it none is: levels that exist are
    // passed over.
    file.DirMakeNested(Native(folder) + "/Corvell/Quillfen/Diagnostics");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Corvell/Quillfen/Diagnostics"));
    EXPECT_NO_THROW(file.DirMakeNested(Native(folder) + "/Corvell/Quillfen/Settings"));
}

TEST(CFile, DirMakeNestedRaisesWhenALevelCannotBeMade) {
    const auto folder = FreshTestFolder("nestedfail");
    WriteBytes(folder / "file", "x");
    CFile file;
    // A file where a folder should be: the old behaviour took "exists" for success and made nothing.
    try {
        file.DirMakeNested(Native(folder / "file" / "below"));
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.source, "CFile.DirMakeNested");
        // Only a number other than 0 is asked for, not a certain one.
        EXPECT_NE(error.number, 0);
    }
    // Here the last level itself is a file, which must not pass for an existing folder.
    EXPECT_THROW(file.DirMakeNested(Native(folder / "file")), platform::Error);
    if (geteuid() != 0) {
        std::filesystem::create_directory(folder / "locked");
        // The folder can be entered but nothing can be made in it, so the first new level fails.
        // Root would not be stopped, hence the check above.
        chmod((folder / "locked").c_str(), 0500);
        EXPECT_THROW(file.DirMakeNested(Native(folder / "locked" / "a" / "b")), platform::Error);
        chmod((folder / "locked").c_str(), 0700);
    }
}

TEST(CFile, ListFilesMatchingExtGivesNamesInNameOrder) {
    const auto folder = FreshTestFolder("list");
    // The names are created out of order to test the sorting. "test4.tt10" must not match "tt1",
    // because the whole extension counts, while "TT1" must, because case does not. The hidden name
    // is listed here, unlike in FileExists.
    for (const char* name :
         {"test3.tt1", "test1.tt1", ".test0.tt1", "test2.TT1", "test4.tt10", "other.txt"}) {
        WriteBytes(folder / name, "x");
    }
    // Has the right extension but is a folder, so it must not be counted.
    std::filesystem::create_directory(folder / "folder.tt1");
    CFile file;
    platform::Table<std::string> names;
    int32_t count = -1;
    file.ListFilesMatchingExt(Native(folder), "tt1", names, count);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(names.LowerBound(), 0);
    ASSERT_EQ(names.UpperBound(), 3);
    EXPECT_EQ(names(0), ".test0.tt1");
    EXPECT_EQ(names(1), "test1.tt1");
    EXPECT_EQ(names(2), "test2.TT1");
    EXPECT_EQ(names(3), "test3.tt1");

    // With no match the table is left as it was, so callers must go by the count. A folder that
    // does not exist gives a count of 0 as well, not an error.
    platform::Table<std::string> untouched(0, 1);
    untouched(1) = "kept";
    file.ListFilesMatchingExt(Native(folder), "none", untouched, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched(1), "kept");
    file.ListFilesMatchingExt(Native(folder / "no such folder"), "tt1", untouched, count);
    EXPECT_EQ(count, 0);
}

TEST(CFile, OpenDocRunsTheOpenerWithThePathAsOneArgument) {
    const auto folder = FreshTestFolder("opendoc");
    const auto record = folder / "arguments.txt";
    const auto opener = folder / "opener";
    // The script writes the number of its arguments and then each argument, with a "|" behind
    // each, and ends with the code in OPENER_EXIT, or 0 if that is not set.
    WriteBytes(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + Native(record) +
                           "'\nexit \"${OPENER_EXIT:-0}\"\n");
    chmod(opener.c_str(), 0700);
    // The name holds a blank, a semicolon, a command substitution and a quote. A shell would split
    // or run it, so the record "1|path|" shows that it arrives as one unchanged argument.
    const auto document = folder / "a b;$(touch pwned)'x.pdf";
    WriteBytes(document, "%PDF");
    vxUtilities21::SetDocumentOpener(Native(opener));

    CFile file;
    std::string message = "untouched";
    EXPECT_TRUE(file.OpenDoc(Native(document), message));
    // On success the message is not touched, so it means something only after a false result.
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(ReadBytes(record), "1|" + Native(document) + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    const struct {
        const char* exitCode;
        const char* expected;
    } failures[] = {{"2", "File not found"},
                    {"3", "No association for file extension"},
                    {"4", "No association for file extension"},
                    {"1", "Unknown error"}};
    for (const auto& failure : failures) {
        // The opener inherits the environment, which lets each round choose its exit code. The
        // message depends on that code, so OpenDoc has to wait for the opener to end.
        setenv("OPENER_EXIT", failure.exitCode, 1);
        EXPECT_FALSE(file.OpenDoc(Native(document), message));
        EXPECT_EQ(message, failure.expected);
    }
    unsetenv("OPENER_EXIT");

    // An absent file and an absent folder are told apart by their messages.
    EXPECT_FALSE(file.OpenDoc(Native(folder / "none.pdf"), message));
    EXPECT_EQ(message, "File not found");
    EXPECT_FALSE(file.OpenDoc(Native(folder / "no folder" / "x.pdf"), message));
    EXPECT_EQ(message, "Path not found");

    // An opener that cannot be started gives the same message as one that ends with 3 or 4.
    vxUtilities21::SetDocumentOpener(Native(folder / "no such opener"));
    EXPECT_FALSE(file.OpenDoc(Native(document), message));
    EXPECT_EQ(message, "No association for file extension");
    // The opener is shared by the whole process, so it is set again for the tests that follow.
    vxUtilities21::SetDocumentOpener("xdg-open");
}

TEST(CFile, BrowseForFolderAsksTheUserInterfaceAndKeepsTheFolderOnCancel) {
    platform::RecordingUserInterface ui;
    // The answers are given out in order: a folder for the first call and an empty one, which
    // stands for cancel, for the second.
    ui.folders = {"/data/maps", ""};
    platform::ScopedUserInterface scope(ui);
    CFile file;
    std::string folder = "/previous";
    file.BrowseForFolder(0, "Choose the dataset folder", folder);
    EXPECT_EQ(folder, "/data/maps");
    file.BrowseForFolder(0, "Again", folder);
    EXPECT_EQ(folder, "/data/maps");
    EXPECT_EQ(ui.folderTitles, (std::vector<std::string>{"Choose the dataset folder", "Again"}));
}

TEST(CFile, PathParsingMembersFollowTheSharedRules) {
    CFile file;
    // The folder part keeps its last separator, while the extension below comes without its dot.
    EXPECT_EQ(file.ParseFileDir("D:\\Pellbrook\\front_susp.txt"), "D:\\Pellbrook\\");
    EXPECT_EQ(file.ParseFileExt("D:\\Pellbrook\\front_susp.txt"), "txt");
    EXPECT_EQ(file.ParseFileTitle("D:\\Pellbrook\\front_susp.txt"), "front_susp");
    EXPECT_EQ(file.ParseFileName("D:\\Pellbrook\\front_susp.txt"), "front_susp.txt");
    // "TXT" already counts as "txt", so nothing is appended and the case stays.
    EXPECT_EQ(file.EnsureExtension("D:\\Pellbrook\\front_susp.TXT", "txt"), "D:\\Pellbrook\\front_susp.TXT");
    // A name that equals the extension is left alone even without a dot, so it does not become
    // "txt.txt". An empty name raises an error.
    EXPECT_EQ(file.EnsureExtension("txt", "txt"), "txt");
    EXPECT_THROW(file.EnsureExtension("", "txt"), platform::Error);
}

TEST(CFile, SelfTestsPass) {
    CFile file;
    std::vector<std::string> failed;
    file.SelfTest_Main(failed);
    // Comparing with an empty list, not just testing for one, makes a failure print the names of
    // the self tests that failed.
    EXPECT_EQ(failed, std::vector<std::string>{});
}
