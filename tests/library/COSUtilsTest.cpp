/*
 * Steers folder lookups through environment variables and checks the path or status text that
 * comes back, then checks which modules are reported as loaded in the running process. The
 * environment belongs to the whole process, so a ScopedEnvironment guard has to live until the
 * lookups that depend on it are done. Its target is mostly a folder made by FreshTestFolder, so
 * results do not depend on the user's own settings. Failed lookups return their reason in the same
 * string that otherwise receives the path.
 */
#include "library/COSUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestSupport.h"
#include "library/CSecurity.h"
#include "library/Enumerations.h"

using namespace vxUtilities21;

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnvironment {
  public:
    // Keeps the name pointer without copying it, so the name must outlive the guard; string
    // literals do.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) {
            // Copied before setenv runs, because the text getenv points to may change or vanish
            // once the variable is set again.
            old_ = old;
            hadOld_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            // A variable that was unset must be removed again; setting it to an empty text would
            // leave it defined.
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one that held an empty text; old_ is empty in both
    // cases.
    bool hadOld_ = false;
};

}  // namespace

TEST(COSUtils, ApplicationDataIsTheConfigFolderWithoutFinalSeparator) {
    const auto folder = FreshTestFolder("config");
    // The slash is added so that the test can see it removed from the result.
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.string() + "/");
    COSUtils os;
    std::string path = "ignored on entry";
    ASSERT_TRUE(os.GetSpecialFolderPath(eSpecialFolder_APPDATA, path));
    EXPECT_EQ(path, folder.string());
    EXPECT_NE(path.back(), '/');
}

TEST(COSUtils, FolderCodesMapOntoTheDesktopFolders) {
    const auto home = FreshTestFolder("home");
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "Dokumente");
    WriteBytes(home / ".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    ScopedEnvironment homeVariable("HOME", home.string());
    ScopedEnvironment config("XDG_CONFIG_HOME", (home / ".config").string());
    // A relative path in this variable is passed over, so the expected folder is the default
    // .local/share below HOME.
    ScopedEnvironment data("XDG_DATA_HOME", "relative/is/ignored");
    // Has to exist before the lookup: without the create flag a missing folder is an error.
    std::filesystem::create_directories(home / ".local/share");

    // user-dirs.dirs names a documents folder but no pictures folder, so the first code follows
    // the entry and the second falls back to the home folder. The last two are fixed system paths
    // that none of the variables affect.
    const struct {
        int32_t code;
        std::string expected;
    } cases[] = {
        {eSpecialFolder_PERSONAL, (home / "Dokumente").string()},
        {eSpecialFolder_MYPICTURES, home.string()},
        {eSpecialFolder_LOCAL_APPDATA, (home / ".local/share").string()},
        {eSpecialFolder_COMMON_APPDATA, "/var/lib"},
        {eSpecialFolder_PROGRAM_FILES, "/usr/local"},
    };
    COSUtils os;
    for (const auto& c : cases) {
        std::string path;
        EXPECT_TRUE(os.GetSpecialFolderPath(c.code, path)) << c.code;
        EXPECT_EQ(path, c.expected) << c.code;
    }
}

TEST(COSUtils, UnknownCodesAndMissingFoldersGiveTheirStatusTexts) {
    COSUtils os;
    // The create flag on its own carries no folder code, so it is refused like the unknown
    // numbers.
    for (const int32_t code : {999, -1, 0, int32_t{eSpecialFolder_WINDOWS}, int32_t{eSpecialFolder_SYSTEM},
                               int32_t{eSpecialFolder_COOKIES}, int32_t{eSpecialFolder_FLAG_CREATE}}) {
        std::string path;
        EXPECT_FALSE(os.GetSpecialFolderPath(code, path)) << code;
        EXPECT_EQ(path, "Folder Not Valid on this OS") << code;
    }

    const auto folder = FreshTestFolder("cache");
    ScopedEnvironment cache("XDG_CACHE_HOME", (folder / "not yet" / "there").string());
    std::string path;
    EXPECT_FALSE(os.GetSpecialFolderPath(eSpecialFolder_INTERNET_CACHE, path));
    EXPECT_EQ(path, "Folder Does Not Exist");
    // A lookup without the flag must not create even the first of the two missing levels.
    EXPECT_FALSE(std::filesystem::exists(folder / "not yet"));

    // Adding works like a bitwise or here, because the flag's bit is not part of the folder code:
    // 32 + 32768 = 32800.
    ASSERT_TRUE(os.GetSpecialFolderPath(eSpecialFolder_INTERNET_CACHE + eSpecialFolder_FLAG_CREATE, path));
    EXPECT_EQ(path, (folder / "not yet" / "there").string());
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: full access for
    // the owner, none for others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(CSecurity, FindsModulesLoadedInThisProcess) {
    CSecurity security;
    EXPECT_FALSE(security.IsValidEnvironment(std::vector<platform::Variant>{}));
    EXPECT_FALSE(security.IsValidEnvironment("no-such-module.so", ""));
    EXPECT_TRUE(security.IsValidEnvironment("library_tests"));
    // One loaded module among the names is enough; the first name matches nothing.
    EXPECT_TRUE(security.IsValidEnvironment("nothing", "libvxUtilities21.so.21"));
    // The link resolves to the full path of the running program, so a path is accepted as well as
    // a bare file name.
    EXPECT_TRUE(security.IsValidEnvironment(std::filesystem::read_symlink("/proc/self/exe").string()));
}

TEST(CSecurity, SelfTestFailsOutsideTheDevelopmentHost) {
    CSecurity security;
    std::vector<std::string> failed;
    security.SelfTest_Main(failed);
    // Comparing the whole list also catches a second self-test that starts to fail.
    EXPECT_EQ(failed, std::vector<std::string>{"IsValidEnvironment"});
}
