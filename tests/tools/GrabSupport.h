#pragma once

// What the picture-grabbing tools share: a settings folder of their own, the main window started as the
// program starts it with a dataset open, and the picture saved as a PNG.

#include <stdlib.h>

#include <QApplication>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/GLOBALS.h"
#include "platform/SettingsStore.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

namespace grab {

// A temporary settings folder for the run, so that a tool starts with the program's default settings whatever
// the user's are; it also draws off screen when there is no display. Made before the application and removed
// after it.
class TemporarySettings {
  public:
    explicit TemporarySettings(const std::string& tool)
        : folder_((std::filesystem::temp_directory_path() / (tool + "-XXXXXX")).string()) {
        made_ = mkdtemp(folder_.data()) != nullptr;
        if (!made_) {
            return;
        }
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }
    ~TemporarySettings() {
        if (made_) {
            std::filesystem::remove_all(folder_);
        }
    }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    bool Made() const { return made_; }

  private:
    std::string folder_;
    bool made_ = false;
};

struct WindowSize {
    int width;
    int height;
};

// The plot type the window starts with, stored as a user's settings hold it: the window's start-up ticks it
// and opening a dataset draws it, once. Stored after TemporarySettings, before the window loads.
inline void StorePlotType(int plotType) {
    platform::SaveSetting(ApplicationTitle, "PlotSettings", "CurrentPlotType", std::to_string(plotType));
}

// Loads the installed main window as the program starts (its about box closed when `closeAboutBox`),
// sizes it in pixels when `size` is given and shows it, with its events handled as the program's event loop
// handles them.
inline void StartWindow(frmContour& window, std::optional<WindowSize> size, bool closeAboutBox = false) {
    window.Form_Load();
    if (closeAboutBox && window.AboutBox() != nullptr) {
        window.AboutBox()->Unload();
    }
    if (size) {
        window.resize(size->width, size->height);
    }
    window.show();
    QApplication::processEvents();
}

// Opens `dataset` as File > Open does once its dialog has given the path; the window draws it, and the
// picture is shown as the event loop shows it.
inline void OpenFile(frmContour& window, const std::string& dataset) {
    window.FileOpen(dataset);
    QApplication::processEvents();
}

// StartWindow, then OpenFile.
inline void OpenDataset(frmContour& window, const std::string& dataset, std::optional<WindowSize> size,
                        bool closeAboutBox = false) {
    StartWindow(window, size, closeAboutBox);
    OpenFile(window, dataset);
}

// Draws the open dataset as plot `plotType`.
inline void ShowPlotType(frmContour& window, int plotType) {
    Settings.PlotSettings.CurrentPlotType = plotType;
    window.ApplyCurrentPlotType();
    QApplication::processEvents();
}

// The tool's exit code for saving `picture` (a QImage or QPixmap) as a PNG at `path`.
template <class Picture>
int SavePng(const Picture& picture, const std::string& path) {
    return picture.save(QString::fromStdString(path), "PNG") ? 0 : 1;
}

}  // namespace grab
