// PanelMaterialList: the material combo of a group panel.
//
// Filled from the children of the matching material manager: "无" (id -1) first, then one entry
// per child (its column-0 text, its "MatId" as item data); the entry of the last child whose id
// equals the group's "MatId" is selected. Filling never writes the map. When the group's id
// matches no child (or there is no manager) "无" is shown and Value() keeps the stored id, until
// the user picks an entry; only then does Save write another id.
#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

class MGTreeItemBase;
class QComboBox;
struct PanelFieldBinding;

class PanelMaterialList
{
public:
    explicit PanelMaterialList(QComboBox* combo);
    ~PanelMaterialList();
    PanelMaterialList(const PanelMaterialList&) = delete;
    PanelMaterialList& operator=(const PanelMaterialList&) = delete;

    // Fills with the combo's signals blocked; `manager` may be null.
    void Fill(const MGTreeItemBase* manager, const QVariant& groupMatId);
    // The id Save writes.
    QVariant Value() const;
    // A row of the field table over the combo under "MatId"; `manager` is asked at each fill.
    PanelFieldBinding Binding(std::function<const MGTreeItemBase*()> manager);

    QComboBox* Combo() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
    QMetaObject::Connection m_pickConnection;
    QVariant m_storedId;
    bool m_unknownShown = false;
    bool m_picked = false;
};
