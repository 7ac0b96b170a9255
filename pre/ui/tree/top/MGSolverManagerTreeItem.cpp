// MGSolverManagerTreeItem: the top node of the solver items.
#include "MGSolverManagerTreeItem.h"

#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "solvers/MGDiskDDASolverTreeItem.h"
#include "solvers/MGDiskEnlargeSolverTreeItem.h"

#include <QIcon>
#include <QMenu>

namespace
{
// Both bases are numbered by MakeNumberedChildName, for items made from the menu and for items
// made from a model's settings records. Items restored by CreateSolverItem keep the name they are
// given.
const QString kDDABase = QStringLiteral("常规DDA求解器");
const QString kEnlargeBase = QStringLiteral("颗粒放大-DDA求解器");
} // namespace

MGSolverManagerTreeItem::MGSolverManagerTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
{
    setText(0, tr("求解器管理"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/SolverManager.svg")));
    // Without a project widget the node is not registered here, and OnModelReloaded has the
    // matching null check.
    if (MGProjectWidget* project = GetProjectWidget())
        project->GetModel()->AddObserver(this);

    // The menu has no parent widget, so the destructor must delete it.
    m_menu = new QMenu;
    auto* style = new CustomIconStyle;
    style->SetIconSize(20);
    // QWidget::setStyle does not take ownership. As a child of the menu the style lives as long as
    // the menu and is freed with it.
    style->setParent(m_menu);
    m_menu->setStyle(style);
    QAction* addDDA = m_menu->addAction(QIcon(QStringLiteral(":/Tree/SolverSetting/DDAAmplificationMethodSolver.png")),
                                        tr("添加常规DDA求解器"));
    addDDA->setToolTip(tr("创建常规DDA求解器"));
    connect(addDDA, &QAction::triggered, this, &MGSolverManagerTreeItem::AddDDASolver);
    QAction* addEnlarge =
        m_menu->addAction(QIcon(QStringLiteral(":/Tree/SolverSetting/DDASolver.png")), tr("创建颗粒放大-DDA求解器"));
    addEnlarge->setToolTip(tr("创建颗粒放大-DDA求解器"));
    connect(addEnlarge, &QAction::triggered, this, &MGSolverManagerTreeItem::AddEnlargeSolver);
    m_menu->addSeparator();
    QAction* removeAll =
        m_menu->addAction(QIcon(QStringLiteral(":/Tree/SolverSetting/DeleteAllSolvers.png")), tr("删除所有求解器"));
    connect(removeAll, &QAction::triggered, this, &MGTreeItemBase::OnDeleteAllChildren);
    // The keys are the ribbon texts and need not equal the action's own text: the first action
    // reads "添加常规DDA求解器" but is found under "创建常规DDA求解器". The delete action is not entered, so it
    // is in the menu only.
    m_actionMap.insert(QStringLiteral("创建常规DDA求解器"), addDDA);
    m_actionMap.insert(QStringLiteral("创建颗粒放大-DDA求解器"), addEnlarge);
}

// The actions are children of the menu and go with it, so pointers taken from GetActionMap must
// not be used after this.
MGSolverManagerTreeItem::~MGSolverManagerTreeItem() { delete m_menu; }

void MGSolverManagerTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGSolverManagerTreeItem::AddDDASolver() { new MGDiskDDASolverTreeItem(this, MakeNumberedChildName(kDDABase)); }

void MGSolverManagerTreeItem::AddEnlargeSolver()
{
    new MGDiskEnlargeSolverTreeItem(this, MakeNumberedChildName(kEnlargeBase));
}

MGTreeItemBase* MGSolverManagerTreeItem::CreateSolverItem(MGTreeItemBase* parent, const QString& name,
                                                          const QVariantMap& savedMap)
{
    // A missing key gives an invalid QVariant, whose toInt is 0, so a map without a type falls to
    // the default and yields null. Callers must expect that.
    switch (savedMap.value(PreKeys::Geo::GeoShowType).toInt())
    {
    case 10: return new MGDiskEnlargeSolverTreeItem(parent, name, savedMap);
    case 11: return new MGDiskDDASolverTreeItem(parent, name, savedMap);
    default: return nullptr;
    }
}

void MGSolverManagerTreeItem::OnModelReloaded()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || IgnoresNotices())
        return;
    // The name is asked for anew in each turn, after the previous item was made, because existing
    // children stay and may already use the base name.
    for (const CPreDiskDDASolverSettings& settings : project->GetModel()->GetSolverSettingsList())
        new MGDiskDDASolverTreeItem(this, MakeNumberedChildName(kDDABase), settings);
}
