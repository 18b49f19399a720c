/*
 * Builds a four-tab options dialog, fills it from the global settings and hands its contents on to
 * be applied. The constructor creates the controls and gives them neutral starting values, then
 * Form_Load replaces those in a fixed sequence of guarded steps. After that the controls are the
 * working state: handlers change only them, and OK or Apply collects them through Entries and
 * passes them to Options::ApplyOptions. On the air density tab, elevation and pressure derive each
 * other, and the enabled state of their boxes decides which one is the source. Colours travel as
 * packed integers kept in widget properties beside the palette that displays them.
 */
#include "workbench/frmOptions.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "engine/GLOBALS.h"
#include "platform/NumberText.h"
#include "platform/qt/QtUserInterface.h"
#include "workbench/Atmosphere.h"
#include "workbench/MLibGUI.h"

namespace {

// One chooser serves all instances, because SetColourChooser is static, and it is consulted at
// each click, so replacing it also affects a form already open. While it is empty, cmdColour_Click
// falls back to DesktopColourChooser.
frmOptions::ColourChooser colourChooser;

// 0x00BBGGRR, red in the low byte.
QColor ScreenColour(int32_t colour) {
    // Going through unsigned keeps the shifts free of sign extension. 0x00FF8000 gives red 0x00,
    // green 0x80 = 128 and blue 0xFF = 255; the top byte is dropped.
    const auto bits = static_cast<uint32_t>(colour);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}
// Inverse of ScreenColour for the three colour bytes; the top byte always comes out zero. Red 10,
// green 20, blue 30 gives 10 + 20 * 256 + 30 * 65536 = 1971210.
int32_t StoredColour(const QColor& colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) |
                                (static_cast<uint32_t>(colour.green()) << 8) |
                                (static_cast<uint32_t>(colour.blue()) << 16));
}

std::optional<int32_t> DesktopColourChooser(int32_t initial, QWidget* owner) {
    const QColor chosen = QColorDialog::getColor(ScreenColour(initial), owner);
    // Cancelling the Qt dialog yields an invalid QColor. It becomes an empty optional so that the
    // caller can tell it from a choice of black, which is stored as 0.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return StoredColour(chosen);
}

// The colour values are kept with the control as given, so that one never chosen is stored back unchanged.
constexpr const char* TextColourProperty = "textColour";
constexpr const char* BackColourProperty = "backColour";

// Keeps the exact value in a property and shows it through the palette. Both text roles are set so
// that the caption follows the colour whichever of them the style draws with. The palette is
// copied from the control and changed, so a background set earlier by SetBackColour survives.
void SetTextColour(QWidget* control, int32_t colour) {
    control->setProperty(TextColourProperty, colour);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, ScreenColour(colour));
    palette.setColor(QPalette::ButtonText, ScreenColour(colour));
    control->setPalette(palette);
}
// A control that never went through SetTextColour has no such property, and toInt then gives 0,
// which is black. Form_Load must therefore have set the colours before Entries is used to store
// them.
int32_t TextColour(const QWidget* control) {
    return control->property(TextColourProperty).toInt();
}
void SetBackColour(QWidget* control, int32_t colour) {
    control->setProperty(BackColourProperty, colour);
    // Without this a child widget leaves its background to its parent, and the Window colour set
    // below would not be painted.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ScreenColour(colour));
    palette.setColor(QPalette::Button, ScreenColour(colour));
    control->setPalette(palette);
}
int32_t BackColour(const QWidget* control) {
    return control->property(BackColourProperty).toInt();
}

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}
// A change handler runs only when the text changes, as the form runtime's did.
void SetText(QLineEdit* box, const std::string& text) {
    // Skipping an equal text also keeps the cursor, selection and undo history, which setText
    // would reset. When the text does differ, the connected change handler runs inside setText,
    // before this function returns.
    const QString shown = QString::fromStdString(text);
    if (box->text() != shown) {
        box->setText(shown);
    }
}
bool Ticked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

// Returns the control with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

}  // namespace

