// The extend dialog through the main window's Tools > Extend Dataset, its boxes typed in.

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "DialogTestSupport.h"
#include "engine/EXTEND.h"
#include "platform/NumberText.h"

namespace {

class Extend_ : public DialogTest {
  protected:
    // Start-up with the example open and drawn.
    void StartWithExample() {
        Start();
        OpenFile(ExampleCopy("Baseline.ctr"));
        ASSERT_TRUE(DataSets(1).Loaded);
        ASSERT_TRUE(ui.messages.empty());
        QApplication::processEvents();
    }
    bool Extend(const std::function<void(QDialog&)>& driver) { return Open("mnuExtendMap", driver); }
    // OK with these three boxes.
    void ExtendWith(const char* frh, const char* rrh, const char* step) {
        EXPECT_TRUE(Extend([&](QDialog& dialog) {
            Type(dialog, "txtFrh", frh);
            Type(dialog, "txtRrh", rrh);
            Type(dialog, "txtRhstep", step);
            Click(dialog, "cmdOK");
        }));
    }
};

TEST_F(Extend_, OkTurnsTheDatasetIntoTheGridAndDrawsItsContours) {
    StartWithExample();
    const QImage before = window->PlotImage();
    EXPECT_TRUE(Extend([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Extend");
        EXPECT_EQ(TextOf(dialog, "Label1"), "Max front ride height:");
        EXPECT_EQ(TextOf(dialog, "Label2"), "Max rear ride height:");
        EXPECT_EQ(TextOf(dialog, "Label3"), "Ride height step:");
        EXPECT_EQ(TextOf(dialog, "txtFrh"), "30.0");
        EXPECT_EQ(TextOf(dialog, "txtRrh"), "60.0");
        EXPECT_EQ(TextOf(dialog, "txtRhstep"), "5.0");
        for (const char* unit : {"labDist(0)", "labDist(1)", "labDist(2)"}) {
            EXPECT_EQ(TextOf(dialog, unit), "mm") << unit;
        }
        EXPECT_EQ(Find<QPushButton>(dialog, "cmdCancel")->text(), "Cancel");
        Click(dialog, "cmdOK");
    }));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const DataSet& dataSet = DataSets(1);
    EXPECT_EQ(dataSet.Map.NumPoints, 91);
    EXPECT_EQ(dataSet.Map.NumTriangles, 144);
    EXPECT_TRUE(dataSet.Extended);
    EXPECT_TRUE(dataSet.Modified);
    EXPECT_TRUE(dataSet.Loaded);
    EXPECT_GT(dataSet.Contours.Isolines.StoredCount(), 0u);
    EXPECT_EQ(ui.pointer, platform::Pointer::Default);
    EXPECT_EQ(ui.pointers.front(), platform::Pointer::Hourglass);
    QApplication::processEvents();
    EXPECT_NE(window->PlotImage(), before);
    // OK saved the position with the size.
    EXPECT_NE(Stored("frmExtend2", "Left"), "(none)");
    EXPECT_NE(Stored("frmExtend2", "Width"), "0");

    // The export can now be written from the window.
    const std::string exportPath = (FreshTestFolder("extend-export") / "Baseline.ext").string();
    fileDialog.answers.push_back({false, exportPath, 2});
    window->Item("mnuFSaveAs")->trigger();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(ReadBytes(exportPath).rfind("\"EXTENDED 1.2\"\r\n", 0), 0u)
        << ReadBytes(exportPath).substr(0, 40);
    EXPECT_FALSE(DataSets(1).Modified);
}

TEST_F(Extend_, InchesAreShownAndStoredThroughTheUnitFactorAndABoxNotAboveZeroKeepsItsSetting) {
    platform::SaveSetting(ApplicationTitle, "UNITS", "Disp", "in");
    StartWithExample();
    EXPECT_TRUE(Extend([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtFrh"), "1.18");
        EXPECT_EQ(TextOf(dialog, "txtRrh"), "2.36");
        EXPECT_EQ(TextOf(dialog, "txtRhstep"), "0.20");
        EXPECT_EQ(TextOf(dialog, "labDist(1)"), "in");
        Type(dialog, "txtFrh", "1.5");
        Type(dialog, "txtRrh", "3");
        Type(dialog, "txtRhstep", "0.25");
        Click(dialog, "cmdOK");
    }));
    EXPECT_TRUE(DataSets(1).Extended);
    EXPECT_FLOAT_EQ(Settings.Extension.ExtendToFRH, 1.5f / 0.03937001f);
    EXPECT_FLOAT_EQ(Settings.Extension.ExtendToRRH, 3 / 0.03937001f);
    EXPECT_FLOAT_EQ(Settings.Extension.ExtensionStep, 0.25f / 0.03937001f);

    // A step of 0 fails the extension; the empty box keeps its setting, the typed one is kept.
    ui.messages.clear();
    ExtendWith("2", "", "0");
    EXPECT_FLOAT_EQ(Settings.Extension.ExtendToFRH, 2 / 0.03937001f);
    EXPECT_FLOAT_EQ(Settings.Extension.ExtendToRRH, 3 / 0.03937001f);
    EXPECT_FLOAT_EQ(Settings.Extension.ExtensionStep, 0.25f / 0.03937001f);

    Close();
    EXPECT_FLOAT_EQ(static_cast<float>(platform::LeadingNumber(Stored("Extension", "ExtendToFRH"))),
                    2 / 0.03937001f);
}

TEST_F(Extend_, AFailedExtensionShowsTheEnginesMessageClosesAndLeavesTheDatasetAsItWas) {
    StartWithExample();
    ExtendWith("30", "60", "5");
    ASSERT_TRUE(ui.messages.empty());
    const std::string firstExport = (FreshTestFolder("extend-failed") / "first.ext").string();
    ASSERT_TRUE(EXTEND::WriteExtendedFile(firstExport));
    const std::string exported = ReadBytes(firstExport);
    const Table<MapPoint> points = DataSets(1).Map.Points;
    const Table2<float> values = DataSets(1).Values;
    const std::string left = Stored("frmExtend2", "Left");

    const struct {
        const char* frh;
        const char* rrh;
        const char* step;
        const char* message;
    } cases[] = {
        {"30", "60", "0", "The ride height step must be a number greater than 0."},
        {"30", "60", "step", "The ride height step must be a number greater than 0."},
        {"3000", "6000", "0.01",
         "The extension grid would have more than 1048576 nodes. Choose a larger step or smaller maxima."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ui.messages.clear();
        ui.pointers.clear();
        ExtendWith(c.frh, c.rrh, c.step);
        // The extended dataset holds unsaved changes: asked about first, answered Yes.
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text,
                  "Baseline contains unsaved changes which will be lost if you proceed.\r\rProceed anyway?");
        EXPECT_EQ(ui.messages[1].text, c.message);
        EXPECT_EQ(ui.pointer, platform::Pointer::Default);
        EXPECT_FALSE(ui.pointers.empty());
        EXPECT_EQ(DataSets(1).Map.Points, points);
        EXPECT_EQ(DataSets(1).Values, values);
        const std::string again = (FreshTestFolder("extend-failed") / "again.ext").string();
        ASSERT_TRUE(EXTEND::WriteExtendedFile(again));
        EXPECT_EQ(ReadBytes(again), exported);
    }
    // The boxes above 0 are kept as typed, so the next opening shows what failed.
    EXPECT_EQ(Settings.Extension.ExtendToFRH, 3000);
    EXPECT_EQ(Settings.Extension.ExtensionStep, 0.01f);
    EXPECT_EQ(Stored("frmExtend2", "Left"), left);
}

TEST_F(Extend_, CancelChangesNothingNotEvenTheStoredPosition) {
    StartWithExample();
    const Table<MapPoint> points = DataSets(1).Map.Points;
    EXPECT_TRUE(Extend([&](QDialog& dialog) {
        Type(dialog, "txtFrh", "40");
        Type(dialog, "txtRhstep", "2");
        dialog.move(dialog.x() + 30, dialog.y() + 20);
        Click(dialog, "cmdCancel");
    }));
    EXPECT_TRUE(Extend([&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "txtFrh"), "30.0");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(DataSets(1).Extended);
    EXPECT_FALSE(DataSets(1).Modified);
    EXPECT_EQ(DataSets(1).Map.Points, points);
    EXPECT_EQ(Settings.Extension.ExtendToFRH, 30);
    EXPECT_EQ(Settings.Extension.ExtensionStep, 5);
    EXPECT_EQ(Stored("frmExtend2", "Left"), "(none)");
}

TEST_F(Extend_, EveryCaptionFitsItsLabelAndNoControlOverlapsTheNextInItsRow) {
    StartWithExample();
    EXPECT_TRUE(Extend([&](QDialog& dialog) {
        const char* rows[][3] = {{"Label1", "txtFrh", "labDist(0)"},
                                 {"Label2", "txtRrh", "labDist(1)"},
                                 {"Label3", "txtRhstep", "labDist(2)"}};
        for (const auto& row : rows) {
            for (const char* name : row) {
                const QWidget* control = Find<QWidget>(dialog, name);
                // A caption needs its whole text; a box needs room for one line of it.
                const QSize needed = qobject_cast<const QLabel*>(control) != nullptr
                                         ? control->sizeHint()
                                         : control->minimumSizeHint();
                EXPECT_GE(control->width(), needed.width()) << name;
                EXPECT_GE(control->height(), needed.height()) << name;
                EXPECT_LE(control->geometry().right(), dialog.width()) << name;
            }
            for (int i = 0; i < 2; ++i) {
                EXPECT_LT(Find<QWidget>(dialog, row[i])->geometry().right(),
                          Find<QWidget>(dialog, row[i + 1])->geometry().left())
                    << row[i];
            }
        }
        const QWidget* cancel = Find<QWidget>(dialog, "cmdCancel");
        for (const QWidget* button : {static_cast<const QWidget*>(Find<QWidget>(dialog, "cmdOK")), cancel}) {
            EXPECT_GE(button->height(), button->minimumSizeHint().height());
        }
        EXPECT_LT(Find<QWidget>(dialog, "cmdOK")->geometry().right(), cancel->geometry().left());
        EXPECT_LE(cancel->geometry().bottom(), dialog.height());
        EXPECT_LT(Find<QWidget>(dialog, "txtRhstep")->geometry().bottom(), cancel->geometry().top());
        Click(dialog, "cmdCancel");
    }));
}

TEST_F(Extend_, UnsavedChangesAreAskedAboutFirstAndNoShowsNoDialog) {
    StartWithExample();
    DataSets(1).Modified = true;
    ui.answers = {platform::MessageAnswer::No};
    EXPECT_FALSE(Extend([](QDialog&) { ADD_FAILURE() << "shown after No"; }));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Baseline contains unsaved changes which will be lost if you proceed.\r\rProceed anyway?");
    ui.answers = {platform::MessageAnswer::Yes};
    EXPECT_TRUE(Extend([&](QDialog& dialog) { Click(dialog, "cmdOK"); }));
    EXPECT_TRUE(DataSets(1).Extended);
}

}  // namespace
