// The post-processor's main window: its actions, menus, tool bars, docks and tree as built; and,
// on a run the solver wrote, opening from the File menu, replaying every frame into the view,
// the view's refits, mouse picks through the tool-bar controls, and closing.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "PostWindowFixture.h"

#include "COpenGLView2DSetColorBarDlg.h"
#include "DialogsByName.h"
#include "MenuButtonPixels.h"
#include "PostProgram.h"
#include "ProcessFileTestWriter.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QWidgetAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using Layer = COpenGLView2D::Layer;

TEST_F(PostWindow, ActionsMenusAndToolBarsAsBuilt)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KELMORATH.2D-Post V1.1 "));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("就绪"));

    struct ActionRow
    {
        const char *key, *text, *icon, *toolTip, *statusTip, *whatsThis;
    };
    const ActionRow actions[] = {
        {"打开文件", "打开计算过程文件…", "File_1.png", "打开计算过程文件", "打开计算过程文件", ""},
        {"关闭文件", "关闭计算过程文件…", "Close.svg", "关闭计算过程文件", "关闭计算过程文件", ""},
        {"导出文件", "导出计算过程数据…", "File_2.png", "导出计算过程数据", "导出计算过程数据", ""},
        {"退出程序", "退出(&X)", "", "", "退出应用程序", ""},
        {"适应窗口", "缩放到窗口大小", "Fullscreen.svg", "", "", "适应窗口"},
        {"编辑视角", "编辑视角", "EditViewAngle.svg", "", "", "编辑视角"},
        {"添加视角", "添加视角", "AddViewAngle.svg", "", "", "添加视角"},
        {"坐标轴", "设置坐标轴显示...", "ShowAxes.svg", "坐标轴显示", "坐标轴显示", ""},
        {"显示设置", "显示设置...", "GraphicsSetting.svg", "显示设置", "显示设置", ""},
        {"颜色条", "设置颜色条显示...", "ColorBar.svg", "颜色条显示", "颜色条显示", ""},
        {"关于", "关于KELMORATH.2D-Post V1.0…", "Help_1.png", "关于KELMORATH.2D-Post V1.0",
         "显示KELMORATH.2D-Post V1.0相关信息", ""},
        {"高级功能", "高级功能…", "Help_2.png", "高级功能", "高级功能", ""},
    };
    for (const ActionRow& row : actions)
    {
        SCOPED_TRACE(row.key);
        QAction* a = window->Action(QString::fromUtf8(row.key));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->parent(), window.get());
        EXPECT_EQ(a->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(row.statusTip));
        EXPECT_EQ(a->whatsThis(), QString::fromUtf8(row.whatsThis));
        // Qt shows the text as the tool tip when none is set.
        EXPECT_EQ(a->toolTip(), *row.toolTip ? QString::fromUtf8(row.toolTip) : QString(a->text()).remove(QLatin1Char('&')));
        if (*row.icon)
        {
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/") + QString::fromUtf8(row.icon)));
            EXPECT_FALSE(a->icon().pixmap(16, 16).isNull());
        }
        else
            EXPECT_TRUE(a->icon().isNull());
    }
    EXPECT_EQ(window->Action(QStringLiteral("退出程序"))->shortcut(), QKeySequence(QKeySequence::Quit));

    // Menus and tool bars, by action key; "" a separator, "#" a widget.
    struct Bar
    {
        const char* title;
        std::vector<const char*> entries;
    };
    const Bar menus[] = {
        {"文件(&F)", {"打开文件", "导出文件", "关闭文件", "", "退出程序"}},
        {"设置(&T)", {"适应窗口", "编辑视角", "添加视角"}},
        {"显示(&S)", {"坐标轴", "", "显示设置", "", "颜色条", ""}},
        {"帮助(&H)", {"关于", "高级功能"}},
    };
    const Bar bars[] = {
        {"文件", {"打开文件", "导出文件", "关闭文件"}},
        {"显示", {"", "适应窗口", "编辑视角", "添加视角"}},
        {"设置", {"", "坐标轴", "显示设置", "颜色条", "", "#", "#", ""}},
        {"拾取", {"#", "#", "#", "#", "#"}},
    };
    auto check = [&](const QList<QAction*>& got, const std::vector<const char*>& want) {
        ASSERT_EQ(got.size(), static_cast<qsizetype>(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i)
        {
            const std::string entry = want[i];
            if (entry.empty())
                EXPECT_TRUE(got[i]->isSeparator()) << i;
            else if (entry == "#")
                EXPECT_TRUE(qobject_cast<QWidgetAction*>(got[i]) != nullptr || got[i]->text().isEmpty()) << i;
            else
                EXPECT_EQ(got[i], window->Action(QString::fromStdString(entry))) << entry;
        }
    };
    const QList<QAction*> menuActions = window->menuBar()->actions();
    ASSERT_EQ(menuActions.size(), 4);
    for (int m = 0; m < 4; ++m)
    {
        EXPECT_EQ(menuActions[m]->text(), QString::fromUtf8(menus[m].title));
        check(menuActions[m]->menu()->actions(), menus[m].entries);
    }
    const QList<QToolBar*> toolBars = window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(toolBars.size(), 4);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ(toolBars[b]->windowTitle(), QString::fromUtf8(bars[b].title));
        EXPECT_EQ(window->toolBarArea(toolBars[b]), Qt::TopToolBarArea);
        check(toolBars[b]->actions(), bars[b].entries);
    }
}

