// MGDiskFreeGroupPropertyWidget: the property panel of one disk free group ("圆盘自由组"): the
// group's disk statistics (read-only), how the contact forces between its disks start, which
// fixed-line and movable-line groups have their contacts with it removed, which joint groups act
// on it through the no-interlock joint model, which conditions are applied to it, and its colour.
//
// The three assignment tables are AssignmentTables; their pickers are reached through
// IFreeGroupPickers. Save makes no checks. The group's own line-contact and joint conditions are
// kept by the item under "FixedLineBCId", "MovableLineBCId" and "JointBCId": these keys are kept
// as they stand by Undo and Redo (outside the snapshots), so a restore always works on the
// conditions that exist and never leaves one behind nor makes a second. The sections' folds and
// the scroll position are kept in the item's map, outside undo.
#pragma once

#include "FreeGroupAssignments.h"
#include "MGPropertyPanelFrame.h"

#include <memory>

class ColorComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class MGDiskFreeGroupPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGDiskFreeGroupPropertyWidget(QWidget* parent = nullptr);
    ~MGDiskFreeGroupPropertyWidget() override;

    // The pickers of the three "添加" buttons (not owned; null: the program's dialogs).
    void SetPickers(IFreeGroupPickers* pickers) { m_pickers = pickers; }

    AssignmentTable& LineTable() { return *m_lines; }
    AssignmentTable& JointTable() { return *m_joints; }
    AssignmentTable& ConditionTable() { return *m_conditions; }

    // The row kinds of the line table.
    static constexpr int kFixedLineRow = 0;
    static constexpr int kMovableLineRow = 1;

public slots:
    void PickBoundaryConditions();
    void EditNoInterlockJoints();
    void PickLineGroups();
    void RemoveSelectedBoundaryConditions();
    void RemoveSelectedLineGroups();
    void RemoveSelectedJoints();
    void OnColorPlanChanged(int index);

protected:
    void FillOwnFields(const QVariantMap& map) override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    QWidget* BuildInfo();
    QWidget* BuildRange();
    QWidget* BuildContacts();
    QWidget* BuildJoints();
    QWidget* BuildConditions();
    QWidget* BuildColour();
    QLineEdit* Shown(QWidget* parent, const char* object, const char* key, bool count);
    QWidget* Buttons(QWidget* parent, const char* add, const char* remove,
                     void (MGDiskFreeGroupPropertyWidget::*onAdd)(), void (MGDiskFreeGroupPropertyWidget::*onRemove)());
    IFreeGroupPickers& Pickers();

    std::unique_ptr<AssignmentTable> m_lines;
    std::unique_ptr<AssignmentTable> m_joints;
    std::unique_ptr<AssignmentTable> m_conditions;
    AssignmentLookup m_conditionLookup;
    AssignmentLookup m_fixedLookup;
    AssignmentLookup m_movableLookup;
    AssignmentLookup m_jointLookup;
    QComboBox* m_contact = nullptr;
    QComboBox* m_scheme = nullptr;
    ColorComboBox* m_colour = nullptr;
    QLabel* m_colourLabel = nullptr;
    IFreeGroupPickers* m_pickers = nullptr;
    std::unique_ptr<IFreeGroupPickers> m_ownPickers;
};
