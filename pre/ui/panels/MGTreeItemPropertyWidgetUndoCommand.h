// MGTreeItemPropertyWidgetUndoCommand: one saved step of an item's property map, on the item's
// own undo stack.
//
// The command holds the map before and after the save. Undo and redo restore through the panel
// that shows the item (each new panel re-points the item's commands at itself). The panel is
// held weakly: when no panel is alive, undo and redo restore through the item itself (the map is
// put back, applied and logged the same way), so a stack driven from elsewhere never reaches a
// deleted panel. The first redo, run by QUndoStack::push, does nothing: the save has already
// applied the new map.
#pragma once

#include <QPointer>
#include <QUndoCommand>
#include <QVariantMap>

class MGTreeItemBase;
class MGTreeItemPropertyWidget;

class MGTreeItemPropertyWidgetUndoCommand : public QUndoCommand
{
public:
    // `item` owns the stack the command goes on, so it outlives the command.
    MGTreeItemPropertyWidgetUndoCommand(const QVariantMap& oldMap, const QVariantMap& newMap,
                                        MGTreeItemPropertyWidget* panel, MGTreeItemBase* item);
    ~MGTreeItemPropertyWidgetUndoCommand() override;

    void undo() override;
    void redo() override;

    void SetPanel(MGTreeItemPropertyWidget* panel) { m_panel = panel; }
    MGTreeItemPropertyWidget* GetPanel() const { return m_panel.data(); }
    const QVariantMap& OldMap() const { return m_oldMap; }
    const QVariantMap& NewMap() const { return m_newMap; }

    // Points every command of this kind on the stack at the panel; other commands are left alone.
    static void RepointStack(MGTreeItemBase* item, MGTreeItemPropertyWidget* panel);
    // The restore used when no panel is alive: replaces the map (keeping the keys in
    // `keptKeys` as they stand), applies it and logs the undo or redo line.
    static void RestoreThroughItem(MGTreeItemBase* item, const QVariantMap& map, bool isUndo,
                                   const QStringList& keptKeys = {});

private:
    void Restore(const QVariantMap& map, bool isUndo);

    QVariantMap m_oldMap;
    QVariantMap m_newMap;
    QPointer<MGTreeItemPropertyWidget> m_panel;
    MGTreeItemBase* m_item = nullptr;
    bool m_skipFirstRedo = true;
};
