// Colour-bar settings dialog: map round trips, quantity defaults, layout switching and the
// validation warnings through the scripted prompt.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CScriptedPrompt.h"
#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "MGColorBarSettingDialog.h"
#include "Ui_MGColorBarSettingDialog.h"
#include "WidgetTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{
// The map a newly created solver view holds.
QVariantMap FreshSolverViewMap()
{
    // The twelve zeros are six minimum and maximum pairs. The range is stored as ints, although
    // the dialog writes floats back, and there are no font entries. Key spellings such as
    // ColorSegementMode have to match those the dialog reads.
    return {
        {"ColorBarAutoNumerical", QVariant::fromValue(QList<float>(12, 0.0f))},
        {"ShowedPhysicalQuantity", 0},
        {"TitleContent", QString()},
        {"ColorBarRelatedDisk", true},
        {"ColorBarRelatedBond", false},
        {"ColorBarRelatedMovableLine", false},
        {"ColorBarValueMin", 0},
        {"ColorBarValueMax", 5},
        {"AutoNumericalRange", true},
        {"SignificantFigure", 3},
        {"UseScientificNotation", true},
        {"ColorBarMode", 0},
        {"ColorSegementMode", 0},
        {"ColorSegement", 10},
        {"ColorInversion", false},
        {"ColorBarVerticalLayout", true},
        {"ColorBarTitleTopLayout", true},
        {"ColorBarLabelLayout", 1},
        {"ColorBarTitleColor", QColor(Qt::black)},
        {"ColorBarLabelColor", QColor(Qt::black)},
    };
}

// Takes the base map by value, so the caller's map stays as it was. Keys in the changes replace
// existing entries or add new ones.
QVariantMap With(QVariantMap map, const QVariantMap& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        map[it.key()] = it.value();
    return map;
}

// No two pairs are equal, so picking the wrong one shows up. The order differs from the quantity
// list: quantity 2 uses the third pair (0, 3), 3 the last (0, 6.5), 4 the first (-1, 1) and 7 the
// fifth (-0.25, 0.75).
QList<float> Ranges()
{
    // Pairs: velocity x, velocity y, speed, displacement x, displacement y, displacement length.
    return {-1.f, 1.f, -2.f, 2.f, 0.f, 3.f, -4.f, 4.f, -0.25f, 0.75f, 0.f, 6.5f};
}

// Chooses the comparison by the type of the expected value, or by the key for the two range
// limits.
void ExpectSameValue(const QString& key, const QVariant& actual, const QVariant& expected)
{
    SCOPED_TRACE(key.toStdString());
    // Compares just the four font properties tested here, since QFont equality also covers
    // attributes that may differ without mattering to these maps.
    if (expected.metaType() == QMetaType::fromType<QFont>()) {
        const QFont a = actual.value<QFont>();
        const QFont e = expected.value<QFont>();
        EXPECT_EQ(a.family(), e.family());
        EXPECT_EQ(a.pointSize(), e.pointSize());
        EXPECT_EQ(a.weight(), e.weight());
        EXPECT_EQ(a.italic(), e.italic());
    } else if (expected.metaType() == QMetaType::fromType<QColor>()) {
        EXPECT_EQ(actual.value<QColor>(), expected.value<QColor>());
    } else if (key == QLatin1String("ColorBarValueMin") || key == QLatin1String("ColorBarValueMax")) {
        // The limits must come back as float even where the input held an int, as with the 1 and 2
        // of the discrete segment case. Plain QVariant equality would not state that requirement.
        EXPECT_EQ(actual.metaType(), QMetaType::fromType<float>());
        EXPECT_FLOAT_EQ(actual.toFloat(), expected.toFloat());
    } else {
        EXPECT_EQ(actual, expected) << actual.toString().toStdString() << " vs " << expected.toString().toStdString();
    }
}
} // namespace

