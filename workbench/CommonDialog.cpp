/*
 * Runs the desktop's file dialog for opening and saving. The caller's fields set up the dialog,
 * and an accepted choice is written back into the same fields, while a cancel either throws or
 * leaves them unchanged. NameFilters builds the list whose order gives the filter number its
 * meaning in both directions.
 */
#include "workbench/CommonDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Error.h"
#include "platform/qt/QtUserInterface.h"

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = platform::DisplayText(filter).split('|');
    QStringList filters;
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
    for (qsizetype n = 0; n + 1 < parts.size(); n += 2) {
        QString description = parts[n];
        description.remove(trailingPatterns);
        QStringList patterns = parts[n + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        patterns.removeAll(QString());
        if (patterns.isEmpty()) {
            continue;
        }
        // Qt takes the patterns from the closing parentheses, separated by spaces, so "Data (*.a;
        // *.b)|*.a;*.b" becomes "Data (*.a *.b)".
        filters << description.trimmed() + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

void CommonDialog::Show(bool save) {
    QFileDialog dialog(owner_, platform::DisplayText(DialogTitle), platform::DisplayText(InitDir));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if ((Flags & FileDialogFlags::OverwritePrompt) == 0) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; 0 or a number past the end selects the first filter.
        const qsizetype picked = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex - 1 : 0;
        dialog.selectNameFilter(filters[picked]);
    }
    if (!FileName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
    }
    // The dialog never changes the process's current folder, so the "do not change folder" flag needs
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (CancelError) {
            throw platform::Error(CancelErrorNumber, "CommonDialog", CancelErrorDescription);
        }
        return;
    }
    const QString chosen = dialog.selectedFiles().front();
    // Encoded as the file system spells names, the counterpart of the decodeName above.
    FileName = QFile::encodeName(chosen).toStdString();
    FileTitle = QFile::encodeName(QFileInfo(chosen).fileName()).toStdString();
    // A filter not found in the list gives -1, which is reported as 1.
    const qsizetype picked = filters.indexOf(dialog.selectedNameFilter());
    FilterIndex = picked >= 0 ? static_cast<int32_t>(picked + 1) : 1;
}
