// Tests of the main window built as the program builds it: start-up state, docks, ribbon,
// help window, wheel filter, layout reset and the close questions.
#include "PreShellTestDriver.h"

#include "COpenGLView2DSetColorBarDlg.h"
#include "DialogsByName.h"
#include "MGMessageWidget.h"
#include "MGProjectWidget.h"
#include "PreProgram.h"
#include "QtWheelEventEater.h"
#include "frame/MGDock.h"
#include "frame/MGDockArea.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "tree/MGModelTreeItem.h"

#include <QAction>
#include <QComboBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace
{
// Finds a dock by the start of its title, which is enough for the property dock, whose title goes
// on with a node text such as 模型(*). The first match is returned, so the prefix must fit one dock
// only; nullptr means there is none.
MGDock* DockTitled(MGMainWindow& window, const QString& prefix)
{
    for (MGDock* dock : window.findChildren<MGDock*>())
        if (dock->windowTitle().startsWith(prefix))
            return dock;
    return nullptr;
}

TEST(MainWindow, StartsWithTitleDocksLogAndTree)
{
    PreShellTestDriver driver;
    MGMainWindow& window = driver.Window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KELMORATH.2D-Pre V1.1"));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));

    MGDock* view = DockTitled(window, QStringLiteral("图形"));
    MGDock* tree = DockTitled(window, QStringLiteral("模型生成器"));
    MGDock* property = DockTitled(window, QStringLiteral("属性窗口-"));
    MGDock* log = DockTitled(window, QStringLiteral("消息窗口"));
    // Stops here if a dock is missing, because the pointers are dereferenced from now on.
    ASSERT_TRUE(view && tree && property && log);
    EXPECT_EQ(property->windowTitle(), QStringLiteral("属性窗口-模型(*)"));
    MGDockArea* area = window.GetDockArea();
    EXPECT_EQ(area->CentralDock(), view);
    // The offscreen screen is small for the docks' minimum widths: lay out on a desktop size.
    window.showNormal();
    window.resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->dockWidgetArea(tree), Qt::LeftDockWidgetArea);
    EXPECT_EQ(area->dockWidgetArea(property), Qt::LeftDockWidgetArea);
    EXPECT_EQ(area->dockWidgetArea(log), Qt::BottomDockWidgetArea);
    // tree | property | view, the log under the view only.
    EXPECT_LT(tree->geometry().right(), property->geometry().left());
    EXPECT_LT(property->geometry().right(), view->geometry().left());
    EXPECT_GT(log->geometry().top(), view->geometry().bottom());
    EXPECT_GE(log->geometry().left(), view->geometry().left());
    // The tree and the property dock have no close button.
    EXPECT_FALSE(tree->features().testFlag(QDockWidget::DockWidgetClosable));
    EXPECT_FALSE(property->features().testFlag(QDockWidget::DockWidgetClosable));

    MGDock* help = window.GetHelpDock();
    // The help dock is a window of its own from the start, but hidden until its action is
    // triggered.
    EXPECT_TRUE(help->isHidden());
    EXPECT_TRUE(help->isWindow());
    ASSERT_TRUE(driver.Trigger(QStringLiteral("帮助文档")));
    EXPECT_TRUE(help->isVisible());
    // Closing hides the dock and does not delete it, so the same pointer can still be checked.
    help->close();
    EXPECT_TRUE(help->isHidden());

    const QStringList lines = driver.LogLines();
    // Start-up writes one line, and opening and closing the help adds none.
    ASSERT_EQ(lines.size(), 1);
    // The stamp has a space before its closing bracket and two spaces after the colon; the
    // geometry tests cut their log lines at this "]:".
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \]:  KELMORATH\.2D-Pre V1\.1$)"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();

    MGModelTreeItem* root = window.GetProjectWidget()->GetRootItem();
    EXPECT_EQ(root->text(0), QStringLiteral("模型(*)"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(driver.TopNodeTexts(), QStringList({"几何管理", "材料属性", "边界条件", "节理", "固定线", "可动线",
                                                  "杆单元", "散体颗粒", "粘结单元", "求解器管理"}));
}

// Renders the window at a desktop size into the PNG named by VOREX_SHELL_SCREENSHOT (when set),
// for a look at the layout; checks only that the picture has that size.
TEST(MainWindow, RendersAtDesktopSize)
{
    PreShellTestDriver driver;
    MGMainWindow& window = driver.Window();
    window.showNormal();
    window.resize(1400, 900);
    // The resize takes effect through queued events, which have to run before the picture is
    // taken.
    QCoreApplication::processEvents();
    const QPixmap picture = window.grab();
    EXPECT_EQ(picture.size(), QSize(1400, 900) * picture.devicePixelRatio());
    // Without the variable no file is written, so an ordinary run leaves nothing behind.
    const QByteArray path = qgetenv("VOREX_SHELL_SCREENSHOT");
    if (!path.isEmpty())
    {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path), "PNG"));
    }
}