TEST_F(PostWindow, PickControlsAndDocksAsBuilt)
{
    // The pick controls and the zoom step.
    QComboBox* mode = window->PickModeComboBox();
    ASSERT_EQ(mode->count(), 5);
    const char* modes[] = {"无", "单点", "框选", "圆选", "多边形"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mode->itemText(i), QString::fromUtf8(modes[i]));
    EXPECT_EQ(mode->currentIndex(), 2);
    EXPECT_EQ(window->PickMode(), 2);
    EXPECT_EQ(view().SelectMode(), 2);
    QComboBox* strategy = window->PickStrategyComboBox();
    ASSERT_EQ(strategy->count(), 2);
    EXPECT_EQ(strategy->itemText(0), QStringLiteral("增选"));
    EXPECT_EQ(strategy->itemText(1), QStringLiteral("弃选"));
    EXPECT_EQ(strategy->currentIndex(), 0);
    QToolButton* target = window->PickTargetButton();
    EXPECT_EQ(target->text(), QStringLiteral("拾取目标"));
    EXPECT_EQ(target->popupMode(), QToolButton::MenuButtonPopup);
    QMenu* menu = window->PickTargetMenu();
    EXPECT_EQ(target->menu(), menu);
    EXPECT_EQ(menu->title(), QStringLiteral("拾取目标"));
    EXPECT_EQ(menu->objectName(), QStringLiteral("MenuPickupObject"));
    // The menu arrow is drawn as an arrow, not as a block of the text colour.
    const CMenuArrowPixels arrow = MenuArrowPixels(*target);
    EXPECT_GT(arrow.dark, 0);
    EXPECT_LT(arrow.dark, arrow.area / 10);
    const char* targets[] = {"圆盘", "固定线", "可动线", "杆单元"};
    ASSERT_EQ(menu->actions().size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(menu->actions()[i]->text(), QString::fromUtf8(targets[i]));
        EXPECT_TRUE(menu->actions()[i]->isCheckable() && menu->actions()[i]->isChecked());
    }
    QSpinBox* zoom = window->ZoomStepSpinBox();
    EXPECT_EQ(zoom->minimum(), 1);
    EXPECT_EQ(zoom->maximum(), 100);
    EXPECT_EQ(zoom->singleStep(), 10);
    EXPECT_EQ(zoom->value(), 1);
    EXPECT_EQ(zoom->minimumWidth(), 60);
    EXPECT_EQ(zoom->style()->name().toLower(), QStringLiteral("fusion"));

    // Docks: the tree on the left, 197 to 198 wide, the replay bar at the bottom, both fixed.
    QDockWidget* tree = window->TreeDock();
    EXPECT_EQ(window->dockWidgetArea(tree), Qt::LeftDockWidgetArea);
    EXPECT_EQ(tree->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(tree->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(tree->minimumWidth(), 197);
    EXPECT_EQ(tree->maximumWidth(), 198);
    EXPECT_NE(tree->titleBarWidget(), nullptr);
    EXPECT_EQ(tree->widget(), window->OperationTree());
    QDockWidget* replay = window->ReplayDock();
    EXPECT_EQ(window->dockWidgetArea(replay), Qt::BottomDockWidgetArea);
    EXPECT_EQ(replay->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(replay->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_NE(replay->titleBarWidget(), nullptr);
    EXPECT_EQ(replay->widget(), window->ReplayBar());
    EXPECT_EQ(window->corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->corner(Qt::BottomRightCorner), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->centralWidget(), &view());
}

TEST_F(PostWindow, ThirtyFiveTreeItemsAllExpanded)
{
    struct Item
    {
        const char* text;
        int parent;
        bool leaf;
    };
    const Item items[] = {
        {"选择圆盘", -1, false}, {"全选", 0, true}, {"全部未选", 0, true}, {"交换已选和未选", 0, true},
        {"按坐标范围", 0, true}, {"选择线", 0, false}, {"从.SL文件导入", 5, true}, {"选择线选择", 5, true},
        {"删除", 5, true}, {"选择框", 0, false}, {"从.SS文件导入", 9, true}, {"选择框选择", 9, true},
        {"删除", 9, true}, {"其他选择方式", 0, true}, {"选择其他单元", -1, false}, {"固定线", 14, true},
        {"可动线", 14, true}, {"杆单元", 14, true}, {"切割线", -1, false}, {"从.CutL2文件导入", 18, true},
        {"删除", 18, true}, {"导出当前数据", -1, false}, {"圆盘数据", 21, true}, {"固定线受力数据", 21, true},
        {"可动线受力数据", 21, true}, {"杆单元数据", 21, true}, {"切割线受力数据", 21, true},
        {"其他数据", 21, true}, {"导出全程数据", -1, false}, {"圆盘数据", 28, true},
        {"固定线受力数据", 28, true}, {"可动线受力数据", 28, true}, {"杆单元数据", 28, true},
        {"切割线受力数据", 28, true}, {"其他数据", 28, true},
    };
    QTreeWidget* tree = window->OperationTree();
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->backgroundRole(), QPalette::Dark);
    EXPECT_EQ(tree->topLevelItemCount(), 5);
    std::set<QTreeWidgetItem*> seen;
    for (int i = 0; i < CMainWindow::kTreeItemCount; ++i)
    {
        SCOPED_TRACE(i);
        QTreeWidgetItem* item = window->TreeItem(i);
        ASSERT_NE(item, nullptr);
        seen.insert(item);
        EXPECT_EQ(item->text(0), QString::fromUtf8(items[i].text));
        EXPECT_EQ(item->parent(), items[i].parent < 0 ? nullptr : window->TreeItem(items[i].parent));
        EXPECT_EQ(!item->icon(0).isNull(), items[i].leaf);
        EXPECT_TRUE(items[i].leaf || item->isExpanded());
    }
    EXPECT_EQ(seen.size(), 35u);
}

TEST_F(PostWindow, OpeningFromTheFileMenuThenReplayingEveryFrameIntoTheView)
{
    REQUIRE_DISPLAY();
    ShowAndOpen();
    const QString path = QString::fromStdString(s_run->ProcessFile().string());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KELMORATH.2D-Post V1.1 ") + path);
    const int last = CSolvedRun::kFrames - 1;
    EXPECT_EQ(bar().Slider()->maximum(), last);
    EXPECT_EQ(bar().Slider()->value(), last);
    EXPECT_EQ(bar().CurrentFrameLabel()->text(), QString::number(last));
    EXPECT_EQ(bar().TotalStepLabel()->text(), QStringLiteral("40"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("就绪"));
    EXPECT_GE(window->TreeDock()->width(), 197);
    EXPECT_LE(window->TreeDock()->width(), 198);

    // The view holds what the model packed for the frame on show, layer by layer.
    const std::pair<CModelData::ViewLayer, int> layers[] = {
        {CModelData::ViewLayer::Disk, Layer::DiskLayer},
        {CModelData::ViewLayer::Bond, Layer::BondLayer},
        {CModelData::ViewLayer::MicroCrack, Layer::MicroCrackLayer},
        {CModelData::ViewLayer::FixedLine, COpenGLView2D::FixedLines},
        {CModelData::ViewLayer::MovableLine, COpenGLView2D::MovableLines},
        {CModelData::ViewLayer::Bolt, COpenGLView2D::Bolts},
        {CModelData::ViewLayer::CalculationArea, COpenGLView2D::CalculationArea},
    };
    auto expectFrameInView = [&](int frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(model().m_lCurrentFrame, frame);
        EXPECT_EQ(model().Frame().CurrentStep, 10 * frame);
        EXPECT_EQ(bar().CurrentFrameLabel()->text(), QString::number(frame));
        EXPECT_EQ(bar().CurrentStepLabel()->text(), QString::number(10 * frame));
        EXPECT_EQ(bar().CurrentTimeLabel()->text(), CReshowController::TimeText(model().Frame().CurrentTime));
        for (const auto& [modelLayer, viewLayer] : layers)
        {
            const ViewDataBuffer& packed = model().GetViewData(modelLayer);
            const COpenGLView2D::LayerLoad& got = view().LastLayerLoad(viewLayer);
            ASSERT_GT(packed.Count, 0) << viewLayer;
            EXPECT_EQ(got.floatCount, packed.Count) << viewLayer;
            EXPECT_EQ(got.first, packed.Data[0]) << viewLayer;
            EXPECT_EQ(got.second, packed.Data[1]) << viewLayer;
            EXPECT_EQ(got.last, packed.Data[packed.Count - 1]) << viewLayer;
        }
    };
    expectFrameInView(last);
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).floatCount, 9 * CSolvedRun::kDisks);

    // Back to the first frame, then forward play tick by tick to the end.
    QTest::mouseClick(bar().ButtonAt(CReshowController::FirstFrame), Qt::LeftButton);
    expectFrameInView(0);
    const float firstY = view().LastLayerLoad(Layer::DiskLayer).second;
    QTest::mouseClick(bar().ButtonAt(CReshowController::Play), Qt::LeftButton);
    for (int frame = 1; frame <= last; ++frame)
    {
        bar().OnTimerTick();
        expectFrameInView(frame);
    }
    EXPECT_TRUE(bar().IsStopped());
    EXPECT_LT(view().LastLayerLoad(Layer::DiskLayer).second, firstY); // the disks fell
    // And backwards at 2.0x: frames 2 and 0.
    bar().SpeedComboBox()->setCurrentIndex(7);
    QTest::mouseClick(bar().ButtonAt(CReshowController::Reverse), Qt::LeftButton);
    bar().OnTimerTick();
    expectFrameInView(2);
    bar().OnTimerTick();
    expectFrameInView(0);
    EXPECT_TRUE(bar().IsStopped());

    // A "Disk" layer alone keeps the camera; the calculation-area layer refits it.
    view().SetViewAngle(3.0f, -2.0f, 0.25f);
    const int areaLoads = view().LastLayerLoad(COpenGLView2D::CalculationArea).loads;
    QTest::keyClick(&bar(), Qt::Key_Right);
    EXPECT_EQ(view().LastLayerLoad(COpenGLView2D::CalculationArea).loads, areaLoads);
    EXPECT_EQ(view().MoveX(), 3.0f);
    EXPECT_EQ(view().Zoom(), 0.25f);
    model().UpdateViewData("CalculationArea");
    EXPECT_EQ(view().LastLayerLoad(COpenGLView2D::CalculationArea).loads, areaLoads + 1);
    EXPECT_NE(view().Zoom(), 0.25f);
    EXPECT_TRUE(prompt.Records().empty());

    // A frame the model cannot read: its reason goes to the status bar.
    emit model().FrameLoadFailed(3, QStringLiteral("帧 3 数据已损坏：测试"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("帧 3 数据已损坏：测试"));

    // Closing the file: read-outs 0 / 0, the layers emptied, the slider loads nothing.
    MenuEntry("文件(&F)", "关闭计算过程文件…")->trigger();
    EXPECT_FALSE(model().IsFileOpen());
    EXPECT_EQ(bar().CurrentFrameLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(bar().TotalFramesLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).floatCount, 0);
    const int diskLoads = view().LastLayerLoad(Layer::DiskLayer).loads;
    bar().Slider()->setValue(1);
    QTest::mouseClick(bar().ButtonAt(CReshowController::NextFrame), Qt::LeftButton);
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).loads, diskLoads);

    // Closing the window with a file open asks nothing.
    prompt.QueueFileName(s_run->ProcessFile().string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    ASSERT_TRUE(model().IsFileOpen());
    prompt.ClearRecords();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompt.Records().empty());
}

TEST_F(PostWindow, ColouringBySpeedOfAFileWithoutSpeedsSaysSo)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A process file written without "ParticleVelocity": every speed reads 0.
    const ProcessFileTest::Header header = ProcessFileTest::MakeSampleHeader(3, {"BasicData"});
    const auto noSpeeds = s_run->Folder() / "no-speeds.VXFP2";
    ProcessFileTest::SaveBytes(noSpeeds, ProcessFileTest::WriteFile(header, {ProcessFileTest::MakeSampleFrame(header, 0),
                                                                             ProcessFileTest::MakeSampleFrame(header, 1)}));
    const auto open = [&](const std::filesystem::path& file) {
        prompt.ClearRecords();
        prompt.QueueFileName(file.string());
        MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
        ASSERT_TRUE(model().IsFileOpen());
    };
    const auto notices = [&] {
        int count = 0;
        for (const auto& m : prompt.Messages())
            count += m.text.find("不含颗粒速度数据") != std::string::npos;
        return count;
    };
    open(noSpeeds);
    EXPECT_EQ(notices(), 0) << "nothing is coloured yet";

    // Each accepted colour-bar choice: the speeds tell, the positions and groups do not.
    struct Case
    {
        int quantity;
        bool notice;
    };
    for (const Case c : {Case{3, false}, Case{2, true}, Case{1, false}, Case{4, true}, Case{7, false}, Case{5, true}})
    {
        SCOPED_TRACE(c.quantity);
        prompt.ClearRecords();
        AnswerNextModalDialog([quantity = c.quantity](QDialog* d) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("comboBoxShowedPhysicalQuantity"));
            ASSERT_NE(box, nullptr);
            box->setCurrentIndex(quantity);
            ClickButton(d, "pushButtonOk");
        });
        MenuEntry("显示(&S)", "设置颜色条显示...")->trigger();
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(notices(), c.notice ? 1 : 0);
        if (c.notice && !prompt.Messages().empty())
        {
            EXPECT_EQ(prompt.Messages().back().kind, CScriptedPrompt::Kind::Information);
        }
    }

    // Speed still shown: opening such a file tells at once, a file with speeds does not.
    MenuEntry("文件(&F)", "关闭计算过程文件…")->trigger();
    open(noSpeeds);
    EXPECT_EQ(notices(), 1);
    MenuEntry("文件(&F)", "关闭计算过程文件…")->trigger();
    open(s_run->ProcessFile());
    EXPECT_TRUE(model().HasParticleVelocityData());
    EXPECT_EQ(notices(), 0);
}

