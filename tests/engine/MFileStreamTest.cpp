/*
 * Checks field streams in text form: fields and tables are written into a string, looked up again,
 * saved to disk and read back, and the messages shown on failure are compared word for word. The
 * tests that use the fixture run against a recording user interface, so a quiet success is an
 * empty message list and a failure is an exact text. Table reading is also compared with
 * LiteralTable, a slow step-by-step reading of the same text, first on chosen awkward inputs and
 * then on random ones. The last test needs no user interface and checks how Variant and Table2
 * copy, move and compare.
 */
#include "engine/MFileStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "engine/GLOBALS.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"

namespace {

using platform::MessageIcon;
using platform::RecordingUserInterface;
using platform::ScopedUserInterface;

// Members are built in declaration order and destroyed in reverse, so the recorder exists before
// the scoped object takes its reference and outlives it. Swapping the two would leave that
// reference pointing at a member not yet built.
class MFileStreamTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so a test does not depend on globals that an earlier
    // one changed.
    void SetUp() override { ResetGlobals(); }

    RecordingUserInterface ui;
    ScopedUserInterface scoped{ui};
};

// Drops icons and titles and keeps the order of the messages, so one comparison with a list checks
// number, order and wording together. Icons have to be checked separately.
std::vector<std::string> Texts(const RecordingUserInterface& ui) {
    std::vector<std::string> texts;
    for (const auto& message : ui.messages) {
        texts.push_back(message.text);
    }
    return texts;
}

TEST_F(MFileStreamTest, FieldsAndTablesComeBackAsWritten) {
    // Both bounds are inclusive: three rows of four elements. Five of the twelve are set; the
    // other seven stay empty and are written as 0.
    Table2<Variant> table(0, 2, 0, 3);
    table(0, 0) = Variant(1.5);
    table(1, 1) = Variant(0.1f);
    table(1, 2) = Variant("42.5 kg");
    table(2, 3) = Variant(int32_t{-7});
    table(2, 0) = Variant(1e-5);

    std::string stream;
    EXPECT_TRUE(MFileStream::AddField(stream, "Name", Variant("run 5")));
    EXPECT_TRUE(MFileStream::AddField(stream, "Factor", Variant(0.25f)));
    EXPECT_TRUE(MFileStream::AddTable(stream, "Table", table));
    // The two extra arguments are the last row and last cell to write, so 1, 1 gives the upper
    // left two by two elements rather than the whole table.
    EXPECT_TRUE(MFileStream::AddTable(stream, "Corner", table, 1, 1));
    // Pins the exact text. A table puts its rows on the lines after the name and TAB, text
    // elements shrink to their leading number ("42.5 kg" becomes 42.5), the float 0.1f is written
    // as 0.1 without the digits a widening to double would add, and 1e-5 takes the form 1E-05.
    EXPECT_EQ(stream,
              "[Name]\trun 5\r\n"
              "[Factor]\t0.25\r\n"
              "[Table]\t\r\n1.5\t0\t0\t0\r\n0\t0.1\t42.5\t0\r\n1E-05\t0\t0\t-7\r\n"
              "[Corner]\t\r\n1.5\t0\r\n0\t0.1\r\n");

    Table2<Variant> back;
    ASSERT_TRUE(MFileStream::GetTable(stream, "Table", back));
    ASSERT_EQ(back.UpperBound(1), 2);
    ASSERT_EQ(back.UpperBound(2), 3);
    // The kind is not kept in the stream: integer, float, text and empty elements all come back as
    // Double. That is why -7 is compared with Variant(-7.0) below; Variant(int32_t{-7}) would be
    // unequal.
    for (int row = 0; row <= 2; ++row) {
        for (int cell = 0; cell <= 3; ++cell) {
            EXPECT_EQ(back(row, cell).kind(), Variant::Kind::Double);
        }
    }
    EXPECT_EQ(back(0, 0), Variant(1.5));
    EXPECT_EQ(back(1, 2), Variant(42.5));
    EXPECT_EQ(back(2, 3), Variant(-7.0));
    EXPECT_EQ(MFileStream::GetField2(stream, "Factor", Variant(1)), "0.25");
    EXPECT_TRUE(ui.messages.empty());

    // An empty value is one empty element; short rows leave their last elements empty.
    const std::string odd = "[Empty]\t\r\n[Short]\t\r\n1\t2\t3\r\n4\r\n5\t6";
    ASSERT_TRUE(MFileStream::GetTable(odd, "Empty", back));
    EXPECT_EQ(back.UpperBound(1), 0);
    EXPECT_EQ(back.UpperBound(2), 0);
    EXPECT_TRUE(back(0, 0).IsEmpty());
    ASSERT_TRUE(MFileStream::GetTable(odd, "Short", back));
    EXPECT_EQ(back.UpperBound(1), 2);
    EXPECT_EQ(back(1, 0), Variant(4.0));
    EXPECT_TRUE(back(1, 1).IsEmpty());
    EXPECT_EQ(back(2, 1), Variant(6.0));
    EXPECT_TRUE(back(2, 2).IsEmpty());

    // A row longer than row 0 fails with the message; the rows before it are kept.
    ASSERT_FALSE(MFileStream::GetTable("[Long]\t\r\n1\t2\r\n3\t4\t5", "Long", back));
    // Row 0 has two cells and row 1 has three. The call returns false, yet the caller's table has
    // already been resized and filled up to the surplus cell, so a false result does not mean an
    // unchanged table.
    EXPECT_EQ(back(0, 1), Variant(2.0));
    EXPECT_EQ(Texts(ui), std::vector<std::string>{"An error occurred while getting table: Long"});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);

    // A table whose text asks for far more elements than it holds is refused, not allocated.
    ui.messages.clear();
    Table2<Variant> untouched;
    // Row 0 has 100001 cells and there are 100001 rows, which would make about ten thousand
    // million elements from some 200000 characters.
    const std::string amplified =
        "[Big]\t\r\n1" + std::string(100000, '\t') + "1" + std::string(100000, '\n') + "1";
    EXPECT_FALSE(MFileStream::GetTable(amplified, "Big", untouched));
    // The table must still be unallocated, which shows that the refusal comes before any resizing.
    EXPECT_FALSE(untouched.IsAllocated());
    EXPECT_EQ(Texts(ui), std::vector<std::string>{"An error occurred while getting table: Big"});

    // A table that cannot be written shows its own message.
    ui.messages.clear();
    // A default-constructed table has no bounds to write from, so AddTable returns false and
    // reports it instead of adding a field with no rows.
    EXPECT_FALSE(MFileStream::AddTable(stream, "Unallocated", Table2<Variant>()));
    EXPECT_EQ(Texts(ui), std::vector<std::string>{
                             "An error occurred while adding table: Unallocated to the filestream"});
}

