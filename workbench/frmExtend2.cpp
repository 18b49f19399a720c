/*
 * Lays out the extend dialog from a table of twip measures, fills its three boxes and runs the
 * extension on OK. The constructor registers the dialog in a file-wide pointer, through which the
 * static OpenBoxText hands out the typed texts while the dialog exists; the destructor withdraws
 * it. The work itself is done by ExtendDialog, and its steps are wrapped one by one in PassOver.
 */
#include "workbench/frmExtend2.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/ExtendRules.h"
#include "workbench/MLibGUI.h"
#include "workbench/OUTPUT.h"

namespace {

// The dialog whose boxes the extension reads; one is open at a time, as the form's one instance was.
frmExtend2* openDialog = nullptr;

}  // namespace

frmExtend2::frmExtend2(QWidget* parent) : QDialog(parent) {
    setObjectName("frmExtend2");
    setWindowTitle("Extend");
    // Laid out in twips: left, top, width, height. The layout was drawn for a smaller dialog font than the
    // desktop's, so the whole of it grows, in proportion, until every caption and box has the room its text
    // needs; it never shrinks.
    struct Placed {
        QWidget* control;
        int left, top, width, height;
    };
    std::vector<Placed> layout;
    // Only records the place. The geometry is set further down, since the scale depends on the
    // needs of all the controls together.
    const auto place = [&](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(name);
        layout.push_back({control, left, top, width, height});
    };
    const auto label = [&](const char* caption, const char* name, int left, int top, int width) {
        auto* control = new QLabel(caption, this);
        place(control, name, left, top, width, 192);
        return control;
    };
    const auto box = [&](const char* name, int top) {
        auto* control = new QLineEdit(this);
        place(control, name, 1920, top, 855, 300);
        return control;
    };
    label("Max front ride height:", "Label1", 240, 120, 1452);
    txtFrh_ = box("txtFrh", 120);
    labDist_[0] = label("units", "labDist(0)", 2880, 120, 324);
    label("Max rear ride height:", "Label2", 240, 960, 1440);
    txtRrh_ = box("txtRrh", 960);
    labDist_[1] = label("units", "labDist(1)", 2880, 960, 324);
    label("Ride height step:", "Label3", 240, 1800, 1200);
    txtRhstep_ = box("txtRhstep", 1800);
    labDist_[2] = label("units", "labDist(2)", 2880, 1800, 324);
    cmdOK_ = new QPushButton("OK", this);
    place(cmdOK_, "cmdOK", 1080, 2400, 972, 372);
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton("Cancel", this);
    place(cmdCancel_, "cmdCancel", 2160, 2400, 972, 372);

    const double twipsX = TwipsPerPixelX(*this);
    const double twipsY = TwipsPerPixelY(*this);
    // Starting at 1 and only ever taking a larger value is what keeps the layout from shrinking.
    double scaleX = 1;
    double scaleY = 1;
    for (const Placed& placed : layout) {
        // A label must show its whole caption, so its full size hint counts and it alone sets the
        // horizontal scale; boxes and buttons count with their minimum height. At 15 twips per
        // pixel, a "units" label 324 twips wide that needs 27 pixels gives 27 * 15 / 324 = 1.25,
        // and a box with left 1920 then starts at pixel 160.
        const QSize needed = qobject_cast<QLabel*>(placed.control) != nullptr
                                 ? placed.control->sizeHint()
                                 : placed.control->minimumSizeHint();
        if (qobject_cast<QLabel*>(placed.control) != nullptr) {
            scaleX = std::max(scaleX, needed.width() * twipsX / placed.width);
        }
        scaleY = std::max(scaleY, needed.height() * twipsY / placed.height);
    }
    // Rounds up, so that the control which set the scale does not lose part of a pixel it needs.
    const auto pixelsX = [&](int twips) { return static_cast<int>(std::ceil(twips * scaleX / twipsX)); };
    const auto pixelsY = [&](int twips) { return static_cast<int>(std::ceil(twips * scaleY / twipsY)); };
    for (const Placed& placed : layout) {
        placed.control->setGeometry(pixelsX(placed.left), pixelsY(placed.top), pixelsX(placed.width),
                                    pixelsY(placed.height));
    }
    // Scaled like the controls, so they stay inside: the rightmost ends at 2880 + 324 = 3204 of
    // 3400 twips, the lowest at 2400 + 372 = 2772 of 3000.
    setFixedSize(pixelsX(3400), pixelsY(3000));

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    openDialog = this;
}

frmExtend2::~frmExtend2() {
    // If another dialog has registered since, the pointer is that one's and stays.
    if (openDialog == this) {
        openDialog = nullptr;
    }
}

// A box number outside 0 to 2 also gives "", the same answer as when no dialog is open.
std::string frmExtend2::OpenBoxText(int box) {
    if (openDialog == nullptr || box < 0 || box > 2) {
        return "";
    }
    const QLineEdit* boxes[] = {openDialog->txtFrh_, openDialog->txtRrh_, openDialog->txtRhstep_};
    return boxes[box]->text().toStdString();
}

void frmExtend2::Form_Load() {
    // The dialog keeps its laid-out size; only a stored position is applied.
    platform::PassOver([this] { RestoreFormPosition(*this, -1, -1); });
    platform::PassOver([this] {
        const ExtendDialog::BoxTexts texts = ExtendDialog::OpeningTexts();
        txtFrh_->setText(QString::fromStdString(texts[0]));
        txtRrh_->setText(QString::fromStdString(texts[1]));
        txtRhstep_->setText(QString::fromStdString(texts[2]));
    });
    platform::PassOver([this] {
        for (QLabel* unit : labDist_) {
            unit->setText(platform::DisplayText(DispUnit.Name));
        }
    });
}

void frmExtend2::cmdOK_Click() {
    {
        platform::HourglassPointer hourglass;
        // Stays false unless ExtendCurrentDataset returns true, so a call that does not return
        // normally skips the redraw as well.
        bool extended = false;
        platform::PassOver([&] { extended = ExtendDialog::ExtendCurrentDataset(); });
        // A grid that was not built left the dataset as it was: nothing to redraw, and no position saved.
        if (extended) {
            platform::PassOver([] { OUTPUT::UpdatePlot(0, false); });
            platform::PassOver([this] { SaveFormPosition(*this, true); });
        }
        // Runs whether or not the dataset was extended, so the typed values are stored in both
        // cases. The order, front, rear, step, is the one Form_Load fills the boxes in.
        platform::PassOver([this] {
            ExtendDialog::StoreExtensionSettings({txtFrh_->text().toStdString(),
                                                  txtRrh_->text().toStdString(),
                                                  txtRhstep_->text().toStdString()});
        });
        // OK closes the dialog even when nothing was extended.
        done(QDialog::Accepted);
    }
}

void frmExtend2::cmdCancel_Click() {
    done(QDialog::Rejected);
}

// Esc and the window's close button arrive here. cmdCancel_Click ends with done(), which does not
// call reject(), so there is no loop.
void frmExtend2::reject() {
    cmdCancel_Click();
}
