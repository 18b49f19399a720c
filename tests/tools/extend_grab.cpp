// Extends a dataset in the main window, off screen, through the extend dialog, with the mesh shown (ticked in
// the options dialog), and saves the total downforce plot as a PNG: the README's picture of an extended
// dataset is made with it.
//
//   extend_grab DATASET MAXFRH MAXRRH STEP OUT.png [WIDTH HEIGHT]
//
// It starts with the program's default settings (a temporary settings folder), whatever the user's are.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <iostream>
#include <optional>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "tests/tools/GrabSupport.h"
#include "workbench/ModalDialog.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    if (argc != 6 && argc != 8) {
        std::cerr << "usage: extend_grab DATASET MAXFRH MAXRRH STEP OUT.png [WIDTH HEIGHT]\n";
        return 2;
    }
    const grab::TemporarySettings settings("extend-grab");
    if (!settings.Made()) {
        return 1;
    }

    int result = 1;
    {
        QApplication application(argc, argv);
        frmContour window;
        InstallMainWindow(&window);
        std::optional<grab::WindowSize> size;
        if (argc == 8) {
            size = grab::WindowSize{std::stoi(argv[6]), std::stoi(argv[7])};
        }
        grab::OpenDataset(window, argv[1], size);

        // The dialogs as a user fills them in: the mesh ticked, then the grid's extent and step.
        SetModalRunner([&](QDialog& dialog) {
            if (dialog.objectName() == "frmOptions") {
                dialog.findChild<QCheckBox*>("chkMap")->setChecked(true);
            } else {
                const char* boxes[] = {"txtFrh", "txtRrh", "txtRhstep"};
                for (int box = 0; box < 3; ++box) {
                    dialog.findChild<QLineEdit*>(boxes[box])->setText(argv[2 + box]);
                }
            }
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
        window.Item("mnuTOptions")->trigger();
        window.Item("mnuExtendMap")->trigger();
        SetModalRunner(nullptr);

        grab::ShowPlotType(window, 1);
        if (DataSets(CurrentDataset).Extended) {
            result = grab::SavePng(window.PlotImage(), argv[5]);
        } else {
            std::cerr << "extend_grab: the dataset was not extended\n";
        }
        InstallMainWindow(nullptr);
    }
    return result;
}
