// MGDiskDDASolverTreeItem: a conventional DDA solver item and its task export.
#include "MGDiskDDASolverTreeItem.h"
#include "SaveFileNames.h"

#include "PreKeys.h"
#include "SolverItemCommon.h"

#include "DDASolverItemMap.h"

#include "CPreModel.h"
#include "IPrompt.h"
#include "MGLineGroupManagerTreeItem.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "QtFilePath.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>

#include <memory>

// Keeps one solver run as a tree item: the property map holds what the user edits, and the
// settings member is what the model exports. Each constructor fills the map first, from defaults,
// a saved map or given settings, with redrawing held back by a building flag while the outline is
// computed. An export runs the map checks, which fill the settings, then the model's own check,
// then asks for a file and hands the settings to the model. The project widget links the item to
// the model, the view and the prompts, and it may be null.
MGDiskDDASolverTreeItem::MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    m_building = true;
    SetProperties(NewDDASolverMap(m_settings));
    UpdateCalculationAreaOutline();
    m_building = false;
    InitItem(parent, name);
}

MGDiskDDASolverTreeItem::MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name,
                                                 const QVariantMap& savedMap)
    : MGTreeItemBase(parent)
{
    // Set before the map changes so that UpdateCalculationAreaOutline only computes and does not
    // redraw; the one redraw comes at the end of this constructor.
    m_building = true;
    SetProperties(savedMap);
    InitItem(parent, name);
    // The outline stored in the saved map is replaced by one computed from its corner texts, so
    // the two cannot disagree.
    UpdateCalculationAreaOutline();
    m_building = false;
    {
        QTreeWidget* tree = treeWidget();
        // Setting the check state makes the tree emit itemChanged. Blocking it keeps the restore
        // from being taken for a click by the user. QSignalBlocker accepts a null tree.
        const QSignalBlocker blocker(tree);
        setCheckState(0, GetProperties().value(PreKeys::Geo::GeoShow).toBool() ? Qt::Checked : Qt::Unchecked);
    }
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

MGDiskDDASolverTreeItem::MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name,
                                                 const CPreDiskDDASolverSettings& settings)
    : MGTreeItemBase(parent), m_settings(settings)
{
    m_building = true;
    // Reads the member and not the parameter; the initializer list has already copied the
    // settings, so the item does not depend on the caller's object.
    SetProperties(DDASolverMapFromSettings(m_settings));
    UpdateCalculationAreaOutline();
    m_building = false;
    InitItem(parent, name);
}

// The menu made in InitItem belongs to this item and is released here.
MGDiskDDASolverTreeItem::~MGDiskDDASolverTreeItem() { delete m_menu; }

void MGDiskDDASolverTreeItem::InitItem(MGTreeItemBase* parent, const QString& name)
{
    // The menu action captures this, so the menu must not outlive the item; the destructor sees to
    // that.
    m_menu = InitSolverItem(this, parent, name, [this] { ExportSolverTask(); });
}

void MGDiskDDASolverTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGDiskDDASolverTreeItem::UpdateCalculationAreaOutline()
{
    // The outline is computed in full before insert changes the map it is read from. Incomplete
    // corners store an empty list, which clears an earlier outline.
    GetProperties().insert(PreKeys::Solver::VertData, QVariant::fromValue(CalculationAreaOutline(GetProperties())));
    if (m_building)
        return;
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

// The group lists come from the tree's own nodes, whose item texts and ids the panels show.
QStringList MGDiskDDASolverTreeItem::GetDiskGroupList() const
{
    // Each link from project to root to disk node may be null, and any gap gives an empty list and
    // not an error. The two line group lists follow the same pattern.
    MGProjectWidget* project = GetProjectWidget();
    MGModelTreeItem* root = project != nullptr ? project->GetRootItem() : nullptr;
    MGDiskSetTopTreeItem* disks = root != nullptr ? root->GetDiskSetTop() : nullptr;
    return disks != nullptr ? disks->GetDiskGroupList() : QStringList{};
}

QStringList MGDiskDDASolverTreeItem::GetFixedLineGroups() const
{
    MGProjectWidget* project = GetProjectWidget();
    MGModelTreeItem* root = project != nullptr ? project->GetRootItem() : nullptr;
    MGLineGroupManagerTreeItem* lines = root != nullptr ? root->GetFixedLineManager() : nullptr;
    return lines != nullptr ? lines->GetGroupList() : QStringList{};
}

QStringList MGDiskDDASolverTreeItem::GetMovableLineGroups() const
{
    MGProjectWidget* project = GetProjectWidget();
    MGModelTreeItem* root = project != nullptr ? project->GetRootItem() : nullptr;
    MGLineGroupManagerTreeItem* lines = root != nullptr ? root->GetMovableLineManager() : nullptr;
    return lines != nullptr ? lines->GetGroupList() : QStringList{};
}

bool MGDiskDDASolverTreeItem::CheckBeforeExport()
{
    MGProjectWidget* project = GetProjectWidget();
    // Without a project there is neither a model to check nor a prompt to show a failure in, so
    // the answer is a silent false.
    if (project == nullptr)
        return false;
    CPreModel& model = *project->GetModel();
    const CPreDiskStore& disks = model.GetDiskStore();
    // Passing m_settings lets the check fill it as a side effect, but only on success; after a
    // failure it still holds the values of an earlier pass.
    const std::optional<CSolverItemFailure> failure =
        CheckDDASolverMap(GetProperties(), disks.GetDiskCount(), disks.GetBoundingBox(), m_settings);
    if (failure)
    {
        if (failure->warning)
            project->Prompt().Warning(failure->title.toStdString(), failure->text.toStdString());
        else
            project->Prompt().Critical(failure->title.toStdString(), failure->text.toStdString());
        return false;
    }
    // Runs after the settings were written, so GetSettings may show new values even when this
    // answers false.
    return model.CheckModel();
}

void MGDiskDDASolverTreeItem::ExportSolverTask()
{
    if (!CheckBeforeExport())
        return;
    MGProjectWidget* project = GetProjectWidget();
    const std::string chosen = AskSaveFileName(project->Prompt(),
        tr("导出文件").toStdString(), QDir::currentPath().toStdString(), tr("Sol2 文档(*.Sol2)").toStdString());
    // An empty name means that no file was chosen; the export ends without a message.
    if (chosen.empty())
        return;
    const QFileInfo target(WithTaskSuffix(QString::fromStdString(chosen), QStringLiteral(".Sol2")));
    // The path travels inside the settings, so it has to be set before the model is asked to
    // export. It is made absolute first, and the success message names that same path.
    m_settings.SetTaskFilePath(ToFileSystemPath(target.absoluteFilePath()));
    if (!project->GetModel()->ExportSolverTask(m_settings))
    {
        project->Prompt().Critical(tr("错误").toStdString(), tr("求解文件生成失败！").toStdString());
        return;
    }
    const QString done = tr("已成功导出求解文件至") + target.absoluteFilePath();
    // An export writes a file and changes nothing in the project.
    emit project->SendMessage(done);
    project->Prompt().Information(tr("导出成功").toStdString(), done.toStdString());
}
