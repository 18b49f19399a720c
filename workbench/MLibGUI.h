#pragma once

// Form positions: every placed or resizable window keeps its position (and size) in the settings store,
// section = the form's object name, keys "Left", "Top", "Width", "Height", in twips.

#include <QWidget>

// Twips per device-independent pixel of the screen the form is on (15 at 96 DPI).
double TwipsPerPixelX(const QWidget& form);
double TwipsPerPixelY(const QWidget& form);

// Places and sizes `form` from the store. Without a stored position the form is centred on its screen (never
// beyond its top-left corner); without a stored size, or one below 1, it gets the default size, and a
// default below 1 keeps the form's own size. A stored text that is not a number raises 13 (beyond the
// range: 6) and leaves the form as it was.
void RestoreFormPosition(QWidget& form, int defaultWidthTwips, int defaultHeightTwips);

// Records the position, and the size when `saveSize` (else "0" for both, so that the form keeps its own
// size). A minimised or maximised form keeps the position stored earlier.
void SaveFormPosition(const QWidget& form, bool saveSize);

// Grows the hidden `form` to what its controls now need, as filled in by its opening. A window that grows
// as it is shown takes its position as its inside's, not its frame's, so each save and restore would move
// it by the frame; a form centred before it grew would be off centre.
void FitFormToContents(QWidget& form);
