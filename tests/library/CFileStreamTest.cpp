/*
 * Drives CFileStream through text held in memory and through scratch files, and checks both the
 * exact text it writes and the values it reads back. The text is a run of fields, each a name in
 * brackets, a TAB and a value; TABs split the items of a list, and line ends split the rows of a
 * table. Tests fill the stream with SetContents, Initialise or the Add methods, then read it with
 * the Get methods, whose FieldValue holds either one Variant or a FieldList. A
 * RecordingUserInterface, installed by a ScopedUserInterface before the calls under test, collects
 * the messages.
 */
#include "library/CFileStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <filesystem>

#include "TestSupport.h"
#include "library/LibraryFiles.h"
#include "platform/UserInterface.h"

using namespace vxUtilities21;
using platform::Variant;

namespace {

// Switches the numeric locale for one test; the stream takes its separator when it is created.
class ScopedNumericLocale {
  public:
    // setlocale with nullptr only asks for the current name. The name is copied into a string
    // because the next setlocale call may overwrite the buffer it points to.
    explicit ScopedNumericLocale(const char* name) : old_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // Runs whether or not the switch worked: a failed setlocale changes nothing, so setting the
    // old name again does no harm. It also undoes a further setlocale made inside the test.
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
    bool active() const { return active_; }

  private:
    std::string old_;
    bool active_ = false;
};

// std::get throws if the field came back as a list, so each use also checks that the result is a
// single value.
double Number(const FieldValue& value) {
    return std::get<Variant>(value).ToDouble();
}
std::string Text(const FieldValue& value) {
    return std::get<Variant>(value).ToText();
}

// The reverse of Number: throws if the value is not a list. The walk takes both bounds from the
// list itself, and the upper one is included.
std::vector<std::string> Texts(const FieldValue& value) {
    std::vector<std::string> texts;
    const FieldList& list = std::get<FieldList>(value);
    for (int i = list.LowerBound(); i <= list.UpperBound(); ++i) {
        texts.push_back(list(i).ToText());
    }
    return texts;
}

std::vector<double> Numbers(const FieldValue& value) {
    std::vector<double> numbers;
    const FieldList& list = std::get<FieldList>(value);
    for (int i = list.LowerBound(); i <= list.UpperBound(); ++i) {
        numbers.push_back(list(i).ToDouble());
    }
    return numbers;
}

// rfind with position 0 can match only at the very start, so it does not search the rest. Tests
// compare just the start because GetContents adds the standard fields behind the text they set.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Checks the title and icon of each message on the way, so the tests need to compare only the
// texts.
std::vector<std::string> MessageTexts(const platform::RecordingUserInterface& ui) {
    std::vector<std::string> texts;
    for (const auto& message : ui.messages) {
        EXPECT_EQ(message.title, "vxUtilities21");
        EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        texts.push_back(message.text);
    }
    return texts;
}

}  // namespace

TEST(CFileStream, InitialiseHoldsExactlyTheTwoStandardFields) {
    CFileStream stream;
    EXPECT_TRUE(stream.Initialise("  VERSION 2 ", "VERSION 1").IsEmpty());
    // The blanks around the version given to Initialise are gone, and the older version in the
    // second argument is not written.
    EXPECT_EQ(stream.GetContents(), "[DEC SEP]\t.\r\n[FILEVERSION]\tVERSION 2\r\n");
    // A second call must give the same text: the standard fields are added only where they are
    // absent.
    EXPECT_EQ(stream.GetContents(), "[DEC SEP]\t.\r\n[FILEVERSION]\tVERSION 2\r\n");
    // The version is split at its blank: "VERSION 2" gives the type "VERSION" and the number "2".
    EXPECT_EQ(stream.FileVersionType(), "VERSION");
    EXPECT_EQ(stream.FileVersionNumber(), "2");
}

