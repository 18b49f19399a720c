/*
 * Starts the application, connects the main window and user interface to the engine and platform
 * code, and runs the event loop. The QApplication comes first because pixmaps and widgets need it,
 * and both links are installed before Form_Load runs.
 */
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/Emblem.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(frmContour::ApplicationTitle);
    // The about box's emblem is the windows' icon; the desktop entry of the install is named after it.
    QIcon icon;
    for (const int pixels : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(EmblemImage(pixels)));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName("quillfen");

    platform::QtUserInterface userInterface(frmContour::ApplicationTitle);
    platform::InstallUserInterface(&userInterface);

    frmContour window;
    InstallMainWindow(&window);
    window.SetExtendedFileWriter([](const std::string& path) { return EXTEND::WriteExtendedFile(path); });
    window.Form_Load();
    window.show();
    const int result = QApplication::exec();
    // The installed pointers refer to locals of main, so they are cleared before those objects are
    // destroyed on return.
    SetFileDialog(nullptr);
    InstallMainWindow(nullptr);
    platform::InstallUserInterface(nullptr);
    return result;
}
