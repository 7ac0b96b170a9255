// MGTreeItemPropertyWidget: the base of every property panel, and the bare panel of items
// without one of their own.
//
// A panel keeps no values of its own: they live in the item's property map, the edit history
// in the item's undo stack. The project widget builds a panel, calls SetTreeItem once, then
// puts it into the property dock; the next panel replaces and deletes it.
#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class MGTreeItemBase;

class MGTreeItemPropertyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MGTreeItemPropertyWidget(QWidget* parent = nullptr);
    ~MGTreeItemPropertyWidget() override;

    virtual void SetTreeItem(MGTreeItemBase* item);
    // Puts back a map saved by an undo command (isUndo false: a redo).
    virtual void RestoreData(const QVariantMap& map, bool isUndo);

    // The item the panel edits; null before SetTreeItem and after the item is destroyed.
    MGTreeItemBase* GetTreeItem() const;

private:
    QPointer<QObject> m_treeItem;
};
