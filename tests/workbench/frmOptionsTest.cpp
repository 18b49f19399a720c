// The options dialog through the main window's Tools > Options, its controls typed in and clicked.

#include <QImage>
#include <QPalette>
#include <QScreen>
#include <deque>
#include <optional>
#include <vector>

#include "DialogTestSupport.h"
#include "workbench/frmOptions.h"

namespace {

class Options_ : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        frmOptions::SetColourChooser([this](int32_t initial, QWidget*) -> std::optional<int32_t> {
            offeredColours.push_back(initial);
            if (chosenColours.empty()) {
                return std::nullopt;
            }
            const int32_t chosen = chosenColours.front();
            chosenColours.pop_front();
            return chosen;
        });
    }
    void TearDown() override {
        frmOptions::SetColourChooser(nullptr);
        DialogTest::TearDown();
    }
    bool Options(const std::function<void(QDialog&)>& driver) { return Open("mnuTOptions", driver); }
    static QColor Back(QWidget* control) { return control->palette().color(QPalette::Window); }
    static QColor Fore(QWidget* control) { return control->palette().color(QPalette::WindowText); }

    std::vector<int32_t> offeredColours;
    std::deque<int32_t> chosenColours;
};

TEST_F(Options_, TheDensityLabelFollowsTheAtmosphereAsItIsTyped) {
    Start();
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
    EXPECT_TRUE(Options([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Options");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "1.225");
        EXPECT_EQ(TextOf(dialog, "labTemperature"), "deg C");
        const struct {
            const char* temperature;
            const char* pressure;
            const char* density;
        } cases[] = {
            {"20", "1013", "1.202"},  {"15", "1015", "1.225"}, {"-273", "1015", "none"},
            {"-300", "1015", "none"}, {"0", "1015", "1.292"},  {"15", "1015", "1.225"},
        };
        for (const auto& c : cases) {
            Type(dialog, "txtTemperature", c.temperature);
            Type(dialog, "txtPressure", c.pressure);
            EXPECT_EQ(TextOf(dialog, "labDensity"), c.density) << c.temperature << " " << c.pressure;
        }
        // A pressure of 0 or less changes nothing, not even the density.
        Type(dialog, "txtPressure", "-5");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "1.225");

        // With the elevation in use, the elevation rewrites the pressure and is not rewritten itself.
        Click(dialog, "optElevation");
        EXPECT_TRUE(Find<QLineEdit>(dialog, "txtElevation")->isEnabled());
        EXPECT_FALSE(Find<QLineEdit>(dialog, "txtPressure")->isEnabled());
        const struct {
            const char* elevation;
            const char* pressure;
            const char* density;
        } elevations[] = {{"0", "1015", "1.225"}, {"500", "956", "1.154"}, {"1000", "900", "1.086"}};
        for (const auto& c : elevations) {
            Type(dialog, "txtElevation", c.elevation);
            EXPECT_EQ(TextOf(dialog, "txtPressure"), c.pressure) << c.elevation;
            EXPECT_EQ(TextOf(dialog, "txtElevation"), c.elevation);
            EXPECT_EQ(TextOf(dialog, "labDensity"), c.density) << c.elevation;
        }
        // Beyond the model's range there is no pressure: the pressure box keeps the last one (typing passed
        // through 5000 m), and there is no density.
        Type(dialog, "txtElevation", "50000");
        EXPECT_EQ(TextOf(dialog, "txtPressure"), "541");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "none");
        // The disabled pressure box takes no typing.
        Type(dialog, "txtPressure", "1000");
        EXPECT_EQ(TextOf(dialog, "txtPressure"), "541");
        Click(dialog, "cmdCancel");
    }));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
    EXPECT_EQ(Settings.Atmosphere.Pressure, 1015);
    EXPECT_EQ(Settings.Atmosphere.Temperature, 15);
}

TEST_F(Options_, ApplyWithoutADensityKeepsTheDensityInUse) {
    Start();
    Options([&](QDialog& dialog) {
        Click(dialog, "optElevation");
        Type(dialog, "txtElevation", "50000");
        Click(dialog, "cmdApply");
        EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
        EXPECT_EQ(Settings.Atmosphere.Elevation, 50000);
        Type(dialog, "txtElevation", "500");
        Type(dialog, "txtTemperature", "-273");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "none");
        Click(dialog, "cmdOK");
    });
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.225f);
    EXPECT_EQ(Settings.Atmosphere.Temperature, -273);
    EXPECT_EQ(Settings.Atmosphere.Pressure, 956);
}

