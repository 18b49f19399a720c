/*
 * Checks how a window's position and size are stored and brought back. The store holds twips while
 * Qt works in pixels, so the tests convert with the form's own ratio. Settings are filed under the
 * form's object name, which ties a saved form to any later widget of that name. Each test starts
 * with an empty store and a form at a known place and size.
 */
#include "workbench/MLibGUI.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>
#include <cmath>

#include "WorkbenchTestSupport.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"

namespace {

class FormPositions : public testing::Test {
  protected:
    void SetUp() override {
        RemoveSettingsStore();
        form.setObjectName("frmTest");
        form.move(10, 20);
        form.resize(300, 200);
    }
    static void Store(const char* key, const std::string& value) {
        platform::SaveSetting(ApplicationTitle, "frmTest", key, value);
    }
    static std::string Stored(const char* key) {
        return platform::GetSetting(ApplicationTitle, "frmTest", key, "<none>");
    }
    int Pixels(double twips) const { return static_cast<int>(std::lround(twips / TwipsPerPixelX(form))); }

    QApplication& application = Application();  // before the widget
    QWidget form;
};

TEST_F(FormPositions, AnEmptyStoreCentresTheFormAtItsDefaultSize) {
    const double twips = TwipsPerPixelX(form);
    const QSize screen = form.screen()->geometry().size();
    // Centring uses the size before the call, 300 x 200, not the default that is then applied. At
    // 15 twips per pixel on a screen 1920 wide, left is 14400 - 2250 = 12150 twips, or 810 pixels.
    RestoreFormPosition(form, 9600, 7200);
    const int left = Pixels(std::max(0.0, std::nearbyint(screen.width() * twips * 0.5 - 300 * twips * 0.5)));
    const int top = Pixels(std::max(0.0, std::nearbyint(screen.height() * twips * 0.5 - 200 * twips * 0.5)));
    EXPECT_EQ(form.pos(), QPoint(left, top));
    EXPECT_EQ(form.size(), QSize(Pixels(9600), Pixels(7200)));
}

TEST_F(FormPositions, NegativePositionsClipAtZeroAndSizesBelowOneKeepTheFormsOwn) {
    Store("Left", "-300");
    Store("Top", "-1");
    // A stored size below 1 means no size: the form keeps its own, and the default passed in is
    // not used either.
    Store("Width", "0");
    Store("Height", "-5");
    RestoreFormPosition(form, 9600, 7200);
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(300, 200));

    // A dialog that passes no default size keeps its own size too.
    platform::DeleteSetting(ApplicationTitle, "frmTest");
    RestoreFormPosition(form, -1, -1);
    EXPECT_EQ(form.size(), QSize(300, 200));
}

// Left is readable here and only Height is not, yet the form must not move: all values have to be
// read before one is applied. Error 13 reaches the caller.
TEST_F(FormPositions, AStoredTextThatIsNoNumberLeavesTheFormAsItWas) {
    Store("Left", "1500");
    Store("Height", "tall");
    try {
        RestoreFormPosition(form, 9600, 7200);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 13);
    }
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

TEST_F(FormPositions, SavedPositionsComeBack) {
    const double twips = TwipsPerPixelX(form);
    form.move(100, 50);
    form.resize(400, 300);
    SaveFormPosition(form, true);
    EXPECT_EQ(platform::StoredNumber(Stored("Left")), 100 * twips);
    EXPECT_EQ(platform::StoredNumber(Stored("Width")), 400 * twips);

    // A second widget with the same object name reads what the first one saved.
    QWidget restored;
    restored.setObjectName("frmTest");
    restored.resize(50, 50);
    RestoreFormPosition(restored, 9600, 7200);
    EXPECT_EQ(restored.pos(), QPoint(100, 50));
    EXPECT_EQ(restored.size(), QSize(400, 300));

    // Without its size a form is saved with zeros, which a restore takes as keeping the form's own
    // size.
    SaveFormPosition(form, false);
    EXPECT_EQ(Stored("Width"), "0");
    EXPECT_EQ(Stored("Height"), "0");
}

TEST_F(FormPositions, MinimisedOrMaximisedFormsAreNotSaved) {
    SaveFormPosition(form, true);
    const std::string left = Stored("Left");
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        form.setWindowState(state);
        // The move would show up in the stored Left if the form were saved in this state.
        form.move(700, 700);
        SaveFormPosition(form, true);
        EXPECT_EQ(Stored("Left"), left) << state;
        form.setWindowState(Qt::WindowNoState);
    }
}

}  // namespace
