// MGGraphicsWidget: construction, tool bars, view angles and selection routing.
#include "MGGraphicsWidget.h"

#include "COpenGLView2D.h"
#include "CViewAngleEditDialog.h"
#include "MGAddViewDialog.h"
#include "ToolBarMenuButton.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <cmath>

namespace
{
// Indexed by PickTarget, so the order must follow that enum. These untranslated names go out as
// ObjectName in the selection signals, while the menu shows translated texts of its own.
constexpr std::array<const char*, MGGraphicsWidget::PickTargetCount> kTargetNames{
    "Disk", "Bond", "FixedLine", "MovableLine", "RockBolt", "Joint"};
} // namespace

// The view has to exist first: CreateActions and CreatePickToolBar connect actions and lambdas to
// m_view.
MGGraphicsWidget::MGGraphicsWidget(QWidget* parent) : QMainWindow(parent)
{
    m_view = new COpenGLView2D(nullptr);
    setCentralWidget(m_view);
    InitGraphicsSetting();
    CreateActions();
    CreatePickToolBar();
    connect(m_view, &COpenGLView2D::SelectFrameChanged, this, &MGGraphicsWidget::HandleSelectFrameChanged);
}

MGGraphicsWidget::~MGGraphicsWidget() = default;

// The prompt is kept for the view-angle dialogs, which receive it each time they open, and is also
// handed on to the view.
void MGGraphicsWidget::SetPrompt(IPrompt* prompt)
{
    m_prompt.Set(prompt);
    m_view->SetPrompt(prompt);
}

// Builds the actions from one table and files them in m_actions under their key. Tool bar and
// connections then look them up by that key, so a key changed in the table must change in each
// lookup too; an unknown key yields a null action.
void MGGraphicsWidget::CreateActions()
{
    struct ActionRow
    {
        const char* key;
        const char* text;
        const char* icon;
        const char* whatsThis;
        const char* tip; // tool tip and status tip
    };
    static const std::array<ActionRow, 6> rows{{
        {"坐标轴", "坐标轴", ":/pqShowOrientationAxes.svg", "坐标轴设置", nullptr},
        {"颜色设置", "颜色设置", ":/pqPalette.svg", "颜色设置", nullptr},
        {"颜色条", "设置颜色条显示...", ":/ViewControl/ColorBar.svg", nullptr, "颜色条显示"},
        {"适应窗口", "缩放到窗口大小", ":/ViewControl/Fullscreen.svg", "适应窗口", nullptr},
        {"编辑视角", "编辑视角", ":/pqEditCamera.svg", "编辑视角", nullptr},
        {"添加视角", "添加视角", ":/CameraAdd.svg", "添加视角", nullptr},
    }};
    for (const ActionRow& row : rows)
    {
        auto* action = new QAction(QIcon(QString::fromLatin1(row.icon)), tr(row.text), this);
        if (row.whatsThis != nullptr)
            action->setWhatsThis(tr(row.whatsThis));
        if (row.tip != nullptr)
        {
            action->setToolTip(tr(row.tip));
            action->setStatusTip(tr(row.tip));
        }
        // The key is the raw source text, not the translated label, so lookups work in whatever
        // language the window is shown.
        m_actions.insert(QString::fromUtf8(row.key), action);
    }
    QToolBar* bar = addToolBar(QStringLiteral("ViewToolBar"));
    bar->setIconSize(QSize(25, 25));
    bar->setStyleSheet(QStringLiteral("QToolBar{spacing:5px;}"));
    bar->addSeparator();
    for (const char* key : {"坐标轴", "颜色设置", "颜色条"})
        bar->addAction(m_actions.value(QString::fromUtf8(key)));
    bar->addSeparator();
    for (const char* key : {"适应窗口", "编辑视角", "添加视角"})
        bar->addAction(m_actions.value(QString::fromUtf8(key)));

    connect(Action(QStringLiteral("坐标轴")), &QAction::triggered, m_view, &COpenGLView2D::SetShowAxes);
    connect(Action(QStringLiteral("颜色设置")), &QAction::triggered, this, &MGGraphicsWidget::SetGraphicsShow);
    connect(Action(QStringLiteral("颜色条")), &QAction::triggered, this, &MGGraphicsWidget::SetShowColorBar);
    connect(Action(QStringLiteral("适应窗口")), &QAction::triggered, m_view, &COpenGLView2D::FitModelToView);
    connect(Action(QStringLiteral("编辑视角")), &QAction::triggered, this, &MGGraphicsWidget::EditViewAngle);
    connect(Action(QStringLiteral("添加视角")), &QAction::triggered, this, &MGGraphicsWidget::AddViewAngle);
}

