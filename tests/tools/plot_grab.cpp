// Draws one plot of a dataset in the main window, off screen, and saves the plot picture as a PNG: the
// README's pictures are made with it.
//
//   plot_grab [--slice FILE.rht] DATASET PLOT_TYPE OUT.png [WIDTH HEIGHT]
//
// --slice imports the ride-height slice through the Import Slice command before the plot is drawn.
//
// It starts with the program's default settings (a temporary settings folder), whatever the user's are.

#include <QApplication>
#include <QImage>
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

    int result = 1;
    {
        QApplication application(argc, argv);
        frmContour window;
        InstallMainWindow(&window);
        std::optional<grab::WindowSize> size;
        if (argc == 6) {
            size = grab::WindowSize{std::stoi(argv[4]), std::stoi(argv[5])};
        }
        grab::OpenDataset(window, argv[1], size);
        if (!slicePath.empty()) {
            ScriptedFileDialog chooser;
            chooser.answers.push_back({false, slicePath, 1});
            SetFileDialog(&chooser);
            window.mnuImport_Click();
            SetFileDialog(&window.cdgCommonDialog());
        }
        grab::ShowPlotType(window, std::stoi(argv[2]));
        result = grab::SavePng(window.PlotImage(), argv[3]);
        InstallMainWindow(nullptr);
    }
    return result;
}
