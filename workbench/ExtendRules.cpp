#include "workbench/ExtendRules.h"

#include <exception>
#include <limits>

#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"

namespace ExtendDialog {

namespace {

std::string BoxText(float millimetres) {
    return platform::PatternText(double(millimetres) * double(DispUnit.Factor), DispUnit.Format);
}

void Store(const std::string& text, float& setting) {
    platform::PassOver([&] {
        const double typed = platform::LeadingNumber(text);
        if (!(typed > 0)) {
            return;
        }
        const double millimetres = platform::Divide(typed, DispUnit.Factor);
        if (millimetres <= std::numeric_limits<float>::max() && static_cast<float>(millimetres) > 0) {
            setting = static_cast<float>(millimetres);
        }
    });
}

}  // namespace

BoxTexts OpeningTexts() {
    const ExtensionInfo& extension = Settings.Extension;
    return {BoxText(extension.ExtendToFRH), BoxText(extension.ExtendToRRH), BoxText(extension.ExtensionStep)};
}

bool ExtendCurrentDataset() {
    bool extended = false;
    // A failure of the extension itself leaves the dataset as it was; transferring would then put an
    // earlier grid, or none, in its place and overwrite the contour copies an earlier export needs.
    platform::PassOver([&] { extended = EXTEND::Extend_map(); });
    if (!extended) {
        return false;
    }
    // The extension put the pointer back; the rest of the work is as long again.
    platform::Ui().SetPointer(platform::Pointer::Hourglass);
    platform::PassOver([] { EXTEND::TransferExtendedMap(); });
    platform::PassOver([] { EXTEND::TransferOldData(); });
    platform::PassOver([] { Data::CalculateDerivedChannels(DataSets(CurrentDataset).Values, true, true); });
    platform::PassOver([] { MContour::ProcessMapData(DataSets(CurrentDataset).Map); });
    platform::PassOver([] { Data::ContourDataSet(DataSets(CurrentDataset)); });
    platform::PassOver([] { DataSets(CurrentDataset).Loaded = true; });
    return true;
}

void StoreExtensionSettings(const BoxTexts& texts) {
    ExtensionInfo& extension = Settings.Extension;
    Store(texts[0], extension.ExtendToFRH);
    Store(texts[1], extension.ExtendToRRH);
    Store(texts[2], extension.ExtensionStep);
}

}  // namespace ExtendDialog
