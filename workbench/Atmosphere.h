#pragma once

// The atmosphere model of the options dialog: air density from temperature and pressure, the standard
// pressure of an elevation and back, and the temperature scales. Widget-free; start-up and the dialog share
// it through the dialog's density label.

#include <optional>
#include <string>

namespace Atmosphere {

// What the density label shows when the boxes give no density (a temperature at or below -273 C, an elevation
// beyond the pressure formula's range): a text, not a number, so that no density is ever read from it.
constexpr const char* NoDensityText = "none";

// rho = 1.225 x (288 / (T + 273)) x (P / 1015.18) kg/m3 from T (C) and P (mbar), held as a 32-bit float.
// None at or below -273 C, or when the result is not a finite 32-bit number.
std::optional<float> AirDensity(double temperature, double pressure);

// P = (1.91 - 4.31e-5 x h) ^ 5.256 x 33.84 mbar from h (m). None above about 44316 m, where the base turns
// negative, and for an elevation that is not finite.
std::optional<double> PressureOfElevation(double elevation);

// h = (1.91 - (P / 33.84) ^ (1 / 5.256)) / 4.31e-5 m; only pressures above 0 have one.
std::optional<double> ElevationOfPressure(double pressure);

// (F - 32) / 1.8 and C x 1.8 + 32, in 64-bit arithmetic from a 32-bit temperature: a stored 15.3 C is
// 59.5400003433228 F, because 15.3 is not exact as a 32-bit float.
double FahrenheitToCentigrade(float fahrenheit);
double CentigradeToFahrenheit(float centigrade);

// The temperature box in degrees C: its number as it stands for "C", converted for "F", 0 for any other
// temperature unit name.
double CentigradeOfBox(const std::string& temperatureText, const std::string& temperatureUnitName);

// The boxes of the "Air Density" tab as typed.
struct AtmosphereBoxes {
    std::string Temperature;         // in the stored temperature unit
    std::string Elevation;           // m
    std::string Pressure;            // mbar
    bool ElevationSelected = false;  // the elevation box, not the pressure box, is the one typed in
};

// The density label: PatternText(rho, "0.000") of the temperature box and the pressure box, or NoDensityText
// when there is no density, or when the elevation is the box typed in and it has no pressure.
std::string DensityLabelText(const AtmosphereBoxes& boxes, const std::string& temperatureUnitName);

// The density a label shows, as apply and start-up take it; none for NoDensityText.
std::optional<float> DensityOfLabel(const std::string& caption);

// The pressure box that an elevation box typed in rewrites ("0" pattern); none when the elevation has no
// pressure, and the pressure box stays as it is.
std::optional<std::string> PressureBoxText(const std::string& elevationText);
// The elevation box that a pressure box typed in rewrites ("0" pattern); none for a pressure of 0 or less,
// for which nothing at all happens.
std::optional<std::string> ElevationBoxText(const std::string& pressureText);

}  // namespace Atmosphere
