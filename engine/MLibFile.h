#pragma once

// The file chooser: every file name the user picks comes through ShowFileDialog, which drives the one
// common dialog handed over at start-up. The dialog is an interface so that the workbench can put a desktop
// file dialog behind it and tests a scripted one.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The common dialog control as the chooser drives it: its properties, then a show call that returns when the
// user closes the dialog, having set FileName (full path), FileTitle (name without folder) and FilterIndex.
class FileDialogControl {
  public:
    virtual ~FileDialogControl() = default;
    // With CancelError set, a cancelled dialog raises CancelErrorNumber and changes no property.
    virtual void ShowOpen() = 0;
    virtual void ShowSave() = 0;

    bool CancelError = false;
    std::string InitDir;
    std::string Filter;  // pairs of description and pattern, all separated by "|"
    std::string FileName;
    std::string DialogTitle;
    int32_t Flags = 0;
    std::string FileTitle;
    int32_t FilterIndex = 0;  // from 1
};

constexpr int CancelErrorNumber = 32755;
constexpr const char* CancelErrorDescription = "Cancel was selected.";

namespace FileDialogFlags {
constexpr int32_t OverwritePrompt = 2;
constexpr int32_t HideReadOnly = 4;
constexpr int32_t NoChangeDir = 8;
}  // namespace FileDialogFlags

enum FileDialogMode : int32_t {
    FileDialogOpen = 1,
    FileDialogSave = 2,
    FileDialogSaveAs = 3,
    FileDialogImport = 4,
    FileDialogExport = 5,
};

// The dialog every later ShowFileDialog uses (the pointer is kept, not owned); nullptr forgets it.
void SetFileDialog(FileDialogControl* dialog);

// Shows the dialog of `mode` and returns true when a file name was chosen, with `fileName` the full path,
// `fileTitle` the name without folder, `extension` the title's text after its last "." and `filterIndex` the
// filter picked. A cancel returns false silently; any other failure shows a message unless `quiet`. After a
// cancel or failure the outputs keep the values they had.
bool ShowFileDialog(int32_t mode, const std::string& filter, const std::string& initialFolder,
                    std::string& fileName, std::string& fileTitle, std::string& extension, bool quiet,
                    int32_t& filterIndex);

// For tests: answers each show from a script and keeps the properties it was shown with.
class ScriptedFileDialog : public FileDialogControl {
  public:
    struct Answer {
        bool cancel = false;
        std::string path;  // the chosen full path
        int32_t filterIndex = 1;
    };
    struct Shown {
        bool save;
        bool cancelError;
        std::string initDir;
        std::string filter;
        std::string fileName;
        std::string dialogTitle;
        int32_t flags;
    };

    void ShowOpen() override { Show(false); }
    void ShowSave() override { Show(true); }

    std::deque<Answer> answers;  // an empty script cancels
    std::vector<Shown> shown;

  private:
    void Show(bool save);
};