void frmOptions::SetColourChooser(ColourChooser chooser) {
    colourChooser = std::move(chooser);
}

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOptions");
    setWindowTitle("Options");
    auto* layout = new QVBoxLayout(this);
    tabTab_ = Named(new QTabWidget(this), "tabTab");
    layout->addWidget(tabTab_);
    // The builders create the controls behind the member pointers, which are null until then, so
    // they must run before the starting values and connections below.
    BuildPlotTab(tabTab_);
    BuildUnitsTab(tabTab_);
    BuildAtmosphereTab(tabTab_);
    BuildAdvancedTab(tabTab_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdOK_ = Named(new QPushButton("OK", this), "cmdOK");
    cmdApply_ = Named(new QPushButton("A&pply", this), "cmdApply");
    cmdCancel_ = Named(new QPushButton("Cancel", this), "cmdCancel");
    cmdOK_->setDefault(true);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Every opening starts from the same state; the load handler then fills it from the settings.
    txtTemperature_->setText("15");
    txtElevation_->setText("0");
    txtPressure_->setText("1015");
    // The checked option and the enabled box must agree: the change handlers and UpdateAirDensity
    // look at the enabled state, not at the radio buttons. The form starts with pressure as the
    // source and elevation derived.
    optPressure_->setChecked(true);
    txtPressure_->setEnabled(true);
    txtElevation_->setEnabled(false);
    optMs_->setChecked(true);
    optN_->setChecked(true);
    optMm_->setChecked(true);
    optF_->setChecked(true);

    // Connected only after the starting texts are in place, so that writing those does not run the
    // change handlers.
    connect(txtTemperature_, &QLineEdit::textChanged, this, [this] { txtTemperature_Change(); });
    connect(txtElevation_, &QLineEdit::textChanged, this, [this] { txtElevation_Change(); });
    connect(txtPressure_, &QLineEdit::textChanged, this, [this] { txtPressure_Change(); });
    // The clicked signal comes from the user, not from setChecked. Code that selects one of these
    // options must call the handler itself, as Form_Load does for the speed unit.
    connect(optElevation_, &QRadioButton::clicked, this, [this] { optElevation_Click(); });
    connect(optPressure_, &QRadioButton::clicked, this, [this] { optPressure_Click(); });
    connect(optKph_, &QRadioButton::clicked, this, [this] { SpeedOption_Click("kph"); });
    connect(optMph_, &QRadioButton::clicked, this, [this] { SpeedOption_Click("mph"); });
    connect(optMs_, &QRadioButton::clicked, this, [this] { SpeedOption_Click("m/s"); });
    // The opening centres the dialog by its size, which is its layout's only once laid out.
    adjustSize();
}

void frmOptions::BuildPlotTab(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* layout = new QGridLayout(page);

    auto* show = new QGroupBox("Show", page);
    auto* showLayout = new QVBoxLayout(show);
    const auto check = [](QWidget* owner, QVBoxLayout* into, const char* caption, const char* name) {
        auto* box = Named(new QCheckBox(caption, owner), name);
        into->addWidget(box);
        return box;
    };
    chkSlice_ = check(show, showLayout, "&Slice", "chkSlice");
    chkNodes_ = check(show, showLayout, "&Nodes", "chkNodes");
    chkGrid_ = check(show, showLayout, "&Grid", "chkGrid");
    chkMap_ = check(show, showLayout, "&Map", "chkMap");
    chkNodeValues_ = check(show, showLayout, "Node &values", "chkNodeValues");
    chkContourValues_ = check(show, showLayout, "&Contour values", "chkContourValues");
    layout->addWidget(show, 0, 0);

    auto* format = new QGroupBox("Format", page);
    auto* formatLayout = new QVBoxLayout(format);
    auto* sizeRow = new QHBoxLayout();
    sizeRow->addWidget(new QLabel("Contour value font size:", format));
    txtFontSize_ = Named(new QLineEdit(format), "txtFontSize");
    sizeRow->addWidget(txtFontSize_);
    formatLayout->addLayout(sizeRow);
    chkAutoscale_ = check(format, formatLayout, "&Autoscale", "chkAutoscale");
    chkThickLines_ = check(format, formatLayout, "&Thick lines", "chkThickLines");
    layout->addWidget(format, 1, 0);

    auto* colours = new QGroupBox("Colours", page);
    auto* coloursLayout = new QVBoxLayout(colours);
    picColours_ = Named(new QWidget(colours), "picColours");
    auto* panelLayout = new QVBoxLayout(picColours_);
    auto* group = new QButtonGroup(picColours_);
    // Index 0 of optChannel_ stays null so that the index equals the channel number, which is why
    // the loops over it start at 1. Options 1 to 7 get their captions from the channel names in
    // Form_Load; 8 and 9 are fixed, so channel numbers must stay below 8.
    for (int index = 1; index <= 9; ++index) {
        const QString caption = index == 8 ? "Plot Forecolour" : index == 9 ? "Plot Backcolour" : "";
        auto* option = new QRadioButton(caption, picColours_);
        option->setObjectName(QString("optChannel(%1)").arg(index));
        // Sends the option's events through eventFilter first, which is where a double-click is
        // caught.
        option->installEventFilter(this);
        // The button group takes over exclusivity from the parent-based rule, so exactly one
        // mechanism decides which option is checked.
        option->setAutoExclusive(false);
        group->addButton(option, index);
        panelLayout->addWidget(option);
        optChannel_[static_cast<size_t>(index)] = option;
    }
    group->setExclusive(true);
    coloursLayout->addWidget(picColours_);
    cmdColour_ = Named(new QPushButton("&Set Colour...", colours), "cmdColour");
    coloursLayout->addWidget(cmdColour_);
    connect(cmdColour_, &QPushButton::clicked, this, [this] { cmdColour_Click(); });
    layout->addWidget(colours, 0, 1, 2, 1);

    tabs->addTab(page, "Plot");
}

