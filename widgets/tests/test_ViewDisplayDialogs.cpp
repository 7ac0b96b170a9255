// The axes dialog and the spare display dialogs, driven through their controls.
#include "COpenGLView2DSetAxesDlg.h"
#include "COpenGLView2DSetBoltDlg.h"
#include "COpenGLView2DSetColorBarDlg.h"
#include "CScriptedPrompt.h"
#include "WidgetTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{
// Each test builds its dialogs on the stack, drives them through setters, clicks and typed text,
// then reads the outcome back from the widgets, the getters or a saved settings map. The fixture
// keeps no state; SetUp calls TestApp() before the body runs, because Qt widgets cannot be created
// without an application object. Tests that reach a message box or colour chooser hand the dialog
// a CScriptedPrompt, which queues answers and records what was asked. That prompt is declared
// before the dialog, so it is destroyed after it.
class ViewDisplayDialogs : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
};
} // namespace

TEST_F(ViewDisplayDialogs, AxesDialogTable)
{
    struct Case
    {
        const char* name;
        QVariantMap settings;
        const char* typed; // null: accept the shown text
        // Edit text straight after LoadSetting, before anything is typed.
        QString shown;
        bool axesEnabled;
        // Expected number after a save, which is taken from the edit's text and not from the
        // loaded value: 1234567 is shown with six digits as 1.23457e+06, so 1234570 is saved.
        double savedScale;
        bool showAxes;
        bool showLetters;
    };
    // The empty map pins the defaults: scale 1 and both boxes checked. Text that is not a number,
    // such as "abc", saves as 0 and does not bring back the loaded 3, while spaces around " 0.75 "
    // are ignored.
    const Case cases[] = {
        {"no keys", {}, nullptr, "1", true, 1.0, true, true},
        {"axes off",
         {{"ShowAxes", false}, {"ShowLetters", false}, {"AxesScale", 2.5}},
         nullptr,
         "2.5",
         false,
         2.5,
         false,
         false},
        {"six digits",
         {{"ShowAxes", true}, {"AxesScale", 1234567.0}},
         nullptr,
         "1.23457e+06",
         true,
         1234570.0,
         true,
         true},
        {"not a number", {{"AxesScale", 3.0}}, "abc", "3", true, 0.0, true, true},
        {"typed", {{"AxesScale", 3.0}}, " 0.75 ", "3", true, 0.75, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COpenGLView2DSetAxesDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QString("坐标轴显示设置"));
        dialog.LoadSetting(c.settings);
        EXPECT_EQ(dialog.ScaleEdit()->text(), c.shown);
        EXPECT_EQ(dialog.ShowAxesBox()->isChecked(), c.showAxes);
        EXPECT_EQ(dialog.ShowLettersBox()->isChecked(), c.showLetters);
        EXPECT_EQ(dialog.ShowLettersBox()->isEnabled(), c.axesEnabled);
        EXPECT_EQ(dialog.ScaleEdit()->isEnabled(), c.axesEnabled);
        if (c.typed != nullptr)
            dialog.ScaleEdit()->setText(QString::fromUtf8(c.typed));
        // A key the dialog does not know must survive, so SaveSetting has to add to the caller's
        // map and not replace it.
        QVariantMap out{{"Other", 1}};
        dialog.SaveSetting(out);
        EXPECT_EQ(out.value("AxesScale").metaType(), QMetaType::fromType<double>());
        EXPECT_DOUBLE_EQ(out.value("AxesScale").toDouble(), c.savedScale);
        EXPECT_EQ(out.value("ShowAxes").toBool(), c.showAxes);
        EXPECT_EQ(out.value("ShowLetters").toBool(), c.showLetters);
        EXPECT_EQ(out.value("Other").toInt(), 1);
    }
}

