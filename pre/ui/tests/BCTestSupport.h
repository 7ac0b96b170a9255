// Shared pieces of the boundary-condition tests: the window with its "边界条件" node and store,
// and choosing an entry of a node's context menu from inside the menu's own loop.
#pragma once

#include "PreShellTestDriver.h"

#include "CPreBoundaryConditionStore.h"
#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "tree/MGModelTreeItem.h"
#include "tree/conditions/MGBCTreeItems.h"
#include "tree/top/MGBCTopTreeItem.h"

#include <QMenu>

#include <string>
#include <vector>

class BCWindow
{
public:
    BCWindow()
        : project(*driver.Window().GetProjectWidget()), node(*project.GetRootItem()->GetBCTop()),
          store(project.GetModel()->GetBoundaryConditionStore())
    {
    }

    MGBCTreeItem* Item(int index) const { return dynamic_cast<MGBCTreeItem*>(node.child(index)); }
    QStringList ItemTexts() const
    {
        QStringList texts;
        for (int i = 0; i < node.childCount(); ++i)
            texts << node.child(i)->text(0);
        return texts;
    }
    // The ids of the store's conditions, in ascending order.
    std::vector<int> StoreIds() const { return store.GetAllIds(); }
    // The critical boxes shown so far, as "title|text".
    std::vector<std::string> Criticals()
    {
        std::vector<std::string> boxes;
        for (const CScriptedPrompt::Record& r : driver.Prompt().Messages())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                boxes.push_back(r.title + "|" + r.text);
        return boxes;
    }

    PreShellTestDriver driver;
    MGProjectWidget& project;
    MGBCTopTreeItem& node;
    CPreBoundaryConditionStore& store;
};

// Opens the node's menu and triggers the entry of that text from inside the menu's loop, as a click
// would; returns false when the menu has no such entry or was not shown.
inline bool ChooseInMenu(MGTreeItemBase& item, QMenu& menu, const QString& text)
{
    bool found = false;
    RunInContextMenu(
        item,
        [&menu, &found, &text](QMenu& shown) {
            if (&shown != &menu)
                return;
            for (QAction* action : shown.actions())
                if (action->text() == text)
                {
                    found = true;
                    action->trigger();
                    return;
                }
        },
        QPoint());
    return found;
}

// A menu's entries, "|" for a separator.
inline QStringList MenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}