void frmOptions::BuildUnitsTab(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* layout = new QGridLayout(page);
    // Each frame is the parent of its own options. Radio buttons exclude one another among
    // siblings, so a separate group box per quantity is what lets speed, force, displacement and
    // temperature each keep a selection.
    const auto frame = [page](const char* caption) {
        auto* box = new QGroupBox(caption, page);
        new QVBoxLayout(box);
        return box;
    };
    const auto option = [](QGroupBox* owner, const char* caption, const char* name) {
        auto* button = Named(new QRadioButton(caption, owner), name);
        owner->layout()->addWidget(button);
        return button;
    };

    QGroupBox* speed = frame("Speed");
    optMs_ = option(speed, "m/s", "optMs");
    optKph_ = option(speed, "kph", "optKph");
    optMph_ = option(speed, "mph", "optMph");
    layout->addWidget(speed, 0, 0);

    QGroupBox* force = frame("Force");
    optLbs_ = option(force, "lbs", "optLbs");
    optKg_ = option(force, "kg", "optKg");
    optN_ = option(force, "N", "optN");
    optCoeff_ = option(force, "coefficients", "optCoeff");
    layout->addWidget(force, 0, 1);

    auto* normalisation = new QGridLayout();
    normalisation->addWidget(new QLabel("Forces normalised to:", page), 0, 0);
    txtVnorm_ = Named(new QLineEdit(page), "txtVnorm");
    normalisation->addWidget(txtVnorm_, 0, 1);
    labSpeedUnits_ = Named(new QLabel(page), "labSpeedUnits");
    normalisation->addWidget(labSpeedUnits_, 0, 2);
    normalisation->addWidget(new QLabel("Ref area:", page), 1, 0);
    txtRefarea_ = Named(new QLineEdit(page), "txtRefarea");
    normalisation->addWidget(txtRefarea_, 1, 1);
    normalisation->addWidget(Named(new QLabel("m^2", page), "labDispUnits"), 1, 2);
    layout->addLayout(normalisation, 1, 0, 1, 2);

    QGroupBox* displacement = frame("Displacement");
    optMm_ = option(displacement, "mm", "optMm");
    optIn_ = option(displacement, "in", "optIn");
    layout->addWidget(displacement, 2, 0);

    QGroupBox* temperature = frame("Temperature");
    optC_ = option(temperature, "Centigrade", "optC");
    optF_ = option(temperature, "Fahrenheit", "optF");
    layout->addWidget(temperature, 2, 1);

    tabs->addTab(page, "Units");
}

void frmOptions::BuildAtmosphereTab(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel("Temperature", page), 0, 0);
    txtTemperature_ = Named(new QLineEdit(page), "txtTemperature");
    layout->addWidget(txtTemperature_, 0, 1);
    labTemperature_ = Named(new QLabel(page), "labTemperature");
    layout->addWidget(labTemperature_, 0, 2);

    // Both options have the page as parent, which makes them exclude each other without a button
    // group.
    optElevation_ = Named(new QRadioButton("&Elevation", page), "optElevation");
    layout->addWidget(optElevation_, 1, 0);
    txtElevation_ = Named(new QLineEdit(page), "txtElevation");
    layout->addWidget(txtElevation_, 1, 1);
    layout->addWidget(new QLabel("m", page), 1, 2);

    optPressure_ = Named(new QRadioButton("&Pressure", page), "optPressure");
    layout->addWidget(optPressure_, 2, 0);
    txtPressure_ = Named(new QLineEdit(page), "txtPressure");
    layout->addWidget(txtPressure_, 2, 1);
    layout->addWidget(new QLabel("mBar", page), 2, 2);

    layout->addWidget(new QLabel("Air density", page), 3, 0);
    labDensity_ = Named(new QLabel(page), "labDensity");
    layout->addWidget(labDensity_, 3, 1);
    layout->addWidget(new QLabel("kg/m3", page), 3, 2);
    layout->setRowStretch(4, 1);

    tabs->addTab(page, "Air Density");
}

