// MGGeoCirclePropertyWidget: the panel of a circle item ("圆形"): centre, radius, start and end
// angle, segment count, rotation and display colours; shows the enclosed area.
#pragma once

#include "GeometryPanelParts.h"

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class MGGeoCirclePropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoCirclePropertyWidget(QWidget* parent = nullptr);

    void SetTreeItem(MGTreeItemBase* item) override;
    void UpdateColorWidgets();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;

private:
    void ShowArea();

    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_radius = nullptr;
    GeometryPanel::ArcInputs m_arc;
    GeometryPanel::RotationInputs m_rotation;
    GeometryPanel::ColourSection m_colours;
    bool m_followsStack = false;
};
