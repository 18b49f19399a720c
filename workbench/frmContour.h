#pragma once

#include <QLabel>
#include <QMainWindow>
#include <string>

// The main window. It grows its menus, plot picture and status bar panels as the workbench is built; here it
// is the frame that opens with its caption and closes.
class frmContour : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* ApplicationTitle = "Quillfen";

    explicit frmContour(QWidget* parent = nullptr);

    // Caption: application title, version, " - [" name "]"; an empty name shows as "Untitled".
    void SetTitle(const std::string& name);

private:
    QLabel* picPlot_;
};
