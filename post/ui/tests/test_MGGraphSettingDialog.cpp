// Post-processor display-settings dialog: its 41 keys round-tripped, the page it opens on, the
// slider and spin-box pairs, the background and bond-mode interlocks and colour truncation.
#include "ColorComboBox.h"
#include "COpenGLView2D.h"
#include "MGGraphSettingDialog.h"
#include "PostViewTestApp.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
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
// Sets up the application that Qt needs before a widget is constructed. The tests build their own
// dialogs, so no settings pass from one test to the next.
class PostGraphDialog : public ::testing::Test
{
protected:
    void SetUp() override { PostViewApp(); }
};

// The type under which a value is stored in the map. It is checked apart from the value, because
// two QVariants of different numeric types, such as a float and a double, can still compare equal.
enum class Kind
{
    Int,
    Bool,
    Colour,
    Float,
    Double
};

struct KeyCase
{
    const char* key;
    Kind kind;
    // The colours use just 0 and 1 as components, which become 0 and 255 without loss. The widths
    // and scales have at most two decimals, as the spin boxes do, and stay within their ranges, so
    // an exact comparison after the round trip is fair.
    QVariant value; // a value other than the view's default that the dialog can show exactly
};

// The 41 keys of the dialog.
const std::vector<KeyCase>& Keys()
{
    static const std::vector<KeyCase> keys = {
        {"BackgroundType", Kind::Int, 1},
        {"BackgroundTopColor", Kind::Colour, QVector3D(0, 0, 1)},
        {"BackgroundBottomColor", Kind::Colour, QVector3D(1, 1, 0)},
        {"FixedLineShow", Kind::Bool, false},
        {"FixedLineUnSelectColor", Kind::Colour, QVector3D(0, 1, 1)},
        {"FixedLineSelectColor", Kind::Colour, QVector3D(1, 0, 1)},
        {"FixedLineWidth", Kind::Float, 12.5f},
        {"MovableLineShow", Kind::Bool, false},
        {"MovableLineUnSelectColor", Kind::Colour, QVector3D(0, 0, 1)},
        {"MovableLineSelectColor", Kind::Colour, QVector3D(0, 1, 0)},
        {"MovableLineWidth", Kind::Float, 0.5f},
        {"BoltShow", Kind::Bool, false},
        {"BoltUnSelectColor", Kind::Colour, QVector3D(1, 0, 0)},
        {"BoltSelectColor", Kind::Colour, QVector3D(0, 0, 1)},
        {"BoltLineWidth", Kind::Float, 7.25f},
        {"SelectLineColor", Kind::Colour, QVector3D(1, 0, 0)},
        {"SelectLineWidth", Kind::Float, 3.0f},
        {"SelectRectColor", Kind::Colour, QVector3D(0, 1, 0)},
        {"SelectRectWidth", Kind::Float, 2.0f},
        {"CutLineColor", Kind::Colour, QVector3D(0, 0, 1)},
        {"CutLineWidth", Kind::Float, 15.0f},
        {"DiskShow", Kind::Int, 1},
        {"DiskUnSelectColor", Kind::Colour, QVector3D(1, 1, 0)},
        {"DiskSelectColor", Kind::Colour, QVector3D(0, 1, 0)},
        {"BondShow", Kind::Int, 3},
        {"BondUnSelectColor", Kind::Colour, QVector3D(1, 0, 1)},
        {"BondSelectColor", Kind::Colour, QVector3D(0, 1, 1)},
        {"BondLineWidth", Kind::Float, 42.5f},
        {"BondScaleLength", Kind::Float, 1.5f},
        {"BondScaleWidth", Kind::Float, 0.25f},
        {"OriginalMicroCrackShow", Kind::Bool, false},
        {"OriginalMicroCrackColor", Kind::Colour, QVector3D(1, 0, 0)},
        {"ShearMicroCrackShow", Kind::Bool, false},
        {"ShearMicroCrackColor", Kind::Colour, QVector3D(0, 0, 1)},
        {"TensileMicroCrackShow", Kind::Bool, false},
        {"TensileMicroCrackColor", Kind::Colour, QVector3D(0, 1, 0)},
        {"CrackScale", Kind::Double, 1.25},
        {"CrackLineWidth", Kind::Double, 9.5},
        {"CalculationAreaShow", Kind::Bool, false},
        {"CalculationAreaLineColor", Kind::Colour, QVector3D(1, 0, 1)},
        {"CalculationAreaLineWidth", Kind::Float, 4.0f},
    };
    return keys;
}