void frmOptions::BuildAdvancedTab(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    chkAutoCopy_ = Named(new QCheckBox("&Automatically copy plot to Clipboard", page), "chkAutoCopy");
    layout->addWidget(chkAutoCopy_);
    layout->addStretch(1);
    tabs->addTab(page, "Advanced");
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The first click of a left double-click has already checked the option, so the colour command
    // finds it selected. Returning true stops the event here; everything else goes on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int index = 1; index <= 9; ++index) {
            if (watched == optChannel_[static_cast<size_t>(index)]) {
                optChannel_DblClick(index);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each step runs separately through Options::RunStep, so what belongs together sits in one step
// and a failure costs only the rest of that step. The order matters where later steps overwrite or
// depend on earlier ones, as with the speed box and the atmosphere boxes.
void frmOptions::Form_Load() {
    const auto step = [](const std::function<void()>& run) { Options::RunStep(Options::LoadErrorText, run); };
    const PlotSettingsInfo& plot = Settings.PlotSettings;
    step([this] {
        RestoreFormPosition(*this, -1, -1);
        tabTab_->setCurrentIndex(0);
    });
    step([&] {
        const std::pair<QCheckBox*, bool> flags[] = {
            {chkAutoCopy_, plot.AutoCopy},
            {chkAutoscale_, plot.AutoScale},
            {chkMap_, plot.MapStatus},
            {chkNodes_, plot.NodeStatus},
            {chkGrid_, plot.GridStatus},
            {chkNodeValues_, plot.NodeValueStatus},
            {chkContourValues_, plot.ContourValueStatus},
            {chkThickLines_, plot.ThickLines},
            {chkSlice_, plot.Slice},
        };
        // Flags only tick boxes and never clear them, so loading relies on the unticked state of a
        // newly built form.
        for (const auto& [box, flag] : flags) {
            if (flag) {
                box->setCheckState(Qt::Checked);
            }
        }
    });
    step([&] { SetText(txtFontSize_, platform::NumberText(double(plot.ContourValueFontSize))); });
    step([&] {
        for (int c = 1; c <= NumChannels; ++c) {
            QRadioButton* option = optChannel_[static_cast<size_t>(c)];
            option->setText(platform::DisplayText(Channels(c).Name));
            SetTextColour(option, Channels(c).Colour);
        }
        SetPlotBackColour(plot.PlotBackColour);
        SetPlotForeColour(plot.PlotForeColour);
    });
    step([this] {
        // These are the texts that remain if the speed unit matches none of the three options.
        // Otherwise SpeedOption_Click rewrites the label and the speed box in the next step.
        labSpeedUnits_->setText(platform::DisplayText(SpeedUnit.Name));
        SetText(txtVnorm_, Options::OpeningSpeedBoxText());
        SetText(txtRefarea_, Options::RefAreaBoxText());
    });
    step([this] {
        // Names compared exactly; a name of no option leaves its group as it starts.
        const auto select = [](const std::string& name,
                               std::initializer_list<std::pair<const char*, QRadioButton*>> options) {
            for (const auto& [optionName, option] : options) {
                if (name == optionName) {
                    option->setChecked(true);
                    return option;
                }
            }
            // The cast gives both return statements the type QRadioButton*, which the lambda's
            // deduced return type requires; a bare nullptr would not compile.
            return static_cast<QRadioButton*>(nullptr);
        };
        select(ForceUnit.Name, {{"lbs", optLbs_}, {"kg", optKg_}, {"N", optN_}, {"Coeff", optCoeff_}});
        // Selecting a speed option runs its click.
        if (QRadioButton* speed =
                select(SpeedUnit.Name, {{"mph", optMph_}, {"kph", optKph_}, {"m/s", optMs_}})) {
            // With a stored unit of "kph", optKph_ gets checked, the label reads "kph" and the
            // speed box takes Options::SpeedBoxText("kph"). A null result, meaning no match, skips
            // the call.
            SpeedOption_Click(speed == optMph_ ? "mph" : speed == optKph_ ? "kph" : "m/s");
        }
        select(DispUnit.Name, {{"in", optIn_}, {"mm", optMm_}});
        select(TemperatureUnit.Name, {{"C", optC_}, {"F", optF_}});
    });
    step([this] {
        // Elevation goes in before pressure. The elevation box is disabled at this point, so its
        // handler leaves the pressure alone, while a changed pressure text then rewrites the
        // elevation from the pressure. If the stored pressure gives the text already in the box,
        // no handler runs and the stored elevation stays.
        const AtmosphereInfo& atmosphere = Settings.Atmosphere;
        SetText(txtElevation_, platform::NumberText(atmosphere.Elevation));
        SetText(txtPressure_, platform::NumberText(atmosphere.Pressure));
    });
    step([this] { SetText(txtTemperature_, Options::TemperatureBoxText()); });
    step([this] {
        // Needed even though the change handlers also update the density: when the stored values
        // equal the starting texts, none of those handlers has run and the label would still be
        // empty.
        UpdateAirDensity();
        labTemperature_->setText(platform::DisplayText("deg " + TemperatureUnit.Name));
    });
    // The captions just filled in may need more room than the dialog was placed with: it grows now, while
    // hidden, so that showing it does not.
    FitFormToContents(*this);
}

// Takes a snapshot without checking it: the boxes are passed on as typed, so numbers are still
// text here.
Options::OptionsEntries frmOptions::Entries() const {
    Options::OptionsEntries entries;
    entries.AutoCopy = Ticked(chkAutoCopy_);
    entries.AutoScale = Ticked(chkAutoscale_);
    entries.MapStatus = Ticked(chkMap_);
    entries.NodeStatus = Ticked(chkNodes_);
    entries.GridStatus = Ticked(chkGrid_);
    entries.NodeValueStatus = Ticked(chkNodeValues_);
    entries.ContourValueStatus = Ticked(chkContourValues_);
    entries.ThickLines = Ticked(chkThickLines_);
    entries.Slice = Ticked(chkSlice_);
    entries.FontSize = Text(txtFontSize_);
    for (int c = 1; c <= NumChannels; ++c) {
        entries.ChannelColours[static_cast<size_t>(c)] = TextColour(optChannel_[static_cast<size_t>(c)]);
    }
    // SetPlotBackColour gives the panel and all nine options the same background, so the panel can
    // speak for them. In the same way option 8 stands for the foreground it shares with option 9.
    entries.PlotBackColour = BackColour(picColours_);
    entries.PlotForeColour = TextColour(optChannel_[8]);

    // Gives the name of the first checked option, or an empty string when none is. If Form_Load
    // found no match for a stored name, the constructor's selection is still checked and is what
    // comes back, for example "F" for temperature.
    const auto selected = [](std::initializer_list<std::pair<const char*, const QRadioButton*>> options) {
        for (const auto& [name, option] : options) {
            if (option->isChecked()) {
                return std::string(name);
            }
        }
        return std::string();
    };
    entries.SpeedUnit = selected({{"mph", optMph_}, {"kph", optKph_}, {"m/s", optMs_}});
    // These names must match the ones Form_Load compares with, not the captions: the option
    // captioned "coefficients" is stored as "Coeff".
    entries.ForceUnit = selected({{"lbs", optLbs_}, {"kg", optKg_}, {"N", optN_}, {"Coeff", optCoeff_}});
    entries.DispUnit = selected({{"in", optIn_}, {"mm", optMm_}});
    entries.TemperatureUnit = selected({{"C", optC_}, {"F", optF_}});
    entries.Vnorm = Text(txtVnorm_);
    entries.RefArea = Text(txtRefarea_);

    entries.Temperature = Text(txtTemperature_);
    entries.Elevation = Text(txtElevation_);
    entries.Pressure = Text(txtPressure_);
    // The density is taken from the label, so what gets applied is the text last shown by
    // UpdateAirDensity rather than a new calculation.
    entries.Density = labDensity_->text().toStdString();
    return entries;
}

void frmOptions::ApplyOptions() {
    // Saving the position is passed in as a callback, which leaves the moment of the call to
    // Options::ApplyOptions and keeps that code free of the form.
    Options::ApplyOptions(Entries(), [this] { SaveFormPosition(*this, false); });
}

void frmOptions::cmdOK_Click() {
    ApplyOptions();
    // Closes whatever the apply decided.
    done(QDialog::Accepted);
}

void frmOptions::cmdApply_Click() {
    ApplyOptions();
}

void frmOptions::cmdCancel_Click() {
    // Ends the dialog with done and not with reject, because reject is overridden to call this
    // method and the two would recurse without end.
    done(QDialog::Rejected);
}

// Qt calls this for Esc and when a visible dialog is closed by its window button, so both take the
// same path as Cancel.
void frmOptions::reject() {
    cmdCancel_Click();
}

// Paints every option as well as the panel, so each channel's text colour is seen against the real
// plot background.
void frmOptions::SetPlotBackColour(int32_t colour) {
    for (int index = 1; index <= 9; ++index) {
        SetBackColour(optChannel_[static_cast<size_t>(index)], colour);
    }
    SetBackColour(picColours_, colour);
}

void frmOptions::SetPlotForeColour(int32_t colour) {
    SetTextColour(optChannel_[8], colour);
    SetTextColour(optChannel_[9], colour);
}

void frmOptions::cmdColour_Click() {
    // Zero means that no option is checked, which is the state after loading until the user picks
    // one; the command then does nothing.
    int selected = 0;
    for (int index = 1; index <= 9; ++index) {
        if (optChannel_[static_cast<size_t>(index)]->isChecked()) {
            selected = index;
            break;
        }
    }
    if (selected == 0) {
        return;
    }
    const int32_t initial = TextColour(optChannel_[static_cast<size_t>(selected)]);
    const std::optional<int32_t> chosen =
        colourChooser ? colourChooser(initial, this) : DesktopColourChooser(initial, this);
    if (!chosen) {
        return;
    }
    // The result changes only the controls. Option 8 recolours both plot captions, option 9 the
    // whole panel, and 1 to 7 just that channel's caption; the settings see it when the options
    // are applied.
    if (selected == 8) {
        SetPlotForeColour(*chosen);
    } else if (selected == 9) {
        SetPlotBackColour(*chosen);
    } else {
        SetTextColour(optChannel_[static_cast<size_t>(selected)], *chosen);
    }
}

void frmOptions::optChannel_DblClick(int index) {
    (void)index;
    cmdColour_Click();
}

void frmOptions::UpdateAirDensity() {
    // The last field tells the calculation whether elevation is the box being typed in. The
    // temperature is read in the unit of the global TemperatureUnit, not the option ticked on the
    // Units tab.
    const Atmosphere::AtmosphereBoxes boxes{Text(txtTemperature_), Text(txtElevation_), Text(txtPressure_),
                                            txtElevation_->isEnabled()};
    labDensity_->setText(QString::fromStdString(Atmosphere::DensityLabelText(boxes, TemperatureUnit.Name)));
}

void frmOptions::txtTemperature_Change() {
    UpdateAirDensity();
}

void frmOptions::txtElevation_Change() {
    // Each box writes the other only while it is the one typed in, so the two never feed back more than once.
    if (txtElevation_->isEnabled()) {
        // Writing the pressure runs txtPressure_Change at once. The pressure box is disabled then,
        // so that handler does not write the elevation back. When the elevation gives no pressure,
        // the pressure box keeps its text and the density is still updated below.
        if (const std::optional<std::string> pressure = Atmosphere::PressureBoxText(Text(txtElevation_))) {
            SetText(txtPressure_, *pressure);
        }
    }
    UpdateAirDensity();
}

void frmOptions::txtPressure_Change() {
    // The conversion is also the check on the typed text. Without a result the handler stops,
    // leaving the elevation box and the density label as they were.
    const std::optional<std::string> elevation = Atmosphere::ElevationBoxText(Text(txtPressure_));
    if (!elevation) {
        return;
    }
    if (txtPressure_->isEnabled()) {
        SetText(txtElevation_, *elevation);
    }
    UpdateAirDensity();
}

// Makes elevation the source. Exactly one of the two boxes must be enabled, since with both
// enabled each handler would write the other box. Switching changes no text, so no change handler
// runs and the density label stays as it is.
void frmOptions::optElevation_Click() {
    txtElevation_->setEnabled(true);
    txtPressure_->setEnabled(false);
}

void frmOptions::optPressure_Click() {
    txtPressure_->setEnabled(true);
    txtElevation_->setEnabled(false);
}

// Replaces whatever was typed in the speed box with the text for the chosen unit, so that the
// number and the unit label beside it change together.
void frmOptions::SpeedOption_Click(const char* unitName) {
    labSpeedUnits_->setText(unitName);
    SetText(txtVnorm_, Options::SpeedBoxText(unitName));
}
