// The pre-processor's background and axis option dialogs, driven through their widgets.
#include "BackgroundColorDialog.h"
#include "ColorComboBox.h"
#include "CoordinateAxisOptionDialog.h"
#include "DialCoordinateAxisDisplayogDialog.h"
#include "PreOptionDialogTypes.h"
#include "WidgetTestApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QMetaType>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// The construction test looks the dialogs up by class name through QMetaType, so their types must
// be registered before a test body runs.
class PreOptionDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        RegisterPreOptionDialogTypes();
    }
};

// Searches the whole child tree of the dialog. A missing widget is recorded as a non-fatal
// failure, since the ASSERT macros need a function returning void. The null pointer still reaches
// the caller, which has to check it before use.
template <typename W> W* Child(const QDialog& dialog, const char* name)
{
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// "text" of a label or button, the items of a combo box joined by '|'.
QString Shown(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    // Check boxes and push buttons both take this branch, as both inherit QAbstractButton.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items.join('|');
    }
    // Sliders, spin boxes and frames have no caption to compare, and their table rows use the same
    // null string to skip the check.
    return QString();
}

// Builds a dialog from nothing but its class name and owns it. create() allocates and
// default-constructs the object, so destroy() of the same meta type has to release it.
struct MetaMade
{
    QMetaType type;
    QDialog* dialog = nullptr;
    explicit MetaMade(const char* name) : type(QMetaType::fromName(name))
    {
        // An unregistered name gives an invalid type and the dialog stays null, which the test
        // asserts on. create() returns void*, so the cast holds just for classes whose QDialog
        // base lies at the very start of the object.
        if (type.isValid())
            dialog = static_cast<QDialog*>(type.create());
    }
    ~MetaMade()
    {
        if (dialog != nullptr)
            type.destroy(dialog);
    }
};
} // namespace

