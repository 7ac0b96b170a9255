// MGGeoCirclePropertyWidget: form, field table, checks and the area shown after each step.
#include "MGGeoCirclePropertyWidget.h"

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

// Edits a circle item and shows the area its polygon encloses. The constructor builds the sections
// from the shared parts, sets the validators and then registers the field rows, which need the
// finished widgets. Saving is guarded by an ordered list of checks. The area travels the other
// way: after each step of the followed history it is read from the item's properties and put into
// a disabled field.
MGGeoCirclePropertyWidget::MGGeoCirclePropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(GeometryPanel::Settings(), parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(574, 717);

    QWidget* location = CentreSection(this, m_x, m_y);

    auto* size = new QWidget(this);
    size->setObjectName(QStringLiteral("widgetSize"));
    auto* sizeColumn = new QVBoxLayout(size);
    m_radius = NewNamed<QLineEdit>("lineEditSizeRadius", size);
    Row(sizeColumn, QStringLiteral("半 径  R："), m_radius, QStringLiteral("m"));
    // Three is the fewest segments that can close a polygon with an area.
    m_arc = AddArcRows(sizeColumn, size, 3);

    m_rotation = RotationSection(this);
    QWidget* rotation = m_rotation.content;

    m_colours = ClosedOutlineColours(this);

    AddSection(QStringLiteral("位置"), location)->setObjectName(QStringLiteral("DrawerWidgetLocation"));
    AddSection(QStringLiteral("尺寸"), size)->setObjectName(QStringLiteral("DrawerWidgetSize"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetTransformation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    // The centre and the rotation centre may be negative; the radius may not.
    SetValidators(this, {m_x, m_y, m_rotation.centreX, m_rotation.centreY}, {m_radius});

    AddBinding(MarkedText(m_x, PreKeys::Geo::LocationX));
    AddBinding(MarkedText(m_y, PreKeys::Geo::LocationY));
    AddRotationBindings(m_rotation, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddBinding(MarkedText(m_radius, PreKeys::Geo::CircleRadius));
    AddArcBindings(m_arc, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
}

void MGGeoCirclePropertyWidget::SetTreeItem(MGTreeItemBase* item)
{
    // The base class takes the item first, because ShowArea later asks it for the current item.
    MGPropertyPanelFrame::SetTreeItem(item);
    // Every step of the item's history (a save that went through, undo, redo) shows the new area;
    // a save stopped before recording leaves it as it is.
    FollowItemHistory(this, item, m_followsStack, [this] { ShowArea(); });
}

void MGGeoCirclePropertyWidget::ShowArea()
{
    // The item is looked up at each step rather than captured, so a panel without an item simply
    // skips the update. A missing area gives an empty text.
    if (MGTreeItemBase* item = GetTreeItem())
        m_arc.area->setText(item->GetProperties().value(PreKeys::Geo::Area).toString());
}

void MGGeoCirclePropertyWidget::UpdateColorWidgets() { UpdateClosedColourInputs(m_colours); }

// Derives the enabled state from the scheme again after a fill, since a combo whose index stays
// the same emits no signal.
void MGGeoCirclePropertyWidget::FillOwnFields(const QVariantMap&) { UpdateColorWidgets(); }

// The radius is checked before the rotation centre, although its field row is registered after it:
// this list, not the field table, decides which message comes first.
bool MGGeoCirclePropertyWidget::CheckOwnFields()
{
    return RunChecks(*this, {
                                Filled(m_x, QStringLiteral("位置X输入为空")),
                                Filled(m_y, QStringLiteral("位置Y输入为空")),
                                Filled(m_radius, QStringLiteral("半径输入为空")),
                                Filled(m_rotation.centreX, QStringLiteral("旋转中心X输入为空")),
                                Filled(m_rotation.centreY, QStringLiteral("旋转中心Y输入为空")),
                                DistinctAngles(m_arc.start, m_arc.end),
                            });
}