TEST(CFileStream, GetContentsAddsMissingStandardFieldsAtTheEnd) {
    CFileStream stream;
    stream.Initialise("TYRE DATA 2.1");
    // SetContents replaces the whole text, so both fields written by Initialise are lost. The
    // version itself is remembered, and GetContents puts it back, this time ahead of the
    // separator.
    stream.SetContents("[A]\t1\r\n");
    EXPECT_EQ(stream.GetContents(), "[A]\t1\r\n[FILEVERSION]\tTYRE DATA 2.1\r\n[DEC SEP]\t.\r\n");
    stream.SetContents("[FILEVERSION]\tDATA1\r\n");
    EXPECT_EQ(stream.FileVersion(), "DATA1");
    // "DATA1" has no blank to split at, so both the type and the number are empty although the
    // version is not.
    EXPECT_EQ(stream.FileVersionType(), "");
    EXPECT_EQ(stream.FileVersionNumber(), "");
    EXPECT_TRUE(stream.IsCompatibleVersion(true)) << "SetContents takes the file's version as current";
    // The second TAB makes the value a list of two items, which FileVersion cannot give as one
    // version.
    stream.SetContents("[FILEVERSION]\tA\tB\r\n");
    EXPECT_THROW(stream.FileVersion(), platform::Error);
}

TEST(CFileStream, AddFieldWritesValuesAndListsAndMovesARepeatedFieldToTheEnd) {
    CFileStream stream;
    stream.SetContents("");
    stream.AddField("one", Variant(1.5));
    // 1.2f widened to a double is about 1.2000000477. The expected "1.2" shows that a single is
    // written with the digits of a single.
    stream.AddField("single", Variant(1.2f));
    stream.AddField("count", Variant(7));
    stream.AddField("list", MakeList({"a", 2, 0.25, true}));
    // Adding a name that exists drops the old field and appends the new one, so "one" moves from
    // first to last and its 1.5 is gone.
    stream.AddField("one", Variant("again"));
    EXPECT_PRED2(StartsWith, stream.GetContents(),
                 "[single]\t1.2\r\n[count]\t7\r\n[list]\ta\t2\t0.25\tTrue\r\n[one]\tagain\r\n");
    EXPECT_EQ(Texts(stream.GetFieldString("list")), (std::vector<std::string>{"a", "2", "0.25", "True"}));
}

TEST(CFileStream, ValuesLoseLeadingTabsAndTrailingBlanks) {
    CFileStream stream;
    // The first TAB ends the name. In "list" the next one counts as a leading TAB and is dropped,
    // as is the one at the end, so a single value is left and not a list of three. In "pad" the
    // blanks before the x stay, but those after it go.
    stream.SetContents("[list]\t\tfirst-empty\t\r\n[pad]\t\t  x  \t \r\n[empty]\t\r\n");
    EXPECT_EQ(Text(stream.GetFieldString("list")), "first-empty");
    EXPECT_EQ(Text(stream.GetFieldString("pad")), "  x");
    EXPECT_TRUE(stream.FieldExists("empty"));
    // The field exists but has no value, and then the default is used just as for an absent field.
    EXPECT_EQ(Text(stream.GetFieldString("empty", Variant("default"))), "default");
    EXPECT_FALSE(stream.FieldExists("Empty")) << "names match with their letter case";
}

TEST(CFileStream, RemoveAndAddNeverGlueTwoFields) {
    CFileStream stream;
    // A field whose value runs straight into the next "[" and a last field without a line end.
    stream.SetContents("[a]\t1[b]\t2\r\n[c]\t3");
    // "[b]" follows the 1 without a line end, so the removal has to stop at the bracket and leave
    // "[b]" whole.
    EXPECT_TRUE(stream.RemoveField("a"));
    EXPECT_PRED2(StartsWith, stream.GetContents(), "[b]\t2\r\n[c]\t3");
    stream.SetContents("[b]\t2\r\n[c]\t3");
    // The text ends in "3" without a line end. One has to be put in before "[d]", and the next two
    // checks show that both values stay apart.
    stream.AddField("d", Variant(4));
    EXPECT_EQ(Text(stream.GetFieldString("c")), "3");
    EXPECT_EQ(Number(stream.GetFieldNumber("d")), 4.0);
    EXPECT_TRUE(stream.RemoveField("c"));
    EXPECT_EQ(Text(stream.GetFieldString("b")), "2");
    EXPECT_EQ(Number(stream.GetFieldNumber("d")), 4.0);
    EXPECT_FALSE(stream.RemoveField("c"));
    // All the line ends behind the value belong to the removed field, so "[y]" becomes the start
    // of the text. The "[" that ends the expected text opens the first standard field.
    stream.SetContents("[x]\t1\n\n\r\n[y]\t2\r\n");
    EXPECT_TRUE(stream.RemoveField("x"));
    EXPECT_PRED2(StartsWith, stream.GetContents(), "[y]\t2\r\n[");
}

