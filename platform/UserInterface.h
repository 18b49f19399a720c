#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Information, Exclamation };
enum class MessageAnswer { Ok, Yes, No };
enum class Pointer { Default, Hourglass };

// What the system asks of the screen besides its windows: message boxes, the mouse pointer and the beep.
// The workbench installs a Qt implementation; without one, the headless default writes messages to stderr.
class UserInterface {
  public:
    virtual ~UserInterface() = default;
    // An empty title shows the application title.
    virtual MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                     const std::string& title) = 0;
    virtual void SetPointer(Pointer pointer) = 0;
    virtual void Beep() = 0;
    // A folder chosen by the user under a caption; "" when cancelled. Without a screen nobody chooses.
    virtual std::string ChooseFolder(const std::string& title) {
        (void)title;
        return "";
    }
};

// The answer a message box gives when nobody is there to choose: OK, or Yes, its first button.
MessageAnswer DefaultAnswer(MessageButtons buttons);

// Writes every message to stderr and answers with the default button.
class HeadlessUserInterface : public UserInterface {
  public:
    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override;
    void SetPointer(Pointer) override {}
    void Beep() override {}
};

// For tests: keeps every message exactly and answers from a script (the default answer when it runs out).
class RecordingUserInterface : public UserInterface {
  public:
    struct Message {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
        std::string title;
    };

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override;
    void SetPointer(Pointer pointer) override;
    void Beep() override { ++beeps; }
    // Keeps the caption and answers with the next scripted folder ("" when the script runs out).
    std::string ChooseFolder(const std::string& title) override;

    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
    std::vector<Pointer> pointers;
    Pointer pointer = Pointer::Default;
    int beeps = 0;
    std::vector<std::string> folderTitles;
    std::deque<std::string> folders;
};

// The hook: the installed implementation, or the headless default. Installing nullptr restores the default.
UserInterface& Ui();
void InstallUserInterface(UserInterface* userInterface);

// Installs an implementation for the lifetime of the guard (tests) and restores the previous one after.
class ScopedUserInterface {
  public:
    explicit ScopedUserInterface(UserInterface& userInterface);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

  private:
    UserInterface* previous_;
};

// Shows the hourglass while it lives, and the default pointer again however the operation ends.
class HourglassPointer {
  public:
    HourglassPointer() { Ui().SetPointer(Pointer::Hourglass); }
    ~HourglassPointer() { Ui().SetPointer(Pointer::Default); }
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

// Shorthand for a message box through the hook.
MessageAnswer MsgBox(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                     MessageIcon icon = MessageIcon::None, const std::string& title = "");

// A failure the user must see: OK, exclamation icon, the application's title.
inline void ExclamationBox(const std::string& text) {
    MsgBox(text, MessageButtons::Ok, MessageIcon::Exclamation);
}

}  // namespace platform
