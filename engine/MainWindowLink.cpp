/*
 * Keeps one unowned window pointer for the engine; while it is null, MainWindow returns a shared
 * do-nothing object, so callers need no null check.
 */
#include "engine/MainWindowLink.h"

namespace {
class NoWindow : public MainWindowLink {
public:
    void SetStatusText(const std::string&, const std::string&) override {}
    void ResetMenus() override {}
    platform::DrawingSurface* PlotPicture() override { return nullptr; }
    std::string ExtendText(int) override { return ""; }
};

MainWindowLink* installed = nullptr;
}  // namespace

MainWindowLink& MainWindow() {
    static NoWindow none;
    return installed != nullptr ? *installed : none;
}

void InstallMainWindow(MainWindowLink* window) { installed = window; }
