// Solver graph settings dialog: defaults, the bond panel, slider/spin coupling and map round
// trips, driven through its controls.
#include "COpenGLView2D.h"
#include "ColorComboBox.h"
#include "MGGraphSettingDialog.h"
#include "SolverUiTestApp.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QVector3D>

#include <gtest/gtest.h>

namespace
{
// Each test builds its own dialog, feeds it a settings map or works its widgets through Form(),
// and then reads widget states or the map that SaveSetting writes. The baseline map comes from a
// real COpenGLView2D, so the round trips follow the view's own defaults, while the first test pins
// some of them as literals. A table of keys and variant types drives the round-trip check, so a
// key missing from that table goes unchecked. The fixture calls SolverUiApp before each test body
// because Qt needs an application object before the first widget is built.
class GraphSettingDialog : public ::testing::Test
{
protected:
    void SetUp() override { SolverUiApp(); }
};

QVariantMap DefaultMap()
{
    // The view lives only for this call; the map is returned by value and outlives it.
    COpenGLView2D view;
    return view.GraphicsSettings();
}

// The keys the dialog edits, with the variant type it writes.
const QList<QPair<const char*, QMetaType>>& EditedKeys()
{
    // Built once, so the returned reference stays valid between calls. The types are compared
    // exactly: most widths are float, but CrackLineWidth and CrackScale are double, and DiskShow
    // and BondShow are int where the other Show keys are bool.
    static const QList<QPair<const char*, QMetaType>> keys = {
        {"BackgroundType", QMetaType::fromType<int>()},
        {"BackgroundTopColor", QMetaType::fromType<QVector3D>()},
        {"BackgroundBottomColor", QMetaType::fromType<QVector3D>()},
        {"FixedLineShow", QMetaType::fromType<bool>()},
        {"FixedLineVertShow", QMetaType::fromType<bool>()},
        {"FixedLineColor", QMetaType::fromType<QVector3D>()},
        {"FixedLineWidth", QMetaType::fromType<float>()},
        {"MovableLineShow", QMetaType::fromType<bool>()},
        {"MovableLineVertShow", QMetaType::fromType<bool>()},
        {"MovableLineColor", QMetaType::fromType<QVector3D>()},
        {"MovableLineWidth", QMetaType::fromType<float>()},
        {"BoltShow", QMetaType::fromType<bool>()},
        {"BoltVertShow", QMetaType::fromType<bool>()},
        {"BoltColor", QMetaType::fromType<QVector3D>()},
        {"BoltLineWidth", QMetaType::fromType<float>()},
        {"DiskShow", QMetaType::fromType<int>()},
        {"DiskColor", QMetaType::fromType<QVector3D>()},
        {"BondShow", QMetaType::fromType<int>()},
        {"BondColor", QMetaType::fromType<QVector3D>()},
        {"BondLineWidth", QMetaType::fromType<float>()},
        {"BondScaleLength", QMetaType::fromType<float>()},
        {"BondScaleWidth", QMetaType::fromType<float>()},
        {"OriginalMicroCrackShow", QMetaType::fromType<bool>()},
        {"OriginalMicroCrackColor", QMetaType::fromType<QVector3D>()},
        {"ShearMicroCrackShow", QMetaType::fromType<bool>()},
        {"ShearMicroCrackColor", QMetaType::fromType<QVector3D>()},
        {"TensileMicroCrackShow", QMetaType::fromType<bool>()},
        {"TensileMicroCrackColor", QMetaType::fromType<QVector3D>()},
        {"CrackLineWidth", QMetaType::fromType<double>()},
        {"CrackScale", QMetaType::fromType<double>()},
        {"CalculationAreaShow", QMetaType::fromType<bool>()},
        {"CalculationAreaLineWidth", QMetaType::fromType<float>()},
        {"CalculationAreaLineColor", QMetaType::fromType<QVector3D>()},
    };
    return keys;
}
} // namespace

