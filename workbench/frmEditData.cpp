/*
 * Builds the dataset editor's window and moves its data between the controls and the rules in
 * DatasetEditor. Form_Load fills the grid model and the boxes from the current slot; Apply and OK
 * gather both again and hand them over, and the returned outcome decides whether the editor may
 * close. The flag for a new dataset has to be set before Form_Load, since loading and applying
 * both read it, and unloading clears it. The comments are kept in two forms, as loaded and as
 * shown, so that text nobody edited goes back unchanged.
 */
#include "workbench/frmEditData.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <iterator>

#include "engine/GLOBALS.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/MLibGUI.h"
#include "workbench/ModalDialog.h"
#include "workbench/SERVICES.h"

namespace {

QString Shown(const std::string& bytes) {
    return platform::DisplayText(bytes);
}

std::string Typed(const QString& text) {
    return text.toStdString();
}

// A multi-line box holds CR LF line breaks; the widget shows LF.
QString ShownLines(const std::string& bytes) {
    QString text = Shown(bytes);
    text.replace("\r\n", "\n");
    return text;
}

// The reverse of ShownLines: "a\nb" becomes "a\r\nb". It expects bare LF breaks, as toPlainText()
// returns them; a CR LF passed in would come out as CR CR LF.
std::string TypedLines(const QString& text) {
    QString lines = text;
    lines.replace("\n", "\r\n");
    return Typed(lines);
}

// `parent` may be null for a button that goes onto a tab page: the layout that takes it in gives
// it the page as its parent, and with that an owner.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // Enter in the grid or a box presses no button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

frmEditData::frmEditData(QWidget* parent)
    : QDialog(parent),
      tabTab_(new QTabWidget(this)),
      grdGrid_(new GridControl),
      labNormData_(new QLabel),
      cmdCopy_(Button("&Copy", "cmdCopy", nullptr)),
      cmdPaste_(Button("&Paste...", "cmdPaste", nullptr)),
      txtDataDescrip_(new QPlainTextEdit),
      txtRefangle_(Box("txtRefangle", nullptr)),
      txtdczf_(Box("txtdczf", nullptr)),
      txtdczr_(Box("txtdczr", nullptr)),
      txtdcx_(Box("txtdcx", nullptr)),
      txtTriangulationFactor_(Box("txtTriangulationFactor", nullptr)),
      cmdOK_(Button("&OK", "cmdOK", this)),
      cmdApply_(Button("&Apply", "cmdApply", this)),
      cmdCancel_(Button("Cancel", "cmdCancel", this)) {
    setObjectName("frmEditData");
    setWindowTitle("Edit Dataset");
    tabTab_->setObjectName("tabTab");
    grdGrid_->setObjectName("grdGrid");
    labNormData_->setObjectName("labNormData");
    labNormData_->setTextFormat(Qt::PlainText);
    txtDataDescrip_->setObjectName("txtDataDescrip");

    // The fixed measures are in twips and are rounded to whole pixels. Where a pixel is 15 twips,
    // the 200 twip gap becomes 13 pixels (13.33) and the 7000 twip height 467 (466.67).
    const double twipsX = TwipsPerPixelX(*this);
    const double twipsY = TwipsPerPixelY(*this);
    auto* basic = new QWidget;
    auto* basicLayout = new QVBoxLayout(basic);
    grdGrid_->setFixedWidth(static_cast<int>(std::lround(DatasetEditor::GridWidthTwips / twipsX)));
    basicLayout->addWidget(grdGrid_, 1);
    // The grid's bottom edge lies 200 twips above the label.
    basicLayout->addSpacing(static_cast<int>(std::lround(200 / twipsY)));
    basicLayout->addWidget(labNormData_);
    auto* clipboardButtons = new QHBoxLayout;
    clipboardButtons->addWidget(cmdCopy_);
    clipboardButtons->addWidget(cmdPaste_);
    clipboardButtons->addStretch(1);
    basicLayout->addLayout(clipboardButtons);
    // The order of the addTab calls fixes the page numbers: Basic is 0, Comments 1, Advanced 2.
    // Form_Load and ApplyGridToDataset select pages by these numbers, so a page put in between
    // means changing them too.
    tabTab_->addTab(basic, "Basic");

    auto* comments = new QWidget;
    auto* commentsLayout = new QVBoxLayout(comments);
    commentsLayout->addWidget(txtDataDescrip_);
    tabTab_->addTab(comments, "Comments");

    auto* advanced = new QWidget;
    auto* advancedLayout = new QVBoxLayout(advanced);
    auto* frontWing = new QGroupBox("Front Wing Data");
    auto* frontWingLayout = new QFormLayout(frontWing);
    frontWingLayout->addRow("Reference angle:", txtRefangle_);
    frontWingLayout->addRow("dCzf/deg:", txtdczf_);
    frontWingLayout->addRow("dCzr/deg:", txtdczr_);
    frontWingLayout->addRow("dCx/deg:", txtdcx_);
    advancedLayout->addWidget(frontWing);
    auto* triangulation = new QGroupBox("Triangulation settings");
    auto* triangulationLayout = new QFormLayout(triangulation);
    triangulationLayout->addRow("Thin triangle rejection:", txtTriangulationFactor_);
    advancedLayout->addWidget(triangulation);
    advancedLayout->addStretch(1);
    tabTab_->addTab(advanced, "Advanced");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabTab_, 1);
    layout->addLayout(buttons);
    // Done after the layouts are filled, because the width comes from the size hint of everything
    // in them.
    resize(sizeHint().width(), static_cast<int>(std::lround(7000 / twipsY)));

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdCopy_, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste_, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    // The key code is handed on by reference, so a change the handler makes to it is seen by the
    // grid that called.
    grdGrid_->onKeyPress = [this](int16_t& keyAscii) { grdGrid_KeyPress(keyAscii); };

