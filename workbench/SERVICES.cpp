#include "workbench/SERVICES.h"

#include <QApplication>
#include <QClipboard>
#include <exception>
#include <memory>
#include <string>

#include "engine/GLOBALS.h"
#include "library/Enumerations.h"
#include "library/Main.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/MMain.h"

namespace {

// The library object of the run: the process's one Main, created on first use.
vxUtilities21::Main& Library() {
    static const std::shared_ptr<vxUtilities21::Main> library = vxUtilities21::Main::Global();
    return *library;
}

constexpr const char* PasteQuestion =
    "This will paste data from the Windows Clipboard into the grid. Any current data will be "
    "overwritten.\r\rContinue?";

QClipboard& Clipboard() {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError, "SERVICES");
    }
    return *clipboard;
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

void SelectAllText(QLineEdit& box) {
    box.setSelection(0, static_cast<int>(box.text().size()));
}

void CopyGridToClipboard(GridControl& grid) {
    try {
        grid.Model().SelectAllData();
        grid.ShowCurrent();
        QClipboard& clipboard = Clipboard();
        clipboard.clear();
        clipboard.setText(platform::DisplayText(grid.Model().Clip()));
    } catch (const std::exception& error) {
        platform::MsgBox("Failed to copy grid contents. Error was " + platform::ErrorDescription(error),
                         platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
    }
}

bool PasteGridFromClipboard(GridControl& grid) {
    try {
        const platform::MessageAnswer answer = platform::MsgBox(
            PasteQuestion, platform::MessageButtons::YesNo, platform::MessageIcon::Exclamation);
        if (answer == platform::MessageAnswer::No) {
            return false;
        }
        GridModel& model = grid.Model();
        model.SelectAllData();
        // Rows split at CR LF, CR or LF alike, so no line feed is left at the start of a cell.
        model.SetClip(Clipboard().text().toStdString());
        model.SetCurrent(model.FixedRows(), model.FixedCols());
        grid.ShowModel();
        return true;
    } catch (const std::exception& error) {
        grid.ShowModel();
        platform::MsgBox("Failed to paste grid contents. Error was " + platform::ErrorDescription(error),
                         platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
        return false;
    }
}
