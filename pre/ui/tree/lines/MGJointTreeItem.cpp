// The joint manager and group item.
#include "MGJointTreeItem.h"

#include "CPreJoint.h"
#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGJointMangerTreeItem.h"

// Ties the shared line-group manager to the joint store and adds the joint parameters of a group.
// The manager gives groups built from segments their starting parameters; an item shows those of
// its first joint and writes the panel's edits back to the whole group, converting the width
// between metres and millimetres.
MGJointMangerTreeItem::MGJointMangerTreeItem(MGModelTreeItem* root) : MGLineGroupManagerTreeItem(root, JointGroupKind())
{
}

MGLineGroupTreeItem* MGJointMangerTreeItem::MakeGroupItem(const QString& name, int groupId)
{
    return new MGJointTreeItem(this, name, groupId);
}

void MGJointMangerTreeItem::AfterSegmentsAdded(int groupId)
{
    // The arguments are modulus, friction factor and width in metres. They equal the values
    // UpdateKindKeys shows for an empty group, so change both together.
    if (CPreModel* model = GetModel())
        model->GetJointStore().SetGroupProperties(groupId, 1e9, 0.3, 0.0);
}

MGJointTreeItem::MGJointTreeItem(MGJointMangerTreeItem* parent, const QString& name, int groupId)
    : MGLineGroupTreeItem(parent, name, groupId)
{
    // Runs here because the overrides of this class are not reachable while the base constructor
    // runs.
    FinishConstruction();
}

void MGJointTreeItem::UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements)
{
    // Shown when the group has no joints to read from.
    double width = 0.0, friction = 0.3, modulus = 1e9;
    if (!elements.empty())
    {
        // The elements of the joint kind are joints.
        const auto* first = static_cast<const CPreJoint*>(elements.front());
        // Metres become millimetres, so 0.002 is shown as 2. ApplyProperties multiplies by 0.001
        // on the way back, and the two factors must stay inverse.
        width = first->JointWidth * 1000.0;
        friction = first->FrictionFactor;
        modulus = first->YoungModulus;
    }
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::JointWidth, width);
    map.insert(PreKeys::Group::FrictionFactor, friction);
    map.insert(PreKeys::Group::YoungModulus, modulus);
}

void MGJointTreeItem::ApplyProperties()
{
    const QVariantMap& map = GetProperties();
    if (Model() != nullptr)
        Model()->GetJointStore().SetGroupProperties(GroupId(), map.value(PreKeys::Group::YoungModulus).toDouble(),
                                                    map.value(PreKeys::Group::FrictionFactor).toDouble(),
                                                    map.value(PreKeys::Group::JointWidth).toDouble() * 0.001);
    // Rebuilds only the drawing, after the store has taken the new values.
    UpdateDrawing();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}
