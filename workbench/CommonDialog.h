#pragma once

#include <QStringList>
#include <QWidget>
#include <string>

#include "engine/MLibFile.h"

// The main window's common dialog: the file chooser's dialog control on the desktop's file dialog.
class CommonDialog : public FileDialogControl {
  public:
    explicit CommonDialog(QWidget* owner) : owner_(owner) {}

    void ShowOpen() override { Show(false); }
    void ShowSave() override { Show(true); }

  private:
    void Show(bool save);
    QWidget* owner_;
};

// The file dialog's name filters of a filter text: "Dataset files (*.ctr)|*.ctr|All (*.*)|*.*" gives
// "Dataset files (*.ctr)" and "All (*.*)". The patterns of each pair (";" between them) are what the
// dialog filters by, whatever the description's parentheses say. A description without its pattern is
// skipped.
QStringList NameFilters(const std::string& filter);
