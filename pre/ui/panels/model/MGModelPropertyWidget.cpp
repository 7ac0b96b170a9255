// MGModelPropertyWidget: the description as plain text (shown and stored exactly as typed, markup
// included), snapshots of "ModelInfo" only, restores that write the given key only.
#include "MGModelPropertyWidget.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PreKeys.h"

#include <QFormLayout>
#include <QLabel>
#include <QTextEdit>

namespace
{
PanelFrameSettings ModelSettings()
{
    // Snapshot and restore settings work as a pair. An undo step holds ModelInfo alone, and
    // restoring it writes that key alone, so a ModelSaveTime that a project save put in the map
    // between Save and Undo stays as it is.
    PanelFrameSettings s;
    s.snapshotOnly = {PreKeys::Model::ModelInfo};
    s.restore = PanelFrameSettings::Restore::WriteGivenKeys;
    s.styleSheet = PanelParts::StyleSheet::Panel;
    s.strongFocus = true;
    // Leading and trailing blanks belong to the text: "  new\n\n " must reach the map with its
    // spaces and line breaks.
    s.trimOnSave = false;
    s.marking = PanelFrameSettings::Marking::None;
    return s;
}

// The label shows the placeholder "TextLabel" until FillOwnFields replaces it. It is disabled
// because its value is for reading only.
QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = NewNamed<QLabel>(name, QStringLiteral("TextLabel"), parent);
    label->setEnabled(false);
    return label;
}
} // namespace

MGModelPropertyWidget::MGModelPropertyWidget(QWidget* parent) : MGPropertyPanelFrame(ModelSettings(), parent)
{
    setWindowTitle(QStringLiteral("Form"));

    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("textEdit"));
    m_description->setMinimumHeight(400);
    // Plain text only: the description is stored exactly as the user wrote it, markup included.
    m_description->setAcceptRichText(false);

    auto* other = new QWidget(this);
    other->setObjectName(QStringLiteral("widgetOther"));
    auto* form = new QFormLayout(other);
    m_created = ValueLabel(other, "labelCreatTime");
    m_saved = ValueLabel(other, "labelSaveTime");
    m_path = ValueLabel(other, "labelFilePath");
    m_path->setWordWrap(true);
    form->addRow(QStringLiteral("首次创建时间："), m_created);
    form->addRow(QStringLiteral("最近保存时间："), m_saved);
    form->addRow(QStringLiteral("模型文件路径："), m_path);

    AddSection(QStringLiteral("模型描述"), m_description)->setObjectName(QStringLiteral("DrawerWidgetModelInfo"));
    AddSection(QStringLiteral("其他信息"), other)->setObjectName(QStringLiteral("DrawerWidgetOther"));
    FinishForm();

    // Both directions go through plain text, so tags survive as characters. A map without
    // ModelInfo yields an invalid QVariant, whose toString() is empty, and the box is cleared.
    AddBinding(PanelField::Custom(
        m_description, PreKeys::Model::ModelInfo,
        [this](const QVariant& v) { m_description->setPlainText(v.toString()); },
        [this]() -> QVariant { return m_description->toPlainText(); }));
}

// These three labels have no binding, so they are filled here and not written back. A missing key
// gives an empty text.
void MGModelPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    m_created->setText(map.value(PreKeys::Model::ModelCreatTime).toString());
    m_saved->setText(map.value(PreKeys::Model::ModelSaveTime).toString());
    m_path->setText(map.value(PreKeys::Model::ModelFilePath).toString());
}
