#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QStringList>
#include <QWidget>
#include <string>

#include "engine/MLibFile.h"

class QFileDialog;

// Icons and type texts of the file dialog's entries from their names alone. The desktop's own provider
// guesses a type from a file's first bytes, and reading a FIFO, a device or a file under /proc can block
// the dialog for good.
class NameOnlyIconProvider : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

  private:
    QMimeDatabase mimeDatabase_;
};

// The main window's common dialog: the file chooser's dialog control on the desktop's file dialog.
class CommonDialog : public FileDialogControl {
  public:
    explicit CommonDialog(QWidget* owner) : owner_(owner) {}

    void ShowOpen() override { Show(false); }
    void ShowSave() override { Show(true); }

    // Sets up `dialog` from the properties as the show calls do, without showing it: it starts in InitDir
    // (or the nearest folder above it that exists) and proposes FileName, which may be empty.
    void Prepare(QFileDialog& dialog, bool save);

  private:
    void Show(bool save);
    QWidget* owner_;
    NameOnlyIconProvider iconProvider_;
};

// The file dialog's name filters of a filter text: "Dataset files (*.ctr)|*.ctr|All (*.*)|*.*" gives
// "Dataset files (*.ctr)" and "All (*.*)". The patterns of each pair (";" between them) are what the
// dialog filters by, whatever the description's parentheses say. A description without its pattern is
// skipped.
QStringList NameFilters(const std::string& filter);
