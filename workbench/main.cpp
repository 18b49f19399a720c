#include <QApplication>

#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(frmContour::ApplicationTitle);

    platform::QtUserInterface userInterface(frmContour::ApplicationTitle);
    platform::InstallUserInterface(&userInterface);

    Settings.VersionText =
        std::to_string(RAROVAZ_VERSION_MAJOR) + "." + std::to_string(RAROVAZ_VERSION_MINOR);
    frmContour window;
    InstallMainWindow(&window);
    SetFileDialog(&window.cdgCommonDialog());
    window.show();
    const int result = QApplication::exec();
    SetFileDialog(nullptr);
    InstallMainWindow(nullptr);
    platform::InstallUserInterface(nullptr);
    return result;
}
