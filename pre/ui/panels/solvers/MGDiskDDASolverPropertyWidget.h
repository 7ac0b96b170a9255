// MGDiskDDASolverPropertyWidget: the panel of a conventional DDA solver item. Every edit is
// written into the item's map at once; the settings are checked when the task is exported.
//
// Output variables: item 0 "全选", item k >= 1 the output quantity k - 1. The quantities the
// solver settings cannot take (temperature and the four user-data outputs) are shown disabled
// and unchecked and are never written into "FieldOutput".
#pragma once

#include "SolverPanelBase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>

class CustomParameterBlock;
class MGDiskDDASolverTreeItem;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRegularExpressionValidator;
class QSpinBox;

class MGDiskDDASolverPropertyWidget : public SolverPanelBase
{
    Q_OBJECT

public:
    explicit MGDiskDDASolverPropertyWidget(QWidget* parent = nullptr);
    ~MGDiskDDASolverPropertyWidget() override;

    // Output quantities the solver settings take.
    static bool OutputSupported(int quantity);

    // Loads the item, then stores the outputs as shown ("FieldOutput" and the output group ids).
    void SetTreeItem(MGTreeItemBase* item) override;

    void ExportTaskFile();

protected:
    void FillOwnFields(const QVariantMap& map) override;

private:
    QWidget* BuildRangePage();
    QWidget* BuildSolverPage();
    QWidget* BuildFileOutputPage();
    QWidget* BuildFieldOutputPage();
    QWidget* BuildGroupOutput(const char* widgetName, const char* comboName, const char* listName, const QString& label,
                              QComboBox*& combo, QListWidget*& list);

    void OnLineEditTextChanged();
    void OnCalSpanContModeChanged(int mode);
    void OnFileOutputChanged();
    void OnGroupOutputChanged(QComboBox* combo, QListWidget* list, const char* key);
    void OnFieldOutputItemChanged(QListWidgetItem* changed);
    void OnGroupItemChanged(QListWidget* list, QListWidgetItem* changed);
    // The output group keys of the list as its checked entries give them.
    QVariantMap ShownGroupIds(QListWidget* list) const;
    void WriteGroupIds(QListWidget* list);
    void FillGroupList(QListWidget* list, const QStringList& groups, int textsPerGroup, const QList<int>& regular,
                       const QList<int>& free);
    // The checked supported quantities, ascending.
    QList<int> ShownFieldOutput() const;
    void WriteFieldOutput();
    MGDiskDDASolverTreeItem* SolverItem() const;

    struct MappedEdit
    {
        QLineEdit* edit;
        const char* key;
    };
    std::array<MappedEdit, 8> m_mapped{};
    std::array<QString, 3> m_stopTexts{QStringLiteral("180.0"), QStringLiteral("180"), QStringLiteral("1E-8")};

    QLineEdit* m_xmin = nullptr;
    QLineEdit* m_xmax = nullptr;
    QLineEdit* m_ymin = nullptr;
    QLineEdit* m_ymax = nullptr;
    QLineEdit* m_stopValue = nullptr;
    QLineEdit* m_timeStep = nullptr;
    QLineEdit* m_error = nullptr;
    QLineEdit* m_applyTime = nullptr;
    QComboBox* m_level = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_stopLabel = nullptr;
    QLabel* m_stopUnit = nullptr;
    QLabel* m_monitorLabel = nullptr;
    QSpinBox* m_monitor = nullptr;
    QLabel* m_monitorUnit = nullptr;
    QSpinBox* m_viewUpdate = nullptr;
    QComboBox* m_special = nullptr;
    QComboBox* m_fileOutput = nullptr;
    QLabel* m_saveLabel = nullptr;
    QSpinBox* m_saveInterval = nullptr;
    QLabel* m_saveUnit = nullptr;
    QComboBox* m_diskSelect = nullptr;
    QListWidget* m_diskList = nullptr;
    QComboBox* m_fixedSelect = nullptr;
    QListWidget* m_fixedList = nullptr;
    QComboBox* m_movableSelect = nullptr;
    QListWidget* m_movableList = nullptr;
    QListWidget* m_fieldOutput = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_export = nullptr;
    CustomParameterBlock* m_custom = nullptr;
    QRegularExpressionValidator* m_stepValidator = nullptr;
    QRegularExpressionValidator* m_unsignedValidator = nullptr;
};
