// CMainWindow: construction, actions, menus, tool bars with the pick controls, docks, the routing
// of the model's view layers, mouse selections and saved view angles.
#include "CMainWindow.h"

#include "CModelData.h"
#include "COpenGLView2D.h"
#include "CReshowController.h"
#include "CViewAngleEditDialog.h"
#include "MGAddViewDialog.h"
#include "ToolBarMenuButton.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <mutex>

// The trailing space separates the title from the file path that ResetWindowTitle appends.
const char* const CMainWindow::kBaseTitle = "KELMORATH.2D-Post V1.1 ";

namespace
{
// One row per action. CreateActions skips the null members, so a missing icon or tip leaves Qt's
// default in place.
struct ActionRow
{
    // The name under which the action is stored and looked up. Menus, tool bars and connections
    // repeat it, and a different spelling there finds no action.
    const char* key;
    const char* text;
    const char* icon; // file name in ":/images", or null
    const char* toolTip;
    const char* statusTip;
    const char* whatsThis;
};

// The window's twelve actions: key, text, icon, tool tip, status tip, what's-this.
const ActionRow kActionRows[] = {
    {"打开文件", "打开计算过程文件…", "File_1.png", "打开计算过程文件", "打开计算过程文件", nullptr},
    {"关闭文件", "关闭计算过程文件…", "Close.svg", "关闭计算过程文件", "关闭计算过程文件", nullptr},
    {"导出文件", "导出计算过程数据…", "File_2.png", "导出计算过程数据", "导出计算过程数据", nullptr},
    {"退出程序", "退出(&X)", nullptr, nullptr, "退出应用程序", nullptr},
    {"适应窗口", "缩放到窗口大小", "Fullscreen.svg", nullptr, nullptr, "适应窗口"},
    {"编辑视角", "编辑视角", "EditViewAngle.svg", nullptr, nullptr, "编辑视角"},
    {"添加视角", "添加视角", "AddViewAngle.svg", nullptr, nullptr, "添加视角"},
    {"坐标轴", "设置坐标轴显示...", "ShowAxes.svg", "坐标轴显示", "坐标轴显示", nullptr},
    {"显示设置", "显示设置...", "GraphicsSetting.svg", "显示设置", "显示设置", nullptr},
    {"颜色条", "设置颜色条显示...", "ColorBar.svg", "颜色条显示", "颜色条显示", nullptr},
    {"关于", "关于KELMORATH.2D-Post V1.0…", "Help_1.png", "关于KELMORATH.2D-Post V1.0",
     "显示KELMORATH.2D-Post V1.0相关信息", nullptr},
    {"高级功能", "高级功能…", "Help_2.png", "高级功能", "高级功能", nullptr},
};

// Menus by action key; an empty key is a separator.
struct MenuRow
{
    const char* title;
    // Kept in display order, since the entries are added to the menu one after another.
    std::vector<const char*> keys;
};

// The view layers and the view operation each goes to; the calculation area also refits.
struct LayerRoute
{
    // Compared as a whole with the type string the model emits, so both have to be spelled alike.
    const char* name;
    // A pointer to member, called on the window's view with the float count and the data.
    void (COpenGLView2D::*load)(int, const float*);
    bool refit;
};
// Searched from the top until a name matches. A layer type without a row is silently ignored, so a
// new layer needs a row here to reach the view.
const LayerRoute kLayerRoutes[] = {
    {"ColorBarAutoNumericalRange", &COpenGLView2D::LoadColorBarAutoNumericalRange, false},
    {"Disk", &COpenGLView2D::LoadDiskData, false},
    {"CalculationArea", &COpenGLView2D::LoadCalculationAreaData, true},
    {"FixedLine", &COpenGLView2D::LoadFixedLineData, false},
    {"MovableLine", &COpenGLView2D::LoadMovableLineData, false},
    {"Bond", &COpenGLView2D::LoadBondData, false},
    {"MicroCrack", &COpenGLView2D::LoadMicroCrackData, false},
    {"Bolt", &COpenGLView2D::LoadBoltData, false},
    {"SelectionLine", &COpenGLView2D::LoadSelectLine, false},
    {"CuttingLine", &COpenGLView2D::LoadCutLine, false},
    {"SelectionSquare", &COpenGLView2D::LoadSelectRect, false},
};

// Builds a path into the Qt resources; the file name has to be plain Latin-1.
QString ImagePath(const char* file) { return QStringLiteral(":/images/") + QString::fromLatin1(file); }
} // namespace

