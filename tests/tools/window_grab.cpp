// Saves a picture of the whole main window, toolbar and status bar included, with a dataset open and the
// mouse over the plot so that the cross-hair and the cursor read-out show; for the README.
//   window_grab DATASET PLOT_TYPE OUT.png WIDTH HEIGHT X Y
// X and Y place the mouse as fractions of the plot picture's width and height (0 to 1, from the top left).
//   window_grab --about OUT.png
// saves the about box instead.

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

namespace {

// The main window with the dataset open and the mouse over its plot.
int GrabWindow(char** argv) {
    frmContour window;
    InstallMainWindow(&window);
    window.Form_Load();
    if (window.AboutBox() != nullptr) {
        window.AboutBox()->Unload();
    }
    window.resize(std::stoi(argv[4]), std::stoi(argv[5]));
    window.show();
    QApplication::processEvents();
    window.FileOpen(argv[1]);
    Settings.PlotSettings.CurrentPlotType = std::stoi(argv[2]);
    window.ApplyCurrentPlotType();
    QApplication::processEvents();
    QWidget* picture = window.picPlot();
    const QPointF at(std::stod(argv[6]) * picture->width(), std::stod(argv[7]) * picture->height());
    QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromStdString(argv[3]), "PNG");
    InstallMainWindow(nullptr);
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool about = argc == 3 && std::string(argv[1]) == "--about";
    if (argc != 8 && !about) {
        std::cerr << "usage: window_grab DATASET PLOT_TYPE OUT.png WIDTH HEIGHT X Y\n"
                     "       window_grab --about OUT.png\n";
        return 2;
    }
    std::string settingsFolder = (std::filesystem::temp_directory_path() / "window-grab-XXXXXX").string();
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
        if (about) {
            frmAbout box;
            box.Load(0, nullptr, true);
            QApplication::processEvents();
            result = box.grab().save(QString::fromStdString(argv[2]), "PNG") ? 0 : 1;
        } else {
            result = GrabWindow(argv);
        }
    }
    std::filesystem::remove_all(settingsFolder);
    return result;
}
