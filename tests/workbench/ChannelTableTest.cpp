// The channel table and the display units: factors, patterns and resolutions for every unit name, and the
// channels that copy the force unit.

#include <gtest/gtest.h>

#include <string>

#include "PlotTestSupport.h"
#include "engine/GLOBALS.h"
#include "workbench/OUTPUT.h"

namespace {

// The unit records, settings and channel table these tests change are globals, so the starting
// conditions are set again before each test.
class ChannelTable : public testing::Test {
  protected:
    void SetUp() override { ReferenceConditions("kg"); }
};

// q with the defaults: 67 x 67 x (1.225 x 0.5) x 1, held as a 32-bit float.
const float DefaultQ = static_cast<float>(67.0 * 67.0 * (double(1.225f) * 0.5) * 1.0);

TEST_F(ChannelTable, ForceUnitsFollowTheReferenceForce) {
    struct Case {
        const char* name;
        float factor;
        const char* format;
        float resolution;
    };
    // The comparison below is exact, so each expected factor is multiplied in double and rounded
    // to float once. A product worked out in float could differ in its last bit.
    const Case cases[] = {
        {"lbs", static_cast<float>(double(DefaultQ) * 0.2247319), "0.0", 1},
        {"kg", static_cast<float>(double(DefaultQ) * 0.1019368), "0.0", 1},
        {"N", DefaultQ, "0", 1},
        {"Coeff", 1, "0.000", 0.001f},
    };
    for (const Case& c : cases) {
        ForceUnit.Name = c.name;
        OUTPUT::ComputeUnitFactors();
        EXPECT_EQ(ForceUnit.Factor, c.factor) << c.name;
        EXPECT_EQ(ForceUnit.Format, c.format) << c.name;
        EXPECT_EQ(ForceUnit.Resolution, c.resolution) << c.name;
    }
    // The table above is built from DefaultQ itself, so these literals pin the formula down: 67 x
    // 67 = 4489, times 0.6125 gives 2749.5125 N, and times 0.1019368 gives 280.2765 kg.
    EXPECT_NEAR(DefaultQ, 2749.5125, 1e-3);
    ForceUnit.Name = "kg";
    OUTPUT::ComputeUnitFactors();
    EXPECT_NEAR(ForceUnit.Factor, 280.2765, 1e-4);
}

TEST_F(ChannelTable, CoeffIgnoresSpeedDensityAndArea) {
    ForceUnit.Name = "Coeff";
    Settings.Normalisation.Vnorm = 12345;
    // A density of 0 makes the reference force 0, and with it any factor derived from it. The
    // factor stays 1 only if the coefficient case uses none of these settings.
    Settings.Atmosphere.AirDensity = 0;
    OUTPUT::ComputeUnitFactors();
    EXPECT_EQ(ForceUnit.Factor, 1.0f);
    EXPECT_EQ(ForceUnit.Format, "0.000");
}

TEST_F(ChannelTable, LengthAndSpeedUnits) {
    struct LengthCase {
        const char* name;
        float factor;
        const char* format;
        float tick;
    };
    // Millimetres come a second time to check the way back from inches: the tick spacing must
    // return from 0.25 to 5, not keep the last value.
    for (const LengthCase& c : {LengthCase{"mm", 1, "0.0", 5}, LengthCase{"in", 0.03937001f, "0.00", 0.25f},
                                LengthCase{"mm", 1, "0.0", 5}}) {
        DispUnit.Name = c.name;
        OUTPUT::ComputeUnitFactors();
        EXPECT_EQ(DispUnit.Factor, c.factor) << c.name;
        EXPECT_EQ(DispUnit.Format, c.format) << c.name;
        EXPECT_EQ(TickSpacing, c.tick) << c.name;
    }
    struct SpeedCase {
        const char* name;
        float factor;
    };
    // The factors convert from metres per second, so 10 m/s reads as 36 kph.
    for (const SpeedCase& c : {SpeedCase{"mph", 2.2369418f}, SpeedCase{"kph", 3.6f}, SpeedCase{"m/s", 1}}) {
        SpeedUnit.Name = c.name;
        OUTPUT::ComputeUnitFactors();
        EXPECT_EQ(SpeedUnit.Factor, c.factor) << c.name;
        EXPECT_EQ(SpeedUnit.Format, "0") << c.name;
    }
}

TEST_F(ChannelTable, UnknownUnitNamesLeaveTheirRecordsAsTheyWere) {
    DispUnit.Name = "MM";
    ForceUnit.Name = "KG";
    SpeedUnit.Name = "Mph";
    OUTPUT::ComputeUnitFactors();
    // Names are matched with their case, so none of the three is recognised. No known name has
    // been processed in this test yet, and the records still hold their zeros and empty text.
    EXPECT_EQ(DispUnit.Factor, 0);
    EXPECT_EQ(DispUnit.Format, "");
    EXPECT_EQ(TickSpacing, 0);
    EXPECT_EQ(ForceUnit.Factor, 0);
    EXPECT_EQ(ForceUnit.Resolution, 0);
    EXPECT_EQ(SpeedUnit.Factor, 0);

    // The second half fills the records through known names first. Keeping 0.03937001 and DefaultQ
    // afterwards shows that an unknown name leaves a record alone and does not reset it to zero.
    DispUnit.Name = "in";
    ForceUnit.Name = "N";
    OUTPUT::ComputeUnitFactors();
    DispUnit.Name = "cm";
    ForceUnit.Name = "newton";
    OUTPUT::ComputeUnitFactors();
    EXPECT_EQ(DispUnit.Factor, 0.03937001f);
    EXPECT_EQ(TickSpacing, 0.25f);
    EXPECT_EQ(ForceUnit.Factor, DefaultQ);
    EXPECT_EQ(ForceUnit.Format, "0");
}

TEST_F(ChannelTable, ChannelsCopyTheForceUnitAndKeepTheirContourSettings) {
    // These values are set before the table is initialised, because the call must fill in names,
    // units and factors around them without clearing them.
    Channels(1).Colour = 255;
    Channels(1).Min = 2;
    Channels(3).Step = 0.5f;
    OUTPUT::InitialiseChannels();
    struct Row {
        const char* name;
        const char* shortName;
        const char* units;
        float factor;
        float resolution;
        const char* format;
    };
    // Read only after InitialiseChannels, which also brings the unit factors up to date.
    const float kg = ForceUnit.Factor;
    // Row 0 is empty so that the index is the channel number, which starts at 1.
    const Row rows[NumChannels + 1] = {
        {},
        {"Total downforce", "Tot df", "kg", kg, 1, "0.0"},
        {"Drag", "Drag", "kg", kg, 1, "0.0"},
        {"% Front", "% F", "%", 1, 0.1f, "0.0"},
        {"L/D", "L/D", "", 1, 0.01f, "0.00"},
        {"Front downforce", "F df", "kg", kg, 1, "0.0"},
        {"Rear downforce", "R df", "kg", kg, 1, "0.0"},
        {"Rear L/D", "R L/D", "", 1, 0.01f, "0.00"},
    };
    const auto check = [&](const Row* expected) {
        for (int c = 1; c <= NumChannels; ++c) {
            const ChannelInfo& channel = Channels(c);
            EXPECT_EQ(channel.Name, expected[c].name);
            EXPECT_EQ(channel.ShortName, expected[c].shortName);
            EXPECT_EQ(channel.Units, expected[c].units) << c;
            EXPECT_EQ(channel.Factor, expected[c].factor) << c;
            EXPECT_EQ(channel.Resolution, expected[c].resolution) << c;
            EXPECT_EQ(channel.Format, expected[c].format) << c;
        }
    };
    check(rows);
    EXPECT_EQ(Channels(1).Colour, 255);
    EXPECT_EQ(Channels(1).Min, 2);
    EXPECT_EQ(Channels(3).Step, 0.5f);

    // A second call with the same unit must change nothing, contour settings included, so the
    // whole table is compared.
    const Table<ChannelInfo> once = Channels;
    OUTPUT::InitialiseChannels();
    EXPECT_EQ(Channels, once);

    // The force channels follow the unit; 3, 4 and 7 never change.
    ForceUnit.Name = "Coeff";
    // Only the unit's name has changed. The call has to work out the new factor itself, or the
    // force channels would keep kg and 280.2765.
    OUTPUT::InitialiseChannels();
    Row coeff[NumChannels + 1];
    for (int c = 1; c <= NumChannels; ++c) {
        coeff[c] = rows[c];
        if (c == 1 || c == 2 || c == 5 || c == 6) {
            coeff[c] = Row{rows[c].name, rows[c].shortName, "Coeff", 1, 0.001f, "0.000"};
        }
    }
    check(coeff);
}

}  // namespace
