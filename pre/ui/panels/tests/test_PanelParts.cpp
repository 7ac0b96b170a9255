// Tests of the panel parts: validator patterns, reading number fields, messages, number display,
// style sheets and the slider and spin-box pair.
#include "GraphSettingParts.h"
#include "PanelParts.h"
#include "PreShellTestDriver.h"

#include <QDoubleSpinBox>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace
{
using PanelParts::NumberKind;
using PanelParts::NumberState;

// Each validator is judged by Qt's three states: Acceptable for a full match, Intermediate for
// text that more typing could still complete, Invalid for text no further typing can save. The
// pattern strings are pinned as well, so a changed pattern fails here even when the sample texts
// still give the same states.
TEST(PanelParts, ValidatorPatternsAndStates)
{
    PreShellApp();
    EXPECT_STREQ(PanelParts::kSignedNumberPattern, "^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$");
    EXPECT_STREQ(PanelParts::kUnsignedNumberPattern, "^(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$");
    EXPECT_STREQ(PanelParts::kPositiveIntegerPattern, "^[1-9]\\d*$");
    struct Case
    {
        NumberKind kind;
        QString text;
        QValidator::State state;
    };
    // A lone "-" or "1e" is a proper start of a signed number and so Intermediate. "0" as a
    // positive integer is Invalid at once, because the pattern wants 1 to 9 as the first digit and
    // nothing typed after the 0 can mend that.
    const Case cases[] = {
        {NumberKind::Signed, "-1.5e3", QValidator::Acceptable},
        {NumberKind::Signed, "-", QValidator::Intermediate},
        {NumberKind::Signed, "1e", QValidator::Intermediate},
        {NumberKind::Signed, "a", QValidator::Invalid},
        {NumberKind::Unsigned, ".5", QValidator::Acceptable},
        {NumberKind::Unsigned, "-1", QValidator::Invalid},
        {NumberKind::PositiveInteger, "12", QValidator::Acceptable},
        {NumberKind::PositiveInteger, "0", QValidator::Invalid},
        {NumberKind::PositiveInteger, "1.0", QValidator::Invalid},
    };
    // The validators are created with this object as owner, so one owner serves the whole loop and
    // the loop deletes nothing itself.
    QObject owner;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        QRegularExpressionValidator* validator = PanelParts::MakeValidator(c.kind, &owner);
        ASSERT_NE(validator, nullptr);
        // validate() takes the text and the cursor position by non-const reference, so the const
        // case needs a copy.
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos), c.state);
    }
    EXPECT_EQ(PanelParts::MakeValidator(NumberKind::None, &owner), nullptr);
}

// The table fixes how a field's text maps to a state and a value. Every reading that is not Valid
// must also carry the value 0, since the loop compares the value in all cases.
TEST(PanelParts, ReadNumberAndMessages)
{
    struct Case
    {
        NumberKind kind;
        QString text;
        NumberState state;
        double value;
    };
    // "1e999" has the form of a number but overflows a double, which makes it NotFinite. "inf",
    // "nan" and "0x10" do not fit the number pattern and count as Incomplete, although some number
    // readers would take them. Blanks around a number are ignored, so " -2.5e1 " reads as -25,
    // while blanks alone are Empty.
    const Case cases[] = {
        {NumberKind::Signed, "", NumberState::Empty, 0},
        {NumberKind::Signed, " \t", NumberState::Empty, 0},
        {NumberKind::Signed, "-", NumberState::Incomplete, 0},
        {NumberKind::Signed, ".", NumberState::Incomplete, 0},
        {NumberKind::Signed, "1e", NumberState::Incomplete, 0},
        {NumberKind::Signed, "inf", NumberState::Incomplete, 0},
        {NumberKind::Signed, "nan", NumberState::Incomplete, 0},
        {NumberKind::Signed, "0x10", NumberState::Incomplete, 0},
        {NumberKind::Signed, "1e999", NumberState::NotFinite, 0},
        {NumberKind::Signed, " -2.5e1 ", NumberState::Valid, -25},
        {NumberKind::Unsigned, "-1", NumberState::Incomplete, 0},
        {NumberKind::PositiveInteger, "3", NumberState::Valid, 3},
        {NumberKind::PositiveInteger, "3.5", NumberState::Incomplete, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        const PanelParts::NumberReading r = PanelParts::ReadNumber(c.text, c.kind);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.value, c.value);
    }
    // The message is derived from the text for an empty field. Empty returns it unchanged, the
    // other two states shown swap a closing "为空" for "无效", and a text without that ending gets
    // "无效" appended.
    EXPECT_EQ(PanelParts::FieldMessage("半径为空", NumberState::Empty), QStringLiteral("半径为空"));
    EXPECT_EQ(PanelParts::FieldMessage("半径为空", NumberState::Incomplete), QStringLiteral("半径无效"));
    EXPECT_EQ(PanelParts::FieldMessage("请输入半径", NumberState::NotFinite), QStringLiteral("请输入半径无效"));
    // A number is shown with six significant digits, so 123.456789 becomes 123.457. A count keeps
    // all its digits: 1234567 has seven and must be neither rounded nor put in exponent form.
    EXPECT_EQ(PanelParts::FormatNumber(123.456789), QStringLiteral("123.457"));
    EXPECT_EQ(PanelParts::FormatCount(1234567), QStringLiteral("1234567"));
}