// The open of a file of many disks runs behind a bar without a button: the bar is up from the
// start of the read to its end and only moves forward, and the window goes on processing its
// events while the file is still being read (the real bar processes them at every move).
TEST_F(PostWindow, OpeningAFileOfManyDisksRunsBehindABarWhileTheWindowGoesOn)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const ProcessFileTest::Header header = ProcessFileTest::MakeSampleHeader(20000, {"BasicData"});
    const auto many = s_run->Folder() / "many-disks.VXFP2";
    ProcessFileTest::SaveBytes(many, ProcessFileTest::WriteFile(header, {ProcessFileTest::MakeSampleFrame(header, 1)}));

    prompt.OnProgress([](int) { QCoreApplication::processEvents(); });
    bool eventsDuringRead = false;
    QTimer::singleShot(0, window.get(), [&] { eventsDuringRead = prompt.ProgressShown() && !model().IsFileOpen(); });
    prompt.QueueFileName(many.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    prompt.OnProgress({});

    ASSERT_TRUE(model().IsFileOpen());
    EXPECT_EQ(model().Header().DiskCount(), 20000);
    EXPECT_TRUE(eventsDuringRead) << "the window processed no event while the file was read";
    std::vector<CScriptedPrompt::Record> bars;
    for (const CScriptedPrompt::Record& r : prompt.Records())
        if (r.kind == CScriptedPrompt::Kind::Progress)
            bars.push_back(r);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].title, "正在加载文件，请稍候...");
    EXPECT_EQ(bars[0].text, "0..1000");
    EXPECT_EQ(prompt.ProgressCancelText(), "");
    EXPECT_FALSE(prompt.ProgressShown());
    const std::vector<std::int64_t>& steps = prompt.ProgressValues();
    ASSERT_GE(steps.size(), 3u) << "moved during the read and while the view took the layers";
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_GE(steps.front(), 0);
    EXPECT_EQ(steps.back(), 1000);
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).floatCount, 9 * 20000);
    EXPECT_TRUE(prompt.Messages().empty());
}

