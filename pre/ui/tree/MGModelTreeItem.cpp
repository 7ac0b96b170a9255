// MGModelTreeItem: the root of the model tree.
#include "MGModelTreeItem.h"

#include "CPreModel.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGBCTopTreeItem.h"
#include "top/MGBoltManagerTreeItem.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "top/MGSolverManagerTreeItem.h"
#include "QtFilePath.h"

#include <QDebug>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

// Builds the root node and ten fixed top nodes, whose pointers are set here once and used
// afterwards without null checks. A mouse selection passes from a SelectBy method through Route,
// which asks SelectionReceiver for the node and calls the same operation on its concrete class.
// ResetModel empties the top nodes while the project's stores are held, then lets the stores
// report and blanks the model's settings. SetModelFilePath records the file name that
// SetModifiedMark later needs to rebuild the root's text.
MGModelTreeItem::MGModelTreeItem(QTreeWidget* tree) : MGTreeItemBase(nullptr)
{
    // The root joins the tree before the top nodes are created, because GetProjectWidget works
    // through treeWidget(), which is null for an item outside a tree.
    if (tree != nullptr)
        tree->addTopLevelItem(this);
    setText(0, tr("模型(*)"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Model.svg")));
    m_geoManager = new MGGeoManagerTreeItem(this);
    m_materialTop = new MGMaterialTopTreeItem(this);
    m_bcTop = new MGBCTopTreeItem(this);
    m_jointManager = new MGJointMangerTreeItem(this);
    m_fixedLineManager = new MGFixedLineMangerTreeItem(this);
    m_movableLineManager = new MGMovableLineMangerTreeItem(this);
    m_boltManager = new MGBoltManagerTreeItem(this);
    m_diskSetTop = new MGDiskSetTopTreeItem(this);
    m_bondManager = new MGBondManagerTreeItem(this);
    m_solverManager = new MGSolverManagerTreeItem(this);
    // The menu has no Qt parent, so the destructor has to delete it; its actions go with it.
    m_menu = new QMenu;
    QAction* import = m_menu->addAction(tr("导入VXF2文件"));
    connect(import, &QAction::triggered, this, &MGModelTreeItem::ImportModelFile);
    ClearSettings();
    // Expanding works only on an item that a tree widget already holds, another reason for adding
    // the root first.
    setExpanded(true);
}

MGModelTreeItem::~MGModelTreeItem() { delete m_menu; }

// Blanks just these four entries. Others in the map, such as the set of child names, stay as they
// are.
void MGModelTreeItem::ClearSettings()
{
    QVariantMap& map = GetProperties();
    for (const char* key : {PreKeys::Model::ModelInfo, PreKeys::Model::ModelCreatTime, PreKeys::Model::ModelSaveTime,
                            PreKeys::Model::ModelFilePath})
        map.insert(QString::fromLatin1(key), QString());
}

// Starts from the geometry manager's actions and merges the other nodes' maps in the order below.
// QMap::insert replaces an existing value, so if two nodes use the same key, the later one wins.
QMap<QString, QAction*> MGModelTreeItem::GetActionMap() const
{
    QMap<QString, QAction*> merged = m_geoManager->GetActionMap();
    const auto mergeIn = [&merged](const QMap<QString, QAction*>& more) {
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            merged.insert(it.key(), it.value());
    };
    mergeIn(m_materialTop->GetActionMap());
    mergeIn(m_bcTop->GetActionMap());
    mergeIn(m_jointManager->GetActionMap());
    mergeIn(m_fixedLineManager->GetActionMap());
    mergeIn(m_movableLineManager->GetActionMap());
    mergeIn(m_boltManager->GetActionMap());
    mergeIn(m_diskSetTop->GetActionMap());
    mergeIn(m_bondManager->GetActionMap());
    mergeIn(m_solverManager->GetActionMap());
    return merged;
}

// The geometry, material, boundary-condition and solver nodes are never receivers. A name added
// here also needs a branch in Route, or its selections reach no node.
MGTreeItemBase* MGModelTreeItem::SelectionReceiver(const QString& elementName) const
{
    if (elementName == QLatin1String("Disk"))
        return m_diskSetTop;
    if (elementName == QLatin1String("FixedLine"))
        return m_fixedLineManager;
    if (elementName == QLatin1String("MovableLine"))
        return m_movableLineManager;
    if (elementName == QLatin1String("RockBolt"))
        return m_boltManager;
    if (elementName == QLatin1String("Bond"))
        return m_bondManager;
    if (elementName == QLatin1String("Joint"))
        return m_jointManager;
    return nullptr;
}

// Hands a selection to the receiver of the element name; each receiver class offers the same
// four operations.
template <class Call> static void Route(const MGModelTreeItem& root, const QString& elementName, Call&& call)
{
    // The base pointer is compared with each getter to recover the concrete type, since the
    // SelectBy operations are not declared in MGTreeItemBase. The generic lambda is compiled for
    // all six classes, so each must offer the operation with matching arguments. An unknown name
    // gives null, which equals none of the top nodes, and nothing is called.
    MGTreeItemBase* receiver = root.SelectionReceiver(elementName);
    if (receiver == root.GetDiskSetTop())
        call(root.GetDiskSetTop());
    else if (receiver == root.GetFixedLineManager())
        call(root.GetFixedLineManager());
    else if (receiver == root.GetMovableLineManager())
        call(root.GetMovableLineManager());
    else if (receiver == root.GetBoltManager())
        call(root.GetBoltManager());
    else if (receiver == root.GetBondManager())
        call(root.GetBondManager());
    else if (receiver == root.GetJointManager())
        call(root.GetJointManager());
}

void MGModelTreeItem::SelectByPoint(const QString& elementName, double x, double y, bool add)
{
    Route(*this, elementName, [&](auto* node) { node->SelectByPoint(x, y, add); });
}

void MGModelTreeItem::SelectByRectangle(const QString& elementName, double x1, double y1, double x2, double y2,
                                        bool add)
{
    Route(*this, elementName, [&](auto* node) { node->SelectByRectangle(x1, y1, x2, y2, add); });
}

void MGModelTreeItem::SelectByCircle(const QString& elementName, double cx, double cy, double r, bool add)
{
    Route(*this, elementName, [&](auto* node) { node->SelectByCircle(cx, cy, r, add); });
}

// The vector goes on by non-const reference, so the receiver works on the caller's own data, not
// on a copy.
void MGModelTreeItem::SelectByPolygon(const QString& elementName, std::vector<double>& edges, bool add)
{
    Route(*this, elementName, [&](auto* node) { node->SelectByPolygon(edges, add); });
}

void MGModelTreeItem::ResetModel()
{
    // The stores stay silent while the top nodes destroy their children (groups deleted by
    // dying items set off no rebuild per group); one change notice per store follows.
    MGProjectWidget* project = GetProjectWidget();
    // Without a project widget there are no stores to hold, and the nodes are emptied just the
    // same.
    std::unique_ptr<CPreBulkChange> hold = project != nullptr ? project->HoldStores() : nullptr;
    m_geoManager->ClearChildren();
    m_materialTop->ClearAll();
    m_bcTop->ClearChildren();
    m_jointManager->ClearChildren();
    m_fixedLineManager->ClearChildren();
    m_movableLineManager->ClearChildren();
    m_boltManager->ClearChildren();
    m_diskSetTop->ClearAll();
    m_bondManager->OnAllRemoved();
    m_solverManager->ClearChildren();
    // Released explicitly rather than at the end of the scope, so the stores' notices go out after
    // the last node is emptied but before the settings and the text are reset.
    hold.reset();
    ClearSettings();
    setText(0, tr("模型(*)"));
}

// The text shows the file name only, while the property keeps the full path: "/work/a.prj" gives
// "模型(a.prj)". An empty path brings back the unnamed text "模型(*)".
void MGModelTreeItem::SetModelFilePath(const QString& path)
{
    m_fileName = QFileInfo(path).fileName();
    setText(0, path.isEmpty() ? tr("模型(*)") : tr("模型(") + m_fileName + QLatin1Char(')'));
    GetProperties().insert(PreKeys::Model::ModelFilePath, path);
}

// Rebuilds the text from the stored name, so repeated calls never pile up asterisks: "a.prj" gives
// "模型(a.prj*)" when modified and "模型(a.prj)" when not. With no file name the text is left alone.
void MGModelTreeItem::SetModifiedMark(bool modified)
{
    if (m_fileName.isEmpty())
        return;
    setText(0, tr("模型(") + m_fileName + (modified ? QStringLiteral("*)") : QStringLiteral(")")));
}

void MGModelTreeItem::ImportModelFile()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    const std::string chosen = project->Prompt().GetOpenFileName(tr("打开").toStdString(), std::string(),
                                                                 tr("VXF2 文档 (*.VXF2);;所有文件(*.*)").toStdString());
    // An empty result means that no file was chosen, and the model stays untouched.
    if (chosen.empty())
        return;
    project->GetModel()->ImportModelFile(ToAbsoluteFileSystemPath(QString::fromStdString(chosen)));
}

void MGModelTreeItem::ShowContextMenu(const QPoint&) { qDebug() << " RightClicked Model"; }

QString MGModelTreeItem::GetTypeName() const { return QStringLiteral("模型"); }
