/*
 * Routes message boxes and pointer changes through one shared pointer, `installed`. Ui() resolves
 * it at each call, so a change of implementation takes effect with the next request, and null
 * means the headless one. The recording implementation logs a request first and then takes its
 * answer from the front of a queue.
 */
#include "platform/UserInterface.h"

#include <iostream>

namespace platform {

namespace {
// Not owned: whoever installs an implementation keeps it alive until it is replaced.
UserInterface* installed = nullptr;

// Built on first use, so Ui() also works while other static objects are still being constructed.
HeadlessUserInterface& Headless() {
    static HeadlessUserInterface headless;
    return headless;
}
}  // namespace

MessageAnswer DefaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MessageAnswer HeadlessUserInterface::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon,
                                                const std::string& title) {
    std::cerr << (title.empty() ? std::string() : title + ": ") << text << '\n';
    return DefaultAnswer(buttons);
}

MessageAnswer RecordingUserInterface::MessageBox(const std::string& text, MessageButtons buttons,
                                                 MessageIcon icon, const std::string& title) {
    messages.push_back({text, buttons, icon, title});
    // Each scripted answer serves one box and is not checked against its buttons.
    if (answers.empty()) {
        return DefaultAnswer(buttons);
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingUserInterface::SetPointer(Pointer newPointer) {
    pointer = newPointer;
    pointers.push_back(newPointer);
}

std::string RecordingUserInterface::ChooseFolder(const std::string& title) {
    folderTitles.push_back(title);
    if (folders.empty()) {
        return "";
    }
    std::string folder = folders.front();
    folders.pop_front();
    return folder;
}

UserInterface& Ui() { return installed != nullptr ? *installed : Headless(); }

void InstallUserInterface(UserInterface* userInterface) { installed = userInterface; }

// Guards must end in reverse order of creation, since each puts back what it found.
ScopedUserInterface::ScopedUserInterface(UserInterface& userInterface) : previous_(installed) {
    installed = &userInterface;
}

ScopedUserInterface::~ScopedUserInterface() { installed = previous_; }

MessageAnswer MsgBox(const std::string& text, MessageButtons buttons, MessageIcon icon, const std::string& title) {
    return Ui().MessageBox(text, buttons, icon, title);
}

}  // namespace platform
