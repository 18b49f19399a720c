#pragma once

// The dataset editor "Edit Dataset": the current slot's points in a grid (tab "Basic"), its comments
// ("Comments"), its front-wing data and triangulation factor ("Advanced"). What it decides lives in
// DatasetEditorRules; the form fills its controls, forwards their events and shows the answers.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdint>
#include <string>

#include "workbench/DatasetEditorRules.h"
#include "workbench/GridControl.h"

class frmEditData : public QDialog {
    Q_OBJECT

  public:
    explicit frmEditData(QWidget* parent = nullptr);

    // True before the form is loaded for a new dataset: the grid starts empty, and an accepted apply gives
    // the slot the channel defaults and no title or path. Cleared when the form unloads.
    void SetDisplayNewForm(bool displayNewForm) { displayNewForm_ = displayNewForm; }

    // Runs once before the form is shown: position, grid, boxes and label from the current slot.
    void Form_Load();
    void Form_Unload();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void grdGrid_KeyPress(int16_t& keyAscii);

    // The controls, for tests and for the window.
    QTabWidget* tabTab() const { return tabTab_; }
    GridControl* grdGrid() const { return grdGrid_; }
    QLabel* labNormData() const { return labNormData_; }
    QPushButton* cmdCopy() const { return cmdCopy_; }
    QPushButton* cmdPaste() const { return cmdPaste_; }
    QPlainTextEdit* txtDataDescrip() const { return txtDataDescrip_; }
    QLineEdit* txtRefangle() const { return txtRefangle_; }
    QLineEdit* txtdczf() const { return txtdczf_; }
    QLineEdit* txtdczr() const { return txtdczr_; }
    QLineEdit* txtdcx() const { return txtdcx_; }
    QLineEdit* txtTriangulationFactor() const { return txtTriangulationFactor_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdApply() const { return cmdApply_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

  protected:
    // Esc presses Cancel.
    void reject() override { cmdCancel_Click(); }
    // Enter presses the button that has the focus; elsewhere it presses nothing, as there is no default.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // True when the edit was accepted and applied.
    bool ApplyGridToDataset();
    DatasetEditor::BoxTexts Boxes() const;
    void ShowBoxes(const DatasetEditor::BoxTexts& boxes);

    bool displayNewForm_ = false;
    // The comments as read from the slot: kept byte for byte while the box still shows them unchanged.
    std::string loadedDescription_;
    QString shownDescription_;

    QTabWidget* tabTab_;
    GridControl* grdGrid_;
    QLabel* labNormData_;
    QPushButton* cmdCopy_;
    QPushButton* cmdPaste_;
    QPlainTextEdit* txtDataDescrip_;
    QLineEdit* txtRefangle_;
    QLineEdit* txtdczf_;
    QLineEdit* txtdczr_;
    QLineEdit* txtdcx_;
    QLineEdit* txtTriangulationFactor_;
    QPushButton* cmdOK_;
    QPushButton* cmdApply_;
    QPushButton* cmdCancel_;
};

// File > New (`newDataset`) and Tools > Edit Dataset: the editor, shown modally over `owner`.
void ShowDatasetEditor(QWidget* owner, bool newDataset);