CMainWindow::CMainWindow(QWidget* parent) : QMainWindow(parent), m_baseTitle(QString::fromUtf8(kBaseTitle))
{
    // View, model and replay bar come first, because the connections and the Create functions
    // below use all three.
    m_view = new COpenGLView2D(this);
    m_model = new CModelData();
    m_replayBar = new CReshowController(nullptr);
    // The dialogs and the model get their prompt before the controller is built on them. The
    // controller refers to the model and does not own it, which fixes the order in the destructor.
    m_dialogs.SetPrompt(&m_prompt.Get());
    m_model->SetPrompt(&m_prompt.Get());
    m_controller = std::make_unique<CModelDataController>(*m_model, &m_prompt.Get(), &m_dialogs);

    // A finished mouse path in the view arrives at SelectObject, which turns it into picks on the
    // model.
    connect(m_view, &COpenGLView2D::SelectFrameChanged, this, &CMainWindow::SelectObject);
    connect(m_model, &CModelData::FilePathNameChanged, this, &CMainWindow::ResetWindowTitle);
    connect(m_model, &CModelData::FilePathNameChanged, this, &CMainWindow::NoticeMissingColourQuantity);
    connect(m_view, &COpenGLView2D::ColorBarChanged, this, &CMainWindow::NoticeMissingColourQuantity);
    // The way back: layers the model emits, after a pick for instance, go through the route table
    // to the view.
    connect(m_model, &CModelData::DataChanged, this, &CMainWindow::HandleModelDataChanged);
    // The empty qOverload picks the repaint without arguments, which paints at once instead of
    // queuing an update.
    connect(m_model, &CModelData::UpdateView, m_view, qOverload<>(&QWidget::repaint));
    connect(m_model, &CModelData::InitDataChanged, m_replayBar, &CReshowController::SetInitValue);
    connect(m_model, &CModelData::CurrentStepAndTimeChanged, m_replayBar, &CReshowController::SetCurrentStepAndTime);
    // Moving the slider makes the model play that frame, and the model reports the current frame
    // back to the bar through the next connection. QSlider emits valueChanged only when the value
    // differs, so setting the same value again does not start another round.
    connect(m_replayBar->Slider(), &QSlider::valueChanged, m_model, &CModelData::PlayDesignatedFrame);
    connect(m_model, &CModelData::CurrentFrameChanged, m_replayBar, &CReshowController::SetCurrentFrame);
    // A frame that cannot be read keeps the previous one on show: the replay stops before the
    // model's box says why, and the reason stays in the status bar.
    connect(m_model, &CModelData::FrameLoadFailed, this, [this](qlonglong, const QString& message) {
        m_replayBar->StopPlayback();
        statusBar()->showMessage(message);
    });

    setWindowTitle(m_baseTitle);
    setWindowState(Qt::WindowMaximized);
    setCentralWidget(m_view);
    // Actions have to exist before menus and tool bars, which look them up by key. The docks come
    // last and take over the replay bar made above.
    CreateActions();
    CreateMenus();
    CreateToolBars();
    statusBar()->showMessage(tr("就绪"));
    CreateDocks();
}

CMainWindow::~CMainWindow()
{
    // The view goes first, which ends its connections to the model while the model still exists.
    delete m_view;
    m_view = nullptr;
    // The controller works on the model by reference, so it has to go before the model does.
    m_controller.reset();
    delete m_model;
    m_model = nullptr;
    // The dock has become the bar's parent. Deleting the bar here removes it from the dock, so the
    // window's own cleanup of its children does not delete it a second time.
    delete m_replayBar;
    m_replayBar = nullptr;
}

void CMainWindow::SetPrompt(IPrompt* prompt)
{
    // Stored first, because the dialogs, the model and the controller are then handed what
    // m_prompt.Get() returns. The view receives the pointer as it was passed in.
    m_prompt.Set(prompt);
    m_dialogs.SetPrompt(&m_prompt.Get());
    m_model->SetPrompt(&m_prompt.Get());
    m_controller->SetPrompt(&m_prompt.Get());
    m_view->SetPrompt(prompt);
}

