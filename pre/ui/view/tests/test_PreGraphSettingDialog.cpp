// Pre-processor colour settings dialog: opening page, the 25 keys, interlocks, width pairs,
// and cancel through the widget.
#include "ColorComboBox.h"
#include "CScriptedPrompt.h"
#include "GuiTestApp.h"
#include "MGGraphSettingDialog.h"
#include "MGGraphicsWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QVector3D>

#include <gtest/gtest.h>

namespace
{
// Qt allows no widget before the application object exists, so the fixture creates it ahead of
// each test body.
class PreGraphSettingDialog : public ::testing::Test
{
protected:
    void SetUp() override { GuiTestApp(); }
};

// These 17 colour keys, the 6 width keys below and the two type keys, BackgroundType and
// GeoPolygonShowType, make up the 25 settings.
const char* const kColourKeys[] = {"BackgroundTopColor",       "BackgroundBottomColor",    "GeoPolygonFaceColor",
                                   "GeoPolygonLineColor",      "GeoSegmentColor",          "UnSelectFixedLineColor",
                                   "SelectFixedLineColor",     "UnSelectMovableLineColor", "SelectMovableLineColor",
                                   "UnSelectRockBoltColor",    "SelectRockBoltColor",      "UnSelectDiskColor",
                                   "SelectDiskColor",          "UnSelectBondColor",        "SelectBondColor",
                                   "CalculationAreaLineColor", "EnlargeInitialDiskColor"};
// The round-trip test pairs these names with its widths by position, so both arrays must keep the
// same length.
const char* const kWidthKeys[] = {"GeoPolygonLineWidth", "GeoSegmentWidth", "FixedLineWidth",
                                  "MovableLineWidth",    "RockBoltWidth",   "CalculationAreaLineWidth"};
} // namespace

// The dialog starts on page 2 although the list has no selected row. From then on a row selects
// the page of the same number, so list and pages must have equal counts.
TEST_F(PreGraphSettingDialog, OpensOnTheLinePageWithNoRowSelected)
{
    MGGraphSettingDialog dialog;
    const auto& f = dialog.Widgets();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("颜色设置"));
    EXPECT_EQ(f.stackedWidget->currentIndex(), 2);
    EXPECT_EQ(f.listWidget->currentRow(), -1);
    EXPECT_EQ(f.listWidget->count(), 6);
    EXPECT_EQ(f.stackedWidget->count(), 6);
    EXPECT_EQ(dialog.size(), QSize(755, 540));
    f.listWidget->setCurrentRow(4);
    EXPECT_EQ(f.stackedWidget->currentIndex(), 4);
}

// The map goes in through LoadSetting and comes back through SaveSetting into an empty map, so
// each key found in the result was written by the dialog.
TEST_F(PreGraphSettingDialog, TwentyFiveKeysRoundTrip)
{
    // Colours the combos hold: the predefined and background lists (and "other" colours).
    QVariantMap in;
    in.insert("BackgroundType", 0);
    in.insert("GeoPolygonShowType", 2);
    int n = 0;
    for (const char* key : kColourKeys)
    {
        // The component steps through 0, 0.25, 0.5, 0.75 and 1, so neighbouring keys get different
        // colours and a mix-up between two adjacent combos shows. The fourth key, for example,
        // gets (0.75, 0.25, 1).
        const float c = float(n++ % 5) / 4.0f;
        in.insert(key, QVector3D(c, 1.0f - c, c > 0.5f ? 1.0f : 0.0f));
    }
    // The last two widths, 15 and 0.1, are the ends of the spin boxes' range and must not be
    // clamped or rounded away.
    const float widths[] = {0.5f, 1.2f, 3.0f, 7.5f, 15.0f, 0.1f};
    for (size_t i = 0; i < std::size(kWidthKeys); ++i)
        in.insert(kWidthKeys[i], widths[i]);
    // A key listed twice would fold into one map entry, so the size also proves that the names
    // above are distinct.
    ASSERT_EQ(in.size(), 25);

    MGGraphSettingDialog dialog;
    dialog.LoadSetting(in);
    QVariantMap out;
    dialog.SaveSetting(out);
    ASSERT_EQ(out.size(), 25);
    EXPECT_EQ(out.value("BackgroundType").toInt(), 0);
    EXPECT_EQ(out.value("GeoPolygonShowType").toInt(), 2);
    for (const char* key : kColourKeys)
    {
        const QVector3D a = in.value(key).value<QVector3D>(), b = out.value(key).value<QVector3D>();
        // The tolerance leaves room for 8-bit colours: three components each off by half a step
        // differ by about 0.87 / 255.
        EXPECT_NEAR((a - b).length(), 0.0f, 2.0f / 255.0f) << key;
    }
    for (size_t i = 0; i < std::size(kWidthKeys); ++i)
    {
        // The type is checked apart from the value because toFloat would also convert a double,
        // which is what a spin box returns.
        EXPECT_EQ(out.value(kWidthKeys[i]).metaType(), QMetaType::fromType<float>()) << kWidthKeys[i];
        EXPECT_NEAR(out.value(kWidthKeys[i]).toFloat(), widths[i], 1e-6f) << kWidthKeys[i];
    }
}

// With a plain background the bottom colour has no effect, so its combo is disabled. Its value
// must still be saved, or switching back to a gradient later would lose the user's choice.
TEST_F(PreGraphSettingDialog, PlainBackgroundGreysBottomButStillStoresIt)
{
    MGGraphSettingDialog dialog;
    const auto& f = dialog.Widgets();
    f.ComboBoxBottomColor->setCurrentColor(QVector3D(1, 0, 0));
    f.ComboBoxBackgroundType->setCurrentIndex(0); // 纯色
    EXPECT_EQ(f.ComboBoxBackgroundType->currentText(), QStringLiteral("纯色"));
    EXPECT_FALSE(f.ComboBoxBottomColor->isEnabled());
    QVariantMap out;
    dialog.SaveSetting(out);
    EXPECT_EQ(out.value("BackgroundBottomColor").value<QVector3D>(), QVector3D(1, 0, 0));
    f.ComboBoxBackgroundType->setCurrentIndex(1);
    EXPECT_TRUE(f.ComboBoxBottomColor->isEnabled());
}