    // Tab leaves the comments, and goes through the controls in the order they are shown.
    txtDataDescrip_->setTabChangesFocus(true);
    // Qt links the tab order in pairs and needs both widgets in the same window, so this runs
    // after the pages have been added. The 12 controls take 11 links, which is why the loop starts
    // at 1.
    QWidget* const tabOrder[] = {grdGrid_,  cmdCopy_,  cmdPaste_, txtDataDescrip_,         txtRefangle_,
                                 txtdczf_,  txtdczr_,  txtdcx_,   txtTriangulationFactor_, cmdOK_,
                                 cmdApply_, cmdCancel_};
    for (size_t i = 1; i < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

// Needs SetDisplayNewForm to have been called first when the dataset is new.
void frmEditData::Form_Load() {
    tabTab_->setCurrentIndex(0);
    DatasetEditor::BoxTexts boxes;
    // Fills only the grid's model and the texts in `boxes`; ShowBoxes and ShowModel below bring
    // them onto the screen.
    DatasetEditor::OpenEditor(DataSets(CurrentDataset), displayNewForm_, grdGrid_->Model(), boxes);
    ShowBoxes(boxes);
    grdGrid_->ShowModel();
    grdGrid_->setFocus();
    QString label = Shown(DatasetEditor::NormalisationText());
    label.replace("\r\n", "\n");
    labNormData_->setText(label);
    // Placed only once it has the size that what was just filled in needs, so that it is centred at the size
    // it is shown with and showing it does not grow it.
    FitFormToContents(*this);
    try {
        RestoreFormPosition(*this, 0, -1);
    } catch (const std::exception&) {
        // A stored position that does not convert: the form keeps the place it was laid out in.
    }
}

// Sets the texts and also the two copies of the comments that Boxes() compares with, so the
// comments box should be filled through here and not directly.
void frmEditData::ShowBoxes(const DatasetEditor::BoxTexts& boxes) {
    txtRefangle_->setText(Shown(boxes.refAngle));
    txtdczf_->setText(Shown(boxes.dczf));
    txtdczr_->setText(Shown(boxes.dczr));
    txtdcx_->setText(Shown(boxes.dcx));
    txtTriangulationFactor_->setText(Shown(boxes.triangulationFactor));
    loadedDescription_ = boxes.description;
    shownDescription_ = ShownLines(boxes.description);
    txtDataDescrip_->setPlainText(shownDescription_);
}

DatasetEditor::BoxTexts frmEditData::Boxes() const {
    DatasetEditor::BoxTexts boxes;
    boxes.refAngle = Typed(txtRefangle_->text());
    boxes.dczf = Typed(txtdczf_->text());
    boxes.dczr = Typed(txtdczr_->text());
    boxes.dcx = Typed(txtdcx_->text());
    boxes.triangulationFactor = Typed(txtTriangulationFactor_->text());
    const QString description = txtDataDescrip_->toPlainText();
    // Converting untouched comments could alter them: a stored "a\nb" with a bare LF is shown as
    // "a\nb", and TypedLines would make it "a\r\nb". While the box still equals what was shown,
    // the loaded bytes are returned instead. After an edit, every line break becomes CR LF.
    boxes.description = description == shownDescription_ ? loadedDescription_ : TypedLines(description);
    return boxes;
}

// Gets the keys that the focused control did not use itself; the comments box keeps Enter for its
// line breaks. Enter is accepted here even when no button has the focus, so that it does not go on
// to QDialog's own handling.
void frmEditData::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        }
        event->accept();
        return;
    }
    // Esc takes this way: QDialog answers it by calling reject(), which the form overrides to run
    // cmdCancel_Click.
    QDialog::keyPressEvent(event);
}

