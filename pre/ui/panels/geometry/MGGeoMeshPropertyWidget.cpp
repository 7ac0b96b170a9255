// MGGeoMeshPropertyWidget: form, field table, width row, ordered checks with the line limit, counts.
#include "MGGeoMeshPropertyWidget.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PartitionMesh.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace GeometryPanel;

namespace
{
// Box edges and cell sizes show as numbers with six significant digits.
PanelFieldBinding ShownAsNumber(QLineEdit* edit, const char* key, bool marked)
{
    // Edits a partition mesh: its box, cell type and size, shift, rotation and line colours, with
    // the mesh and line counts shown beside them. The cell type steers the form: it decides
    // whether the width row is visible, whether the width is checked and which kind goes into the
    // line estimate. Before a save, the checks run on what the fields hold, ending with that
    // estimate. The counts are not edited here; they are read back from the item's properties
    // after each step of its history. This first function makes the rows for values shown in a
    // short number format.
    PanelFieldBinding row = PanelField::Custom(
        edit, QString::fromLatin1(key),
        [edit](const QVariant& value) {
            // Six significant digits in 'g' format: 0.1234567 shows as 0.123457 and 12.50 as 12.5.
            // A missing or unreadable value reads as 0 and shows as "0". In the other direction
            // the row gives back the trimmed text, not a number.
            edit->setText(QString::number(PanelParts::ReadNumber(value.toString()).value, 'g', 6));
        },
        [edit] { return QVariant(edit->text().trimmed()); });
    row.marked = marked;
    return row;
}

// "x:" [min] "-" [max] "m"
void RangeRow(QVBoxLayout* column, const QString& label, QLineEdit* low, QLineEdit* high)
{
    // As with Row, the column has to be installed on a widget already, so that the labels get a
    // parent.
    QWidget* parent = column->parentWidget();
    auto* row = new QHBoxLayout;
    row->addWidget(Label(parent, label, 60));
    row->addWidget(low, 1);
    row->addWidget(new QLabel(QStringLiteral("-"), parent));
    // Both edits have stretch 1, so they share the free width equally.
    row->addWidget(high, 1);
    row->addWidget(Label(parent, QStringLiteral("m"), 30));
    column->addLayout(row);
}
} // namespace

