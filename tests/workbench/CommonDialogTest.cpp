// The desktop file dialog behind the file chooser, set up as it is shown but never run modally: where it
// starts, the name it proposes, and that listing a folder never reads what its files hold.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "workbench/CommonDialog.h"

namespace {

namespace fs = std::filesystem;

// Whether something holds the FIFO open for reading. A reader blocked in open() or read() counts; the
// write end opened here lets it go on (it reads an end of file), so a failing test does not hang.
bool SomeoneReads(const fs::path& fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0) {
        return false;
    }
    ::close(writer);
    return true;
}

// A folder as the file dialog may meet it: a FIFO that blocks whoever reads it, a file whose name says
// nothing but whose bytes look like a PDF document, a dataset and a subfolder.
class FileDialogFolder : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        folder = FreshTestFolder("file-dialog");
        fifo = folder / "pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        WriteBytes(folder / "notes", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n");
        WriteBytes(folder / "run1.ctr", "[FileVersion]\tCONTOUR DATASET 1.0\r\n");
        fs::create_directory(folder / "runs");
    }
    static QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

    fs::path folder;
    fs::path fifo;
};

TEST_F(FileDialogFolder, IconsAndTypesComeFromNamesAlone) {
    NameOnlyIconProvider provider;
    const QMimeDatabase names;
    const QString nameless = Path(folder / "notes");
    // What the desktop's provider reads from the file's first bytes stays unknown here.
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(nameless).name(), "application/pdf");
    const std::string type = provider.type(QFileInfo(nameless)).toStdString();
    EXPECT_EQ(type, names.mimeTypeForFile("notes", QMimeDatabase::MatchExtension).comment().toStdString());
    EXPECT_NE(type, names.mimeTypeForName("application/pdf").comment().toStdString());
    EXPECT_EQ(provider.type(QFileInfo(Path(folder / "runs"))).toStdString(), "Folder");
    EXPECT_FALSE(provider.icon(QFileInfo(Path(folder / "runs"))).isNull());
    EXPECT_FALSE(provider.icon(QFileInfo(nameless)).isNull());

    EXPECT_FALSE(provider.type(QFileInfo(Path(fifo))).isEmpty());
    EXPECT_FALSE(provider.icon(QFileInfo(Path(fifo))).isNull());
    EXPECT_FALSE(SomeoneReads(fifo));
}

TEST_F(FileDialogFolder, ListingTheFolderNeverOpensItsFiles) {
    CommonDialog control(nullptr);
    control.InitDir = folder.string();
    control.Filter = "All files (*.*)|*";
    control.Flags = FileDialogFlags::HideReadOnly | FileDialogFlags::NoChangeDir;
    QFileDialog dialog;
    control.Prepare(dialog, false);
    ASSERT_NE(dynamic_cast<NameOnlyIconProvider*>(dialog.iconProvider()), nullptr);

    // Shown without a modal loop: the dialog lists the folder in its own thread while this one looks on.
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    dialog.show();
    bool fifoRead = false;
    const auto typesShown = [&] {
        fifoRead = fifoRead || SomeoneReads(fifo);
        const QModelIndex root = model->index(Path(folder));
        // Qt's dialog leaves FIFOs and devices out of its list, but the folder's other entries are all there.
        if (model->rowCount(root) < 3) {
            return false;
        }
        for (int row = 0; row < model->rowCount(root); ++row) {
            // Asking for an icon and a type is what makes the dialog gather them, as painting would.
            model->data(model->index(row, 0, root), Qt::DecorationRole);
            if (model->data(model->index(row, 2, root)).toString().isEmpty()) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(typesShown, 10000));
    EXPECT_FALSE(fifoRead || SomeoneReads(fifo));
    const QModelIndex nameless = model->index(Path(folder / "notes"));
    EXPECT_EQ(model->type(nameless).toStdString(),
              NameOnlyIconProvider().type(QFileInfo(Path(folder / "notes"))).toStdString());
    dialog.hide();
}

TEST_F(FileDialogFolder, StartsInTheFolderAndProposesTheNameItIsGiven) {
    const struct {
        fs::path initDir;
        std::string fileName;
        fs::path startFolder;
        std::string proposed;
    } cases[] = {
        {folder, "", folder, ""},
        {folder / "runs", "Baseline", folder / "runs", "Baseline"},
        // A first run's data folder does not exist yet: its parent, and no name taken from the path.
        {folder / "missing" / "data", "", folder, ""},
        {folder / "missing" / "data", "Baseline", folder, "Baseline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initDir.string() + " " + c.fileName);
        CommonDialog control(nullptr);
        control.InitDir = c.initDir.string();
        control.FileName = c.fileName;
        control.DialogTitle = "Open";
        QFileDialog dialog;
        control.Prepare(dialog, false);
        const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text().toStdString(), c.proposed);
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), c.startFolder.string());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Open");
    }
}

}  // namespace