TEST_F(MFileStreamTest, ValueEndsAtTheNextLineThatStartsWithABracket) {
    struct Case {
        const char* what;
        std::string stream;
        const char* name;
        bool found;
        std::string value;
    };
    // A bracket ends a value just when it starts a line, so "one [two]" is kept whole. Breaks
    // inside a value stay, while TABs and breaks at its end go: "a", a blank line and "b" survive,
    // the TAB and blank line after "b" do not. In the older name=value~ form the name is found as
    // plain text, so asking for Title in "SubTitle=x~Title=abc~" gives x. Rows with found set to
    // false expect the default as their value.
    const std::vector<Case> cases = {
        {"CR LF", "[A]\tone [two]\r\n[B]\tx\r\n", "A", true, "one [two]"},
        {"LF", "[A]\tone\ntwo\n[B]\tx\n", "A", true, "one\ntwo"},
        {"CR", "[A]\tone\rtwo\r[B]\tx\r", "B", true, "x"},
        {"value lines keep their breaks", "[A]\ta\r\n\r\nb\t\r\n\r\n[B]\t", "A", true, "a\r\n\r\nb"},
        {"a bracketed name inside a value is text", "[A]\tsee [B] here\r\n[B]\treal\r\n", "B", true, "real"},
        {"empty value", "[A]\t\r\n[B]\tx", "A", true, ""},
        {"name only", "[B]\tx\r\n[A]", "A", true, ""},
        {"names compare exactly", "[a]\tx\r\n", "A", false, "dflt"},
        {"a tilde inside a value", "[A]\tp ~ 3\r\n[B]\tx~\r\n", "B", true, "x~"},
        {"older form", "Title=abc~Mode=2~", "Mode", true, "2"},
        {"older form, first match as plain text", "SubTitle=x~Title=abc~", "Title", true, "x"},
        {"older form, absent", "Title=abc~", "Mode", false, "dflt"},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(MFileStream::GetField(c.stream, c.name, value, Variant("dflt")), c.found) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        // GetField2 gives the same text without the found flag, so its result alone cannot tell an
        // absent field from one that holds the default's text.
        EXPECT_EQ(MFileStream::GetField2(c.stream, c.name, Variant("dflt")), c.value) << c.what;
    }
    EXPECT_TRUE(ui.messages.empty());

    int32_t start = -1;
    int32_t end = -1;
    ASSERT_TRUE(MFileStream::FindField("[A]\tvalue\r\n[B]\t", "A", start, end));
    // Positions count from 1. In "[A]" TAB "value" the TAB is character 4 and the final "e" is
    // character 9, so the value itself starts one after start.
    EXPECT_EQ(start, 4);  // the separating TAB
    EXPECT_EQ(end, 9);
    ASSERT_TRUE(MFileStream::FindField("x=1~Name=ab~", "Name", start, end));
    // In the older form start is already the first character of the value: "x=1~Name=" takes nine
    // characters, so "ab" lies at 10 and 11. Code that cuts out the value must treat the two forms
    // differently.
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 11);
    EXPECT_FALSE(MFileStream::FindField("[A]\tx", "B", start, end));
    // The variables still hold 10 and 11 from the call before, so the zeros show that a failed
    // search resets them. Zero cannot be a real position when counting starts at 1.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // Table rows split at every kind of line break.
    Table2<Variant> table;
    // The break right after the name's TAB and the one before "[U]" belong to the layout and add
    // no rows, which leaves the three rows 1 2, 3 4 and 5 6.
    ASSERT_TRUE(MFileStream::GetTable("[T]\t\n1\t2\r3\t4\r\n5\t6\n[U]\t", "T", table));
    EXPECT_EQ(table.UpperBound(1), 2);
    EXPECT_EQ(table(1, 1), Variant(4.0));
    EXPECT_EQ(table(2, 0), Variant(5.0));
}