TEST_F(GraphSettingDialog, OpensOnTheBondPageWithTheDefaults)
{
    MGGraphSettingDialog dialog;
    dialog.LoadSetting(DefaultMap());
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QString("颜色设置"));
    EXPECT_EQ(ui.listWidget->count(), 6);
    // No row has been selected by the test yet, so row 3 is the dialog's own starting choice, and
    // the stacked page has to agree with it.
    EXPECT_EQ(ui.listWidget->currentRow(), 3);
    EXPECT_EQ(ui.stackedWidget->currentIndex(), 3);
    EXPECT_EQ(ui.ComboBoxShowBond->currentText(), QString("连心型-线框显示"));
    EXPECT_TRUE(ui.widgetShowBond->isEnabled());
    EXPECT_TRUE(ui.widgetBondLineWidth->isEnabled());
    // isHidden is asked instead of isVisible because the dialog is never shown here, and a child
    // of an unshown window is not visible whatever its own state.
    EXPECT_TRUE(ui.widgetBondScale->isHidden());
    EXPECT_FALSE(ui.ComboBoxBottomColor->isEnabled());
    EXPECT_EQ(ui.ComboBoxShowFixedLine->currentText(), QString("显示"));
    EXPECT_EQ(ui.ComboBoxShowFixedLineVert->currentText(), QString("隐藏"));
    EXPECT_DOUBLE_EQ(ui.doubleSpinBoxFixedLineWidth->value(), 5.0);
    // The slider holds whole tenths of the width: 5.0 becomes 50.
    EXPECT_EQ(ui.QSliderFixedLineWidth->value(), 50);
    EXPECT_EQ(ui.ComboBoxDiskColor->currentColor(), QColor(255, 0, 0));

    ui.listWidget->setCurrentRow(5);
    EXPECT_EQ(ui.stackedWidget->currentIndex(), 5);

    struct BondCase
    {
        int index;
        bool widthEnabled;
        bool panelEnabled;
        bool factorsShown;
    };
    // All cases run on one dialog in this order, so each must also undo the one before: entry 3
    // shows the scale factors and entry 4 has to hide them again.
    for (const BondCase& c :
         {BondCase{0, false, true, false}, BondCase{1, true, true, false}, BondCase{2, false, true, true},
          BondCase{3, true, true, true}, BondCase{4, true, true, false}, BondCase{5, true, false, false}})
    {
        SCOPED_TRACE(c.index);
        ui.ComboBoxShowBond->setCurrentIndex(c.index);
        // Qt reports a widget inside a disabled parent as disabled, so both flags are joined:
        // entry 5 has true for the width and false for the panel, and expects false.
        EXPECT_EQ(ui.widgetBondLineWidth->isEnabled(), c.widthEnabled && c.panelEnabled);
        EXPECT_EQ(ui.widgetShowBond->isEnabled(), c.panelEnabled);
        EXPECT_EQ(!ui.widgetBondScale->isHidden(), c.factorsShown);
    }
}

TEST_F(GraphSettingDialog, SliderAndSpinBoxMoveEachOther)
{
    MGGraphSettingDialog dialog;
    // The window is shown because this test types into a spin box with simulated keys.
    dialog.show();
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    ui.listWidget->setCurrentRow(1);
    QDoubleSpinBox* spin = ui.doubleSpinBoxFixedLineWidth;
    // With the old text selected, the typed characters replace it instead of being inserted into
    // it.
    spin->selectAll();
    QTest::keyClicks(spin, "2.37");
    EXPECT_DOUBLE_EQ(spin->value(), 2.37);
    // 2.37 times ten is 23.7, cut to 23 and not rounded to 24. The spin box must still hold 2.37,
    // so the slider's move may not write 2.30 back into it.
    EXPECT_EQ(ui.QSliderFixedLineWidth->value(), 23);
    // The slider already stands at 23, so this call changes nothing and emits no valueChanged.
    // Going to 40 and back makes a real move, and only then does the spin box take the slider's
    // coarser 2.30.
    ui.QSliderFixedLineWidth->setValue(23);
    ui.QSliderFixedLineWidth->setValue(40);
    ui.QSliderFixedLineWidth->setValue(23);
    EXPECT_DOUBLE_EQ(spin->value(), 2.30);
    EXPECT_EQ(ui.QSliderFixedLineWidth->value(), 23);
    ui.QSliderBondLineWidth->setValue(1000);
    EXPECT_DOUBLE_EQ(ui.doubleSpinBoxBondLineWidth->value(), 100.0);
    spin->setValue(2.3);
    EXPECT_EQ(ui.QSliderFixedLineWidth->value(), 23);
}

