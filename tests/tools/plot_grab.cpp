// Draws one plot of a dataset in the main window, off screen, and saves the plot picture as a PNG: the
// README's pictures are made with it.
//
//   plot_grab [--slice FILE.rht] DATASET PLOT_TYPE OUT.png [WIDTH HEIGHT]
//
// --slice imports the ride-height slice through the Import Slice command before the dataset is opened.
//
// It starts with the program's default settings (a temporary settings folder), whatever the user's are, but
// for the plot type, which it stores there as the one the window starts with. The window then starts, shows
// and opens the dataset as the program does, so the plot is drawn once, by the open, and the run takes as
// long as opening the file in the program.

#include <QApplication>
#include <QImage>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "tests/tools/GrabSupport.h"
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
    const grab::TemporarySettings settings("plot-grab");
    if (!settings.Made()) {
        return 1;
    }

    const int plotType = std::stoi(argv[2]);
    try {
        grab::StorePlotType(plotType);
    } catch (const std::exception& error) {
        std::cerr << "plot_grab: the plot type could not be stored: " << error.what() << "\n";
        return 1;
    }

    int result = 1;
    {
        QApplication application(argc, argv);
        frmContour window;
        InstallMainWindow(&window);
        std::optional<grab::WindowSize> size;
        if (argc == 6) {
            size = grab::WindowSize{std::stoi(argv[4]), std::stoi(argv[5])};
        }
        grab::StartWindow(window, size);
        if (!slicePath.empty()) {
            ScriptedFileDialog chooser;
            chooser.answers.push_back({false, slicePath, 1});
            SetFileDialog(&chooser);
            window.mnuImport_Click();
            SetFileDialog(&window.cdgCommonDialog());
        }
        grab::OpenFile(window, argv[1]);
        result = grab::SavePng(window.PlotImage(), argv[3]);
        InstallMainWindow(nullptr);
    }
    return result;
}