void MGGraphicsWidget::CreatePickToolBar()
{
    QToolBar* bar = new QToolBar(tr("拾取"), this);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->addWidget(new QLabel(tr("鼠标拾取:"), bar));
    m_pickModeCombo = new QComboBox(bar);
    m_pickModeCombo->addItems({tr("无"), tr("单点"), tr("框选"), tr("圆选"), tr("多边形")});
    // Set before the connection below, so the lambda does not run for it. Index 2 agrees with the
    // initial value of m_pickMode, and the two must stay equal.
    m_pickModeCombo->setCurrentIndex(2);
    bar->addWidget(m_pickModeCombo);
    connect(m_pickModeCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_pickMode = i;
        m_view->SetSelectMode(i);
    });
    bar->addWidget(new QLabel(tr(" 拾取策略:"), bar));
    m_pickStrategyCombo = new QComboBox(bar);
    m_pickStrategyCombo->addItems({tr("增选"), tr("弃选")});
    bar->addWidget(m_pickStrategyCombo);
    // Index 0 adds to the selection and index 1 takes away from it; HandleSelectFrameChanged turns
    // this into the `add` flag of its signals.
    connect(m_pickStrategyCombo, &QComboBox::currentIndexChanged, this, [this](int i) { m_pickStrategy = i; });

    m_pickButton = NewToolBarMenuButton(tr("拾取目标"), nullptr, bar);
    m_pickMenu = new QMenu(tr("拾取目标"), m_pickButton);
    m_pickMenu->setObjectName(QStringLiteral("MenuPickupObject"));
    m_pickMenu->installEventFilter(this);
    // Same order as PickTarget and kTargetNames, because the loop index becomes the index into
    // m_pickTargets.
    static const std::array<const char*, PickTargetCount> texts{"圆盘", "粘结单元", "固定线", "可动线", "锚杆", "节理"};
    for (int target = 0; target < PickTargetCount; ++target)
    {
        QAction* action = m_pickMenu->addAction(tr(texts[target]));
        action->setCheckable(true);
        // Ticked to match m_pickTargets, which starts all true. setChecked does not emit
        // `triggered`, so only a user's toggle or activate() changes the array.
        action->setChecked(true);
        connect(action, &QAction::triggered, this, [this, target](bool checked) { m_pickTargets[target] = checked; });
    }
    m_pickButton->setMenu(m_pickMenu);
    bar->addWidget(m_pickButton);
}

// Handles a press on an entry of the pick menu itself and swallows it; anything else goes on to
// normal handling, so a press beside the entries still reaches the menu. Double clicks count as
// presses because Qt reports the second of two quick clicks that way.
bool MGGraphicsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() != QLatin1String("MenuPickupObject"))
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr)
        return false;
    QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (action == nullptr)
        return false;
    // Toggling here keeps the menu open while several targets are changed.
    action->activate(QAction::Trigger);
    return true;
}

// Turns the recorded path into signals according to the mode: 1 uses the first point, 2 two
// opposite corners, 3 a centre and a rim point, 4 all points as a polygon.
void MGGraphicsWidget::HandleSelectFrameChanged(std::vector<double>& xs, std::vector<double>& ys)
{
    const bool add = m_pickStrategy == 0;
    // Only points that have both coordinates count, should the two lists differ in length.
    const size_t n = std::min(xs.size(), ys.size());
    // A path too short for the mode (the mode changed mid-gesture, or nothing was recorded)
    // selects nothing.
    const size_t needed = (m_pickMode == 2 || m_pickMode == 3) ? 2 : 1;
    if (m_pickMode < 1 || m_pickMode > 4 || n < needed)
        return;
    std::vector<double> edges;
    if (m_pickMode == 4)
    {
        edges.reserve(4 * n);
        for (size_t i = 0; i < n; ++i)
        {
            // The modulo joins the last point to the first and closes the polygon. Points (0,0),
            // (4,0), (4,3) give 12 numbers: 0,0,4,0, then 4,0,4,3, then 4,3,0,0.
            const size_t j = (i + 1) % n;
            edges.insert(edges.end(), {xs[i], ys[i], xs[j], ys[j]});
        }
    }
    for (int target = 0; target < PickTargetCount; ++target)
    {
        if (!m_pickTargets[target])
            continue;
        const QString name = QString::fromLatin1(kTargetNames[target]);
        switch (m_pickMode)
        {
        case 1: emit MousePointSelectObject(name, xs[0], ys[0], add); break;
        case 2:
            // Sorting the corners makes the drag direction irrelevant: a drag from (5,1) to (2,4)
            // is sent as (2,1) to (5,4).
            emit MouseRectSelectObject(name, std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
                                       std::max(ys[0], ys[1]), add);
            break;
        // The radius is the distance between the two points: centre (1,1) and rim point (4,5) give
        // 5.
        case 3: emit MouseCircleSelectObject(name, xs[0], ys[0], std::hypot(xs[1] - xs[0], ys[1] - ys[0]), add); break;
        // The same vector goes by reference to the signal of each ticked target, so a directly
        // connected slot must leave it unchanged for the next one.
        case 4: emit MousePolygonSelectObject(name, edges, add); break;
        default: break;
        }
    }
}

void MGGraphicsWidget::FitModelToView() { m_view->FitModelToView(); }

// The dialog supplies only the name; the stored offsets and zoom are those of the view when the
// dialog is accepted.
void MGGraphicsWidget::AddViewAngle()
{
    MGAddViewDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetViewAngleMap(m_viewAngles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_viewAngles.insert(dialog.ViewName(), ViewAngle{m_view->MoveX(), m_view->MoveY(), m_view->Zoom()});
}

void MGGraphicsWidget::EditViewAngle()
{
    MGEditViewAngleDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetViewAngles(m_viewAngles, ViewAngle{m_view->MoveX(), m_view->MoveY(), m_view->Zoom()});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited list replaces the old one only after OK. A selected row also moves the view to
    // that angle; row -1 means no selection and leaves the view where it is.
    m_viewAngles = dialog.GetViewAngles();
    if (dialog.GetSelectedRow() != -1)
    {
        const ViewAngle angle = dialog.GetSelectedViewAngle();
        m_view->SetViewAngle(angle.MoveX, angle.MoveY, angle.Zoom);
    }
}
