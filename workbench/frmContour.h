#pragma once

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/qt/ImageSurface.h"
#include "workbench/CommonDialog.h"
#include "workbench/CursorReadout.h"
#include "workbench/MMain.h"
#include "workbench/OUTPUT.h"

// Plot codes of the plot-type menu items: index 0 to 6 give 1 to 7, 7 gives 11, 8 gives 12, 9 gives 10.
// Any other index raises 9.
int PlotCodeOfMenuIndex(int menuIndex);
// The menu item of a plot code, as the window ticks it at start-up: the inverse of PlotCodeOfMenuIndex, and
// 0 ("&Downforce") for any code without an item (the map view 9 included).
int MenuIndexOfPlotCode(int plotCode);

// The main window: the plot picture between the menus and the status bar. It is also the engine's window
// (status texts, menu resets, the plot picture), the plots' window (title, copy) and owns the common dialog
// of the file chooser. The picture is an image of picPlot's size that the plots and the mesh draw on.
class CMRUFileList;
class QToolBar;
class QToolButton;
class frmAbout;
class RecentFilesActions;

class frmContour : public QMainWindow, public MainWindowLink, public OUTPUT::PlotWindow {
    Q_OBJECT

  public:
    static constexpr const char* ApplicationTitle = ::ApplicationTitle;
    static constexpr int PlotTypeItems = 10;

    explicit frmContour(QWidget* parent = nullptr);
    ~frmContour() override;

    // Edit > Copy: the plot picture to the clipboard as a picture; errors are ignored.
    void mnuECopy_Click();
    // View > Dataset 1, Dataset 2, Difference (index 1 to 3). Choosing the ticked item does nothing.
    void mnuVDataset_Click(int index);
    // Sets the text of the status panel "status", "xvalue", "yvalue" or "zvalue"; any other key does nothing.
    void SetStatusText(const std::string& panelKey, const std::string& text) override;
    // Caption: application title, version, " - [" name "]"; an empty name shows as "Untitled".
    void SetTitle(const std::string& name) override;
    void CopyPicture() override { mnuECopy_Click(); }
    // Enables the commands that need a loaded current slot, both slots or a slice file.
    void ResetMenus() override;
    platform::DrawingSurface* PlotPicture() override { return &plotSurface_; }
    // The boxes of the extend dialog while it is open.
    std::string ExtendText(int box) override;

    // Ticks and draws the plot type of the setting CurrentPlotType (start-up).
    void ApplyCurrentPlotType();
    // View > One (1) / Both (2).
    void mnuVViewType_Click(int index);
    // View > a plot type, menu index 0 to 9.
    void mnuVPlotType_Click(int index);
    void mnuViewmap_Click();
    // Tools > Edit Dataset: the dataset editor on the current slot. Tools > Contour Values: its dialog.
    void mnuVData_Click();
    void mnuTContours_Click();
    // Tools > Import Slice: a ".rht" file read as the slice; on success the path layer is switched on and the
    // plot redrawn. The menus are reset after the command (this enables "&Slice Plot").
    void mnuImport_Click();
    // Help > Help Topics and F1: the help file beside the program, with the desktop's opener, when it exists.
    void mnuHelpShow_Click();
    // Tools > Extend Dataset: the question about the current slot's unsaved changes, then the extend dialog.
    void mnuExtendMap_Click();
    // Tools > Options: the options dialog.
    void mnuTOptions_Click();
    // The right button pops up the View menu at `position` (picture pixels); other buttons do nothing.
    void picPlot_MouseDown(Qt::MouseButton button, const QPoint& position);

    // Start-up, run once after the window became the engine's window and before it is shown: position,
    // application initialisation, menus, title and the stored plot type. A failing step is passed over.
    void Form_Load();
    // Shut-down: asks about unsaved slots 1, 2 and 3; the first No sets `cancel` and keeps the window open.
    // Otherwise saves the position and the settings, if this window's start-up read them. Errors of the
    // settings store pass to the caller.
    void Form_Unload(bool& cancel);

    // ---- File commands ----
    // Reads the file into the current slot by its extension (".ctr", ".dat", any letter case), processes
    // it and redraws. A file that cannot be read or processed leaves the slot as it was.
    void FileOpen(const std::string& path);
    // Asks whether the slot's unsaved changes may be lost; `cancel` is true when the user answers No.
    void PromptToAbort(int slot, bool& cancel);
    void mnuFNew_Click();
    void mnuFOpen_Click();
    void mnuFSave_Click();
    void mnuFSaveAs_Click();
    void mnuFPrint_Click();
    // What the recent-files list runs for a chosen entry: the question, then FileOpen; failures only beep.
    void OpenRecentFile(const std::string& path);
    // How ".ext" exports are written (WriteExtendedFile: path; true when written). Until one is given, an
    // extended slot's export is refused with a message.
    using ExtendedFileWriter = std::function<bool(const std::string& path)>;
    void SetExtendedFileWriter(ExtendedFileWriter writer) { writeExtendedFile_ = std::move(writer); }

