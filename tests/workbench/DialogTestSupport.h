#pragma once

// The main window as the program starts it, with its dialogs driven by the test instead of a modal loop:
// a dialog opened from a menu item is shown, handed to the test's driver and left when the driver returns.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "WorkbenchTestSupport.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MLibFile.h"
#include "engine/MainWindowLink.h"
#include "platform/SettingsStore.h"
#include "platform/UserInterface.h"
#include "workbench/ModalDialog.h"
#include "workbench/frmContour.h"

class DialogTest : public testing::Test {
  protected:
    void SetUp() override {
        Application();
        RemoveSettingsStore();
        ResetGlobals();
        // A store of the current layout, so that what a test stores before start-up is read.
        platform::SaveSetting(ApplicationTitle, "GENERAL", "Setting version", "v2");
    }
    void TearDown() override {
        Stop();
        SetModalRunner(nullptr);
    }

    // As the program's main starts it.
    void Start() {
        window = std::make_unique<frmContour>();
        InstallMainWindow(window.get());
        window->SetExtendedFileWriter(
            [](const std::string& path) { return EXTEND::WriteExtendedFile(path); });
        window->Form_Load();
        SetFileDialog(&fileDialog);
        window->show();
    }
    void Stop() {
        SetFileDialog(nullptr);
        InstallMainWindow(nullptr);
        window.reset();
    }
    // Closes the window as the user does; the settings are written then.
    void Close() {
        ASSERT_TRUE(window->close());
        Stop();
    }

    // Triggers the menu item; the dialog it shows is driven by `driver`. Returns whether one was shown.
    bool Open(const char* item, const std::function<void(QDialog&)>& driver) {
        bool shown = false;
        SetModalRunner([&](QDialog& dialog) {
            shown = true;
            dialog.show();
            driver(dialog);
            EXPECT_FALSE(dialog.isVisible()) << "the dialog is still open";
        });
        QAction* action = window->Item(item);
        EXPECT_NE(action, nullptr) << item;
        if (action != nullptr) {
            action->trigger();
        }
        SetModalRunner(nullptr);
        return shown;
    }

    template <class Control>
    static Control* Find(QDialog& dialog, const char* name) {
        auto* control = dialog.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static std::string TextOf(QDialog& dialog, const char* name) {
        if (auto* box = dialog.findChild<QLineEdit*>(name)) {
            return box->text().toStdString();
        }
        if (auto* label = dialog.findChild<QLabel*>(name)) {
            return label->text().toStdString();
        }
        ADD_FAILURE() << "no text control " << name;
        return "";
    }
    // Replaces the box's text by typing, as the user does: a disabled box takes nothing.
    static void Type(QDialog& dialog, const char* name, const std::string& text) {
        auto* box = Find<QLineEdit>(dialog, name);
        if (box == nullptr) {
            return;
        }
        box->selectAll();
        if (text.empty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else {
            QTest::keyClicks(box, QString::fromStdString(text));
        }
    }
    static void Click(QDialog& dialog, const char* name) {
        auto* button = Find<QAbstractButton>(dialog, name);
        if (button != nullptr) {
            button->click();
        }
    }
    std::string Stored(const char* section, const char* key) const {
        return platform::GetSetting(ApplicationTitle, section, key, "(none)");
    }
    std::string ExampleCopy(const char* example) const {
        const std::filesystem::path path = FreshTestFolder("dialogs") / example;
        std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / example, path);
        return path.string();
    }
    void OpenFile(const std::string& path) {
        fileDialog.answers.push_back({false, path, 1});
        window->Item("mnuFOpen")->trigger();
    }

    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scopedUi{ui};
    ScriptedFileDialog fileDialog;
    std::unique_ptr<frmContour> window;
};
