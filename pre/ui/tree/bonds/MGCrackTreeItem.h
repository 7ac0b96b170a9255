// MGCrackTreeItem: the node "微裂纹", always the bond manager's first child. It keeps the counts
// of primary, shear and tensile cracks, their display-scaled segments for the view, writes the
// ".MicroCrack" file and removes the primary cracks on request.
#pragma once

#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <memory>

class CPreModel;
class MGBondManagerTreeItem;
class QMenu;

class MGCrackTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    explicit MGCrackTreeItem(MGBondManagerTreeItem* manager);
    ~MGCrackTreeItem() override;

    QString GetTypeName() const override { return QStringLiteral("原生裂隙"); }
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    void ApplyProperties() override;

    void UpdateCracks();
    void ClearVertData();
    void ClearPrimaryCracks();
    void ExportMicroCracks();

    void OnModelReloaded() override;
    void OnDataChanged() override;

private:
    void Refresh();

    MGBondManagerTreeItem* m_manager = nullptr;
    CPreModel* m_model = nullptr;
    std::unique_ptr<QMenu> m_menu;
};
