/*
 * Builds the dialog for contour values, with a frame of minimum, maximum, step and automatic box
 * for each channel, and carries their contents to and from ContourValues. Everything passes
 * through one structure: Boxes() reads the controls into it and ShowBoxes() writes it back, with
 * numbers kept as typed text. OK and Apply hand that structure over for the current dataset, while
 * the buttons for automatic and default values do not apply anything to it. Channels are numbered
 * from 1 throughout, and the arrays are indexed by that number directly.
 */
#include "workbench/frmIso.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/MLibGUI.h"
#include "workbench/ModalDialog.h"
#include "workbench/SERVICES.h"

namespace {

// Makes the object name of one control of a row: Indexed("txtMin", 3) gives "txtMin(3)".
std::string Indexed(const char* name, int c) {
    return std::string(name) + "(" + std::to_string(c) + ")";
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // Enter presses the button that has the focus; in a box it presses OK, the default button.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

frmIso::frmIso(QWidget* parent)
    : QDialog(parent),
      txtNumisos_(new QLineEdit(this)),
      cmdOK_(Button("OK", "cmdOK", this)),
      cmdCancel_(Button("Cancel", "cmdCancel", this)),
      cmdApply_(Button("A&pply", "cmdApply", this)),
      cmdAllAuto_(Button("A&ll Auto", "cmdAllAuto", this)),
      cmdResetToDefault_(Button("&Reset To Default", "cmdResetToDefault", this)),
      cmdSaveDefault_(Button("&Save As Default", "cmdSaveDefault", this)) {
    setObjectName("frmIso");
    setWindowTitle("Contour Values");
    cmdOK_->setDefault(true);
    txtNumisos_->setObjectName("txtNumisos");

    auto* channels = new QGridLayout;
    for (int c = 1; c <= NumChannels; ++c) {
        auto* frame = new QGroupBox(ContourValues::ChannelCaptions[c], this);
        frame->setObjectName(QString::fromStdString(Indexed("fraChannel", c)));
        auto* frameLayout = new QGridLayout(frame);
        const auto index = static_cast<size_t>(c);
        // Pointers to the three members let one loop create the boxes and store each in its own
        // array; the labels and names beside them must keep the same order.
        QLineEdit** boxes[] = {&min_[index], &max_[index], &step_[index]};
        const char* labels[] = {"Min:", "Max:", "Step:"};
        const char* names[] = {"txtMin", "txtMax", "txtStep"};
        for (int n = 0; n < 3; ++n) {
            auto* box = new QLineEdit(frame);
            box->setObjectName(QString::fromStdString(Indexed(names[n], c)));
            // Sends the box's events through eventFilter, which selects its text on focus. The box
            // for the number of lines has no such filter.
            box->installEventFilter(this);
            *boxes[n] = box;
            frameLayout->addWidget(new QLabel(labels[n], frame), n, 0);
            frameLayout->addWidget(box, n, 1);
        }
        auto_[index] = new QCheckBox("&Auto", frame);
        auto_[index]->setObjectName(QString::fromStdString(Indexed("chkAuto", c)));
        frameLayout->addWidget(auto_[index], 3, 1);
        // Four frames to a row: channel 4 goes to row 0, column 3, and channel 5 to row 1, column
        // 0.
        channels->addWidget(frame, (c - 1) / 4, (c - 1) % 4);
    }
    // Tab goes through the channels in order, then the number of lines and the buttons as they are shown.
    std::vector<QWidget*> tabOrder;
    for (int c = 1; c <= NumChannels; ++c) {
        const auto index = static_cast<size_t>(c);
        // The members are filled by the loop above, so the order can only be collected after it.
        tabOrder.insert(tabOrder.end(), {min_[index], max_[index], step_[index], auto_[index]});
    }
    tabOrder.insert(tabOrder.end(), {txtNumisos_, cmdAllAuto_, cmdResetToDefault_, cmdSaveDefault_, cmdOK_,
                                     cmdCancel_, cmdApply_});
    for (size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    auto* lines = new QHBoxLayout;
    lines->addWidget(new QLabel("Number of contour lines on auto:", this));
    lines->addWidget(txtNumisos_);
    lines->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAllAuto_);
    buttons->addWidget(cmdResetToDefault_);
    buttons->addWidget(cmdSaveDefault_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdApply_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(channels);
    layout->addLayout(lines);
    layout->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdAllAuto_, &QPushButton::clicked, this, [this] { cmdAllAuto_Click(); });
    connect(cmdResetToDefault_, &QPushButton::clicked, this, [this] { cmdResetToDefault_Click(); });
    connect(cmdSaveDefault_, &QPushButton::clicked, this, [this] { cmdSaveDefault_Click(); });
}

// Turns a channel number into an array index. The number is not shifted, so 0 is refused like
// anything above NumChannels, with a subscript error.
size_t frmIso::Checked(int c) {
    if (c < 1 || c > NumChannels) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "frmIso");
    }
    return static_cast<size_t>(c);
}

