// MGTreeItemBase: the base of every node of the pre-processor's model tree.
//
// A node keeps a property map (the values it shows, edits and hands to the 2D view), its own
// undo stack for its property panel, and under "names" the set of its children's texts. It
// reaches the window only through the tree widget that holds it (MGProjectWidget). Children are
// owned through the tree: destroying a node destroys its children.
//
// Destruction rules (shared by every node):
//  - A node removed by one of its own menu's actions (or whose parent is emptied from it) is
//    taken out of the tree at once but destroyed only after the menu's exec has returned; run
//    menus with ExecContextMenu and destroy removed nodes with DestroyItem.
//  - While a node is being emptied (ClearChildren, the root's reset, the window's teardown) it
//    and its descendants are marked; observer slots of nodes ask IgnoresNotices() first, so a
//    group deleted by a dying node's destructor sets off no rebuild in its manager.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <QVariantMap>

#include <string>

class MGProjectWidget;
class QMenu;

class MGTreeItemBase : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    // Appends the node as the last child of the parent node (none: a node outside any tree,
    // or a top-level item the caller adds).
    explicit MGTreeItemBase(MGTreeItemBase* parent = nullptr);
    ~MGTreeItemBase() override;

    QVariantMap& GetProperties() { return m_properties; }
    const QVariantMap& GetProperties() const { return m_properties; }
    QUndoStack& GetUndoStack() { return m_undoStack; }
    // The project widget holding the node; null outside a tree.
    MGProjectWidget* GetProjectWidget() const;
    MGTreeItemBase* GetParentNode() const;
    MGTreeItemBase* GetChildNode(int index) const;

    virtual void ShowContextMenu(const QPoint& globalPos);
    virtual void OnClicked();
    virtual void OnCheckStateChanged();
    virtual QString GetTypeName() const;
    virtual void SetProperties(const QVariantMap& map);
    virtual void ApplyProperties();
    virtual void AddChild(MGTreeItemBase* child);
    virtual void RemoveChild(MGTreeItemBase* child);
    virtual void RemoveAllChildren();
    virtual void DeleteSelf();

    bool HasChildName(const QString& text) const;
    void AddChildName(const QString& text);
    void RemoveChildName(const QString& text);
    QString MakeNumberedChildName(const QString& base) const;
    QSet<QString> GetChildNames() const;

    void Rename();
    bool ConfirmDelete();
    bool ConfirmDeleteAllChildren();
    // Empties the node when a project is opened: children go without telling the view, logging
    // or selecting anything.
    void ClearChildren();

    // The shared reaction of manager nodes to a store error: code -1 shows the text in a
    // critical box titled "错误"; other codes are ignored.
    void ShowStoreError(int code, const std::string& text);
    // The shared reaction to a store's notice (what an import left out, say): a line in the
    // message window.
    void ShowStoreNotice(const std::string& text);

    // --- destruction rules (see the file comment) ---
    // Runs the menu at the position; removed nodes are destroyed after it returns.
    static void ExecContextMenu(QMenu& menu, const QPoint& globalPos);
    // Destroys a node already taken out of the tree, or later when a menu is running.
    static void DestroyItem(MGTreeItemBase* item);
    // Marks or unmarks the node and all its descendants as being emptied.
    void MarkBeingEmptied(bool marked);
    // True while the node or an ancestor is marked: observer slots then do nothing.
    bool IgnoresNotices() const;
    // The node's own mark (not its ancestors').
    bool IsMarkedBeingEmptied() const { return m_beingEmptied; }

public slots:
    void OnDelete();
    // As OnDelete, logging "已删除节点: " with the text in double quotes before the deletion.
    void OnDeleteAndLog();
    void OnDeleteAllChildren();
    void ShowAllChildren();
    void HideAllChildren();
    // Tick or untick column 0 with the tree's signals active: OnCheckStateChanged follows.
    void ShowInView();
    void HideInView();

signals:
    void ItemCreat(MGTreeItemBase* Item);
    void ItemDelete(MGTreeItemBase* Item);
    void ItemDataUpdata(MGTreeItemBase* Item, QVariantMap& OldData);

protected:
    // The check-state hook of the drawable nodes: "GeoShow" follows column 0's check box and
    // the drawing is refreshed. Drawable nodes call it from their OnCheckStateChanged.
    void ShowByCheckState();

private:
    void SetChildNames(const QSet<QString>& names);
    void SetChildrenCheckState(Qt::CheckState state);

    QVariantMap m_properties;
    QUndoStack m_undoStack;
    bool m_beingEmptied = false;
};
