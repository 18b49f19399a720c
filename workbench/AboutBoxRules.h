#pragma once

// The about and splash box's rules, apart from its widgets: its captions and what closes it.

#include <string>

namespace AboutBox {

// The splash closes itself after this long; the about box (interval 0) never does.
constexpr int SplashIntervalMs = 2500;

// lblVersion: the application's comments text, a blank, major "." minor (" 2.1" for this program).
std::string VersionCaption(const std::string& comments, int major, int minor);
// labBuild: "Build " and the revision number.
std::string BuildCaption(int revision);

enum class Event { Click, DoubleClick, Key, Timer };

// Whether the event closes the box: the timer and a double click always do; a click on the picture and
// any key only when the box was opened with close-on-click.
bool ClosesOn(Event event, bool closeOnClick);

}  // namespace AboutBox
