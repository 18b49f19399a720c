#pragma once

// The print dialog: the plot on screen, all seven channel plots or the ticked ones, in portrait or
// landscape, one print document per plot. Its rules are PrintChoices'; the form fills its controls from
// them and hands their state back.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <memory>

#include "workbench/PrintChoices.h"

class frmPrint : public QDialog {
    Q_OBJECT

  public:
    explicit frmPrint(QWidget* parent = nullptr);

    // The choices from the settings store, then EnablePlotChoices.
    void Form_Load();
    // Prints the chosen documents, saves the choices in section "Print" and closes. Errors are passed over.
    void cmdOK_Click();
    // Closes without printing; the "Print" settings are not written.
    void cmdCancel_Click();
    void optPrintAllPlots_Click() { EnablePlotChoices(); }
    void optPrintCurrentPlot_Click() { EnablePlotChoices(); }
    void optPrintSelected_Click() { EnablePlotChoices(); }

    // Where each document goes: the system's default printer, or a PDF in the documents folder when there
    // is none, unless a test gives its own.
    void SetDocumentOpener(PrintChoices::DocumentOpener open) { open_ = std::move(open); }
    static std::unique_ptr<PrintChoices::Document> OpenPrinterDocument(int orientation, int16_t plotType);

    // What the controls show, as the rules see it.
    PrintChoices::Choices Shown() const;

    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    std::array<QCheckBox*, PrintChoices::PlotBoxCount> plotBoxes{};  // in PrintChoices::PlotBox order
    QRadioButton* optPrintCurrentPlot;
    QRadioButton* optPrintAllPlots;
    QRadioButton* optPrintSelected;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    // Form_Unload, however the dialog closes (OK, Cancel, the close box, Escape): the orientation is kept.
    void done(int result) override;

  private:
    void EnablePlotChoices();
    // The printer orientation of the options: 1 portrait, 2 landscape.
    int SetPrinterOrientation() const;

    QGroupBox* orientationFrame_;
    QGroupBox* itemsFrame_;
    QButtonGroup* printOptions_;
    PrintChoices::DocumentOpener open_;
};
