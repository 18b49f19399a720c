#include "workbench/frmContour.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>

#include "engine/GLOBALS.h"
#include "platform/qt/QtUserInterface.h"

namespace {
// Default size 9600 x 7200 twips, at 15 twips a pixel.
constexpr int DefaultWidthPixels = 9600 / 15;
constexpr int DefaultHeightPixels = 7200 / 15;
}  // namespace

frmContour::frmContour(QWidget* parent) : QMainWindow(parent), picPlot_(new QLabel(this)) {
    setObjectName("frmContour");
    picPlot_->setObjectName("picPlot");
    picPlot_->setAutoFillBackground(true);
    picPlot_->setMinimumSize(100, 100);
    setCentralWidget(picPlot_);
    resize(DefaultWidthPixels, DefaultHeightPixels);

    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    QAction* exitAction = fileMenu->addAction(tr("E&xit"));
    exitAction->setObjectName("mnuFExit");
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    statusBar()->setObjectName("staStatus");
    SetTitle("");
}

void frmContour::SetTitle(const std::string& name) {
    const std::string shown = name.empty() ? "Untitled" : name;
    setWindowTitle(platform::DisplayText(std::string(ApplicationTitle) + " " + Settings.VersionText + " - [" +
                                         shown + "]"));
}
