/*
 * Starts the program by installing a user interface and main window, runs the event loop and
 * returns its exit code.
 */
#include <QApplication>

#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(frmContour::ApplicationTitle);

    // Declared before the window, so it is destroyed after it.
    platform::QtUserInterface userInterface(frmContour::ApplicationTitle);
    platform::InstallUserInterface(&userInterface);

    frmContour window;
    InstallMainWindow(&window);
    window.SetExtendedFileWriter([](const std::string& path) { return EXTEND::WriteExtendedFile(path); });
    window.Form_Load();
    window.show();
    const int result = QApplication::exec();
    // Unhook before returning, since the installed window and user interface are locals that die
    // with main.
    SetFileDialog(nullptr);
    InstallMainWindow(nullptr);
    platform::InstallUserInterface(nullptr);
    return result;
}
