#pragma once

// The rules of the extend dialog that need no widgets: the boxes it opens with, the extension it runs on OK
// and the extension settings it keeps.

#include <array>
#include <string>

namespace ExtendDialog {

// Maximum FRH, maximum RRH and step, in the order of the dialog's boxes and of the engine's box numbers.
using BoxTexts = std::array<std::string, 3>;

// The stored extension settings (mm) in the display unit: stored value x DispUnit.Factor, DispUnit.Format.
BoxTexts OpeningTexts();

// The extension of the current dataset from the dialog's boxes: the grid, its transfer into the dataset with
// copies of the old contours for the export, derived channels, edges and perimeter, contours, Loaded. True
// when the grid was built. When the grid is not built (a refused box, a grid too large, an interpolation that
// fails: the engine says why) nothing further runs and the dataset is exactly as it was; a later step that
// fails is passed over and the next one runs.
bool ExtendCurrentDataset();

// Each box whose leading number is greater than 0 becomes its setting: the number / DispUnit.Factor, in mm.
// Any other box (0, empty, not a number, beyond the 32-bit range) keeps its setting.
void StoreExtensionSettings(const BoxTexts& texts);

}  // namespace ExtendDialog
