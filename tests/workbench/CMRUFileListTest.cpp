// The recent-files list: its order, its captions, its menu items and what it keeps in the settings store.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/CMRUFileList.h"
#include "workbench/MMain.h"

namespace {

// The menu array as the list leaves it.
class RecordingMenu : public RecentFilesMenu {
  public:
    // The defaults are hidden and enabled, so an element that a test finds visible was made so by
    // the list.
    struct Element {
        std::string caption;
        bool visible = false;
        bool enabled = true;
        std::string tag;
    };
    // Element 1 is there from the start and the others come through LoadElement, so the number of
    // elements shows what the list has loaded.
    RecordingMenu() { elements[1] = Element{}; }
    // try_emplace leaves an existing element as it is, so several lists can be initialised with
    // the same menu one after the other.
    void LoadElement(int index) override { elements.try_emplace(index); }
    void SetCaption(int index, const std::string& caption) override { At(index).caption = caption; }
    void SetVisible(int index, bool visible) override { At(index).visible = visible; }
    void SetEnabled(int index, bool enabled) override { At(index).enabled = enabled; }
    void SetTag(int index, const std::string& tag) override { At(index).tag = tag; }
    // map::at throws for an index that was not loaded, so setting a property before loading its
    // element does not pass unnoticed.
    Element& At(int index) { return elements.at(index); }

