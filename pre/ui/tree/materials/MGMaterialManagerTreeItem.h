// MGMaterialManagerTreeItem: a manager of one material kind under "材料属性", and its five
// classes. The four fixed managers (disk, line, bond, bar element) observe their stores, rebuild
// their items after a load and are shown exactly while they hold materials; LBM managers are
// made on demand, observe nothing and go with their last material.
#pragma once

#include "MGTreeItemBase.h"
#include "MaterialKinds.h"
#include "VOREXPreObserver.h"

class CPreModel;
class MGMaterialTopTreeItem;
class QMenu;

class MGMaterialManagerTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
public:
    // Destroys its items first, so each removes its record while the manager is whole.
    ~MGMaterialManagerTreeItem() override;

    const CMaterialKind& Kind() const { return m_kind; }
    // The model the kind's store lives in; null outside a project.
    CPreModel* GetModel() const { return m_model; }
    MGMaterialTopTreeItem* GetMaterialTop() const;

    void ShowContextMenu(const QPoint& globalPos) override;
    QString GetTypeName() const override;

    // The create entry: a new material named by the kind's base and the first free number.
    void CreateMaterial();
    // "删除所有材料": asks, then removes every material and hides the manager.
    virtual void OnDeleteAll();
    // The store's content was replaced: items left from before show records that are no longer
    // theirs and go without touching the store; then one item per record, in ascending id.
    void OnModelReloaded() override;
    // Makes every item forget its record (the store's content was replaced under them).
    void ForgetRecords();

protected:
    MGMaterialManagerTreeItem(EMaterialKind kind, MGMaterialTopTreeItem* top, CPreModel* model);

private:
    const CMaterialKind& m_kind;
    CPreModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
};

class MGDiskMaterialManagerTreeItem : public MGMaterialManagerTreeItem
{
public:
    MGDiskMaterialManagerTreeItem(MGMaterialTopTreeItem* top, CPreModel* model)
        : MGMaterialManagerTreeItem(EMaterialKind::Disk, top, model)
    {
    }
};

class MGLineMaterialManagerTreeItem : public MGMaterialManagerTreeItem
{
public:
    MGLineMaterialManagerTreeItem(MGMaterialTopTreeItem* top, CPreModel* model)
        : MGMaterialManagerTreeItem(EMaterialKind::Line, top, model)
    {
    }
};

class MGBondMaterialManagerTreeItem : public MGMaterialManagerTreeItem
{
public:
    MGBondMaterialManagerTreeItem(MGMaterialTopTreeItem* top, CPreModel* model)
        : MGMaterialManagerTreeItem(EMaterialKind::Bond, top, model)
    {
    }
};

// Its "删除所有材料" asks the " 节点吗？" question but, like the others, removes only the materials.
class MGBoltMaterialManagerTreeItem : public MGMaterialManagerTreeItem
{
public:
    MGBoltMaterialManagerTreeItem(MGMaterialTopTreeItem* top, CPreModel* model)
        : MGMaterialManagerTreeItem(EMaterialKind::Bolt, top, model)
    {
    }
    // LBM materials are bolt-store records: after a load they come back here, and the LBM
    // managers left from before go without touching the store.
    void OnModelReloaded() override;
};

class MGLBMMaterialManagerTreeItem : public MGMaterialManagerTreeItem
{
public:
    MGLBMMaterialManagerTreeItem(MGMaterialTopTreeItem* top, CPreModel* model)
        : MGMaterialManagerTreeItem(EMaterialKind::LBM, top, model)
    {
    }
    // Asks about the node; on Yes logs and deletes the manager with its materials.
    void OnDeleteAll() override;
};
