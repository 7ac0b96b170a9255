// The disk group nodes and items under the disk-set node: the material-group node and the
// free-group node, each an observer of the disk store with one item per group.
//
// An item owns no disks: it keeps its group's id, a copy of the group's statistics and drawing
// floats in its property map, and deletes its group (and a free group's own conditions) when it
// is destroyed. While a node is being emptied it ignores the store's notices, so a group deleted
// by a dying item sets off no rebuild of the node it leaves.
#pragma once

#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <QString>

#include <memory>
#include <vector>

class CPreModel;
struct CDiskGroupStatistics;
class CustomIconStyle;
struct CDiskGroupStatistics;
class MGDiskGroupTreeItem;
class MGDiskSetTopTreeItem;
class QMenu;

// What the two group nodes share; `freeGroups` tells the kind.
class MGDiskGroupTopTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    MGDiskGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet, bool freeGroups);
    ~MGDiskGroupTopTreeItem() override;

    bool HoldsFreeGroups() const { return m_freeGroups; }
    CPreModel* Model() const { return m_model; }
    MGDiskSetTopTreeItem* GetDiskSet() const { return m_diskSet; }

    // The first "圆盘材料组N" / "圆盘自由组N" (N = 1, 2, ...) not among the children's texts.
    QString MakeUniqueGroupName() const;
    // Every item, and the items whose check box is ticked, in child order.
    std::vector<MGDiskGroupTreeItem*> GetGroups() const;
    std::vector<MGDiskGroupTreeItem*> GetCheckedGroups() const;
    std::vector<int> GetCheckedGroupIds() const;
    // The selected disks of the ticked groups, ascending, each once.
    std::vector<int> GetSelectedDiskIds() const;
    // A new item for a group of the store.
    MGDiskGroupTreeItem* AddGroupItem(const QString& name, int groupId);
    // Statistics of the items (computed together), then the view of each.
    void RefreshItems(const std::vector<MGDiskGroupTreeItem*>& items);
    // The statistics of a group computed ahead (on a reload) for its item being made, handed over
    // once; false when there are none.
    bool TakePreparedStatistics(int groupId, CDiskGroupStatistics& stats);

    void OnExportGroups();
    void ShowContextMenu(const QPoint& globalPos) override;
    // Removes every item (each deleting its group); the node stays, hidden.
    void RemoveAllChildren() override;
    // Empties the node without telling the view (before a project is read).
    void ClearAll();

    void OnModelReloaded() override;
    void OnAllRemoved() override;
    void OnDataChanged() override;

    // While muted the node shows no store error (an export reports its own outcome).
    void MuteErrors(bool muted) { m_errorsMuted = muted; }

protected:
    bool m_errorsMuted = false;

private:
    void EmptyNode(bool tellView);

    bool m_freeGroups;
    CPreModel* m_model = nullptr;
    MGDiskSetTopTreeItem* m_diskSet = nullptr;
    std::unique_ptr<CustomIconStyle> m_iconStyle;
    std::unique_ptr<QMenu> m_menu;
    std::vector<int> m_preparedIds;
    std::vector<CDiskGroupStatistics> m_prepared;
};

class MGDiskMaterialGroupTopTreeItem : public MGDiskGroupTopTreeItem
{
    Q_OBJECT

public:
    explicit MGDiskMaterialGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet);
    QString GetTypeName() const override { return QStringLiteral("圆盘材料组管理"); }
    // The disk-material manager of the material top node.
    MGTreeItemBase* GetDiskMaterialManager() const;

    void OnError(int code, const std::string& text) override;
    void OnNotice(const std::string& text) override;
    void OnGroupCreated(int groupId) override;
};

class MGDiskFreeGroupTopTreeItem : public MGDiskGroupTopTreeItem
{
    Q_OBJECT

public:
    explicit MGDiskFreeGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet);
    QString GetTypeName() const override { return QStringLiteral("圆盘自由组管理"); }
    void OnDeleteAllGroups();
};

// What the two group items share.
class MGDiskGroupTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    ~MGDiskGroupTreeItem() override;

    int GetGroupId() const { return m_groupId; }
    bool IsFreeGroup() const { return m_freeGroup; }
    MGDiskSetTopTreeItem* GetDiskSet() const { return m_diskSet; }

    // Statistics and drawing floats from the store; the caller refreshes the view.
    void UpdateDiskGroup();
    // Writes statistics computed elsewhere into the property map.
    void ApplyStatistics(CDiskGroupStatistics&& stats);
    // Statistics, then the view.
    void Refresh();
    void OnRename();
    void OnExport();
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    // Leaves the tree first, then deletes the group (store notices find the item gone).
    void DeleteSelf() override;
    // Deletes the group from the store once; the destructor calls it when nobody did before.
    virtual void ReleaseGroup() = 0;

protected:
    MGDiskGroupTreeItem(MGDiskGroupTopTreeItem* node, const QString& name, int groupId);
    // The last construction steps: statistics, menu, drawing.
    void FinishConstruction(const QString& deleteText);
    void HideEmptyNode();

    MGDiskGroupTopTreeItem* m_node = nullptr;
    MGDiskSetTopTreeItem* m_diskSet = nullptr;
    CPreModel* m_model = nullptr;
    int m_groupId = -1;
    bool m_freeGroup = false;
    bool m_released = false;
    std::unique_ptr<QMenu> m_menu;
};

class MGDiskMaterialGroupTreeItem : public MGDiskGroupTreeItem
{
    Q_OBJECT

public:
    MGDiskMaterialGroupTreeItem(MGDiskMaterialGroupTopTreeItem* node, const QString& name, int groupId);
    ~MGDiskMaterialGroupTreeItem() override;
    QString GetTypeName() const override { return QStringLiteral("圆盘材料组"); }
    void ApplyProperties() override;
    void ReleaseGroup() override;
    MGTreeItemBase* GetDiskMaterialManager() const;
};

class MGDiskFreeGroupTreeItem : public MGDiskGroupTreeItem
{
    Q_OBJECT

public:
    MGDiskFreeGroupTreeItem(MGDiskFreeGroupTopTreeItem* node, const QString& name, int groupId);
    ~MGDiskFreeGroupTreeItem() override;
    QString GetTypeName() const override { return QStringLiteral("圆盘自由组"); }
    void ApplyProperties() override;
    void ReleaseGroup() override;

    MGTreeItemBase* GetBCTop() const;
    MGTreeItemBase* GetFixedLineManager() const;
    MGTreeItemBase* GetMovableLineManager() const;
    MGTreeItemBase* GetJointManager() const;
};
