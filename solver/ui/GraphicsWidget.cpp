// GraphicsWidget: the live-view window.
#include "GraphicsWidget.h"

#include "COpenGLView2D.h"
#include "CViewAngleEditDialog.h"
#include "MGAddViewDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

#include <array>

// Puts a tool-bar shell around one COpenGLView2D and keeps its state here, out of the header.
// Construction runs in a fixed order: the view first, then the actions that connect to it, then
// the tool bars that look the actions up by key. View data enters by layer name and is passed
// straight to a member function of the view; without a view it is dropped. The update interval
// takes effect by a button click or a setter call, not while the box is edited. Named view angles
// live here and pass through the two dialogs, coming back only when a dialog is accepted.
struct GraphicsWidget::Private
{
    COpenGLView2D* view = nullptr;
    QMap<QString, QAction*> actions;
    // The interval in force. The spin box can show another number until the button is clicked.
    int updateInterval = 10;
    QSize rememberedSize; // invalid (−1 × −1) until the first hide
    QSpinBox* intervalSpinBox = nullptr;
    QToolButton* intervalButton = nullptr;
    ViewAngleMap viewAngles;
};

GraphicsWidget::GraphicsWidget(QWidget* parent, bool withView) : QMainWindow(parent), d(std::make_unique<Private>())
{
    setWindowState(Qt::WindowMaximized);
    if (withView)
    {
        d->view = new COpenGLView2D(this);
        setCentralWidget(d->view);
    }
    CreateActions();
    CreateToolBars();
    // The first statusBar() call creates the bar, so it is part of the layout before a text is
    // written to it.
    statusBar()->showMessage(QString());
}

// Defaulted here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
GraphicsWidget::~GraphicsWidget() = default;

void GraphicsWidget::SetPrompt(IPrompt* prompt)
{
    m_prompt.Set(prompt);
    if (d->view != nullptr)
        d->view->SetPrompt(prompt);
}

void GraphicsWidget::CreateActions()
{
    struct ActionRow
    {
        const char* key;
        const char* text;
        const char* icon;
        const char* toolTip;
        const char* statusTip;
        const char* whatsThis;
    };
    // A null text is skipped below, so the QAction keeps its default; its tool tip then falls back
    // to the action's text.
    static const std::array<ActionRow, 6> rows{{
        {"坐标轴", "坐标轴…", ":/ShowAxes.svg", "坐标轴", "设置坐标轴显示形式", nullptr},
        {"颜色设置", "颜色设置.....", ":/GraphicsSetting.svg", "颜色设置", "设置颜色", nullptr},
        {"颜色条", "颜色条…", ":/ColorBar.svg", "颜色条", "设置颜色条显示形式", nullptr},
        {"适应窗口", "缩放到窗口大小", ":/Fullscreen.svg", nullptr, nullptr, "适应窗口"},
        {"编辑视角", "编辑视角", ":/EditViewAngle.svg", nullptr, nullptr, "编辑视角"},
        {"添加视角", "添加视角", ":/AddViewAngle.svg", nullptr, nullptr, "添加视角"},
    }};
    for (const ActionRow& row : rows)
    {
        auto* action = new QAction(QIcon(QString::fromLatin1(row.icon)), tr(row.text), this);
        if (row.toolTip != nullptr)
            action->setToolTip(tr(row.toolTip));
        if (row.statusTip != nullptr)
            action->setStatusTip(tr(row.statusTip));
        if (row.whatsThis != nullptr)
            action->setWhatsThis(tr(row.whatsThis));
        // The translated key is the map key, so lookups must pass the same literal through tr();
        // another spelling makes value() return null.
        d->actions.insert(tr(row.key), action);
    }
    // Without a view the actions stay in the map unconnected, so the tool bars and Action() still
    // find them.
    if (d->view == nullptr)
        return;
    connect(d->actions.value(tr("坐标轴")), &QAction::triggered, d->view, &COpenGLView2D::SetShowAxes);
    connect(d->actions.value(tr("颜色设置")), &QAction::triggered, d->view, &COpenGLView2D::SetGraphicsShow);
    connect(d->actions.value(tr("颜色条")), &QAction::triggered, d->view, &COpenGLView2D::SetShowColorBar);
    connect(d->actions.value(tr("适应窗口")), &QAction::triggered, d->view, &COpenGLView2D::FitModelToView);
    connect(d->actions.value(tr("编辑视角")), &QAction::triggered, this, &GraphicsWidget::EditViewAngle);
    connect(d->actions.value(tr("添加视角")), &QAction::triggered, this, &GraphicsWidget::AddViewAngle);
}

