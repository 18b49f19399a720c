/*
 * Turns a folder code into a path and checks that the folder exists. The code, without its create
 * flag, picks an XDG variable, an entry of the user's folder list or a fixed system path, and the
 * lookups fall back to the home folder when the settings give no usable path. The environment and
 * the list are read again on each call, so a changed setting takes effect at once.
 */
#include "library/COSUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "library/Enumerations.h"

namespace vxUtilities21 {

namespace {

std::string WithoutFinalSeparator(std::string path) {
    // The size test keeps the root: "/home/me//" becomes "/home/me", but "/" stays.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return WithoutFinalSeparator(home);
    }
    // The user database is asked only when HOME is unset or relative; the root folder is the last
    // resort.
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? WithoutFinalSeparator(user->pw_dir) : "/";
}

// An XDG base folder: the variable when it holds an absolute path, else its default under HOME.
std::string BaseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return WithoutFinalSeparator(value);
    }
    return HomeFolder() + "/" + underHome;
}

// A user folder of "user-dirs.dirs" (XDG_DOCUMENTS_DIR="$HOME/Documents"), or HOME when it names none.
std::string UserFolder(const std::string& key) {
    std::ifstream file(BaseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    std::string folder;
    // The whole file is read, so the last usable line for a key wins. A file that cannot be opened
    // yields no lines, which leads to the home folder.
    while (std::getline(file, line)) {
        const std::string prefix = key + "=\"";
        // The size test makes sure the closing quote is not the opening one, which already ends
        // the prefix.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') {
            continue;
        }
        const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // "$HOME" counts only as a whole path part. With home "/home/me", "$HOME/Pictures" becomes
        // "/home/me/Pictures", while "$HOMES/x" and relative paths are skipped.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            folder = HomeFolder() + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            folder = value;
        }
    }
    return folder.empty() ? HomeFolder() : WithoutFinalSeparator(folder);
}

// "" for a code that has no folder here.
std::string FolderOf(int32_t code) {
    switch (code) {
        case eSpecialFolder_APPDATA:
            return BaseFolder("XDG_CONFIG_HOME", ".config");
        case eSpecialFolder_LOCAL_APPDATA:
            return BaseFolder("XDG_DATA_HOME", ".local/share");
        case eSpecialFolder_INTERNET_CACHE:
            return BaseFolder("XDG_CACHE_HOME", ".cache");
        case eSpecialFolder_PERSONAL:
            return UserFolder("XDG_DOCUMENTS_DIR");
        case eSpecialFolder_MYPICTURES:
            return UserFolder("XDG_PICTURES_DIR");
        case eSpecialFolder_COMMON_APPDATA:
            return "/var/lib";
        case eSpecialFolder_PROGRAM_FILES:
            return "/usr/local";
        default:
            return "";
    }
}

// Creates every missing level of `folder` with mode 0700.
bool CreateFolder(const std::string& folder) {
    // The search starts at 1 to pass over the leading separator. "/a/b/c" is made as "/a", "/a/b",
    // then "/a/b/c"; levels that exist are accepted and keep their mode.
    for (size_t position = folder.find('/', 1);; position = folder.find('/', position + 1)) {
        const std::string level = position == std::string::npos ? folder : folder.substr(0, position);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (position == std::string::npos) {
            break;
        }
    }
    std::error_code ignored;
    // EEXIST is also reported for a plain file of that name, so the final level must prove to be a
    // folder.
    return std::filesystem::is_directory(folder, ignored);
}

}  // namespace

bool COSUtils::GetSpecialFolderPath(int32_t anCLSID, std::string& asPath) {
    // A negative code has its high bits set and could seem to carry the flag, so it is looked up
    // unchanged.
    const bool create = anCLSID >= 0 && (anCLSID & eSpecialFolder_FLAG_CREATE) != 0;
    const std::string folder = FolderOf(create ? anCLSID - eSpecialFolder_FLAG_CREATE : anCLSID);
    if (folder.empty()) {
        // On failure asPath holds a message, so callers must test the result before using it as a
        // path.
        asPath = "Folder Not Valid on this OS";
        return false;
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored) && !(create && CreateFolder(folder))) {
        asPath = "Folder Does Not Exist";
        return false;
    }
    asPath = folder;
    return true;
}

}  // namespace vxUtilities21