TEST(MainWindow, RibbonHasTheFileMenuPagesGroupsAndSettings)
{
    PreShellTestDriver driver;
    MGRibbonBar* bar = driver.Window().GetRibbonBar();
    QToolButton* application = bar->ApplicationButton();
    EXPECT_EQ(application->text(), QStringLiteral("  文件  "));
    EXPECT_EQ(application->popupMode(), QToolButton::InstantPopup);
    QStringList fileActions;
    for (QAction* action : application->actions())
        fileActions << action->text();
    EXPECT_EQ(fileActions, QStringList({"打开文件", "保存文件", "另存文件", "退出程序"}));

    // Page titles with their group titles, both in order from left to right. They are not simply
    // the tree's texts: the tree has 散体颗粒 where the page is called 散体单元.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"几何管理", {"导入", "创建", "删除"}},
        {"材料属性", {"创建"}},
        {"边界条件", {"创建"}},
        {"节理", {"导入导出", "选择", "分组", "显示", "删除"}},
        {"固定线", {"导入导出", "选择", "分组", "显示", "删除"}},
        {"可动线", {"导入导出", "选择", "分组", "显示", "删除"}},
        {"杆单元", {"导入导出", "选择", "分组", "显示", "删除"}},
        {"散体单元", {"导入导出", "修复", "选择", "粘结", "分组", "显示", "删除"}},
        {"粘结单元", {"选择", "分组", "显示", "删除"}},
        {"求解器", {"创建"}},
        {"设置", {"工具栏风格", "关于"}},
    };
    // An ASSERT, since the loop below uses the same index for both lists.
    ASSERT_EQ(bar->Pages().size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p)
    {
        MGRibbonPage* page = bar->Pages()[p];
        EXPECT_EQ(page->Title(), expected[p].first);
        QStringList groups;
        for (MGRibbonGroup* group : page->Groups())
            groups << group->Title();
        EXPECT_EQ(groups, expected[p].second) << page->Title().toStdString();
    }
    // The second group of the last page, 关于 under 设置, holds both actions used here.
    MGRibbonGroup* about = bar->Pages().back()->Groups()[1];
    QAction* feedback = driver.Window().GetActionMap().value(QStringLiteral("问题反馈"));
    QAction* reset = driver.Window().GetActionMap().value(QStringLiteral("重置窗口"));
    ASSERT_TRUE(feedback && reset && about->ButtonFor(feedback) && about->ButtonFor(reset));
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("问题反馈"));
    // The state is changed on the action and read from its button, which shows that the button
    // follows it.
    feedback->setEnabled(false);
    EXPECT_FALSE(about->ButtonFor(feedback)->isEnabled());
    reset->setVisible(false);
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false just
    // because its page is not the one in front.
    EXPECT_TRUE(about->ButtonFor(reset)->isHidden());
    // The geometry manager's actions fill the first page; its import group holds its two buttons.
    QStringList importButtons;
    for (QToolButton* button : bar->Pages()[0]->Groups()[0]->findChildren<QToolButton*>())
        importButtons << button->text();
    // findChildren gives no promise about the order on screen, so the texts are sorted before they
    // are compared.
    importButtons.sort();
    EXPECT_EQ(importButtons, QStringList({"导入多边形", "导入线段"}));

    QComboBox* style = driver.Window().GetStyleCombo();
    QComboBox* theme = driver.Window().GetThemeCombo();
    std::vector<int> styleData, themeData;
    for (int i = 0; i < style->count(); ++i)
        styleData.push_back(style->itemData(i).toInt());
    for (int i = 0; i < theme->count(); ++i)
        themeData.push_back(theme->itemData(i).toInt());
    EXPECT_EQ(styleData, std::vector<int>({17, 18}));
    // The theme number is the item's data, not its row: row 0 carries 3, the theme at the start,
    // and row 4 carries 4.
    EXPECT_EQ(themeData, std::vector<int>({3, 0, 1, 2, 4, 5}));
    EXPECT_EQ(bar->RibbonTheme(), 3);
    EXPECT_EQ(bar->RibbonStyle(), 17);
    style->setCurrentIndex(1);
    EXPECT_EQ(bar->RibbonStyle(), 18);
    style->setCurrentIndex(0);
    EXPECT_EQ(bar->RibbonStyle(), 17);
    theme->setCurrentIndex(4);
    EXPECT_EQ(bar->RibbonTheme(), 4);

    // The wheel over the style combo changes nothing, with the program's filter installed.
    QtWheelEventEater eater;
    PreShellApp().installEventFilter(&eater);
    // One notch downwards. The combo stands on its first entry, so an unfiltered step down would
    // move it to the second, while a step up would change nothing and prove nothing.
    QWheelEvent wheel(QPointF(5, 5), style->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(style, &wheel);
    // Taken off again before the check, so the filter covers this one event only.
    PreShellApp().removeEventFilter(&eater);
    EXPECT_EQ(style->currentIndex(), 0);
}

