// The disk dialogs: packing mode and radius, move and rotate of the selected disks.
#include "CDialogRunner.h"
#include "MGGeoGenerateDiskDialog.h"
#include "MGMoveSelectDisksDialog.h"
#include "MGRotateSelectDiskDialog.h"
#include "TreeDialogTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace
{
// Checks the three disk dialogs through their widgets: what they show when opened, which texts OK
// accepts and what the getters return afterwards. The OK tests build a fresh dialog per case, set
// fields by object name, press OK through ExpectOkOutcome and compare the getters with the entered
// texts; the last test plays whole runs through the dialog runner. The fixture's prompt records
// the refusals and is handed over with SetPrompt before OK is pressed.
class DiskDialogs : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
    CScriptedPrompt prompt;
};

// Takes the labels in the order findChildren yields them, unnamed ones included, so an added,
// missing or reordered label changes the list.
QStringList LabelTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

QStringList ButtonTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

// U+26A0 is followed by the variation selector U+FE0F, and both count in the comparison with the
// label text.
const char* const kMoveWarning = "\u26A0\uFE0F 移动已选颗粒会删除对应的粘接单元";
const char* const kRotateWarning = "\u26A0\uFE0F 旋转已选颗粒会删除对应的粘接单元";
} // namespace

TEST_F(DiskDialogs, GenerateDiskOpensWithSquarePackingAndRadius01)
{
    MGGeoGenerateDiskDialog dialog;
    auto* mode = Child<QComboBox>(dialog, "comboBoxFillMode");
    // The order matters as well as the texts, because GetParameters reports the index as the mode.
    EXPECT_EQ(Items(mode),
              (QStringList{"规则堆积\u2014方形堆积", "规则堆积\u2014菱形堆积", "规则堆积\u2014三角形堆积"}));
    EXPECT_EQ(mode->currentIndex(), 0);
    auto* radius = Child<QLineEdit>(dialog, "lineEditRAverage");
    EXPECT_EQ(radius->text(), "0.1");
    EXPECT_TRUE(radius->styleSheet().isEmpty());
    EXPECT_EQ(Child<QLabel>(dialog, "labelFillMode")->text(), "填充模式:");
    EXPECT_EQ(Child<QLabel>(dialog, "labelRAverage")->text(), "半径:");
    EXPECT_EQ(Child<QLabel>(dialog, "labelRAverageUnit")->text(), "m");
    EXPECT_EQ(Child<QPushButton>(dialog, "pushButtonOk")->text(), "确定生成");
    EXPECT_EQ(Child<QPushButton>(dialog, "pushButtonCancel")->text(), "取消");

    // The style is read straight after setText, so the dialog has to update it at once, without
    // waiting for events.
    radius->setText("");
    EXPECT_EQ(radius->styleSheet(), QString::fromLatin1(kErrorLineEditStyleSheet));
    radius->setText("5");
    EXPECT_TRUE(radius->styleSheet().isEmpty());
}

TEST_F(DiskDialogs, GenerateDiskRefusesARadiusThatIsNotPositive)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double radius;
    };
    // setText bypasses a validator, so half-typed texts reach OK too. 2.5e-2 is read as 0.025; a
    // lone point and an exponent without digits don't parse, 0.000 parses to zero, and 1e999 is
    // beyond the range of a double.
    const Case cases[] = {
        {"0.05", true, 0.05}, {"2.5e-2", true, 0.025}, {"3", true, 3.0},      {"", false, 0.0},      {"0", false, 0.0},
        {".", false, 0.0},    {"1e", false, 0.0},      {"0.000", false, 0.0}, {"1e999", false, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MGGeoGenerateDiskDialog dialog;
        dialog.SetPrompt(&prompt);
        // Index 2 differs from the opening index 0, so the later check shows that the choice was
        // read from the combo box.
        Child<QComboBox>(dialog, "comboBoxFillMode")->setCurrentIndex(2);
        SetText(dialog, "lineEditRAverage", c.text);
        ExpectOkOutcome(dialog, prompt, "pushButtonOk", c.accepted ? "" : "critical 错误 颗粒半径须为大于0的数");
        if (c.accepted)
        {
            // Start values that no accepted case expects, so a GetParameters that wrote nothing
            // would fail.
            int mode = -1;
            double radius = -1.0;
            dialog.GetParameters(mode, radius);
            EXPECT_EQ(mode, 2);
            EXPECT_DOUBLE_EQ(radius, c.radius);
        }
    }
}

