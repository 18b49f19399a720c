// The main of every test program: the tests run in a temporary HOME whose XDG folders are its own, so
// nothing a test writes reaches the real home folder, and widgets are drawn off screen when there is no
// display.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {
std::filesystem::path homeFolder;
}

const std::filesystem::path& TestHome() { return homeFolder; }

std::filesystem::path FreshTestFolder(const std::string& name) {
    static int counter = 0;
    const auto folder = homeFolder / "work" / (name + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rarovaz-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    homeFolder = pattern;
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (homeFolder / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (homeFolder / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (homeFolder / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (homeFolder / ".local/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(homeFolder, ignored);
    return result;
}
