/*
 * Builds the main window's menus and status bar, keeps the plot picture at the size of its widget,
 * and carries out the View, Tools, Help and Copy commands. A View command typically changes ticks
 * and the shared slot numbers or settings, then calls updatePlot_, which by default runs
 * OUTPUT::UpdatePlot. A change to plotSurface_ fires its onChanged callback, which queues one
 * RefreshPicture to put the image into picPlot_. ResetMenus works out from the loaded slots and
 * the slice file which items are enabled, and the toolbar follows. The constructor's order counts:
 * menus must exist before the toolbar reads them, and onChanged must be set before the cross-hair
 * wraps it.
 */
#include "workbench/frmContour.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "engine/Data.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/CMRUFileList.h"
#include "workbench/ModalDialog.h"
#include "workbench/RIDES.h"
#include "workbench/RecentFilesActions.h"
#include "workbench/frmAbout.h"
#include "workbench/frmEditData.h"
#include "workbench/frmExtend2.h"
#include "workbench/frmIso.h"
#include "workbench/frmOptions.h"

namespace {

// Default size 9600 x 7200 twips, at 15 twips a pixel.
constexpr int DefaultWidthPixels = 9600 / 15;
// With the width above, the window starts at 640 x 480 pixels.
constexpr int DefaultHeightPixels = 7200 / 15;

// These keys are both the map keys that SetStatusText looks up and the object names of the labels.
// Their order here is their order in the bar from left to right.
constexpr const char* StatusPanelKeys[] = {"status", "xvalue", "yvalue", "zvalue"};
constexpr int ValuePanelWidthTwips = 20;

// No exception may reach Qt's event loop: a command that fails shows what failed, and the window goes on.
void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const platform::Error& error) {
        platform::MsgBox(error.description, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
    } catch (const std::exception& error) {
        platform::MsgBox(error.what(), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
    }
}

}  // namespace

// Codes 1 to 7 follow the menu order and the last three items do not, so they are listed one by
// one. No index gives code 9: mnuViewmap_Click passes that one to updatePlot_ directly.
int PlotCodeOfMenuIndex(int menuIndex) {
    if (menuIndex >= 0 && menuIndex <= 6) {
        return menuIndex + 1;
    }
    switch (menuIndex) {
        case 7:
            return 11;
        case 8:
            return 12;
        case 9:
            return 10;
        default:
            // No return follows, so the function relies on Raise leaving by an exception.
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "frmContour");
    }
}

// A code with an item survives the round trip: 12 gives index 8, and PlotCodeOfMenuIndex(8) gives
// 12 again. A code without one does not: 9 gives index 0, which turns into code 1. A new menu item
// needs its entry in both functions.
int MenuIndexOfPlotCode(int plotCode) {
    if (plotCode >= 1 && plotCode <= 7) {
        return plotCode - 1;
    }
    switch (plotCode) {
        case 10:
            return 9;
        case 11:
            return 7;
        case 12:
            return 8;
        default:
            return 0;
    }
}