MGGeoMeshPropertyWidget::MGGeoMeshPropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(GeometryPanel::Settings(true), parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(484, 975);

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("widgetLocation"));
    auto* boxColumn = new QVBoxLayout(box);
    m_xmin = NewNamed<QLineEdit>("lineEditLocationXmin", box);
    m_xmax = NewNamed<QLineEdit>("lineEditLocationXmax", box);
    m_ymin = NewNamed<QLineEdit>("lineEditLocationYmin", box);
    m_ymax = NewNamed<QLineEdit>("lineEditLocationYmax", box);
    RangeRow(boxColumn, QStringLiteral("x:"), m_xmin, m_xmax);
    RangeRow(boxColumn, QStringLiteral("y:"), m_ymin, m_ymax);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("widgetMeshBaseInfo"));
    auto* grid = new QGridLayout(info);
    m_type = new QComboBox(info);
    m_type->setObjectName(QStringLiteral("comboBoxMeshType"));
    // The index of an entry is stored as the mesh type, passed to the line estimate as its kind
    // and compared in UsesWidth. Inserting or reordering entries changes the meaning of all three.
    m_type->addItems({QStringLiteral("四边形"), QStringLiteral("直角三角形1"), QStringLiteral("直角三角形2"),
                      QStringLiteral("等边三角形"), QStringLiteral("正六边形"), QStringLiteral("Voronoi多边形")});
    m_length = NewNamed<QLineEdit>("LineEditMeshLength", info);
    m_width = NewNamed<QLineEdit>("LineEditMeshWidth", info);
    m_meshCount = NewNamed<QLineEdit>("lineEditMeshNums", info);
    // Shows the number of line segments, whatever its object name suggests; it is bound to LineNum
    // below.
    m_lineCount = NewNamed<QLineEdit>("lineEditMeshPointNums", info);
    // Both counts are results, so typing is blocked, while setText from ShowCounts still works.
    m_meshCount->setEnabled(false);
    m_lineCount->setEnabled(false);
    // Kept as a member, unlike the other labels of this grid, because it has to be hidden together
    // with the width edit.
    m_widthLabel = Label(info, QStringLiteral("网格尺寸W："), 60, "LabelWidth");
    grid->addWidget(Label(info, QStringLiteral("网格类型"), 60), 0, 0);
    grid->addWidget(m_type, 0, 2);
    grid->addWidget(Label(info, QStringLiteral("网格尺寸L："), 60, "LabelLength"), 1, 0);
    grid->addWidget(m_length, 1, 2);
    grid->addWidget(m_widthLabel, 2, 0);
    grid->addWidget(m_width, 2, 2);
    grid->addWidget(Label(info, QStringLiteral("网格数量："), 60), 3, 0);
    grid->addWidget(m_meshCount, 3, 2);
    grid->addWidget(Label(info, QStringLiteral("线段数量:"), 60), 4, 0);
    grid->addWidget(m_lineCount, 4, 2);

    auto* shift = new QWidget(this);
    shift->setObjectName(QStringLiteral("widgetTranslation"));
    auto* shiftColumn = new QVBoxLayout(shift);
    m_shiftX = NewNamed<QLineEdit>("lineEditTranslationX", shift);
    Row(shiftColumn, QStringLiteral("平移x:"), m_shiftX, QStringLiteral("m"));
    m_shiftY = NewNamed<QLineEdit>("lineEditTranslationY", shift);
    Row(shiftColumn, QStringLiteral("平移y:"), m_shiftY, QStringLiteral("m"));

    // The same three inputs as RotationSection, but in a container with another object name. Their
    // centre rows are also bound without the red mark.
    auto* rotation = new QWidget(this);
    rotation->setObjectName(QStringLiteral("widgetRotation"));
    auto* rotationColumn = new QVBoxLayout(rotation);
    m_centreX = NewNamed<QLineEdit>("lineEditRotationCenterX", rotation);
    Row(rotationColumn, QStringLiteral("旋转中心x:"), m_centreX, QStringLiteral("m"));
    m_centreY = NewNamed<QLineEdit>("lineEditRotationCenterY", rotation);
    Row(rotationColumn, QStringLiteral("旋转中心y:"), m_centreY, QStringLiteral("m"));
    m_angle = AngleSpin(rotation, "doubleSpinBoxRotationAngle");
    Row(rotationColumn, QStringLiteral("旋转角度:  "), m_angle, QStringLiteral("度"), 55);

    m_colours = LineColours(this);

    AddSection(QStringLiteral("网格范围"), box)->setObjectName(QStringLiteral("DrawerWidgetLocation"));
    AddSection(QStringLiteral("网格信息"), info)->setObjectName(QStringLiteral("DrawerWidgetMeshBaseInfo"));
    AddSection(QStringLiteral("平移"), shift)->setObjectName(QStringLiteral("DrawerWidgetTranslation"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetRotation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    // Box edges, shifts and the rotation centre may be negative; cell sizes may not.
    SetValidators(this, {m_xmin, m_xmax, m_ymin, m_ymax, m_shiftX, m_shiftY, m_centreX, m_centreY},
                  {m_length, m_width});

    AddBinding(ShownAsNumber(m_xmin, PreKeys::Geo::Xmin, true));
    AddBinding(ShownAsNumber(m_ymin, PreKeys::Geo::Ymin, true));
    AddBinding(ShownAsNumber(m_xmax, PreKeys::Geo::Xmax, true));
    AddBinding(ShownAsNumber(m_ymax, PreKeys::Geo::Ymax, true));
    AddBinding(PanelField::ComboIndex(m_type, PreKeys::Geo::GenMeshType));
    AddBinding(ShownAsNumber(m_length, PreKeys::Geo::MeshL, true));
    AddBinding(ShownAsNumber(m_width, PreKeys::Geo::MeshW, true)); // written even while its row is hidden
    // The shift and the rotation centre are not marked while empty, yet CheckOwnFields still
    // refuses to save them empty.
    AddBinding(PanelField::Text(m_shiftX, PreKeys::Geo::TranslationX));
    AddBinding(PanelField::Text(m_shiftY, PreKeys::Geo::TranslationY));
    AddBinding(PanelField::Text(m_centreX, PreKeys::Geo::RotationCenterX));
    AddBinding(PanelField::Text(m_centreY, PreKeys::Geo::RotationCenterY));
    AddBinding(PanelField::Spin(m_angle, PreKeys::Geo::RotationAngle));
    // The section comes from LineColours, so this adds the scheme, line colour and width rows but
    // no fill colour.
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
    AddBinding(PanelField::ShownNumber(m_meshCount, PreKeys::Geo::MeshNum, true));
    AddBinding(PanelField::ShownNumber(m_lineCount, PreKeys::Geo::LineNum, true));

    // The slot takes no argument, so Qt drops the new index and the slot reads the combo itself.
    // No first call is needed: the combo starts at index 0, which uses the width, and the row is
    // visible by default.
    connect(m_type, &QComboBox::currentIndexChanged, this, &MGGeoMeshPropertyWidget::UpdateWidthRow);
}

// Indexes 0 to 2, the quadrilateral and the two right triangles, have a length and a width.
// Indexes 3 to 5, the equilateral triangle, the hexagon and the Voronoi cells, are sized by the
// length alone.
bool MGGeoMeshPropertyWidget::UsesWidth() const { return m_type->currentIndex() <= 2; }

// Hiding leaves the text in the edit, so the width is back unchanged when the user returns to a
// type that uses it.
void MGGeoMeshPropertyWidget::UpdateWidthRow()
{
    m_width->setVisible(UsesWidth());
    m_widthLabel->setVisible(UsesWidth());
}

void MGGeoMeshPropertyWidget::SetTreeItem(MGTreeItemBase* item)
{
    // Goes first so that GetTreeItem returns the new item by the time ShowCounts runs.
    MGPropertyPanelFrame::SetTreeItem(item);
    // The counts change only through the item's history: a save that went through, undo, redo.
    FollowItemHistory(this, item, m_followsStack, [this] { ShowCounts(); });
}

void MGGeoMeshPropertyWidget::ShowCounts()
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr)
        return;
    const QVariantMap& map = item->GetProperties();
    // A key that is not there yet converts to 0, so an item without a generated mesh shows zero
    // counts instead of failing.
    m_meshCount->setText(PanelParts::FormatCount(map.value(PreKeys::Geo::MeshNum).toLongLong()));
    m_lineCount->setText(PanelParts::FormatCount(map.value(PreKeys::Geo::LineNum).toLongLong()));
}