QMetaType TypeOf(Kind kind)
{
    switch (kind)
    {
    case Kind::Int: return QMetaType::fromType<int>();
    case Kind::Bool: return QMetaType::fromType<bool>();
    case Kind::Colour: return QMetaType::fromType<QVector3D>();
    case Kind::Float: return QMetaType::fromType<float>();
    case Kind::Double: return QMetaType::fromType<double>();
    }
    // Reached only for a value outside the enumeration. The invalid type it returns matches no
    // stored value, so the comparison would fail.
    return {};
}

// The defaults are read from a new view instead of being repeated here, so the tests follow a
// change of default. The map is returned by value and outlives the view.
QVariantMap DefaultMap()
{
    COpenGLView2D view;
    return view.GraphicsSettings();
}

TEST_F(PostGraphDialog, RoundTripsItsKeysAndLeavesTheOthersAlone)
{
    ASSERT_EQ(Keys().size(), 41u);
    QVariantMap changed = DefaultMap();
    for (const KeyCase& k : Keys())
    {
        ASSERT_TRUE(changed.contains(k.key)) << k.key;
        // Without this check, a key that the dialog ignores could pass unnoticed, because the
        // default would come back looking like the loaded value.
        ASSERT_NE(changed.value(k.key), k.value) << k.key << " must differ from its default";
        changed[k.key] = k.value;
    }
    // Axes and colour-bar keys the dialog must not touch.
    changed["ShowAxes"] = true;
    changed["AxesScale"] = 2.5;
    changed["ShowedPhysicalQuantity"] = 3;
    changed["ColorBarRelatedBond"] = true;

    // The default bond colour (0, 0.5, 0) has no whole step of green: it comes back as 127/255.
    QVariantMap defaults = DefaultMap();
    // Green 0.5 times 255 is 127.5, which is cut to 127 and saved as about 0.498. The expectation
    // therefore differs from the input for this key, while the changed map has to come back
    // exactly as it went in.
    QVariantMap defaultsBack = defaults;
    defaultsBack["BondUnSelectColor"] = QVector3D(0, 127.0f / 255.0f, 0);
    // The crack factors are written as doubles.
    defaultsBack["CrackScale"] = 0.6;
    const std::pair<QVariantMap, QVariantMap> cases[] = {{defaults, defaultsBack}, {changed, changed}};
    for (const auto& [in, expected] : cases)
    {
        MGGraphSettingDialog dialog;
        dialog.LoadSetting(in);
        // The output starts as a copy of the input, so the keys that the dialog does not own are
        // compared too. The size check after the loop catches keys that were added.
        QVariantMap out = in;
        dialog.SaveSetting(out);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(out.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(out.size(), expected.size());
        // Saving into an empty map shows which keys the dialog writes by itself. A copy of the
        // input would hide a missing key behind its old value.
        QVariantMap only;
        dialog.SaveSetting(only);
        EXPECT_EQ(only.size(), 41);
        for (const KeyCase& k : Keys())
            EXPECT_EQ(only.value(k.key).metaType(), TypeOf(k.kind)) << k.key;
    }
}

TEST_F(PostGraphDialog, OpensOnTheBondPageWithItsTitleAndSections)
{
    MGGraphSettingDialog dialog;
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("颜色设置"));
    // The list row and the stacked page are separate widgets and have to agree on index 3, or the
    // highlighted name would not belong to the page on view.
    EXPECT_EQ(ui.listWidget->currentRow(), 3);
    EXPECT_EQ(ui.listWidget->currentItem()->text(), QStringLiteral("粘结单元"));
    EXPECT_EQ(ui.stackedWidget->currentIndex(), 3);
    EXPECT_EQ(ui.listWidget->count(), 6);
    EXPECT_EQ(ui.pushButtonApply->text(), QStringLiteral("预览"));
    // The spy has to exist before the click, since it counts just the signals sent after it is
    // connected.
    QSignalSpy applied(&dialog, &MGGraphSettingDialog::ApplySetting);
    ui.pushButtonApply->click();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("#0078d7")));
    EXPECT_TRUE(ui.listWidget->styleSheet().contains(QStringLiteral("rgb(204, 223, 248)")));
}

