#pragma once

// What the engine asks of the main window: progress texts in a status panel, the menus reset after a
// dataset was processed, the plot picture that a new mesh is drawn on, and the extend dialog's three texts.
// The workbench installs its window; without one (tests, tools) the calls do nothing and the picture is
// absent.

#include <string>
#include <utility>
#include <vector>

namespace platform {
class DrawingSurface;
}

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    virtual void SetStatusText(const std::string& panelKey, const std::string& text) = 0;
    virtual void ResetMenus() = 0;
    // The plot picture, or nullptr when there is none to draw on.
    virtual platform::DrawingSurface* PlotPicture() = 0;
    // The extend dialog's maximum FRH, maximum RRH and step boxes, as typed.
    virtual std::string ExtendText(int box) = 0;
};

// The installed window, or one that does nothing.
MainWindowLink& MainWindow();
void InstallMainWindow(MainWindowLink* window);

// For tests: keeps every status text and counts the menu resets.
class RecordingMainWindow : public MainWindowLink {
public:
    void SetStatusText(const std::string& panelKey, const std::string& text) override {
        statusTexts.emplace_back(panelKey, text);
    }
    void ResetMenus() override { ++menuResets; }
    platform::DrawingSurface* PlotPicture() override { return picture; }
    std::string ExtendText(int box) override { return box >= 0 && box < 3 ? extendTexts[box] : ""; }

    std::vector<std::pair<std::string, std::string>> statusTexts;
    int menuResets = 0;
    platform::DrawingSurface* picture = nullptr;
    std::string extendTexts[3];
};