TEST_F(Options_, AStoredPressureOpensWithItsElevationAndTheDensityUsedIsTheLabels) {
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Pressure", "1000");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Elevation", "5");
    Start();
    // Start-up read the density from the form loaded unseen: 1.20670 shown as 1.207.
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.207f);
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtElevation"), "127");
        EXPECT_EQ(TextOf(dialog, "txtPressure"), "1000");
        Type(dialog, "txtTemperature", "20");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "1.186");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(Settings.Atmosphere.Elevation, 127);
    EXPECT_EQ(Settings.Atmosphere.Pressure, 1000);
    EXPECT_EQ(Settings.Atmosphere.AirDensity, 1.186f);
}

TEST_F(Options_, FahrenheitShowsTheStoredCelsiusConvertedAndStoresWhatIsTypedAsCelsius) {
    platform::SaveSetting(ApplicationTitle, "UNITS", "Temperature", "F");
    platform::SaveSetting(ApplicationTitle, "Atmosphere", "Temperature", "15.3");
    Start();
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtTemperature"), "59.5400003433228");
        EXPECT_EQ(TextOf(dialog, "labTemperature"), "deg F");
        EXPECT_TRUE(Find<QRadioButton>(dialog, "optF")->isChecked());
        Click(dialog, "cmdCancel");
    });
    Settings.Atmosphere.Temperature = 15;
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtTemperature"), "59");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "1.225");
        Type(dialog, "txtTemperature", "68");
        EXPECT_EQ(TextOf(dialog, "labDensity"), "1.204");
        // Ticking Centigrade changes neither the box nor its unit until the next opening.
        Click(dialog, "optC");
        EXPECT_EQ(TextOf(dialog, "labTemperature"), "deg F");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(Settings.Atmosphere.Temperature, 20);
    EXPECT_EQ(TemperatureUnit.Name, "C");
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtTemperature"), "20");
        Click(dialog, "optF");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(Settings.Atmosphere.Temperature, 20);
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtTemperature"), "68");
        Click(dialog, "cmdCancel");
    });
}

