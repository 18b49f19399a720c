// The main window's toolbar, cursor read-out, recent-files items and about box.

#include <QActionGroup>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <exception>

#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "platform/qt/ImageSurface.h"
#include "workbench/AboutBoxRules.h"
#include "workbench/CMRUFileList.h"
#include "workbench/CursorReadout.h"
#include "workbench/RecentFilesActions.h"
#include "workbench/ToolbarArtwork.h"
#include "workbench/ToolbarRules.h"
#include "workbench/frmAbout.h"
#include "workbench/frmContour.h"

namespace {

constexpr int RecentFileCapacity = 4;

// The two cross-hair lines over the plot picture. The picture underneath is the one already drawn: a
// mouse move repaints the lines only.
class CrossHair : public QWidget {
  public:
    using Painting = std::function<void(QPainter&)>;
    CrossHair(QWidget* picture, Painting painting) : QWidget(picture), painting_(std::move(painting)) {
        setObjectName("crossHair");
        // The widget covers the whole picture. Without this attribute it would take the mouse
        // moves and the right click meant for picPlot_.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps Qt from filling a background, which would hide the plot underneath.
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(picture->rect());
        // The picture has no layout for this child, so its size is followed by watching resize
        // events.
        picture->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size()));
        }
        // False lets the event go on to the window's own filter and to the picture.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Qt calls this from its event loop, so an error in the painting must not leave it.
        platform::PassOver([&] { painting_(painter); });
    }

  private:
    Painting painting_;
};

// Mouse moves over the plot picture, passed to the window beside its own handling of the picture.
class MouseMoves : public QObject {
  public:
    MouseMoves(QWidget* picture, std::function<void(const QPointF&)> moved)
        : QObject(picture), moved_(std::move(moved)) {
        // Without tracking, Qt reports moves only while a button is held down.
        picture->setMouseTracking(true);
        picture->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::MouseMove) {
            moved_(static_cast<QMouseEvent*>(event)->position());
        }
        return false;
    }

  private:
    std::function<void(const QPointF&)> moved_;
};

}  // namespace

// ---- Toolbar ----

void frmContour::BuildToolbar() {
    tlbToolbar_ = new QToolBar("Toolbar", this);
    tlbToolbar_->setObjectName("tlbToolbar");
    tlbToolbar_->setMovable(false);
    tlbToolbar_->setFloatable(false);
    tlbToolbar_->setIconSize(QSize(16, 16));
    // Stops the main window's standard context menu, from which the user could hide the toolbar.
    tlbToolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tlbToolbar_);
    // Being exclusive, the group releases the pressed button when another is pressed. Qt does so
    // on the click, before the command has run, which is why tlbToolbar_ButtonClick ends with
    // UpdateToolbar.
    auto* viewGroup = new QActionGroup(tlbToolbar_);
    viewGroup->setExclusive(true);
    for (const Toolbar::ButtonSpec& position : Toolbar::Buttons()) {
        // Each position is built on its own, so one that fails leaves the others in place. The
        // return after a separator leaves only this lambda, and the loop goes on.
        platform::PassOver([&] {
            if (position.style == Toolbar::ButtonStyle::Separator) {
                tlbToolbar_->addSeparator();
                return;
            }
            QAction* button = tlbToolbar_->addAction(ToolbarPicture(position.image), QString());
            // These actions are descendants of the window too, so Item() can find them. A key
            // equal to a menu item's name would make that lookup ambiguous.
            button->setObjectName(QString::fromStdString(position.key));
            button->setToolTip(QString::fromStdString(position.toolTip));
            if (position.style == Toolbar::ButtonStyle::Group) {
                button->setCheckable(true);
                viewGroup->addAction(button);
            }
            const std::string key = position.key;
            connect(button, &QAction::triggered, this, [this, key] { tlbToolbar_ButtonClick(key); });
            // The tool bar creates the button itself, so it is fetched afterwards. Separators
            // never get an entry in the map.
            toolbarButtons_[key] = qobject_cast<QToolButton*>(tlbToolbar_->widgetForAction(button));
            // Remembers which picture is shown, so that UpdateToolbar can tell whether a new one
            // is needed.
            toolbarImages_[key] = position.image;
        });
    }
    UpdateToolbar();
}

QToolButton* frmContour::ToolbarButton(const std::string& key) const {
    const auto found = toolbarButtons_.find(key);
    return found == toolbarButtons_.end() ? nullptr : found->second;
}

std::string frmContour::ToolbarImage(const std::string& key) const {
    const auto found = toolbarImages_.find(key);
    return found == toolbarImages_.end() ? std::string() : found->second;
}