// A whole-run export of a file of many disks walks its frames behind one bar over the frames,
// which only rises, while the window processes its events; a frame the replay asks for meanwhile
// waits for the walk, and the file is the one the export writes without a window.
TEST_F(PostWindow, AWholeRunExportRunsBehindABarOverTheFramesWhileTheWindowGoesOn)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    constexpr int kFrames = 6;
    const ProcessFileTest::Header header = ProcessFileTest::MakeSampleHeader(20000, {"BasicData"});
    std::vector<ProcessFileTest::Frame> frames;
    for (int k = 0; k < kFrames; ++k)
        frames.push_back(ProcessFileTest::MakeSampleFrame(header, k));
    const auto many = s_run->Folder() / "many-disks-history.VXFP2";
    ProcessFileTest::SaveBytes(many, ProcessFileTest::WriteFile(header, frames));
    const auto expected = s_run->Folder() / "many-disks-history-direct.Disk";
    const auto exported = s_run->Folder() / "many-disks-history.Disk";
    {
        CModelData direct; // no prompt: the walk runs in the call
        ASSERT_TRUE(direct.OpenFile(many.string()));
        direct.SelectAllDisks();
        ASSERT_TRUE(direct.ExportSelectedDiskHistoryData(0, expected.string()));
    }
    prompt.QueueFileName(many.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    ASSERT_TRUE(model().IsFileOpen());
    model().SelectAllDisks();
    prompt.ClearRecords();

    bool eventsDuringWalk = false;
    prompt.OnProgress([&](int step) {
        if (step == 1) // the bar is up: an event for the window while the frames are walked
            QTimer::singleShot(0, window.get(), [&] {
                eventsDuringWalk = prompt.ProgressShown();
                bar().Slider()->setValue(0); // the replay asks for frame 0 while the walk holds the model
            });
        QCoreApplication::processEvents();
    });
    AnswerNextModalDialog([](QDialog* d) {
        d->findChild<QComboBox*>()->setCurrentIndex(0); // ".Disk"
        ClickButton(d, "pushButtonOK");
    });
    prompt.QueueFileName(exported.string());
    DoubleClick(window->TreeItem(29)); // "导出全程数据" → "圆盘数据"
    prompt.OnProgress({});

    EXPECT_TRUE(eventsDuringWalk) << "the window processed no event while the frames were walked";
    std::vector<CScriptedPrompt::Record> bars;
    for (const CScriptedPrompt::Record& r : prompt.Records())
        if (r.kind == CScriptedPrompt::Kind::Progress)
            bars.push_back(r);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].title, "正在导出全程数据，请稍候...");
    EXPECT_EQ(bars[0].text, "0.." + std::to_string(kFrames));
    EXPECT_EQ(prompt.ProgressCancelText(), "");
    EXPECT_FALSE(prompt.ProgressShown());
    const std::vector<std::int64_t>& steps = prompt.ProgressValues();
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_GE(steps.front(), 0);
    EXPECT_EQ(steps.back(), kFrames);
    EXPECT_TRUE(prompt.Messages().empty());
    QFile want(QString::fromStdString(expected.string())), got(QString::fromStdString(exported.string()));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly) && got.open(QIODevice::ReadOnly));
    const QByteArray wantBytes = want.readAll();
    EXPECT_GT(wantBytes.count('\n'), 20000 * kFrames);
    EXPECT_TRUE(got.readAll() == wantBytes) << "the file differs from the export without a window";
    // The frame the replay asked for is on show once the walk gave the model back.
    EXPECT_EQ(model().m_lCurrentFrame, 0);
    EXPECT_EQ(model().Frame().CurrentStep, frames[0].step);
}