// Only watches: the event is passed on to the base class, so the box still gets its focus.
bool frmIso::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            SelectAllText(*box);
            // A click gives the focus before it places the cursor, which would undo the selection.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                // A timer of 0 runs once control is back in the event loop, after the click has
                // been handled. With `box` as its context, the call is dropped if the box is
                // destroyed before then.
                QTimer::singleShot(0, box, [box] { SelectAllText(*box); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The size is settled first and the position restored after it. The texts go in before the focus
// is set, so that the selection made on focus covers the first minimum.
void frmIso::Form_Load() {
    adjustSize();
    try {
        RestoreFormPosition(*this, -1, -1);
    } catch (const std::exception&) {
        // A stored position that does not convert: the form keeps the place it was laid out in.
    }
    ShowContourValues();
    txtMin(1)->setFocus();
}

// Takes the texts as they stand, without checking or converting them; entry 0 of the channels is
// left as constructed.
ContourValues::Boxes frmIso::Boxes() const {
    ContourValues::Boxes boxes;
    for (int c = 1; c <= NumChannels; ++c) {
        ContourValues::ChannelBoxes& channel = boxes.channels[static_cast<size_t>(c)];
        channel.min = txtMin(c)->text().toStdString();
        channel.max = txtMax(c)->text().toStdString();
        channel.step = txtStep(c)->text().toStdString();
        channel.automatic = chkAuto(c)->isChecked();
    }
    boxes.numberOfLines = txtNumisos_->text().toStdString();
    return boxes;
}

void frmIso::ShowBoxes(const ContourValues::Boxes& boxes) {
    for (int c = 1; c <= NumChannels; ++c) {
        const ContourValues::ChannelBoxes& channel = boxes.channels[static_cast<size_t>(c)];
        txtMin(c)->setText(platform::DisplayText(channel.min));
        txtMax(c)->setText(platform::DisplayText(channel.max));
        txtStep(c)->setText(platform::DisplayText(channel.step));
        chkAuto(c)->setChecked(channel.automatic);
    }
    txtNumisos_->setText(platform::DisplayText(boxes.numberOfLines));
}

// Reads from the dataset, not from the controls, so whatever was typed and not applied is
// overwritten.
void frmIso::ShowContourValues() {
    ShowBoxes(ContourValues::ShowContourValues(DataSets(CurrentDataset)));
}

// False means that the values were refused or an exception ended the attempt. OK uses this to
// decide whether to close.
bool frmIso::ApplyContourValues() {
    try {
        if (!ContourValues::ApplyContourValues(Boxes(), CurrentDataset)) {
            return false;
        }
    } catch (const std::exception&) {
        // An unexpected failure ends the apply silently; the pointer is already back.
        platform::Ui().SetPointer(platform::Pointer::Default);
        return false;
    }
    // A separate try, so that failing to save the position still returns true for values already
    // applied.
    try {
        SaveFormPosition(*this, false);
    } catch (const std::exception&) {
        // The values stand even when the position cannot be kept.
    }
    return true;
}

void frmIso::cmdApply_Click() {
    ApplyContourValues();
    // Runs after a refused apply too, so the boxes then go back to the dataset's values.
    try {
        ShowContourValues();
    } catch (const std::exception&) {
    }
}

void frmIso::cmdOK_Click() {
    // After a refusal the dialog stays open with the typed texts still in the boxes; unlike Apply,
    // OK does not reload them.
    if (ApplyContourValues()) {
        accept();
    }
}

void frmIso::cmdCancel_Click() {
    QDialog::reject();
}

// Ticks the boxes only; the dataset hears of it with the next OK or Apply.
void frmIso::cmdAllAuto_Click() {
    for (int c = 1; c <= NumChannels; ++c) {
        chkAuto(c)->setChecked(true);
    }
}

// Works on a copy of what the controls hold and then shows the result. Nothing is applied here, so
// Cancel still leaves the dataset without it.
void frmIso::cmdResetToDefault_Click() {
    ContourValues::Boxes boxes = Boxes();
    ContourValues::ResetToDefault(boxes);
    ShowBoxes(boxes);
}

void frmIso::cmdSaveDefault_Click() {
    // Hands over what is on the screen, whether or not it has been applied to the dataset.
    ContourValues::SaveAsDefault(Boxes());
}

// Form_Load comes before showing, so the dialog appears already filled and placed. The form is a
// local object and is gone when this function returns.
void ShowContourValuesDialog(QWidget* owner) {
    frmIso form(owner);
    form.Form_Load();
    ShowModal(form);
}
