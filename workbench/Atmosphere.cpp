/*
 * Turns the text of the atmosphere boxes into numbers, runs them through the density, pressure and
 * elevation formulas, and formats the results back into text. A formula with no usable result
 * returns an empty optional, which the text functions pass on or show as NoDensityText. Nothing is
 * stored between calls: the density label's caption itself carries the density, written by
 * DensityLabelText and read back by DensityOfLabel.
 */
#include "workbench/Atmosphere.h"

#include <cmath>
#include <limits>

#include "platform/NumberText.h"

namespace Atmosphere {

namespace {

// The standard atmosphere's density at 15 C and 1015.18 mbar, kg/m3.
constexpr double SeaLevelDensity = 1.225;
constexpr double SeaLevelPressure = 1015.18;
constexpr double ZeroCelsius = 273;

}  // namespace

std::optional<float> AirDensity(double temperature, double pressure) {
    const double absolute = temperature + ZeroCelsius;
    // Written as a negated comparison so that a NaN temperature is refused too.
    if (!(absolute > 0)) {
        return std::nullopt;
    }
    // At 15 C and 1015.18 mbar both ratios are 1 (15 + 273 = 288), which leaves 1.225.
    const double density = SeaLevelDensity * (288.0 / absolute) * (pressure / SeaLevelPressure);
    // The range is tested before the cast, since narrowing a double beyond the float range is
    // undefined.
    if (!std::isfinite(density) || std::fabs(density) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(density);
}

std::optional<double> PressureOfElevation(double elevation) {
    const double base = 1.91 - 0.00001 * 4.31 * elevation;
    // A negative base has no real power with a fractional exponent. At elevation 0 the base is
    // 1.91 and the pressure about 1015.18.
    if (!std::isfinite(base) || base < 0) {
        return std::nullopt;
    }
    const double pressure = std::pow(base, 5.256) * 33.84;
    if (!std::isfinite(pressure)) {
        return std::nullopt;
    }
    return pressure;
}

std::optional<double> ElevationOfPressure(double pressure) {
    if (!(pressure > 0)) {
        return std::nullopt;
    }
    // Solves PressureOfElevation's formula for the elevation, so its constants must change
    // together with the ones there.
    const double elevation = (1.91 - std::pow(pressure / 33.84, 1 / 5.256)) / 4.31e-5;
    if (!std::isfinite(elevation)) {
        return std::nullopt;
    }
    return elevation;
}

double FahrenheitToCentigrade(float fahrenheit) {
    return (double(fahrenheit) - 32) / 1.8;
}

double CentigradeToFahrenheit(float centigrade) {
    return double(centigrade) * 1.8 + 32;
}

double CentigradeOfBox(const std::string& temperatureText, const std::string& temperatureUnitName) {
    const double typed = platform::LeadingNumber(temperatureText);
    if (temperatureUnitName == "C") {
        return typed;
    }
    if (temperatureUnitName == "F") {
        // The conversion takes a 32-bit temperature, as the stored one is.
        return std::fabs(typed) <= std::numeric_limits<float>::max()
                   ? FahrenheitToCentigrade(static_cast<float>(typed))
                   : (typed - 32) / 1.8;
    }
    return 0;
}

std::string DensityLabelText(const AtmosphereBoxes& boxes, const std::string& temperatureUnitName) {
    // The elevation only decides whether there is a density; the figure comes from the pressure
    // box. PressureBoxText leaves that box unchanged for an elevation without a pressure, so its
    // number would belong to an earlier entry.
    if (boxes.ElevationSelected && !PressureOfElevation(platform::LeadingNumber(boxes.Elevation))) {
        return NoDensityText;
    }
    const std::optional<float> density = AirDensity(CentigradeOfBox(boxes.Temperature, temperatureUnitName),
                                                    platform::LeadingNumber(boxes.Pressure));
    return density ? platform::PatternText(*density, "0.000") : NoDensityText;
}

std::optional<float> DensityOfLabel(const std::string& caption) {
    if (caption == NoDensityText) {
        return std::nullopt;
    }
    // Three decimals of a finite 32-bit density: always a 32-bit number again.
    return static_cast<float>(platform::LeadingNumber(caption));
}

std::optional<std::string> PressureBoxText(const std::string& elevationText) {
    const std::optional<double> pressure = PressureOfElevation(platform::LeadingNumber(elevationText));
    if (!pressure) {
        return std::nullopt;
    }
    return platform::PatternText(*pressure, "0");
}

std::optional<std::string> ElevationBoxText(const std::string& pressureText) {
    const std::optional<double> elevation = ElevationOfPressure(platform::LeadingNumber(pressureText));
    if (!elevation) {
        return std::nullopt;
    }
    return platform::PatternText(*elevation, "0");
}

}  // namespace Atmosphere
