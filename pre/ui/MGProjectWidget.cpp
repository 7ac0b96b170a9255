// MGProjectWidget: the model-tree dock and the services of the items and panels.
#include "MGProjectWidget.h"

#include "CDialogRunner.h"
#include "CPreModel.h"
#include "CQtPrompt.h"
#include "IPreView.h"
#include "MGPropertyWidgetFactory.h"
#include "MGTreeItemPropertyWidget.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"

#include <QCursor>
#include <QStyle>
#include <QStyleFactory>

// Ties the model tree to the property dock, the 2D view and the root item. A click, a context menu
// request or a newly drawn item makes its node current and swaps the dock's panel, with
// m_currentItem remembering the node handled last so that the same panel is not built twice. View
// updates also mark the project modified, while mouse selections go straight to the root item. The
// view and the dock are set later, so the methods that use them do nothing until then.
MGProjectWidget::MGProjectWidget(QWidget* parent) : QTreeWidget(parent)
{
    ApplyTreeLook();
    m_model = std::make_unique<CPreModel>();
    m_rootItem = new MGModelTreeItem(this);
    connect(this, &QTreeWidget::customContextMenuRequested, this, &MGProjectWidget::OnContextMenuRequested);
    connect(this, &QTreeWidget::itemChanged, this, &MGProjectWidget::OnItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { HandleItemClicked(item); });
}

MGProjectWidget::~MGProjectWidget()
{
    // The tree goes before the model. Items being destroyed may delete their groups: the
    // stores are held meanwhile and the nodes marked, so no notice rebuilds a dying node.
    disconnect(this, nullptr, this, nullptr);
    {
        // Declared inside the block so that the hold ends after the items are gone but before the
        // model is reset; it was given pointers to the model's stores.
        std::unique_ptr<CPreBulkChange> hold = HoldStores();
        if (m_rootItem != nullptr)
        {
            m_rootItem->MarkBeingEmptied(true);
            QTreeWidgetItem* root = takeTopLevelItem(indexOfTopLevelItem(m_rootItem));
            // Cleared before the delete, so a call back into this widget from a dying item finds
            // no root and skips it.
            m_rootItem = nullptr;
            delete root;
        }
        clear();
    }
    m_model.reset();
}

void MGProjectWidget::ApplyTreeLook()
{
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A widget does not own the style it is given: the tree keeps it as a child.
    if (QStyle* windowsStyle = QStyleFactory::create(QStringLiteral("windows")))
    {
        windowsStyle->setParent(this);
        setStyle(windowsStyle);
    }
    setIconSize(QSize(20, 20));
    QFont treeFont = font();
    treeFont.setPointSize(12);
    setFont(treeFont);
    setStyleSheet(QStringLiteral("QTreeWidget::item{height:30px;}"
                                 "QTreeWidget{border:2px solid #cccccc;}"
                                 "QTreeWidget::indicator{width:18px;height:18px;}"
                                 "QTreeWidget::indicator:checked{image:url(:/Tree/Eyeball.svg);}"
                                 "QTreeWidget::indicator:unchecked{image:url(:/Tree/EyeballClosed.svg);}"
                                 "QTreeWidget::item:hover:!selected{background-color:#e6f7ff;color:#000000;}"));
}

void MGProjectWidget::MarkModified()
{
    m_modified = true;
    // Lets a save notice edits made while it writes: if it began at count 7 and finds 8 at the
    // end, the project stays marked.
    ++m_changeCount;
    if (m_rootItem != nullptr)
        m_rootItem->SetModifiedMark(true);
}

void MGProjectWidget::SendMessageAndMarkModified(const QString& text)
{
    emit SendMessage(text);
    MarkModified();
}

// Without a view nothing happens at all: the item is not made current and the project is not
// marked modified.
void MGProjectWidget::AddItemToView(MGTreeItemBase* item)
{
    if (item == nullptr || m_view == nullptr)
        return;
    m_view->AddRenderObject(item->GetProperties());
    setCurrentItem(item);
    // setCurrentItem does not emit itemClicked, so the panel has to be switched here.
    if (item != m_currentItem)
    {
        m_currentItem = item;
        ShowItemProperties(item);
    }
    MarkModified();
}

void MGProjectWidget::UpdateItemInView(MGTreeItemBase* item)
{
    if (item == nullptr || m_view == nullptr)
        return;
    m_view->UpdateRenderObject(item->GetProperties());
    MarkModified();
}

// The view is handed the item's own properties, so call this while the item still exists.
void MGProjectWidget::RemoveItemFromView(MGTreeItemBase* item)
{
    if (item == nullptr || m_view == nullptr)
        return;
    m_view->RemoveRenderObject(item->GetProperties());
    MarkModified();
}

