// PanelTestSupport: the test item, panel and fixture.
#include "PanelTestSupport.h"

#include "ColorComboBox.h"
#include "CustomParameterBlock.h"
#include "StringCellTableModel.h"
#include "tree/MGModelTreeItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the item, panel and project that the panel tests run on. The item seeds a property map
// that CTestPanel shows through one binding per row, and a save writes the rows back before
// ApplyProperties turns the map into a comparable string. PanelFixture wires the scripted prompt,
// dialog runner and view into the project before it creates the item, and NewPanel then attaches
// panels to that one item. Teardown runs the other way round, panels before project.
CPanelTestItem::CPanelTestItem(MGTreeItemBase* parent) : MGTreeItemBase(parent)
{
    setText(0, QStringLiteral("测试项1"));
    QVariantMap& map = GetProperties();
    // Coordinates are stored as text, so tests compare the exact string "1.5" and not a number.
    map.insert(QStringLiteral("LocationX"), QStringLiteral("1.5"));
    map.insert(QStringLiteral("Name"), QStringLiteral("环"));
    map.insert(QStringLiteral("GeoShow"), true);
    // Scheme 0 keeps the custom colour and width rows out of a save until a test selects index 1.
    map.insert(QStringLiteral("UseCustomShow"), 0);
    map.insert(QStringLiteral("CustomLineColor"), QVariant::fromValue(QVector3D(1, 0, 0)));
    map.insert(QStringLiteral("CustomLineWidth"), 1.0);
    map.insert(QStringLiteral("IdVec"), QVariant::fromValue(std::vector<int>{3, 4}));
    map.insert(QStringLiteral("CustomVariable"), QStringList());
    map.insert(QStringLiteral("UseCustomVariable"), false);
}

void CPanelTestItem::ApplyProperties()
{
    ++applies;
    QVariantMap& map = GetProperties();
    // The seeded values give "1.5|环|1", because QString::number prints 1.0 as "1".
    const QString state = map.value(QStringLiteral("LocationX")).toString() + QLatin1Char('|') +
                          map.value(QStringLiteral("Name")).toString() + QLatin1Char('|') +
                          QString::number(map.value(QStringLiteral("CustomLineWidth")).toDouble());
    modelState = state;
    // Derived from LocationX on each apply, so the map changes here too and not just through the
    // panel.
    map.insert(QStringLiteral("VertData"),
               QVariant::fromValue(QList<float>{map.value(QStringLiteral("LocationX")).toFloat()}));
}

CTestPanel::CTestPanel(const PanelFrameSettings& settings, QWidget* parent) : MGPropertyPanelFrame(settings, parent)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    x = new QLineEdit(content);
    x->setObjectName(QStringLiteral("lineEditX"));
    name = new QLineEdit(content);
    showBox = new QCheckBox(content);
    scheme = new QComboBox(content);
    scheme->addItems({QStringLiteral("默认"), QStringLiteral("自定义")});
    colour = new ColorComboBox(content);
    colour->appendPredefinedColors();
    width = new QDoubleSpinBox(content);
    width->setRange(0.1, 15.0);
    for (QWidget* w : std::initializer_list<QWidget*>{x, name, showBox, scheme, colour, width})
        layout->addWidget(w);
    // Added first, so this is position 0 in the stored folds and the front of Sections().
    AddSection(QStringLiteral("基本信息"), content);
    custom = new CustomParameterBlock(this, QStringLiteral("自定义参数"), {false, false, false});
    AddSection(custom->Section());
    FinishForm();

    AddBinding(PanelField::Text(x, QStringLiteral("LocationX"), PanelParts::NumberKind::Signed,
                                QStringLiteral("X坐标为空"), true));
    AddBinding(
        PanelField::Text(name, QStringLiteral("Name"), PanelParts::NumberKind::None, QStringLiteral("名称为空")));
    AddBinding(PanelField::Check(showBox, QStringLiteral("GeoShow")));
    AddBinding(PanelField::ComboIndex(scheme, QStringLiteral("UseCustomShow")));
    PanelFieldBinding colourRow = PanelField::Colour(colour, QStringLiteral("CustomLineColor"));
    // Copied into the binding before AddBinding, so the row is skipped at save unless the scheme
    // combo is on custom.
    colourRow.writeIf = PanelField::WhileSchemeIsCustom(scheme);
    AddBinding(colourRow);
    PanelFieldBinding widthRow = PanelField::Spin(width, QStringLiteral("CustomLineWidth"));
    widthRow.writeIf = PanelField::WhileSchemeIsCustom(scheme);
    AddBinding(widthRow);
    // No widget backs this row; the ids member is its only state, so a test edits it by assigning
    // to ids.
    AddBinding(PanelField::Custom(
        nullptr, QStringLiteral("IdVec"), [this](const QVariant& v) { ids = v.value<std::vector<int>>(); },
        [this] { return QVariant::fromValue(ids); }));
}

void CTestPanel::FillOwnFields(const QVariantMap& map) { custom->Load(map); }

bool CTestPanel::CheckOwnFields() { return CheckCustomParameters(Prompt(), *custom->Model()); }

void CTestPanel::WriteOwnFields(QVariantMap& map) { custom->WriteInto(map); }

PanelFixture::PanelFixture()
{
    project = std::make_unique<MGProjectWidget>();
    project->SetPrompt(&prompt);
    project->SetDialogRunner(&dialogs);
    project->SetGraphicsWidget(&view);
    QObject::connect(project.get(), &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
    item = new CPanelTestItem(project->GetRootItem());
}

PanelFixture::~PanelFixture()
{
    // Panels hold a pointer to the item under the project's root, so they go before the project
    // does.
    panels.clear();
    project.reset();
    // Runs deleteLater requests still queued, since no event loop is running here to deliver them
    // before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CTestPanel* PanelFixture::NewPanel(const PanelFrameSettings& settings)
{
    panels.push_back(std::make_unique<CTestPanel>(settings));
    panels.back()->SetTreeItem(item);
    return panels.back().get();
}
