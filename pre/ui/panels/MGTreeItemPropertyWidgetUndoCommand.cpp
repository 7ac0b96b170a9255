// MGTreeItemPropertyWidgetUndoCommand: a saved step, restored through the live panel or the item.
#include "MGTreeItemPropertyWidgetUndoCommand.h"

#include "MGProjectWidget.h"
#include "MGTreeItemPropertyWidget.h"
#include "tree/MGTreeItemBase.h"

#include <QStringList>

// Moves an item's property map between the states before and after one save. Undo and redo both
// end in Restore, which hands the map to the panel while one lives and otherwise writes it into
// the item directly. The code that pushes a command must already have applied the new map, since
// the redo run by the push is swallowed.
MGTreeItemPropertyWidgetUndoCommand::MGTreeItemPropertyWidgetUndoCommand(const QVariantMap& oldMap,
                                                                         const QVariantMap& newMap,
                                                                         MGTreeItemPropertyWidget* panel,
                                                                         MGTreeItemBase* item,
                                                                         const QStringList& keptKeys)
    : m_oldMap(oldMap), m_newMap(newMap), m_panel(panel), m_item(item), m_keptKeys(keptKeys)
{
}

MGTreeItemPropertyWidgetUndoCommand::~MGTreeItemPropertyWidgetUndoCommand() = default;

void MGTreeItemPropertyWidgetUndoCommand::undo() { Restore(m_oldMap, true); }

void MGTreeItemPropertyWidgetUndoCommand::redo()
{
    if (m_skipFirstRedo)
    {
        // Cleared once and never set again: push skips, undo restores the old map, and the next
        // redo restores the new one.
        m_skipFirstRedo = false;
        return;
    }
    Restore(m_newMap, false);
}

void MGTreeItemPropertyWidgetUndoCommand::Restore(const QVariantMap& map, bool isUndo)
{
    // Tested on each call, because the weak pointer turns null when the panel is destroyed. The
    // kept keys go only to the item path; the panel receives the bare map.
    if (m_panel)
        m_panel->RestoreData(map, isUndo);
    else
        RestoreThroughItem(m_item, map, isUndo, m_keptKeys);
}

void MGTreeItemPropertyWidgetUndoCommand::RepointStack(MGTreeItemBase* item, MGTreeItemPropertyWidget* panel)
{
    if (item == nullptr)
        return;
    QUndoStack& stack = item->GetUndoStack();
    // Runs over the whole stack, including undone commands above the current index, so a later
    // redo reaches the new panel too.
    for (int i = 0; i < stack.count(); ++i)
        // The stack may hold other kinds of command; only ours are re-pointed.
        if (auto* command =
                dynamic_cast<MGTreeItemPropertyWidgetUndoCommand*>(const_cast<QUndoCommand*>(stack.command(i))))
            command->SetPanel(panel);
}

void MGTreeItemPropertyWidgetUndoCommand::RestoreThroughItem(MGTreeItemBase* item, const QVariantMap& map, bool isUndo,
                                                             const QStringList& keptKeys)
{
    if (item == nullptr)
        return;
    QVariantMap restored = map;
    const QVariantMap& current = item->GetProperties();
    for (const QString& key : keptKeys)
    {
        // The live map decides: a kept key holding false now stays false whatever the snapshot
        // says, and one absent now is removed even if the snapshot has it. This must finish before
        // the assignment below overwrites the live values.
        auto it = current.constFind(key);
        if (it != current.constEnd())
            restored.insert(key, *it);
        else
            restored.remove(key);
    }
    item->GetProperties() = restored;
    item->ApplyProperties();
    if (MGProjectWidget* project = item->GetProjectWidget())
        project->SendMessageAndMarkModified(
            (isUndo ? QStringLiteral("已恢复到上一个节点数据: ") : QStringLiteral("恢复被撤销的节点数据: ")) +
            QLatin1Char('"') + item->text(0) + QLatin1Char('"'));
}
