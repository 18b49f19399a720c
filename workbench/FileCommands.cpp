// The main window's File menu, start-up and shut-down.

#include <QCloseEvent>
#include <exception>

#include "engine/Data.h"
#include "engine/MLibFile.h"
#include "platform/Error.h"
#include "platform/PathParsing.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"
#include "workbench/CMRUFileList.h"
#include "workbench/MLibGUI.h"
#include "workbench/MMain.h"
#include "workbench/ModalDialog.h"
#include "workbench/PrintChoices.h"
#include "workbench/frmContour.h"
#include "workbench/frmEditData.h"
#include "workbench/frmPrint.h"

namespace {

constexpr const char* OpenFilter = "Rarovaz files (*.ctr; *.dat)|*.ctr;*.dat";
constexpr const char* SaveAsFilter = "Rarovaz files (*.ctr)|*.ctr|Extended files (*.ext)|*.ext";

}  // namespace

// ---- Start-up and shut-down ----

void frmContour::Form_Load() {
    platform::PassOver([this] { RestoreFormPosition(*this, 9600, 7200); });
    platform::PassOver([this] { InitialiseApplication(*this); });
    settingsRead_ = SettingsWereRead();
    // The help file beside the program is looked up when F1 is pressed; the status bar is built with the
    // window.
    platform::PassOver([this] { ResetMenus(); });
    platform::PassOver([this] { SetTitle(""); });
    platform::PassOver([this] { ApplyCurrentPlotType(); });
    platform::PassOver([this] { BuildRecentFiles(); });
    platform::PassOver([this] { ShowSplash(); });
}

void frmContour::Form_Unload(bool& cancel) {
    cancel = true;
    for (int slot = 1; slot <= NumDataSetSlots; ++slot) {
        PromptToAbort(slot, cancel);
        if (cancel) {
            return;
        }
    }
    cancel = false;
    // Released, the recent-files list writes itself; it keeps what it read, so it is written also when the
    // other settings were not read.
    platform::PassOver([this] { mMRU_.reset(); });
    if (!settingsRead_) {
        return;
    }
    platform::PassOver([this] { SaveFormPosition(*this, true); });
    WriteSettings();
}

void frmContour::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    try {
        Form_Unload(cancel);
    } catch (const std::exception& error) {
        // The settings could not be written: say why, and close all the same.
        platform::ExclamationBox(platform::ErrorDescription(error));
        cancel = false;
    }
    if (cancel) {
        event->ignore();
    } else {
        event->accept();
    }
}

// ---- File commands ----

void frmContour::PromptToAbort(int slot, bool& cancel) {
    const DataSet& dataset = DataSets(slot);
    std::string name;
    if (dataset.Modified) {
        // A dataset made with File > New has no title yet, but its changes are worth a question too.
        name = dataset.Title.empty() ? "Untitled" : dataset.Title;
    }
    cancel = false;
    if (!name.empty()) {
        const platform::MessageAnswer answer = platform::MsgBox(
            name + " contains unsaved changes which will be lost if you proceed.\r\rProceed anyway?",
            platform::MessageButtons::YesNo, platform::MessageIcon::Exclamation);
        cancel = answer == platform::MessageAnswer::No;
    }
}

void frmContour::mnuFNew_Click() {
    try {
        bool cancel = false;
        PromptToAbort(CurrentDataset, cancel);
        if (cancel) {
            return;
        }
        ShowDatasetEditor(this, true);
    } catch (const std::exception& error) {
        platform::ExclamationBox("There was an error while creating a blank dataset\r\n\r\nError was " +
                                 platform::ErrorDescription(error));
    }
}

void frmContour::mnuFOpen_Click() {
    try {
        bool cancel = false;
        PromptToAbort(CurrentDataset, cancel);
        if (cancel) {
            return;
        }
        std::string path;
        std::string title;
        std::string extension;
        int32_t filterIndex = 0;
        if (!ShowFileDialog(FileDialogOpen, OpenFilter, Settings.Paths.DataPath, path, title, extension,
                            false, filterIndex)) {
            return;
        }
        FileOpen(path);
        Settings.Paths.DataPath = platform::ParseFileDir(path);
    } catch (const std::exception& error) {
        platform::ExclamationBox("There was an error while processing file\r\rError was " +
                                 platform::ErrorDescription(error));
        platform::Ui().SetPointer(platform::Pointer::Default);
    }
}

