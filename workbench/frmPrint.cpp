/*
 * Builds the print dialog and supplies the documents it prints to. Form_Load puts the stored
 * choices into the controls and Shown reads them back; enabling the plot boxes and printing both
 * work from that reading. On OK the choices go through PrintChoices, with open_ passed along as
 * the source of documents; by default it makes a PrinterDocument, which uses the default printer
 * or, without one, a PDF. Form_Load has to run after construction, since the constructor ticks
 * nothing.
 */
#include "workbench/frmPrint.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/qt/PrinterSurface.h"

namespace {

// A printer page whose document is started at once, so that a page that cannot be started is known
// before anything is drawn, and a plot that draws nothing still gives its (empty) page.
class StartedPage : public platform::PrinterSurface {
  public:
    using PrinterSurface::PrinterSurface;
    bool Start() { return Painter().isActive(); }
};

class PrinterDocument : public PrintChoices::Document {
  public:
    // Either leaves a page that is ready to draw on or throws, so a caller never holds a document
    // whose page failed to start.
    PrinterDocument(int orientation, int16_t plotType) {
        const bool toPdf = !platform::PrinterSurface::HasPrinter();
        if (toPdf) {
            const std::string title = DataSets(CurrentDataset).Title;
            pdfPath_ = PrintChoices::UnusedPath(
                platform::PrinterSurface::PdfPathFor(title, PrintChoices::PlotName(plotType)));
            // The error_code overload reports failure without throwing. The result is dropped
            // because Start() below decides whether the page can be used.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(pdfPath_).parent_path(), ignored);
        }
        // With a printer present pdfPath_ is still empty here; it is filled only in the PDF case.
        page_ = std::make_unique<StartedPage>(orientation, pdfPath_);
        if (!page_->Start()) {
            const std::string reason =
                toPdf ? "The PDF file " + pdfPath_ + " could not be written"
                      : "The printer " + QPrinterInfo::defaultPrinter().printerName().toStdString() +
                            " could not be started";
            throw platform::Error(platform::ErrorNumber::PathFileAccessError, "frmPrint", reason);
        }
    }
    platform::DrawingSurface& Page() override { return *page_; }
    // The status text waits until the document has ended, and appears only for a PDF, whose path
    // the user could not otherwise know.
    void End() override {
        page_->EndDocument();
        if (page_->ToPdf()) {
            MainWindow().SetStatusText("status", "Printed to " + pdfPath_);
        }
    }

  private:
    std::unique_ptr<StartedPage> page_;
    std::string pdfPath_;
};

}  // namespace

std::unique_ptr<PrintChoices::Document> frmPrint::OpenPrinterDocument(int orientation, int16_t plotType) {
    return std::make_unique<PrinterDocument>(orientation, plotType);
}

frmPrint::frmPrint(QWidget* parent) : QDialog(parent), open_(OpenPrinterDocument) {
    setObjectName("frmPrint");
    setWindowTitle("Print");
    setModal(true);

    orientationFrame_ = new QGroupBox("Paper Orientation", this);
    orientationFrame_->setObjectName("fraFrame(0)");
    optPortrait = new QRadioButton("&Portrait", orientationFrame_);
    optPortrait->setObjectName("optPortrait");
    optLandscape = new QRadioButton("&Landscape", orientationFrame_);
    optLandscape->setObjectName("optLandscape");
    auto* orientationLayout = new QVBoxLayout(orientationFrame_);
    orientationLayout->addWidget(optPortrait);
    orientationLayout->addWidget(optLandscape);

    itemsFrame_ = new QGroupBox("Items to print", this);
    itemsFrame_->setObjectName("fraFrame(1)");
    auto* itemsLayout = new QGridLayout(itemsFrame_);
    // Shown in the order of the channels, printed in the order of PrintChoices::Boxes.
    const PrintChoices::PlotBox shownOrder[] = {PrintChoices::LiftBox,           PrintChoices::DragBox,
                                                PrintChoices::BalanceBox,        PrintChoices::LiftToDragBox,
                                                PrintChoices::FrontLiftBox,      PrintChoices::RearLiftBox,
                                                PrintChoices::RearLiftToDragBox, PrintChoices::SlicePlotBox};
    int position = 0;
    for (const PrintChoices::PlotBox box : shownOrder) {
        const PrintChoices::BoxInfo& info = PrintChoices::Boxes[static_cast<size_t>(box)];
        auto* check = new QCheckBox(QString::fromUtf8(info.caption), itemsFrame_);
        check->setObjectName(info.control);
        // Indexed by the box's enum value, not by its place on screen, so that plotBoxes[i]
        // matches choices.ticked[i] in Form_Load and Shown.
        plotBoxes[static_cast<size_t>(box)] = check;
        // Fills four rows downwards before starting the next column: position 5, the rear lift
        // box, lands in row 1, column 1.
        itemsLayout->addWidget(check, position % 4, position / 4);
        ++position;
    }

    optPrintCurrentPlot = new QRadioButton("&Current plot", this);
    optPrintCurrentPlot->setObjectName("optPrintCurrentPlot");
    optPrintAllPlots = new QRadioButton("&All plots", this);
    optPrintAllPlots->setObjectName("optPrintAllPlots");
    optPrintSelected = new QRadioButton("&Selected plots:", this);
    optPrintSelected->setObjectName("optPrintSelected");
    // An explicit group lets Form_Load switch exclusivity off for these three. The orientation
    // buttons have their own parent, so they exclude each other separately.
    printOptions_ = new QButtonGroup(this);
    for (QRadioButton* option : {optPrintCurrentPlot, optPrintAllPlots, optPrintSelected}) {
        printOptions_->addButton(option);
    }
    // clicked is not emitted by setChecked, so filling the controls from code does not run these
    // handlers; Form_Load calls EnablePlotChoices itself for that reason.
    connect(optPrintCurrentPlot, &QRadioButton::clicked, this, [this] { optPrintCurrentPlot_Click(); });
    connect(optPrintAllPlots, &QRadioButton::clicked, this, [this] { optPrintAllPlots_Click(); });
    connect(optPrintSelected, &QRadioButton::clicked, this, [this] { optPrintSelected_Click(); });

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* options = new QVBoxLayout;
    options->addWidget(optPrintCurrentPlot);
    options->addWidget(optPrintAllPlots);
    options->addWidget(optPrintSelected);
    options->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(orientationFrame_);
    top->addLayout(options);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(itemsFrame_);
}

