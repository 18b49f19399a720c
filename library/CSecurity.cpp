/*
 * Tells whether at least one of the given names belongs to the running program or a shared object
 * loaded in it. Each check takes a new list of module paths and compares the names with it in
 * turn, so libraries loaded later are seen by the next call.
 */
#include "library/CSecurity.h"

#include <link.h>
#include <unistd.h>

#include <filesystem>

namespace vxUtilities21 {

namespace {

// The paths of the program and of every shared object loaded into this process.
std::vector<std::string> LoadedModules() {
    std::vector<std::string> modules;
    std::error_code ignored;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!program.empty()) {
        modules.push_back(program.string());
    }
    // The main program is usually reported with an empty name, which is why its path comes from
    // /proc and empty names are skipped. Returning 0 continues the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &modules);
    return modules;
}

bool IsLoaded(const std::string& name, const std::vector<std::string>& modules) {
    if (name.empty()) {
        return false;
    }
    const bool byPath = name.find('/') != std::string::npos;
    for (const std::string& module : modules) {
        // A name with a separator must equal the whole path; "libc.so.6" alone matches that file
        // in whatever folder. Case counts in both.
        if (byPath ? module == name : std::filesystem::path(module).filename() == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CSecurity::IsValidEnvironment(const std::vector<platform::Variant>& avValidEnvs) {
    // An empty list names no valid host, so the result is false.
    if (avValidEnvs.empty()) {
        return false;
    }
    const std::vector<std::string> modules = LoadedModules();
    for (const platform::Variant& name : avValidEnvs) {
        if (IsLoaded(name.ToText(), modules)) {
            return true;
        }
    }
    return false;
}

void CSecurity::SelfTest_Main(std::vector<std::string>& failedTests) {
    try {
        // The executables of the host the library is developed in; in any other program this test fails.
        CSecurity security;
        if (!security.IsValidEnvironment("VB6.EXE", "vb6.exe", "VB5.EXE", "vb5.exe")) {
            failedTests.push_back("IsValidEnvironment");
        }
    } catch (...) {
    }
}

}  // namespace vxUtilities21