void CMainWindow::CreateActions()
{
    // Creates every action before the connections below look them up. The window is their parent
    // and deletes them.
    for (const ActionRow& row : kActionRows)
    {
        auto* action = new QAction(tr(row.text), this);
        if (row.icon != nullptr)
            action->setIcon(QIcon(ImagePath(row.icon)));
        if (row.toolTip != nullptr)
            action->setToolTip(tr(row.toolTip));
        if (row.statusTip != nullptr)
            action->setStatusTip(tr(row.statusTip));
        if (row.whatsThis != nullptr)
            action->setWhatsThis(tr(row.whatsThis));
        m_actions.insert(tr(row.key), action);
    }
    m_actions.value(tr("退出程序"))->setShortcut(QKeySequence::Quit);

    // The lambda fetches the controller when the action is triggered and drops the checked
    // argument of the signal.
    connect(m_actions.value(tr("打开文件")), &QAction::triggered, this,
            [this]() { m_controller->OpenCalculationProcessFile(); });
    connect(m_actions.value(tr("关闭文件")), &QAction::triggered, m_model, &CModelData::CloseCalculationProcessFile);
    connect(m_actions.value(tr("导出文件")), &QAction::triggered, this,
            [this]() { m_controller->ExportCalculationProcessData(); });
    // Quitting closes the windows instead of ending the event loop directly, so this window still
    // passes through closeEvent.
    connect(m_actions.value(tr("退出程序")), &QAction::triggered, qApp, &QApplication::closeAllWindows);
    connect(m_actions.value(tr("适应窗口")), &QAction::triggered, this, &CMainWindow::FitModelToView);
    connect(m_actions.value(tr("编辑视角")), &QAction::triggered, this, &CMainWindow::EditViewAngle);
    connect(m_actions.value(tr("添加视角")), &QAction::triggered, this, &CMainWindow::AddViewAngle);
    connect(m_actions.value(tr("坐标轴")), &QAction::triggered, m_view, &COpenGLView2D::SetShowAxes);
    connect(m_actions.value(tr("显示设置")), &QAction::triggered, m_view, &COpenGLView2D::SetGraphicsShow);
    connect(m_actions.value(tr("颜色条")), &QAction::triggered, m_view, &COpenGLView2D::SetShowColorBar);
    connect(m_actions.value(tr("关于")), &QAction::triggered, this, &CMainWindow::HelpAboutVOREXPost2D);
    connect(m_actions.value(tr("高级功能")), &QAction::triggered, this, &CMainWindow::AdvancedFunctions);
}

void CMainWindow::CreateMenus()
{
    // The keys have to match those of kActionRows; the empty strings become separators.
    const MenuRow menus[] = {
        {"文件(&F)", {"打开文件", "导出文件", "关闭文件", "", "退出程序"}},
        {"设置(&T)", {"适应窗口", "编辑视角", "添加视角"}},
        {"显示(&S)", {"坐标轴", "", "显示设置", "", "颜色条", ""}},
        {"帮助(&H)", {"关于", "高级功能"}},
    };
    for (const MenuRow& row : menus)
    {
        QMenu* menu = menuBar()->addMenu(tr(row.title));
        for (const char* key : row.keys)
        {
            // Looks at the first character only, which is the terminator for an empty key.
            if (*key == '\0')
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(tr(key)));
        }
    }
}

void CMainWindow::CreateToolBars()
{
    QToolBar* file = addToolBar(tr("文件"));
    for (const char* key : {"打开文件", "导出文件", "关闭文件"})
        file->addAction(m_actions.value(tr(key)));

    QToolBar* display = addToolBar(tr("显示"));
    display->addSeparator();
    for (const char* key : {"适应窗口", "编辑视角", "添加视角"})
        display->addAction(m_actions.value(tr(key)));

    QToolBar* settings = addToolBar(tr("设置"));
    settings->addSeparator();
    for (const char* key : {"坐标轴", "显示设置", "颜色条"})
        settings->addAction(m_actions.value(tr(key)));
    settings->addSeparator();
    settings->addWidget(new QLabel(tr("缩放步长："), this));
    m_zoomStepSpinBox = new QSpinBox(this);
    // The factory returns null if the style is not available, and the box then keeps the
    // application's style. setStyle does not take ownership, so the box is made the style's parent
    // and deletes it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    {
        fusion->setParent(m_zoomStepSpinBox);
        m_zoomStepSpinBox->setStyle(fusion);
    }
    m_zoomStepSpinBox->setRange(1, 100);
    // Steps run from the current value: 1, 11, 21 and so on to 91, after which the upper limit
    // gives 100.
    m_zoomStepSpinBox->setSingleStep(10);
    m_zoomStepSpinBox->setMinimumWidth(60);
    // Set before the connection below, so the view is told only about later changes.
    m_zoomStepSpinBox->setValue(1);
    settings->addWidget(m_zoomStepSpinBox);
    settings->addSeparator();
    connect(m_zoomStepSpinBox, &QSpinBox::valueChanged, this,
            [this](int value) { m_view->SetZoomStep(static_cast<float>(value)); });

    CreatePickControls(addToolBar(tr("拾取")));
}

