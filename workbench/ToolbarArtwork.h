#pragma once

// The toolbar's seventeen pictures, painted in code on a 16 x 16 grid at whatever size the screen asks
// for, so they stay crisp on high-DPI screens. Keys as in the image list ("new", ..., "dataset1tick").

#include <QIcon>
#include <string>

// An icon that paints the picture of the key; an unknown key paints nothing.
QIcon ToolbarPicture(const std::string& key);
// Whether there is a picture for the key.
bool HasToolbarPicture(const std::string& key);
