#pragma once

#include <QApplication>
#include <filesystem>
#include <memory>

#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/SettingsStore.h"
#include "workbench/MMain.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

// The one application object of the widget tests. It is never destroyed: destroying it among the exit
// handlers, after Qt's own statics are gone, crashes the test program as it ends.
inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "workbench_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The program's store as a first run finds it: no file at all.
inline void RemoveSettingsStore() {
    std::filesystem::remove_all(
        std::filesystem::path(platform::SettingsFilePath(ApplicationTitle)).parent_path());
}

// The shared state as start-up leaves it just before the settings are read: the plot flags and the seven
// default channel colours set, everything else as at program start.
inline void StartUpValuesBeforeSettings() {
    ResetGlobals();
    PlotSettingsInfo& plot = Settings.PlotSettings;
    plot.MapStatus = false;
    plot.NodeStatus = false;
    plot.GridStatus = true;
    plot.NodeValueStatus = false;
    plot.ContourValueStatus = true;
    plot.ThickLines = false;
    plot.AutoScale = false;
    const int32_t defaultColours[] = {0x00FF00, 0xFF00FF, 0xFFFF00, 0x008080, 0x0000FF, 0xFF0000, 0x00FF00};
    for (int n = 1; n <= NumChannels; ++n) {
        Channels(n).DefaultColour = defaultColours[n - 1];
    }
}

// As the program starts the main window: it becomes the engine's window and loads, then shows with the
// test's file dialog in place of the user's.
inline std::unique_ptr<frmContour> StartMainWindow(FileDialogControl& dialog) {
    auto window = std::make_unique<frmContour>();
    InstallMainWindow(window.get());
    window->Form_Load();
    SetFileDialog(&dialog);
    window->show();
    return window;
}

// Closes the start-up splash as the user does, with a double click: the main window takes input again.
inline void CloseSplash(frmContour& window) {
    if (window.AboutBox() != nullptr && window.AboutBox()->IsShowing()) {
        window.AboutBox()->imgMain_DblClick();
    }
}

// Ends what StartMainWindow began: no file dialog, no engine's window, the window gone.
inline void StopMainWindow(std::unique_ptr<frmContour>& window) {
    SetFileDialog(nullptr);
    InstallMainWindow(nullptr);
    window.reset();
}