TEST_F(PostGraphDialog, SlidersAndSpinBoxesStayInStep)
{
    MGGraphSettingDialog dialog;
    dialog.show();
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    // Typing goes through the widget, and Qt gives no keyboard focus to a disabled one. Mode 3 is
    // the one in which the bond width is enabled and the scale group is shown together, so the
    // bond pairs can be tested in the same loop as the others.
    ui.ComboBoxShowBond->setCurrentIndex(3); // bond width and scale groups enabled
    struct PairCase
    {
        QSlider* slider;
        QDoubleSpinBox* spin;
        // The slider counts tenths of the spin box value: 150 stands for 15.00 and 20 for 2.00.
        // Its minimum of 1 matches 0.1 in the same way.
        int sliderMaximum;
        double spinMaximum;
    };
    const PairCase pairs[] = {
        {ui.QSliderFixedLineWidth, ui.doubleSpinBoxFixedLineWidth, 150, 15},
        {ui.QSliderMovableLineWidth, ui.doubleSpinBoxMovableLineWidth, 150, 15},
        {ui.QSliderRockBoltWidth, ui.doubleSpinBoxRockBoltWidth, 150, 15},
        {ui.QSliderSelectLineWidth, ui.doubleSpinBoxSelectLineWidth, 150, 15},
        {ui.QSliderSelectRectWidth, ui.doubleSpinBoxSelectRectWidth, 150, 15},
        {ui.QSliderCutLineWidth, ui.doubleSpinBoxCutLineWidth, 150, 15},
        {ui.QSliderBondLineWidth, ui.doubleSpinBoxBondLineWidth, 1000, 100},
        {ui.QSliderBondMode2ScaleLength, ui.doubleSpinBoxBondMode2ScaleLength, 20, 2},
        {ui.QSliderBondMode2ScaleWidth, ui.doubleSpinBoxBondMode2ScaleWidth, 20, 2},
        {ui.QSliderScale, ui.doubleSpinBoxScale, 20, 2},
        {ui.QSliderCrackWidth, ui.doubleSpinCrackWidth, 150, 15},
        {ui.QSliderCalculationAreaLineWidth, ui.doubleCalculationAreaLineWidth, 150, 15},
    };
    for (const PairCase& p : pairs)
    {
        SCOPED_TRACE(p.slider->objectName().toStdString());
        EXPECT_EQ(p.slider->minimum(), 1);
        EXPECT_EQ(p.slider->maximum(), p.sliderMaximum);
        EXPECT_DOUBLE_EQ(p.spin->minimum(), 0.1);
        EXPECT_DOUBLE_EQ(p.spin->maximum(), p.spinMaximum);
        EXPECT_EQ(p.spin->decimals(), 2);
        // The narrow pairs end at 2, where a value of 5.0 would be clamped, so they get smaller
        // numbers that test the same steps.
        const bool wide = p.spinMaximum > 2;
        // Loaded 5.0 (1.5 on the narrow pairs) shows 5.00 and puts the slider at 50.
        QVariantMap map;
        p.spin->setValue(wide ? 5.0 : 1.5);
        EXPECT_EQ(p.spin->text(), wide ? QStringLiteral("5.00") : QStringLiteral("1.50"));
        EXPECT_EQ(p.slider->value(), wide ? 50 : 15);
        // Slider 37 (13) shows 3.70 (1.30).
        p.slider->setValue(wide ? 37 : 13);
        EXPECT_EQ(p.spin->text(), wide ? QStringLiteral("3.70") : QStringLiteral("1.30"));
        // Typing 2.57 (1.57) moves the slider to 25 (15).
        p.spin->setFocus();
        // The typed digits have to replace the old text, not be inserted into 3.70 or 1.30.
        p.spin->selectAll();
        QTest::keyClicks(p.spin, wide ? "2.57" : "1.57");
        // Ten times 2.57 is 25.7, which the slider cuts to 25. The slider's move must not write
        // 2.50 back, or the second decimal would be lost while the user types.
        EXPECT_DOUBLE_EQ(p.spin->value(), wide ? 2.57 : 1.57);
        EXPECT_EQ(p.slider->value(), wide ? 25 : 15);
    }
    // A missing key shows the spin box's minimum.
    dialog.LoadSetting(QVariantMap());
    // With no entry in the map the spin box cannot go below its minimum, so it rests at 0.1, and
    // the slider follows to 1.
    EXPECT_DOUBLE_EQ(ui.doubleSpinBoxFixedLineWidth->value(), 0.1);
    EXPECT_EQ(ui.QSliderFixedLineWidth->value(), 1);
}