TEST(MainWindow, ResetWindowRestoresTheStartLayout)
{
    PreShellTestDriver driver;
    MGMainWindow& window = driver.Window();
    MGDock* tree = DockTitled(window, QStringLiteral("模型生成器"));
    MGDock* property = DockTitled(window, QStringLiteral("属性窗口-"));
    MGDock* log = DockTitled(window, QStringLiteral("消息窗口"));
    // On a desktop-sized window (the offscreen screen is too small for the docks' minimum
    // widths), the start layout taken again.
    window.showNormal();
    window.resize(1600, 1000);
    QCoreApplication::processEvents();
    // Makes the present layout the one to return to. It must come after the resize and before the
    // changes, or the reset would aim at other geometries than those noted below.
    window.SaveDefaultPerspective();
    const QRect treeGeometry = tree->geometry();
    const QRect propertyGeometry = property->geometry();
    const QRect logGeometry = log->geometry();
    // Three kinds of change that the reset has to undo: a floating dock, a closed dock and a tree
    // 80 pixels wider.
    property->setFloating(true);
    log->close();
    window.GetDockArea()->resizeDocks({tree}, {tree->width() + 80}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_TRUE(driver.Trigger(QStringLiteral("重置窗口")));
    // The restored geometries are valid only after the layout events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(property->isFloating());
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(tree->geometry(), treeGeometry);
    EXPECT_EQ(property->geometry(), propertyGeometry);
    EXPECT_EQ(log->geometry(), logGeometry);
    // The reset must not bring up the help window, which is hidden in the start layout.
    EXPECT_TRUE(window.GetHelpDock()->isHidden());
}

// How the save step before closing goes. Succeeds is the one outcome that ends the matter; after a
// cancelled, failed or declined save the quit question still follows.
enum class Save
{
    None, // not modified: no save question
    Succeeds,
    Cancelled,
    Fails,
    Declined, // modified, answer No to saving
};

// One way of closing the window, with the scripted answers and the expected outcome.
struct CloseCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Save save;
    bool quitAnswer; // answer to "确认退出程序?" when asked
    bool viaExitAction;
    bool closes;
    // The expected questions in the order they are asked; error boxes are not listed here.
    std::vector<std::string> questions;
};

class CloseFlowTest : public ::testing::TestWithParam<CloseCase>
{
};