// An open that fails says why once, and leaves no bar up, no file open, the view empty and the
// title bare.
TEST_F(PostWindow, AFailedOpenLeavesNoBarNoFileAndTheBareTitle)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<char> bytes;
    {
        QFile run(QString::fromStdString(s_run->ProcessFile().string()));
        ASSERT_TRUE(run.open(QIODevice::ReadOnly));
        const QByteArray all = run.readAll();
        bytes.assign(all.begin(), all.end());
    }
    // Every length kept, the header's values after its version text zeroed: indexed, then
    // refused while the header is parsed.
    ASSERT_GT(bytes.size(), 8u);
    std::uint64_t headerLength = 0;
    for (int i = 7; i >= 0; --i)
        headerLength = headerLength << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    ASSERT_LT(8 + headerLength, bytes.size());
    std::fill(bytes.begin() + 48, bytes.begin() + 8 + static_cast<std::ptrdiff_t>(headerLength), '\0');
    const auto damaged = s_run->Folder() / "damaged-header.VXFP2";
    ProcessFileTest::SaveBytes(damaged, bytes);
    const struct
    {
        std::filesystem::path file;
        CScriptedPrompt::Kind kind;
        const char* textStart;
    } cases[] = {
        {s_run->Folder() / "missing.VXFP2", CScriptedPrompt::Kind::Information, "文件无法打开！"},
        {damaged, CScriptedPrompt::Kind::Warning, "无法解析文件"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.string());
        prompt.ClearRecords();
        prompt.QueueFileName(c.file.string());
        MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
        EXPECT_FALSE(prompt.ProgressShown());
        EXPECT_FALSE(model().IsFileOpen());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("KELMORATH.2D-Post V1.1 "));
        const std::vector<CScriptedPrompt::Record> messages = prompt.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        EXPECT_EQ(messages[0].text.rfind(c.textStart, 0), 0u) << messages[0].text;
        EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).floatCount, 0);
    }
}

// The title names the open file after the base title, and the base title alone once none is open.
TEST_F(PostWindow, TheTitleFollowsTheOpenFile)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString base = QStringLiteral("KELMORATH.2D-Post V1.1 ");
    const QString run = QString::fromStdString(s_run->ProcessFile().string());
    const auto missing = s_run->Folder() / "not-there.VXFP2";
    const struct
    {
        const char* command;
        std::string file; // answered to the open dialog
        QString title;
    } steps[] = {
        {"打开计算过程文件…", s_run->ProcessFile().string(), base + run},
        {"关闭计算过程文件…", "", base},
        {"打开计算过程文件…", missing.string(), base},
        {"打开计算过程文件…", s_run->ProcessFile().string(), base + run},
        {"打开计算过程文件…", "", base + run}, // refused while a file is open, nothing asked
        {"关闭计算过程文件…", "", base},
        {"关闭计算过程文件…", "", base},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.command) + " " + step.file);
        if (!step.file.empty())
            prompt.QueueFileName(step.file);
        MenuEntry("文件(&F)", step.command)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->windowTitle(), step.title);
    }
}

// A small run of sample frames written as the solver writes them; `damagedFrame` (when not -1)
// has the tag byte of one disk's x changed, whose offset in the file `damagedByte` receives.
std::filesystem::path WriteSmallRun(const std::filesystem::path& file, int disks, int frameCount,
                                    const std::set<std::string>& quantities,
                                    std::vector<ProcessFileTest::Frame>& frames, int damagedFrame = -1,
                                    std::size_t* damagedByte = nullptr)
{
    const ProcessFileTest::Header header = ProcessFileTest::MakeSampleHeader(disks, quantities);
    frames.clear();
    for (int k = 0; k < frameCount; ++k)
        frames.push_back(ProcessFileTest::MakeSampleFrame(header, k));
    constexpr double kMarker = 4321.0625; // stands once in the file
    if (damagedFrame >= 0)
        frames[static_cast<std::size_t>(damagedFrame)].disks[static_cast<std::size_t>(disks / 2)].x = kMarker;
    std::vector<char> bytes = ProcessFileTest::WriteFile(header, frames);
    if (damagedFrame >= 0)
    {
        char pattern[9] = {5}; // a DOUBLE's tag, then its bytes
        std::memcpy(pattern + 1, &kMarker, sizeof kMarker);
        const auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof pattern);
        EXPECT_NE(at, bytes.end());
        *damagedByte = static_cast<std::size_t>(at - bytes.begin());
        bytes[*damagedByte] = '\x7f'; // no value has this tag
    }
    ProcessFileTest::SaveBytes(file, bytes);
    return file;
}

// A damaged middle frame of a small run, reached with "下一帧" and with "播放" from the frame
// before it: the counter, the slider, the time, the step and the picture stay together on the
// frame before, the replay stops, and a box says which frame, why and at which byte, as the
// open's refusals do. The frames after it still play.
TEST_F(PostWindow, ADamagedMiddleFrameKeepsCounterTimeStepAndPictureTogetherAndIsSaidInABox)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    constexpr int kFrames = 6, kDamaged = 3;
    std::vector<ProcessFileTest::Frame> frames;
    std::size_t damagedByte = 0;
    const auto file = WriteSmallRun(s_run->Folder() / "damaged-frame.VXFP2", 300, kFrames,
                                    ProcessFileTest::AllQuantities(), frames, kDamaged, &damagedByte);
    prompt.QueueFileName(file.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    ASSERT_TRUE(model().IsFileOpen());

    const auto expectShown = [&](int frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(model().m_lCurrentFrame, frame);
        EXPECT_EQ(model().Frame().CurrentStep, frames[static_cast<std::size_t>(frame)].step);
        EXPECT_EQ(bar().Slider()->value(), frame);
        EXPECT_EQ(bar().CurrentFrameLabel()->text(), QString::number(frame));
        EXPECT_EQ(bar().CurrentStepLabel()->text(), QString::number(frames[static_cast<std::size_t>(frame)].step));
        EXPECT_EQ(bar().CurrentTimeLabel()->text(),
                  CReshowController::TimeText(frames[static_cast<std::size_t>(frame)].time));
        const ViewDataBuffer& packed = model().GetViewData(CModelData::ViewLayer::Disk);
        const COpenGLView2D::LayerLoad& got = view().LastLayerLoad(Layer::DiskLayer);
        ASSERT_EQ(got.floatCount, packed.Count);
        EXPECT_EQ(got.first, packed.Data[0]);
        EXPECT_EQ(got.last, packed.Data[packed.Count - 1]);
    };
    bar().TargetFrameSpinBox()->setValue(kDamaged - 1);
    QTest::mouseClick(bar().ButtonAt(CReshowController::Jump), Qt::LeftButton);
    expectShown(kDamaged - 1);
    const std::string first = "无法显示第 3 帧，仍显示第 2 帧。\n帧 3 数据已损坏：";
    const std::string position = "（字节位置 " + std::to_string(damagedByte) + "）";
    const struct
    {
        const char* button;
        std::function<void()> press;
    } presses[] = {
        {"下一帧", [&] { QTest::mouseClick(bar().ButtonAt(CReshowController::NextFrame), Qt::LeftButton); }},
        {"播放",
         [&] {
             QTest::mouseClick(bar().ButtonAt(CReshowController::Play), Qt::LeftButton);
             bar().OnTimerTick();
             bar().OnTimerTick();
         }},
    };
    for (const auto& p : presses)
    {
        SCOPED_TRACE(p.button);
        prompt.ClearRecords();
        p.press();
        expectShown(kDamaged - 1);
        EXPECT_TRUE(bar().IsStopped());
        const std::vector<CScriptedPrompt::Record> messages = prompt.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, CScriptedPrompt::Kind::Warning);
        EXPECT_EQ(messages[0].title, "提示");
        EXPECT_EQ(messages[0].text.compare(0, first.size(), first), 0) << messages[0].text;
        EXPECT_TRUE(messages[0].text.size() > position.size() &&
                    messages[0].text.compare(messages[0].text.size() - position.size(), position.size(), position) == 0)
            << messages[0].text << "\nexpected the end " << position;
    }
    prompt.ClearRecords();
    QTest::mouseClick(bar().ButtonAt(CReshowController::LastFrame), Qt::LeftButton);
    expectShown(kFrames - 1);
    EXPECT_TRUE(prompt.Messages().empty());
}