TEST_F(DiskDialogs, RadiusFieldTakesNoMinusSign)
{
    MGGeoGenerateDiskDialog dialog;
    auto* radius = Child<QLineEdit>(dialog, "lineEditRAverage");
    radius->clear();
    // Key presses pass through the field's input check, which setText would skip. The leading
    // minus is dropped, while the one in the exponent is kept. The field is cleared first because
    // it opens with 0.1.
    QTest::keyClicks(radius, "-2.5e-2");
    EXPECT_EQ(radius->text(), "2.5e-2");
}

TEST_F(DiskDialogs, MoveAndRotateOpenWithZerosAndTheirWarnings)
{
    MGMoveSelectDisksDialog move;
    EXPECT_EQ(Child<QLineEdit>(move, "lineEditMoveX")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(move, "lineEditMoveY")->text(), "0");
    EXPECT_EQ(LabelTexts(move), (QStringList{"Move X:", "m", "Move Y:", "m", QString::fromUtf8(kMoveWarning)}));
    EXPECT_EQ(ButtonTexts(move), (QStringList{"确定", "取消"}));
    EXPECT_EQ(Child<QLabel>(move, "labelWarning")->styleSheet(), "color: red;");
    EXPECT_TRUE(Child<QLabel>(move, "labelWarning")->text().startsWith(QString::fromUtf8("\u26A0\uFE0F ")));

    MGRotateSelectDiskDialog rotate;
    EXPECT_EQ(Child<QLineEdit>(rotate, "lineEditCenterX")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(rotate, "lineEditCenterY")->text(), "0");
    EXPECT_EQ(LabelTexts(rotate), (QStringList{"旋转中心X:", "m", "旋转中心Y:", "m", "旋转角度:", "度",
                                               QString::fromUtf8(kRotateWarning)}));
    EXPECT_EQ(ButtonTexts(rotate), (QStringList{"确定", "取消"}));
    EXPECT_EQ(Child<QLabel>(rotate, "labelWarning")->styleSheet(), "color: red;");
    auto* angle = Child<QDoubleSpinBox>(rotate, "doubleSpinBoxAngle");
    EXPECT_EQ(angle->minimum(), -360.0);
    EXPECT_EQ(angle->maximum(), 360.0);
    EXPECT_EQ(angle->decimals(), 2);
    EXPECT_EQ(angle->singleStep(), 1.0);
    EXPECT_EQ(angle->value(), 0.0);
    EXPECT_EQ(angle->style()->name().toLower(), "fusion");
}