TEST_F(MFileStreamTest, FilesAreWrittenWholeAndReadBackByteForByte) {
    const auto folder = FreshTestFolder("stream-files");
    const std::string path = (folder / "a.ctr").string();
    // The length is given because the text contains a zero byte, at which a plain conversion from
    // a C string would stop. The ten characters are the four of "[A]" TAB, two bytes above 0x7F,
    // the zero, "x", CR and LF.
    const std::string bytes = std::string("[A]\t\xe9\xff\0x\r\n", 10);

    ASSERT_TRUE(MFileStream::WriteFile(path, bytes, false));
    // WriteFile adds its CR LF even though these bytes already end in one. ReadFile takes a single
    // break off again, and the two together give back the same bytes.
    EXPECT_EQ(ReadBytes(path), bytes + "\r\n");
    std::string stream = "old";
    ASSERT_TRUE(MFileStream::ReadFile(path, stream));
    EXPECT_EQ(stream, bytes);

    // Replacing leaves only the new file; appending adds to it.
    ASSERT_TRUE(MFileStream::WriteFile(path, "new", false));
    ASSERT_TRUE(MFileStream::WriteFile(path, "more", true));
    EXPECT_EQ(ReadBytes(path), "new\r\nmore\r\n");
    // Counts the entries in the folder: one means that just a.ctr is there and no helper file
    // stayed behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Only a final line break that is there is dropped.
    const std::vector<std::pair<std::string, std::string>> endings = {
        {"ab\r\n", "ab"}, {"ab\n", "ab"}, {"ab\r", "ab"},  {"ab", "ab"},
        {"x", "x"},       {"\r\n", ""},   {"a\n\n", "a\n"}};
    // The contents are put down with WriteBytes, since WriteFile would add a line break of its
    // own. CR LF counts as one break, and of two LFs just the last goes, so "a\n\n" reads as
    // "a\n".
    for (const auto& [contents, expected] : endings) {
        WriteBytes(path, contents);
        ASSERT_TRUE(MFileStream::ReadFile(path, stream));
        EXPECT_EQ(stream, expected);
    }
    EXPECT_TRUE(ui.messages.empty());

    // A file that cannot be read says why.
    WriteBytes(path, "");
    const std::string missing = (folder / "missing.ctr").string();
    const std::string pipe = (folder / "pipe.ctr").string();
    // Opening a pipe for reading normally waits until someone opens it for writing. With no writer
    // here, a ReadFile that opened it like an ordinary file would hang the test instead of failing
    // it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Unreadable {
        std::string path;
        std::string reason;
    };
    // An empty file is an error, unlike the file holding a single CR LF above, which reads as an
    // empty stream. A folder is reported as one with or without the trailing slash.
    std::vector<Unreadable> unreadable = {{path, "Input past end of file"},
                                          {missing, "File not found"},
                                          {folder.string(), "Is a folder"},
                                          {folder.string() + "/", "Is a folder"},
                                          {pipe, "Path/File access error"}};
    if (geteuid() != 0) {
        // Permissions do not hold for the superuser.
        const std::string locked = (folder / "locked.ctr").string();
        WriteBytes(locked, "[A]\tx");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        unreadable.push_back({locked, "Permission denied"});
    }
    for (const Unreadable& file : unreadable) {
        ui.messages.clear();
        // Starts from old text to show that a failed read empties the caller's string, so stale
        // contents cannot pass for the file's.
        stream = "old";
        EXPECT_FALSE(MFileStream::ReadFile(file.path, stream)) << file.path;
        EXPECT_EQ(stream, "") << file.path;
        EXPECT_EQ(Texts(ui), std::vector<std::string>{"An error occurred while reading file: " + file.path +
                                                      "\r\nError was " + file.reason});
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    }
    // Both go so that the folder count further down can be exact. Removing locked.ctr is harmless
    // when it was not created: remove then returns false without throwing.
    std::filesystem::remove(pipe);
    std::filesystem::remove(folder / "locked.ctr");

    // A write that cannot finish leaves what was there and no temporary file.
    ui.messages.clear();
    // A folder with a file in it stands where the target should go, so the write cannot put its
    // result in place. The contents of "inside" are compared afterwards to show that nothing was
    // cleared to make room.
    const auto occupied = folder / "occupied.ctr";
    std::filesystem::create_directory(occupied);
    WriteBytes(occupied / "inside", "kept");
    const std::string noFolder = (folder / "no" / "b.ctr").string();
    EXPECT_FALSE(MFileStream::WriteFile(occupied.string(), "x", false));
    EXPECT_FALSE(MFileStream::WriteFile(noFolder, "x", false));
    EXPECT_FALSE(MFileStream::WriteFile(noFolder, "x", true));
    EXPECT_EQ(ReadBytes(occupied / "inside"), "kept");
    // The two entries are a.ctr and occupied.ctr. The iterator does not descend, so "inside" is
    // not counted, and a failed write that created the folder "no" would raise the number.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    EXPECT_EQ(Texts(ui),
              (std::vector<std::string>{"An error occurred while writing file: " + occupied.string(),
                                        "An error occurred while writing file: " + noFolder,
                                        "An error occurred while writing file: " + noFolder}));

    // The file is empty at this point: it exists for FileExists although ReadFile refuses it.
    // Folders, the empty path and a path with a trailing slash or backslash do not count as files.
    EXPECT_TRUE(MFileStream::FileExists(path));
    EXPECT_FALSE(MFileStream::FileExists(folder.string()));
    EXPECT_FALSE(MFileStream::FileExists(path + "\\"));
    EXPECT_FALSE(MFileStream::FileExists(folder.string() + "/"));
    EXPECT_FALSE(MFileStream::FileExists(""));
}