TEST_F(ViewDisplayDialogs, AxesCheckBoxesEnableTheirControls)
{
    COpenGLView2DSetAxesDlg dialog;
    dialog.LoadSetting({{"ShowAxes", false}});
    dialog.show();
    dialog.ShowAxesBox()->click();
    EXPECT_TRUE(dialog.ShowAxesBox()->isChecked());
    EXPECT_TRUE(dialog.ShowLettersBox()->isEnabled());
    EXPECT_TRUE(dialog.ScaleEdit()->isEnabled());
    // ShowLetters was absent from the loaded map, so its box started checked and this click clears
    // it.
    dialog.ShowLettersBox()->click();
    QVariantMap out;
    dialog.SaveSetting(out);
    EXPECT_TRUE(out.value("ShowAxes").toBool());
    EXPECT_FALSE(out.value("ShowLetters").toBool());
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ViewDisplayDialogs, BoltDialog)
{
    CScriptedPrompt prompt;
    COpenGLView2DSetBoltDlg dialog;
    dialog.SetPrompt(&prompt);
    EXPECT_EQ(dialog.windowTitle(), QString("锚杆显示设置"));
    EXPECT_TRUE(dialog.ShowBox()->isChecked());
    EXPECT_TRUE(dialog.ShowFixedLine());
    EXPECT_FLOAT_EQ(dialog.FixedLineWidth(), 1.0f);
    EXPECT_EQ(dialog.FixedLineColor(), QColor(Qt::red));
    EXPECT_EQ(dialog.ColorButton()->size(), QSize(70, 30));
    EXPECT_EQ(dialog.OkButton()->size(), QSize(50, 25));

    dialog.show();
    // The first click clears the box and must disable the width and colour controls; the second
    // restores them, which the chooser clicks below depend on.
    dialog.ShowBox()->click();
    EXPECT_FALSE(dialog.ShowFixedLine());
    EXPECT_FALSE(dialog.ShowBox()->isChecked());
    EXPECT_FALSE(dialog.WidthEdit()->isEnabled());
    EXPECT_FALSE(dialog.ColorButton()->isEnabled());
    dialog.ShowBox()->click();
    EXPECT_TRUE(dialog.ColorButton()->isEnabled());

    prompt.QueueColor(std::nullopt); // cancelled chooser
    // A cancelled choice keeps red but is still recorded, which is why two records are expected
    // further down.
    dialog.ColorButton()->click();
    EXPECT_EQ(dialog.FixedLineColor(), QColor(Qt::red));
    prompt.QueueColor(PromptColor{0, 0, 255, 255});
    dialog.ColorButton()->click();
    EXPECT_EQ(dialog.FixedLineColor(), QColor(Qt::blue));
    EXPECT_EQ(dialog.ColorButton()->palette().color(QPalette::Button), QColor(Qt::blue));
    ASSERT_EQ(prompt.Records().size(), 2u);
    // Record 1 belongs to the second click, made while red was still stored, so it holds red
    // although blue was the answer.
    EXPECT_EQ(prompt.Records()[1].text, "#ff0000"); // starts from the stored colour
}

TEST_F(ViewDisplayDialogs, ColorBarRangeDialog)
{
    {
        // Fresh and confirmed without typing: both edits read 0, the range is too small.
        CScriptedPrompt prompt;
        COpenGLView2DSetColorBarDlg dialog;
        dialog.SetPrompt(&prompt);
        EXPECT_EQ(dialog.QuantityCombo()->currentIndex(), 1);
        EXPECT_EQ(dialog.ScientificCombo()->currentText(), QString("无"));
        dialog.OkButton()->click();
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].title, "提示");
        EXPECT_EQ(prompt.Messages()[0].text, "输入无效：色条数值范围过小！");
        // A new QDialog already reports Rejected, so this shows that OK did not accept.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FLOAT_EQ(dialog.ValueMax(), 0.0f);
    }
    {
        // Automatic range: the edits follow the quantity, OK accepts whatever they hold.
        CScriptedPrompt prompt;
        COpenGLView2DSetColorBarDlg dialog;
        dialog.SetPrompt(&prompt);
        // Apart from slots 6 and 7, each value equals its position, so the text in an edit tells
        // which slot it came from. The slots do not follow the combo order: index 5 reads slots 6
        // and 7, index 1 reads slots 4 and 5.
        dialog.SetAutoNumericalRangeValues({0, 1, 2, 3, 4, 5, 6.5f, 7.25f, 8, 9, 10, 11});
        dialog.show();
        dialog.QuantityCombo()->setCurrentIndex(5); // 位移X
        dialog.AutoRangeBox()->click();
        EXPECT_TRUE(dialog.AutoNumericalRange());
        EXPECT_EQ(dialog.MinEdit()->text(), QString("6.5"));
        EXPECT_EQ(dialog.MaxEdit()->text(), QString("7.25"));
        EXPECT_FALSE(dialog.MinEdit()->isEnabled());
        dialog.QuantityCombo()->setCurrentIndex(7); // 组号 leaves the edits
        EXPECT_EQ(dialog.ShowedPhysicalQuantity(), 7);
        EXPECT_EQ(dialog.MinEdit()->text(), QString("6.5"));
        dialog.QuantityCombo()->setCurrentIndex(1); // 速度 → floats 4 and 5
        EXPECT_EQ(dialog.MaxEdit()->text(), QString("5"));
        // Minimum and maximum are now both 4, a zero-width range that is refused when the range is
        // entered by hand but accepted in automatic mode.
        dialog.MaxEdit()->setText("4");
        dialog.OkButton()->click();
        EXPECT_TRUE(prompt.Messages().empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        struct Case
        {
            const char* min;
            const char* max;
            bool accepted;
        };
        // A width of 0 is refused and a width of 1 accepted; text that is not numeric is refused
        // too.
        for (const Case& c : {Case{"1", "1", false}, Case{"0", "1", true}, Case{"x", "y", false}})
        {
            CScriptedPrompt prompt;
            COpenGLView2DSetColorBarDlg dialog;
            dialog.SetPrompt(&prompt);
            dialog.ModeCombo()->setCurrentIndex(2);
            dialog.MinEdit()->setText(c.min);
            dialog.MaxEdit()->setText(c.max);
            dialog.OkButton()->click();
            EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.min << " " << c.max;
            EXPECT_EQ(prompt.Messages().empty(), c.accepted);
            // The mode follows the combo at once, so it reads 2 even when OK was refused.
            EXPECT_EQ(dialog.ColorBarMode(), 2);
            if (c.accepted)
            {
                EXPECT_FLOAT_EQ(dialog.ValueMin(), 0.0f);
                EXPECT_FLOAT_EQ(dialog.ValueMax(), 1.0f);
            }
        }
    }
}