TEST(CFileStream, ListsTakeTheirDefaults) {
    CFileStream stream;
    stream.Initialise("");
    stream.AddField("texts", Variant("a\tb\t1.2"));
    stream.AddField("gap", Variant("a\t\tc"));
    stream.AddField("numbers", Variant("1.1\t1.2\t1.3"));
    // Defaults are matched by position. The field has three items and the default four, so only
    // the fourth, "DD", is used.
    EXPECT_EQ(Texts(stream.GetFieldString("texts", MakeList({"AA", "BB", "CC", "DD"}))),
              (std::vector<std::string>{"a", "b", "1.2", "DD"}));
    // The empty second item takes "BB", the default in the same place. The third has no default
    // but has a text of its own, so it stays "c".
    EXPECT_EQ(Texts(stream.GetFieldString("gap", MakeList({"AA", "BB"}))),
              (std::vector<std::string>{"a", "BB", "c"}));
    // Without a list of defaults an empty item in the middle simply reads as an empty text and
    // still keeps its place.
    EXPECT_EQ(Texts(stream.GetFieldString("gap")), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(Numbers(stream.GetFieldNumber("numbers", MakeList({1, 2, 3, 4}))),
              (std::vector<double>{1.1, 1.2, 1.3, 4}));
    // For an absent field the defaults become the result, each turned into a number: the text
    // "2.5" gives 2.5 and "x" gives 0.
    EXPECT_EQ(Numbers(stream.GetFieldNumber("absent", MakeList({1, "2.5", "x"}))),
              (std::vector<double>{1, 2.5, 0}));
    EXPECT_EQ(Number(stream.GetFieldNumber("absent", Variant(-1))), -1.0);
    EXPECT_EQ(Number(stream.GetFieldNumber("absent")), 0.0);
    EXPECT_EQ(Text(stream.GetFieldString("absent")), "");
    // A single default does not turn a field of several items into one value. It does not replace
    // items that are no numbers either: "a" and "b" read as 0, not as 5.
    EXPECT_EQ(Numbers(stream.GetFieldNumber("texts", Variant(5))), (std::vector<double>{0, 0, 1.2}));
}

TEST(CFileStream, AnEmptyItemBeyondTheDefaultsShowsTheSubFieldMessage) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    CFileStream stream;
    // The third item is empty and the only default belongs to the first, so there is nothing to
    // put in its place.
    stream.SetContents("[gap]\ta\tb\t\td\r\n");
    const FieldValue value = stream.GetFieldString("gap", MakeList({"A"}));
    // One failing item spoils the whole call: a single empty Variant comes back, not a list of the
    // items that could be read.
    EXPECT_TRUE(std::get<Variant>(value).IsEmpty());
    EXPECT_EQ(MessageTexts(ui), std::vector<std::string>{"An error occurred while getting sub field: 4"});
}

TEST(CFileStream, NumbersReadWithTheFilesSeparatorInEitherLocale) {
    for (const char* locale : {"C", "de_DE.utf8"}) {
        ScopedNumericLocale scoped(locale);
        if (!scoped.active()) {
            // GTEST_SKIP leaves the whole test, not just this round. "C" comes first in the loop,
            // so its checks have run by then.
            GTEST_SKIP() << locale << " is not installed";
        }
        CFileStream stream;
        stream.Initialise("");
        // Initialise wrote the separator of the current locale. It is replaced by "," so that in
        // the "C" locale the field and the locale disagree and the field has to win.
        stream.RemoveField("DEC SEP");
        stream.AddField("DEC SEP", Variant(","));
        stream.AddField("ONE", Variant("12345,6"));
        stream.AddField("TWO", Variant("0,123"));
        stream.AddField("THREE", Variant("1"));
        EXPECT_EQ(Number(stream.GetFieldNumber("ONE", Variant(0))), 12345.6) << locale;
        EXPECT_EQ(Number(stream.GetFieldNumber("TWO", Variant(0))), 0.123) << locale;
        EXPECT_EQ(Number(stream.GetFieldNumber("THREE", Variant(0))), 1.0) << locale;

        // The separator is read afresh for new contents.
        stream.SetContents("[DEC SEP]\t.\r\n[ONE]\t12345.6\r\n");
        EXPECT_EQ(Number(stream.GetFieldNumber("ONE")), 12345.6) << locale;
    }
}

