/*
 * Holds the one process-wide runner; ShowModal looks it up at each call, before exec().
 */
#include "workbench/ModalDialog.h"

namespace {
ModalRunner modalRunner;
}  // namespace

void ShowModal(QDialog& dialog) {
    if (modalRunner) {
        modalRunner(dialog);
    } else {
        dialog.exec();
    }
}

void SetModalRunner(ModalRunner runner) {
    modalRunner = std::move(runner);
}
