#include "workbench/SERVICES.h"

#include <memory>
#include <string>

#include "engine/GLOBALS.h"
#include "library/Enumerations.h"
#include "library/Main.h"
#include "workbench/MMain.h"

namespace {

// The library object of the run: the process's one Main, created on first use.
vxUtilities21::Main& Library() {
    static const std::shared_ptr<vxUtilities21::Main> library = vxUtilities21::Main::Global();
    return *library;
}

}  // namespace

void CreateUserFolders() {
    vxUtilities21::Main& library = Library();
    std::string applicationData;
    std::string base;
    // With the create flag: on a fresh account the XDG configuration folder may not exist yet, and the
    // program's folder is no place for a user's files.
    if (library.LibOSUtils()->GetSpecialFolderPath(
            vxUtilities21::eSpecialFolder_APPDATA + vxUtilities21::eSpecialFolder_FLAG_CREATE,
            applicationData)) {
        base = applicationData + "/Corvell/Quillfen/";
    } else {
        base = ProgramFolder();
        if (base.empty() || base.back() != '/') {
            base += '/';
        }
    }
    Settings.SettingsFolder = base + "Settings/";
    Settings.DiagnosticsFolder = base + "Diagnostics/";
    library.LibFile()->DirMakeNested(Settings.SettingsFolder);
    library.LibFile()->DirMakeNested(Settings.DiagnosticsFolder);
}
