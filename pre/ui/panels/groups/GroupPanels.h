// The property panels of the group items (disk material group, bond group, fixed-line, rock-bolt
// and joint groups) and of the micro-crack node.
//
// The group panels are one panel, MGGroupPanel, configured by a GroupPanelKind: the texts of its
// sections and rows, where its material list comes from, its display scheme (two entries for
// disks and lines, six bond styles), and the extras of a kind (the bond's "粘结力：" choice, the
// joint's mechanical properties, the history bolt group's locked list). Every field is a row of
// the frame's field table; only the material list's special cases and the joint's values that
// the user did not edit are the panel's own.
#pragma once

#include "MGPropertyPanelFrame.h"
#include "PanelMaterialList.h"

#include <QString>

#include <memory>
#include <vector>

class ColorComboBox;
class MGTreeItemBase;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

// The id that marks a disk group's custom material: filled as the single entry "自定义材料",
// kept by Save, named alike by the disk material-group overview.
inline constexpr int kCustomDiskMaterialId = -2;

// Which material manager of the model's material top serves a panel.
enum class MaterialSource
{
    None,
    Disk,
    Bond,
    Line,
    Bolt,
};

// The material manager of that kind for an item anywhere in the model tree; null when the item
// is outside a model tree or the kind is None.
const MGTreeItemBase* FindMaterialManager(const MGTreeItemBase* item, MaterialSource source);

enum class GroupScheme
{
    Disk, // "默认"/"自定义", colour "CustomDiskColor"
    Line, // "默认"/"自定义", colour "CustomLineColor", width "CustomLineWidth"
    Bond, // six styles, colour "CustomBondColor", width and the two scale factors
};

struct GroupPanelKind
{
    QString infoTitle;     // first section
    QString rangeTitle;    // second section
    QString materialLabel; // empty: no material row
    MaterialSource material = MaterialSource::None;
    QString countLabel;  // the count row
    QString countObject; // its line edit's object name
    QString countKey;
    bool diskStatistics = false;     // area and radius rows (disk kinds)
    bool bondStatistics = false;     // "粘结数量：" and the dead "粘结力：" choice
    bool joint = false;              // aperture, friction and stiffness rows
    bool historyBoltLock = false;    // "OldBolt" locks the material list on "无"
    bool customDiskMaterial = false; // the custom-material entry
    GroupScheme scheme = GroupScheme::Line;
    bool strongFocus = true;
    bool applyBeforeNewSnapshot = false;
};

const GroupPanelKind& DiskMaterialGroupPanelKind();
const GroupPanelKind& BondGroupPanelKind();
const GroupPanelKind& FixedLinePanelKind();
const GroupPanelKind& RockBoltPanelKind();
const GroupPanelKind& JointPanelKind();

class MGGroupPanel : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGroupPanel(const GroupPanelKind& kind, QWidget* parent = nullptr);
    ~MGGroupPanel() override;

    void SetTreeItem(MGTreeItemBase* item) override;
    const GroupPanelKind& Kind() const { return m_kind; }
    QComboBox* MaterialCombo() const;
    QComboBox* SchemeCombo() const { return m_scheme; }

public slots:
    void OnColorPlanChanged();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;

private:
    struct Pair
    {
        QSlider* slider = nullptr;
        QDoubleSpinBox* spin = nullptr;
        double factor = 10;
        bool single = false;
    };
    QWidget* BuildInfo();
    QWidget* BuildRange();
    QWidget* BuildColour();
    QLineEdit* Shown(const QString& object, const QString& key, bool count);
    Pair AddPair(const QString& slider, const QString& spin, int sliderMax, double min, double max, int decimals,
                 double step, double factor, bool single);
    void FillMaterial(const QVariant& value);
    QVariant ReadMaterial() const;
    QVariant ReadKeptNumber(QDoubleSpinBox* spin, const QString& key) const;

    GroupPanelKind m_kind;
    QComboBox* m_materials = nullptr;
    std::unique_ptr<PanelMaterialList> m_list;
    bool m_history = false;
    bool m_custom = false;
    QComboBox* m_scheme = nullptr;
    ColorComboBox* m_colour = nullptr;
    QLabel* m_colourLabel = nullptr;
    std::vector<QWidget*> m_widthWidgets; // label, slider, spin of the width row
    QWidget* m_widthRow = nullptr;        // bond: the row hidden by the scheme
    QWidget* m_scaleBlock = nullptr;
    std::vector<Pair> m_pairs;
    QDoubleSpinBox* m_aperture = nullptr;
    QDoubleSpinBox* m_friction = nullptr;
    QLineEdit* m_stiffness = nullptr;
    QVariantMap m_filled; // the values the joint's spin boxes showed at the fill
};

// The factory's class names.
class MGDiskMaterialGroupPropertyWidget : public MGGroupPanel
{
public:
    explicit MGDiskMaterialGroupPropertyWidget(QWidget* parent = nullptr)
        : MGGroupPanel(DiskMaterialGroupPanelKind(), parent)
    {
    }
};
class MGBondGroupPropertyWidget : public MGGroupPanel
{
public:
    explicit MGBondGroupPropertyWidget(QWidget* parent = nullptr) : MGGroupPanel(BondGroupPanelKind(), parent) {}
};
class MGFixedLinePropertyWidget : public MGGroupPanel
{
public:
    explicit MGFixedLinePropertyWidget(QWidget* parent = nullptr) : MGGroupPanel(FixedLinePanelKind(), parent) {}
};
class MGRockBoltPropertyWidget : public MGGroupPanel
{
public:
    explicit MGRockBoltPropertyWidget(QWidget* parent = nullptr) : MGGroupPanel(RockBoltPanelKind(), parent) {}
};
class MGJointPropertyWidget : public MGGroupPanel
{
public:
    explicit MGJointPropertyWidget(QWidget* parent = nullptr) : MGGroupPanel(JointPanelKind(), parent) {}
};

// The micro-crack node's panel: three sections built from one table of the crack kinds.
class MGCrackPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGCrackPropertyWidget(QWidget* parent = nullptr);

protected:
    void FillOwnFields(const QVariantMap& map) override;

private:
    struct KindWidgets
    {
        QComboBox* show = nullptr;
        QWidget* detail = nullptr;
        QSlider* widthSlider = nullptr;
        QDoubleSpinBox* width = nullptr;
        QSlider* scaleSlider = nullptr;
        QDoubleSpinBox* scale = nullptr;
    };
    std::vector<KindWidgets> m_kinds;
};
