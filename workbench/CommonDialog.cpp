/*
 * Runs a Qt file dialog from the properties of the dialog control and writes the user's choice
 * back into them. Show builds a dialog, has Prepare fill it, and waits for it to close.
 * NameFilters translates the filter text both before the dialog opens and after it closes, so the
 * chosen filter can be found again by its text. File names pass between the properties' bytes and
 * Qt's strings through QFile's encoding functions.
 */
#include "workbench/CommonDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>

#include "platform/Error.h"
#include "platform/qt/QtUserInterface.h"

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = platform::DisplayText(filter).split('|');
    QStringList filters;
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
    for (qsizetype n = 0; n + 1 < parts.size(); n += 2) {
        QString description = parts[n];
        // Drops a pattern list already in the description, since the real patterns are appended
        // below; otherwise "Dataset files (*.ctr)" would show them twice.
        description.remove(trailingPatterns);
        QStringList patterns = parts[n + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        // A pattern of blanks alone passes SkipEmptyParts and becomes empty only when trimmed.
        patterns.removeAll(QString());
        if (patterns.isEmpty()) {
            continue;
        }
        filters << description.trimmed() + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir()) {
        // Reaches the base class's overload for standard icons, which the using declaration in the
        // class keeps visible.
        return icon(Folder);
    }
    const QMimeType type = mimeDatabase_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(type.iconName());
    // A desktop theme without an icon for the type gives a null icon, so the generic file icon
    // stands in.
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) {
        return QStringLiteral("Folder");
    }
    const QMimeType type = mimeDatabase_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

namespace {

// A folder that does not exist (the default data folder on a first run) opens its nearest existing parent.
// Handed to the dialog's constructor instead, its last part would become the proposed file name.
QString ExistingFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return folder;
    }
    QFileInfo info(folder);
    while (!info.isDir()) {
        const QString parent = info.absolutePath();
        // The root is its own parent, so without this test the climb would never end. If only
        // "/data" exists, "/data/new/run" gives "/data".
        if (parent == info.absoluteFilePath()) {
            return QString();
        }
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

}  // namespace

void CommonDialog::Prepare(QFileDialog& dialog, bool save) {
    dialog.setWindowTitle(platform::DisplayText(DialogTitle));
    // Qt's own dialog, so that every entry it lists gets its icon and type from the provider above.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog does not own the provider, so this object must outlive every dialog it prepares.
    dialog.setIconProvider(&iconProvider_);
    const QString folder = ExistingFolder(QFile::decodeName(QByteArray::fromStdString(InitDir)));
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if ((Flags & FileDialogFlags::OverwritePrompt) == 0) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; a number outside the list picks the first filter, as 3 does
        // with two filters.
        const qsizetype picked = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex - 1 : 0;
        dialog.selectNameFilter(filters[picked]);
    }
    if (!FileName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
    }
}

void CommonDialog::Show(bool save) {
    QFileDialog dialog(owner_);
    Prepare(dialog, save);
    // The dialog never changes the process's current folder, so the "do not change folder" flag needs
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // On a cancel, FileName, FileTitle and FilterIndex keep their values, whether or not an
        // error is thrown.
        if (CancelError) {
            throw platform::Error(CancelErrorNumber, "CommonDialog", CancelErrorDescription);
        }
        return;
    }
    const QString chosen = dialog.selectedFiles().front();
    FileName = QFile::encodeName(chosen).toStdString();
    FileTitle = QFile::encodeName(QFileInfo(chosen).fileName()).toStdString();
    // Building the list again from the same text gives the strings Prepare set. A filter not found
    // there gives -1, which is stored as 1.
    const qsizetype picked = NameFilters(Filter).indexOf(dialog.selectedNameFilter());
    FilterIndex = picked >= 0 ? static_cast<int32_t>(picked + 1) : 1;
}