void frmContour::UpdateToolbar() {
    if (tlbToolbar_ == nullptr) {
        return;
    }
    // If reading the menus fails part of the way, the members not yet reached keep their initial
    // values and the buttons are still updated from what was read.
    Toolbar::MenuState menus;
    const auto enabled = [this](const char* name) {
        const QAction* item = Item(name);
        return item != nullptr && item->isEnabled();
    };
    platform::PassOver([&] {
        menus.newEnabled = enabled("mnuFNew");
        menus.openEnabled = enabled("mnuFOpen");
        menus.saveEnabled = enabled("mnuFSave");
        menus.printEnabled = enabled("mnuFPrint");
        menus.differenceEnabled = mnuVDataset(3)->isEnabled();
        menus.multi1Enabled = mnuVPlotType(7)->isEnabled();
        menus.multi2Enabled = mnuVPlotType(8)->isEnabled();
        menus.contourValuesEnabled = enabled("mnuTContours");
        menus.bothEnabled = mnuVViewType(2)->isEnabled();
        menus.oneTicked = mnuVViewType(1)->isChecked();
        menus.currentDataset = CurrentDataset;
    });
    for (const Toolbar::ButtonState& state : Toolbar::ButtonStates(menus)) {
        platform::PassOver([&] {
            QToolButton* button = ToolbarButton(state.key);
            if (button == nullptr || button->defaultAction() == nullptr) {
                return;
            }
            QAction* action = button->defaultAction();
            action->setEnabled(state.enabled);
            // For example, selecting slot 1 changes its key to "dataset1tick" and loads that
            // picture once; later updates with the same key skip it. The key is stored after
            // setIcon, so a picture that failed to load is tried again next time.
            if (toolbarImages_[state.key] != state.image) {
                action->setIcon(ToolbarPicture(state.image));
                toolbarImages_[state.key] = state.image;
            }
            // setChecked emits no triggered signal, so pressing a button to match the menus does
            // not run its command again.
            if (action->isCheckable()) {
                action->setChecked(state.pressed);
            }
        });
    }
}

void frmContour::tlbToolbar_ButtonClick(const std::string& key) {
    // The toolbar goes on past errors without a message; the commands show their own.
    platform::PassOver([&] {
        const Toolbar::ButtonCommand command = Toolbar::CommandOfKey(key);
        // Triggering the menu item takes the command through RunCommand, which shows errors, and
        // does nothing while the item is disabled. The methods called directly below bypass
        // RunCommand, so an exception leaving one of them ends in the PassOver around this switch.
        const auto menuCommand = [this](const char* name) {
            if (QAction* item = Item(name)) {
                item->trigger();
            }
        };
        switch (command.command) {
            case Toolbar::Command::None:
                break;
            case Toolbar::Command::FileNew:
                mnuFNew_Click();
                break;
            case Toolbar::Command::FileOpen:
                mnuFOpen_Click();
                break;
            case Toolbar::Command::FileSave:
                mnuFSave_Click();
                break;
            case Toolbar::Command::FilePrint:
                mnuFPrint_Click();
                break;
            case Toolbar::Command::Options:
                menuCommand("mnuTOptions");
                break;
            case Toolbar::Command::ContourValues:
                menuCommand("mnuTContours");
                break;
            case Toolbar::Command::EditDataset:
                menuCommand("mnuVData");
                break;
            case Toolbar::Command::PlotType:
                // The index is a menu index, not a plot code: 7 stands for the first multi plot
                // and is drawn as code 11.
                mnuVPlotType_Click(command.index);
                break;
            case Toolbar::Command::View:
                mnuVViewType_Click(command.index);
                break;
            case Toolbar::Command::Dataset:
                mnuVDataset_Click(command.index);
                break;
        }
    });
    // A group button that Qt pressed for a command that did not run is put back as the menus say.
    platform::PassOver([this] { UpdateToolbar(); });
}

QLabel* frmContour::StatusPanel(const std::string& key) const {
    const auto found = statusPanels_.find(key);
    return found == statusPanels_.end() ? nullptr : found->second;
}

// ---- Cursor read-out ----

void frmContour::picPlot_MouseMove(const QPointF& position) {
    platform::PassOver([&] {
        // At least 1, so a picture without width does not divide by zero; the height is treated
        // alike.
        const double pixelWidth = std::max(1, picPlot_->width());
        const double pixelHeight = std::max(1, picPlot_->height());
        // Turns pixels into plot units. With ScaleLeft 10, ScaleWidth 20 and a picture 400 pixels
        // wide, pixel 100 gives 10 + 100 / 400 * 20 = 15. A negative ScaleHeight, for an axis that
        // rises upwards, works in the same formula.
        const auto x = static_cast<float>(plotSurface_.ScaleLeft() +
                                          position.x() / pixelWidth * plotSurface_.ScaleWidth());
        const auto y = static_cast<float>(plotSurface_.ScaleTop() +
                                          position.y() / pixelHeight * plotSurface_.ScaleHeight());
        // Copies from before the call, needed because TrackCursor works on the members themselves.
        // Comparing them avoids a repaint when neither line has moved.
        const OUTPUT::CursorLine oldX = linX_;
        const OUTPUT::CursorLine oldY = linY_;
        OUTPUT::TrackCursor(linX_, linY_, plotSurface_, x, y);
        if (crossHair_ != nullptr && (!(oldX == linX_) || !(oldY == linY_))) {
            crossHair_->update();
        }
    });
}

