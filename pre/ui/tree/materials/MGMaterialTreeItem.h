// MGMaterialTreeItem: a material of the model tree, and its five kinds (disk, line, bond, bar
// element, LBM fluid).
//
// An item and its store record live and die together: the item is made with a new record (new
// material, copy) or over an existing one after a load, its rename and its apply go to that
// record, and its destructor removes it, by whatever path the item dies. The item keeps the
// model it was made in; the project widget destroys the tree before the model.
//
// The property map holds "MatId", the kind's keys (number texts, ints for the integer keys),
// "UseCustomVariable" and "CustomVariable" (name, value, name, value, …).
#pragma once

#include "MGTreeItemBase.h"
#include "MaterialKinds.h"

#include <QPointer>
#include <QVariantMap>

class CPreModel;
class MGMaterialManagerTreeItem;
class MGMaterialTopTreeItem;
class QMenu;

// Where a new item's record comes from.
struct CMaterialOrigin
{
    enum class EFrom
    {
        NewRecord,      // the store adds a record with its defaults
        ExistingRecord, // a record the store already holds (after a load)
        CopiedMap,      // a record just copied; the map is the source's with the new "MatId"
    };
    EFrom from = EFrom::NewRecord;
    int id = -1;
    QVariantMap map;

    static CMaterialOrigin Existing(int id) { return {EFrom::ExistingRecord, id, {}}; }
};

class MGMaterialTreeItem : public MGTreeItemBase
{
public:
    ~MGMaterialTreeItem() override;

    const CMaterialKind& Kind() const { return m_kind; }
    // The record's id in the kind's store.
    int GetMatId() const { return m_matId; }
    MGMaterialManagerTreeItem* GetManager() const { return m_manager.data(); }
    MGMaterialTopTreeItem* GetMaterialTop() const;

    void ShowContextMenu(const QPoint& globalPos) override;
    QString GetTypeName() const override;
    // Writes the map's keys, in table order, and the custom variables into the record.
    void ApplyProperties() override;

    // "复制": a copy under the same manager named text + "_副本" + the first free number, with
    // a copied record.
    void OnCopy();
    // "重命名": the dialog; the store gets the text as it then stands (unchanged on Cancel).
    void OnRename();
    // The store's content was replaced under the item: its id no longer names its record, so
    // its destruction leaves the store alone.
    void ForgetRecord() { m_model = nullptr; }

    // Builds the item class of the kind as the manager's last child.
    static MGMaterialTreeItem* Make(EMaterialKind kind, MGMaterialManagerTreeItem* manager, const QString& name,
                                    const CMaterialOrigin& origin);

protected:
    MGMaterialTreeItem(EMaterialKind kind, MGMaterialManagerTreeItem* manager, const QString& name,
                       const CMaterialOrigin& origin);
    CPreModel* GetModel() const { return m_model; }
    // The "删除" entry.
    virtual void OnDeleteChosen();

private:
    void SetupItem(MGMaterialManagerTreeItem* manager, const QString& name);
    // "MatId" and the keys from the record; the custom variables from it too, or empty.
    void ReadRecord(bool withCustomVariables);

    const CMaterialKind& m_kind;
    QPointer<MGMaterialManagerTreeItem> m_manager;
    // The model holding the record; null outside a project and once the record is forgotten.
    CPreModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    int m_matId = -1;
};

class MGDiskMaterialTreeItem : public MGMaterialTreeItem
{
public:
    MGDiskMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, const CMaterialOrigin& origin = {})
        : MGMaterialTreeItem(EMaterialKind::Disk, manager, name, origin)
    {
    }
    // Shows the existing record of that id.
    MGDiskMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, int id)
        : MGDiskMaterialTreeItem(manager, name, CMaterialOrigin::Existing(id))
    {
    }
};

class MGLineMaterialTreeItem : public MGMaterialTreeItem
{
public:
    MGLineMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, const CMaterialOrigin& origin = {})
        : MGMaterialTreeItem(EMaterialKind::Line, manager, name, origin)
    {
    }
    // Shows the existing record of that id.
    MGLineMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, int id)
        : MGLineMaterialTreeItem(manager, name, CMaterialOrigin::Existing(id))
    {
    }
};

// The record has one stiffness: "BondType" 0 writes "YoungModulus" into it, any other value
// "ElasticFactor"; the other key is not written.
class MGBondMaterialTreeItem : public MGMaterialTreeItem
{
public:
    MGBondMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, const CMaterialOrigin& origin = {})
        : MGMaterialTreeItem(EMaterialKind::Bond, manager, name, origin)
    {
    }
    // Shows the existing record of that id.
    MGBondMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, int id)
        : MGBondMaterialTreeItem(manager, name, CMaterialOrigin::Existing(id))
    {
    }
    void ApplyProperties() override;
};

class MGBoltMaterialTreeItem : public MGMaterialTreeItem
{
public:
    MGBoltMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, const CMaterialOrigin& origin = {})
        : MGMaterialTreeItem(EMaterialKind::Bolt, manager, name, origin)
    {
    }
    // Shows the existing record of that id.
    MGBoltMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, int id)
        : MGBoltMaterialTreeItem(manager, name, CMaterialOrigin::Existing(id))
    {
    }
};

// A bolt-store record under an LBM manager. Deleting the manager's only item deletes the manager.
class MGLBMMaterialTreeItem : public MGMaterialTreeItem
{
public:
    MGLBMMaterialTreeItem(MGMaterialManagerTreeItem* manager, const QString& name, const CMaterialOrigin& origin = {})
        : MGMaterialTreeItem(EMaterialKind::LBM, manager, name, origin)
    {
    }
    void OnDelete();

protected:
    void OnDeleteChosen() override { OnDelete(); }
};
