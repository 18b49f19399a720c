/*
 * Converts window geometry between pixels and twips and keeps it in the settings store under the
 * form's object name. RestoreFormPosition and SaveFormPosition are counterparts that share the
 * keys and the twips scale, so a position survives a change of screen resolution in physical
 * terms. FitFormToContents works apart from the store and only enlarges a form.
 */
#include "workbench/MLibGUI.h"

#include <QLayout>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "workbench/MMain.h"

namespace {

double LogicalDpi(const QWidget& form, bool horizontal) {
    const QScreen* screen = form.screen();
    // A form without a screen, or a screen reporting no usable resolution, is treated as 96 DPI.
    const double dpi = screen == nullptr
                           ? 96.0
                           : (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
    return dpi > 0 ? dpi : 96.0;
}

std::string Section(const QWidget& form) {
    // Forms with the same object name would share one stored position.
    return form.objectName().toStdString();
}

// The stored twips of `key`, or the default rounded as the runtime's conversion of it would.
int32_t ReadTwips(const std::string& section, const char* key, double defaultValue) {
    const std::optional<std::string> text = platform::LookUpSetting(ApplicationTitle, section, key);
    if (text) {
        return platform::StoredWholeNumber(*text);
    }
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(defaultValue);
    // Written as a negated comparison so that a NaN raises as well.
    if (!(std::fabs(rounded) <= 2147483647.0)) {
        platform::Raise(platform::ErrorNumber::Overflow, "MLibGUI");
    }
    return static_cast<int32_t>(rounded);
}

int ToPixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace

double TwipsPerPixelX(const QWidget& form) {
    // There are 1440 twips to the inch: 96 DPI gives 15 per pixel, 120 DPI gives 12.
    return 1440.0 / LogicalDpi(form, true);
}
double TwipsPerPixelY(const QWidget& form) {
    return 1440.0 / LogicalDpi(form, false);
}

void RestoreFormPosition(QWidget& form, int defaultWidthTwips, int defaultHeightTwips) {
    const std::string section = Section(form);
    const double twipsX = TwipsPerPixelX(form);
    const double twipsY = TwipsPerPixelY(form);
    const QScreen* screen = form.screen();
    const QSize screenPixels = screen != nullptr ? screen->geometry().size() : QSize(0, 0);
    const double formWidth = form.width() * twipsX;
    const double formHeight = form.height() * twipsY;

    // A 640-pixel form on a 1920-pixel screen at 15 twips per pixel: 14400 - 4800 = 9600 twips,
    // which is pixel 640. All four values are read before the form is touched, so one that raises
    // changes nothing.
    int32_t left = ReadTwips(section, "Left", screenPixels.width() * twipsX * 0.5 - formWidth * 0.5);
    int32_t top = ReadTwips(section, "Top", screenPixels.height() * twipsY * 0.5 - formHeight * 0.5);
    left = std::max(left, 0);
    top = std::max(top, 0);
    double width = ReadTwips(section, "Width", defaultWidthTwips);
    // SaveFormPosition stores "0" when the size is not to be kept; that ends up here and leaves
    // the form its own size.
    if (width < 1) {
        width = std::nearbyint(formWidth);
    }
    double height = ReadTwips(section, "Height", defaultHeightTwips);
    if (height < 1) {
        height = std::nearbyint(formHeight);
    }
    form.move(ToPixels(left, twipsX), ToPixels(top, twipsY));
    form.resize(std::max(ToPixels(width, twipsX), 1), std::max(ToPixels(height, twipsY), 1));
}

void SaveFormPosition(const QWidget& form, bool saveSize) {
    // In these states the geometry is not the one the form returns to, so storing it would lose
    // the normal position.
    if (form.isMinimized() || form.isMaximized() || form.isFullScreen()) {
        return;
    }
    const std::string section = Section(form);
    const double twipsX = TwipsPerPixelX(form);
    const double twipsY = TwipsPerPixelY(form);
    const auto save = [&](const char* key, double twips) {
        platform::SaveSetting(ApplicationTitle, section, key,
                              platform::SingleText(static_cast<float>(twips)));
    };
    save("Left", form.x() * twipsX);
    save("Top", form.y() * twipsY);
    if (saveSize) {
        save("Width", form.width() * twipsX);
        save("Height", form.height() * twipsY);
    } else {
        platform::SaveSetting(ApplicationTitle, section, "Width", "0");
        platform::SaveSetting(ApplicationTitle, section, "Height", "0");
    }
}

void FitFormToContents(QWidget& form) {
    // Controls never shown pass no new size up to their layouts, so every one is measured afresh.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        control->updateGeometry();
    }
    for (QLayout* inner : form.findChildren<QLayout*>()) {
        inner->invalidate();
    }
    // expandedTo takes the larger of each dimension, so a form that is already big enough keeps
    // its size. The hint is only current once the layouts above have been invalidated.
    form.resize(form.size().expandedTo(form.minimumSizeHint()));
}
