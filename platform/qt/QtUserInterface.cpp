/*
 * Shows modal message and folder dialogs, switches the wait cursor and turns stored bytes into
 * text for display. Dialog texts and titles go through DisplayText, so bytes in either encoding
 * can be passed in. The hourglass_ flag ties SetPointer to MessageBox: it records whether this
 * object has a wait cursor on Qt's override stack.
 */
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

namespace platform {

QtUserInterface::QtUserInterface(std::string applicationTitle) : applicationTitle_(std::move(applicationTitle)) {}

MessageAnswer QtUserInterface::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                          const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(DisplayText(title.empty() ? applicationTitle_ : title));
    box.setText(DisplayText(text));
    switch (icon) {
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The hourglass would otherwise stand over the box while the user answers it.
    const bool hadHourglass = hourglass_;
    // Only the cursor is taken off and put back; hourglass_ itself is left as it is.
    if (hadHourglass) {
        QApplication::restoreOverrideCursor();
    }
    const int answer = box.exec();
    if (hadHourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (buttons == MessageButtons::YesNo) {
        // Whatever result is not No counts as Yes.
        return answer == QMessageBox::No ? MessageAnswer::No : MessageAnswer::Yes;
    }
    return MessageAnswer::Ok;
}

void QtUserInterface::SetPointer(Pointer pointer) {
    const bool wantHourglass = pointer == Pointer::Hourglass;
    // Qt stacks override cursors, so two pushes would need two restores. Skipping repeats keeps at
    // most one entry from here.
    if (wantHourglass == hourglass_) {
        return;
    }
    hourglass_ = wantHourglass;
    if (wantHourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtUserInterface::Beep() { QApplication::beep(); }

std::string QtUserInterface::ChooseFolder(const std::string& title) {
    // A cancelled dialog gives an empty string.
    const QString folder = QFileDialog::getExistingDirectory(nullptr, DisplayText(title));
    return folder.toStdString();
}

QString DisplayText(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end an error. Otherwise the decoder would hold it
    // back for a next call, and a final lone 0xE9 would not lead to the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing into a QString runs the decoding here, before hasError is asked.
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) {
        return text;
    }
    // Windows-1252: Latin-1 but for 0x80..0x9F (0 marks the five bytes it leaves undefined).
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString windows1252;
    windows1252.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // One character per byte: 0x80 becomes high[0], U+20AC; 0xE9 stays U+00E9; 0x81 finds 0
        // and so stays U+0081 below.
        const char16_t mapped = code >= 0x80 && code < 0xA0 ? high[code - 0x80] : char16_t(code);
        windows1252.append(QChar(mapped != 0 ? mapped : char16_t(code)));
    }
    return windows1252;
}

}  // namespace platform