// The sheets are compared by characteristic pieces rather than in full. The scroll-area sheet has
// to begin with the complete panel sheet, so a rule added to the panel sheet must show up in both.
TEST(PanelParts, StyleSheets)
{
    using PanelParts::StyleSheet;
    const QString panel = PanelParts::StyleSheetText(StyleSheet::Panel);
    const QString scroll = PanelParts::StyleSheetText(StyleSheet::PanelWithScrollArea);
    const QString overview = PanelParts::StyleSheetText(StyleSheet::Overview);
    EXPECT_TRUE(panel.startsWith("QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled,QLabel::disabled,"
                                 "QCheckBox:disabled"));
    EXPECT_FALSE(panel.contains("QScrollArea"));
    EXPECT_TRUE(scroll.startsWith(panel) && scroll.contains("QScrollArea { border: none; background: transparent; }"));
    EXPECT_FALSE(overview.contains("disabled, QDoubleSpinBox"));
    EXPECT_TRUE(overview.contains("QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px "
                                  "10px; border-radius: 4px; }"));
    EXPECT_TRUE(PanelParts::StyleSheetText(StyleSheet::SolverMaterial).contains("QGroupBox:disabled"));
}

// The slider holds the spin value times the factor; neither side echoes the other.
TEST(PanelParts, SliderSpinPair)
{
    PreShellApp();
    using GraphSettingParts::PairPrecision;
    struct Case
    {
        double factor;
        PairPrecision precision;
        bool fromSlider;
        double spin;
        int slider;
    };
    // The product is cut towards zero, not rounded: 0.29 times 10 is 2.9 and gives 2. In double
    // precision 1.15 times 100 comes out just below 115 and gives 114, and 0.57 times 100 likewise
    // gives 56.
    const Case cases[] = {
        {10, PairPrecision::Single, true, 3.7, 37},    {10, PairPrecision::Single, false, 12.5, 125},
        {10, PairPrecision::Single, false, 0.29, 2},   {100, PairPrecision::Double, false, 1.15, 114},
        {100, PairPrecision::Double, false, 0.57, 56},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.spin);
        QSlider slider;
        QDoubleSpinBox spin;
        // The ranges are wide enough for every case, so no expected value is the result of
        // clamping. Two decimals keep inputs such as 0.29 and 1.15 from being rounded by the spin
        // box.
        slider.setRange(-100000, 100000);
        spin.setRange(-1000, 1000);
        spin.setDecimals(2);
        GraphSettingParts::CouplePair(&slider, &spin, c.factor, c.precision);
        // The spies are attached after the coupling, so signals from setting ranges or from
        // coupling are not counted.
        QSignalSpy sliderSignals(&slider, &QSlider::valueChanged);
        QSignalSpy spinSignals(&spin, &QDoubleSpinBox::valueChanged);
        if (c.fromSlider)
        {
            // The driven side reports its change once. The other side takes the new value without
            // emitting valueChanged, so code that listens to both sides sees one change per edit,
            // not two.
            slider.setValue(c.slider);
            EXPECT_DOUBLE_EQ(spin.value(), c.spin);
            EXPECT_EQ(sliderSignals.count(), 1);
            EXPECT_EQ(spinSignals.count(), 0);
        }
        else
        {
            spin.setValue(c.spin);
            EXPECT_EQ(slider.value(), c.slider);
            EXPECT_EQ(spinSignals.count(), 1);
            EXPECT_EQ(sliderSignals.count(), 0);
        }
    }
    // Every tenth from 0.1 to 15.0 and every position 1..150, both ways, in single precision.
    for (int k = 1; k <= 150; ++k)
    {
        // Because the product is truncated, a result slightly below k would land on k - 1. Single
        // precision has to bring every tenth in this range back to exactly k.
        EXPECT_EQ(GraphSettingParts::SliderPosition(k / 10.0, 10, PairPrecision::Single), k) << k;
        QSlider slider;
        QDoubleSpinBox spin;
        slider.setRange(1, 150);
        spin.setRange(0.1, 15.0);
        GraphSettingParts::CouplePair(&slider, &spin, 10, PairPrecision::Single);
        // For k = 1 the slider already stands at 1 and the spin box at 0.1, as setRange lifted
        // both from 0, so this call changes nothing and the check rests on those starting values.
        slider.setValue(k);
        EXPECT_EQ(GraphSettingParts::SliderPosition(spin.value(), 10, PairPrecision::Single), k) << k;
    }
    // The product is far beyond an int, and converting such a double directly is undefined in C++,
    // so the position has to stop at the largest int.
    EXPECT_EQ(GraphSettingParts::SliderPosition(1e300, 10, PairPrecision::Double), 2147483647);
}
} // namespace
