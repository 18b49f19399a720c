// Draws one plot of a dataset in the main window, off screen, and saves the plot picture as a PNG: the
// README's pictures are made with it.
//
//   plot_grab [--slice FILE.rht] DATASET PLOT_TYPE OUT.png [WIDTH HEIGHT]
//
// --slice imports the ride-height slice through the Import Slice command before the plot is drawn.
//
// It starts with the program's default settings (a temporary settings folder), whatever the user's are.

#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    std::string slicePath;
    if (argc > 2 && std::string(argv[1]) == "--slice") {
        slicePath = argv[2];
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc != 4 && argc != 6) {
        std::cerr << "usage: plot_grab [--slice FILE.rht] DATASET PLOT_TYPE OUT.png [WIDTH HEIGHT]\n";
        return 2;
    }
    std::string settingsFolder = (std::filesystem::temp_directory_path() / "plot-grab-XXXXXX").string();
    if (mkdtemp(settingsFolder.data()) == nullptr) {
        return 1;
    }
    setenv("XDG_CONFIG_HOME", settingsFolder.c_str(), 1);
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    int result = 1;
    {
        QApplication application(argc, argv);
        frmContour window;
        InstallMainWindow(&window);
        window.Form_Load();
        if (argc == 6) {
            window.resize(std::stoi(argv[4]), std::stoi(argv[5]));
        }
        window.show();
        QApplication::processEvents();
        window.FileOpen(argv[1]);
        if (!slicePath.empty()) {
            ScriptedFileDialog chooser;
            chooser.answers.push_back({false, slicePath, 1});
            SetFileDialog(&chooser);
            window.mnuImport_Click();
            SetFileDialog(&window.cdgCommonDialog());
        }
        Settings.PlotSettings.CurrentPlotType = std::stoi(argv[2]);
        window.ApplyCurrentPlotType();
        QApplication::processEvents();
        result = window.PlotImage().save(QString::fromStdString(argv[3]), "PNG") ? 0 : 1;
        InstallMainWindow(nullptr);
    }
    std::filesystem::remove_all(settingsFolder);
    return result;
}