bool MGGeoMeshPropertyWidget::CheckOwnFields()
{
    // Evaluated when the check runs, so it follows the type selected at that moment.
    const auto usesWidth = [this] { return UsesWidth(); };
    const auto ordered = [](const QLineEdit* low, const QLineEdit* high, const QString& message) -> GeometryCheck {
        return [low, high, message]() -> std::optional<QString> {
            // Equal edges fail as well: from 2 to 2 the box has no extent to divide into cells.
            // Unreadable text would count as 0 here, which is why the Filled checks of all four
            // edges come earlier.
            if (Number(low) >= Number(high))
                return message;
            return std::nullopt;
        };
    };
    // The generation refuses a mesh of more lines than its limit: say so here, before anything
    // is written, instead of saving parameters that give an empty mesh (or a long wait).
    const GeometryCheck withinLimit = [this]() -> std::optional<QString> {
        // Filled from the edits, not from the item's properties, because the item still holds the
        // values of the last save. Shift and rotation are left out, since moving the mesh does not
        // change how many lines it has.
        Geometry2D::PartitionMeshParameters p;
        p.kind = m_type->currentIndex();
        p.xmin = Number(m_xmin);
        p.xmax = Number(m_xmax);
        p.ymin = Number(m_ymin);
        p.ymax = Number(m_ymax);
        p.cellLength = Number(m_length);
        p.cellWidth = Number(m_width);
        // The comparison is made in double, so an estimate far beyond the integer range is still
        // compared properly. An estimate equal to the limit passes.
        if (Geometry2D::PartitionMeshLineEstimate(p) > static_cast<double>(Geometry2D::kMaxMeshLines))
            return QStringLiteral("网格过密：线段数将超过上限%1，请增大网格尺寸或缩小网格范围")
                .arg(Geometry2D::kMaxMeshLines);
        return std::nullopt;
    };
    // The order matters. Filled comes before the comparisons because Number turns an empty field
    // into 0: an empty length would otherwise be reported as zero. A typed 0 passes Filled and
    // then fails against 1e-8. The width checks are skipped for types that hide its row, so the
    // user is not sent to an invisible field. The line limit comes last, when the box is known to
    // have an extent and the length to be above zero.
    return RunChecks(*this, {
                                Filled(m_xmin, QStringLiteral("位置X输入为空")),
                                Filled(m_ymin, QStringLiteral("位置Y输入为空")),
                                Filled(m_xmax, QStringLiteral("位置X输入为空")),
                                Filled(m_ymax, QStringLiteral("位置Y输入为空")),
                                ordered(m_xmin, m_xmax, QStringLiteral("位置Xmin>=Xmax")),
                                ordered(m_ymin, m_ymax, QStringLiteral("位置Ymin>=Ymax")),
                                Filled(m_length, QStringLiteral("网格尺寸L为空")),
                                AtLeast(m_length, 1e-8, QStringLiteral("网格尺寸L为0")),
                                Filled(m_width, QStringLiteral("网格尺寸W为空"), usesWidth),
                                AtLeast(m_width, 1e-8, QStringLiteral("网格尺寸W为0"), usesWidth),
                                Filled(m_shiftX, QStringLiteral("平移X输入为空")),
                                Filled(m_shiftY, QStringLiteral("平移Y输入为空")),
                                Filled(m_centreX, QStringLiteral("旋转中心X输入为空")),
                                Filled(m_centreY, QStringLiteral("旋转中心Y输入为空")),
                                withinLimit,
                            });
}