TEST_F(Options_, SpeedOptionsShowTheStoredSpeedAndApplyStoresThroughTheNewUnitsFactor) {
    Start();  // 67 m/s shown in mph
    Options([&](QDialog& dialog) {
        EXPECT_TRUE(Find<QRadioButton>(dialog, "optMph")->isChecked());
        EXPECT_EQ(TextOf(dialog, "txtVnorm"), "150");
        EXPECT_EQ(TextOf(dialog, "labSpeedUnits"), "mph");
        Click(dialog, "optKph");
        EXPECT_EQ(TextOf(dialog, "txtVnorm"), "241");
        EXPECT_EQ(TextOf(dialog, "labSpeedUnits"), "kph");
        Click(dialog, "cmdApply");
        EXPECT_FLOAT_EQ(Settings.Normalisation.Vnorm, static_cast<float>(241 / 3.6));
        // The box shows the stored speed, not what was typed.
        Type(dialog, "txtVnorm", "300");
        Click(dialog, "optMph");
        EXPECT_EQ(TextOf(dialog, "txtVnorm"), "150");  // 66.94 x 2.2369 = 149.75
        Click(dialog, "optMs");
        EXPECT_EQ(TextOf(dialog, "txtVnorm"), "67");
        EXPECT_EQ(TextOf(dialog, "labSpeedUnits"), "m/s");
        Click(dialog, "optMph");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(SpeedUnit.Name, "mph");
    EXPECT_FLOAT_EQ(Settings.Normalisation.Vnorm, static_cast<float>(150 / double(2.2369418f)));
}

TEST_F(Options_, AGrayedCheckBoxCountsAsUnticked) {
    Start();
    EXPECT_TRUE(Settings.PlotSettings.GridStatus);
    Options([&](QDialog& dialog) {
        auto* grid = Find<QCheckBox>(dialog, "chkGrid");
        EXPECT_EQ(grid->checkState(), Qt::Checked);
        grid->setTristate(true);
        grid->setCheckState(Qt::PartiallyChecked);
        auto* map = Find<QCheckBox>(dialog, "chkMap");
        map->click();
        Click(dialog, "cmdOK");
    });
    EXPECT_FALSE(Settings.PlotSettings.GridStatus);
    EXPECT_TRUE(Settings.PlotSettings.MapStatus);
}

TEST_F(Options_, ApplyChangesThePlotsUnitsAndColoursAndTheSettingsWrittenAtExitHoldThem) {
    Start();
    OpenFile(ExampleCopy("Baseline.ctr"));
    ASSERT_TRUE(DataSets(1).Loaded);
    QApplication::processEvents();
    const QImage before = window->PlotImage();

    Options([&](QDialog& dialog) {
        EXPECT_EQ(Find<QRadioButton>(dialog, "optChannel(1)")->text(), "Total downforce");
        EXPECT_EQ(Fore(Find<QRadioButton>(dialog, "optChannel(1)")), QColor(0, 255, 0));
        Click(dialog, "optLbs");
        Click(dialog, "optIn");
        // Nothing selected in the colour panel: nothing is asked.
        Click(dialog, "cmdColour");
        EXPECT_TRUE(offeredColours.empty());
        Click(dialog, "optChannel(1)");
        chosenColours = {0x0000FF};
        Click(dialog, "cmdColour");
        Click(dialog, "optChannel(9)");
        chosenColours = {0x303030};
        Click(dialog, "cmdColour");
        for (int index = 1; index <= 9; ++index) {
            const std::string name = "optChannel(" + std::to_string(index) + ")";
            EXPECT_EQ(Back(Find<QWidget>(dialog, name.c_str())), QColor(0x30, 0x30, 0x30)) << name;
        }
        EXPECT_EQ(Back(Find<QWidget>(dialog, "picColours")), QColor(0x30, 0x30, 0x30));
        Click(dialog, "optChannel(8)");
        chosenColours = {0xFFFFFF};
        Click(dialog, "cmdColour");
        EXPECT_EQ(Fore(Find<QWidget>(dialog, "optChannel(9)")), QColor(255, 255, 255));
        // A cancelled colour dialog changes nothing.
        Click(dialog, "optChannel(2)");
        Click(dialog, "cmdColour");
        EXPECT_EQ(offeredColours, (std::vector<int32_t>{0x00FF00, 0, 0, 0xFF00FF}));
        // Nothing takes effect before the apply.
        EXPECT_EQ(Channels(1).Colour, 0x00FF00);
        EXPECT_EQ(ForceUnit.Name, "kg");
        Click(dialog, "cmdApply");
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "cmdCancel");
    });
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ForceUnit.Name, "lbs");
    EXPECT_EQ(Channels(1).Units, "lbs");
    EXPECT_EQ(DispUnit.Name, "in");
    EXPECT_EQ(DispUnit.Factor, 0.03937001f);
    EXPECT_EQ(Channels(1).Colour, 0x0000FF);
    EXPECT_EQ(Channels(2).Colour, 0xFF00FF);
    EXPECT_EQ(Settings.PlotSettings.PlotBackColour, 0x303030);
    EXPECT_EQ(Settings.PlotSettings.PlotForeColour, 0xFFFFFF);
    QApplication::processEvents();
    const QImage after = window->PlotImage();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.pixelColor(1, 1), QColor(0x30, 0x30, 0x30));
    // The apply saved the dialog's position, without its size.
    EXPECT_NE(Stored("frmOptions", "Left"), "(none)");
    EXPECT_EQ(Stored("frmOptions", "Width"), "0");

    Close();
    EXPECT_EQ(Stored("UNITS", "Force"), "lbs");
    EXPECT_EQ(Stored("UNITS", "Disp"), "in");
    EXPECT_EQ(Stored("PlotSettings", "Channel 1"), "255");
    EXPECT_EQ(Stored("PlotSettings", "PlotBackColour"), std::to_string(0x303030));
    EXPECT_EQ(Stored("PlotSettings", "PlotForeColour"), std::to_string(0xFFFFFF));
}