// Queues the answers in the order the window will ask for them, closes the window, and compares
// the questions asked and whether the window is gone. The order of queueing is what ties an answer
// to its question, so the save answer goes in before the quit answer.
TEST_P(CloseFlowTest, AsksThePartsQuestions)
{
    const CloseCase& c = GetParam();
    PreShellTestDriver driver;
    MGMainWindow& window = driver.Window();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    // Marks the project as modified, without which no save question is asked.
    if (c.save != Save::None)
        window.GetProjectWidget()->SendMessageAndMarkModified(QStringLiteral("changed"));
    switch (c.save)
    {
    case Save::None: break;
    case Save::Succeeds:
        driver.Prompt().QueueAnswer(true);
        driver.Prompt().QueueFileName(dir.filePath(QStringLiteral("a.VX2D")).toStdString());
        break;
    case Save::Cancelled:
        driver.Prompt().QueueAnswer(true);
        // An empty file name stands for a cancelled file dialog.
        driver.Prompt().QueueFileName("");
        break;
    case Save::Fails:
        driver.Prompt().QueueAnswer(true);
        // The folder "missing" does not exist, so the file cannot be written.
        driver.Prompt().QueueFileName(dir.filePath(QStringLiteral("missing/a.VX2D")).toStdString());
        break;
    case Save::Declined: driver.Prompt().QueueAnswer(false); break;
    }
    // Queued in every case, but after a successful save nobody asks for it. The two cases with
    // Succeeds have false here and still close.
    driver.Prompt().QueueAnswer(c.quitAnswer);
    if (c.viaExitAction)
        ASSERT_TRUE(driver.Trigger(QStringLiteral("退出程序")));
    else
        window.close();
    // A refused close leaves the window visible.
    EXPECT_EQ(window.isVisible(), !c.closes);
    std::vector<std::string> questions;
    for (const auto& record : driver.Prompt().Messages())
        if (record.kind == CScriptedPrompt::Kind::Question)
        {
            EXPECT_EQ(record.title, "提示");
            questions.push_back(record.text);
        }
    EXPECT_EQ(questions, c.questions);
    if (c.save == Save::Succeeds)
    {
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.VX2D"))));
    }
    if (c.save == Save::Fails)
    {
        // Message 0 is the save question, 1 the error box and 2 the quit question, so the failure
        // is reported before the user is asked to quit.
        EXPECT_EQ(driver.Prompt().Messages()[1].kind, CScriptedPrompt::Kind::Critical);
    }
}

const std::string kSave = "数据未保存,是否保存文件";
const std::string kQuit = "确认退出程序?";

// The first six cases close the window directly and the last three go through the exit action,
// which must ask the same questions. For example, SaveFailsThenNo asks to save, fails to write,
// asks to quit, gets No and stays open.
INSTANTIATE_TEST_SUITE_P(
    Flows, CloseFlowTest,
    ::testing::Values(CloseCase{"CleanNo", Save::None, false, false, false, {kQuit}},
                      CloseCase{"CleanYes", Save::None, true, false, true, {kQuit}},
                      CloseCase{"SavedAtOnce", Save::Succeeds, false, false, true, {kSave}},
                      CloseCase{"SaveCancelledThenYes", Save::Cancelled, true, false, true, {kSave, kQuit}},
                      CloseCase{"SaveFailsThenNo", Save::Fails, false, false, false, {kSave, kQuit}},
                      CloseCase{"DeclinedThenYes", Save::Declined, true, false, true, {kSave, kQuit}},
                      CloseCase{"ExitCleanNo", Save::None, false, true, false, {kQuit}},
                      CloseCase{"ExitSaved", Save::Succeeds, false, true, true, {kSave}},
                      CloseCase{"ExitDeclinedYes", Save::Declined, true, true, true, {kSave, kQuit}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The program's start-up registers every dialog the meta-type system makes by name: the tree's,
// the background and axis option dialogs and the views' display dialogs, the colour-bar dialog in
// the pre-processor's form.
TEST(MainWindow, StartUpMakesEveryOptionAndDisplayDialogByName)
{
    // The application object must exist before a dialog is made, because Qt widgets cannot be
    // constructed without one.
    PreShellApp();
    // Does the registration, so it must run before the lookups by name below.
    PreparePreProgram();
    ExpectDisplayDialogsMadeByName(false, COpenGLView2DSetColorBarDlg::Form::PreOrPostProcessor);
    ExpectMadeByName({{"BackgroundColorDialog", "背景显示设置"},
                      {"CoordinateAxisOptionDialog", "坐标轴设置"},
                      {"DialCoordinateAxisDisplayogDialog", "坐标轴显示设置"},
                      {"MGMeshGenerateDialog", nullptr}});
}
} // namespace
