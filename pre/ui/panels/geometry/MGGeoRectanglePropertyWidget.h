// MGGeoRectanglePropertyWidget: the panel of a rectangle item ("矩形"): how it is given (lower-left
// corner or the two end points of its long centre line), base point, second point, length, width,
// rotation and display colours. For the end-point form the length follows the points.
#pragma once

#include "GeometryPanelParts.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class MGGeoRectanglePropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoRectanglePropertyWidget(QWidget* parent = nullptr);

    // Enables the colour inputs the chosen scheme uses.
    void UpdateColorWidgets();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;

private:
    void UpdateTypeRows();
    // For the end-point form: the length field shows the distance of the two points.
    void UpdateLength();
    bool EndPointForm() const;

    QComboBox* m_type = nullptr;
    QLineEdit* m_x0 = nullptr;
    QLineEdit* m_y0 = nullptr;
    QWidget* m_location2 = nullptr;
    QLineEdit* m_x1 = nullptr;
    QLineEdit* m_y1 = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_width = nullptr;
    GeometryPanel::RotationInputs m_rotation;
    GeometryPanel::ColourSection m_colours;
};