// The ticks, menu states and title are set last, once the menus and the toolbar they act on have
// been built.
frmContour::frmContour(QWidget* parent)
    : QMainWindow(parent), picPlot_(new QLabel(this)), commonDialog_(this) {
    setObjectName("frmContour");
    picPlot_->setObjectName("picPlot");
    // Plain text keeps Qt from reading a text with tags as markup.
    picPlot_->setTextFormat(Qt::PlainText);
    picPlot_->setAutoFillBackground(true);
    picPlot_->setMinimumSize(100, 100);
    // The picture follows the widget's size, never the other way round.
    picPlot_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Pixel (0, 0) of the image lies on pixel (0, 0) of the widget. The cursor read-out turns
    // widget positions straight into plot coordinates, so centring the picture would shift its
    // values whenever the sizes differ.
    picPlot_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPlot_->installEventFilter(this);
    setCentralWidget(picPlot_);
    resize(DefaultWidthPixels, DefaultHeightPixels);

    // One plot can change the surface many times. The first change queues the refresh and the rest
    // find refreshPending_ set, so the picture is converted once, after control returns to the
    // event loop. Since `this` is the context of the queued call, Qt drops it if the window is
    // destroyed first.
    plotSurface_.onChanged = [this] {
        if (!refreshPending_) {
            refreshPending_ = true;
            QMetaObject::invokeMethod(
                this, [this] { RefreshPicture(); }, Qt::QueuedConnection);
        }
    };
    plotSurface_.onVisibility = [this](bool visible) { picPlot_->setVisible(visible); };
    // Gives the surface a size matching the label before anything draws on it; later sizes come
    // through eventFilter.
    plotSurface_.Resize(picPlot_->width(), picPlot_->height());
    OUTPUT::InstallPlotWindow(this);

    // Commands that redraw without choosing a plot type, such as a change of slot or view, pass 0
    // as the type.
    updatePlot_ = [](int plotType, bool printing) {
        OUTPUT::UpdatePlot(static_cast<int16_t>(plotType), printing);
    };
    createDifference_ = Data::CreateDifferenceDataSet;
    // The slice path over the contour plots and the slice plot (plot type 10).
    RIDES::InstallSliceLayers();

    BuildMenus();
    BuildStatusBar();
    BuildToolbar();
    BuildCrossHair();
    // setChecked emits toggled but not triggered, so these two starting ticks run no command and
    // draw nothing.
    mnuVDataset(1)->setChecked(true);
    mnuVViewType(1)->setChecked(true);
    ResetMenus();
    SetTitle("");
}

// The plot window is a single registration shared by the program. It is cleared only while it
// still points here, so a window installed later keeps its own.
frmContour::~frmContour() {
    if (OUTPUT::InstalledPlotWindow() == this) {
        OUTPUT::InstallPlotWindow(nullptr);
    }
    // The callbacks capture `this` and reach picPlot_ and the cross-hair. They are dropped before
    // the members go, so a change to the surface during teardown calls nothing on a half-destroyed
    // window.
    plotSurface_.onChanged = nullptr;
    plotSurface_.onVisibility = nullptr;
}

void frmContour::RefreshPicture() {
    // Cleared before the conversion, so a change made from here on queues a new refresh.
    // eventFilter also calls this method directly; a refresh still queued at that moment merely
    // shows the current image again.
    refreshPending_ = false;
    picPlot_->setPixmap(QPixmap::fromImage(plotSurface_.Image()));
}

// The dataset and view arrays leave element 0 unused, so at() alone would accept index 0 and hand
// out a null pointer. Checking the lower bound raises an error instead.
size_t frmContour::CheckedIndex(int index, int first, int last) {
    if (index < first || index > last) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "frmContour");
    }
    return static_cast<size_t>(index);
}

// The object name is more than a label: Item() finds actions by it, and ResetMenus, the toolbar
// and the recent-files list depend on these exact strings.
QAction* frmContour::AddItem(QMenu* menu, const char* caption, const char* controlName,
                             const QKeySequence& shortcut) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(controlName);
    item->setShortcut(shortcut);
    return item;
}

void frmContour::AddSeparator(QMenu* menu, const char* controlName) {
    menu->addSeparator()->setObjectName(controlName);
}

QAction* frmContour::AddTickedItem(QMenu* menu, const char* caption, const char* controlName,
                                   const QKeySequence& shortcut, std::function<void()> command) {
    QAction* item = AddItem(menu, caption, controlName, shortcut);
    item->setCheckable(true);
    // For example, a click on the unticked Dataset 2 makes Qt tick it first. Without the reset
    // below, mnuVDataset_Click(2) would find it ticked, take it for the slot already shown and
    // return without switching. The reset itself emits no triggered signal, so the command runs
    // once.
    connect(item, &QAction::triggered, this, [item, command = std::move(command)](bool checked) {
        // Qt has already flipped the tick; put it back so the command sees the state the user clicked on.
        item->setChecked(!checked);
        RunCommand(command);
    });
    return item;
}

