// SolverPanelBase: write-on-edit settings and the modified mark of the solver panels.
#include "SolverPanelBase.h"

#include "MGProjectWidget.h"
#include "NamedWidget.h"
#include "tree/MGTreeItemBase.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

// Shared base of the solver panels, which keeps the item's property map and the shown fields in
// step. Loading fills the fields with writes held back by m_loading, then replaces stored numbers
// that differ from their spin boxes. After that, edits reach the map through WriteKey or the
// frame's write-on-edit, and both paths mark the project modified.
PanelFrameSettings SolverPanelBase::SolverSettings(bool keepViewState)
{
    PanelFrameSettings settings;
    settings.editable = false;
    settings.writeOnEdit = true;
    settings.styleSheet = PanelParts::StyleSheet::SolverMaterialWithScrollArea;
    settings.strongFocus = true;
    settings.marking = PanelFrameSettings::Marking::MarkedFields;
    settings.keepViewState = keepViewState;
    return settings;
}

SolverPanelBase::SolverPanelBase(bool keepViewState, QWidget* parent)
    : MGPropertyPanelFrame(SolverSettings(keepViewState), parent)
{
}

void SolverPanelBase::SetTreeItem(MGTreeItemBase* item)
{
    // Change signals raised while the base class fills the fields must not count as user edits;
    // WriteKey and MarkProjectModified return early while this is set.
    m_loading = true;
    MGPropertyPanelFrame::SetTreeItem(item);
    m_loading = false;
    if (item == nullptr)
        return;
    // A stored spin-box value outside the box's range is shown clamped and stored as shown.
    QVariantMap& map = item->GetProperties();
    for (const PanelFieldBinding& row : Bindings())
    {
        if (!map.contains(row.key))
            continue;
        // With a minimum of 1, a stored 0 is shown as 1 and becomes 1 in the map. The direct
        // insert bypasses WriteKey, so this correction alone does not mark the project modified.
        if (auto* spin = qobject_cast<QSpinBox*>(row.widget); spin && map.value(row.key).toDouble() != spin->value())
            map.insert(row.key, spin->value());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(row.widget);
                 real && map.value(row.key).toDouble() != real->value())
            map.insert(row.key, real->value());
    }
}

void SolverPanelBase::WriteKey(const QString& key, const QVariant& value)
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr || m_loading)
        return;
    item->GetProperties().insert(key, value);
    MarkProjectModified();
}

void SolverPanelBase::MarkProjectModified()
{
    if (MGTreeItemBase* item = GetTreeItem(); item != nullptr && !m_loading)
        if (MGProjectWidget* project = item->GetProjectWidget())
            project->MarkModified();
}

void SolverPanelBase::RowWrittenOnEdit(const PanelFieldBinding&) { MarkProjectModified(); }

QLabel* SolverPanelBase::Label(QWidget* parent, const char* name, const QString& text)
{
    return NewNamed<QLabel>(name, text, parent);
}

void DisableSectionExcept(QWidget* section, QWidget* kept)
{
    if (section == nullptr)
        return;
    // Disabling direct children is enough, since Qt disables their descendants too. For the same
    // reason kept must itself be a direct child: enabling a deeper widget has no effect under a
    // disabled parent.
    for (QWidget* child : section->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(false);
    if (kept != nullptr)
        kept->setEnabled(true);
}
