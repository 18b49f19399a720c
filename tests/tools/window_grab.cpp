// Saves a picture of the whole main window, toolbar and status bar included, with a dataset open and the
// mouse over the plot so that the cross-hair and the cursor read-out show; for the README.
//   window_grab DATASET PLOT_TYPE OUT.png WIDTH HEIGHT X Y
// X and Y place the mouse as fractions of the plot picture's width and height (0 to 1, from the top left).
//   window_grab --about OUT.png
// saves the about box instead.

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <exception>
#include <iostream>
#include <string>

#include "engine/MainWindowLink.h"
#include "tests/tools/GrabSupport.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

namespace {

// The main window with the dataset open and the mouse over its plot.
int GrabWindow(char** argv) {
    frmContour window;
    InstallMainWindow(&window);
    grab::OpenDataset(window, argv[1], grab::WindowSize{std::stoi(argv[4]), std::stoi(argv[5])}, true);
    QWidget* picture = window.picPlot();
    const QPointF at(std::stod(argv[6]) * picture->width(), std::stod(argv[7]) * picture->height());
    QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QApplication::processEvents();
    const int result = grab::SavePng(window.grab(), argv[3]);
    InstallMainWindow(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const bool about = argc == 3 && std::string(argv[1]) == "--about";
    if (argc != 8 && !about) {
        std::cerr << "usage: window_grab DATASET PLOT_TYPE OUT.png WIDTH HEIGHT X Y\n"
                     "       window_grab --about OUT.png\n";
        return 2;
    }
    const grab::TemporarySettings settings("window-grab");
    if (!settings.Made()) {
        return 1;
    }

    int result = 1;
    if (!about) {
        // The window starts with the plot type and draws it when the dataset opens.
        try {
            grab::StorePlotType(std::stoi(argv[2]));
        } catch (const std::exception& error) {
            std::cerr << "window_grab: the plot type could not be stored: " << error.what() << "\n";
            return 1;
        }
    }
    {
        QApplication application(argc, argv);
        if (about) {
            frmAbout box;
            box.Load(0, nullptr, true);
            QApplication::processEvents();
            result = grab::SavePng(box.grab(), argv[2]);
        } else {
            result = GrabWindow(argv);
        }
    }
    return result;
}