TEST_F(GraphSettingDialog, RoundTripsMaps)
{
    // Starts from the defaults and changes keys of each variant type, with numbers the controls
    // can hold, so that they must come back as they went in.
    QVariantMap changed = DefaultMap();
    changed["BackgroundType"] = 1;
    changed["BackgroundBottomColor"] = QVector3D(0, 0, 1);
    changed["FixedLineShow"] = false;
    changed["FixedLineVertShow"] = true;
    changed["FixedLineColor"] = QVector3D(0.2f, 0.4f, 0.6f); // not predefined: the custom entry
    changed["MovableLineWidth"] = 12.5f;
    changed["BoltShow"] = false;
    changed["DiskShow"] = 1;
    changed["BondShow"] = 2;
    changed["BondScaleLength"] = 1.5f;
    changed["BondLineWidth"] = 42.0f;
    changed["ShearMicroCrackShow"] = false;
    changed["CrackScale"] = 1.2;
    changed["CalculationAreaShow"] = false;
    changed["CalculationAreaLineWidth"] = 0.5f;

    struct Case
    {
        const char* name;
        QVariantMap in;
        QVariantMap expectedChanges; // keys whose value differs after the round trip
    };
    // One width lies above its control's range and one below: 20 comes back as 15 and 0.01 as 0.1.
    // The other keys must return unchanged.
    QVariantMap tooWide = DefaultMap();
    tooWide["FixedLineWidth"] = 20.0f;
    tooWide["BondLineWidth"] = 0.01f;
    // With background type 0 the bottom colour control is disabled, yet its colour must still be
    // saved and not dropped or reset.
    QVariantMap solid = DefaultMap();
    solid["BackgroundType"] = 0;
    solid["BackgroundBottomColor"] = QVector3D(0, 0, 1);
    const Case cases[] = {
        {"defaults", DefaultMap(), {}},
        {"changed", changed, {}},
        {"clamped widths", tooWide, {{"FixedLineWidth", 15.0f}, {"BondLineWidth", 0.1f}}},
        {"solid keeps the bottom colour", solid, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MGGraphSettingDialog dialog;
        dialog.LoadSetting(c.in);
        // Holds none of the edited keys at first, so finding one later proves that SaveSetting
        // wrote it.
        QVariantMap out{{"ShowAxes", true}};
        dialog.SaveSetting(out);
        EXPECT_TRUE(out.value("ShowAxes").toBool()); // keys it does not edit stay
        for (const auto& [key, type] : EditedKeys())
        {
            SCOPED_TRACE(key);
            // A failed ASSERT leaves the whole test, so later keys and cases are then not checked.
            ASSERT_TRUE(out.contains(key));
            EXPECT_EQ(out.value(key).metaType(), type);
            // Takes the listed change if the case has one, else the input value: in the clamped
            // case FixedLineWidth expects 15 and BoltLineWidth whatever went in.
            const QVariant expected = c.expectedChanges.value(key, c.in.value(key));
            if (type == QMetaType::fromType<QVector3D>())
            {
                const QVector3D a = out.value(key).value<QVector3D>();
                const QVector3D e = expected.value<QVector3D>();
                // The tolerance is one step of an 8-bit colour channel, about 0.004, since a
                // colour may be rounded on its way through the control.
                EXPECT_NEAR(a.x(), e.x(), 1.0 / 255);
                EXPECT_NEAR(a.y(), e.y(), 1.0 / 255);
                EXPECT_NEAR(a.z(), e.z(), 1.0 / 255);
            }
            else if (type == QMetaType::fromType<float>() || type == QMetaType::fromType<double>())
            {
                EXPECT_NEAR(out.value(key).toDouble(), expected.toDouble(), 1e-6);
            }
            else
            {
                // Serves bool and int keys alike, as true converts to 1 and false to 0.
                EXPECT_EQ(out.value(key).toInt(), expected.toInt());
            }
        }
    }
    MGGraphSettingDialog dialog;
    dialog.LoadSetting(solid);
    EXPECT_FALSE(dialog.Form().ComboBoxBottomColor->isEnabled());
}

TEST_F(GraphSettingDialog, PreviewEmitsAndButtonsCloseTheDialog)
{
    MGGraphSettingDialog dialog;
    QSignalSpy preview(&dialog, &MGGraphSettingDialog::ApplySetting);
    dialog.Form().pushButtonApply->click();
    // Counted before the other buttons are clicked, so this says nothing about whether they emit
    // too.
    EXPECT_EQ(preview.count(), 1);
    // The dialog is never run with exec(), but closing it still sets its result. Ok comes after
    // Cancel so that the result has to change from Rejected to Accepted.
    dialog.Form().pushButtonCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.Form().pushButtonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