TEST_F(PostGraphDialog, BackgroundAndBondModeInterlocks)
{
    MGGraphSettingDialog dialog;
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    // At construction: solid background, bond mode 0.
    EXPECT_FALSE(ui.ComboBoxBottomColor->isEnabled());
    EXPECT_FALSE(ui.widgetBondLineWidth->isEnabled());
    // The dialog is not shown in this test, so isVisible would be false for all its children.
    // isHidden reports whether the widget itself was hidden, which is what the bond mode controls.
    EXPECT_TRUE(ui.widgetBondScale->isHidden());
    for (int index = 0; index < 2; ++index)
    {
        ui.ComboBoxBackgroundType->setCurrentIndex(index);
        EXPECT_EQ(ui.ComboBoxBottomColor->isEnabled(), index == 1) << index;
    }
    struct BondCase
    {
        int index;
        bool widthEnabled;
        bool coloursEnabled;
        bool scaleShown;
    };
    // The bond width is disabled in modes 0 and 2, the colours in mode 5, and the scale group
    // appears in modes 2 and 3. The rows run on one dialog, so a mode also has to undo the one
    // before it: going from 3 to 4 must hide the scale group again.
    const BondCase cases[] = {{0, false, true, false}, {1, true, true, false}, {2, false, true, true},
                              {3, true, true, true},   {4, true, true, false}, {5, true, false, false}};
    for (const BondCase& c : cases)
    {
        QVariantMap map = DefaultMap();
        map["BondShow"] = c.index;
        // The mode comes in through the settings map and not through a click on the combo box, so
        // the interlocks have to take effect on loading too.
        dialog.LoadSetting(map);
        EXPECT_EQ(ui.ComboBoxShowBond->currentIndex(), c.index);
        EXPECT_EQ(ui.widgetBondLineWidth->isEnabled(), c.widthEnabled) << c.index;
        EXPECT_EQ(ui.widgetShowBond->isEnabled(), c.coloursEnabled) << c.index;
        EXPECT_EQ(!ui.widgetBondScale->isHidden(), c.scaleShown) << c.index;
    }
    QVariantMap map = DefaultMap();
    map["DiskShow"] = 1;
    dialog.LoadSetting(map);
    EXPECT_EQ(ui.ComboBoxShowDisk->currentText(), QStringLiteral("空心圆"));
}

TEST_F(PostGraphDialog, ColoursAreTruncatedToWholeSteps)
{
    MGGraphSettingDialog dialog;
    const Ui_MGGraphSettingDialog& ui = dialog.Form();
    dialog.LoadSetting(DefaultMap());
    // The loaded green is 0.5, or 127.5 of 255. Cutting gives 0x7f, where rounding up would give
    // 0x80, so this value tells the two apart.
    EXPECT_EQ(ui.ComboBoxBondUnSelectColor->currentColor(), QColor(0x00, 0x7f, 0x00));
    QVariantMap out;
    dialog.SaveSetting(out);
    const QVector3D saved = out.value("BondUnSelectColor").value<QVector3D>();
    EXPECT_FLOAT_EQ(saved.x(), 0.0f);
    // What is saved is the colour the combo box shows, 127/255, and not the 0.5 that was loaded.
    // Loading that value again should be compared with a small tolerance, as here, because it is a
    // float quotient.
    EXPECT_FLOAT_EQ(saved.y(), 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(saved.z(), 0.0f);
}
} // namespace
