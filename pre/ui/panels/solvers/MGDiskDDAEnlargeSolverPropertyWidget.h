// MGDiskDDAEnlargeSolverPropertyWidget: the panel of a particle-enlargement solver item: the fill
// region and fracture line, the initial particles (compactness, radius distribution, grading
// table), their generation and clearing, the solver settings and the task export. Every edit is
// written into the item's map at once.
//
// Open state ("DiskNum" 0): the region combos offer "无" and the geometry items. Locked state
// (disks exist): the region section and the particle section are disabled except "清除初始颗粒",
// and the combos show the stored names only.
#pragma once

#include "SolverPanelBase.h"

#include <cstdint>
#include <optional>

class CustomRModel;
class MGDiskEnlargeSolverTreeItem;
class MGGeoManagerTreeItem;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class MGDiskDDAEnlargeSolverPropertyWidget : public SolverPanelBase
{
    Q_OBJECT

public:
    explicit MGDiskDDAEnlargeSolverPropertyWidget(QWidget* parent = nullptr);
    ~MGDiskDDAEnlargeSolverPropertyWidget() override;

    // A fixed seed for the generation (tests); none: a random one.
    void SetGenerationSeed(std::optional<std::uint32_t> seed) { m_seed = seed; }

    // The first refusal of the generation's checks, read from the fields; empty when they pass.
    QString FirstGenerationProblem() const;

    void GenerateInitialDisks();
    void ClearInitialDisks();
    void ExportTaskFile();

protected:
    void FillOwnFields(const QVariantMap& map) override;

private:
    QWidget* BuildRegionPage();
    QWidget* BuildDiskPage();
    QWidget* BuildSolverPage();
    QWidget* BuildPostPage();

    void FillGeometryCombos();
    void OnPolygonChanged();
    void OnFractureChanged();
    void OnFractureWidthTypeChanged();
    void OnDistributionTypeChanged();
    void AddGradingRow();
    void RemoveGradingRow();
    void WriteGradingTable();
    void EnterLockedState();
    // Writes the region or fracture keys of the current entries (also while loading).
    void WritePolygonKeys();
    void WriteFractureKeys();

    MGDiskEnlargeSolverTreeItem* m_solver = nullptr;
    MGGeoManagerTreeItem* m_geoManager = nullptr;
    CustomRModel* m_grading = nullptr;
    std::optional<std::uint32_t> m_seed;

    QWidget* m_regionPage = nullptr;
    QWidget* m_diskPage = nullptr;
    QComboBox* m_polygon = nullptr;
    QComboBox* m_crack = nullptr;
    QComboBox* m_widthType = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QLabel* m_widthUnit = nullptr;
    QLineEdit* m_compactness = nullptr;
    QComboBox* m_distribution = nullptr;
    QWidget* m_radiusInput = nullptr;
    QLineEdit* m_rmin = nullptr;
    QLineEdit* m_rmax = nullptr;
    QLineEdit* m_rmean = nullptr;
    QLineEdit* m_stdDev = nullptr;
    QLineEdit* m_power = nullptr;
    QLabel* m_rminLabel = nullptr;
    QLabel* m_rmaxLabel = nullptr;
    QLabel* m_rmeanLabel = nullptr;
    QLabel* m_stdDevLabel = nullptr;
    QLabel* m_powerLabel = nullptr;
    QWidget* m_customPage = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_addRow = nullptr;
    QPushButton* m_removeRow = nullptr;
    QLineEdit* m_diskNum = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_clear = nullptr;
    QLineEdit* m_timeStep = nullptr;
    QSpinBox* m_monitor = nullptr;
    QLineEdit* m_threshold = nullptr;
    QLineEdit* m_error = nullptr;
    QComboBox* m_special = nullptr;
    QComboBox* m_output = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_export = nullptr;
};