TEST(CFileStream, NumbersAreWrittenWithTheWritersSeparatorAndSaySo) {
    ScopedNumericLocale scoped("de_DE.utf8");
    if (!scoped.active()) {
        GTEST_SKIP() << "de_DE.utf8 is not installed";
    }
    CFileStream writer;
    writer.Initialise("V 1");
    writer.AddField("x", Variant(1.25));
    // The separator field and the number agree: "," is recorded and 1.25 is written as "1,25", so
    // the text tells a reader how to read it.
    EXPECT_EQ(writer.GetContents(), "[DEC SEP]\t,\r\n[FILEVERSION]\tV 1\r\n[x]\t1,25\r\n");
    const std::string written = writer.GetContents();

    // The reader must be created after this switch, so that its own separator is "." and the 1.25
    // can come only from the "," recorded in the text. The guard above still restores the first
    // locale at the end.
    std::setlocale(LC_NUMERIC, "C");
    CFileStream reader;
    reader.SetContents(written);
    EXPECT_EQ(Number(reader.GetFieldNumber("x")), 1.25);
}

TEST(CFileStream, OnlyOneNonDigitCharacterIsTakenAsTheSeparator) {
    // Where the separator field cannot be used, "." is taken and "1.5" reads as 1.5. A usable one
    // such as ";" is obeyed, so "1;5" gives 1.5 too. A text that is no number and an empty value
    // both read as 0.
    const struct {
        const char* separator;
        const char* value;
        double expected;
    } cases[] = {
        {"", "1.5", 1.5},    // an empty field: "."
        {"5", "1.5", 1.5},   // a digit would corrupt every number
        {",,", "1.5", 1.5},  // more than one character
        {";", "1;5", 1.5},  {",", "elephant", 0.0}, {",", "", 0.0},
    };
    for (const auto& c : cases) {
        CFileStream stream;
        stream.SetContents(std::string("[DEC SEP]\t") + c.separator + "\r\n[v]\t" + c.value + "\r\n");
        EXPECT_EQ(Number(stream.GetFieldNumber("v")), c.expected) << "'" << c.separator << "' " << c.value;
    }
}

TEST(CFileStream, Table2dWritesZeroForCellsThatAreZeroAsSingles) {
    // The arguments are the lower and upper bound of the rows, then of the columns, which gives
    // three by three cells. Cell (0, 0) is never set and is expected as "0".
    platform::Table2<Variant> table(0, 2, 0, 2);
    table(0, 1) = Variant(1000.1);
    table(0, 2) = Variant(-2000);
    // The smallest 32-bit float above zero is about 1.4E-45, so 1e-50 turns into zero as a single
    // and is written as "0".
    table(1, 0) = Variant(1e-50);
    table(1, 1) = Variant(0.123);
    table(1, 2) = Variant("2.5");
    table(2, 0) = Variant(-0.0);
    table(2, 1) = Variant(1.5f);
    // Still above the smallest float, so this cell is not zero as a single and is written as
    // "1E-40".
    table(2, 2) = Variant(1e-40);
    CFileStream stream;
    stream.SetContents("");
    ASSERT_TRUE(stream.AddTable2d("T", table));
    EXPECT_PRED2(StartsWith, stream.GetContents(),
                 "[T]\t\r\n0\t1000.1\t-2000\r\n0\t0.123\t2.5\r\n0\t1.5\t1E-40\r\n");

    const platform::Table2<double> read = stream.GetTable2d("T");
    ASSERT_TRUE(read.IsAllocated());
    EXPECT_EQ(read.UpperBound(1), 2);
    EXPECT_EQ(read.UpperBound(2), 2);
    // An exact comparison: the test as a single only decides which cells are written as zero. The
    // others keep the digits of the double, else 1000.1 would come back as about 1000.09998.
    EXPECT_EQ(read(0, 1), 1000.1);
    EXPECT_EQ(read(1, 2), 2.5);
    EXPECT_EQ(read(2, 2), 1e-40);
    // An absent field gives a table without storage, so callers must ask IsAllocated before they
    // use a bound or a cell.
    EXPECT_FALSE(stream.GetTable2d("absent").IsAllocated());
}

