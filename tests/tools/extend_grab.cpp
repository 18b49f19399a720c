// Extends a dataset in the main window, off screen, through the extend dialog, with the mesh shown (ticked in
// the options dialog), and saves the total downforce plot as a PNG: the README's picture of an extended
// dataset is made with it.
//
//   extend_grab DATASET MAXFRH MAXRRH STEP OUT.png [WIDTH HEIGHT]
//
// It starts with the program's default settings (a temporary settings folder), whatever the user's are.

#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "workbench/ModalDialog.h"
#include "workbench/frmContour.h"

int main(int argc, char** argv) {
    if (argc != 6 && argc != 8) {
        std::cerr << "usage: extend_grab DATASET MAXFRH MAXRRH STEP OUT.png [WIDTH HEIGHT]\n";
        return 2;
    }
    std::string settingsFolder = (std::filesystem::temp_directory_path() / "extend-grab-XXXXXX").string();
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
        if (argc == 8) {
            window.resize(std::stoi(argv[6]), std::stoi(argv[7]));
        }
        window.show();
        QApplication::processEvents();
        window.FileOpen(argv[1]);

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

        Settings.PlotSettings.CurrentPlotType = 1;
        window.ApplyCurrentPlotType();
        QApplication::processEvents();
        if (DataSets(CurrentDataset).Extended) {
            result = window.PlotImage().save(QString::fromStdString(argv[5]), "PNG") ? 0 : 1;
        } else {
            std::cerr << "extend_grab: the dataset was not extended\n";
        }
        InstallMainWindow(nullptr);
    }
    std::filesystem::remove_all(settingsFolder);
    return result;
}