TEST_F(MFileStreamTest, IsCorrectVersionExplainsWhatItRefuses) {
    const std::string accepted = "CONTOUR DATASET 1.0";
    // The arguments are the version found, the version required, a flag that silences messages,
    // and the latest version, which may be empty. Case does not matter in the comparison, and the
    // messages show versions in capitals.
    EXPECT_FALSE(MFileStream::IsCorrectVersion("Contour Dataset 2.0", accepted, false, ""));
    EXPECT_FALSE(MFileStream::IsCorrectVersion("", accepted, false, ""));
    // The version found equals the required one but is not the latest, so the result is true and
    // there is still a message, with the information icon instead of the exclamation mark.
    EXPECT_TRUE(MFileStream::IsCorrectVersion("rideheight 1.0", "Rideheight 1.0", false, "Rideheight 1.1"));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text,
              "Wrong file version\r\nFile version required = CONTOUR DATASET 1.0 \r\n"
              "File version available = CONTOUR DATASET 2.0");
    EXPECT_EQ(
        ui.messages[1].text,
        "Wrong file version\r\nFile version required = CONTOUR DATASET 1.0 \r\nNo file version available");
    EXPECT_EQ(ui.messages[2].text,
              "Old file version found\r\n\r\nLatest file version = RIDEHEIGHT 1.1\r\n"
              "This file version =RIDEHEIGHT 1.0\r\n\r\n"
              "Although this version is partially backwards compatible with the latest version\r\n"
              "you should check the data and then re-save it to update the version.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[2].icon, MessageIcon::Information);
    for (const auto& message : ui.messages) {
        EXPECT_EQ(message.title, "");
    }

    // Accepted quietly: the exact or latest version, any part of the accepted text, any refusal when quiet.
    ui.messages.clear();
    EXPECT_TRUE(MFileStream::IsCorrectVersion("contour dataset 1.0", accepted, false, ""));
    EXPECT_TRUE(MFileStream::IsCorrectVersion("Rideheight 1.1", "Rideheight 1.0", false, "Rideheight 1.1"));
    // The version found may be a mere part of the required text: "1.0" lies within "CONTOUR
    // DATASET 1.0". The empty text on the next line is refused all the same, although in a plain
    // substring search it would be found in any text.
    EXPECT_TRUE(MFileStream::IsCorrectVersion("1.0", accepted, false, ""));
    EXPECT_FALSE(MFileStream::IsCorrectVersion("", accepted, true, ""));
    // The quiet flag also silences the notice about an old version; the result stays true.
    EXPECT_TRUE(MFileStream::IsCorrectVersion("Rideheight 1.0", "Rideheight 1.0", true, "Rideheight 1.1"));
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace

namespace {

TEST_F(MFileStreamTest, GetTableHoldsAtMostOneElementPerCharacterOfItsText) {
    // Shapes as the value plus a final CR LF gives them, however the value ends.
    struct Shape {
        std::string stream;
        int lastRow;
        int lastCell;
    };
    // Bounds are worked out by hand. TAB TAB CR LF 1 gives rows of three and one cells, so two by
    // three: six elements from five characters, still accepted because the final CR LF counts too.
    // In "7" CR LF TAB the closing TAB adds no cell, but the break before it still makes a second,
    // empty row.
    const std::vector<Shape> shapes = {
        {"[T]\t7", 0, 0},          {"[T]\t\r\n7\t8", 0, 1},      {"[T]\t\r\n7\r\n\t", 1, 0},
        {"[T]\t\r\r\n\t", 1, 0},   {"[T]\t\r\n\t\t\r\n1", 1, 2}, {"[T]\t\n\n\n5\r\n[U]\t", 2, 0},
        {"[T]\t\r\n\r\n\t", 1, 0},
    };
    for (const Shape& shape : shapes) {
        Table2<Variant> table;
        SCOPED_TRACE(testing::PrintToString(shape.stream));
        ASSERT_TRUE(MFileStream::GetTable(shape.stream, "T", table));
        EXPECT_EQ(table.UpperBound(1), shape.lastRow);
        EXPECT_EQ(table.UpperBound(2), shape.lastCell);
    }
    EXPECT_TRUE(ui.messages.empty());

    // Row 0 of 16 cells, then empty lines: a table of sixteen elements per character is refused, as many
    // elements as characters are taken.
    std::string row0 = "0";
    for (int cell = 1; cell < 16; ++cell) {
        row0 += "\t0";
    }
    // The table is filled beforehand and copied, so the comparison after the refusal shows that it
    // kept its bounds and values. This differs from a row that is too long, where the table is
    // already partly overwritten.
    Table2<Variant> table(0, 1, 0, 1);
    table(1, 1) = Variant(5.0);
    const Table2<Variant> before = table;
    // Row 0 has 31 characters and 16 cells. With 100001 rows that asks for 1600016 elements from
    // about 100000 characters.
    const std::string amplifying = "[T]\t\r\n" + row0 + std::string(100000, '\n') + "1";
    EXPECT_FALSE(MFileStream::GetTable(amplifying, "T", table));
    EXPECT_EQ(Texts(ui), std::vector<std::string>{"An error occurred while getting table: T"});
    EXPECT_TRUE(table == before);
    ui.messages.clear();
    // The accepted counterpart: 1000 full rows and a last row "1" make 1001 times 16, or 16016
    // elements, from about 33000 characters. The last row is short, so its cells from 1 on stay
    // empty.
    std::string full = "[T]\t";
    for (int row = 0; row < 1000; ++row) {
        full += "\r\n" + row0;
    }
    full += "\r\n1";
    ASSERT_TRUE(MFileStream::GetTable(full, "T", table));
    EXPECT_EQ(table.UpperBound(1), 1000);
    EXPECT_EQ(table(999, 15), Variant(0.0));
    EXPECT_TRUE(table(1000, 1).IsEmpty());
    EXPECT_EQ(table(1000, 0), Variant(1.0));
    EXPECT_TRUE(ui.messages.empty());
}

// The table a table's rows text holds, step by step: rows split at CR LF, LF and CR, cells at TABs, each
// cell its LeadingNumber, as many cells a row as row 0 has. A longer row ends the reading there: false, and
// the cells before the first one too many stay filled.
bool LiteralTable(std::string_view rowsText, Table2<Variant>& table) {
    // Starts with one row, so even an empty text gives a row with one cell. The cells are views
    // into rowsText and are used just within this call.
    std::vector<std::vector<std::string_view>> rows(1);
    std::string_view::size_type cellStart = 0;
    // The end of the text is treated as one more separator, so the last cell is stored by the same
    // code as the others before the loop breaks.
    for (std::string_view::size_type at = 0;; ++at) {
        if (at == rowsText.size() || rowsText[at] == '\t' || rowsText[at] == '\r' || rowsText[at] == '\n') {
            rows.back().push_back(rowsText.substr(cellStart, at - cellStart));
            if (at == rowsText.size()) {
                break;
            }
            if (rowsText[at] != '\t') {
                // CR LF is one break, so the LF is stepped over. In "1\t2\r\n3" the CR at 3 stores
                // "2", at moves to 4 and the next cell starts at 5. LF CR, by contrast, is two
                // breaks with an empty row between them.
                if (rowsText.substr(at, 2) == "\r\n") {
                    ++at;
                }
                rows.emplace_back();
            }
            cellStart = at + 1;
        }
    }
    table.ReDim(0, static_cast<int>(rows.size()) - 1, 0, static_cast<int>(rows[0].size()) - 1);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t cell = 0; cell < rows[row].size(); ++cell) {
            // Must come before the write, because this index lies outside the table. For rows of
            // 3, 4 and 1 cells, the first three of row 1 are filled, the fourth ends the reading,
            // and row 2 stays empty.
            if (cell >= rows[0].size()) {
                return false;
            }
            table(static_cast<int>(row), static_cast<int>(cell)) =
                Variant(platform::LeadingNumber(rows[row][cell]));
        }
    }
    return true;
}