TEST_F(Options_, DoubleClickingAColourOptionAsksForItsColourAsSetColourDoes) {
    Start();
    Options([&](QDialog& dialog) {
        chosenColours = {0x123456};
        QWidget* option = Find<QWidget>(dialog, "optChannel(3)");
        // The first click of the two selects the option; the double click then asks.
        const QPoint on(6, option->height() / 2);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, on);
        QTest::mouseDClick(option, Qt::LeftButton, Qt::NoModifier, on);
        EXPECT_EQ(offeredColours, (std::vector<int32_t>{0xFFFF00}));
        EXPECT_EQ(Fore(option), QColor(0x56, 0x34, 0x12));
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(Channels(3).Colour, 0x123456);
}

TEST_F(Options_, WithNoStoredPositionTheDialogOpensCentredOnTheScreenAtItsLaidOutSize) {
    Start();
    Options([&](QDialog& dialog) {
        QApplication::processEvents();
        const QRect screen = dialog.screen()->geometry();
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
        EXPECT_NEAR(dialog.x() + dialog.width() / 2.0, screen.width() / 2.0, 1.5);
        EXPECT_NEAR(dialog.y() + dialog.height() / 2.0, screen.height() / 2.0, 1.5);
        Click(dialog, "cmdCancel");
    });
}

TEST_F(Options_, TheOpeningSizesTheDialogForItsCaptionsSoThatShowingItNeitherGrowsNorMovesIt) {
    // A window that grows as it is shown takes its stored position as its inside's, not its frame's, and
    // each apply then moved the dialog by its frame.
    platform::SaveSetting(ApplicationTitle, "frmOptions", "Left", "1500");
    platform::SaveSetting(ApplicationTitle, "frmOptions", "Top", "900");
    platform::SaveSetting(ApplicationTitle, "frmOptions", "Width", "0");
    platform::SaveSetting(ApplicationTitle, "frmOptions", "Height", "0");
    Start();
    bool shown = false;
    SetModalRunner([&](QDialog& dialog) {
        shown = true;
        const QSize placed = dialog.size();
        EXPECT_EQ(dialog.pos(), QPoint(100, 60));
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.size(), placed);
        EXPECT_EQ(dialog.pos(), QPoint(100, 60));
        dialog.reject();
    });
    window->Item("mnuTOptions")->trigger();
    SetModalRunner(nullptr);
    EXPECT_TRUE(shown);
}

TEST_F(Options_, CancelStoresNothingNotEvenThePosition) {
    Start();
    Options([&](QDialog& dialog) {
        Click(dialog, "optLbs");
        Click(dialog, "optKph");
        Type(dialog, "txtRefarea", "3");
        Type(dialog, "txtTemperature", "30");
        Find<QCheckBox>(dialog, "chkAutoCopy")->click();
        Click(dialog, "cmdCancel");
    });
    EXPECT_EQ(ForceUnit.Name, "kg");
    EXPECT_EQ(SpeedUnit.Name, "mph");
    EXPECT_EQ(Settings.Normalisation.RefArea, 1);
    EXPECT_EQ(Settings.Atmosphere.Temperature, 15);
    EXPECT_FALSE(Settings.PlotSettings.AutoCopy);
    EXPECT_EQ(Stored("frmOptions", "Left"), "(none)");
    // Escape is Cancel too, and the next opening starts afresh.
    Options([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtRefarea"), "1.00");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(Stored("frmOptions", "Left"), "(none)");
}

TEST_F(Options_, ANormalisationOfZeroOrLessIsRefusedNamingTheFieldAndTheRestIsApplied) {
    Start();
    Options([&](QDialog& dialog) {
        Click(dialog, "optN");
        Type(dialog, "txtVnorm", "0");
        Type(dialog, "txtRefarea", "area");
        Click(dialog, "cmdOK");
    });
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "The normalisation speed must be a number greater than 0.");
    EXPECT_EQ(ui.messages[1].text, "The reference area must be a number greater than 0.");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(Settings.Normalisation.Vnorm, 67);
    EXPECT_EQ(Settings.Normalisation.RefArea, 1);
    EXPECT_EQ(ForceUnit.Name, "N");
    EXPECT_GT(Channels(1).Factor, 0);
}

}  // namespace
