/*
 * Runs the common dialog for a requested mode and hands back the chosen path, title, extension and
 * filter index. ShowFileDialog fills the dialog's properties, shows it and reads the results from
 * those same properties. SetFileDialog has to come first, otherwise the call fails like any other
 * error. The scripted dialog records what it was shown with, then plays its next answer.
 */
#include "engine/MLibFile.h"

#include <exception>

#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace {

constexpr int ObjectNotSet = 91;

FileDialogControl* FileDialog = nullptr;

struct ModeInfo {
    const char* title;
    int32_t flags;
    bool save;
};

// Modes count from 1 and the table from 0, so mode 3 picks modes[2], "Save As", while 0 or 6 gives
// nullptr.
const ModeInfo* FindMode(int32_t mode) {
    using namespace FileDialogFlags;
    static const ModeInfo modes[] = {
        {"Open", HideReadOnly | NoChangeDir, false},       {"Save", OverwritePrompt | HideReadOnly, true},
        {"Save As", OverwritePrompt | HideReadOnly, true}, {"Import", HideReadOnly | NoChangeDir, false},
        {"Export", OverwritePrompt | HideReadOnly, true},
    };
    return mode >= 1 && mode <= 5 ? &modes[mode - 1] : nullptr;
}

// Only the last dot counts: "run.12.ctr" gives "ctr", while "map" and "map." both give an empty
// text.
std::string TextAfterLastDot(const std::string& title) {
    const size_t dot = title.rfind('.');
    return dot == std::string::npos ? "" : title.substr(dot + 1);
}

}  // namespace

void SetFileDialog(FileDialogControl* dialog) {
    FileDialog = dialog;
}

bool ShowFileDialog(int32_t mode, const std::string& filter, const std::string& initialFolder,
                    std::string& fileName, std::string& fileTitle, std::string& extension, bool quiet,
                    int32_t& filterIndex) {
    // The program keeps no file open between calls (every stream opens and closes its file in one call),
    // so there is nothing to close before the dialog shows.
    std::string description;
    try {
        if (FileDialog == nullptr) {
            throw platform::Error(ObjectNotSet, "MLibFile.ShowFileDialog",
                                  "Object variable or With block variable not set");
        }
        FileDialogControl& dialog = *FileDialog;
        // Makes a cancel throw. Without it the show call could return with the preset FileName
        // still in place, which would pass for a choice.
        dialog.CancelError = true;
        dialog.InitDir = initialFolder;
        dialog.Filter = filter;
        dialog.FileName = fileName;
        const ModeInfo* info = FindMode(mode);
        if (info == nullptr) {
            throw platform::Error(0, "MLibFile.ShowFileDialog", "");
        }
        dialog.DialogTitle = info->title;
        dialog.Flags = info->flags;
        if (info->save) {
            dialog.ShowSave();
        } else {
            dialog.ShowOpen();
        }
        fileName = dialog.FileName;
        fileTitle = dialog.FileTitle;
        filterIndex = dialog.FilterIndex;
        extension = TextAfterLastDot(fileTitle);
        return !fileName.empty();
    } catch (const platform::Error& error) {
        if (error.number == CancelErrorNumber) {
            return false;
        }
        description = error.description;
    } catch (const std::exception& error) {
        description = error.what();
    }
    if (!quiet) {
        platform::MsgBox("There was an error getting the file name.\r\n\r\nError was: " + description,
                         platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
    }
    return false;
}

void ScriptedFileDialog::Show(bool save) {
    // Recorded before an answer is applied, so FileName here is the preset one and cancelled shows
    // are kept too.
    shown.push_back(Shown{save, CancelError, InitDir, Filter, FileName, DialogTitle, Flags});
    if (answers.empty() || answers.front().cancel) {
        if (!answers.empty()) {
            answers.pop_front();
        }
        if (CancelError) {
            throw platform::Error(CancelErrorNumber, "CommonDialog", CancelErrorDescription);
        }
        return;
    }
    // Copied because pop_front destroys the front element.
    const Answer answer = answers.front();
    answers.pop_front();
    FileName = answer.path;
    // Either separator ends the folder, so "/maps/a.ctr" gives the title "a.ctr".
    const size_t slash = answer.path.find_last_of("/\\");
    FileTitle = slash == std::string::npos ? answer.path : answer.path.substr(slash + 1);
    FilterIndex = answer.filterIndex;
}