TEST(CFileStream, Table2dRefusesCellsThatAreNoNumbers) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    CFileStream stream;
    stream.SetContents("");
    platform::Table2<Variant> table(0, 0, 0, 1);
    table(0, 1) = Variant("elephant");
    EXPECT_FALSE(stream.AddTable2d("T", table));
    table(0, 1) = Variant(1e300);  // beyond a 32-bit float
    EXPECT_FALSE(stream.AddTable2d("T", table));
    // A table without storage is refused like one with a bad cell.
    EXPECT_FALSE(stream.AddTable2d("T", platform::Table2<double>()));
    // None of the refused calls may leave a field behind, not even one with just some of the rows.
    EXPECT_FALSE(stream.FieldExists("T"));
    EXPECT_EQ(MessageTexts(ui),
              std::vector<std::string>(3, "An error occurred while adding table: T to the filestream"));
}

TEST(CFileStream, BadTablesGiveTheirMessageAndAnEmptyResult) {
    const char* const bad[] = {
        "[T]\t\r\n1\t2\t3\r\n4\r\n",  // a row shorter than the first
        "[T]\t\r\n1\t2\t3\r\n4\t5\r\n6\t7\t8\r\n",
        "[T]\tgarbage",  // no rows at all
        "[T]\t\r\n",
    };
    for (const char* contents : bad) {
        // A new recorder for each text keeps the messages of one round out of the next.
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scope(ui);
        CFileStream stream;
        stream.SetContents(contents);
        EXPECT_FALSE(stream.GetTable2d("T").IsAllocated()) << contents;
        EXPECT_EQ(MessageTexts(ui), std::vector<std::string>{"An error occurred while getting table: T"})
            << contents;
    }
    CFileStream stream;
    // The last row has no line end and must still be read.
    stream.SetContents("[T]\t\n1\tx\n2\t3");  // LF line ends read too; text cells read as 0
    const platform::Table2<double> table = stream.GetTable2d("T");
    ASSERT_TRUE(table.IsAllocated());
    EXPECT_EQ(table(0, 1), 0.0);
    EXPECT_EQ(table(1, 1), 3.0);
}

// The first row gives the column count; cells beyond it on a later row are not read.
TEST(CFileStream, Table2dIgnoresCellsBeyondTheFirstRowsColumns) {
    // In "3\t4\t\t\t7" the first row has set two columns, so the empty cells and the 7 are dropped
    // and the row reads as 3 and 4. A TAB at the end of a row adds no column.
    const struct {
        const char* contents;
        std::vector<std::vector<double>> rows;
    } cases[] = {
        {"[T]\t\r\n1\t2\r\n3\t4\t5\r\n", {{1, 2}, {3, 4}}},
        {"[T]\t\r\n1\t2\r\n3\t4\t\r\n5\t6\r\n", {{1, 2}, {3, 4}, {5, 6}}},  // a trailing TAB
        {"[T]\t\r\n1\r\n2\t9\t9\r\n3\t\r\n", {{1}, {2}, {3}}},
        {"[T]\t\n1.5\t2\n3\t4\t\t\t7\n[U]\t1\r\n", {{1.5, 2}, {3, 4}}},
    };
    for (const auto& c : cases) {
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scope(ui);
        CFileStream stream;
        stream.SetContents(c.contents);
        const platform::Table2<double> table = stream.GetTable2d("T");
        EXPECT_TRUE(ui.messages.empty()) << c.contents;
        ASSERT_TRUE(table.IsAllocated()) << c.contents;
        // The cells are copied into nested vectors so that one comparison covers the number of
        // rows, the number of columns and the values, and a failure prints them all.
        std::vector<std::vector<double>> rows;
        for (int row = 0; row <= table.UpperBound(1); ++row) {
            rows.emplace_back();
            for (int column = 0; column <= table.UpperBound(2); ++column) {
                rows.back().push_back(table(row, column));
            }
        }
        EXPECT_EQ(rows, c.rows) << c.contents;
    }
}