void frmContour::BuildMenus() {
    // Wraps a plain item's command in RunCommand, so a failure ends in a message box and not in
    // Qt's event loop.
    const auto command = [this](QAction* item, std::function<void()> run) {
        connect(item, &QAction::triggered, this, [run = std::move(run)] { RunCommand(run); });
    };
    const auto nothingYet = [] {};

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    command(AddItem(file, "&New...", "mnuFNew", QKeySequence(Qt::CTRL | Qt::Key_N)),
            [this] { mnuFNew_Click(); });
    command(AddItem(file, "&Open...", "mnuFOpen", QKeySequence(Qt::CTRL | Qt::Key_O)),
            [this] { mnuFOpen_Click(); });
    command(AddItem(file, "&Save", "mnuFSave", QKeySequence(Qt::CTRL | Qt::Key_S)),
            [this] { mnuFSave_Click(); });
    command(AddItem(file, "&Save As...", "mnuFSaveAs"), [this] { mnuFSaveAs_Click(); });
    AddSeparator(file, "mnuSep");
    command(AddItem(file, "&Print...", "mnuFPrint", QKeySequence(Qt::CTRL | Qt::Key_P)),
            [this] { mnuFPrint_Click(); });
    // The recent-files array starts with one hidden item without a caption.
    AddItem(file, "", "mnuFMRU(1)")->setVisible(false);
    // Exit closes the window as its close button would, so both go through closeEvent.
    connect(AddItem(file, "E&xit", "mnuFExit"), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    command(AddItem(edit, "&Copy", "mnuECopy", QKeySequence(Qt::CTRL | Qt::Key_C)),
            [this] { mnuECopy_Click(); });

    mnuView_ = menuBar()->addMenu("&View");
    mnuView_->setObjectName("mnuView");
    const char* datasetCaptions[] = {"Dataset &1", "Dataset &2", "D&ifference"};
    const char* datasetNames[] = {"mnuVDataset(1)", "mnuVDataset(2)", "mnuVDataset(3)"};
    const QKeySequence datasetKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_F1),
                                        QKeySequence(Qt::CTRL | Qt::Key_F2), QKeySequence()};
    // The lambda outlives the loop and therefore takes its own copy of index. Menu indexes start
    // at 1 and the caption arrays at 0, hence index - 1.
    for (int index = 1; index <= 3; ++index) {
        datasetItems_[static_cast<size_t>(index)] =
            AddTickedItem(mnuView_, datasetCaptions[index - 1], datasetNames[index - 1],
                          datasetKeys[index - 1], [this, index] { mnuVDataset_Click(index); });
    }
    AddSeparator(mnuView_, "mnuVSep4");
    viewTypeItems_[1] =
        AddTickedItem(mnuView_, "&One", "mnuVViewType(1)", {}, [this] { mnuVViewType_Click(1); });
    viewTypeItems_[2] =
        AddTickedItem(mnuView_, "&Both", "mnuVViewType(2)", {}, [this] { mnuVViewType_Click(2); });
    AddSeparator(mnuView_, "mnuVSep1");
    const struct {
        const char* caption;
        const char* name;
        QKeySequence shortcut;
    } plotTypes[PlotTypeItems] = {
        {"&Downforce", "mnuVPlotType(0)", QKeySequence(Qt::Key_F2)},
        {"Dra&g", "mnuVPlotType(1)", QKeySequence(Qt::Key_F3)},
        {"% Fro&nt", "mnuVPlotType(2)", QKeySequence(Qt::Key_F4)},
        {"&L/D", "mnuVPlotType(3)", QKeySequence(Qt::Key_F5)},
        {"&Front Downforce", "mnuVPlotType(4)", QKeySequence(Qt::Key_F6)},
        {"&Rear Downforce", "mnuVPlotType(5)", QKeySequence(Qt::Key_F7)},
        {"R&ear L/D", "mnuVPlotType(6)", QKeySequence(Qt::Key_F8)},
        {"M&ulti Plot 1", "mnuVPlotType(7)", QKeySequence(Qt::Key_F11)},
        {"Mu&lti Plot 2", "mnuVPlotType(8)", QKeySequence(Qt::Key_F12)},
        {"&Slice Plot", "mnuVPlotType(9)", QKeySequence()},
    };
    // The position in plotTypes is the menu index that PlotCodeOfMenuIndex translates. Reordering
    // the rows without changing that function would make items draw the wrong plot.
    for (int index = 0; index < PlotTypeItems; ++index) {
        const auto& item = plotTypes[index];
        plotTypeItems_[static_cast<size_t>(index)] = AddTickedItem(
            mnuView_, item.caption, item.name, item.shortcut, [this, index] { mnuVPlotType_Click(index); });
    }
    QAction* showMap = AddItem(mnuView_, "Show &Map", "mnuViewmap", QKeySequence(Qt::CTRL | Qt::Key_M));
    showMap->setVisible(false);
    command(showMap, [this] { mnuViewmap_Click(); });

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("mnuTools");
    command(AddItem(tools, "&Edit Dataset", "mnuVData", QKeySequence(Qt::CTRL | Qt::Key_E)),
            [this] { mnuVData_Click(); });
    command(AddItem(tools, "&Contour Values...", "mnuTContours"), [this] { mnuTContours_Click(); });
    command(AddItem(tools, "Extend &Dataset...", "mnuExtendMap"), [this] { mnuExtendMap_Click(); });
    AddSeparator(tools, "mnuVSep0");
    command(AddItem(tools, "&Import Slice...", "mnuImport"), [this] { mnuImport_Click(); });
    AddSeparator(tools, "mnuTSep");
    command(AddItem(tools, "&Options...", "mnuTOptions"), [this] { mnuTOptions_Click(); });
    command(AddItem(tools, "&Test", "mnuTest"), nothingYet);

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    command(AddItem(help, "&Quillfen Help Topics", "mnuHelpShow"), [this] { mnuHelpShow_Click(); });
    command(AddItem(help, "&About...", "mnuAbout"), [this] { mnuAbout_Click(); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, [this] { RunCommand([this] { mnuHelpShow_Click(); }); });
}