void frmContour::BuildCrossHair() {
    // Runs at each repaint and reverses the conversion in picPlot_MouseMove: plot value 15 in the
    // example there becomes (15 - 10) / 20 * 400 = pixel 100. The lines are kept in plot units, so
    // a resized picture needs no new line positions.
    crossHair_ = new CrossHair(picPlot_, [this](QPainter& painter) {
        const double pixelWidth = std::max(1, picPlot_->width());
        const double pixelHeight = std::max(1, picPlot_->height());
        const double width = plotSurface_.ScaleWidth();
        const double height = plotSurface_.ScaleHeight();
        // A scale without extent gives no position for a line, and the divisions below would fail.
        if (width == 0 || height == 0) {
            return;
        }
        const auto pixel = [&](double x, double y) {
            return QPointF((x - plotSurface_.ScaleLeft()) / width * pixelWidth,
                           (y - plotSurface_.ScaleTop()) / height * pixelHeight);
        };
        for (const OUTPUT::CursorLine* line : {&linX_, &linY_}) {
            if (line->visible) {
                painter.setPen(QPen(platform::ColourOf(line->colour), 1));
                painter.drawLine(pixel(line->x1, line->y1), pixel(line->x2, line->y2));
            }
        }
    });
    // No pointer is kept: picPlot_ is the parent and deletes the object.
    new MouseMoves(picPlot_, [this](const QPointF& position) { picPlot_MouseMove(position); });
    // The lines belong to the picture they were placed on: a new drawing (another plot, scale or slot)
    // hides them until the mouse moves again, rather than leaving them where that picture had its range.
    plotSurface_.onChanged = [this, picture = std::move(plotSurface_.onChanged)] {
        if (linX_.visible || linY_.visible) {
            linX_.visible = false;
            linY_.visible = false;
            crossHair_->update();
        }
        // This is the callback the constructor set, which queues RefreshPicture. It has to be
        // passed on, or new drawings would not reach picPlot_; hence BuildCrossHair must run after
        // that callback is set.
        if (picture) {
            picture();
        }
    };
}

// ---- Recent files ----

QAction* frmContour::mnuFMRU(int index) const {
    // Null until BuildRecentFiles has run.
    return mnuFMRU_ ? mnuFMRU_->Element(index) : nullptr;
}

void frmContour::BuildRecentFiles() {
    // The menu items come first because the list is initialised with them. The hidden "mnuFMRU(1)"
    // and the Exit item must already exist, so BuildMenus has to run before this.
    mnuFMRU_ = std::make_unique<RecentFilesActions>(
        findChild<QMenu*>("mnuFile"), Item("mnuFMRU(1)"), Item("mnuFExit"),
        [this](int index) { platform::PassOver([this, index] { mnuFMRU_Click(index); }); });
    mMRU_ = std::make_unique<CMRUFileList>();
    mMRU_->Initialise(*mnuFMRU_, RecentFileCapacity, true, "");
    mMRU_->ListFiles(*mnuFMRU_);
}

void frmContour::RecordRecentFile(const std::string& path) {
    // Before start-up has made the list, a path is simply not recorded.
    if (mMRU_ && mnuFMRU_) {
        // Stands outside PassOver, so a failure to add the file reaches the caller, while a
        // failure to refresh the menu does not.
        mMRU_->AddFile(path);
        platform::PassOver([this] { mMRU_->ListFiles(*mnuFMRU_); });
    }
}

void frmContour::mnuFMRU_Click(int index) {
    if (!mMRU_) {
        return;
    }
    std::string path;
    // Only the lookup is guarded here. OpenRecentFile runs after the block, so its errors are not
    // mistaken for an entry that could not be found.
    try {
        path = mMRU_->File(index);
    } catch (const std::exception&) {
        platform::Ui().Beep();
        return;
    }
    OpenRecentFile(path);
}

// ---- About box ----

void frmContour::ShowSplash() {
    // Splash and About share one box, made on first use and kept. It has no parent widget, so
    // about_ is its only owner.
    if (!about_) {
        about_ = std::make_unique<frmAbout>();
    }
    // With close-on-click off, the timer closes the splash, or a double click before that.
    about_->Load(AboutBox::SplashIntervalMs, this, false);
}

void frmContour::mnuAbout_Click() {
    if (!about_) {
        about_ = std::make_unique<frmAbout>();
    }
    // Interval 0 sets no automatic close, so the box stays until the user dismisses it.
    about_->Load(0, this, true);
}
