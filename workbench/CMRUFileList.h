#pragma once

// The recent-files list: the dataset files last opened or saved, newest first, shown as numbered items of
// the File menu and kept in the settings store (section "MRU" and a suffix) between runs. Needs no widgets:
// the menu is reached through RecentFilesMenu.

#include <cstdint>
#include <string>
#include <vector>

// The menu control array the list shows itself in. Element i (1 to the capacity) shows position i; with
// separators, element 0 is the separator above the items and element capacity + 1 the one below.
class RecentFilesMenu {
  public:
    virtual ~RecentFilesMenu() = default;
    // Creates the element; an element that exists already is kept as it is.
    virtual void LoadElement(int index) = 0;
    virtual void SetCaption(int index, const std::string& caption) = 0;
    virtual void SetVisible(int index, bool visible) = 0;
    virtual void SetEnabled(int index, bool enabled) = 0;
    virtual void SetTag(int index, const std::string& tag) = 0;
};

class CMRUFileList {
  public:
    CMRUFileList() = default;
    // Writes the list to the settings store, once Initialise has run (Class_Terminate).
    ~CMRUFileList();
    CMRUFileList(const CMRUFileList&) = delete;
    CMRUFileList& operator=(const CMRUFileList&) = delete;

    // Puts the path at position 1; a path already in the list (letter case ignored) moves up and takes the
    // text given now; a full list drops its last entry. An empty path changes nothing.
    void AddFile(const std::string& path);
    // The path at a position 1 to the capacity; any other raises 9.
    std::string File(int32_t position) const;
    int32_t FileCount() const { return count_; }
    // Whether the position holds a path; the disk is not looked at. Raises 9 outside 1 to the capacity.
    bool FileExists(int32_t position) const;
    // Sizes the list, prepares the menu's elements and reads the stored list. A failure is reported in a
    // message box and ends the preparation there.
    void Initialise(RecentFilesMenu& menu, int32_t capacity, bool separators, const std::string& suffix);
    // Shows every held path in its menu element, enabled, with its caption and its position as tag.
    // Elements are never hidden by this.
    void ListFiles(RecentFilesMenu& menu) const;
    int32_t MaxFileCount() const { return capacity_; }

    // The caption of a position's menu item: "&" position, two blanks and the path, a long path shortened
    // to three dots and its last parts. "/" and "\" both separate folders.
    std::string FileMenuCaption(int32_t position) const;
    // Writes the list compactly as "File1" to "File" count, with "Count" and "MaxCount"; true when every
    // value was written. A value the store refuses is passed over and the next path takes its key.
    bool WriteFileList() const;

  private:
    bool ReadFileList();
    std::string Section() const;
    size_t Index(int32_t position) const;

    std::vector<std::string> files_;  // position p at index p - 1
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    std::string suffix_;
    bool initialised_ = false;
};
