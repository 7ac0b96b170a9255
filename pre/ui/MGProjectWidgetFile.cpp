// MGProjectWidget: opening and saving the project file, and importing model files.
//
// Opening reads and checks the whole file before anything changes: for a project the model part
// on a scratch model, every item map and the settings decoded into plain data
// (ProjectFileContent), and only then are the tree emptied and the live model loaded from the
// same bytes; a model file is read once, on a thread of its own while a progress bar moves, into
// a model of its own that then becomes the live model's content; only that read can be cancelled.
// The rest of an open and a whole save run behind a box that cannot be closed, and no other file
// command starts meanwhile. Saving builds every byte first
// and then, on a thread of its own behind a progress bar, writes them to a temporary file, syncs
// it to the disk and renames it over the old one, so a failed save keeps the old file and the mark.
#include "MGProjectWidget.h"
#include "SaveFileNames.h"

#include "CAtomicFileWriter.h"
#include "CDataStream.h"
#include "CPreModel.h"
#include "CPreModelFileContent.h"
#include "FileBytes.h"
#include "IPreView.h"
#include "IPrompt.h"
#include "PreKeys.h"
#include "ProgressJob.h"
#include "projectfile/ProjectFileContent.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"
#include "QtFilePath.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{
std::string Std(const QString& text) { return text.toStdString(); }

QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

std::vector<CProjectItemRecord> ChildRecords(const MGTreeItemBase* node)
{
    std::vector<CProjectItemRecord> records;
    if (node == nullptr)
        return records;
    for (int i = 0; i < node->childCount(); ++i)
        if (const auto* child = dynamic_cast<const MGTreeItemBase*>(node->child(i)))
            records.push_back({child->text(0), child->GetProperties()});
    return records;
}

// The progress box of a load, a busy bar without steps (0 to 0) or a bar over `steps`; it closes
// however the load ends. Only a read into a model apart can be cancelled (`cancelText`); the rest
// of a load cannot, and its box has no button and no close box.
class CBusyDialog : public CProgressScope
{
public:
    CBusyDialog(IPrompt& prompt, std::int64_t steps, const std::string& cancelText = std::string())
        : CProgressScope(prompt, Std(QObject::tr("正在加载文件，请稍候...")), cancelText, 0, steps)
    {
        QApplication::processEvents();
    }
};

// Marks a file command's work as running for as long as it lives.
class CFileWorkMark
{
public:
    explicit CFileWorkMark(bool& running) : m_running(running) { m_running = true; }
    ~CFileWorkMark() { m_running = false; }
    CFileWorkMark(const CFileWorkMark&) = delete;
    CFileWorkMark& operator=(const CFileWorkMark&) = delete;

private:
    bool& m_running;
};

// The steps of the progress bars over a model-file read and a project write. A model file's read
// (off the GUI thread) takes the bar to kReadShare; the tree and the view, rebuilt store by store
// on the GUI thread, take it on to kReadSteps, the window drawing again after each store.
constexpr std::int64_t kReadSteps = 1000;
constexpr std::int64_t kReadShare = 600;
constexpr std::int64_t kWriteSteps = 1000;

std::int64_t StepsDone(const CPreReadProgress& progress)
{
    const std::int64_t total = progress.total.load(std::memory_order_relaxed);
    const std::int64_t done = progress.done.load(std::memory_order_relaxed);
    return total <= 0 ? 0 : std::min(kReadShare, done * kReadShare / total);
}

// Runs `work` on a thread of its own while the GUI thread goes on drawing the window behind the
// modal progress bar already begun, which `steps` moves. `work` must not throw.
void RunOffGuiThread(IPrompt& prompt, const std::function<std::int64_t()>& steps, const std::function<void()>& work)
{
    WaitForJob(
        prompt, [&work](const std::atomic<bool>&) { work(); }, steps);
}

