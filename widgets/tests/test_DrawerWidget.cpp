// Drawer widget and icon style.
#include "CustomIconStyle.h"
#include "DrawerWidget.h"
#include "WidgetTestApp.h"

#include <QCommonStyle>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

// Until a content widget is set, the drawer stays folded and silent. A null content is refused
// together with its title, and neither the button nor direct calls change the state, the icon or
// the signal count.
TEST(DrawerWidget, WithoutContentNothingHappens)
{
    TestApp();
    QWidget parent;
    // The parent owns the drawer and deletes it when the parent leaves scope.
    auto* drawer = new DrawerWidget(&parent);
    int sent = 0;
    QObject::connect(drawer, &DrawerWidget::FoldStateChanged, [&sent](bool) { ++sent; });
    drawer->SetContentWidget(nullptr, QStringLiteral("ignored"));
    drawer->FoldButton()->click();
    drawer->Unfold();
    drawer->Fold();
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(drawer->IsFolded());
    EXPECT_TRUE(drawer->TitleLabel()->text().isEmpty());
    EXPECT_EQ(drawer->CurrentIconPath(), DrawerWidget::FoldedIconPath());
}

TEST(DrawerWidget, UnfoldThenAClickFolds)
{
    TestApp();
    QWidget parent;
    auto* drawer = new DrawerWidget(&parent);
    auto* content = new QLabel(QStringLiteral("content"));
    QList<bool> states;
    // Connected before the content is placed, so a signal sent by the placing itself would show up
    // in the list checked at the end.
    QObject::connect(drawer, &DrawerWidget::FoldStateChanged, [&states](bool folded) { states.append(folded); });

    drawer->SetContentWidget(content, QStringLiteral("配色设置"));
    EXPECT_EQ(content->parentWidget(), drawer);
    // The parent is never shown, so isVisible() would be false in either state. isHidden() reports
    // only the widget's own hide flag and does tell them apart.
    EXPECT_TRUE(content->isHidden()) << "placed hidden";
    EXPECT_TRUE(drawer->IsFolded());
    EXPECT_EQ(drawer->TitleLabel()->text(), QStringLiteral("配色设置"));

    drawer->Unfold();
    EXPECT_FALSE(content->isHidden());
    EXPECT_FALSE(drawer->IsFolded());
    EXPECT_EQ(drawer->CurrentIconPath(), DrawerWidget::UnfoldedIconPath());

    drawer->FoldButton()->click();
    EXPECT_TRUE(content->isHidden());
    EXPECT_TRUE(drawer->IsFolded());
    EXPECT_EQ(drawer->CurrentIconPath(), DrawerWidget::FoldedIconPath());
    drawer->FoldButton()->click();
    EXPECT_FALSE(drawer->IsFolded());
    // Unfold() sends false, the first click true and the second click false. Placing the content
    // adds no entry.
    EXPECT_EQ(states, (QList<bool>{false, true, false}));
}

TEST(DrawerWidget, EachProgramsIconSetIsCompiledIn)
{
    TestApp();
    struct Case
    {
        DrawerWidget::IconSet set;
        const char* folded;
        const char* unfolded;
    };
    // The folded state uses the Unfold picture and the unfolded state the Fold picture: the icon
    // shows what a click will do.
    const Case cases[] = {
        {DrawerWidget::IconSet::PreProcessor, ":/Drawer/Unfold.svg", ":/Drawer/Fold.svg"},
        {DrawerWidget::IconSet::PostProcessor, ":/images/Unfold.svg", ":/images/Fold.svg"},
        {DrawerWidget::IconSet::Solver, ":/Unfold.svg", ":/Fold.svg"},
    };
    for (const Case& c : cases)
    {
        // The icon set is static, shared by all drawers. It has to be chosen before the drawer
        // below is built, and the last one stays in force after this test.
        DrawerWidget::UseIconSet(c.set);
        EXPECT_EQ(DrawerWidget::FoldedIconPath(), QLatin1String(c.folded));
        EXPECT_EQ(DrawerWidget::UnfoldedIconPath(), QLatin1String(c.unfolded));
        for (const char* path : {c.folded, c.unfolded})
        {
            EXPECT_TRUE(QFile::exists(QLatin1String(path))) << path;
            // A resource can exist and still give a null pixmap, for example when SVG support is
            // not available at run time, so drawing is checked as well.
            EXPECT_FALSE(QIcon(QLatin1String(path)).pixmap(16, 16).isNull()) << path << " renders";
        }
        DrawerWidget drawer;
        EXPECT_EQ(drawer.CurrentIconPath(), QLatin1String(c.folded));
    }
}

TEST(CustomIconStyle, AnswersTheIconSizeForSmallIconsAndTheCommonStyleOtherwise)
{
    TestApp();
    auto* style = new CustomIconStyle;
    QCommonStyle common;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize), 24);
    style->SetIconSize(20);
    QMenu menu;
    menu.setStyle(style);
    // QWidget::setStyle() does not take ownership, so the style is made a child of the menu and is
    // deleted with it.
    style->setParent(&menu);
    EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), 20);
    // These metrics must match a plain QCommonStyle, so the size of 20 set above may affect small
    // icons only.
    for (QStyle::PixelMetric metric :
         {QStyle::PM_ButtonMargin, QStyle::PM_MenuHMargin, QStyle::PM_LargeIconSize, QStyle::PM_ToolBarIconSize,
          QStyle::PM_ScrollBarExtent, QStyle::PM_MenuPanelWidth})
        EXPECT_EQ(style->pixelMetric(metric, nullptr, &menu), common.pixelMetric(metric, nullptr, &menu)) << metric;
}