void GraphicsWidget::CreateToolBars()
{
    QToolBar* update = addToolBar(tr("视图更新"));
    update->addWidget(new QLabel(tr("视图更新时步间隔："), this));
    d->intervalSpinBox = new QSpinBox(this);
    // 0 is a task's "no periodic view updates"; the box shows what the task holds.
    d->intervalSpinBox->setRange(0, 1000000);
    d->intervalSpinBox->setToolTip(tr("每隔多少时步更新一次视图；0：计算中不更新视图"));
    d->intervalSpinBox->setSingleStep(10);
    d->intervalSpinBox->setMaximumWidth(60);
    // setStyle does not take ownership, so the spin box becomes the style's parent and deletes it.
    // create() returns null where the style is not available, and the box then keeps the
    // application's style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    {
        fusion->setParent(d->intervalSpinBox);
        d->intervalSpinBox->setStyle(fusion);
    }
    d->intervalSpinBox->setValue(d->updateInterval);
    update->addWidget(d->intervalSpinBox);
    d->intervalButton = new QToolButton(this);
    d->intervalButton->setIcon(QIcon(QStringLiteral(":/ToolButton_UpdateViewInterval.png")));
    update->addWidget(d->intervalButton);
    // The box's own value signal is not connected: typing or stepping changes nothing until this
    // click.
    connect(d->intervalButton, &QToolButton::clicked, this,
            &GraphicsWidget::HandleToolButtonModifyUpdateViewIntervalClicked);

    QToolBar* control = addToolBar(tr("视图控制"));
    control->addAction(d->actions.value(tr("适应窗口")));
    control->addAction(d->actions.value(tr("编辑视角")));
    control->addAction(d->actions.value(tr("添加视角")));

    QToolBar* display = addToolBar(tr("显示"));
    display->addAction(d->actions.value(tr("坐标轴")));
    display->addAction(d->actions.value(tr("颜色设置")));
    display->addSeparator();
    display->addAction(d->actions.value(tr("颜色条")));
    display->addSeparator();
}

GraphicsWidget::LayerSlot GraphicsWidget::ViewSlotFor(const std::string& layer)
{
    struct Route
    {
        const char* name;
        LayerSlot slot;
    };
    // The array size must equal the number of rows: a spare element would have a null name, which
    // the comparison below must not meet. Names match exactly, so "disk" does not find "Disk".
    static const std::array<Route, 8> routes{{
        {"Disk", &COpenGLView2D::LoadDiskData},
        {"ColorBarAutoNumericalRange", &COpenGLView2D::LoadColorBarAutoNumericalRange},
        {"CalculationArea", &COpenGLView2D::LoadCalculationAreaData},
        {"FixedLine", &COpenGLView2D::LoadFixedLineData},
        {"MovableLine", &COpenGLView2D::LoadMovableLineData},
        {"Bond", &COpenGLView2D::LoadBondData},
        {"MicroCrack", &COpenGLView2D::LoadMicroCrackData},
        {"Bolt", &COpenGLView2D::LoadBoltData},
    }};
    for (const Route& route : routes)
        if (layer == route.name)
            return route.slot;
    return nullptr;
}

void GraphicsWidget::DispatchViewData(const std::string& layer, int count, const float* data)
{
    // An unknown layer name is dropped without a message, like data that arrives when there is no
    // view.
    const LayerSlot slot = ViewSlotFor(layer);
    if (slot != nullptr && d->view != nullptr)
        (d->view->*slot)(count, data);
}

