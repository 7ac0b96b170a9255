// The property panels of the boundary conditions: one panel on the panel frame, built from its
// row of the kind table (BCPanelKinds.h), and a named class per kind so the factory and the
// tree can tell them apart.
//
// Every line edit is a signed number the frame checks at Save (empty: the row's message;
// incomplete or not finite: its "无效" form), in the table's order; then the kind's semantic
// checks, then, for the time-dependent kinds, the time table's check. A time table is shown and
// written back in the shortest text that reads as the same double, so an unedited Save leaves
// the map and the condition as they were.
#pragma once

#include "BCPanelKinds.h"
#include "MGPropertyPanelFrame.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class StringCellTableModel;

class MGBCPropertyPanel : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    const BCPanelKind& Kind() const { return m_kind; }
    // The line edit of the kind's field i (table order).
    QLineEdit* Field(int i) const { return m_fields.at(static_cast<std::size_t>(i)); }
    QCheckBox* CheckBox() const { return m_checkBox; }
    // The time table's view and model; null for the kinds without a table.
    QTableView* TableView() const { return m_tableView; }
    StringCellTableModel* TableModel() const { return m_tableModel; }

protected:
    MGBCPropertyPanel(const BCPanelKind& kind, QWidget* parent);

    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    void BuildForm();
    // The content widgets (one per section, or one) with their field rows.
    std::vector<QWidget*> BuildContents();
    QWidget* BuildTable(QWidget* content);

    const BCPanelKind& m_kind;
    std::vector<QLineEdit*> m_fields;
    QCheckBox* m_checkBox = nullptr;
    QTableView* m_tableView = nullptr;
    StringCellTableModel* m_tableModel = nullptr;
};

// The named panels (each is its kind's table row on MGBCPropertyPanel).
class MGBCInitDisplacementPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCInitDisplacementPropertyWidget(QWidget* parent = nullptr);
};

class MGBCInitVelocityPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCInitVelocityPropertyWidget(QWidget* parent = nullptr);
};

class MGBCInitPointsLoadPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCInitPointsLoadPropertyWidget(QWidget* parent = nullptr);
};

class MGBCGravityLoadPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCGravityLoadPropertyWidget(QWidget* parent = nullptr);
};

class MGBCConstantPointsLoadPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCConstantPointsLoadPropertyWidget(QWidget* parent = nullptr);
};

class MGBCConstantDistributedLoadPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCConstantDistributedLoadPropertyWidget(QWidget* parent = nullptr);
};

class MGBCPointDisplacementConstraintPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCPointDisplacementConstraintPropertyWidget(QWidget* parent = nullptr);
};

class MGBCDirectionalityDisplacementConstraintPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCDirectionalityDisplacementConstraintPropertyWidget(QWidget* parent = nullptr);
};

class MGBCTimeDependentLoadPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCTimeDependentLoadPropertyWidget(QWidget* parent = nullptr);
};

class MGBCTimeDependentVelocityPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCTimeDependentVelocityPropertyWidget(QWidget* parent = nullptr);
};

class MGBCNonReflectingPropertyWidget final : public MGBCPropertyPanel
{
    Q_OBJECT
public:
    explicit MGBCNonReflectingPropertyWidget(QWidget* parent = nullptr);
};