void frmContour::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("staStatus");
    QFont font("MS Sans Serif", 8);
    font.setBold(false);
    bar->setFont(font);
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, and 20 / 15 is cut to 1 pixel; at 144 dpi it is
    // 10 twips and the result is 2. The inner max prevents a division by zero, and the outer one
    // keeps the width at 1 or more.
    const double twipsPerPixel = 1440.0 / std::max(1.0, static_cast<double>(logicalDpiX()));
    const int valueWidth = std::max(1, static_cast<int>(ValuePanelWidthTwips / twipsPerPixel));
    for (const char* key : StatusPanelKeys) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(key);
        panel->setTextFormat(Qt::PlainText);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool isStatus = std::string(key) == "status";
        // Only a minimum is set, so a value panel can grow with its text.
        if (!isStatus) {
            panel->setMinimumWidth(valueWidth);
        }
        // Stretch 1 gives the status text the width that the value panels leave over.
        bar->addWidget(panel, isStatus ? 1 : 0);
        statusPanels_[key] = panel;
    }
}

// Searches all descendants of the window and returns nullptr when no action has the name.
// ResetMenus uses the result unchecked, so a name renamed in BuildMenus must be renamed there too.
QAction* frmContour::Item(const char* controlName) const {
    return findChild<QAction*>(controlName);
}