    // What a redraw does: UpdatePlot(plot type, printing), unless a test puts its own recorder in.
    using PlotUpdater = std::function<void(int plotType, bool printing)>;
    void SetPlotUpdater(PlotUpdater updater) { updatePlot_ = std::move(updater); }
    // How View > Difference fills slot 3 (CreateDifferenceDataSet: minuend, subtrahend, result); returns
    // whether it was built. Data::CreateDifferenceDataSet unless another is given.
    using DifferenceBuilder = std::function<bool(DataSet& minuend, DataSet& subtrahend, DataSet& difference)>;
    void SetDifferenceBuilder(DifferenceBuilder builder) { createDifference_ = std::move(builder); }

    // The controls, for the other parts of the workbench.
    QLabel* picPlot() const { return picPlot_; }
    QMenu* mnuView() const { return mnuView_; }
    QAction* mnuVDataset(int index) const { return datasetItems_.at(CheckedIndex(index, 1, 3)); }
    QAction* mnuVViewType(int index) const { return viewTypeItems_.at(CheckedIndex(index, 1, 2)); }
    QAction* mnuVPlotType(int index) const {
        return plotTypeItems_.at(CheckedIndex(index, 0, PlotTypeItems - 1));
    }
    QAction* Item(const char* controlName) const;
    CommonDialog& cdgCommonDialog() { return commonDialog_; }
    // The picture that Copy puts on the clipboard.
    QImage PlotImage() const;

    // ---- Toolbar, cursor read-out, recent files, about box ----
    // The nineteen toolbar positions with their pictures and tool tips (start-up, after the status bar).
    void BuildToolbar();
    // The buttons follow the menus' enabled states, the selected slot and the view type; run at the end of
    // every ResetMenus. A failing step is passed over.
    void UpdateToolbar();
    // Runs the menu command of a button key; any other key does nothing.
    void tlbToolbar_ButtonClick(const std::string& key);
    QToolBar* tlbToolbar() const { return tlbToolbar_; }
    // The button of a key, or nullptr.
    QToolButton* ToolbarButton(const std::string& key) const;
    // The picture key a button shows now ("dataset1tick" while slot 1 is selected).
    std::string ToolbarImage(const std::string& key) const;
    // Follows a mouse move over the plot picture at a pixel position: cross-hair and value panels.
    void picPlot_MouseMove(const QPointF& position);
    const OUTPUT::CursorLine& linX() const { return linX_; }
    const OUTPUT::CursorLine& linY() const { return linY_; }
    // The recent-files list (once the window's start-up has made it) and its File menu items.
    CMRUFileList* mMRU() const { return mMRU_.get(); }
    QAction* mnuFMRU(int index) const;
    // The file of a clicked recent-files item (by its tag).
    void mnuFMRU_Click(int index);
    // Help > About: the about box, until a click or a key.
    void mnuAbout_Click();
    // The about and splash box, once it has been opened.
    frmAbout* AboutBox() const { return about_.get(); }
    // The status panel of a key, or nullptr.
    QLabel* StatusPanel(const std::string& key) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    static size_t CheckedIndex(int index, int first, int last);
    QAction* AddItem(QMenu* menu, const char* caption, const char* controlName,
                     const QKeySequence& shortcut = {});
    void AddSeparator(QMenu* menu, const char* controlName);
    // A ticked array item: the command, not the click, decides the tick mark.
    QAction* AddTickedItem(QMenu* menu, const char* caption, const char* controlName,
                           const QKeySequence& shortcut, std::function<void()> command);
    void BuildMenus();
    void BuildStatusBar();

    // Writes the current slot to `path` by its extension; records the path only when written. True when
    // the file was written.
    bool FileSave(const std::string& path);

    // Shows the drawn picture in picPlot; runs once after a batch of drawing.
    void RefreshPicture();

    QLabel* picPlot_;
    mutable platform::ImageSurface plotSurface_;
    bool refreshPending_ = false;
    QMenu* mnuView_ = nullptr;
    std::array<QAction*, 4> datasetItems_{};   // 1 To 3
    std::array<QAction*, 3> viewTypeItems_{};  // 1 To 2
    std::array<QAction*, PlotTypeItems> plotTypeItems_{};
    std::map<std::string, QLabel*> statusPanels_;
    CommonDialog commonDialog_;
    PlotUpdater updatePlot_;
    DifferenceBuilder createDifference_;
    ExtendedFileWriter writeExtendedFile_;
    bool settingsRead_ = false;  // by this window's start-up; only then are they written at close

    // Toolbar, cursor read-out, recent files, about box.
    void BuildCrossHair();
    void BuildRecentFiles();
    void ShowSplash();
    void RecordRecentFile(const std::string& path);
    QToolBar* tlbToolbar_ = nullptr;
    std::map<std::string, QToolButton*> toolbarButtons_;
    std::map<std::string, std::string> toolbarImages_;
    OUTPUT::CursorLine linX_;
    OUTPUT::CursorLine linY_;
    QWidget* crossHair_ = nullptr;
    std::unique_ptr<RecentFilesActions> mnuFMRU_;
    std::unique_ptr<CMRUFileList> mMRU_;
    std::unique_ptr<frmAbout> about_;
};