// Reads a model file whole into a model of its own (ReadModelFileApart) off the GUI thread,
// behind the progress box already begun, which may be cancelled. Null on a failure, with the
// reason in error, and on a cancel, with `cancelled` set: the read model is then thrown away.
std::unique_ptr<CPreModelFileRead> ReadModelFileOffGuiThread(IPrompt& prompt, const QString& path, std::string& error,
                                                             bool& cancelled)
{
    CPreReadProgress progress;
    std::unique_ptr<CPreModelFileRead> read;
    const auto steps = [&progress] { return StepsDone(progress); };
    cancelled = !WaitForJob(
        prompt,
        [&](const std::atomic<bool>& cancel) {
            progress.cancelled = &cancel;
            try
            {
                std::vector<char> bytes;
                if (ReadFileBytes(ToFileSystemPath(path), bytes, error))
                    // The refusal's first line names the file; the reason does not name it again.
                    read = ReadModelFileApart(bytes.data(), bytes.size(), std::string(), error, &progress);
            }
            catch (const std::exception& failure) // no memory for the file or its model
            {
                read.reset();
                error = ExceptionText(failure);
            }
        },
        steps);
    if (cancelled)
    {
        // A large model goes off the GUI thread too.
        RunOffGuiThread(prompt, steps, [&read] { read.reset(); });
        error.clear();
        return nullptr;
    }
    prompt.SetProgress(StepsDone(progress));
    return read;
}

// Writes the bytes to a temporary file beside the target in pieces, counting them in `written`,
// then syncs the file to the disk and renames it over the target (CAtomicFileWriter). False, with
// the reason in error, when any of it fails; the target is then untouched.
bool WriteInPieces(const QString& path, const CDataStream& bytes, std::atomic<std::uint64_t>& written,
                   std::string& error)
{
    constexpr std::size_t kPiece = std::size_t(8) << 20;
    CAtomicFileWriter out;
    if (out.Open(ToFileSystemPath(path)))
        for (std::size_t at = 0; at < bytes.Size() && !out.Failed(); at += kPiece)
        {
            const std::size_t n = std::min(kPiece, bytes.Size() - at);
            if (out.Write(bytes.Data() + at, n))
                written.store(at + n, std::memory_order_relaxed);
        }
    if (out.Failed() || !out.Commit())
    {
        error = out.Error();
        return false;
    }
    return true;
}

} // namespace

// Lends the project widget and the view a way to run work off the GUI thread behind the progress
// box of a load, at the bar's `shown` step, for as long as it lives.
class MGProjectWidget::CLoadRunnerScope
{
public:
    CLoadRunnerScope(MGProjectWidget& project, IPreView* view, IPrompt& prompt, const std::int64_t& shown)
        : m_project(project), m_view(view)
    {
        const auto offGuiThread = [&prompt, &shown](const std::function<void()>& work) {
            RunOffGuiThread(
                prompt, [&shown] { return shown; }, work);
        };
        m_project.m_loadOffGuiThread = offGuiThread;
        if (m_view != nullptr)
            m_view->SetLoadRunner(offGuiThread, [&prompt, &shown] { prompt.SetProgress(shown); });
    }
    ~CLoadRunnerScope()
    {
        m_project.m_loadOffGuiThread = nullptr;
        if (m_view != nullptr)
            m_view->SetLoadRunner(nullptr, nullptr);
    }
    CLoadRunnerScope(const CLoadRunnerScope&) = delete;
    CLoadRunnerScope& operator=(const CLoadRunnerScope&) = delete;

private:
    MGProjectWidget& m_project;
    IPreView* m_view;
};

namespace
{
enum class EFileKind
{
    Project,
    ModelFile,
    Other,
};

EFileKind KindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vx2d"))
        return EFileKind::Project;
    if (suffix == QLatin1String("vxf2"))
        return EFileKind::ModelFile;
    return EFileKind::Other;
}
} // namespace

void MGProjectWidget::RunLoadWork(const std::function<void()>& work)
{
    if (m_loadOffGuiThread)
        m_loadOffGuiThread(work);
    else
        work();
}

void MGProjectWidget::SelectRootAfterLoad()
{
    m_currentItem = nullptr;
    HandleItemClicked(m_rootItem);
}

void MGProjectWidget::AdoptOpenedModelFile(IPrompt& prompt, std::unique_ptr<CPreModelFileRead>& modelFile)
{
    // The stores' largest groups are computed on a worker, their drawings built there and sent to
    // the GPU in pieces, the window drawing meanwhile behind the box.
    std::int64_t shown = kReadShare;
    const CLoadRunnerScope runner(*this, m_view, prompt, shown);
    AdoptModelFile(*m_model, *modelFile, [&prompt, &shown](std::size_t done, std::size_t total) {
        shown = kReadShare +
                (kReadSteps - kReadShare) * static_cast<std::int64_t>(done) / static_cast<std::int64_t>(total);
        prompt.SetProgress(shown);
    });
    // The old content left with the model read; it goes off the GUI thread too.
    RunOffGuiThread(
        prompt, [] { return kReadSteps; }, [&modelFile] { modelFile.reset(); });
}

