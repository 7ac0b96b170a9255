// The material property panels: disk, line, bond, bar element (bolt) and LBM fluid, and the
// batch disk-material form with its table model.
//
// The disk, line, bond and bolt panels stand on MGMaterialPanel: the panel frame with the
// material settings (untrimmed stored texts, per-field red marking, the material style sheet),
// the "默认属性" section built from a table of field rows, the custom-parameter section written
// at Save, and the Save checks as one ordered list (an empty field, a field holding no finite
// number, a value that must be greater than 0, and the panel's own rules).
#pragma once

#include "MGPropertyPanelFrame.h"
#include "MaterialPanelTables.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <span>
#include <vector>

class CustomParameterBlock;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QToolButton;

class MGMaterialPanel : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    CustomParameterBlock* Custom() const { return m_custom; }
    // The line edit of that object name among the panel's rows, or null.
    QLineEdit* Field(const QString& objectName) const;

protected:
    explicit MGMaterialPanel(QWidget* parent, const QMargins& outlineInset = QMargins(1, 2, 1, 1));

    // One Save check: a field test (edit set) or a rule (message set, answering the message of a
    // failure or an empty text). `active` null: always; otherwise tested only while it is true.
    struct Check
    {
        QLineEdit* edit = nullptr;
        QString emptyMessage;
        bool positive = false;
        std::function<QString()> rule;
        std::function<bool()> active;
    };

    // Builds the rows into `grid` from row `firstRow` on, binds their keys and adds their checks
    // in the rows' check order.
    void AddRows(QGridLayout* grid, int firstRow, std::span<const MaterialFieldRow> rows);
    // A line edit with its validator, bound to `key` and marked red when empty.
    QLineEdit* AddField(QLineEdit* edit, const QString& key, EMaterialValidator validator);
    void AddCheck(Check check) { m_checks.push_back(std::move(check)); }
    void InsertCheckAfter(const QLineEdit* edit, Check check);
    // A "?" button that shows its help box.
    QToolButton* MakeHelpButton(QWidget* parent, const char* objectName, EMaterialHelp help);
    // The default section and then the custom-parameter section.
    void FinishSections(QWidget* defaults);
    // The mode the rows' onlyInMode refers to (the bond type); 0 when not set.
    void SetCheckMode(std::function<int()> mode) { m_mode = std::move(mode); }
    int CheckMode() const { return m_mode ? m_mode() : 0; }

    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    bool RunCheck(const Check& check);

    CustomParameterBlock* m_custom = nullptr;
    std::vector<Check> m_checks;
    std::vector<std::pair<int, Check>> m_ranked; // rows' checks until FinishSections orders them
    std::function<int()> m_mode;
    QList<QLineEdit*> m_fields;
};

class MGMaterialDiskPropertyWidget : public MGMaterialPanel
{
    Q_OBJECT

public:
    explicit MGMaterialDiskPropertyWidget(QWidget* parent = nullptr);
};

class MGMaterialLinePropertyWidget : public MGMaterialPanel
{
    Q_OBJECT

public:
    explicit MGMaterialLinePropertyWidget(QWidget* parent = nullptr);
};

class MGMaterialBoltPropertyWidget : public MGMaterialPanel
{
    Q_OBJECT

public:
    explicit MGMaterialBoltPropertyWidget(QWidget* parent = nullptr);

    QComboBox* BoltType() const { return m_boltType; }
    // Millimetres; the map holds metres.
    QDoubleSpinBox* Diameter() const { return m_diameter; }

private:
    QComboBox* m_boltType = nullptr;
    QDoubleSpinBox* m_diameter = nullptr;
};

class MGMaterialBondPropertyWidget : public MGMaterialPanel
{
    Q_OBJECT

public:
    explicit MGMaterialBondPropertyWidget(QWidget* parent = nullptr);

    QComboBox* BondType() const { return m_bondType; }
    QComboBox* Relationship() const { return m_relationship; }
    QComboBox* CanBeBroken() const { return m_canBeBroken; }

protected:
    void FillOwnFields(const QVariantMap& map) override;

private:
    void OnBondTypeChanged();
    void OnRelationshipChanged();
    // The conversions run from the edited field, each only while its own text is not blank.
    void OnInputModulusEdited();
    void OnInputPoissonEdited();
    void OnOutputModulusEdited();
    void OnOutputPoissonEdited();
    // Writes a result without running the target's own handler; a result that is no finite
    // number leaves the target empty (and so framed red and refused by Save).
    void WriteResult(QLineEdit* target, const std::optional<double>& value);

    QComboBox* m_bondType = nullptr;
    QComboBox* m_relationship = nullptr;
    QComboBox* m_canBeBroken = nullptr;
    QWidget* m_elastic = nullptr;
    QWidget* m_elasticFactor = nullptr;
    QWidget* m_strength = nullptr;
    QLineEdit* m_ein = nullptr;
    QLineEdit* m_vin = nullptr;
    QLineEdit* m_eout = nullptr;
    QLineEdit* m_vout = nullptr;
    QList<QWidget*> m_inputSide;
    QList<QWidget*> m_outputSide;
};

// The LBM fluid panel: four fields shown for reference only. The panel keeps no value, so its
// fields and its Save are disabled rather than letting typed values vanish.
class MGMaterialLBMPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGMaterialLBMPropertyWidget(QWidget* parent = nullptr);
    QList<QLineEdit*> Fields() const { return m_fields; }

private:
    QList<QLineEdit*> m_fields;
};

// The batch disk-material form: a table and row/column buttons, not connected to anything.
class MGMaterialDiskBatchPropertyWidget : public MGTreeItemPropertyWidget
{
    Q_OBJECT

public:
    explicit MGMaterialDiskBatchPropertyWidget(QWidget* parent = nullptr);
};

// Fixed columns (headers "ID", "Name", "Age") and extra columns; read-only.
class DiskMaterialBatchTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DiskMaterialBatchTableModel();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QString> m_fixedHeaders;
    QList<QList<QString>> m_fixedRows;
    QList<QString> m_extraHeaders;
    QList<QList<QString>> m_extraColumns;
};