TEST(CFileStream, Table3dIsWrittenAsPagesFromOneAndReadBack) {
    // The arguments are upper bounds, and each range starts at 0: two rows, two columns and three
    // pages.
    Table3<double> table(1, 1, 2);
    for (int page = 0; page <= 2; ++page) {
        for (int row = 0; row <= 1; ++row) {
            for (int column = 0; column <= 1; ++column) {
                // Each value spells out its place: page 2, row 1, column 1 holds 200 + 10 + 1 =
                // 211. Mixed up indexes would therefore show in the text.
                table(row, column, page) = 100 * page + 10 * row + column;
            }
        }
    }
    CFileStream stream;
    stream.SetContents("");
    ASSERT_TRUE(stream.AddTable3d("LF", table));
    EXPECT_PRED2(StartsWith, stream.GetContents(),
                 "[LF PAGE 1]\t\r\n100\t101\r\n110\t111\r\n[LF PAGE 2]\t\r\n200\t201\r\n210\t211\r\n");

    const Table3<double> read = stream.GetTable3d("LF", 1, 1, 2);
    ASSERT_TRUE(read.IsAllocated());
    for (int row = 0; row <= 1; ++row) {
        for (int column = 0; column <= 1; ++column) {
            // The table read back has a page 0 like the one written, but no field fills it, so its
            // cells stay 0.
            EXPECT_EQ(read(row, column, 0), 0.0) << "page 0 is never written";
            EXPECT_EQ(read(row, column, 1), table(row, column, 1));
            EXPECT_EQ(read(row, column, 2), table(row, column, 2));
        }
    }
    // The ends may be smaller than what is stored. Here one row, two columns and page 1 are taken,
    // and the last cell holds 100 + 0 + 1 = 101.
    const Table3<double> part = stream.GetTable3d("LF", 0, 1, 1);
    ASSERT_TRUE(part.IsAllocated());
    EXPECT_EQ(part.UpperBound(1), 0);
    EXPECT_EQ(part(0, 1, 1), 101.0);

    CFileStream ends;
    ends.SetContents("");
    // The last three arguments are the row, column and page ends. An end of -1 is accepted for the
    // columns, and the page end of 1 stops the writing before page 2.
    ASSERT_TRUE(ends.AddTable3d("E", table, 1, -1, 1));
    EXPECT_TRUE(ends.FieldExists("E PAGE 1"));
    EXPECT_FALSE(ends.FieldExists("E PAGE 2"));
    // Unlike AddTable2d, a table without storage counts as success here and writes nothing.
    EXPECT_TRUE(ends.AddTable3d("none", Table3<double>()));
    EXPECT_FALSE(ends.FieldExists("none PAGE 1"));
}

TEST(CFileStream, Table3dWithEndsBeyondTheTextFailsWithItsMessage) {
    Table3<double> table(1, 1, 1);
    CFileStream stream;
    stream.SetContents("");
    stream.AddTable3d("LF", table);
    // Each entry asks for more than the one stored page of two rows and two columns, or for a
    // negative end. INT_MAX also tests the arithmetic, because a count of INT_MAX + 1 does not fit
    // in an int. With a page end of 0 there is no page to read, so the row and column ends must
    // fail by themselves.
    const struct {
        int32_t row, column, page;
    } ends[] = {{1, 1, INT_MAX}, {1, 1, 2}, {2, 1, 1}, {1, INT_MAX, 1}, {INT_MAX, INT_MAX, 0}, {-2, 0, 0}};
    for (const auto& end : ends) {
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scope(ui);
        EXPECT_FALSE(stream.GetTable3d("LF", end.row, end.column, end.page).IsAllocated());
        // Only the last message is compared, so others may come before it.
        EXPECT_EQ(MessageTexts(ui).back(), "An error occurred while getting 3d table: LF");
    }

    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    EXPECT_FALSE(stream.AddTable3d("W", table, 1, 1, INT_MAX));
    EXPECT_FALSE(stream.AddTable3d("W", table, INT_MAX, 1, 1));
    EXPECT_FALSE(stream.AddTable3d("W", table, -5, 1, 1));
    EXPECT_EQ(MessageTexts(ui),
              std::vector<std::string>(3, "An error occurred while adding 3d table: W to the filestream"));
    // The table ends at page 1, so a field for page 2 could come only from running past its end.
    EXPECT_FALSE(stream.FieldExists("W PAGE 2"));
}