void MGProjectWidget::HandleItemClicked(QTreeWidgetItem* item)
{
    auto* node = dynamic_cast<MGTreeItemBase*>(item);
    if (node == nullptr)
        return;
    node->OnClicked();
    // Called for the tree's clicks and for the selections the code makes (after a removal, a
    // load or a save): the highlight always goes with the panel.
    if (currentItem() != node)
        setCurrentItem(node);
    // A second click on the same node keeps its panel. SelectRootAfterLoad sets m_currentItem to
    // null first to force a rebuild.
    if (node != m_currentItem)
    {
        ShowItemProperties(node);
        m_currentItem = node;
    }
}

QMap<QString, QAction*> MGProjectWidget::GetActionMap() const
{
    if (m_rootItem == nullptr)
        return {};
    return m_rootItem->GetActionMap();
}

MGTreeItemPropertyWidget* MGProjectWidget::CreatePropertyWidget(const QString& typeName)
{
    return MakePropertyWidget(typeName);
}

// Does not touch m_currentItem; the callers keep it in step with the panel.
void MGProjectWidget::ShowItemProperties(MGTreeItemBase* item)
{
    if (item == nullptr || m_propertyDock == nullptr)
        return;
    MGTreeItemPropertyWidget* panel = CreatePropertyWidget(item->GetTypeName());
    panel->SetTreeItem(item);
    m_propertyDock->setWindowTitle(tr("属性窗口-") + item->text(0));
    // The old panel may be running the code that asked for this one: it goes later.
    if (QWidget* old = m_propertyDock->TakeWidget())
        old->deleteLater();
    m_propertyDock->SetWidget(panel, true);
}

// The root's panel is shown whichever item was current before, since earlier selections had no
// dock to appear in.
void MGProjectWidget::SetPropertyDock(MGDock* dock)
{
    m_propertyDock = dock;
    if (dock == nullptr || m_rootItem == nullptr)
        return;
    ShowItemProperties(m_rootItem);
    m_currentItem = m_rootItem;
    setCurrentItem(m_rootItem);
}

// Null before the first selection and again once the item is destroyed, because the guarded
// pointer clears itself.
MGTreeItemBase* MGProjectWidget::GetCurrentItem() const { return m_currentItem.data(); }

// An injected prompt wins and stays owned by its giver; otherwise a Qt prompt is made on first use
// and kept for later calls.
IPrompt& MGProjectWidget::Prompt()
{
    if (m_injectedPrompt != nullptr)
        return *m_injectedPrompt;
    if (!m_ownPrompt)
        m_ownPrompt = std::make_unique<CQtPrompt>(this);
    return *m_ownPrompt;
}

IDialogRunner& MGProjectWidget::DialogRunner()
{
    if (m_injectedRunner != nullptr)
        return *m_injectedRunner;
    if (!m_ownRunner)
        m_ownRunner = std::make_unique<CQtDialogRunner>();
    return *m_ownRunner;
}

// The stores stay held until the caller destroys the result. Without a model the hold is empty,
// never null.
std::unique_ptr<CPreBulkChange> MGProjectWidget::HoldStores() const
{
    auto hold = std::make_unique<CPreBulkChange>();
    if (m_model)
        for (CPreStoreImplBase* store : m_model->ReloadOrder())
            hold->Add(store);
    return hold;
}

// Selects the node and shows its panel before opening the menu, but unlike a left click does not
// run OnClicked. Empty space has no node and gets no menu.
void MGProjectWidget::OnContextMenuRequested(const QPoint& position)
{
    auto* node = dynamic_cast<MGTreeItemBase*>(itemAt(position));
    if (node == nullptr)
        return;
    if (currentItem() != node)
        setCurrentItem(node);
    if (node != m_currentItem)
    {
        ShowItemProperties(node);
        m_currentItem = node;
    }
    node->ShowContextMenu(QCursor::pos());
}

void MGProjectWidget::OnItemChanged(QTreeWidgetItem* item, int)
{
    auto* node = dynamic_cast<MGTreeItemBase*>(item);
    if (node == nullptr)
        return;
    // A check box or a text changed (by a click, "隐藏全部几何", the modified mark): the highlight
    // stays on the item whose panel is shown.
    node->OnCheckStateChanged();
}

void MGProjectWidget::HandleMousePointSelectObject(const QString& name, double x, double y, bool add)
{
    if (m_rootItem != nullptr)
        m_rootItem->SelectByPoint(name, x, y, add);
}

void MGProjectWidget::HandleMouseRectSelectObject(const QString& name, double x1, double y1, double x2, double y2,
                                                  bool add)
{
    if (m_rootItem != nullptr)
        m_rootItem->SelectByRectangle(name, x1, y1, x2, y2, add);
}

void MGProjectWidget::HandleMouseCircleSelectObject(const QString& name, double cx, double cy, double r, bool add)
{
    if (m_rootItem != nullptr)
        m_rootItem->SelectByCircle(name, cx, cy, r, add);
}

// The vector is passed on by reference, so a change the root makes to it reaches the caller.
void MGProjectWidget::HandleMousePolygonSelectObject(const QString& name, std::vector<double>& edges, bool add)
{
    if (m_rootItem != nullptr)
        m_rootItem->SelectByPolygon(name, edges, add);
}