// Feeds each map into a new dialog, reads it back and expects the same values except for the
// listed changes. With the automatic range on, the stored limits give way to the pair of the
// quantity: quantity 7 returns -0.25 and 0.75, while the all-zero list turns the stored maximum of
// 5 into 0.
TEST(MGColorBarSettingDialog, SetThenGetRoundTripsTheMaps)
{
    TestApp();
    QFont titleFont(QStringLiteral("DejaVu Sans"), 12);
    // 600 lies between normal and bold. It comes back as QFont::Bold, which is 700, so the exact
    // weight does not survive the round trip.
    titleFont.setWeight(QFont::Weight(600));
    QFont labelFont(QStringLiteral("DejaVu Serif"), 8);
    labelFont.setItalic(true);

    struct Case
    {
        const char* name;
        QVariantMap in;
        QVariantMap expectedChanges; // what comes back differently
    };
    const QVariantMap fresh = FreshSolverViewMap();
    const Case cases[] = {
        {"fresh solver view: the automatic range of quantity 0 replaces the stored values", fresh,
         {{"ColorBarValueMax", 0.0f}}},
        {"horizontal with labels on top", With(fresh, {{"ShowedPhysicalQuantity", 2}, {"TitleContent", "速度"},
                                                       {"AutoNumericalRange", false}, {"ColorBarValueMin", -1.5f},
                                                       {"ColorBarValueMax", 2.25f}, {"ColorBarVerticalLayout", false},
                                                       {"ColorBarLabelLayout", 2}, {"ColorBarTitleTopLayout", false},
                                                       {"ColorBarMode", 3}, {"UseScientificNotation", false},
                                                       {"SignificantFigure", 2}, {"ColorBarRelatedBond", true},
                                                       {"ColorBarTitleColor", QColor(Qt::red)},
                                                       {"ColorBarLabelColor", QColor(12, 34, 56)}}),
         {}},
        {"inversion with the automatic range of displacement Y",
         With(fresh, {{"ColorBarAutoNumerical", QVariant::fromValue(Ranges())}, {"ShowedPhysicalQuantity", 7},
                      {"ColorInversion", true}, {"ColorBarMode", 6}, {"ColorBarRelatedMovableLine", true}}),
         {{"ColorBarValueMin", -0.25f}, {"ColorBarValueMax", 0.75f}}},
        {"one discrete segment, labels left", With(fresh, {{"ShowedPhysicalQuantity", 3}, {"TitleContent", "D"},
                                                           {"AutoNumericalRange", false}, {"ColorBarValueMin", 1},
                                                           {"ColorBarValueMax", 2}, {"ColorSegementMode", 1},
                                                           {"ColorSegement", 1}, {"ColorBarLabelLayout", 0}}),
         {}},
        {"title weight 600 is written back as 700",
         With(fresh, {{"ShowedPhysicalQuantity", 4}, {"TitleContent", "T"}, {"ColorBarTitleFont", titleFont},
                      {"ColorBarLableFont", labelFont}}),
         {{"ColorBarValueMax", 0.0f}, {"ColorBarTitleFont", [] {
               QFont f(QStringLiteral("DejaVu Sans"), 12);
               f.setWeight(QFont::Bold);
               return f;
           }()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MGColorBarSettingDialog dialog;
        dialog.SetSettings(c.in);
        // Starts with a foreign entry to show that GetSettings() merges into the map instead of
        // replacing it. That entry and the 21 edited keys make 22.
        QVariantMap out = {{"Unrelated", 42}};
        dialog.GetSettings(out);
        EXPECT_EQ(out.value("Unrelated"), QVariant(42)) << "other entries stay";
        // The list of automatic ranges is input only, so it is not written back and the loop below
        // skips it.
        EXPECT_FALSE(out.contains("ColorBarAutoNumerical"));
        EXPECT_EQ(out.size(), 22) << "the twenty-one edited keys";
        for (auto it = c.in.begin(); it != c.in.end(); ++it) {
            if (it.key() == QLatin1String("ColorBarAutoNumerical"))
                continue;
            // Falls back to the input value unless the case names a different result.
            const QVariant expected = c.expectedChanges.value(it.key(), it.value());
            ExpectSameValue(it.key(), out.value(it.key()), expected);
        }
        // The loop above visits input keys only. This one also covers an expected change whose key
        // was absent from the input.
        for (auto it = c.expectedChanges.begin(); it != c.expectedChanges.end(); ++it)
            ExpectSameValue(it.key(), out.value(it.key()), it.value());
    }
}

TEST(MGColorBarSettingDialog, AutomaticRangeShowsInDisabledEditsAndAStoredRangeInEnabledOnes)
{
    TestApp();
    struct Case
    {
        bool automatic;
        QVariant ranges;
        const char* min;
        const char* max;
    };
    // The same numbers in a QVariantList of doubles, to check that the dialog converts a list that
    // is not a QList<float>.
    QVariantList asDoubles;
    for (float v : Ranges())
        asDoubles.append(double(v));
    const Case cases[] = {
        {true, QVariant::fromValue(Ranges()), "0", "6.5"},
        {true, asDoubles, "0", "6.5"},                                        // another list type converts
        {true, QVariant::fromValue(QList<float>{1.f, 2.f, 3.f}), "0", "0"},  // short list: zeros
        {true, QVariant(), "0", "0"},                                        // absent list: zeros
        {false, QVariant::fromValue(Ranges()), "-7", "8.25"},
    };
    for (const Case& c : cases) {
        // An invalid QVariant has a null type name, which testing::Message prints as "(null)".
        SCOPED_TRACE(testing::Message() << "automatic " << c.automatic << " " << c.ranges.typeName());
        MGColorBarSettingDialog dialog;
        // Quantity 3 reads the last pair, so a three-element list is too short for it. The stored
        // -7 and 8.25 differ from every automatic value, which shows which source filled the
        // edits.
        QVariantMap map = With(FreshSolverViewMap(), {{"ShowedPhysicalQuantity", 3}, {"AutoNumericalRange", c.automatic},
                                                      {"ColorBarValueMin", -7}, {"ColorBarValueMax", 8.25}});
        // For the absent case this leaves the key in place with an invalid value instead of
        // removing it.
        map["ColorBarAutoNumerical"] = c.ranges;
        dialog.SetSettings(map);
        const Ui_MGColorBarSettingDialog& ui = dialog.Form();
        EXPECT_EQ(ui.lineEditValueMin->text(), QLatin1String(c.min));
        EXPECT_EQ(ui.lineEditValueMax->text(), QLatin1String(c.max));
        EXPECT_EQ(ui.lineEditValueMin->isEnabled(), !c.automatic);
        EXPECT_EQ(ui.lineEditValueMax->isEnabled(), !c.automatic);
    }
}

// Selecting a quantity rewrites the title and the limits, even though the stored map had the
// automatic range off. Loading a map has to apply its title after its quantity, or "Mine" would be
// lost to the default.
TEST(MGColorBarSettingDialog, AQuantitySetsItsDefaultTitleAndAutomaticRange)
{
    TestApp();
    MGColorBarSettingDialog dialog;
    dialog.SetSettings(With(FreshSolverViewMap(), {{"ColorBarAutoNumerical", QVariant::fromValue(Ranges())},
                                                   {"ShowedPhysicalQuantity", 2}, {"TitleContent", "Mine"},
                                                   {"AutoNumericalRange", false}}));
    const Ui_MGColorBarSettingDialog& ui = dialog.Form();
    EXPECT_EQ(ui.lineEditTitle->text(), QStringLiteral("Mine")) << "the stored title overrides the default";
    struct Case
    {
        int quantity;
        const char* title;
        const char* min;
        const char* max;
        bool rangeEnabled;
    };
    // The order matters, because one dialog serves all rows. Each quantity differs from the one
    // before it, so every selection is a real change. Quantity 0 comes last, after 1, and so shows
    // the title left by 1.
    const Case cases[] = {
        {4, "速度X(m/s)", "-1", "1", true},   {5, "速度Y(m/s)", "-2", "2", true}, {2, "速度(m/s)", "0", "3", true},
        {6, "位移X(m)", "-4", "4", true},     {7, "位移Y(m)", "-0.25", "0.75", true},
        {3, "位移(m)", "0", "6.5", true},     {1, "分组显示", "0", "0", false},
        {0, "分组显示", "0", "0", false}, // "无" keeps the title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(c.quantity);
        EXPECT_EQ(ui.lineEditTitle->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(ui.lineEditValueMin->text(), QLatin1String(c.min));
        EXPECT_EQ(ui.lineEditValueMax->text(), QLatin1String(c.max));
        // Quantities 0 and 1 have no numeric range, so the range and colour groups are disabled
        // for both. The title stays editable for 1 and is locked only for 0.
        EXPECT_EQ(ui.widgetValueRange->isEnabled(), c.rangeEnabled);
        EXPECT_EQ(ui.widgetColor->isEnabled(), c.rangeEnabled);
        EXPECT_EQ(ui.lineEditTitle->isEnabled(), c.quantity != 0);
    }
}

// Labels sit on top or at the bottom of a horizontal bar and left or right of a vertical one.
// Changing the orientation replaces a position that no longer fits: bottom for horizontal, right
// for vertical.
TEST(MGColorBarSettingDialog, TheLayoutSwitchMovesTheLabelChoice)
{
    TestApp();
    MGColorBarSettingDialog dialog;
    dialog.SetSettings(With(FreshSolverViewMap(), {{"ShowedPhysicalQuantity", 2}}));
    const Ui_MGColorBarSettingDialog& ui = dialog.Form();
    struct Case
    {
        QRadioButton* checkedBefore;
        QRadioButton* orientation;
        QRadioButton* checkedAfter;
    };
    // The orientations alternate from the initial vertical layout, so each click really switches.
    // In the last row Top is already checked when the bar turns horizontal. It fits there, so it
    // is kept and not replaced by Bottom.
    const Case cases[] = {
        {ui.radioButtonLabelRight, ui.radioButtonHorizontal, ui.radioButtonLableBottom},
        {ui.radioButtonLabelTop, ui.radioButtonVertical, ui.radioButtonLabelRight},
        {ui.radioButtonLabelLeft, ui.radioButtonHorizontal, ui.radioButtonLableBottom},
        {ui.radioButtonLableBottom, ui.radioButtonVertical, ui.radioButtonLabelRight},
        {ui.radioButtonLabelTop, ui.radioButtonHorizontal, ui.radioButtonLabelTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkedBefore->objectName().toStdString() + " then " + c.orientation->objectName().toStdString());
        // setChecked() also works on a disabled button, which lets a row start from a position
        // that the current orientation does not offer.
        c.checkedBefore->setChecked(true);
        // click() follows the same path as a user's press, including the clicked signal.
        c.orientation->click();
        EXPECT_TRUE(c.checkedAfter->isChecked());
        const bool horizontal = c.orientation == ui.radioButtonHorizontal;
        EXPECT_EQ(ui.radioButtonLabelTop->isEnabled(), horizontal);
        EXPECT_EQ(ui.radioButtonLableBottom->isEnabled(), horizontal);
        EXPECT_EQ(ui.radioButtonLabelLeft->isEnabled(), !horizontal);
        EXPECT_EQ(ui.radioButtonLabelRight->isEnabled(), !horizontal);
    }
}

// OK checks the limits only for quantities from 2 up with the automatic range off. An empty edit
// is reported first, then a minimum that is not below the maximum. A refused range gives one
// warning and leaves the dialog's result unchanged.
TEST(MGColorBarSettingDialog, OkValidatesTheRangeThroughThePrompt)
{
    TestApp();
    struct Case
    {
        int quantity;
        bool automatic;
        const char* min;
        const char* max;
        const char* warning; // null: accepted
    };
    // Texts are compared as numbers: "3e1" is 30 and so above -1, while ".5" and "+2." give 0.5
    // and 2 and pass. Floats near 1 are about 1.2e-7 apart, so 1.00000001 becomes 1 and counts as
    // equal. 1e39 exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {0, false, "", "", nullptr},
        {1, false, "", "", nullptr},
        {2, true, "", "", nullptr},
        {2, false, "", "3", "输入无效：色条数值范围过小！"},
        {3, false, "1", "", "输入无效：色条数值范围过小！"},
        {4, false, "2", "2", "输入无效：色条数值范围ValueMin>=ValueMax！"},
        {5, false, "3e1", "-1", "输入无效：色条数值范围ValueMin>=ValueMax！"},
        {6, false, "-", "1e", "输入无效：色条数值范围ValueMin>=ValueMax！"}, // both read as 0
        {7, false, ".5", "+2.", nullptr},
        {2, false, "1", "1e39", "输入无效：色条数值范围ValueMin>=ValueMax！"},         // beyond a float
        {2, false, "1", "1.00000001", "输入无效：色条数值范围ValueMin>=ValueMax！"},  // equal as floats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quantity " << c.quantity << " [" << c.min << ", " << c.max << "]");
        // Declared before the dialog, so it outlives the dialog that points to it.
        CScriptedPrompt prompt;
        MGColorBarSettingDialog dialog;
        dialog.SetPrompt(&prompt);
        dialog.SetSettings(With(FreshSolverViewMap(), {{"ShowedPhysicalQuantity", c.quantity},
                                                       {"AutoNumericalRange", c.automatic}}));
        const Ui_MGColorBarSettingDialog& ui = dialog.Form();
        // Set after SetSettings(), which fills these edits itself. setText() does not consult the
        // validator, so unfinished input such as "-" can be entered here.
        ui.lineEditValueMin->setText(QLatin1String(c.min));
        ui.lineEditValueMax->setText(QLatin1String(c.max));
        // Fixes a known starting value. The dialog is never shown, so a result still at Rejected
        // after the click is the evidence that it was not accepted.
        dialog.setResult(QDialog::Rejected);
        ui.pushButtonOk->click();
        if (!c.warning) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(prompt.Messages().empty());
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open";
        const auto messages = prompt.Messages();
        // Stops here if the count is wrong, because the checks below read the first message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, CScriptedPrompt::Kind::Warning);
        EXPECT_EQ(messages[0].title, "提示");
        EXPECT_EQ(messages[0].text, c.warning);
        EXPECT_EQ(ui.lineEditValueMin->text(), QLatin1String(c.min)) << "the entered values stay";
    }
}

TEST(MGColorBarSettingDialog, ConstructionGivesTheDocumentedControls)
{
    TestApp();
    MGColorBarSettingDialog dialog;
    const Ui_MGColorBarSettingDialog& ui = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("颜色条设置"));
    EXPECT_EQ(dialog.size(), QSize(600, 700));
    ASSERT_EQ(ui.comboBoxColorScheme->count(), 7);
    EXPECT_EQ(ui.comboBoxColorScheme->itemText(6), QStringLiteral("ColdToHot"));
    EXPECT_FALSE(ui.comboBoxColorScheme->itemIcon(0).isNull());
    EXPECT_EQ(ui.comboBoxShowedPhysicalQuantity->count(), 8);
    // Before any settings are loaded the dialog holds fourteen zeros, two more than the twelve
    // values of the view map above.
    EXPECT_EQ(dialog.AutoNumericalRange(), QList<float>(14, 0.0f));
    EXPECT_EQ(ui.ComboBoxTitleColor->count(), 17) << "sixteen colours and the custom item";
    EXPECT_TRUE(ui.radioButtonVertical->isChecked());
    EXPECT_TRUE(ui.radioButtonTitleTop->isChecked());
    EXPECT_TRUE(ui.radioButtonLabelRight->isChecked());
    EXPECT_FALSE(ui.DrawerWidgetValue->IsFolded());
    int pos = 0;
    for (const char* text : {"1e", "-", ".5", "+2.", "3E-4"}) {
        QString t = QLatin1String(text);
        // Partial input such as "1e" may be rated Intermediate. Anything but Invalid lets the user
        // go on typing towards a full number.
        EXPECT_NE(ui.lineEditValueMin->validator()->validate(t, pos), QValidator::Invalid) << text;
    }
    for (const char* text : {"abc", "1e5x", "inf", "nan", "--1"}) {
        // validate() takes the text and the cursor position by non-const reference, hence the
        // local copy and the shared pos.
        QString t = QLatin1String(text);
        EXPECT_EQ(ui.lineEditValueMin->validator()->validate(t, pos), QValidator::Invalid) << text;
    }
}

TEST(MGColorBarSettingDialog, IndicesWithoutAControlFallBackToTheFreshValues)
{
    TestApp();
    struct Case
    {
        const char* key;
        QVariant stored;
        QVariant written;
    };
    // Two kinds of repair are covered. An index with no matching control falls back to a fixed
    // choice, such as label layout 7 or -1 to 1. Counts are clamped to the nearest limit: segments
    // 0 to 1 and 99 to 20, significant figures 8 to 6. Segment mode 5 ends as 1, not as the fresh
    // map's 0.
    const Case cases[] = {
        {"ColorBarLabelLayout", 7, 1},     {"ColorBarLabelLayout", -1, 1}, {"ShowedPhysicalQuantity", 12, 0},
        {"ShowedPhysicalQuantity", -3, 0}, {"ColorBarMode", 9, 0},         {"ColorSegementMode", 5, 1},
        {"ColorSegement", 0, 1},           {"ColorSegement", 99, 20},      {"SignificantFigure", 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored.toInt());
        MGColorBarSettingDialog dialog;
        dialog.SetSettings(With(FreshSolverViewMap(), {{c.key, c.stored}}));
        // Starts empty, so the value checked below can only come from the dialog.
        QVariantMap out;
        dialog.GetSettings(out);
        EXPECT_EQ(out.value(c.key), c.written);
    }
}

// A prompt given to the dialog must reach its colour combos as well. The colour chosen in the
// title combo then has to appear in the title entry of the map and leave the label entry black.
TEST(MGColorBarSettingDialog, TheColourCombosChooseThroughTheDialogsPrompt)
{
    TestApp();
    CScriptedPrompt prompt;
    MGColorBarSettingDialog dialog;
    dialog.SetPrompt(&prompt);
    dialog.SetSettings(FreshSolverViewMap());
    // The answer is queued before the item is activated, because the chooser is asked during that
    // call.
    prompt.QueueColor(PromptColor{1, 2, 3, 255});
    ColorComboBox* combo = dialog.Form().ComboBoxTitleColor;
    // The cast selects the int signal of QComboBox, which the QColor signal of ColorComboBox
    // hides. This combo has 17 items and no "More ..." entry, so the last one is the custom item.
    static_cast<QComboBox*>(combo)->activated(combo->count() - 1);
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Color);
    QVariantMap out;
    dialog.GetSettings(out);
    EXPECT_EQ(out.value("ColorBarTitleColor").value<QColor>(), QColor(1, 2, 3));
    EXPECT_EQ(out.value("ColorBarLabelColor").value<QColor>(), QColor(Qt::black));
}