// While replay plays, a whole-run export holds the model: the replay's ticks meanwhile leave the
// counter, the slider, the time and the step on the frame in the picture; once the export is
// over, the frame asked for is shown, and counter, time, step and picture show the same frame.
TEST_F(PostWindow, WhileAnExportWalksTheFramesTheReplaysCounterStaysWithThePicture)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<ProcessFileTest::Frame> frames;
    const auto file =
        WriteSmallRun(s_run->Folder() / "replay-during-export.VXFP2", 300, 8, {"BasicData"}, frames);
    prompt.QueueFileName(file.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    ASSERT_TRUE(model().IsFileOpen());
    model().SelectAllDisks();
    bar().TargetFrameSpinBox()->setValue(1);
    QTest::mouseClick(bar().ButtonAt(CReshowController::Jump), Qt::LeftButton);
    prompt.ClearRecords();

    struct Readout
    {
        QString frame, step, time;
        int slider, pictureLoads;
    };
    const auto readout = [&] {
        return Readout{bar().CurrentFrameLabel()->text(), bar().CurrentStepLabel()->text(),
                       bar().CurrentTimeLabel()->text(), bar().Slider()->value(),
                       view().LastLayerLoad(Layer::DiskLayer).loads};
    };
    std::vector<Readout> duringWalk;
    prompt.OnProgress([&](int step) {
        if (step != 1)
            return;
        // The replay plays on behind the bar: its timer ticks while the frames are walked.
        QTest::mouseClick(bar().ButtonAt(CReshowController::Play), Qt::LeftButton);
        duringWalk.push_back(readout());
        for (int tick = 0; tick < 3; ++tick)
        {
            bar().OnTimerTick();
            QCoreApplication::processEvents();
            duringWalk.push_back(readout());
        }
    });
    AnswerNextModalDialog([](QDialog* d) {
        d->findChild<QComboBox*>()->setCurrentIndex(0); // ".Disk"
        ClickButton(d, "pushButtonOK");
    });
    prompt.QueueFileName((s_run->Folder() / "replay-during-export.Disk").string());
    DoubleClick(window->TreeItem(29)); // "导出全程数据" → "圆盘数据"
    prompt.OnProgress({});
    EXPECT_TRUE(prompt.Messages().empty());

    ASSERT_EQ(duringWalk.size(), 4u);
    for (const Readout& r : duringWalk)
    {
        EXPECT_EQ(r.frame, QStringLiteral("1"));
        EXPECT_EQ(r.slider, 1);
        EXPECT_EQ(r.step, QString::number(frames[1].step));
        EXPECT_EQ(r.time, CReshowController::TimeText(frames[1].time));
        EXPECT_EQ(r.pictureLoads, duringWalk[0].pictureLoads) << "the picture changed during the walk";
    }
    // Paused once the export is over: everything shows the frame the model holds, a later one.
    if (!bar().IsStopped())
        QTest::mouseClick(bar().ButtonAt(CReshowController::Play), Qt::LeftButton);
    const int shown = static_cast<int>(model().m_lCurrentFrame);
    EXPECT_GE(shown, 2) << "the frame asked for during the walk was not shown";
    EXPECT_EQ(model().Frame().CurrentStep, frames[static_cast<std::size_t>(shown)].step);
    EXPECT_EQ(bar().Slider()->value(), shown);
    EXPECT_EQ(bar().CurrentFrameLabel()->text(), QString::number(shown));
    EXPECT_EQ(bar().CurrentStepLabel()->text(), QString::number(frames[static_cast<std::size_t>(shown)].step));
    EXPECT_EQ(bar().CurrentTimeLabel()->text(), CReshowController::TimeText(frames[static_cast<std::size_t>(shown)].time));
    const ViewDataBuffer& packed = model().GetViewData(CModelData::ViewLayer::Disk);
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).first, packed.Data[0]);
    EXPECT_EQ(view().LastLayerLoad(Layer::DiskLayer).last, packed.Data[packed.Count - 1]);
}