void frmContour::mnuECopy_Click() {
    try {
        const QImage picture = PlotImage();
        QClipboard* clipboard = QApplication::clipboard();
        // Tested before clear(), so without a picture the clipboard keeps what it held.
        if (picture.isNull() || clipboard == nullptr) {
            return;
        }
        clipboard->clear();
        clipboard->setImage(picture);
    } catch (const std::exception&) {
    }
}

QImage frmContour::PlotImage() const {
    // A deep copy gives the caller pixels of its own that later drawing cannot change.
    return plotSurface_.Image().copy();
}

void frmContour::mnuVDataset_Click(int index) {
    // Looked up first, so an index out of range raises before any tick has changed.
    QAction* chosen = mnuVDataset(index);
    if (chosen->isChecked()) {
        return;
    }
    for (int item = 1; item <= 3; ++item) {
        mnuVDataset(item)->setChecked(false);
    }
    chosen->setChecked(true);
    // With slot 2 shown and 1 as the other, Difference fills slot 3 from 2 minus 1, then makes 3
    // current and 2 the other. Choosing Dataset 1 or 2 afterwards sets both numbers afresh, so the
    // pair never has to be restored.
    switch (index) {
        case 1:
            CurrentDataset = 1;
            OtherDataset = 2;
            break;
        case 2:
            CurrentDataset = 2;
            OtherDataset = 1;
            break;
        default:
            // Slot 3 is shown even when the difference could not be built.
            createDifference_(DataSets(CurrentDataset), DataSets(OtherDataset), DataSets(DifferenceSlot));
            // Must come before the next line: the slot shown until now becomes the other one, and
            // CurrentDataset is about to be overwritten.
            OtherDataset = CurrentDataset;
            CurrentDataset = DifferenceSlot;
    }
    updatePlot_(0, false);
    ResetMenus();
}

void frmContour::SetStatusText(const std::string& panelKey, const std::string& text) {
    // find, not operator[], which would add a null label for an unknown key.
    const auto panel = statusPanels_.find(panelKey);
    if (panel != statusPanels_.end()) {
        panel->second->setText(platform::DisplayText(text));
    }
}

void frmContour::SetTitle(const std::string& name) {
    const std::string shown = name.empty() ? "Untitled" : name;
    setWindowTitle(platform::DisplayText(std::string(ApplicationTitle) + " " + Settings.VersionText + " - [" +
                                         shown + "]"));
}

void frmContour::ResetMenus() {
    const bool current = DataSets(CurrentDataset).Loaded;
    const bool other = DataSets(OtherDataset).Loaded;
    for (const char* name : {"mnuTContours", "mnuExtendMap", "mnuFPrint", "mnuFSave", "mnuFSaveAs"}) {
        Item(name)->setEnabled(current);
    }
    // Showing both slots, or their difference, needs data in each of them.
    mnuVViewType(2)->setEnabled(current && other);
    mnuVDataset(3)->setEnabled(current && other);
    for (QAction* item : plotTypeItems_) {
        item->setEnabled(current);
    }
    // Has to follow the loop, which has just set all ten items by the loaded flag. Item 9 depends
    // on the slice file instead.
    mnuVPlotType(9)->setEnabled(!Settings.Paths.SliceFile.empty());
    Item("mnuTest")->setEnabled(true);
    // What the cursor read-out looked up may have changed with the menus; the toolbar follows them.
    OUTPUT::ForgetCursorLookup();
    UpdateToolbar();
}

// A stored code of 11 ticks item 7 and draws 11. A stored 9 has no item, so item 0 is ticked and
// code 1 is drawn.
void frmContour::ApplyCurrentPlotType() {
    mnuVPlotType_Click(MenuIndexOfPlotCode(Settings.PlotSettings.CurrentPlotType));
}

// Unlike the dataset items, choosing the ticked view again is not skipped: it redraws the plot.
void frmContour::mnuVViewType_Click(int index) {
    QAction* chosen = mnuVViewType(index);
    mnuVViewType(1)->setChecked(false);
    mnuVViewType(2)->setChecked(false);
    chosen->setChecked(true);
    // The setting counts from 0, so One is stored as 0 and Both as 1.
    Settings.PlotSettings.ViewType = index == 1 ? 0 : 1;
    updatePlot_(0, false);
    ResetMenus();
}

