// Tests of the ribbon and dock layer on its own: button sizes from the row proportion, buttons
// following their actions, styles and themes, dock content swapping and perspectives.
#include "PreShellTestDriver.h"

#include "frame/MGDock.h"
#include "frame/MGDockArea.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{
TEST(RibbonGroup, RowProportionPicksTheButtonAndButtonsFollowTheirActions)
{
    PreShellApp();
    MGRibbonBar bar;
    MGRibbonGroup* group = bar.AddPage(QStringLiteral("页"))->AddGroup(QStringLiteral("组"));
    // The actions are declared after the bar and so destroyed before it; each one removes itself
    // from the widgets it was added to while they still exist.
    QAction plain(QStringLiteral("大"));
    QAction small(QStringLiteral("小"));
    // Plain addAction() names no row proportion and gives the large button with its text under the
    // icon; kSmallRow gives the small one with text beside it.
    group->addAction(&plain);
    group->AddAction(&small, MGRibbonGroup::kSmallRow);
    QAction* separator = group->AddSeparator();
    auto* owned = new QLabel(QStringLiteral("部件"));
    group->AddWidget(owned);
    EXPECT_TRUE(separator->isSeparator());
    // The group becomes the label's parent and so its owner, which is why the test does not delete
    // it.
    EXPECT_EQ(owned->parent(), group);
    ASSERT_NE(group->ButtonFor(&plain), nullptr);
    EXPECT_FALSE(group->IsSmall(&plain));
    EXPECT_TRUE(group->IsSmall(&small));
    EXPECT_EQ(group->ButtonFor(&plain)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(group->ButtonFor(&small)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    bar.show();
    plain.setEnabled(false);
    EXPECT_FALSE(group->ButtonFor(&plain)->isEnabled());
    plain.setEnabled(true);
    EXPECT_TRUE(group->ButtonFor(&plain)->isEnabled());
    small.setVisible(false);
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would also depend
    // on every parent being shown.
    EXPECT_TRUE(group->ButtonFor(&small)->isHidden());
    small.setVisible(true);
    EXPECT_FALSE(group->ButtonFor(&small)->isHidden());
    int triggered = 0;
    QObject::connect(&plain, &QAction::triggered, [&triggered] { ++triggered; });
    // The link works in the other direction as well: a click on the button must trigger the
    // action, and only once.
    group->ButtonFor(&plain)->click();
    EXPECT_EQ(triggered, 1);
}

TEST(RibbonBar, StylesChangeTheLayoutAndBackAndThemesAreDistinct)
{
    PreShellApp();
    MGRibbonBar bar;
    MGRibbonGroup* group = bar.AddPage(QStringLiteral("页"))->AddGroup(QStringLiteral("组"));
    QAction action(QStringLiteral("大"));
    group->addAction(&action);
    bar.show();
    // The sizes are measured rather than written as fixed pixels, since they can vary with font
    // and platform style. They are the baseline for the compact style and for the way back.
    const int looseHeight = bar.Tabs()->height();
    const QSize looseIcon = group->ButtonFor(&action)->iconSize();
    bar.SetRibbonStyle(MGRibbonBar::kStyleCompact);
    EXPECT_EQ(bar.RibbonStyle(), 18);
    EXPECT_LT(bar.Tabs()->height(), looseHeight);
    EXPECT_NE(group->ButtonFor(&action)->iconSize(), looseIcon);
    // An unknown style is refused and the current one, 18, stays.
    bar.SetRibbonStyle(99);
    EXPECT_EQ(bar.RibbonStyle(), 18);
    bar.SetRibbonStyle(MGRibbonBar::kStyleLoose);
    EXPECT_EQ(bar.Tabs()->height(), looseHeight);
    EXPECT_EQ(group->ButtonFor(&action)->iconSize(), looseIcon);
    EXPECT_EQ(group->ButtonFor(&action)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Collects the sheets seen so far, so each theme is compared with all the earlier ones.
    QStringList sheets;
    for (int theme = 0; theme <= 5; ++theme)
    {
        bar.SetRibbonTheme(theme);
        EXPECT_EQ(bar.RibbonTheme(), theme);
        EXPECT_FALSE(bar.styleSheet().isEmpty());
        EXPECT_FALSE(sheets.contains(bar.styleSheet()));
        sheets << bar.styleSheet();
    }
    // One past the last theme: it is refused, and the 5 left by the loop remains.
    bar.SetRibbonTheme(6);
    EXPECT_EQ(bar.RibbonTheme(), 5);
}

TEST(Dock, SwapsItsContentWithAndWithoutScrollArea)
{
    PreShellApp();
    MGDock dock(QStringLiteral("坞"));
    // Follows the widget through being taken out and put back, and turns null once the dock
    // deletes it.
    QPointer<QWidget> first = new QWidget;
    // With true the content sits inside a scroll area, but Content() still returns the widget that
    // was passed in.
    dock.SetWidget(first, true);
    EXPECT_EQ(dock.Content(), first);
    QWidget* taken = dock.TakeWidget();
    EXPECT_EQ(taken, first);
    // Taking the content cuts its parent link, so from here until the next SetWidget() the caller
    // owns it.
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(dock.Content(), nullptr);
    EXPECT_EQ(dock.TakeWidget(), nullptr);
    dock.SetWidget(taken, false);
    // With false there is no scroll area in between, so the dock's direct widget is the content
    // itself.
    EXPECT_EQ(dock.widget(), taken);
    dock.SetWidget(new QWidget, true); // the shown content is deleted
    EXPECT_EQ(first, nullptr);
    dock.SetClosable(false);
    EXPECT_FALSE(dock.features().testFlag(QDockWidget::DockWidgetClosable));
}

TEST(DockArea, PerspectiveRestoresFloatingAndClosedDocks)
{
    PreShellApp();
    MGDockArea area;
    auto* centre = new MGDock(QStringLiteral("中"));
    centre->SetWidget(new QWidget, false);
    area.SetCentralDock(centre);
    auto* left = new MGDock(QStringLiteral("左"));
    auto* bottom = new MGDock(QStringLiteral("下"));
    area.AddDock(left, Qt::LeftDockWidgetArea);
    area.AddDock(bottom, Qt::BottomDockWidgetArea);
    area.resize(800, 600);
    area.show();
    // Lets the layout settle, so that the saved perspective and the geometry read below belong to
    // the final arrangement.
    QCoreApplication::processEvents();
    area.SavePerspective(QStringLiteral("默认"));
    // Opening a name that was never saved only returns false.
    EXPECT_FALSE(area.OpenPerspective(QStringLiteral("其他")));
    const QRect leftGeometry = left->geometry();
    // The two docks are disturbed in different ways, one floated and one closed, so that restoring
    // has to undo both.
    left->setFloating(true);
    bottom->close();
    EXPECT_TRUE(bottom->isHidden());
    ASSERT_TRUE(area.OpenPerspective(QStringLiteral("默认")));
    // The restored layout also needs its events processed before the geometry can be compared.
    QCoreApplication::processEvents();
    EXPECT_FALSE(left->isFloating());
    EXPECT_FALSE(bottom->isHidden());
    EXPECT_EQ(left->geometry(), leftGeometry);
    EXPECT_EQ(area.dockWidgetArea(bottom), Qt::BottomDockWidgetArea);
}
} // namespace
