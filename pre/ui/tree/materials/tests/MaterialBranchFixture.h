// The fixture and helpers of the materials branch tests: a project widget with a scripted prompt
// and dialog runner, a recording view and a property dock; every kind as a table row.
#pragma once

#include "PreShellTestDriver.h"

#include "CDataStream.h"
#include "CPreModel.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGMaterialTreeItem.h"
#include "MGProjectWidget.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGMaterialTopTreeItem.h"


#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using Records = std::vector<std::pair<int, std::string>>;

// Every kind as the user meets it, with an independent look at its store.
struct KindCase
{
    EMaterialKind kind;
    const char* createAction;
    const char* managerText;
    const char* managerType;
    const char* itemType;
    const char* base;
    Records (*records)(CPreModel& model);
};

inline const KindCase kKinds[] = {
    {EMaterialKind::Disk, "创建颗粒材料", "颗粒材料分组", "圆盘材料分组", "圆盘材料", "颗粒材料",
     [](CPreModel& m) { return m.GetDiskMaterialStore().ListMaterials(); }},
    {EMaterialKind::Line, "创建线材料", "线材料分组", "线材料分组", "线材料", "线材料",
     [](CPreModel& m) { return m.GetLineMaterialStore().ListMaterials(); }},
    {EMaterialKind::Bond, "创建粘结材料", "粘结材料分组", "粘结材料分组", "粘结材料", "粘结材料",
     [](CPreModel& m) { return m.GetBondMaterialStore().ListMaterials(); }},
    {EMaterialKind::Bolt, "创建杆单元材料", "杆单元材料分组", "锚杆材料分组", "锚杆材料", "杆单元材料",
     [](CPreModel& m) { return m.GetBoltMaterialStore().ListMaterials(); }},
    {EMaterialKind::LBM, "创建LBM流体材料", "LBM材料分组", "LBM材料分组", "LBM材料", "LBM材料",
     [](CPreModel& m) { return m.GetBoltMaterialStore().ListMaterials(); }},
};

// A recording view that also remembers whether each drawable was last shown or hidden.
class CShowRecordingView : public CRecordingView
{
public:
    void UpdateRenderObject(QVariantMap& properties) override
    {
        CRecordingView::UpdateRenderObject(properties);
        shown[properties.value(QStringLiteral("RenderId")).toInt()] =
            properties.value(QStringLiteral("GeoShow")).toBool();
    }
    std::map<int, bool> shown;
};

// Opens the node's context menu and chooses the entry of that text from inside the menu's exec,
// as a click would.
inline void Choose(MGTreeItemBase* node, const QString& text) { ChooseInContextMenu(*node, text); }

// The entries of the node's context menu ("|" for a separator), read while it is open.
inline QStringList MenuTexts(MGTreeItemBase* node) { return ContextMenuTexts(*node); }

inline QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

inline QStringList Names(const Records& records)
{
    QStringList names;
    for (const auto& record : records)
        names << QString::fromStdString(record.second);
    return names;
}

class MaterialBranchTest : public ::testing::Test
{
protected:
    MaterialBranchTest()
    {
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        QObject::connect(&project, &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
        top = project.GetRootItem()->GetMaterialTop();
    }
    ~MaterialBranchTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CPreModel& Model() { return *project.GetModel(); }
    void Trigger(const char* text)
    {
        QAction* action = project.GetActionMap().value(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
    }
    MGMaterialManagerTreeItem* Manager(EMaterialKind kind)
    {
        switch (kind)
        {
        case EMaterialKind::Disk: return top->GetDiskMaterialManager();
        case EMaterialKind::Line: return top->GetLineMaterialManager();
        case EMaterialKind::Bond: return top->GetBondMaterialManager();
        case EMaterialKind::Bolt: return top->GetBoltMaterialManager();
        case EMaterialKind::LBM: return top->GetLBMManagers().value(0);
        }
        return nullptr;
    }
    MGMaterialTreeItem* Create(const KindCase& kind)
    {
        Trigger(kind.createAction);
        MGMaterialManagerTreeItem* manager = Manager(kind.kind);
        return manager != nullptr && manager->childCount() > 0
                   ? dynamic_cast<MGMaterialTreeItem*>(manager->child(manager->childCount() - 1))
                   : nullptr;
    }
    // Loads a project's model part written from another model.
    bool LoadFrom(const CPreModel& source)
    {
        CDataStream stream;
        source.Save(stream);
        stream.SetPosition(0);
        return Model().Load(stream);
    }

    QApplication& app = PreShellApp(); // before any widget member
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    CShowRecordingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    MGProjectWidget project;
    QStringList log;
    MGMaterialTopTreeItem* top = nullptr;
};
