#pragma once

#include <QString>
#include <string>

#include "platform/UserInterface.h"

namespace platform {

// Message boxes, the mouse pointer and the beep on the desktop, for the workbench.
class QtUserInterface : public UserInterface {
public:
    // `applicationTitle` is the title of a message box that names none of its own.
    explicit QtUserInterface(std::string applicationTitle);

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override;
    void SetPointer(Pointer pointer) override;
    void Beep() override;
    std::string ChooseFolder(const std::string& title) override;

private:
    std::string applicationTitle_;
    bool hourglass_ = false;
};

// Text bytes as the workbench shows them: UTF-8, or Windows-1252 where the bytes are not valid UTF-8.
QString DisplayText(const std::string& bytes);

}  // namespace platform
