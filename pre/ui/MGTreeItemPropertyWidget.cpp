// MGTreeItemPropertyWidget: the base of every property panel.
#include "MGTreeItemPropertyWidget.h"

#include "tree/MGTreeItemBase.h"

MGTreeItemPropertyWidget::MGTreeItemPropertyWidget(QWidget* parent) : QWidget(parent) {}

MGTreeItemPropertyWidget::~MGTreeItemPropertyWidget() = default;

void MGTreeItemPropertyWidget::SetTreeItem(MGTreeItemBase* item) { m_treeItem = item; }

void MGTreeItemPropertyWidget::RestoreData(const QVariantMap&, bool) {}

MGTreeItemBase* MGTreeItemPropertyWidget::GetTreeItem() const
{
    // The downcast holds because SetTreeItem, the sole writer, accepts only MGTreeItemBase
    // pointers. A cleared QPointer gives null, which the cast keeps as null.
    return static_cast<MGTreeItemBase*>(m_treeItem.data());
}