TEST_F(DiskDialogs, MoveAndRotateWarnUntilBothFieldsAreNumbers)
{
    struct Case
    {
        const char* x;
        const char* y;
        bool accepted;
    };
    // One bad field is enough for a refusal, whichever it is. -.5 and 3e2 count as numbers (-0.5
    // and 300); 1e- lacks its exponent digits and 1e999 overflows.
    const Case cases[] = {
        {"1.5", "-2", true}, {"-.5", "3e2", true}, {"1.5", "", false},  {"-", "0", false},
        {".", "0", false},   {"0", "1e", false},   {"1e-", "0", false}, {"1e999", "0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        MGMoveSelectDisksDialog move;
        move.SetPrompt(&prompt);
        SetText(move, "lineEditMoveX", c.x);
        SetText(move, "lineEditMoveY", c.y);
        ExpectOkOutcome(move, prompt, "pushButtonOk", c.accepted ? "" : "warning 输入错误 请输入有效的数字！");
        if (c.accepted)
        {
            EXPECT_DOUBLE_EQ(move.GetMoveX(), QString(c.x).toDouble());
            EXPECT_DOUBLE_EQ(move.GetMoveY(), QString(c.y).toDouble());
        }

        MGRotateSelectDiskDialog rotate;
        rotate.SetPrompt(&prompt);
        SetText(rotate, "lineEditCenterX", c.x);
        SetText(rotate, "lineEditCenterY", c.y);
        // -45.25 has two decimals and an exact binary form, so it comes back unrounded and can be
        // compared with EXPECT_EQ.
        Child<QDoubleSpinBox>(rotate, "doubleSpinBoxAngle")->setValue(-45.25);
        ExpectOkOutcome(rotate, prompt, "pushButtonOk",
                        c.accepted ? "" : "warning 输入错误 旋转中心坐标请输入有效数字！");
        if (c.accepted)
        {
            EXPECT_DOUBLE_EQ(rotate.GetRotationCenterX(), QString(c.x).toDouble());
            EXPECT_DOUBLE_EQ(rotate.GetRotationCenterY(), QString(c.y).toDouble());
            EXPECT_EQ(rotate.GetRotationAngle(), -45.25);
        }
    }
}

TEST_F(DiskDialogs, AngleStaysWithinItsRangeAndTwoDecimals)
{
    MGRotateSelectDiskDialog rotate;
    auto* angle = Child<QDoubleSpinBox>(rotate, "doubleSpinBoxAngle");
    // 400 and -361 are pulled to the nearer bound, 12.345 is rounded to two decimals, and -0.004
    // rounds to zero; EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
    const std::pair<double, double> cases[] = {{400.0, 360.0}, {-361.0, -360.0}, {12.345, 12.35}, {-0.004, 0.0}};
    for (const auto& [set, shown] : cases)
    {
        angle->setValue(set);
        EXPECT_DOUBLE_EQ(rotate.GetRotationAngle(), shown) << set;
        EXPECT_DOUBLE_EQ(rotate.GetRotationAngle(), angle->value());
    }
    // A full step would give 360.5, so the value stops at the maximum instead of wrapping round to
    // the minimum.
    angle->setValue(359.5);
    angle->stepUp();
    EXPECT_DOUBLE_EQ(rotate.GetRotationAngle(), 360.0);
    angle->setValue(10.0);
    angle->stepDown();
    EXPECT_DOUBLE_EQ(rotate.GetRotationAngle(), 9.0);
}

TEST_F(DiskDialogs, CallersRunThemThroughTheDialogRunner)
{
    // A refused OK keeps the run going; the next step fixes the field and OK accepts.
    CScriptedDialogRunner runner;
    // Runs are queued in the order in which the dialogs are run below. A step holds the fields to
    // fill and the button to press, given by object name or by caption.
    runner.QueueRun({{{{"lineEditRAverage", "0"}}, "pushButtonOk"}, {{{"lineEditRAverage", "0.05"}}, "pushButtonOk"}});
    runner.QueueRun({{{{"lineEditMoveX", "."}}, "pushButtonOk"}, {{{"lineEditMoveX", "2"}}, "确定"}});
    runner.QueueRun({{{{"lineEditCenterX", "1"}, {"doubleSpinBoxAngle", "30"}}, "取消"}});

    MGGeoGenerateDiskDialog generate;
    generate.SetPrompt(&prompt);
    ASSERT_EQ(runner.Run(generate), QDialog::Accepted);
    int mode = -1;
    double radius = 0.0;
    generate.GetParameters(mode, radius);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(radius, 0.05);

    MGMoveSelectDisksDialog move;
    move.SetPrompt(&prompt);
    ASSERT_EQ(runner.Run(move), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(move.GetMoveX(), 2.0);

    MGRotateSelectDiskDialog rotate;
    rotate.SetPrompt(&prompt);
    EXPECT_EQ(runner.Run(rotate), QDialog::Rejected);
    EXPECT_EQ(runner.Titles(), (std::vector<QString>{"生成颗粒", "移动已选颗粒", "旋转已选颗粒"}));
    // The prompt is shared and not cleared between the runs, so it holds both refusals in order;
    // the cancelled rotate run adds none.
    EXPECT_EQ(Boxes(prompt),
              (std::vector<std::string>{"critical 错误 颗粒半径须为大于0的数", "warning 输入错误 请输入有效的数字！"}));
}