void frmEditData::Form_Unload() {
    displayNewForm_ = false;
}

// Gives true only for the outcome Accepted; a rejection and an exception both give false, and then
// no position is saved.
bool frmEditData::ApplyGridToDataset() {
    try {
        const DatasetEditor::ApplyOutcome outcome =
            DatasetEditor::ApplyGridToDataset(grdGrid_->Model(), Boxes(), displayNewForm_, CurrentDataset);
        // Brings the user to the box at fault. Its page, Advanced, is selected first, as the box
        // is hidden while another page is in front.
        if (outcome == DatasetEditor::ApplyOutcome::FactorRejected) {
            tabTab_->setCurrentIndex(2);
            txtTriangulationFactor_->setFocus();
            txtTriangulationFactor_->selectAll();
        }
        if (outcome != DatasetEditor::ApplyOutcome::Accepted) {
            return false;
        }
    } catch (const std::exception&) {
        // An unexpected failure ends the apply silently, the slot as it was.
        return false;
    }
    // Has its own try, apart from the one above, so that a failure here does not turn an accepted
    // edit into a false result.
    try {
        SaveFormPosition(*this, false);
    } catch (const std::exception&) {
        // The edit stands even when its position cannot be kept.
    }
    return true;
}

void frmEditData::cmdApply_Click() {
    // The result is not needed: the editor stays open either way.
    ApplyGridToDataset();
}

void frmEditData::cmdOK_Click() {
    // A rejected edit keeps the editor open: closing it would throw away every point typed.
    if (ApplyGridToDataset()) {
        Form_Unload();
        accept();
    }
}

void frmEditData::cmdCancel_Click() {
    Form_Unload();
    // Calls the base class by name. A plain reject() would reach the form's override, which calls
    // this method again, without end.
    QDialog::reject();
}

void frmEditData::cmdCopy_Click() {
    CopyGridToClipboard(*grdGrid_);
}

void frmEditData::cmdPaste_Click() {
    PasteGridFromClipboard(*grdGrid_);
}

void frmEditData::grdGrid_KeyPress(int16_t& keyAscii) {
    DatasetEditor::GridKeyPress(grdGrid_->Model(), keyAscii);
}

// The flag is set before Form_Load, which passes it to OpenEditor. The form is a local object and
// is destroyed when this function returns, so nothing may keep a pointer to it.
void ShowDatasetEditor(QWidget* owner, bool newDataset) {
    frmEditData form(owner);
    form.SetDisplayNewForm(newDataset);
    form.Form_Load();
    ShowModal(form);
}
