// MGDiskEnlargeSolverTreeItem: a particle-enlargement solver item, its disk generation and its
// ".RUD2" export.
#include "MGDiskEnlargeSolverTreeItem.h"
#include "SaveFileNames.h"

#include "PreKeys.h"
#include "SolverItemCommon.h"

#include "EnlargeSolverItemMap.h"

#include "CPreEnlargeTaskExport.h"
#include "IPrompt.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "ProgressJob.h"
#include "QtFilePath.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>

#include <random>

// Generates the initial disks of an enlargement run and writes them to a ".RUD2" file, with the
// property map as the only state between the two steps. Generation works on a copy of the settings
// in a cancellable job and puts its result into the map afterwards. The export checks the map,
// turns it into a task record and reports refused data and file errors separately. Disks must have
// been generated before an export, since the check refuses a count of 0.
MGDiskEnlargeSolverTreeItem::MGDiskEnlargeSolverTreeItem(MGTreeItemBase* parent, const QString& name)
    : MGTreeItemBase(parent)
{
    SetProperties(NewEnlargeSolverMap());
    InitItem(parent, name);
}

MGDiskEnlargeSolverTreeItem::MGDiskEnlargeSolverTreeItem(MGTreeItemBase* parent, const QString& name,
                                                         const QVariantMap& savedMap)
    : MGTreeItemBase(parent)
{
    // Disks saved with the map are restored as they are; nothing is generated again here.
    SetProperties(savedMap);
    InitItem(parent, name);
    {
        // Keeps the tree from announcing the restored check mark as a change. The block ends
        // before the view is updated below.
        const QSignalBlocker blocker(treeWidget());
        setCheckState(0, GetProperties().value(PreKeys::Geo::GeoShow).toBool() ? Qt::Checked : Qt::Unchecked);
    }
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

MGDiskEnlargeSolverTreeItem::~MGDiskEnlargeSolverTreeItem() { delete m_menu; }

void MGDiskEnlargeSolverTreeItem::InitItem(MGTreeItemBase* parent, const QString& name)
{
    // The captured this stays valid because the destructor deletes the menu together with the
    // item.
    m_menu = InitSolverItem(this, parent, name, [this] { ExportRUD2File(); });
}

void MGDiskEnlargeSolverTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

MGGeoManagerTreeItem* MGDiskEnlargeSolverTreeItem::GetGeoManager() const
{
    // Climbs two levels, from this item to its manager and on to the model root. The cast gives
    // null when the grandparent is another kind of node, and the caller then gets null.
    MGTreeItemBase* manager = GetParentNode();
    auto* root = manager != nullptr ? dynamic_cast<MGModelTreeItem*>(manager->GetParentNode()) : nullptr;
    return root != nullptr ? root->GetGeoManager() : nullptr;
}

EnlargeMapGenerationOutcome MGDiskEnlargeSolverTreeItem::GenerateDisks(std::optional<std::uint32_t> seed)
{
    MGProjectWidget* project = GetProjectWidget();
    // The worker reads only this copy of the settings; the map is written back here, on the GUI
    // thread, and only when the generation was not cancelled.
    const CEnlargeGenerationSettings settings = ReadEnlargeGenerationSettings(GetProperties());
    // A given seed makes a run repeatable as far as the engine seed goes; random_device is only
    // asked when none was passed.
    const std::uint32_t engineSeed = seed ? *seed : std::random_device{}();
    CEnlargeGenerationResult result;
    // Without a project there is no prompt to show progress in, so the generation runs directly on
    // the calling thread, cannot be cancelled and reports errors only through the returned
    // outcome.
    if (project == nullptr)
        return ApplyEnlargeGenerationResult(GetProperties(), GenerateEnlargementDisks(settings, engineSeed));
    // The job captures result, settings and engineSeed by reference, so it must have ended when
    // this call returns; result is read right after it.
    const bool finished = RunJobWithProgress(project->Prompt(), tr("正在生成初始颗粒，请稍候...").toStdString(),
                                             tr("取消").toStdString(), [&](const std::atomic<bool>& cancelled) {
                                                 result = GenerateEnlargementDisks(settings, engineSeed, &cancelled);
                                             });
    // Covers both a job reported as unfinished and a generation that saw the flag and stopped by
    // itself. The map is not touched, so earlier disks stay in place.
    if (!finished || result.status == EnlargeGenerationStatus::Cancelled)
    {
        emit project->SendMessage(tr("已取消生成初始颗粒"));
        // A fresh outcome is returned so that the caller sees the cancelled status even when the
        // result does not carry it.
        EnlargeMapGenerationOutcome cancelled;
        cancelled.status = EnlargeGenerationStatus::Cancelled;
        return cancelled;
    }
    EnlargeMapGenerationOutcome outcome = ApplyEnlargeGenerationResult(GetProperties(), result);
    // A refusal wrote nothing; a region without disks wrote its empty lists, which the view shows.
    if (outcome.status != EnlargeGenerationStatus::Refused)
        project->UpdateItemInView(this);
    // Shown after the view was updated, so the box appears over the current state. A region
    // without disks is reported here too, although its empty lists were written.
    if (outcome.status != EnlargeGenerationStatus::Generated)
        project->Prompt().Critical(tr("错误").toStdString(), outcome.error.toStdString());
    return outcome;
}

void MGDiskEnlargeSolverTreeItem::ClearDisks()
{
    // A reference, so the inserts below change the item itself. Disk list, count and view data are
    // cleared together; a count left behind would let the export check pass without disks.
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Solver::Disk, QVariant::fromValue(QList<double>{}));
    map.insert(PreKeys::Solver::DiskNum, 0);
    map.insert(PreKeys::Solver::VertData, QVariant::fromValue(QList<float>{}));
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

bool MGDiskEnlargeSolverTreeItem::CheckBeforeExport()
{
    const std::optional<CSolverItemFailure> failure = CheckEnlargeSolverMap(GetProperties());
    if (!failure)
        return true;
    // Without a project the failure cannot be shown, but the answer is still false.
    if (MGProjectWidget* project = GetProjectWidget())
        project->Prompt().Critical(failure->title.toStdString(), failure->text.toStdString());
    return false;
}

void MGDiskEnlargeSolverTreeItem::ExportRUD2File()
{
    MGProjectWidget* project = GetProjectWidget();
    // The project is tested first, so the checks and their message box only run when there is a
    // project to export from.
    if (project == nullptr || !CheckBeforeExport())
        return;
    IPrompt& prompt = project->Prompt();
    const std::string chosen = AskSaveFileName(prompt, tr("导出文件").toStdString(), QDir::currentPath().toStdString(),
                                                      tr("RUD2文本 (*.RUD2)").toStdString());
    if (chosen.empty())
        return;
    // The suffix is settled before the path is made absolute, so the file written and the path in
    // the success message are the same.
    const QFileInfo target(WithTaskSuffix(QString::fromStdString(chosen), QStringLiteral(".RUD2")));

    // Built before the file is touched; the writer and the log below use this record and not the
    // map.
    const CPreEnlargeTask task = EnlargeTaskFromMap(GetProperties());
    CPreEnlargeTaskBytes built;
    std::string error;
    // Two separate channels come back: built.error for data that was refused and error for trouble
    // with the file itself.
    const bool written = WriteEnlargeTaskFile(ToFileSystemPath(target.absoluteFilePath()), task, built, error);
    // Tested before written, so that refused data is shown with its own text and not as a file
    // that could not be opened.
    if (!built.error.empty())
    {
        prompt.Critical(tr("错误").toStdString(), built.error);
        return;
    }
    qDebug() << task.PolygonArea << built.bounds[0] << built.bounds[1] << built.bounds[2] << built.bounds[3]
             << task.DiskREnlarge << task.TimeStep << task.ConvergenceValue << task.SolveError << task.SavePostFileType;
    // Dropped segments do not stop the export; the user gets a message with their number, and the
    // write result is judged afterwards.
    if (built.droppedSegments > 0)
    {
        const QString note = tr("导出时略去了%1条长度过短的线段").arg(built.droppedSegments);
        qDebug().noquote() << note;
        emit project->SendMessage(note);
    }
    if (!written)
    {
        qWarning().noquote() << "写入输出流失败" << QString::fromStdString(error);
        // The translated headline is followed by the writer's own text on a new line, so the cause
        // stays visible to the user.
        prompt.Critical(tr("错误").toStdString(), tr("无法打开文件进行写入！").toStdString() + "\n" + error);
        return;
    }
    prompt.Information(tr("导出成功").toStdString(),
                       (tr("已成功导出求解文件至") + target.absoluteFilePath()).toStdString());
}