// ResetMenus is not called here, because none of the enabled states it sets depends on the plot
// type.
void frmContour::mnuVPlotType_Click(int index) {
    QAction* chosen = mnuVPlotType(index);
    for (QAction* item : plotTypeItems_) {
        item->setChecked(false);
    }
    chosen->setChecked(true);
    updatePlot_(PlotCodeOfMenuIndex(index), false);
}

// The map has no place among the plot-type items, so their ticks stay as they were.
void frmContour::mnuViewmap_Click() {
    updatePlot_(9, false);
}

void frmContour::mnuVData_Click() {
    ShowDatasetEditor(this, false);
}

void frmContour::mnuTContours_Click() {
    ShowContourValuesDialog(this);
}

void frmContour::mnuImport_Click() {
    try {
        std::string path;
        std::string title;
        std::string extension;
        int32_t filterIndex = 0;
        // The && reads the file only after one was chosen. The path is stored only after a
        // successful read, since ResetMenus takes a non-empty SliceFile as the sign that the slice
        // plot can be offered.
        if (ShowFileDialog(FileDialogOpen, "Ride Height files (*.rht)|*.rht", Settings.Paths.DataPath, path,
                           title, extension, false, filterIndex) &&
            RIDES::ReadRideHeightFile(path)) {
            Settings.Paths.SliceFile = path;
            Settings.PlotSettings.Slice = true;
            updatePlot_(0, false);
        }
        ResetMenus();
    } catch (const std::exception& error) {
        // Caught here and not in RunCommand, so that the message can say which command failed.
        platform::MsgBox("An error occurred in mnuImport_click while reading file.\r\n\r\nError was : " +
                             platform::ErrorDescription(error),
                         platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
    }
}

void frmContour::mnuHelpShow_Click() {
    const QString helpFile = QCoreApplication::applicationDirPath() + "/Rarovaz.chm";
    if (QFileInfo(helpFile).isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
    }
}

void frmContour::picPlot_MouseDown(Qt::MouseButton button, const QPoint& position) {
    if (button == Qt::RightButton) {
        // The position is relative to the picture, while popup() expects screen coordinates.
        mnuView_->popup(picPlot_->mapToGlobal(position));
    }
}

bool frmContour::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picPlot_ && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // An unchanged size is skipped, which saves a needless redraw.
        if (size.width() != plotSurface_.Image().width() || size.height() != plotSurface_.Image().height()) {
            plotSurface_.Resize(size.width(), size.height());
            // Shows the resized image at once, without waiting for the queued refresh.
            RefreshPicture();
            // Before the window is shown, layout resizes only adjust the surface; the plot is not
            // drawn for them.
            if (isVisible()) {
                RunCommand([&] { updatePlot_(0, false); });
            }
        }
    }
    if (watched == picPlot_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        RunCommand([&] { picPlot_MouseDown(mouse->button(), mouse->position().toPoint()); });
    }
    // The events handled above are passed on as well, so picPlot_ still does its own work with
    // them.
    return QMainWindow::eventFilter(watched, event);
}

std::string frmContour::ExtendText(int box) {
    return frmExtend2::OpenBoxText(box);
}

void frmContour::mnuExtendMap_Click() {
    bool cancel = false;
    PromptToAbort(CurrentDataset, cancel);
    if (cancel) {
        return;
    }
    // The dialog lives on the stack, so it must stay open only within ShowModal. Form_Load
    // prepares it before it appears.
    frmExtend2 dialog(this);
    dialog.Form_Load();
    ShowModal(dialog);
}

void frmContour::mnuTOptions_Click() {
    frmOptions dialog(this);
    dialog.Form_Load();
    ShowModal(dialog);
}
