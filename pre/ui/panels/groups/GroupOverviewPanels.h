// The read-only overviews of the group managers: one row per group, totals over all groups.
//
// One class, MGGroupOverviewPanel, driven by an OverviewKind (section titles, count label and
// key, which children are rows, the extra columns, the material source); the thin subclasses
// keep the factory's class names. An overview writes nothing and follows no later change.
#pragma once

#include "GroupPanels.h"
#include "MGPropertyPanelFrame.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QTableWidget;

enum class OverviewColumns
{
    Material,          // "材料"
    ConditionCount,    // "边界条件数量": ids in "BCIdVec"
    MaterialAndMotion, // "材料", "移动模式"
};

struct OverviewKind
{
    QString infoTitle;
    QString rangeTitle;
    QString countLabel;
    QString countKey;
    bool diskStatistics = false; // area and radius totals
    bool skipCrackNode = false;  // the bond manager's micro-crack node is no group
    OverviewColumns columns = OverviewColumns::Material;
    MaterialSource material = MaterialSource::None;
    bool customDiskMaterial = false; // the custom-material id is named "自定义材料"
    bool areaFieldEnabled = false;
};

const OverviewKind& BondOverviewKind();
const OverviewKind& DiskFreeOverviewKind();
const OverviewKind& DiskMaterialOverviewKind();
const OverviewKind& FixedLineOverviewKind();
const OverviewKind& MovableLineOverviewKind();
const OverviewKind& RockBoltOverviewKind();

// The name of a movable group's "MoveMode": 1..5 by name, anything else "未知".
QString MoveModeName(int mode);

class MGGroupOverviewPanel : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGroupOverviewPanel(const OverviewKind& kind, QWidget* parent = nullptr);

    void SetTreeItem(MGTreeItemBase* item) override;
    QTableWidget* Table() const { return m_table; }

private:
    void Fill(const MGTreeItemBase* manager);

    OverviewKind m_kind;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_area = nullptr;
    QLineEdit* m_rmin = nullptr;
    QLineEdit* m_rmax = nullptr;
    QLineEdit* m_range[4] = {}; // Xmin, Ymin, Xmax, Ymax
};

class MGBondGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGBondGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(BondOverviewKind(), parent)
    {
    }
};
class MGDiskFreeGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGDiskFreeGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(DiskFreeOverviewKind(), parent)
    {
    }
};
class MGDiskMaterialGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGDiskMaterialGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(DiskMaterialOverviewKind(), parent)
    {
    }
};
class MGFixedLineGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGFixedLineGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(FixedLineOverviewKind(), parent)
    {
    }
};
class MGMovableLineGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGMovableLineGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(MovableLineOverviewKind(), parent)
    {
    }
};
class MGRockBoltGroupManagerPropertyWidget : public MGGroupOverviewPanel
{
public:
    explicit MGRockBoltGroupManagerPropertyWidget(QWidget* parent = nullptr)
        : MGGroupOverviewPanel(RockBoltOverviewKind(), parent)
    {
    }
};