// A run that saved basic data only, as the settling runs do: each line-force export of the tree,
// of the frame on show and of the whole run, says in a box that the file holds no contacts of the
// kind it sums, before any dialog, and writes nothing.
TEST_F(PostWindow, LineForceExportsOfARunWithoutContactDataSaySoAndWriteNothing)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<ProcessFileTest::Frame> frames;
    const auto file = WriteSmallRun(s_run->Folder() / "basic-data.VXFP2", 50, 3, {"BasicData"}, frames);
    prompt.QueueFileName(file.string());
    MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
    ASSERT_TRUE(model().IsFileOpen());
    model().SelectAllDisks();
    model().SelectElements(ElementKind::FixedLine, {});
    model().SelectElements(ElementKind::MovableLine, {});
    const auto cut = s_run->Folder() / "basic-data.CutL2";
    ProcessFileTest::SaveBytes(cut, std::vector<char>{'0', ' ', '-', '9', ' ', '0', ' ', '9', '\n'});
    ASSERT_EQ(model().ImportCuttingLines(cut.string()), 1);
    ASSERT_FALSE(model().Selection().SelectedFixedLines.empty());
    ASSERT_FALSE(model().Selection().SelectedMovableLines.empty());

    const std::string fixedText = "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），"
                                  "无法导出固定线受力数据，未导出文件。";
    const std::string movableText = "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），"
                                    "无法导出可动线受力数据，未导出文件。";
    const std::string cuttingText = "当前计算过程文件不含颗粒-颗粒接触力数据（计算时未输出“颗粒-颗粒接触力”），"
                                    "无法导出切割线受力数据，未导出文件。";
    const struct
    {
        int item;
        const std::string& text;
    } rows[] = {{23, fixedText}, {24, movableText}, {26, cuttingText},
                {30, fixedText}, {31, movableText}, {33, cuttingText}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.item);
        prompt.ClearRecords();
        const auto target = s_run->Folder() / ("basic-data-" + std::to_string(row.item) + ".txt");
        AnswerNextModalDialog([](QDialog* d) { ClickButton(d, "pushButtonOK"); });
        prompt.QueueFileName(target.string());
        DoubleClick(window->TreeItem(row.item));
        EXPECT_EQ(PendingModalAnswers(), 1) << "a dialog was asked for";
        ClearModalAnswers();
        const std::vector<CScriptedPrompt::Record>& records = prompt.Records();
        ASSERT_EQ(records.size(), 1u) << "nothing but the box";
        EXPECT_EQ(records[0].kind, CScriptedPrompt::Kind::Information);
        EXPECT_EQ(records[0].title, "提示");
        EXPECT_EQ(records[0].text, row.text);
        EXPECT_FALSE(std::filesystem::exists(target));
        if (prompt.GetSaveFileName("", "", "").empty())
            ADD_FAILURE() << "the file name queued for the export was taken";
    }
}

// "高级功能" → "导出选定颗粒全程数据" of a run that saved basic data only: before the save dialog a
// box says that its two line-pressure columns cannot be filled, and the table leaves them empty
// (its first and last disks rest on fixed lines in every frame). A run that saved the line
// contacts writes them, true zeros for the disks that touch no line, and says nothing.
TEST_F(PostWindow, TheDiskTableOfARunWithoutLineContactsSaysSoAndLeavesThoseColumnsEmpty)
{
    REQUIRE_DISPLAY();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const std::string notice =
        "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），"
        "无法填写“颗粒-固定线正压力”一列，该列将留空。\n"
        "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），"
        "无法填写“颗粒-可动线正压力”一列，该列将留空。\n其余各列照常导出。";
    constexpr int kDisks = 20, kFrames = 3;
    const struct
    {
        const char* name;
        std::set<std::string> quantities;
        bool saved;
    } runs[] = {
        {"basic-data", {"BasicData"}, false},
        {"line-contacts", {"BasicData", "ParticleFixedLineContactForce", "ParticleMovableLineContactForce"}, true},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        std::vector<ProcessFileTest::Frame> frames;
        const auto file = WriteSmallRun(s_run->Folder() / (std::string(run.name) + ".VXFP2"), kDisks, kFrames,
                                        run.quantities, frames);
        if (model().IsFileOpen())
            model().CloseCalculationProcessFile();
        prompt.QueueFileName(file.string());
        MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
        ASSERT_TRUE(model().IsFileOpen());
        model().SelectAllDisks();
        prompt.ClearRecords();

        const auto target = s_run->Folder() / (std::string(run.name) + "-table.txt");
        AnswerNextModalDialog([](QDialog* d) {
            d->findChild<QComboBox*>()->setCurrentIndex(2); // "导出选定颗粒全程数据"
            ClickButton(d, "pushButtonOK");
        });
        prompt.QueueFileName(target.string());
        MenuEntry("帮助(&H)", "高级功能…")->trigger();
        EXPECT_EQ(PendingModalAnswers(), 0);
        const std::vector<CScriptedPrompt::Record>& records = prompt.Records();
        const auto saveDialog = std::find_if(records.begin(), records.end(), [](const CScriptedPrompt::Record& r) {
            return r.kind == CScriptedPrompt::Kind::SaveFile;
        });
        ASSERT_NE(saveDialog, records.end());
        const std::vector<CScriptedPrompt::Record> messages = prompt.Messages();
        EXPECT_EQ(messages.size(), run.saved ? 0u : 1u);
        if (!run.saved && !messages.empty())
        {
            EXPECT_EQ(messages[0].kind, CScriptedPrompt::Kind::Information);
            EXPECT_EQ(messages[0].title, "提示");
            EXPECT_EQ(messages[0].text, notice);
            EXPECT_EQ(records.front().text, notice) << "the box comes before the save dialog";
        }

        QFile table(QString::fromStdString(target.string()));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1 + kDisks * kFrames);
        // The two line-pressure columns of the disks on a line and of the others, over every frame.
        std::set<std::string> onALine, free;
        for (int row = 1; row < lines.size(); ++row)
        {
            const QStringList columns = lines[row].split(QStringLiteral(",  "));
            ASSERT_EQ(columns.size(), 13) << lines[row].toStdString();
            EXPECT_FALSE(columns[10].isEmpty());
            const int disk = (row - 1) % kDisks;
            for (int column : {11, 12})
                (disk == 0 || disk == kDisks - 1 ? onALine : free).insert(columns[column].toStdString());
        }
        if (run.saved)
        {
            EXPECT_EQ(free, std::set<std::string>{"0.000000000000000"});
            EXPECT_EQ(onALine.count(""), 0u);
        }
        else
        {
            EXPECT_EQ(free, std::set<std::string>{""});
            EXPECT_EQ(onALine, std::set<std::string>{""});
        }
    }
}

// Mouse picks drawn on the view, through the pick-mode, strategy and target controls.
class PostWindowPicks : public PostWindow
{
protected:
    // The view pixel of a model point, found by searching the view's own inverse mapping.
    QPoint PixelOf(double x, double y) const
    {
        const double ratio = view().devicePixelRatioF();
        const glm::dvec2 origin = view().ScreenToWorld(0, 0);
        const glm::dvec2 right = view().ScreenToWorld(100 * ratio, 0);
        const glm::dvec2 down = view().ScreenToWorld(0, 100 * ratio);
        const double px = (x - origin.x) / (right.x - origin.x) * 100.0;
        const double py = (y - origin.y) / (down.y - origin.y) * 100.0;
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&view(), (from + to) / 2);
        QTest::mouseMove(&view(), to);
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }
    std::vector<int> Selected() const { return model().Selection().SelectedDisks; }
    void DeselectAllDisks() { model().DeselectAllDisks(); prompt.ClearRecords(); }
};