void CMainWindow::CreatePickControls(QToolBar* bar)
{
    bar->addWidget(new QLabel(tr("鼠标拾取:"), this));
    m_pickModeComboBox = new QComboBox(this);
    // The position in the list is the pick mode that SelectObject switches on: 0 none, 1 point, 2
    // rectangle, 3 circle, 4 polygon. Reordering the items changes what a mode does.
    m_pickModeComboBox->addItems({tr("无"), tr("单点"), tr("框选"), tr("圆选"), tr("多边形")});
    // Nothing is connected yet, so this does not reach m_pickMode; the member has to start at 2 as
    // well for the box and the mode to agree.
    m_pickModeComboBox->setCurrentIndex(2);
    bar->addWidget(m_pickModeComboBox);
    bar->addWidget(new QLabel(tr(" 拾取策略:"), this));
    m_pickStrategyComboBox = new QComboBox(this);
    // Index 0 adds to the selection and index 1 removes from it; SelectObject tests for 0.
    m_pickStrategyComboBox->addItems({tr("增选"), tr("弃选")});
    m_pickStrategyComboBox->setCurrentIndex(0);
    bar->addWidget(m_pickStrategyComboBox);

    m_pickTargetMenu = new QMenu(tr("拾取目标"), this);
    // eventFilter recognises the menu by this name, so the two strings have to stay the same.
    m_pickTargetMenu->setObjectName(QStringLiteral("MenuPickupObject"));
    m_pickTargetMenu->installEventFilter(this);
    // Pairs each entry with the member flag it switches. SelectObject reads the flags and not the
    // menu's check marks.
    const std::pair<const char*, bool CMainWindow::*> targets[] = {
        {"圆盘", &CMainWindow::m_pickDisks},
        {"固定线", &CMainWindow::m_pickFixedLines},
        {"可动线", &CMainWindow::m_pickMovableLines},
        {"杆单元", &CMainWindow::m_pickBolts},
    };
    for (const auto& [text, flag] : targets)
    {
        QAction* action = m_pickTargetMenu->addAction(tr(text));
        action->setCheckable(true);
        // Checked before the connection exists, so the flag is not written here and has to start
        // as true to match the mark.
        action->setChecked(true);
        // The flag is captured by an initialiser because a structured binding cannot be captured
        // by plain name before C++20. triggered also fires when eventFilter calls trigger().
        connect(action, &QAction::triggered, this, [this, flag = flag](bool checked) { this->*flag = checked; });
    }
    m_pickTargetButton = NewToolBarMenuButton(tr("拾取目标"), m_pickTargetMenu, this);
    bar->addWidget(m_pickTargetButton);

    // Gives the view the starting mode, since the connection below reports only later changes.
    m_view->SetSelectMode(m_pickMode);
    connect(m_pickModeComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Stored here and passed on: the view needs the mode to record the mouse path, and
        // SelectObject needs it to interpret that path. They have to agree.
        m_pickMode = index;
        m_view->SetSelectMode(index);
    });
    connect(m_pickStrategyComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_pickStrategy = index; });
}

void CMainWindow::CreateDocks()
{
    // Both bottom corners go to the side areas, so the tree reaches down the full height and the
    // replay bar starts to the right of it.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    CreateCommandTree();
    m_treeDock = new QDockWidget(this);
    m_treeDock->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_treeDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it; with no dock features set there is
    // nothing to drag or close.
    m_treeDock->setTitleBarWidget(new QWidget(m_treeDock));
    m_treeDock->setWidget(m_tree);
    // The two limits are one pixel apart, which practically fixes the width of the tree.
    m_treeDock->setMinimumWidth(197);
    m_treeDock->setMaximumWidth(198);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);

    m_replayDock = new QDockWidget(this);
    m_replayDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_replayDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_replayDock->setTitleBarWidget(new QWidget(m_replayDock));
    // The dock becomes the parent of the bar, which was created without one.
    m_replayDock->setWidget(m_replayBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_replayDock);
}

