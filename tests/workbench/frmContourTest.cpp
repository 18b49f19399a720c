#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "engine/GLOBALS.h"
#include "workbench/frmContour.h"

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "workbench_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

TEST(frmContour, OpensUntitledAndClosesFromItsMenu) {
    Application();
    ResetGlobals();
    Settings.VersionText = "2.1";
    frmContour window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Quillfen 2.1 - [Untitled]");

    window.SetTitle("run5");
    EXPECT_EQ(window.windowTitle(), "Quillfen 2.1 - [run5]");

    auto* exitAction = window.findChild<QAction*>("mnuFExit");
    ASSERT_NE(exitAction, nullptr);
    exitAction->trigger();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
