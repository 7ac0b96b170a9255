// MGGeoSegementPropertyWidget: form, table, field table and the ordered checks of a save.
#include "MGGeoSegementPropertyWidget.h"

#include "DrawerWidget.h"
#include "IPrompt.h"
#include "NamedWidget.h"
#include "PolygonVertTable.h"
#include "PreKeys.h"
#include "SegmentTableChecks.h"
#include "StringCellTableOps.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace GeometryPanel;

QList<float> SegmentVertModel::GetVertData() const { return SegmentVertDataFromCells(Cells()); }

// The order of steps matters: the input widgets are created first, then wrapped in sections, then
// given validators and bindings, because those later calls take the finished widget pointers.
MGGeoSegementPropertyWidget::MGGeoSegementPropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(GeometryPanel::Settings(), parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(574, 717);

    auto* segments = new QWidget(this);
    segments->setObjectName(QStringLiteral("widgetSize"));
    auto* segmentColumn = new QVBoxLayout(segments);
    m_model = new SegmentVertModel(this);
    m_table = new QTableView(segments);
    m_table->setObjectName(QStringLiteral("tableViewPolyline"));
    m_table->setItemDelegate(new QDoubleDelegate(m_table));
    m_table->setMinimumHeight(300);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    new StringCellKeyFilter(m_table, m_model);
    segmentColumn->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    // Adds its button to the row as it is made, so the order of the three calls below is the order
    // of the buttons.
    auto button = [&](const char* name, const QString& text) {
        auto* b = NewNamed<QPushButton>(name, text, segments);
        buttons->addWidget(b);
        return b;
    };
    connect(button("pushButtonAddPoint", QStringLiteral("新增")), &QPushButton::clicked, this,
            &MGGeoSegementPropertyWidget::AddRow);
    connect(button("pushButtonDeletePoint", QStringLiteral("删除")), &QPushButton::clicked, this,
            &MGGeoSegementPropertyWidget::DeleteSelectedRows);
    connect(button("pushButtonClearData", QStringLiteral("清理无效数据")), &QPushButton::clicked, this,
            &MGGeoSegementPropertyWidget::CleanInvalidData);
    buttons->addStretch(1);
    segmentColumn->addLayout(buttons);

    auto* shift = new QWidget(this);
    shift->setObjectName(QStringLiteral("widgetTranslation"));
    auto* shiftColumn = new QVBoxLayout(shift);
    m_shiftX = NewNamed<QLineEdit>("lineEditTranslationX", shift);
    Row(shiftColumn, QStringLiteral("平移x:"), m_shiftX, QStringLiteral("m"));
    m_shiftY = NewNamed<QLineEdit>("lineEditTranslationY", shift);
    Row(shiftColumn, QStringLiteral("平移y:"), m_shiftY, QStringLiteral("m"));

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
    m_colours.lineLabel->setText(QStringLiteral("颜色："));
    m_colours.lineLabel->setObjectName(QStringLiteral("labelColor"));
    m_colours.widthLabel->setText(QStringLiteral("线宽："));

    AddSection(QStringLiteral("线段"), segments)->setObjectName(QStringLiteral("DrawerWidgetSize"));
    AddSection(QStringLiteral("平移"), shift)->setObjectName(QStringLiteral("DrawerWidgetTranslation"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetRotation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    // Only the four text fields are listed; the angle is a spin box, which holds a number whatever
    // is typed.
    SetValidators(this, {m_shiftX, m_shiftY, m_centreX, m_centreY}, {});

    AddBinding(MarkedText(m_shiftX, PreKeys::Geo::TranslationX));
    AddBinding(MarkedText(m_shiftY, PreKeys::Geo::TranslationY));
    AddBinding(MarkedText(m_centreX, PreKeys::Geo::RotationCenterX));
    AddBinding(MarkedText(m_centreY, PreKeys::Geo::RotationCenterY));
    AddBinding(PanelField::Spin(m_angle, PreKeys::Geo::RotationAngle));
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });
}

// A row left blank makes CheckSegments fail, and CleanInvalidData drops it.
void MGGeoSegementPropertyWidget::AddRow() { m_model->AppendEmptyRow(); }

void MGGeoSegementPropertyWidget::DeleteSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // Highest row first, so a removal does not shift the rows still waiting. For rows 1 and 3,
    // removing 1 first would move old row 3 to index 2, and the next call would take old row 4
    // instead.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // std::unique only joins equal neighbours, so it relies on the sort; a repeated index would
    // otherwise delete a second row that had moved into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < m_model->rowCount())
            m_model->RemoveRowAt(row);
}

// The whole table is replaced, so rows can change in order, direction and number: collinear ones
// are merged along the first of their group, and if no row is usable the table ends up empty.
void MGGeoSegementPropertyWidget::CleanInvalidData() { m_model->ResetCells(CleanSegmentCells(m_model->Cells())); }

// Shows at most one message. Without a prompt object the failure is still returned, so the caller
// is refused although nothing is shown.
bool MGGeoSegementPropertyWidget::CheckSegments()
{
    const SegmentCheckResult result = CheckSegmentCells(m_model->Cells());
    if (result.ok)
        return true;
    if (IPrompt* prompt = Prompt())
    {
        if (result.critical)
            prompt->Critical(result.title.toStdString(), result.text.toStdString());
        else
            prompt->Information(result.title.toStdString(), result.text.toStdString());
    }
    return false;
}

void MGGeoSegementPropertyWidget::UpdateColorWidgets()
{
    // Derived from the scheme box on each call: only index 1 enables the custom holder, so no
    // selection (-1) disables it as well.
    m_colours.customHolder->setEnabled(m_colours.scheme->currentIndex() == 1);
}

void MGGeoSegementPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    // A map without the key gives an invalid QVariant, which converts to an empty list and so to
    // an empty table.
    m_model->ResetCells(SegmentCellsFromVertData(map.value(PreKeys::Geo::TempVertData)));
    UpdateColorWidgets();
}

bool MGGeoSegementPropertyWidget::CheckOwnFields()
{
    // The table is checked last, so a bad text field is reported without a table message following
    // it.
    if (!RunChecks(*this, {
                              Filled(m_shiftX, QStringLiteral("平移X输入为空")),
                              Filled(m_shiftY, QStringLiteral("平移Y输入为空")),
                              Filled(m_centreX, QStringLiteral("旋转中心X输入为空")),
                              Filled(m_centreY, QStringLiteral("旋转中心Y输入为空")),
                          }))
        return false;
    return CheckSegments();
}

void MGGeoSegementPropertyWidget::WriteOwnFields(QVariantMap& map)
{
    // Stored as a QList<float>, the exact type SegmentCellsFromVertData looks for first when the
    // panel is filled again. The narrowing happens here, so digits beyond float precision are not
    // kept.
    map.insert(PreKeys::Geo::TempVertData, QVariant::fromValue(m_model->GetVertData()));
}
