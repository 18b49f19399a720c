#pragma once

// The contour values dialog "Contour Values": Min, Max and Step of the current slot's seven channels in
// display units, an "&Auto" tick per channel and the number of lines automatic values aim at. What it
// decides lives in ContourValuesRules; the form fills its controls, forwards their events and shows the
// answers.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "engine/GLOBALS.h"
#include "workbench/ContourValuesRules.h"

class frmIso : public QDialog {
    Q_OBJECT

  public:
    explicit frmIso(QWidget* parent = nullptr);

    // Runs once before the form is shown: position, then the boxes from the current slot.
    void Form_Load();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAllAuto_Click();
    void cmdResetToDefault_Click();
    void cmdSaveDefault_Click();

    // The controls, channel c = 1 to 7; any other index raises 9.
    QLineEdit* txtMin(int c) const { return min_.at(Checked(c)); }
    QLineEdit* txtMax(int c) const { return max_.at(Checked(c)); }
    QLineEdit* txtStep(int c) const { return step_.at(Checked(c)); }
    QCheckBox* chkAuto(int c) const { return auto_.at(Checked(c)); }
    QLineEdit* txtNumisos() const { return txtNumisos_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdApply() const { return cmdApply_; }
    QPushButton* cmdAllAuto() const { return cmdAllAuto_; }
    QPushButton* cmdResetToDefault() const { return cmdResetToDefault_; }
    QPushButton* cmdSaveDefault() const { return cmdSaveDefault_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc presses Cancel.
    void reject() override { cmdCancel_Click(); }

  private:
    static size_t Checked(int c);
    void ShowContourValues();
    // True when the values were applied.
    bool ApplyContourValues();
    ContourValues::Boxes Boxes() const;
    void ShowBoxes(const ContourValues::Boxes& boxes);

    std::array<QLineEdit*, NumChannels + 1> min_{};
    std::array<QLineEdit*, NumChannels + 1> max_{};
    std::array<QLineEdit*, NumChannels + 1> step_{};
    std::array<QCheckBox*, NumChannels + 1> auto_{};
    QLineEdit* txtNumisos_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdApply_;
    QPushButton* cmdAllAuto_;
    QPushButton* cmdResetToDefault_;
    QPushButton* cmdSaveDefault_;
};

// Tools > Contour Values: the dialog, shown modally over `owner`.
void ShowContourValuesDialog(QWidget* owner);
