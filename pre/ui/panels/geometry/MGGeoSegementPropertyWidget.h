// MGGeoSegementPropertyWidget: the panel of a segment-set item ("线段"): the segments in a
// four-column table (X1, Y1, X2, Y2), a translation and a rotation the item applies, and the line
// colour and width. The table keeps the stored coordinates exactly (shortest texts of the floats).
#pragma once

#include "GeometryPanelParts.h"
#include "StringCellTableModel.h"

class QLineEdit;
class QDoubleSpinBox;
class QTableView;

// The segment table's model: the string-cell table with "X1(m)", "Y1(m)", "X2(m)", "Y2(m)".
class SegmentVertModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit SegmentVertModel(QObject* parent = nullptr) : StringCellTableModel(StringCellSpecs::SegmentVert(), parent)
    {
    }
    // The cells as floats (no number: 0): what the panel stores as "TempVertData".
    QList<float> GetVertData() const;
};

class MGGeoSegementPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoSegementPropertyWidget(QWidget* parent = nullptr);

    SegmentVertModel* Model() const { return m_model; }
    QTableView* Table() const { return m_table; }
    void AddRow();
    // Removes the wholly selected rows; cells selected in other rows delete nothing.
    void DeleteSelectedRows();
    void CleanInvalidData();
    bool CheckSegments();
    void UpdateColorWidgets();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    SegmentVertModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_shiftX = nullptr;
    QLineEdit* m_shiftY = nullptr;
    QLineEdit* m_centreX = nullptr;
    QLineEdit* m_centreY = nullptr;
    QDoubleSpinBox* m_angle = nullptr;
    GeometryPanel::ColourSection m_colours;
};
