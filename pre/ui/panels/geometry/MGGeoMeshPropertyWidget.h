// MGGeoMeshPropertyWidget: the panel of a partition-mesh item ("网格"): box, cell shape and sizes,
// translation, rotation and line colour; shows the cell and segment counts of the last generation.
// A save whose mesh would exceed the generation's line limit is refused before anything is written.
#pragma once

#include "GeometryPanelParts.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class MGGeoMeshPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoMeshPropertyWidget(QWidget* parent = nullptr);

    void SetTreeItem(MGTreeItemBase* item) override;

protected:
    bool CheckOwnFields() override;

private:
    void UpdateWidthRow();
    void ShowCounts();
    bool UsesWidth() const;

    QLineEdit* m_xmin = nullptr;
    QLineEdit* m_xmax = nullptr;
    QLineEdit* m_ymin = nullptr;
    QLineEdit* m_ymax = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_length = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_meshCount = nullptr;
    QLineEdit* m_lineCount = nullptr;
    QLineEdit* m_shiftX = nullptr;
    QLineEdit* m_shiftY = nullptr;
    QLineEdit* m_centreX = nullptr;
    QLineEdit* m_centreY = nullptr;
    QDoubleSpinBox* m_angle = nullptr;
    GeometryPanel::ColourSection m_colours;
    bool m_followsStack = false;
};
