// MGJointTreeItem: one joint group under "节理". Instead of a material it shows the joint
// parameters of the group's first joint: "JointWidth" in millimetres (the store keeps metres),
// "FrictionFactor" and "YoungModulus"; its panel sets them on every joint of the group.
#pragma once

#include "MGLineGroupTreeItem.h"

class MGJointMangerTreeItem;

class MGJointTreeItem : public MGLineGroupTreeItem
{
    Q_OBJECT

public:
    MGJointTreeItem(MGJointMangerTreeItem* parent, const QString& name, int groupId);

    void UpdateJointGroup() { UpdateGroup(); }
    // The panel's hook: the three parameters go to every joint of the group (width in metres);
    // the drawing is rebuilt from the store and redrawn, the parameter keys keep what the panel
    // wrote.
    void ApplyProperties() override;

protected:
    void UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements) override;
};