TEST_F(PreOptionDialogs, ConstructionTable)
{
    struct Widget
    {
        const char* name;
        const char* kind; // class the widget must inherit
        // Null and empty differ here: QString() skips the comparison, while "" would demand an
        // empty caption.
        QString shown;    // see Shown(); not checked when null
        bool enabled;
    };
    struct Case
    {
        const char* className;
        QString title;
        QSize size;
        std::vector<Widget> widgets;
    };
    // These labels hold rich text, and QLabel::text() returns the markup as it was set, so the
    // tags are part of the expected string.
    const QString bigTitle = "<html><head/><body><p>大坐标轴标题</p></body></html>";
    const QString bigScale = "<html><head/><body><p>大坐标轴缩放</p></body></html>";
    const QString smallTitle = "<html><head/><body><p>小坐标轴标题</p></body></html>";
    const QString smallScale = "<html><head/><body><p>小坐标轴缩放</p></body></html>";
    // The disabled rows follow from the initial choices. The background dialog starts with the
    // first style, a plain colour, which needs no bottom colour; the axis display dialog starts
    // with its boxes unticked, so both scaling rows are off.
    const Case cases[] = {
        {"BackgroundColorDialog",
         "背景显示设置",
         {264, 202},
         {{"label", "QLabel", "背景颜色（样式）", true},
          {"label_2", "QLabel", "背景颜色（顶部）", true},
          {"label_3", "QLabel", "背景颜色（底部）", false},
          {"ComboBoxType", "ColorComboBox", "纯色|渐变", true},
          {"ComboBoxTop", "ColorComboBox", QString(), true},
          {"ComboBoxBottom", "ColorComboBox", QString(), false},
          {"DefinepushButton", "QPushButton", "确定", true},
          {"CancelpushButton", "QPushButton", "取消", true}}},
        {"CoordinateAxisOptionDialog",
         "坐标轴设置",
         {342, 480},
         {{"LabelBigAxesShow", "QLabel", "大坐标轴显示", true},
          {"LabelBigAxesTitleShow", "QLabel", bigTitle, true},
          {"LabelBigAxesScale", "QLabel", bigScale, true},
          {"LabelSmallAxesShow", "QLabel", "小坐标轴显示", true},
          {"LabelSmallAxesTitleShow", "QLabel", smallTitle, true},
          {"LabelSmallAxesScale", "QLabel", smallScale, true},
          {"ComboBoxBigAxesShow", "QComboBox", "隐藏坐标轴|显示坐标轴", true},
          {"ComboBoxBigAxesTitleShow", "QComboBox", "隐藏标题|显示标题", true},
          {"SpinBoxBigAxesScale", "QDoubleSpinBox", QString(), true},
          {"ComboBoxSmallAxesShow", "QComboBox", "隐藏坐标轴|显示坐标轴", true},
          {"ComboBoxSmallAxesTitleShow", "QComboBox", "隐藏标题|显示标题", true},
          {"SpinBoxSmallAxesScale", "QDoubleSpinBox", QString(), true},
          {"PushButtonOK", "QPushButton", "确定", true},
          {"PushButtonCancel", "QPushButton", "取消", true}}},
        {"DialCoordinateAxisDisplayogDialog",
         "坐标轴显示设置",
         {264, 254},
         {{"checkBoxAxisDisplay", "QCheckBox", "坐标轴显示", true},
          {"checkBoxAxisDisplayXYZLetterDisplay", "QCheckBox", "X、Y、Z字母显示", true},
          {"labelAxisDisplay", "QLabel", "缩放倍数", false},
          {"horizontalSliderAxisDisplay", "QSlider", QString(), false},
          {"doubleSpinBoxAxisDisplay", "QDoubleSpinBox", QString(), false},
          {"line", "QFrame", QString(), true},
          {"checkBoxCenterRotationDisplay", "QCheckBox", "旋转中心显示", true},
          {"checkBoxXYZLetterCenterRotationDisplay", "QCheckBox", "X、Y、Z字母显示", true},
          {"labelCenterRotationDisplay", "QLabel", "缩放倍数", false},
          {"horizontalSliderCenterRotationDisplay", "QSlider", QString(), false},
          {"doubleSpinBoxCenterRotationDisplay", "QDoubleSpinBox", QString(), false},
          {"pushButtonOK", "QPushButton", "确定", true},
          {"pushButtonCancle", "QPushButton", "取消", true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        // Made anew in each round and destroyed at the end of it, so no two of the dialogs exist
        // together.
        const MetaMade made(c.className);
        ASSERT_NE(made.dialog, nullptr);
        const QDialog& dialog = *made.dialog;
        // The dynamic class is compared as well, because a type registered under the wrong name
        // would still produce a dialog.
        EXPECT_STREQ(dialog.metaObject()->className(), c.className);
        EXPECT_EQ(dialog.parent(), nullptr);
        EXPECT_EQ(dialog.objectName(), QString(c.className));
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.size(), c.size);
        // Default window flags: a dialog with title bar and close button.
        EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        for (const Widget& w : c.widgets)
        {
            SCOPED_TRACE(w.name);
            const QWidget* widget = Child<QWidget>(dialog, w.name);
            ASSERT_NE(widget, nullptr);
            // inherits() goes by class name through the meta-object, so a derived class passes
            // too: a ColorComboBox would satisfy "QComboBox".
            EXPECT_TRUE(widget->inherits(w.kind));
            if (!w.shown.isNull())
            {
                EXPECT_EQ(Shown(widget), w.shown);
            }
            EXPECT_EQ(widget->isEnabled(), w.enabled);
        }
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked());
    }
}

TEST_F(PreOptionDialogs, BackgroundStyleEnablesTheBottomColour)
{
    BackgroundColorDialog dialog;
    auto* type = Child<QComboBox>(dialog, "ComboBoxType");
    auto* top = Child<ColorComboBox>(dialog, "ComboBoxTop");
    auto* bottom = Child<ColorComboBox>(dialog, "ComboBoxBottom");
    auto* caption = Child<QLabel>(dialog, "label_3");
    // Child() reports a missing widget but carries on; this stops the test before a null pointer
    // is used.
    ASSERT_TRUE(type && top && bottom && caption);
    EXPECT_EQ(type->currentIndex(), 0);
    // The style box is a ColorComboBox as well, but its entries are plain words, so the first one
    // must have neither colour data nor an icon.
    EXPECT_EQ(type->itemData(0), QVariant());
    EXPECT_TRUE(type->itemIcon(0).isNull());
    EXPECT_EQ(bottom->currentIndex(), 0);
    EXPECT_EQ(bottom->currentColor(), QColor(Qt::black));
    EXPECT_TRUE(top->hasColor(Qt::white));
    EXPECT_TRUE(bottom->hasColor(Qt::white));

    struct Step
    {
        int style;
        bool bottomEnabled;
    };
    // Disabling a widget blocks user input, not calls from code, so the index can be set now. The
    // loop then checks that the blue survives each switch of style.
    bottom->setCurrentIndex(9); // blue, chosen while disabled
    // Index 1 is the gradient, which needs the bottom colour, and 0 the plain colour, which does
    // not. Going round twice shows that the switch works again after it has been undone.
    for (const Step& step : {Step{1, true}, Step{0, false}, Step{1, true}, Step{0, false}})
    {
        SCOPED_TRACE(step.style);
        type->setCurrentIndex(step.style);
        EXPECT_EQ(bottom->isEnabled(), step.bottomEnabled);
        EXPECT_EQ(caption->isEnabled(), step.bottomEnabled);
        EXPECT_TRUE(top->isEnabled());
        EXPECT_TRUE(Child<QLabel>(dialog, "label_2")->isEnabled());
        EXPECT_EQ(bottom->currentColor(), QColor(Qt::blue));
    }
    dialog.show();
    Child<QPushButton>(dialog, "DefinepushButton")->click();
    // result() is Rejected until the dialog finishes, so Accepted here must come from the click.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreOptionDialogs, AxisOptionsTable)
{
    CoordinateAxisOptionDialog dialog;
    auto* bigShow = Child<QComboBox>(dialog, "ComboBoxBigAxesShow");
    auto* bigTitle = Child<QComboBox>(dialog, "ComboBoxBigAxesTitleShow");
    auto* bigScale = Child<QDoubleSpinBox>(dialog, "SpinBoxBigAxesScale");
    auto* smallShow = Child<QComboBox>(dialog, "ComboBoxSmallAxesShow");
    auto* smallTitle = Child<QComboBox>(dialog, "ComboBoxSmallAxesTitleShow");
    auto* smallScale = Child<QDoubleSpinBox>(dialog, "SpinBoxSmallAxesScale");
    ASSERT_TRUE(bigShow && bigTitle && bigScale && smallShow && smallTitle && smallScale);
    // Index 1 is "show" and 0 is "hide": both axes start visible and both titles start hidden.
    EXPECT_EQ(bigShow->currentIndex(), 1);
    EXPECT_EQ(smallShow->currentIndex(), 1);
    EXPECT_EQ(bigTitle->currentIndex(), 0);
    EXPECT_EQ(smallTitle->currentIndex(), 0);
    for (QDoubleSpinBox* scale : {bigScale, smallScale})
    {
        // The initial value equals the minimum, so a scale can be raised from its default but not
        // lowered.
        EXPECT_DOUBLE_EQ(scale->value(), 0.01);
        EXPECT_DOUBLE_EQ(scale->minimum(), 0.01);
        EXPECT_EQ(scale->decimals(), 3);
        EXPECT_DOUBLE_EQ(scale->singleStep(), 0.1);
    }
    // The two upper limits differ by a factor of ten. The step that sets both scales to 500000
    // relies on this.
    EXPECT_DOUBLE_EQ(bigScale->maximum(), 1000000.0);
    EXPECT_DOUBLE_EQ(smallScale->maximum(), 100000.0);

    // The label of each control is listed beside it, since caption and control must be greyed out
    // together.
    const std::vector<QWidget*> bigDependents = {bigTitle, bigScale, Child<QLabel>(dialog, "LabelBigAxesScale"),
                                                 Child<QLabel>(dialog, "LabelBigAxesTitleShow")};
    const std::vector<QWidget*> smallDependents = {smallTitle, smallScale, Child<QLabel>(dialog, "LabelSmallAxesScale"),
                                                   Child<QLabel>(dialog, "LabelSmallAxesTitleShow")};
    // The two boxes that show or hide an axis must stay usable; otherwise a hidden axis could not
    // be brought back.
    const std::vector<QWidget*> alwaysEnabled = {bigShow, smallShow, Child<QLabel>(dialog, "LabelBigAxesShow"),
                                                 Child<QLabel>(dialog, "LabelSmallAxesShow")};
    // Attached after the dialog has been built, so signals sent during construction are not
    // counted.
    QSignalSpy spy(&dialog, &CoordinateAxisOptionDialog::CoordinateAxisOptionChanged);

    struct Step
    {
        const char* name;
        // The lambdas capture the widget pointers by reference, which holds because they run
        // inside this test body.
        std::function<void()> act;
        bool bigEnabled;
        bool smallEnabled;
    };
    // The steps build on one another and each one changes a value, because setting a Qt control to
    // the value it already has sends no signal. The small scale goes from 3.5 to a requested
    // 500000 and stops at 100000, still a single change. It happens while the small axis is
    // hidden, so a disabled control must report changes made from code too.
    const Step steps[] = {
        {"hide big axis", [&] { bigShow->setCurrentIndex(0); }, false, true},
        {"show big axis", [&] { bigShow->setCurrentIndex(1); }, true, true},
        {"big title", [&] { bigTitle->setCurrentIndex(1); }, true, true},
        {"small title", [&] { smallTitle->setCurrentIndex(1); }, true, true},
        {"big scale", [&] { bigScale->setValue(2.5); }, true, true},
        {"small scale", [&] { smallScale->setValue(3.5); }, true, true},
        {"hide small axis", [&] { smallShow->setCurrentIndex(0); }, true, false},
        {"big scale 500000", [&] { bigScale->setValue(500000.0); }, true, false},
        {"small scale clamped", [&] { smallScale->setValue(500000.0); }, true, false},
        {"hide big axis again", [&] { bigShow->setCurrentIndex(0); }, false, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Clearing before the action makes the count below belong to this step alone.
        spy.clear();
        step.act();
        EXPECT_EQ(spy.count(), 1);
        for (QWidget* widget : bigDependents)
            EXPECT_EQ(widget->isEnabled(), step.bigEnabled) << widget->objectName().toStdString();
        for (QWidget* widget : smallDependents)
            EXPECT_EQ(widget->isEnabled(), step.smallEnabled) << widget->objectName().toStdString();
        for (QWidget* widget : alwaysEnabled)
            EXPECT_TRUE(widget->isEnabled());
    }
    // Hiding both axes must not reset their scales. The big one keeps 500000, and the small one
    // holds its limit of 100000.
    EXPECT_DOUBLE_EQ(bigScale->value(), 500000.0);
    EXPECT_DOUBLE_EQ(smallScale->value(), 100000.0);
}

TEST_F(PreOptionDialogs, AxisDisplayRowsTable)
{
    struct Row
    {
        const char* check;
        const char* letters;
        const char* caption;
        const char* slider;
        const char* spin;
    };
    // Both rows of the dialog must behave alike, so one body serves for the two sets of names.
    // Each runs on its own dialog, free of changes made by the other.
    const Row rows[] = {
        {"checkBoxAxisDisplay", "checkBoxAxisDisplayXYZLetterDisplay", "labelAxisDisplay",
         "horizontalSliderAxisDisplay", "doubleSpinBoxAxisDisplay"},
        {"checkBoxCenterRotationDisplay", "checkBoxXYZLetterCenterRotationDisplay", "labelCenterRotationDisplay",
         "horizontalSliderCenterRotationDisplay", "doubleSpinBoxCenterRotationDisplay"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.check);
        DialCoordinateAxisDisplayogDialog dialog;
        // Shown because the typing further down goes through keyboard focus.
        dialog.show();
        auto* check = Child<QCheckBox>(dialog, row.check);
        auto* letters = Child<QCheckBox>(dialog, row.letters);
        auto* caption = Child<QLabel>(dialog, row.caption);
        auto* slider = Child<QSlider>(dialog, row.slider);
        auto* spin = Child<QDoubleSpinBox>(dialog, row.spin);
        ASSERT_TRUE(check && letters && caption && slider && spin);
        // The slider holds whole numbers from 1 to 10 while the spin box moves in halves, so the
        // two cannot agree on a value such as 2.5. The checks below fix what happens then.
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), 10);
        EXPECT_EQ(slider->value(), 1);
        EXPECT_DOUBLE_EQ(spin->minimum(), 1.0);
        EXPECT_DOUBLE_EQ(spin->maximum(), 10.0);
        EXPECT_DOUBLE_EQ(spin->singleStep(), 0.5);
        EXPECT_EQ(spin->decimals(), 1);
        EXPECT_DOUBLE_EQ(spin->value(), 1.0);

        // Starts from the unticked state and ends ticked, which leaves the slider and spin box
        // enabled for the rest of the test.
        for (bool ticked : {true, false, true})
        {
            check->setChecked(ticked);
            EXPECT_EQ(caption->isEnabled(), ticked);
            EXPECT_EQ(slider->isEnabled(), ticked);
            EXPECT_EQ(spin->isEnabled(), ticked);
            // The letters box does not depend on the tick beside it, and ticking it must leave the
            // scaling controls alone as well.
            EXPECT_TRUE(letters->isEnabled());
        }
        letters->setChecked(true);
        EXPECT_TRUE(slider->isEnabled());

        // Typing 7.5 moves the slider to the whole part.
        QSignalSpy sliderSpy(slider, &QSlider::valueChanged);
        spin->setFocus();
        // With the old text selected, the first key replaces it; otherwise the digits would be
        // inserted into "1.0".
        spin->selectAll();
        QTest::keyClicks(spin, "7.5");
        EXPECT_DOUBLE_EQ(spin->value(), 7.5);
        // The fraction is cut off: 7.5 gives 7, where rounding would give 8.
        EXPECT_EQ(slider->value(), 7);
        EXPECT_EQ(sliderSpy.count(), 0); // moved with its signals blocked

        // A slider move shows the whole number in the spin box, once, without a loop back.
        QSignalSpy spinSpy(spin, &QDoubleSpinBox::valueChanged);
        // The slider goes from 7 to 4 and the spin box from 7.5 to 4.0, one change each. Were the
        // spin box to answer with signals of its own back to the slider, the counts could exceed
        // one.
        slider->setValue(4);
        EXPECT_EQ(spin->text(), QString("4.0"));
        EXPECT_DOUBLE_EQ(spin->value(), 4.0);
        EXPECT_EQ(spinSpy.count(), 1);
        // This spy has been counting since before the typing, so a total of one also confirms that
        // the typing added nothing.
        EXPECT_EQ(sliderSpy.count(), 1);
        EXPECT_EQ(slider->value(), 4);

        // A value set from code takes the same path as a typed one: 2.5 moves the slider to 2.
        spin->setValue(2.5);
        EXPECT_EQ(slider->value(), 2);
    }
}