TEST(CFileStream, AFailedPageMakesTheWholeTable3dFail) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    Table3<Variant> table(0, 0, 1);
    table(0, 0, 1) = Variant("not a number");
    CFileStream stream;
    stream.SetContents("");
    EXPECT_FALSE(stream.AddTable3d("W", table));
    // The message names the field of the failing page. Comparing the whole list shows that no
    // second message for the 3d table follows it.
    EXPECT_EQ(MessageTexts(ui),
              std::vector<std::string>{"An error occurred while adding table: W PAGE 1 to the filestream"});
}

TEST(CFileStream, VersionChecksGiveTheirStatusTexts) {
    const struct {
        const char* field;
        const char* version;
        bool expected;
        const char* status;
    } cases[] = {
        {"FILEVERSION", "v2", true, ""},
        {"FILEVERSION", " V1.1 ", true, ""},
        {"FILE VERSION", "v1.1", true, ""},  // the older name of the field
        {"FILEVERSION", "v1", false,
         "Wrong file version\r\n\r\nFile version required = V1.1  V2 \r\nFile version available = V1 "},
        {"FILEVERSION", "", false,
         "Wrong file version\r\n\r\nFile version required = V1.1  V2 \r\nNo file version available"},
        {"OTHER", "v2", false,
         "Wrong file version\r\n\r\nFile version required = V1.1  V2 \r\nNo file version available"},
    };
    // In each round "v2" is the current version and "v1.1" the compatible one. The field written
    // by Initialise is then swapped for the one of the case, which leaves the remembered versions
    // as they were.
    for (const auto& c : cases) {
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scope(ui);
        CFileStream stream;
        stream.Initialise("v2", "v1.1");
        stream.RemoveField("FILEVERSION");
        stream.AddField(c.field, Variant(c.version));
        // The text is preset so that a passing check has to clear it, not just leave it alone.
        std::string status = "previous";
        EXPECT_EQ(stream.IsCompatibleVersion(true, std::nullopt, std::nullopt, std::nullopt, &status),
                  c.expected)
            << c.field << " " << c.version;
        EXPECT_EQ(status, c.status) << c.field << " " << c.version;
        EXPECT_TRUE(ui.messages.empty());
        // The same check with false shows its text as a message, while the call with true stayed
        // silent. The single message must equal the status text.
        stream.IsCompatibleVersion(false);
        EXPECT_EQ(ui.messages.size(), c.expected ? 0u : 1u);
        if (!c.expected) {
            EXPECT_EQ(MessageTexts(ui), std::vector<std::string>{c.status});
        }
    }
}