// Same bounds, and element by element the same kind and the same bits.
::testing::AssertionResult SameTable(const Table2<Variant>& got, const Table2<Variant>& expected) {
    // Comes first because the loops index both tables with the bounds of got.
    if (got.UpperBound(1) != expected.UpperBound(1) || got.UpperBound(2) != expected.UpperBound(2)) {
        return ::testing::AssertionFailure()
               << "bounds " << got.UpperBound(1) << ", " << got.UpperBound(2) << " against "
               << expected.UpperBound(1) << ", " << expected.UpperBound(2);
    }
    for (int row = 0; row <= got.UpperBound(1); ++row) {
        for (int cell = 0; cell <= got.UpperBound(2); ++cell) {
            const Variant& a = got(row, cell);
            const Variant& b = expected(row, cell);
            // Comparing bits tells -0 from 0, which == would call equal, and accepts a NaN that
            // matches bit for bit, which == would reject. The kind is compared as well, so an
            // empty element does not pass for a zero.
            if (a.kind() != b.kind() ||
                std::bit_cast<uint64_t>(a.ToDouble()) != std::bit_cast<uint64_t>(b.ToDouble())) {
                return ::testing::AssertionFailure() << "element (" << row << ", " << cell << ") is \""
                                                     << a.ToText() << "\", not \"" << b.ToText() << "\"";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Reads "[T]" of a stream whose table text is `rowsText` and compares it with the literal reading.
void ExpectTableAsLiteral(RecordingUserInterface& ui, const std::string& rowsText, const std::string& after) {
    SCOPED_TRACE(testing::PrintToString(rowsText));
    // Callers run this many times on one recorder, and the check at the end expects the messages
    // of this read alone.
    ui.messages.clear();
    Table2<Variant> table;
    // The field in front makes the search pass over another name first. The rows text must not end
    // in a TAB or line break: a field's value loses these, while LiteralTable would count them as
    // cells and rows.
    const bool read = MFileStream::GetTable("[A]\tx\r\n[T]\t\r\n" + rowsText + after, "T", table);
    Table2<Variant> expected;
    const bool literal = LiteralTable(rowsText, expected);
    EXPECT_EQ(read, literal);
    // Compared even when both readings fail, so the part filled before a row that is too long has
    // to agree too.
    EXPECT_TRUE(SameTable(table, expected));
    EXPECT_EQ(Texts(ui), literal ? std::vector<std::string>{}
                                 : std::vector<std::string>{"An error occurred while getting table: T"});
}

TEST_F(MFileStreamTest, GetTableReadsAwkwardCellsAndRowsAsTheLiteralReadingDoes) {
    // No expected numbers are listed, since LiteralTable supplies them; a new text can simply be
    // added. Texts with a row longer than row 0, such as "1\r\n2\t3", check that both readings
    // fail at the same cell.
    const char* const texts[] = {
        "1\t2\r\n3\t4",
        "1\t2\n3\t4\r5\t6",
        "1\t2\r\r\n3\t4",
        "1\t2\n\r3\t4",
        "1\t\t3\r\n\t\t5",
        "1\t2\r\n3",
        "1\r\n2\t3",
        "1\t2\t3\r\n4\t5\t6\t7\r\n8",
        " 1 \t  -2.5e1x\t+3\r\n2D2\t-1d-1\t.5",
        "inf\tnan\t-inf\r\n0x10\t1,5\t--1",
        "1e400\t-1e400\t1e-400\r\n4.9e-324\t1.7976931348623157e308\t3.4028236e38",
        "-0\t0\t-.0",
        "1.\t.\t-\r\n1e\t1e+\t1E-",
        "5\r\n\r\n\r\n6",
    };
    for (const char* text : texts) {
        // Each text is read once as the end of the stream and once with another field after it,
        // because the value's end is found differently in the two cases.
        ExpectTableAsLiteral(ui, text, "");
        ExpectTableAsLiteral(ui, text, "\r\n[U]\t9");
    }
}

TEST_F(MFileStreamTest, GetTableReadsRandomTablesAsTheLiteralReadingDoes) {
    // The fixed seed makes a failure repeatable with the same standard library. The distribution's
    // algorithm is left to the library, so another one may produce other tables.
    std::mt19937_64 generator(20270105);
    // Gives a number from 0 to count - 1. The count must not be 0, as the unsigned subtraction
    // would wrap to the largest value.
    const auto below = [&](size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
    };
    const char* const awkward[] = {"",      " ",      "+2",   "-3e2",  "2D3", "inf",   "nan", "abc",
                                   "1e400", "1e-400", " 7 ",  "0x1",   "-",   ".",     "1,5", "4.9e-324",
                                   "-0",    "1e",     "1.5.", "00012", "+-1", "1E+38", "-.5"};
    const char* const lineBreaks[] = {"\r\n", "\n", "\r"};
    char buffer[64];
    // Stops at the first failing round, so the report shows one table text instead of up to 2000.
    for (int round = 0; round < 2000 && !HasFailure(); ++round) {
        const size_t rows = 1 + below(8);
        const size_t cells = 1 + below(6);
        std::string text;
        for (size_t row = 0; row < rows; ++row) {
            if (row > 0) {
                text += lineBreaks[below(3)];
            }
            // Mostly full rows; now and then a short one, or one cell too many.
            const size_t rowCells = below(10) == 0 ? 1 + below(cells + 1) : cells;
            // rowCells lies between 1 and cells + 1. Row 0 can be the odd one, and it sets the
            // width: if it has 2 cells where the others have 4, the reading must fail at the third
            // cell of the next full row.
            for (size_t cell = 0; cell < rowCells; ++cell) {
                if (cell > 0) {
                    text += '\t';
                }
                if (below(3) == 0) {
                    text += awkward[below(std::size(awkward))];
                } else {
                    // Random bits spread the values over the whole range of exponents, which a
                    // uniform range would hardly touch. Patterns that are infinite or NaN are
                    // replaced by 1.5. Seventeen digits identify a double exactly, while the
                    // seven-digit form gives shorter, rounded texts with a capital E.
                    const double value = std::bit_cast<double>(generator());
                    std::snprintf(buffer, sizeof buffer, below(2) == 0 ? "%.17g" : "%.7G",
                                  std::isfinite(value) ? value : 1.5);
                    text += buffer;
                }
            }
        }
        // The value's text as a field holds it: neither TABs nor line breaks at either end.
        if (text.empty() || text.front() == '\t' || text.front() == '\r' || text.front() == '\n' ||
            text.back() == '\t' || text.back() == '\r' || text.back() == '\n') {
            // Both ends get a digit even if just one needs it: TAB "5" becomes "0", TAB, "50". The
            // changed number does no harm, because both readings see the same text.
            text = "0" + text + "0";
        }
        ExpectTableAsLiteral(ui, text, below(2) == 0 ? "" : "\r\n[U]\t9");
    }
}

}  // namespace

namespace {

TEST(TaggedValues, KeepKindAndValueThroughCopiesMovesAndLargeTables) {
    // No two entries are equal, which the inner loop relies on. 0.1f and 0.1 differ in kind, and
    // the text of 100 characters is too long for the usual small-string buffer, so copies and
    // moves also handle memory on the heap.
    const std::vector<Variant> values = {
        Variant(),     Variant(int32_t{-7}), Variant(0.1f),      Variant(0.1),
        Variant(true), Variant(false),       Variant("42.5 kg"), Variant(std::string(100, 'x'))};
    for (size_t n = 0; n < values.size(); ++n) {
        const Variant& value = values[n];
        SCOPED_TRACE(n);
        Variant copy(value);
        EXPECT_TRUE(copy == value);
        EXPECT_EQ(copy.kind(), value.kind());
        EXPECT_EQ(copy.ToText(), value.ToText());
        Variant moved(std::move(copy));
        EXPECT_TRUE(moved == value);
        // The target holds a text first, so each kind in turn has to replace a string.
        Variant assigned("old text");
        assigned = moved;
        EXPECT_TRUE(assigned == value);
        const Variant& self = assigned;
        // Source and target are the same object here. An assignment that released its own text
        // before copying would lose it, which the long text would show.
        assigned = self;
        EXPECT_TRUE(assigned == value);
        assigned = Variant(2.5);
        EXPECT_EQ(assigned, Variant(2.5));
        for (size_t other = 0; other < values.size(); ++other) {
            // Checks each pair in both orders, so an equality that held one way round but not the
            // other would be noticed.
            EXPECT_EQ(value == values[other], n == other) << other;
        }
    }
    // The width of a number is part of its value; a NaN equals nothing.
    EXPECT_FALSE(Variant(0.5f) == Variant(0.5));
    EXPECT_FALSE(Variant(int32_t{1}) == Variant(1.0));
    const Variant nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan);

    // A large table of them starts empty in every element, and takes what is written.
    Table2<Variant> table(0, 9, 0, 1000000);
    for (int row = 0; row <= 9; row += 3) {
        for (int cell = 0; cell <= 1000000; cell += 99991) {
            EXPECT_TRUE(table(row, cell).IsEmpty());
        }
    }
    // The highest index in both dimensions, so a size computed one short would show here, and
    // again in the copy.
    table(9, 1000000) = Variant("end");
    Table2<Variant> copy = table;
    EXPECT_EQ(copy(9, 1000000).ToText(), "end");
    EXPECT_TRUE(copy == table);
}

}  // namespace
