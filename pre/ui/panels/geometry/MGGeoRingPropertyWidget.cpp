// MGGeoRingPropertyWidget: form, field table, checks and the area shown after each step.
#include "MGGeoRingPropertyWidget.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

using namespace GeometryPanel;

// Edits a ring by centre, two radii, arc and rotation, and displays the area held by the item. The
// section helpers create most inputs and hand them back in small structs, and the constructor
// binds these to property keys, so loading and saving need little code of their own here. Values
// entered are checked in CheckOwnFields; the area takes the other direction, from the item's
// properties to the form, each time the followed history moves.
MGGeoRingPropertyWidget::MGGeoRingPropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(GeometryPanel::Settings(), parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(574, 717);

    // m_x and m_y are null until this call sets them, so it has to come before the validators and
    // bindings that use them.
    QWidget* location = CentreSection(this, m_x, m_y);

    auto* size = new QWidget(this);
    size->setObjectName(QStringLiteral("widgetSize"));
    auto* sizeColumn = new QVBoxLayout(size);
    m_outer = NewNamed<QLineEdit>("lineEditOutsideCircleRadius", size);
    Row(sizeColumn, QStringLiteral("外圆半径："), m_outer, QStringLiteral("m"));
    m_inner = NewNamed<QLineEdit>("lineEditInsideCirlcleRadius", size);
    Row(sizeColumn, QStringLiteral("内圆半径："), m_inner, QStringLiteral("m"));
    m_arc = AddArcRows(sizeColumn, size, 10);

    m_rotation = RotationSection(this);
    QWidget* rotation = m_rotation.content;

    m_colours = ClosedOutlineColours(this);

    AddSection(QStringLiteral("位置"), location)->setObjectName(QStringLiteral("DrawerWidgetLocation"));
    AddSection(QStringLiteral("尺寸"), size)->setObjectName(QStringLiteral("DrawerWidgetSize"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetTransformation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    SetValidators(this, {m_x, m_y, m_rotation.centreX, m_rotation.centreY}, {m_outer, m_inner});

    AddBinding(MarkedText(m_x, PreKeys::Geo::LocationX));
    AddBinding(MarkedText(m_y, PreKeys::Geo::LocationY));
    AddRotationBindings(m_rotation, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddBinding(MarkedText(m_outer, PreKeys::Geo::OutsideCircleRadius));
    AddBinding(MarkedText(m_inner, PreKeys::Geo::InsideCircleRadius));
    AddArcBindings(m_arc, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
}

void MGGeoRingPropertyWidget::SetTreeItem(MGTreeItemBase* item)
{
    MGPropertyPanelFrame::SetTreeItem(item);
    // Every step of the item's history (a save that went through, undo, redo) shows the new area;
    // a save stopped before recording leaves it as it is.
    FollowItemHistory(this, item, m_followsStack, [this] { ShowArea(); });
}

void MGGeoRingPropertyWidget::ShowArea()
{
    // Shows the value stored in the item, not one worked out from the fields, so radii edited but
    // not yet saved leave the area unchanged. Without an item the old text stays.
    if (MGTreeItemBase* item = GetTreeItem())
        m_arc.area->setText(item->GetProperties().value(PreKeys::Geo::Area).toString());
}

void MGGeoRingPropertyWidget::UpdateColorWidgets() { UpdateClosedColourInputs(m_colours); }

// The map is not needed: the fields are covered by the bindings from the constructor, and what
// remains is to match the colour inputs to the loaded scheme.
void MGGeoRingPropertyWidget::FillOwnFields(const QVariantMap&) { UpdateColorWidgets(); }

bool MGGeoRingPropertyWidget::CheckOwnFields()
{
    // Both radii are tested for being empty before they are compared, so a blank field gets its
    // own message. Together the last two checks also bound the outer radius: the inner one must be
    // at least 1e-8 and the outer one larger still.
    return RunChecks(*this, {
                                Filled(m_x, QStringLiteral("位置X输入为空")),
                                Filled(m_y, QStringLiteral("位置Y输入为空")),
                                Filled(m_rotation.centreX, QStringLiteral("旋转中心X输入为空")),
                                Filled(m_rotation.centreY, QStringLiteral("旋转中心Y输入为空")),
                                DistinctAngles(m_arc.start, m_arc.end),
                                Filled(m_inner, QStringLiteral("内圆半径输入为空")),
                                Filled(m_outer, QStringLiteral("外圆半径输入为空")),
                                [this]() -> std::optional<QString> {
                                    // Equal radii are refused as well, since such a ring would
                                    // have no width: 2 and 2 fail, 1.5 inside 2 passes.
                                    if (Number(m_inner) >= Number(m_outer))
                                        return QStringLiteral("内圆半径大于或等于外圆半径");
                                    // No text means that the check has passed.
                                    return std::nullopt;
                                },
                                AtLeast(m_inner, 1e-8, QStringLiteral("内圆半径输入太小")),
                            });
}