void MGProjectWidget::TakeOpenedProject(const CProjectWrapper& wrapper, const QString& path)
{
    for (const CProjectItemRecord& record : wrapper.geometryItems)
        MGGeoManagerTreeItem::CreateGeoItem(m_rootItem->GetGeoManager(), record.text, record.map);
    for (const CProjectItemRecord& record : wrapper.solverItems)
        m_rootItem->GetSolverManager()->CreateSolverItem(m_rootItem->GetSolverManager(), record.text, record.map);
    m_rootItem->GetProperties() = wrapper.settings;
    m_projectPath = path;
    m_rootItem->SetModelFilePath(path);
    m_modified = false;
    m_rootItem->SetModifiedMark(false);
    emit OpenFileChanged(path);
}

void MGProjectWidget::ForgetProjectPath()
{
    m_projectPath.clear();
    m_rootItem->SetModelFilePath(QString());
    MarkModified();
    emit OpenFileChanged(QString());
}

bool MGProjectWidget::OpenProject()
{
    if (m_fileWorkRunning)
        return false;
    IPrompt& prompt = Prompt();
    // Unsaved work is offered for saving first; a failed or cancelled save stops the open.
    if (m_modified && prompt.Question(Std(tr("提示")), Std(tr("数据未保存,是否保存文件"))) && !SaveProject())
        return false;
    const std::string chosen =
        prompt.GetOpenFileName(Std(tr("打开项目文件")), std::string(),
                               Std(tr("模型文件 (*.VX2D *.VXF2);;VX2D模型文件(*.VX2D);;VXF2模型 (*.VXF2)")));
    if (chosen.empty())
        return false;
    const QString path = QFileInfo(QString::fromStdString(chosen)).absoluteFilePath();
    const auto refuse = [&prompt, &path](const std::string& reason) {
        std::string text = Std(tr("无法打开文件:") + path);
        if (!reason.empty())
            text += "\n" + reason;
        prompt.Critical(Std(tr("错误")), text);
        return false;
    };
    const EFileKind kind = KindOf(path);
    if (kind == EFileKind::Other)
        return refuse(Std(tr("只能打开 .VX2D 项目文件或 .VXF2 模型文件")));

    const CFileWorkMark working(m_fileWorkRunning);
    std::vector<char> bytes;
    std::string error;
    // Everything is checked before the open project is touched.
    CProjectWrapper wrapper;
    std::size_t modelPartEnd = 0;
    std::unique_ptr<CPreModelFileRead> modelFile;
    if (kind == EFileKind::ModelFile)
    {
        // The read into a model apart can stop cleanly: its box has a cancel button, and a
        // cancel leaves everything as it was.
        bool cancelled = false;
        {
            CBusyDialog reading(prompt, kReadSteps, Std(tr("取消")));
            modelFile = ReadModelFileOffGuiThread(prompt, path, error, cancelled);
        }
        if (cancelled)
            return false;
        if (modelFile == nullptr)
            return refuse(error);
    }
    // From here on the work cannot stop halfway.
    CBusyDialog busy(prompt, kind == EFileKind::ModelFile ? kReadSteps : 0);
    bool staged = true;
    if (kind == EFileKind::Project)
        staged = ReadFileBytes(ToFileSystemPath(path), bytes, error) &&
                 StageProjectFile(bytes.data(), bytes.size(), wrapper, modelPartEnd, error);
    else
        prompt.SetProgress(kReadShare); // the read took the bar this far; the rebuild goes on from here
    if (!staged)
    {
        busy.End();
        return refuse(error);
    }

    // The view is emptied with the tree: the items' drawings go with them, including any an item
    // left behind, so the view shows what the opened file draws and nothing else.
    m_rootItem->ResetModel();
    if (m_view != nullptr)
        m_view->ClearRenderObjects();
    // A project's solver items come from its own records, not from an earlier model file's settings.
    if (kind == EFileKind::Project)
        m_model->SetSolverSettingsList({});
    SelectRootAfterLoad();
    emit ClearMessage();
    bool loaded = true;
    if (kind == EFileKind::Project)
    {
        CDataStream stream;
        stream.Assign(bytes.data(), modelPartEnd);
        loaded = m_model->Load(stream);
    }
    else
    {
        AdoptOpenedModelFile(prompt, modelFile);
    }
    if (!loaded)
    {
        // The file read whole a moment ago; only a lack of memory gets here. The project is no
        // longer what the path names.
        ForgetProjectPath();
        busy.End();
        return refuse(std::string());
    }
    if (kind == EFileKind::Project)
        TakeOpenedProject(wrapper, path);
    else
    {
        ForgetProjectPath(); // an imported model starts an untitled project: saving must not overwrite the last one
        emit OpenFileChanged(path);
    }
    SelectRootAfterLoad();
    emit SendMessage(tr("已成功从:") + path + tr("导入数据"));
    if (m_view != nullptr)
        m_view->FitView();
    busy.End();
    prompt.Information(Std(tr("提示")), Std(tr("导入成功！")));
    return true;
}