TEST_F(PostWindowPicks, BoxesInEitherCornerOrderStrategyTargetsReplayAndModeNone)
{
    REQUIRE_DISPLAY();
    ShowAndOpen();
    DeselectAllDisks();
    // The left half of the pile: columns 0 and 1 of the three rows.
    const QPoint upperLeft = PixelOf(-0.08, 0.40), lowerRight = PixelOf(0.15, -0.05);
    Drag(upperLeft, lowerRight);
    const std::vector<int> forward = Selected();
    EXPECT_EQ(forward.size(), 6u);
    ASSERT_FALSE(prompt.Messages().empty()); // the model reports the count itself
    DeselectAllDisks();
    Drag(lowerRight, upperLeft);
    EXPECT_EQ(Selected(), forward);

    // "弃选" removes what the box covers.
    window->PickStrategyComboBox()->setCurrentIndex(1);
    Drag(upperLeft, lowerRight);
    EXPECT_TRUE(Selected().empty());

    // Unticking "圆盘" in the pick-target menu: the menu stays open, later boxes leave the disks
    // alone and still pick lines and bolts.
    window->PickStrategyComboBox()->setCurrentIndex(0);
    model().SelectFixedLinesInRectangle(-10, -10, 10, 10, false);
    model().SelectMovableLinesInRectangle(-10, -10, 10, 10, false);
    model().SelectBoltsInRectangle(-10, -10, 10, 10, false);
    QMenu* menu = window->PickTargetMenu();
    menu->popup(window->PickTargetButton()->mapToGlobal(QPoint(0, window->PickTargetButton()->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[0]).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->hide();
    prompt.ClearRecords();
    Drag(PixelOf(-0.45, 0.95), PixelOf(0.95, -0.45));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(model().Selection().SelectedFixedLines.size(), 1u);
    EXPECT_EQ(model().Selection().SelectedMovableLines.size(), 1u);
    EXPECT_EQ(model().Selection().SelectedBolts.size(), static_cast<std::size_t>(CountOf(model().Header().Bolts)));
    EXPECT_GT(CountOf(model().Header().Bolts), 0);

    // During replay, and in mode "无", a selection changes nothing.
    menu->actions()[0]->trigger();
    std::vector<double> xs{-0.45, 0.95}, ys{0.95, -0.45};
    QTest::mouseClick(bar().ButtonAt(CReshowController::Reverse), Qt::LeftButton);
    ASSERT_FALSE(bar().IsStopped());
    emit view().SelectFrameChanged(xs, ys);
    EXPECT_TRUE(Selected().empty());
    bar().StopPlayback();
    window->PickModeComboBox()->setCurrentIndex(0);
    EXPECT_EQ(view().SelectMode(), 0);
    Drag(PixelOf(-0.45, 0.95), PixelOf(0.95, -0.45));
    emit view().SelectFrameChanged(xs, ys);
    EXPECT_TRUE(Selected().empty());

    // Paths shorter than the mode needs are ignored; a polygon closes itself.
    struct Path
    {
        int mode;
        std::vector<double> xs, ys;
        std::size_t selected;
    };
    const Path paths[] = {
        {2, {}, {}, 0},
        {2, {0.0}, {0.05}, 0},
        {3, {0.0}, {0.05}, 0},
        {4, {-0.1, 0.15}, {-0.1, 0.4}, 0},
        {1, {0.0}, {0.051}, 1},
        {3, {0.0, 0.06}, {0.051, 0.051}, 1},
        {4, {-0.08, 0.15, 0.15, -0.08}, {-0.05, -0.05, 0.40, 0.40}, 6},
    };
    for (const Path& p : paths)
    {
        DeselectAllDisks();
        window->PickModeComboBox()->setCurrentIndex(p.mode);
        std::vector<double> x = p.xs, y = p.ys;
        emit view().SelectFrameChanged(x, y);
        EXPECT_EQ(Selected().size(), p.selected) << p.mode << " " << p.xs.size();
    }
}

TEST_F(PostWindow, ViewAnglesAboutBoxAndTheProgramEntry)
{
    REQUIRE_DISPLAY();
    ShowAndOpen();
    view().SetViewAngle(1.5f, -0.5f, 2.0f);
    AnswerNextModalDialog([](QDialog* d) { d->accept(); });
    MenuEntry("设置(&T)", "添加视角")->trigger();
    ASSERT_EQ(window->ViewAngles().size(), 1);
    const QString name = window->ViewAngles().firstKey();
    EXPECT_EQ(window->ViewAngles().value(name), (ViewAngle{1.5f, -0.5f, 2.0f}));
    AnswerNextModalDialog([](QDialog* d) { d->reject(); });
    MenuEntry("设置(&T)", "添加视角")->trigger();
    EXPECT_EQ(window->ViewAngles().size(), 1);

    MenuEntry("帮助(&H)", "关于KELMORATH.2D-Post V1.0…")->trigger();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].title, "软件简介");
    EXPECT_EQ(prompt.Messages()[0].text.rfind("        本软件为KELMORATH.2D系列软件的后处理模块", 0), 0u);

    // The program's own entry: maximized window, wheel filter on the application, quits from
    // the exit action.
    window.reset();
    bool eaten = false;
    const int code = RunPostProgram(&prompt, [&](CMainWindow& shown) {
        EXPECT_TRUE(shown.isMaximized() || (shown.windowState() & Qt::WindowMaximized));
        QComboBox* box = shown.PickModeComboBox();
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        eaten = box->currentIndex() == 2;
        // Qt's own buttons speak Chinese (Qt's translation is installed with the project's
        // dependencies).
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        // Every display dialog of the view can be made by name, the colour bar's in this form.
        ExpectDisplayDialogsMadeByName(true, COpenGLView2DSetColorBarDlg::Form::PreOrPostProcessor);
        QMetaObject::invokeMethod(shown.Action(QStringLiteral("退出程序")), &QAction::trigger, Qt::QueuedConnection);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(eaten);
}
} // namespace
