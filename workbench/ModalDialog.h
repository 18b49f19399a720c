#pragma once

// How the main window shows its dialogs modally. Tests put in a runner that drives the dialog's controls and
// returns, so that nothing waits on a modal window.

#include <QDialog>
#include <functional>

using ModalRunner = std::function<void(QDialog& dialog)>;

// Runs the installed runner, or the dialog's own modal loop when none is installed.
void ShowModal(QDialog& dialog);
// An empty runner restores the modal loop.
void SetModalRunner(ModalRunner runner);