void frmPrint::Form_Load() {
    const PrintChoices::Choices choices = PrintChoices::Load();
    optPortrait->setChecked(choices.portrait);
    // Needed as well as the line above: unchecking the checked button of an exclusive pair has no
    // effect, so a change from portrait to landscape happens only when this button is checked.
    optLandscape->setChecked(!choices.portrait);
    for (size_t box = 0; box < plotBoxes.size(); ++box) {
        plotBoxes[box]->setChecked(choices.ticked[box]);
    }
    // All three may be off (stored so): the group must allow it while they are set.
    printOptions_->setExclusive(false);
    optPrintAllPlots->setChecked(choices.printAll);
    optPrintCurrentPlot->setChecked(choices.printCurrent);
    optPrintSelected->setChecked(choices.printSelected);
    // Turning exclusivity on again checks nothing by itself, so three unchecked options stay that
    // way until the user picks one.
    printOptions_->setExclusive(true);
    EnablePlotChoices();
}

PrintChoices::Choices frmPrint::Shown() const {
    PrintChoices::Choices choices;
    choices.portrait = optPortrait->isChecked();
    for (size_t box = 0; box < plotBoxes.size(); ++box) {
        choices.ticked[box] = plotBoxes[box]->isChecked();
    }
    choices.printAll = optPrintAllPlots->isChecked();
    choices.printCurrent = optPrintCurrentPlot->isChecked();
    choices.printSelected = optPrintSelected->isChecked();
    return choices;
}

void frmPrint::EnablePlotChoices() {
    // Disabling a box leaves its tick in place, so Shown still reports it and the selection is
    // there again when the boxes are enabled.
    const bool enabled = PrintChoices::PlotChoicesEnabled(Shown());
    for (QCheckBox* box : plotBoxes) {
        box->setEnabled(enabled);
    }
}

// Only works out the number from the current controls; it is cmdOK_Click that hands it on to the
// printing.
int frmPrint::SetPrinterOrientation() const {
    return PrintChoices::Orientation(Shown());
}

void frmPrint::cmdOK_Click() {
    const PrintChoices::Choices choices = Shown();
    try {
        // A PrinterDocument that cannot start throws while open_ is making it. An exception that
        // gets out of PrintDocuments ends here, and the dialog goes on to save and close.
        PrintChoices::PrintDocuments(PrintChoices::Documents(choices), SetPrinterOrientation(), open_);
    } catch (const std::exception&) {
    }
    // Has its own try block so that the choices are stored even when printing threw.
    try {
        PrintChoices::Save(choices);
    } catch (const std::exception&) {
    }
    accept();
}

void frmPrint::cmdCancel_Click() {
    reject();
}

// The orientation is read and stored before the base class closes the dialog. Swallowing
// exceptions here ensures that QDialog::done still runs and sets the result.
void frmPrint::done(int result) {
    try {
        PrintChoices::SaveOrientation(optPortrait->isChecked());
    } catch (const std::exception&) {
    }
    QDialog::done(result);
}