void CMainWindow::closeEvent(QCloseEvent* event) { event->accept(); }

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks count too, because the second press of a quick pair arrives as a double click
    // and would otherwise not toggle the entry.
    if (watched->objectName() == QLatin1String("MenuPickupObject") &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (menu != nullptr)
        {
            // There is no action under a press beside the entries; the event then takes the normal
            // way through the base class.
            if (QAction* action = menu->actionAt(mouse->position().toPoint()))
            {
                // Toggled without closing the menu, so several targets change in one visit.
                action->trigger();
                // Reports the event as handled, so the menu does not process the same press
                // itself.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// An empty path leaves the bare base title.
void CMainWindow::ResetWindowTitle(QString strFilePathName) { setWindowTitle(m_baseTitle + strFilePathName); }

void CMainWindow::HandleModelDataChanged(int iDataNum, const float* pViewData, std::string strDataType)
{
    // Held for the whole load and refit. The mutex is not recursive, so the thread that delivers
    // this signal must not already hold it.
    std::lock_guard<std::mutex> lock(m_model->m_FrameMutex);
    for (const LayerRoute& route : kLayerRoutes)
    {
        if (strDataType != route.name)
            continue;
        (m_view->*route.load)(iDataNum, pViewData);
        // Comes after the load, so that the fit works with the new calculation area.
        if (route.refit)
            m_view->FitModelToView();
        return;
    }
}

void CMainWindow::NoticeMissingColourQuantity()
{
    // Speeds are in a process file only when the run wrote "ParticleVelocity"; without them every
    // disk reads 0 and the legend 0…0, which must not pass for a pile at rest.
    if (!m_model->IsFileOpen() || m_model->HasParticleVelocityData())
        return;
    // A missing setting reads as 0, which is none of the speed quantities, so no notice appears.
    const int quantity = m_view->GraphicsSettings().value(QStringLiteral("ShowedPhysicalQuantity")).toInt();
    if (quantity != 2 && quantity != 4 && quantity != 5) // speed, speed X, speed Y
        return;
    m_prompt.Get().Information(
        tr("提示").toStdString(),
        tr("当前计算过程文件不含颗粒速度数据（计算时未输出“颗粒速度”），按速度着色的数值均显示为0。").toStdString());
}

void CMainWindow::HelpAboutVOREXPost2D()
{
    const QString indent(8, QLatin1Char(' '));
    const QString text =
        indent + tr("本软件为KELMORATH.2D系列软件的后处理模块，专用于分析力学计算过程，更多功能还在持续开发中。") +
        QLatin1Char('\n') + indent + tr("可通过如下联系方式获取更多帮助：") + QLatin1Char('\n') + indent +
        tr("VOREX 2D 开发组（项目仓库的问题列表）");
    m_prompt.Get().Information(tr("软件简介").toStdString(), text.toStdString());
}

void CMainWindow::FitModelToView() { m_view->FitModelToView(); }

void CMainWindow::AddViewAngle()
{
    COpenGLView2DAddViewDialog dialog;
    // The dialog uses the window's prompt and is given the saved angles before it opens.
    dialog.SetPrompt(&m_prompt.Get());
    dialog.SetViewAngleMap(m_viewAngles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The position and zoom are read from the view after the dialog is accepted; cancelling stores
    // nothing.
    m_viewAngles.insert(dialog.ViewName(), ViewAngle{m_view->MoveX(), m_view->MoveY(), m_view->Zoom()});
}

void CMainWindow::EditViewAngle()
{
    COpenGLView2DEditViewAngleDialog dialog;
    dialog.SetPrompt(&m_prompt.Get());
    dialog.SetViewAngles(m_viewAngles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited set replaces the saved one as a whole, so removals and renames take effect
    // together; cancelling has returned before this.
    m_viewAngles = dialog.GetViewAngles();
    // A row of -1 means none is selected. The angles are then saved, but the view stays where it
    // is.
    if (dialog.GetSelectedRow() != -1)
    {
        const ViewAngle angle = dialog.GetSelectedViewAngle();
        m_view->SetViewAngle(angle.MoveX, angle.MoveY, angle.Zoom);
    }
}

void CMainWindow::SelectObject(std::vector<double>& PosXVec, std::vector<double>& PosYVec)
{
    // Picks are ignored unless the replay is stopped, so the selection is not changed while frames
    // are moving on, and also when the mode is 0.
    if (!m_replayBar->IsStopped() || m_pickMode == 0)
        return;
    const bool add = m_pickStrategy == 0;
    // The shorter of the two lists sets the number of points, so no index below runs past either.
    const std::size_t n = std::min(PosXVec.size(), PosYVec.size());
    // A path shorter than the mode needs (a click in box or circle mode, a polygon of fewer
    // than three corners) selects nothing.
    const std::size_t needed = m_pickMode == 1 ? 1 : m_pickMode == 4 ? 3 : 2;
    // For example, a polygon path with two corners needs 3 points and ends here, while a single
    // click in point mode needs 1 and goes on.
    if (n < needed)
        return;
    CModelData& m = *m_model;
    // The model's operation of each kind whose pick flag is set, in the order disks, fixed lines,
    // movable lines, bolts.
    const auto pick = [&](auto disks, auto fixedLines, auto movableLines, auto bolts, const auto&... shape) {
        // The shape's numbers are unpacked first and the add flag comes last, the argument order
        // shared by the model's pick operations. In rectangle mode this calls the operation with
        // xmin, ymin, xmax, ymax, add.
        if (m_pickDisks)
            (m.*disks)(shape..., add);
        if (m_pickFixedLines)
            (m.*fixedLines)(shape..., add);
        if (m_pickMovableLines)
            (m.*movableLines)(shape..., add);
        if (m_pickBolts)
            (m.*bolts)(shape..., add);
    };
    switch (m_pickMode)
    {
    case 1:
        // Only the first point counts; any further points of the path are ignored.
        pick(&CModelData::SelectDiskAtPoint, &CModelData::SelectFixedLineAtPoint, &CModelData::SelectMovableLineAtPoint,
             &CModelData::SelectBoltAtPoint, PosXVec[0], PosYVec[0]);
        break;
    case 2: {
        // The corners are sorted because a drag may run in any direction: from (5, 1) to (2, 4)
        // gives x from 2 to 5 and y from 1 to 4.
        const double xmin = std::min(PosXVec[0], PosXVec[1]), xmax = std::max(PosXVec[0], PosXVec[1]);
        const double ymin = std::min(PosYVec[0], PosYVec[1]), ymax = std::max(PosYVec[0], PosYVec[1]);
        pick(&CModelData::SelectDisksInRectangle, &CModelData::SelectFixedLinesInRectangle,
             &CModelData::SelectMovableLinesInRectangle, &CModelData::SelectBoltsInRectangle, xmin, ymin, xmax, ymax);
        break;
    }
    case 3: {
        // The first point is the centre and the second lies on the rim: (0, 0) and (3, 4) give a
        // radius of 5.
        const double r = std::hypot(PosXVec[1] - PosXVec[0], PosYVec[1] - PosYVec[0]);
        pick(&CModelData::SelectDisksInCircle, &CModelData::SelectFixedLinesInCircle,
             &CModelData::SelectMovableLinesInCircle, &CModelData::SelectBoltsInCircle, PosXVec[0], PosYVec[0], r);
        break;
    }
    case 4: {
        std::vector<double> edges;
        edges.reserve(4 * n);
        for (std::size_t i = 0; i < n; ++i)
        {
            // Wraps to the first corner after the last, so the outline is closed. Three corners
            // give three edges, 12 numbers, with the last edge running from corner 2 to corner 0.
            const std::size_t j = (i + 1) % n;
            edges.insert(edges.end(), {PosXVec[i], PosYVec[i], PosXVec[j], PosYVec[j]});
        }
        pick(&CModelData::SelectDisksInPolygon, &CModelData::SelectFixedLinesInPolygon,
             &CModelData::SelectMovableLinesInPolygon, &CModelData::SelectBoltsInPolygon, edges);
        break;
    }
    // A mode outside 1 to 4 picks nothing.
    default: break;
    }
}
