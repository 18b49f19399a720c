#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "workbench/OptionsRules.h"

// The options dialog "Options": plot display and colours, units and normalisation, and the atmosphere that
// gives the air density. Every control is named as in the form; the rules are in Options and Atmosphere,
// this form only fills the controls, forwards their events and shows the answers. Start-up loads it unseen
// to read the density label.
class frmOptions : public QDialog {
    Q_OBJECT

  public:
    explicit frmOptions(QWidget* parent = nullptr);

    // How "Set Colour..." asks for a colour: the initial colour in, the chosen one out, none when cancelled.
    // The desktop's colour dialog unless a test puts its own chooser in; an empty one restores it.
    using ColourChooser = std::function<std::optional<int32_t>(int32_t initial, QWidget* owner)>;
    static void SetColourChooser(ColourChooser chooser);

    // Fills the controls from the settings, in the opening's order; a step that fails is reported and the
    // next one runs.
    void Form_Load();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdColour_Click();
    void optChannel_DblClick(int index);

    QLabel* labDensity() const { return labDensity_; }
    // What the controls hold, as ApplyOptions takes it.
    Options::OptionsEntries Entries() const;

  protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildPlotTab(QTabWidget* tabs);
    void BuildUnitsTab(QTabWidget* tabs);
    void BuildAtmosphereTab(QTabWidget* tabs);
    void BuildAdvancedTab(QTabWidget* tabs);

    void ApplyOptions();
    void SetPlotBackColour(int32_t colour);
    void SetPlotForeColour(int32_t colour);
    void UpdateAirDensity();
    void txtTemperature_Change();
    void txtElevation_Change();
    void txtPressure_Change();
    void optElevation_Click();
    void optPressure_Click();
    // optKph_Click, optMph_Click, optMs_Click.
    void SpeedOption_Click(const char* unitName);

    QTabWidget* tabTab_ = nullptr;
    // Tab "Plot".
    QCheckBox* chkSlice_ = nullptr;
    QCheckBox* chkNodes_ = nullptr;
    QCheckBox* chkGrid_ = nullptr;
    QCheckBox* chkMap_ = nullptr;
    QCheckBox* chkNodeValues_ = nullptr;
    QCheckBox* chkContourValues_ = nullptr;
    QLineEdit* txtFontSize_ = nullptr;
    QCheckBox* chkAutoscale_ = nullptr;
    QCheckBox* chkThickLines_ = nullptr;
    QWidget* picColours_ = nullptr;
    std::array<QRadioButton*, 10>
        optChannel_{};  // 1 To 9: the channels, "Plot Forecolour", "Plot Backcolour"
    QPushButton* cmdColour_ = nullptr;
    // Tab "Units".
    QRadioButton* optMs_ = nullptr;
    QRadioButton* optKph_ = nullptr;
    QRadioButton* optMph_ = nullptr;
    QRadioButton* optLbs_ = nullptr;
    QRadioButton* optKg_ = nullptr;
    QRadioButton* optN_ = nullptr;
    QRadioButton* optCoeff_ = nullptr;
    QLineEdit* txtVnorm_ = nullptr;
    QLabel* labSpeedUnits_ = nullptr;
    QLineEdit* txtRefarea_ = nullptr;
    QRadioButton* optMm_ = nullptr;
    QRadioButton* optIn_ = nullptr;
    QRadioButton* optC_ = nullptr;
    QRadioButton* optF_ = nullptr;
    // Tab "Air Density".
    QLineEdit* txtTemperature_ = nullptr;
    QLabel* labTemperature_ = nullptr;
    QRadioButton* optElevation_ = nullptr;
    QLineEdit* txtElevation_ = nullptr;
    QRadioButton* optPressure_ = nullptr;
    QLineEdit* txtPressure_ = nullptr;
    QLabel* labDensity_ = nullptr;
    // Tab "Advanced".
    QCheckBox* chkAutoCopy_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
