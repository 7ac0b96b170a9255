// PanelMaterialList: a group's material combo that shows without writing.
#include "PanelMaterialList.h"

#include "PanelFieldBinding.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QComboBox>
#include <QSignalBlocker>

PanelMaterialList::PanelMaterialList(QComboBox* combo) : m_combo(combo)
{
    // activated is sent for the user's choices only, never for the fill.
    m_pickConnection = QObject::connect(m_combo, &QComboBox::activated, m_combo, [this] { m_picked = true; });
}

PanelMaterialList::~PanelMaterialList() { QObject::disconnect(m_pickConnection); }

void PanelMaterialList::Fill(const MGTreeItemBase* manager, const QVariant& groupMatId)
{
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    m_combo->addItem(QStringLiteral("无"), -1);
    int selected = -1;
    bool idOk = false;
    const int groupId = groupMatId.toInt(&idOk);
    if (manager != nullptr)
        for (int i = 0; i < manager->childCount(); ++i)
        {
            const auto* child = dynamic_cast<const MGTreeItemBase*>(manager->child(i));
            if (child == nullptr)
                continue;
            const QVariant childId = child->GetProperties().value(PreKeys::Material::MatId);
            m_combo->addItem(child->text(0), childId);
            bool childOk = false;
            if (idOk && childId.toInt(&childOk) == groupId && childOk)
                selected = m_combo->count() - 1;
        }
    m_storedId = groupMatId;
    m_unknownShown = selected < 0;
    m_picked = false;
    m_combo->setCurrentIndex(selected < 0 ? 0 : selected);
}

QVariant PanelMaterialList::Value() const
{
    if (m_unknownShown && !m_picked)
        return m_storedId.isValid() ? m_storedId : QVariant(-1);
    return m_combo->currentData();
}

PanelFieldBinding PanelMaterialList::Binding(std::function<const MGTreeItemBase*()> manager)
{
    return PanelField::Custom(
        m_combo, PreKeys::Material::MatId,
        [this, manager = std::move(manager)](const QVariant& value) { Fill(manager ? manager() : nullptr, value); },
        [this] { return Value(); });
}
