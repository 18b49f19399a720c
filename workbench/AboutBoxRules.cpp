/*
 * Joins text and numbers into the box's captions and maps each event to whether it closes the box;
 * the functions keep no state, so their order does not matter.
 */
#include "workbench/AboutBoxRules.h"

namespace AboutBox {

std::string VersionCaption(const std::string& comments, int major, int minor) {
    return comments + " " + std::to_string(major) + "." + std::to_string(minor);
}

std::string BuildCaption(int revision) {
    return "Build " + std::to_string(revision);
}

bool ClosesOn(Event event, bool closeOnClick) {
    switch (event) {
        case Event::Timer:
        case Event::DoubleClick:
            return true;
        case Event::Click:
        case Event::Key:
            return closeOnClick;
    }
    return false;
}

}  // namespace AboutBox