void GraphicsWidget::CleanViewModelData()
{
    if (d->view != nullptr)
        d->view->CleanViewModelData();
}

void GraphicsWidget::FitModelToView()
{
    if (d->view != nullptr)
        d->view->FitModelToView();
}

int GraphicsWidget::GetUpdateViewInterval() const { return d->updateInterval; }

// Sets box and interval together without the high-frequency question and without
// UpdateViewIntervalChanged, so a caller gets no echo of its own value.
void GraphicsWidget::SetUpdateViewInterval(int interval)
{
    d->intervalSpinBox->setValue(interval);
    d->updateInterval = interval;
}

// Remembers the size as closeEvent does, but does not emit WidgetClosed: that signal is kept for a
// close request.
void GraphicsWidget::HideView()
{
    d->rememberedSize = size();
    hide();
}

void GraphicsWidget::HandleToolButtonModifyUpdateViewIntervalClicked()
{
    const int value = d->intervalSpinBox->value();
    // Values 1 to 9 need a confirmation: 5 asks, while 10 and 0 (no periodic updates) pass at
    // once. A refusal leaves the interval in force as it was and emits nothing, though the box
    // still shows the refused number.
    if (value > 0 && value < 10)
    {
        const bool yes = m_prompt.Get().Question(
            tr("高频刷新视图").toStdString(),
            tr("高频刷新视图可能让计算机卡顿甚至软件闪退，确定使用当前刷新视图时步间隔吗？").toStdString());
        if (!yes)
            return;
    }
    d->updateInterval = value;
    emit UpdateViewIntervalChanged(value);
}

void GraphicsWidget::closeEvent(QCloseEvent* event)
{
    // The size is taken before hiding, and the signal goes out once the window is hidden.
    d->rememberedSize = size();
    hide();
    emit WidgetClosed();
    // Ignoring the event stops Qt from closing the widget itself, so the object and its view live
    // on for the next show.
    event->ignore();
}

void GraphicsWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The width is -1 until the first hide, so resizes during the first showing are not recorded;
    // after that each one updates the size.
    if (d->rememberedSize.width() >= 2)
        d->rememberedSize = size();
}

void GraphicsWidget::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // On the first show the size is still invalid and the maximized state set in the constructor
    // decides; later shows restore the remembered size.
    if (d->rememberedSize.isValid())
        resize(d->rememberedSize);
}

void GraphicsWidget::EditViewAngle()
{
    if (d->view == nullptr)
        return;
    COpenGLView2DEditViewAngleDialog dialog;
    // The prompt is fetched at each opening, so a prompt set later reaches the next dialog.
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetViewAngles(d->viewAngles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited map is kept even when no row is selected; row -1 only means that the view does
    // not move.
    d->viewAngles = dialog.GetViewAngles();
    if (dialog.GetSelectedRow() != -1)
    {
        const ViewAngle angle = dialog.GetSelectedViewAngle();
        d->view->SetViewAngle(angle.MoveX, angle.MoveY, angle.Zoom);
    }
}

void GraphicsWidget::AddViewAngle()
{
    if (d->view == nullptr)
        return;
    COpenGLView2DAddViewDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetViewAngleMap(d->viewAngles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Position and zoom are read after the dialog is accepted, from the view as it then stands.
    // insert() replaces the angle already stored under the same name.
    d->viewAngles.insert(dialog.ViewName(), ViewAngle{d->view->MoveX(), d->view->MoveY(), d->view->Zoom()});
}

COpenGLView2D* GraphicsWidget::View() const { return d->view; }

QAction* GraphicsWidget::Action(const QString& key) const { return d->actions.value(key); }

QSpinBox* GraphicsWidget::IntervalSpinBox() const { return d->intervalSpinBox; }

QToolButton* GraphicsWidget::IntervalButton() const { return d->intervalButton; }

const ViewAngleMap& GraphicsWidget::ViewAngles() const { return d->viewAngles; }

QSize GraphicsWidget::RememberedSize() const { return d->rememberedSize; }