    std::map<int, Element> elements;
};

// The settings store is cleared before and after each test, because a list reads it in Initialise
// and writes it when released. One test's files would otherwise turn up in the next.
class RecentFiles_ : public testing::Test {
  protected:
    void SetUp() override { RemoveStore(); }
    void TearDown() override { RemoveStore(); }
    // Removes the whole folder around the settings file, not just the file.
    static void RemoveStore() {
        std::filesystem::remove_all(
            std::filesystem::path(platform::SettingsFilePath(ApplicationTitle)).parent_path());
    }
    static std::string Stored(const std::string& key) {
        return platform::GetSetting(ApplicationTitle, "MRU", key, "<none>");
    }
    static void Store(const std::string& key, const std::string& value) {
        platform::SaveSetting(ApplicationTitle, "MRU", key, value);
    }
    // Reads the list through its public methods. Positions count from 1, so the last one equals
    // FileCount.
    static std::vector<std::string> Files(const CMRUFileList& list) {
        std::vector<std::string> files;
        for (int position = 1; position <= list.FileCount(); ++position) {
            files.push_back(list.File(position));
        }
        return files;
    }
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    RecordingMenu menu;
};

using Paths = std::vector<std::string>;

TEST_F(RecentFiles_, NewestFirstDuplicatesMoveUpAndAFullListDropsTheOldest) {
    CMRUFileList list;
    // The arguments after the menu are the largest number of files, whether separators enclose
    // them, and a suffix for the section in the store.
    list.Initialise(menu, 4, true, "");
    EXPECT_EQ(list.MaxFileCount(), 4);
    for (const char* path : {"/d/a.ctr", "/d/b.ctr", "/d/c.ctr"}) {
        list.AddFile(path);
    }
    EXPECT_EQ(Files(list), (Paths{"/d/c.ctr", "/d/b.ctr", "/d/a.ctr"}));

    // The same file in other letters moves up and keeps the text given now; the count stays.
    list.AddFile("/D/A.CTR");
    EXPECT_EQ(Files(list), (Paths{"/D/A.CTR", "/d/c.ctr", "/d/b.ctr"}));

    // An empty path is ignored and takes no place.
    list.AddFile("");
    EXPECT_EQ(list.FileCount(), 3);

    list.AddFile("/d/e.ctr");
    list.AddFile("/d/f.ctr");
    // With e the list is full: e, A, c, b. Adding f then pushes out b, the oldest.
    EXPECT_EQ(Files(list), (Paths{"/d/f.ctr", "/d/e.ctr", "/D/A.CTR", "/d/c.ctr"}));
    // Position 3 to the top: 3, 1, 2, 4.
    list.AddFile("/d/a.ctr");
    EXPECT_EQ(Files(list), (Paths{"/d/a.ctr", "/d/f.ctr", "/d/e.ctr", "/d/c.ctr"}));
    EXPECT_EQ(list.FileCount(), 4);

    // FileExists asks about a position in the list, not about the disk: the paths here are made
    // up. Positions outside 1 to FileCount throw.
    EXPECT_TRUE(list.FileExists(4));
    EXPECT_THROW(list.File(5), std::exception);
    EXPECT_THROW(list.FileExists(0), std::exception);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RecentFiles_, CaptionsShortenLongPathsToTheirLastParts) {
    // Paths of up to 32 characters stay whole. In the 47-character case the dots and the kept tail
    // make 31; one more folder, 12 characters with its separator, would make 43. Both kinds of
    // slash count as separators and stay as written.
    const struct {
        const char* path;
        const char* caption;
    } cases[] = {
        {"/maps/run1.ctr", "&1  /maps/run1.ctr"},
        {"/aaaaaaaaa/bbbbbbbbbbbbbbbbbbbbb", "&1  /aaaaaaaaa/bbbbbbbbbbbbbbbbbbbbb"},  // 32 characters
        // 47 characters: drive, folders of 4, 11, 4 and 10, an 11-character file; 28 after the dots.
        {"C:\\abcd\\abcdefghijk\\abcd\\abcdefghij\\abcdefghijk", "&1  ...\\abcd\\abcdefghij\\abcdefghijk"},
        {"/home/abcdefghijk/abcd/abcdefghij/abcdefghijk", "&1  .../abcd/abcdefghij/abcdefghijk"},
        {"C:\\maps/data\\abcdefghijk/abcd\\abcdefghij/abcdefghijk", "&1  .../abcd\\abcdefghij/abcdefghijk"},
        // A file name longer than 32 alone: the path from its first separator.
        {"C:/maps/a_file_name_of_more_than_32_characters.ctr",
         "&1  .../maps/a_file_name_of_more_than_32_characters.ctr"},
        {"a_file_name_of_more_than_32_characters_and_no_folder.ctr",
         "&1  a_file_name_of_more_than_32_characters_and_no_folder.ctr"},
    };
    for (const auto& c : cases) {
        CMRUFileList list;
        list.Initialise(menu, 4, true, "");
        // The list before this one has written its files on release and this one has read them,
        // but a new path goes on top, so the caption to check is still number 1.
        list.AddFile(c.path);
        EXPECT_EQ(list.FileMenuCaption(1), c.caption) << c.path;
    }
}

TEST_F(RecentFiles_, TheMenuShowsTheStoredFilesBetweenItsTwoSeparators) {
    {
        // Released at the end of this block, so that its own writing is over before the test
        // stores its entries below.
        CMRUFileList empty;
        empty.Initialise(menu, 4, true, "");
        empty.ListFiles(menu);
        ASSERT_EQ(menu.elements.size(), 6u) << "elements 0 to 5";
        EXPECT_EQ(menu.At(0).caption, "-");
        EXPECT_TRUE(menu.At(0).visible);
        EXPECT_EQ(menu.At(5).caption, "-");
        EXPECT_TRUE(menu.At(5).visible);
        for (int index = 1; index <= 4; ++index) {
            EXPECT_FALSE(menu.At(index).visible) << index;
        }
    }
    Store("Count", "2");
    Store("File1", "/maps/newer.ctr");
    Store("File2", "/maps/older.ctr");
    // A fresh menu, so nothing that the empty list set can pass for the work of the second one.
    RecordingMenu shown;
    CMRUFileList list;
    list.Initialise(shown, 4, true, "");
    list.ListFiles(shown);
    EXPECT_EQ(shown.At(1).caption, "&1  /maps/newer.ctr");
    // The tag holds the position as text.
    EXPECT_EQ(shown.At(1).tag, "1");
    EXPECT_TRUE(shown.At(1).visible);
    EXPECT_EQ(shown.At(2).caption, "&2  /maps/older.ctr");
    EXPECT_TRUE(shown.At(2).visible);
    EXPECT_FALSE(shown.At(3).visible);
    EXPECT_FALSE(shown.At(4).visible);
}

TEST_F(RecentFiles_, TheListSurvivesARestart) {
    {
        CMRUFileList list;
        list.Initialise(menu, 4, true, "");
        list.AddFile("/maps/first.ctr");
        list.AddFile("/maps/second.ctr");
    }  // released: written
    EXPECT_EQ(Stored("Count"), "2");
    EXPECT_EQ(Stored("MaxCount"), "4");
    // File1 is the newest entry.
    EXPECT_EQ(Stored("File1"), "/maps/second.ctr");
    CMRUFileList again;
    again.Initialise(menu, 4, true, "");
    // The order must come back as it was written. Adding the entries one by one on top, from File1
    // on, would turn it round.
    EXPECT_EQ(Files(again), (Paths{"/maps/second.ctr", "/maps/first.ctr"}));
}

TEST_F(RecentFiles_, AListThatWasNeverInitialisedWritesNothing) {
    { CMRUFileList list; }
    // Writing here would replace a stored list by an empty one, merely because an object was made
    // and dropped.
    EXPECT_EQ(Stored("Count"), "<none>");
}

TEST_F(RecentFiles_, EmptyEntriesLeaveNoGapAndAHandEditedCountIsClamped) {
    // The count is text that may have been edited by hand. A negative number or a word reads as no
    // files, and "1.6" is rounded to 2, where cutting it off would read just one.
    const struct {
        const char* count;
        std::vector<std::pair<std::string, std::string>> entries;
        Paths read;
    } cases[] = {
        // An empty entry in the middle: the entries after it move up instead of being lost.
        {"3", {{"File1", "/a.ctr"}, {"File2", ""}, {"File3", "/c.ctr"}}, {"/a.ctr", "/c.ctr"}},
        {"2", {{"File1", ""}, {"File2", "/b.ctr"}}, {"/b.ctr"}},
        // More than the list holds: what fits is read.
        {"99",
         {{"File1", "/1"}, {"File2", "/2"}, {"File3", "/3"}, {"File4", "/4"}, {"File5", "/5"}},
         {"/1", "/2", "/3", "/4"}},
        {"-3", {{"File1", "/1"}}, {}},
        {"many", {{"File1", "/1"}}, {}},
        {"1.6", {{"File1", "/1"}, {"File2", "/2"}}, {"/1", "/2"}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or entries of a longer case before it would still be there.
        RemoveStore();
        Store("Count", c.count);
        for (const auto& [key, value] : c.entries) {
            Store(key, value);
        }
        {
            // The inner block releases the list, which writes the store that the checks after it
            // read.
            CMRUFileList list;
            list.Initialise(menu, 4, true, "");
            EXPECT_EQ(Files(list), c.read) << "Count " << c.count;
            EXPECT_LE(list.FileCount(), 4);
        }
        // Written back compactly: File1 to File<Count>, no gap.
        EXPECT_EQ(Stored("Count"), std::to_string(c.read.size())) << "Count " << c.count;
        for (size_t n = 0; n < c.read.size(); ++n) {
            EXPECT_EQ(Stored("File" + std::to_string(n + 1)), c.read[n]) << "Count " << c.count;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RecentFiles_, AMenuThatCannotBePreparedIsReportedAndTheListIsNotRead) {
    // Fails on the first element to be loaded, so Initialise breaks off while it prepares the
    // menu.
    class BrokenMenu : public RecordingMenu {
      public:
        void LoadElement(int) override { throw std::runtime_error("Out of memory"); }
    } broken;
    Store("Count", "1");
    Store("File1", "/a.ctr");
    CMRUFileList list;
    // The exception must not leave Initialise: it ends there as a message to the user.
    list.Initialise(broken, 4, true, "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There was an error while initialising the MRU object.\rError was Out of memory");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(ui.messages[0].title, "");
    // The store holds one file, so a count of 0 shows that reading was skipped.
    EXPECT_EQ(list.FileCount(), 0);
}

TEST_F(RecentFiles_, ASuffixKeepsItsOwnSection) {
    {
        CMRUFileList list;
        list.Initialise(menu, 2, false, "Slices");
        list.AddFile("/s.rht");
    }
    // The section name is MRU followed by the suffix, so two lists can use the same keys without
    // overwriting each other.
    EXPECT_EQ(platform::GetSetting(ApplicationTitle, "MRUSlices", "File1", ""), "/s.rht");
    EXPECT_EQ(Stored("Count"), "<none>");
    // Element 1 was there already, so element 2 is the one that was loaded.
    EXPECT_EQ(menu.elements.size(), 2u) << "no separators: elements 1 and 2";
}

}  // namespace
