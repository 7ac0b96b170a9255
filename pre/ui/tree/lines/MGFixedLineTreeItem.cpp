// The fixed-line manager and group item.
#include "MGFixedLineTreeItem.h"

#include "CPreModel.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"

// Ties the shared line-group manager to the fixed-line store and adds the line material of a
// group. The manager makes the group items and rewrites the group material after a merge; an item
// copies the material id from the store into its properties and writes it back when the panel
// applies an edit.
MGFixedLineMangerTreeItem::MGFixedLineMangerTreeItem(MGModelTreeItem* root)
    : MGLineGroupManagerTreeItem(root, FixedLineGroupKind())
{
}

MGLineGroupTreeItem* MGFixedLineMangerTreeItem::MakeGroupItem(const QString& name, int groupId)
{
    return new MGFixedLineTreeItem(this, name, groupId);
}

void MGFixedLineMangerTreeItem::AfterMerge(int groupId)
{
    if (CPreModel* model = GetModel())
    {
        CPreFixedLineStore& store = model->GetFixedLineStore();
        // Runs once all merges are done and sets the group's current material id on it again, so
        // the id itself does not change.
        store.SetGroupMaterial(groupId, store.GetGroupMaterialId(groupId));
    }
}

MGFixedLineTreeItem::MGFixedLineTreeItem(MGFixedLineMangerTreeItem* parent, const QString& name, int groupId)
    : MGLineGroupTreeItem(parent, name, groupId)
{
    // Called from this constructor and not from the base one, where virtual calls would not yet
    // reach the overrides of this class.
    FinishConstruction();
}

void MGFixedLineTreeItem::UpdateKindKeys(const std::vector<const CPreLineSegment*>&)
{
    // Without a model the material id shown is -1.
    const int material = Model() != nullptr ? Model()->GetFixedLineStore().GetGroupMaterialId(GroupId()) : -1;
    GetProperties().insert(PreKeys::Group::MatId, material);
}

void MGFixedLineTreeItem::ApplyProperties()
{
    // The store must take the panel's value first: UpdateKindKeys overwrites "MatId" from the
    // store, so refreshing earlier would lose the edit.
    if (Model() != nullptr)
        Model()->GetFixedLineStore().SetGroupMaterial(GroupId(), GetProperties().value(PreKeys::Group::MatId).toInt());
    UpdateFixedLineGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

MGLineMaterialManagerTreeItem* MGFixedLineTreeItem::GetLineMaterialManager() const
{
    MGLineGroupManagerTreeItem* manager = GetManager();
    // Any missing link on the way from manager to root to material top ends in null, which the
    // caller has to expect.
    auto* root = manager != nullptr ? dynamic_cast<MGModelTreeItem*>(manager->GetParentNode()) : nullptr;
    MGMaterialTopTreeItem* top = root != nullptr ? root->GetMaterialTop() : nullptr;
    return top != nullptr ? top->GetLineMaterialManager() : nullptr;
}
