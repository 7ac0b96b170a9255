// Colour combo box: lists, custom colours, the colour chooser through the prompt, and the
// custom colour kept apart from the "More ..." item.
#include "CScriptedPrompt.h"
#include "ColorComboBox.h"
#include "WidgetTestApp.h"

#include <gtest/gtest.h>

namespace
{
// Wires a combo to a scripted prompt and records the colours it sends, so a test can drive it
// without a real dialog. The prompt is declared before the combo and is therefore destroyed after
// it, so the pointer held by the combo stays valid.
struct Fixture
{
    CScriptedPrompt prompt;
    ColorComboBox combo;
    QList<QColor> activated;
    QList<QColor> highlighted;

    explicit Fixture(bool dialogItem = false)
    {
        combo.SetPrompt(&prompt);
        // The dialog item goes in before the colours, yet the tests expect it last, so this order
        // also checks that colours are inserted ahead of it.
        if (dialogItem)
            combo.enableColorDialog(true);
        combo.appendPredefinedColors();
        // Connected after the list is filled, so signals sent while filling are not recorded.
        QObject::connect(&combo, &ColorComboBox::activated, [this](QColor c) { activated.append(c); });
        QObject::connect(&combo, &ColorComboBox::highlighted, [this](QColor c) { highlighted.append(c); });
    }
    // ColorComboBox declares its own activated and highlighted with a QColor, which hide the base
    // signals. The cast reaches the int versions, and emitting one imitates a user's pick without
    // moving the current index itself.
    void Activate(int index) { static_cast<QComboBox&>(combo).activated(index); }
    void Highlight(int index) { static_cast<QComboBox&>(combo).highlighted(index); }
};
} // namespace

TEST(ColorComboBox, UnlistedColoursBecomeTheCustomItemAndAreFoundAgain)
{
    TestApp();
    struct Case
    {
        bool dialogItem;
        int customIndex;
    };
    for (const Case& c : {Case{false, 16}, Case{true, 16}})
    {
        SCOPED_TRACE(c.dialogItem ? "with the dialog item" : "without the dialog item");
        Fixture f(c.dialogItem);
        // Indices 0 to 15 hold the predefined colours and 16 the custom item. The dialog item,
        // when on, is 17, which makes 18.
        ASSERT_EQ(f.combo.count(), c.dialogItem ? 18 : 17);
        EXPECT_EQ(f.combo.itemText(16), QStringLiteral("Custom..."));

        f.combo.setCurrentColor(QColor(1, 2, 3));
        EXPECT_EQ(f.combo.currentIndex(), c.customIndex);
        EXPECT_EQ(f.combo.itemText(c.customIndex), QStringLiteral("Custom(#010203)..."));
        EXPECT_EQ(f.combo.currentColor(), QColor(1, 2, 3));
        EXPECT_EQ(f.combo.currentColorVector3D(), QVector3D(1 / 255.f, 2 / 255.f, 3 / 255.f));

        // Leaving for a listed colour and coming back shows that the custom item keeps its colour
        // while another item is current.
        f.combo.setCurrentColor(QColor(Qt::red));
        EXPECT_EQ(f.combo.currentText(), QStringLiteral("Red"));
        f.combo.setCurrentColor(QColor(1, 2, 3));
        EXPECT_EQ(f.combo.currentIndex(), c.customIndex) << "found again";

        if (c.dialogItem)
        {
            EXPECT_EQ(f.combo.itemText(17), QStringLiteral("More ...")) << "the dialog item is kept";
            EXPECT_FALSE(f.combo.colorAt(17).isValid());
            f.combo.enableColorDialog(false);
            ASSERT_EQ(f.combo.count(), 17);
            EXPECT_EQ(f.combo.currentColor(), QColor(1, 2, 3)) << "switching the dialog off keeps the colour";
        }
    }
}

