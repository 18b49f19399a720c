/*
 * Keeps recent paths in a fixed number of slots, newest first, and moves them between the settings
 * store and the File menu. Initialise has to run first: it sizes the slots, prepares the menu
 * elements and loads the stored paths. After that AddFile reorders the slots, ListFiles copies
 * them into the menu, and the destructor writes them back. Positions count from 1, and the paths
 * held fill positions 1 to count_ without gaps.
 */
#include "workbench/CMRUFileList.h"

#include <algorithm>
#include <exception>

#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"
#include "workbench/MMain.h"

namespace {

// Captions show at most this many characters after the dots.
constexpr size_t CaptionTail = 32;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

CMRUFileList::~CMRUFileList() {
    // Without this test, a list that was never initialised would write a Count of 0 to the section
    // "MRU" without a suffix.
    if (initialised_) {
        platform::PassOver([this] { WriteFileList(); });
    }
}

std::string CMRUFileList::Section() const {
    return "MRU" + suffix_;
}

size_t CMRUFileList::Index(int32_t position) const {
    // The bound is the capacity and not count_, so a position that is still empty can be asked for
    // without an error.
    if (position < 1 || position > capacity_) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CMRUFileList");
    }
    return static_cast<size_t>(position - 1);
}

std::string CMRUFileList::File(int32_t position) const {
    return files_[Index(position)];
}

bool CMRUFileList::FileExists(int32_t position) const {
    return !files_[Index(position)].empty();
}

void CMRUFileList::AddFile(const std::string& path) {
    platform::PassOver([&] {
        if (path.empty()) {
            return;
        }
        const std::string wanted = platform::UpperCase(path);
        int32_t target = 0;
        for (int32_t position = 1; position <= count_; ++position) {
            if (platform::UpperCase(files_[Index(position)]) == wanted) {
                target = position;
                break;
            }
        }
        // A new path takes the slot after the last one in use. In a full list the target is the
        // last slot, whose path the shift below overwrites.
        if (target == 0) {
            if (count_ < capacity_) {
                ++count_;
            }
            target = count_;
        }
        if (target == 0) {
            return;  // a list of capacity 0 holds nothing
        }
        // Works from the target down to 2, so each path is copied before its slot is overwritten.
        // With A, B, C held and C added again, the target is 3: B moves to 3, A to 2, and C goes
        // to 1.
        for (int32_t position = target; position > 1; --position) {
            files_[Index(position)] = files_[Index(position - 1)];
        }
        files_[Index(1)] = path;
    });
}

void CMRUFileList::Initialise(RecentFilesMenu& menu, int32_t capacity, bool separators,
                              const std::string& suffix) {
    try {
        suffix_ = suffix;
        if (capacity != capacity_) {
            if (capacity < 0) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CMRUFileList");
            }
            files_.resize(static_cast<size_t>(capacity));
            capacity_ = capacity;
            // After shrinking, count_ must not pass the new capacity, or loops up to count_ would
            // make Index raise.
            count_ = std::min(count_, capacity_);
        }
        // Element 1 is neither loaded nor hidden here, so the menu has to have it already. The
        // others stay hidden until ListFiles finds a path for them.
        for (int index = 2; index <= capacity_; ++index) {
            menu.LoadElement(index);
            menu.SetVisible(index, false);
        }
        if (separators) {
            for (const int index : {capacity_ + 1, 0}) {
                menu.LoadElement(index);
                menu.SetCaption(index, "-");
                menu.SetVisible(index, true);
            }
        }
        // Set only after the slots and menu elements are ready: if a first call fails earlier, the
        // destructor leaves the stored list untouched.
        initialised_ = true;
        ReadFileList();
    } catch (const std::exception& error) {
        platform::MsgBox("There was an error while initialising the MRU object.\rError was " +
                             platform::ErrorDescription(error),
                         platform::MessageButtons::Ok, platform::MessageIcon::Information);
    }
}

bool CMRUFileList::ReadFileList() {
    if (capacity_ <= 0) {
        return true;
    }
    // Stays 0 when the count cannot be read, which gives an empty list.
    int32_t stored = 0;
    platform::PassOver([&] {
        stored = platform::StoredWholeNumber(platform::GetSetting(ApplicationTitle, Section(), "Count", "0"));
    });
    // A count edited by hand beyond the list's size (or below 0) reads what fits.
    stored = std::clamp(stored, 0, capacity_);
    std::fill(files_.begin(), files_.end(), std::string());
    count_ = 0;
    for (int32_t n = 1; n <= stored; ++n) {
        std::string path;
        // Each entry is read under its own PassOver, so one that fails is skipped like an empty
        // one and the rest still load.
        platform::PassOver([&] {
            path = platform::GetSetting(ApplicationTitle, Section(), "File" + std::to_string(n), "");
        });
        // An empty entry leaves no gap: the entries after it move up.
        if (!path.empty()) {
            files_[Index(++count_)] = path;
        }
    }
    return true;
}

void CMRUFileList::ListFiles(RecentFilesMenu& menu) const {
    for (int32_t position = 1; position <= count_; ++position) {
        if (!FileExists(position)) {
            continue;
        }
        menu.SetVisible(position, true);
        menu.SetEnabled(position, true);
        menu.SetCaption(position, FileMenuCaption(position));
        menu.SetTag(position, std::to_string(position));
    }
}

std::string CMRUFileList::FileMenuCaption(int32_t position) const {
    const std::string& path = files_[Index(position)];
    std::string shown = path;
    if (path.size() > CaptionTail) {
        // The leftmost separator with at most CaptionTail characters after it starts the tail; a file name
        // longer than that alone is shown from the path's first separator.
        size_t kept = std::string::npos;
        // Runs from the right, so kept ends at the leftmost separator whose tail fits. For
        // "/home/user/projects/tunnel/run1/model.ctr" the tail after "/projects" starts has 30
        // characters and the one from "/user" has 35, giving ".../projects/tunnel/run1/model.ctr".
        // If no separator has more than 32 characters after it, the whole path stays.
        for (size_t at = path.size(); at-- > 0;) {
            if (!IsSeparator(path[at])) {
                continue;
            }
            if (path.size() - at - 1 <= CaptionTail) {
                kept = at;
            } else {
                shown = "..." + path.substr(kept != std::string::npos ? kept : at);
            }
        }
    }
    return "&" + std::to_string(position) + "  " + shown;
}

bool CMRUFileList::WriteFileList() const {
    const std::string section = Section();
    bool complete = platform::PassOver(
        [&] { platform::SaveSetting(ApplicationTitle, section, "MaxCount", std::to_string(capacity_)); });
    int32_t saved = 0;
    for (int32_t position = 1; position <= count_; ++position) {
        if (!FileExists(position)) {
            continue;
        }
        // The key number comes from saved and not from position, so the stored entries run without
        // gaps, as the count below requires.
        if (platform::PassOver([&] {
                platform::SaveSetting(ApplicationTitle, section, "File" + std::to_string(saved + 1),
                                      File(position));
            })) {
            ++saved;
        } else {
            complete = false;
        }
    }
    // Written last, because only now is the number of stored paths known. The call stands to the
    // left of && so that it runs even when an earlier value failed.
    return platform::PassOver(
               [&] { platform::SaveSetting(ApplicationTitle, section, "Count", std::to_string(saved)); }) &&
           complete;
}