TEST_F(PreGraphSettingDialog, GeometryPlanInterlock)
{
    struct Case
    {
        int index;
        bool face, edge;
    };
    // Plan 0 shows faces and edges, 1 faces only, 2 edges only. The list runs forward and back on
    // one dialog, so controls that were disabled must also be enabled again.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {1, true, false}, {0, true, true}};
    MGGraphSettingDialog dialog;
    const auto& f = dialog.Widgets();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        f.comboBoxGeoPolygonPlan->setCurrentIndex(c.index);
        EXPECT_EQ(f.ComboBoxGeoFaceColor->isEnabled(), c.face);
        EXPECT_EQ(f.ComboBoxGeoLineColor->isEnabled(), c.edge);
        // The edge width belongs to the edge colour: slider and spin box have to follow it
        // together, or one could still change the other.
        EXPECT_EQ(f.widths[MGGraphSettingDialog::GeoLine].slider->isEnabled(), c.edge);
        EXPECT_EQ(f.widths[MGGraphSettingDialog::GeoLine].spin->isEnabled(), c.edge);
    }
}

TEST_F(PreGraphSettingDialog, WidthPairsFollowEachOther)
{
    MGGraphSettingDialog dialog;
    const auto& f = dialog.Widgets();
    for (int pair = 0; pair < MGGraphSettingDialog::WidthPairCount; ++pair)
    {
        SCOPED_TRACE(pair);
        const auto& w = f.widths[pair];
        // One slider step is 0.1 of width, so the range 1 to 150 matches 0.1 to 15.0 in the spin
        // box.
        EXPECT_EQ(w.slider->minimum(), 1);
        EXPECT_EQ(w.slider->maximum(), 150);
        EXPECT_DOUBLE_EQ(w.spin->minimum(), 0.1);
        EXPECT_DOUBLE_EQ(w.spin->maximum(), 15.0);
        EXPECT_EQ(w.spin->decimals(), 2);
        w.spin->setValue(2.35);
        // 2.35 corresponds to 23.5 steps, and the slider takes the whole part, 23.
        EXPECT_EQ(w.slider->value(), 23);
        w.slider->setValue(47);
        // In the other direction 47 steps give 4.7, shown with the box's two decimals.
        EXPECT_EQ(w.spin->text(), QStringLiteral("4.70"));
    }
}

TEST_F(PreGraphSettingDialog, CancelLeavesTheSettingsUntouched)
{
    MGGraphicsWidget widget;
    CScriptedPrompt prompt;
    widget.SetPrompt(&prompt);
    const QVariantMap before = widget.Settings();
    // The handler is set up before SetGraphicsShow, because that call blocks in the modal dialog
    // until the handler closes it.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<MGGraphSettingDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Widgets().ComboBoxBackgroundType->setCurrentIndex(0);
        dialog->Widgets().widths[MGGraphSettingDialog::FixedLine].spin->setValue(9.0);
        dialog->reject();
    });
    widget.SetGraphicsShow();
    EXPECT_EQ(widget.Settings(), before);

    // The same edit, accepted this time, proves that the unchanged settings above come from the
    // cancel and not from an edit that never arrives.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<MGGraphSettingDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Widgets().widths[MGGraphSettingDialog::FixedLine].spin->setValue(9.0);
        dialog->accept();
    });
    widget.SetGraphicsShow();
    EXPECT_FLOAT_EQ(widget.Settings().value("FixedLineWidth").toFloat(), 9.0f);
    // Accepting overwrites existing keys; a changed size would mean that the dialog saves under a
    // name the widget does not know.
    EXPECT_EQ(widget.Settings().size(), before.size());
}

// The widgets are looked up by object name and compared with the pointers in the form. The name of
// the last spin box does not follow the pattern of the others and has to stay as it is. findChild
// returns null for an unknown name, so a renamed widget fails here.
TEST_F(PreGraphSettingDialog, WidthPairsCarryTheirFormNames)
{
    struct Case
    {
        MGGraphSettingDialog::WidthPair pair;
        const char* slider;
        const char* spin;
    };
    const Case cases[] = {
        {MGGraphSettingDialog::GeoLine, "QSliderGeoLineWidth", "doubleSpinBoxGeoLineWidth"},
        {MGGraphSettingDialog::Segment, "QSliderSegmentWidth", "doubleSpinBoxSegmentWidth"},
        {MGGraphSettingDialog::FixedLine, "QSliderFixedLineWidth", "doubleSpinBoxFixedLineWidth"},
        {MGGraphSettingDialog::MovableLine, "QSliderMovableLineWidth", "doubleSpinBoxMovableLineWidth"},
        {MGGraphSettingDialog::RockBolt, "QSliderRockBoltWidth", "doubleSpinBoxRockBoltWidth"},
        {MGGraphSettingDialog::CalculationAreaLine, "QSliderCalculationAreaLineWidth",
         "doubleCalculationAreaLineWidth"}};
    MGGraphSettingDialog dialog;
    const auto& f = dialog.Widgets();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slider);
        EXPECT_EQ(dialog.findChild<QSlider*>(QLatin1String(c.slider)), f.widths[c.pair].slider);
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>(QLatin1String(c.spin)), f.widths[c.pair].spin);
    }
}