TEST(ColorComboBox, ListEditsFollowTheirRules)
{
    TestApp();
    Fixture f;
    // Duplicates are judged by colour, not by name: red is already listed, so a new label does not
    // add it.
    f.combo.appendColor(QColor(Qt::red), QStringLiteral("Another red"));
    f.combo.appendColor(QColor());
    EXPECT_EQ(f.combo.count(), 17) << "a listed or invalid colour is not added";

    // Index 100 is beyond the 17 items, so the colour lands at 17, behind the custom item. With an
    // empty name the label is the hex form.
    f.combo.insertColor(QColor(9, 9, 9), QString(), 100);
    EXPECT_EQ(f.combo.count(), 18);
    EXPECT_EQ(f.combo.itemText(17), QStringLiteral("#090909")) << "an index past the end appends";
    f.combo.insertColor(QColor(8, 8, 8), QStringLiteral("Eight"), 1);
    EXPECT_EQ(f.combo.itemText(1), QStringLiteral("Eight"));
    EXPECT_EQ(f.combo.currentIndex(), 1);

    // 0.5 * 255 is 127.5 and the expected channel is 127, so the vector overload truncates instead
    // of rounding.
    f.combo.setCurrentColor(QVector3D(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(f.combo.currentColor(), QColor(127, 127, 127));

    Fixture withDialog(true);
    withDialog.combo.clearAllColors();
    ASSERT_EQ(withDialog.combo.count(), 1);
    EXPECT_EQ(withDialog.combo.itemText(0), QStringLiteral("More ..."));
    withDialog.combo.setCurrentColor(QColor(4, 5, 6));
    ASSERT_EQ(withDialog.combo.count(), 2) << "a custom item is made before the dialog item";
    EXPECT_EQ(withDialog.combo.currentColor(), QColor(4, 5, 6));
    EXPECT_EQ(withDialog.combo.itemText(1), QStringLiteral("More ..."));
}

TEST(ColorComboBox, TheColourChooserGoesThroughThePrompt)
{
    TestApp();
    struct Case
    {
        const char* name;
        bool dialogItem;
        std::optional<PromptColor> answer;
        QColor expectedCurrent;
    };
    const Case cases[] = {
        {"chosen in the custom item", false, PromptColor{10, 20, 30, 255}, QColor(10, 20, 30)},
        {"cancelled reselects the remembered colour", false, std::nullopt, QColor(Qt::blue)},
        {"chosen with the dialog item on", true, PromptColor{10, 20, 30, 255}, QColor(10, 20, 30)},
        {"cancelled with the dialog item on", true, std::nullopt, QColor(Qt::blue)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f(c.dialogItem);
        // Blue is a listed colour, so it is what a cancel must return to.
        f.combo.setCurrentColor(QColor(Qt::blue));
        f.prompt.QueueColor(c.answer);
        // The last item opens the chooser in both setups: the custom item at 16, or "More ..." at
        // 17.
        f.Activate(f.combo.count() - 1);
        ASSERT_EQ(f.prompt.Records().size(), 1u);
        EXPECT_EQ(f.prompt.Records()[0].kind, CScriptedPrompt::Kind::Color);
        EXPECT_EQ(f.prompt.Records()[0].title, "Custom Color");
        EXPECT_EQ(f.prompt.Records()[0].text, "#0000ff") << "starts at the remembered colour";
        EXPECT_EQ(f.combo.currentColor(), c.expectedCurrent);
        ASSERT_EQ(f.activated.size(), 1) << "activated is sent also after a cancel";
        EXPECT_EQ(f.activated[0], c.expectedCurrent);
        if (c.dialogItem)
        {
            EXPECT_EQ(f.combo.itemText(f.combo.count() - 1), QStringLiteral("More ..."));
        }
    }
}

TEST(ColorComboBox, ActivatingAndHighlightingAColourItemSendItsColour)
{
    TestApp();
    Fixture f(true);
    f.Activate(12);
    ASSERT_EQ(f.activated.size(), 1);
    EXPECT_EQ(f.activated[0], QColor(Qt::red));
    EXPECT_TRUE(f.prompt.Records().empty());

    f.Highlight(9);
    // No custom colour has been set yet, so this item sends an invalid colour. Three highlights
    // thus give two signals.
    f.Highlight(16); // the custom item made by the list slot
    f.Highlight(17); // "More ...": nothing
    ASSERT_EQ(f.highlighted.size(), 2);
    EXPECT_EQ(f.highlighted[0], QColor(Qt::blue));
    EXPECT_FALSE(f.highlighted[1].isValid());
}