bool MGProjectWidget::SaveProject()
{
    if (m_fileWorkRunning)
        return false;
    if (m_projectPath.isEmpty())
        return SaveProjectAs();
    return WriteProjectFile(m_projectPath);
}

bool MGProjectWidget::SaveProjectAs()
{
    if (m_fileWorkRunning)
        return false;
    const std::string chosen =
        AskSaveFileName(Prompt(), Std(tr("保存项目文件")), std::string(), Std(tr("VX2D模型文件(*.VX2D)")));
    if (chosen.empty())
        return false;
    QString path = QString::fromStdString(chosen);
    if (QFileInfo(path).suffix().compare(QLatin1String("VX2D"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".VX2D");
    return WriteProjectFile(QFileInfo(path).absoluteFilePath());
}

bool MGProjectWidget::WriteProjectFile(const QString& path)
{
    if (m_fileWorkRunning)
        return false;
    const CFileWorkMark working(m_fileWorkRunning);
    // Every byte is built first; the tree and the marks change only after the write.
    const std::uint64_t changesBefore = m_changeCount;
    CProjectWrapper wrapper;
    wrapper.geometryItems = ChildRecords(m_rootItem->GetGeoManager());
    wrapper.solverItems = ChildRecords(m_rootItem->GetSolverManager());
    wrapper.settings = m_rootItem->GetProperties();
    const QString now = NowText();
    wrapper.settings.insert(PreKeys::Model::ModelSaveTime, now);
    if (path != m_projectPath || wrapper.settings.value(PreKeys::Model::ModelCreatTime).toString().isEmpty())
        wrapper.settings.insert(PreKeys::Model::ModelCreatTime, now);
    wrapper.settings.insert(PreKeys::Model::ModelFilePath, path);

    IPrompt& prompt = Prompt();
    // A write cannot be cancelled: its box has no button and no close box.
    CProgressScope bar(prompt, Std(tr("正在保存文件，请稍候...")), std::string(), 0, kWriteSteps);
    QApplication::processEvents();
    std::string error;
    {
        CDataStream stream;
        try
        {
            m_model->Save(stream);
            WriteProjectWrapper(stream, wrapper);
        }
        catch (const std::exception& failure) // a project beyond the stream's 2 GiB, or no memory
        {
            error = ExceptionText(failure);
        }
        // Writing and syncing a large file takes seconds: the window goes on meanwhile.
        std::atomic<std::uint64_t> written{0};
        const auto steps = [&written, &stream] {
            return static_cast<std::int64_t>(written.load(std::memory_order_relaxed) * kWriteSteps /
                                             std::max<std::size_t>(stream.Size(), 1));
        };
        if (error.empty())
        {
            RunOffGuiThread(prompt, steps, [&] { WriteInPieces(path, stream, written, error); });
            prompt.SetProgress(steps());
        }
    }
    bar.End();
    if (!error.empty())
    {
        prompt.Critical(Std(tr("错误")), Std(tr("无法保存文件:") + path) + "\n" + error);
        return false;
    }
    // Only what the save itself set goes into the settings: anything changed meanwhile stays, and
    // then the project stays marked as modified.
    QVariantMap& settings = m_rootItem->GetProperties();
    for (const char* key : {PreKeys::Model::ModelSaveTime, PreKeys::Model::ModelCreatTime})
        settings.insert(QString::fromLatin1(key), wrapper.settings.value(QString::fromLatin1(key)));
    m_rootItem->SetModelFilePath(path);
    m_projectPath = path;
    emit OpenFileChanged(path);
    const bool changedMeanwhile = m_changeCount != changesBefore;
    m_modified = changedMeanwhile;
    m_rootItem->SetModifiedMark(changedMeanwhile);
    emit SendMessage(tr("已保存至:") + path);
    prompt.Information(Std(tr("提示")), Std(tr("保存成功！")));
    if (m_currentItem == m_rootItem)
        SelectRootAfterLoad();
    return true;
}
