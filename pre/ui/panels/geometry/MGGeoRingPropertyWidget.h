// MGGeoRingPropertyWidget: the panel of a ring item ("圆环"): centre, outer and inner radius, start
// and end angle, segment count, rotation and display colours; shows the enclosed area.
#pragma once

#include "GeometryPanelParts.h"

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class MGGeoRingPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoRingPropertyWidget(QWidget* parent = nullptr);

    void SetTreeItem(MGTreeItemBase* item) override;
    void UpdateColorWidgets();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;

private:
    void ShowArea();

    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_outer = nullptr;
    QLineEdit* m_inner = nullptr;
    GeometryPanel::ArcInputs m_arc;
    GeometryPanel::RotationInputs m_rotation;
    GeometryPanel::ColourSection m_colours;
    bool m_followsStack = false;
};
