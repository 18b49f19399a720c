// The options dialog's atmosphere model: density, pressure and elevation, the temperature scales, and the
// density label that apply and start-up read.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/NumberText.h"
#include "workbench/Atmosphere.h"

namespace {

using namespace Atmosphere;

// The density is compared as its three-decimal label text, so each case tolerates whatever
// rounding hides: 1015 and 1015.18 mbar at 15 C both read 1.225. Zero pressure is a real density
// of 0.000, while -273 C and below have none, and neither does a pressure of 1e300, whose density
// would not fit the float result.
TEST(Atmosphere, DensityOfTemperatureAndPressureAsTheLabelShowsIt) {
    const struct {
        double temperature;
        double pressure;
        const char* label;  // nullptr: no density
    } cases[] = {
        {15, 1015, "1.225"},  {20, 1013, "1.202"},        {15, 1015.18, "1.225"}, {30, 1015, "1.164"},
        {-10, 950, "1.255"},  {15, 0, "0.000"},           {-273, 1015, nullptr},  {-300, 1015, nullptr},
        {15, 1e300, nullptr}, {-273.0000001, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.temperature << " C, " << c.pressure << " mbar");
        const std::optional<float> density = AirDensity(c.temperature, c.pressure);
        if (c.label == nullptr) {
            EXPECT_FALSE(density.has_value());
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the optional; a
            // failure here ends the whole test, skipping the remaining cases.
            ASSERT_TRUE(density.has_value());
            EXPECT_EQ(platform::PatternText(*density, "0.000"), c.label);
        }
    }
}

// The two directions are not exact inverses, since each box holds a whole number: 500 m gives 956
// mbar, which reads back as 504 m.
TEST(Atmosphere, PressureOfElevationAndElevationOfPressureRoundToWholeUnitsInTheBoxes) {
    EXPECT_NEAR(*PressureOfElevation(0), 1015.18, 0.005);
    // 44315 and 44316 pin the last elevation that still has a pressure. Text that is not a number
    // counts as elevation 0, so "metres" gives the same 1015 as "0".
    const struct {
        const char* elevation;
        const char* pressure;  // nullptr: the elevation has no pressure and the pressure box stays
    } elevations[] = {
        {"0", "1015"},  {"500", "956"},     {"1000", "900"},    {"-200", "1039"},
        {"44315", "0"}, {"44316", nullptr}, {"1e300", nullptr}, {"metres", "1015"},
    };
    for (const auto& c : elevations) {
        SCOPED_TRACE(c.elevation);
        const std::optional<std::string> pressure = PressureBoxText(c.elevation);
        if (c.pressure == nullptr) {
            EXPECT_FALSE(pressure.has_value());
        } else {
            // The fallback text makes a missing result fail as a plain mismatch instead of
            // dereferencing an empty optional.
            EXPECT_EQ(pressure.value_or("none"), c.pressure);
        }
    }
    // 1015 gives 1 and not 0 because the unrounded pressure at elevation 0 is 1015.18. Unlike the
    // other direction, unreadable text gives no result here, and neither does zero or a negative
    // pressure.
    const struct {
        const char* pressure;
        const char* elevation;  // nullptr: nothing happens
    } pressures[] = {
        {"1000", "127"}, {"1015", "1"},   {"956", "504"},    {"900", "1004"},
        {"0", nullptr},  {"-5", nullptr}, {"mbar", nullptr},
    };
    for (const auto& c : pressures) {
        SCOPED_TRACE(c.pressure);
        const std::optional<std::string> elevation = ElevationBoxText(c.pressure);
        if (c.elevation == nullptr) {
            EXPECT_FALSE(elevation.has_value());
        } else {
            EXPECT_EQ(elevation.value_or("none"), c.elevation);
        }
    }
}

TEST(Atmosphere, FahrenheitAndCentigradeConvertIn64BitsFromA32BitTemperature) {
    EXPECT_EQ(CentigradeToFahrenheit(15), 59);
    // 15.3f widens to about 15.30000019, and times 1.8 plus 32 that is 59.54000034; the trailing
    // digits show that the sum is not rounded back to 32 bits.
    EXPECT_EQ(platform::NumberText(CentigradeToFahrenheit(15.3f)), "59.5400003433228");
    EXPECT_EQ(FahrenheitToCentigrade(68), 20);
    EXPECT_EQ(FahrenheitToCentigrade(32), 0);
    // An unknown unit gives 0 even when the number is readable, as does unreadable text.
    const struct {
        const char* text;
        const char* unit;
        double centigrade;
    } boxes[] = {{"15", "C", 15}, {"68", "F", 20}, {"68", "K", 0}, {"warm", "C", 0}, {"-40", "F", -40}};
    for (const auto& c : boxes) {
        EXPECT_DOUBLE_EQ(CentigradeOfBox(c.text, c.unit), c.centigrade) << c.text << " " << c.unit;
    }
}

TEST(Atmosphere, TheLabelShowsNoDensityWhereTheModelHasNone) {
    const struct {
        // In order: temperature, elevation, pressure, and whether the elevation is the box in use.
        AtmosphereBoxes boxes;
        const char* unit;
        const char* label;
    } cases[] = {
        {{"15", "0", "1015", false}, "C", "1.225"},
        {{"59", "0", "1015", false}, "F", "1.225"},
        // The box is read in the stored unit only: 15 read as Fahrenheit is -9.4 C.
        {{"15", "0", "1015", false}, "F", "1.338"},
        {{"-273", "0", "1015", false}, "C", NoDensityText},
        {{"-459.5", "0", "1015", false}, "F", NoDensityText},
        // The elevation typed in has no pressure: none, whatever the pressure box still holds.
        {{"15", "50000", "1015", true}, "C", NoDensityText},
        // ... but an elevation nobody typed in (the pressure box is the one in use) does not count.
        {{"15", "50000", "1015", false}, "C", "1.225"},
        {{"15", "1000", "900", true}, "C", "1.086"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes.Temperature + " " + c.unit + ", " + c.boxes.Elevation + " m, " +
                     c.boxes.Pressure + " mbar");
        EXPECT_EQ(DensityLabelText(c.boxes, c.unit), c.label);
    }
}

// "0.000" must come back as a density of zero, distinct from the empty result for the no-density
// text.
TEST(Atmosphere, TheDensityReadFromTheLabelIsItsRoundedValueAndNoneForNoDensity) {
    EXPECT_EQ(DensityOfLabel("1.225"), 1.225f);
    EXPECT_EQ(DensityOfLabel("0.000"), 0.0f);
    EXPECT_FALSE(DensityOfLabel(NoDensityText).has_value());
}

}  // namespace