TEST(CFileStream, VersionChecksWithVersionsPassedIn) {
    CFileStream stream;
    // Versions match without regard to letter case, and the compatible ones may be a list split by
    // blanks. "v1" fails although "v1.1" starts with it, while "2" passes as the end of "v2". An
    // empty version never matches in these cases.
    const struct {
        const char* actual;
        const char* compatible;
        bool expected;
    } cases[] = {{"v2", "v1.1", true}, {"v1.1", "v1.1", true}, {"v1.2", "v1.1 v1.2 v1.3", true},
                 {"", "v1.1", false},  {"v1", "v1.1", false},  {"2", "v1.1", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(stream.IsCompatibleVersion(true, c.actual, "v2", c.compatible), c.expected) << c.actual;
    }
    std::string status;
    stream.IsCompatibleVersion(true, "v3", "v2", "v1.1 v1.2", &status);
    EXPECT_EQ(
        status,
        "Wrong file version\r\n\r\nFile version required = V1.1 V1.2  V2 \r\nFile version available = V3 ");
}

TEST(CFileStream, FileWriteAndFileReadRoundTrip) {
    const auto folder = FreshTestFolder("stream");
    const std::string path = (folder / "data.tst").string();
    CFileStream writer;
    writer.Initialise("VERSION 2", "VERSION 1");
    writer.AddField("item", MakeList({1.2, "x"}));
    ASSERT_TRUE(writer.FileWrite(path));
    // The file holds the contents and one more line end. FileRead takes it off again, which is why
    // the text read equals GetContents.
    EXPECT_EQ(ReadBytes(path), writer.GetContents() + "\r\n");

    CFileStream reader;
    std::string read = "previous";
    ASSERT_TRUE(reader.FileRead(path, read));
    EXPECT_EQ(read, writer.GetContents());
    EXPECT_EQ(reader.GetContents(), writer.GetContents());

    // With true the contents are added behind what the file holds, so both copies are there, each
    // with its own extra line end.
    ASSERT_TRUE(writer.FileWrite(path, true));
    EXPECT_EQ(ReadBytes(path), writer.GetContents() + "\r\n" + writer.GetContents() + "\r\n");

    reader.SetContents("[kept]\t1\r\n");
    // A failed read empties the text passed in but leaves the contents of the stream alone, so
    // "kept" is still found.
    EXPECT_FALSE(reader.FileRead((folder / "none.tst").string(), read));
    EXPECT_EQ(read, "");
    EXPECT_TRUE(reader.FieldExists("kept"));
}

TEST(CFileStream, FileWriteRaisesItsFailureAndKeepsTheOldFile) {
    const auto folder = FreshTestFolder("streamfail");
    CFileStream stream;
    stream.Initialise("V 1");
    const std::string missing = (folder / "no folder" / "x.tst").string();
    try {
        stream.FileWrite(missing);
        // FAIL records the failure and returns from the test. It throws nothing by default, so the
        // handler below does not mistake it for the expected error.
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 76);
        EXPECT_EQ(error.source, "CFileStream.FileWrite");
        EXPECT_EQ(error.description,
                  "An error occurred while writing file: " + missing + "\r\nError was: Path not found");
    }
    std::filesystem::create_directory(folder / "a folder");
    // Here the path exists but is a folder. The write must raise an error and must not put a file
    // in its place.
    EXPECT_THROW(stream.FileWrite((folder / "a folder").string()), platform::Error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
}

TEST(CFileStream, GarbageReadsAsAbsentOrEmptyFieldsWithoutFailing) {
    const std::string garbage[] = {"",
                                   "]]][[[",
                                   "[",
                                   "[A",
                                   "\r\n\t\t[]\t\x01\xff",
                                   std::string(1000, '['),
                                   "[A]\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t2"};
    // Results are mostly ignored: what counts is that none of the calls throws or hangs on
    // unclosed names, stray brackets, control bytes or long runs of TABs.
    for (const std::string& contents : garbage) {
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scope(ui);
        CFileStream stream;
        stream.SetContents(contents);
        (void)stream.GetFieldString("A", MakeList({"x"}));
        (void)stream.GetFieldNumber("A");
        (void)stream.GetTable2d("A");
        (void)stream.GetTable3d("A", 1, 1, 1000000);
        (void)stream.IsCompatibleVersion(true);
        stream.RemoveField("A");
        stream.AddField("A", Variant(1));
        // Whatever stood in the text before, a field added now must be found and read. An unclosed
        // "[A" in front of it must not swallow it.
        EXPECT_EQ(Number(stream.GetFieldNumber("A")), 1.0);
    }
}

// One test for both runs: they write the same scratch files in the library's "self test" folder.
TEST(CFileStream, SelfTestsPassInADotAndACommaLocale) {
    // The self tests need this reference file in the library's folder, so its absence is reported
    // here first.
    EXPECT_TRUE(std::filesystem::exists(detail::LibraryFolder() + "self test/3d ref.txt"));
    {
        CFileStream stream;
        std::vector<std::string> failed;
        stream.SelfTest_Main(failed);
        EXPECT_EQ(failed, std::vector<std::string>{});
        // The self tests have to remove the scratch file they write.
        EXPECT_FALSE(std::filesystem::exists(detail::LibraryFolder() + "self test/filestream.tst"));
    }
    ScopedNumericLocale scoped("de_DE.utf8");
    if (!scoped.active()) {
        GTEST_SKIP() << "de_DE.utf8 is not installed";
    }
    // A new stream is needed after the switch, since the one above was created with the "."
    // separator.
    CFileStream stream;
    std::vector<std::string> failed;
    stream.SelfTest_Main(failed);
    // The reference file was written where "." is the separator; the copy written here says ",".
    EXPECT_EQ(failed, std::vector<std::string>{"SelfTest_3dTable"});
}