void frmContour::FileOpen(const std::string& path) {
    try {
        const std::string extension = platform::ParseFileExt(path);
        const std::string kind = platform::UpperCase(extension);
        if (kind != "CTR" && kind != "DAT") {
            platform::MsgBox("Cannot open file type: " + extension, platform::MessageButtons::Ok,
                             platform::MessageIcon::Information, "Open");
            return;
        }
        {
            platform::HourglassPointer hourglass;
            // Read and processed apart: a file that fails part-way leaves the slot exactly as it was.
            DataSet opened = DataSets(CurrentDataset);
            const bool ok =
                kind == "CTR" ? Data::ReadDataSet(path, opened) : Data::ReadDataSetDAT(path, opened);
            if (!ok) {
                return;
            }
            Data::ProcessDataSet(true, opened);
            opened.Modified = false;
            opened.FilePath = path;
            opened.Title = platform::ParseFileTitle(path);
            DataSets(CurrentDataset) = std::move(opened);
        }
        ResetMenus();
        RecordRecentFile(path);
        updatePlot_(0, false);
    } catch (const std::exception& error) {
        // The menus may have been reset on the half-processed copy.
        platform::PassOver([this] { ResetMenus(); });
        platform::ExclamationBox("There was an error while processing file\r\n\r\nError was " +
                                 platform::ErrorDescription(error));
    }
    platform::Ui().SetPointer(platform::Pointer::Default);
}

void frmContour::mnuFSave_Click() {
    platform::PassOver([this] {
        const std::string path = DataSets(CurrentDataset).FilePath;
        if (path.empty()) {
            mnuFSaveAs_Click();
        } else {
            FileSave(path);
        }
    });
}

void frmContour::mnuFSaveAs_Click() {
    std::string path;
    bool chosen = false;
    platform::PassOver([&] {
        // The slot's title is proposed; it changes only when a file is written.
        path = DataSets(CurrentDataset).Title;
        std::string title;
        std::string extension;
        int32_t filterIndex = 0;
        chosen = ShowFileDialog(FileDialogSave, SaveAsFilter, Settings.Paths.DataPath, path, title, extension,
                                false, filterIndex);
    });
    if (!chosen) {
        return;
    }
    // Only a written file moves the data folder: a folder that refused the file is no place to start every
    // later dialog in.
    bool written = false;
    platform::PassOver([&] { written = FileSave(path); });
    if (written) {
        platform::PassOver([&] { Settings.Paths.DataPath = platform::ParseFileDir(path); });
    }
}

bool frmContour::FileSave(const std::string& path) {
    try {
        DataSet& dataset = DataSets(CurrentDataset);
        if (platform::UpperCase(platform::ParseFileExt(path)) == "EXT") {
            // An export is not the dataset's file: path, title and recent files stay as they are.
            if (!dataset.Extended) {
                platform::ExclamationBox(
                    "This dataset has not been extended so cannot be saved in Extended (*.Ext) format.");
                return false;
            }
            if (!writeExtendedFile_) {
                platform::ExclamationBox("Extended files cannot be written by this version.");
                return false;
            }
            if (!writeExtendedFile_(path)) {
                return false;
            }
            dataset.Modified = false;
            return true;
        }
        if (!Data::WriteDataSet(path, dataset)) {
            return false;
        }
        const std::string written = Data::DataSetFilePath(path);
        dataset.Modified = false;
        dataset.FilePath = written;
        dataset.Title = platform::ParseFileTitle(written);
        SetTitle(dataset.Title);
        RecordRecentFile(written);
        return true;
    } catch (const std::exception& error) {
        platform::ExclamationBox("There was an error while saving the file\r\rError was: " +
                                 platform::ErrorDescription(error));
    }
    return false;
}

void frmContour::mnuFPrint_Click() {
    try {
        if (picPlot()->isHidden()) {
            platform::MsgBox("Display a single plot to print.", platform::MessageButtons::Ok,
                             platform::MessageIcon::Information);
            return;
        }
        frmPrint dialog(this);
        dialog.Form_Load();
        ShowModal(dialog);
    } catch (const std::exception& error) {
        PrintChoices::ShowPrintFailure(error);
    }
}

void frmContour::OpenRecentFile(const std::string& path) {
    try {
        bool cancel = false;
        PromptToAbort(CurrentDataset, cancel);
        if (cancel) {
            return;
        }
        FileOpen(path);
    } catch (const std::exception&) {
        platform::Ui().Beep();
    }
}
