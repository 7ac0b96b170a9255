// MGGeoRectanglePropertyWidget: form, field table, type rows, length of the end-point form, checks.
#include "MGGeoRectanglePropertyWidget.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PreKeys.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace GeometryPanel;

// Edits a rectangle given either by a corner with length and width or by the two end points of its
// centre line. The index of m_type selects the form, and EndPointForm() is the one place that
// interprets it: it decides whether the second point is shown, written and checked, and whether
// the length is typed or derived. Changes of the type go to UpdateTypeRows and changes of the
// texts to UpdateLength, while FillOwnFields runs both after a load. The bindings are added before
// the text signals are connected, so the frame's own marking of empty fields comes first.
MGGeoRectanglePropertyWidget::MGGeoRectanglePropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(GeometryPanel::Settings(), parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(456, 730);

    auto* location = new QWidget(this);
    location->setObjectName(QStringLiteral("widgetLocation"));
    auto* locationColumn = new QVBoxLayout(location);
    m_type = new QComboBox(location);
    m_type->setObjectName(QStringLiteral("comboBoxCreatType"));
    m_type->addItems({QStringLiteral("左下端点"), QStringLiteral("长轴线端点")});
    Row(locationColumn, QStringLiteral("基点："), m_type);
    m_x0 = NewNamed<QLineEdit>("lineEditLocationX", location);
    Row(locationColumn, QStringLiteral("x0:"), m_x0, QStringLiteral("m"));
    m_y0 = NewNamed<QLineEdit>("lineEditLocationY", location);
    Row(locationColumn, QStringLiteral("y0:"), m_y0, QStringLiteral("m"));
    m_location2 = new QWidget(location);
    m_location2->setObjectName(QStringLiteral("widgetLocation2"));
    auto* secondColumn = new QVBoxLayout(m_location2);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    m_x1 = NewNamed<QLineEdit>("lineEditLocationX2", m_location2);
    Row(secondColumn, QStringLiteral("x1:"), m_x1, QStringLiteral("m"));
    m_y1 = NewNamed<QLineEdit>("lineEditLocationY2", m_location2);
    Row(secondColumn, QStringLiteral("y1:"), m_y1, QStringLiteral("m"));
    locationColumn->addWidget(m_location2);

    auto* size = new QWidget(this);
    size->setObjectName(QStringLiteral("widgetSize"));
    auto* sizeColumn = new QVBoxLayout(size);
    m_length = NewNamed<QLineEdit>("lineEditSizeLength", size);
    Row(sizeColumn, QStringLiteral("长:"), m_length, QStringLiteral("m"), 60, &m_lengthLabel);
    m_lengthLabel->setObjectName(QStringLiteral("labelSizeLength"));
    m_width = NewNamed<QLineEdit>("lineEditSizeWidth", size);
    Row(sizeColumn, QStringLiteral("宽:"), m_width, QStringLiteral("m"));

    m_rotation = RotationSection(this);
    QWidget* rotation = m_rotation.content;

    m_colours = ClosedOutlineColours(this);

    AddSection(QStringLiteral("位置"), location)->setObjectName(QStringLiteral("DrawerWidgetLocation"));
    AddSection(QStringLiteral("尺寸"), size)->setObjectName(QStringLiteral("DrawerWidgetSize"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetTransformation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    SetValidators(this, {m_x0, m_y0, m_x1, m_y1, m_rotation.centreX, m_rotation.centreY}, {m_length, m_width});
    m_location2->hide();

    AddBinding(PanelField::ComboIndex(m_type, PreKeys::Geo::CreatType));
    AddBinding(MarkedText(m_x0, PreKeys::Geo::LocationX));
    AddBinding(MarkedText(m_y0, PreKeys::Geo::LocationY));
    PanelFieldBinding x1 = MarkedText(m_x1, PreKeys::Geo::LocationX2);
    PanelFieldBinding y1 = MarkedText(m_y1, PreKeys::Geo::LocationY2);
    // The second point is kept as stored unless the rectangle is given by its end points.
    x1.writeIf = y1.writeIf = [this] { return EndPointForm(); };
    AddBinding(std::move(x1));
    AddBinding(std::move(y1));
    AddBinding(MarkedText(m_length, PreKeys::Geo::RectangleLength));
    AddBinding(MarkedText(m_width, PreKeys::Geo::RectangleWidth));
    AddRotationBindings(m_rotation, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });

    connect(m_type, &QComboBox::currentIndexChanged, this, &MGGeoRectanglePropertyWidget::UpdateTypeRows);
    // After the frame's empty-field marking (connected by AddBinding): the length follows the points.
    for (QLineEdit* edit : {m_x0, m_y0, m_x1, m_y1, m_length, m_width, m_rotation.centreX, m_rotation.centreY})
        connect(edit, &QLineEdit::textChanged, this, &MGGeoRectanglePropertyWidget::UpdateLength);
}

void MGGeoRectanglePropertyWidget::UpdateColorWidgets() { UpdateClosedColourInputs(m_colours); }

// Index 1 is the second entry added to the combo box. The index itself is bound to the item's
// property, so reordering the entries would change the meaning of rectangles already stored.
bool MGGeoRectanglePropertyWidget::EndPointForm() const { return m_type->currentIndex() == 1; }

void MGGeoRectanglePropertyWidget::UpdateTypeRows()
{
    // A derived length must not be typed over, so the field and its label are disabled for the
    // end-point form. The width does not follow from the points and stays editable in both forms.
    const bool endPoints = EndPointForm();
    m_location2->setVisible(endPoints);
    m_length->setEnabled(!endPoints);
    m_lengthLabel->setEnabled(!endPoints);
}

void MGGeoRectanglePropertyWidget::UpdateLength()
{
    // For the corner form the length belongs to the user, and edits of other fields must not
    // overwrite it.
    if (!EndPointForm())
        return;
    // Plain distance of the two points: (1, 2) and (4, 6) give dx = 3, dy = 4 and the text "5".
    const double dx = Number(m_x1) - Number(m_x0);
    const double dy = Number(m_y1) - Number(m_y0);
    // Six significant digits are kept, so a distance of 1234.5678 becomes "1234.57", and this
    // rounded text is what the length binding works with. setText triggers textChanged, which is
    // connected to this same method; the second run produces the same text, for which QLineEdit
    // sends no signal, and so the recursion ends.
    m_length->setText(QString::number(std::sqrt(dy * dy + dx * dx), 'g', 6));
}

void MGGeoRectanglePropertyWidget::FillOwnFields(const QVariantMap&)
{
    // Called directly because the widgets signal only real changes: loading an item of the same
    // type as the one before would not trigger UpdateTypeRows. For the end-point form UpdateLength
    // replaces the length text by the distance of the points.
    UpdateColorWidgets();
    UpdateLength();
    UpdateTypeRows();
}

bool MGGeoRectanglePropertyWidget::CheckOwnFields()
{
    // Passed to the two checks of the second point, so that its hidden fields may stay empty in
    // the corner form.
    const auto endPoints = [this] { return EndPointForm(); };
    // The checks for empty fields stand before the size limits, so a blank length is reported as
    // missing and not as 0. Two identical end points give the length "0", which is below 1e-8, so
    // the limit on the length also covers that case.
    return RunChecks(*this, {
                                Filled(m_x0, QStringLiteral("位置X0输入为空")),
                                Filled(m_y0, QStringLiteral("位置Y0输入为空")),
                                Filled(m_x1, QStringLiteral("位置X1输入为空"), endPoints),
                                Filled(m_y1, QStringLiteral("位置Y1输入为空"), endPoints),
                                Filled(m_rotation.centreX, QStringLiteral("旋转中心X输入为空")),
                                Filled(m_rotation.centreY, QStringLiteral("旋转中心Y输入为空")),
                                Filled(m_length, QStringLiteral("长度输入为空")),
                                Filled(m_width, QStringLiteral("宽度输入为空")),
                                AtLeast(m_length, 1e-8, QStringLiteral("长度输入为0")),
                                AtLeast(m_width, 1e-8, QStringLiteral("宽度输入为0")),
                            });
}
