// CModelData: whole-run exports of bolts, lines, other values and the selected disks.
//
// Each history writes, for every frame of the open file, what its current-frame twin writes
// with that frame loaded, by calling the same writer. The walk loads the frames with LoadFrame
// (no frame mutex, no signals, no repacking) into a file committed through QSaveFile, and
// loads the frame on screen again at the end whatever happened; with a prompt it runs on a
// worker thread behind the prompt's bar, and the GUI thread gives the messages once the bar is
// gone. A frame that cannot be loaded ends the walk: the frames before it stay in the file and
// a warning names the frame, so no frame is ever written with the values of the one before.
#include "CModelData.h"

#include "CurrentFrameExports.h"
#include "DiskFileWriters.h"
#include "FileBytes.h"
#include "HistoryWalk.h"
#include "LineForces.h"
#include "ProgressJob.h"
#include "QtFilePath.h"

#include <QDataStream>
#include <QScopeGuard>
#include <QSaveFile>
#include <QString>

#include <atomic>
#include <exception>
#include <utility>

namespace
{
bool Put(QIODevice& out, const std::string& text)
{
    return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

bool PutFixedLine(QIODevice& out, double value) { return Put(out, FormatFixed(value, 15) + "\n"); }

const char* const kHistoryProgressLabel = "正在导出全程数据，请稍候...";

// Disk-history choices of the whole-run disk-data dialog below the quantities (its choice 2 reads
// "以.Sphere文件格式").
enum DiskHistoryWriter
{
    DiskText = 0,
    Disk2 = 1,
    Sphere = 2,
    DiskGText = 3,
    DiskG2 = 4,
    DiskF2 = 5,
};

bool PutInt32(QIODevice& out, qint64 value)
{
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    s << static_cast<qint32>(value);
    return s.status() == QDataStream::Ok;
}
} // namespace

// The file is opened here, before any box; the frames are walked behind a bar without a button
// that follows them, on a thread of its own, while the window goes on drawing. Only the walk
// touches the model meanwhile: the box takes all input, and a frame the replay asks for waits
// until the walk's messages are over.
bool CModelData::WriteHistoryFile(const std::string& path, const HistoryWalk& walk)
{
    QSaveFile file(ToQtFileName(path));
    if (!file.open(QIODevice::WriteOnly))
    {
        ShowMessage(false, "文件无法打开！");
        return false;
    }
    const qint64 shown = m_lCurrentFrame;
    const qint64 frames = m_FileReader.GetFrameCount();
    std::atomic<qint64> framesDone{0};
    HistoryWalkOutcome outcome;
    const auto work = [&] {
        try
        {
            bool ok = !walk.Head || walk.Head(file);
            for (qint64 f = 0; ok && f < frames; ++f)
            {
                if (!LoadFrame(f))
                {
                    outcome.damaged = f;
                    outcome.damage = m_strFrameError;
                    break;
                }
                ok = walk.Frame(file, f);
                framesDone.store(f + 1, std::memory_order_relaxed);
            }
            if (ok && outcome.damaged >= 0 && walk.Stopped)
                ok = walk.Stopped(file, outcome.damaged);
            // The buffered bytes must reach the file before the commit: a failing flush is a failed write.
            outcome.written = ok && file.flush() && file.error() == QFileDevice::NoError && file.commit();
            if (!outcome.written)
                outcome.writeFailure = file.errorString();
        }
        catch (const std::exception& failure)
        {
            outcome.written = false;
            outcome.failure = ExceptionText(failure);
        }
        if (!outcome.written)
            file.cancelWriting();
        try
        {
            outcome.back = frames < 1 || LoadFrame(shown);
            if (!outcome.back)
                outcome.backError = m_strFrameError;
        }
        catch (const std::exception& failure)
        {
            outcome.back = false;
            outcome.backError = ExceptionText(failure);
        }
    };
    qint64 asked = -1;
    {
        // The model is the walk's until the walk and its messages are over: a frame the replay
        // asks for meanwhile waits, with the frame on show named to the replay, and is shown after
        // the messages. The guard gives the model back however the walk ends, a throw included.
        m_walking = true;
        m_walkShownFrame = shown;
        m_frameAskedDuringWalk = -1;
        const auto giveBack = qScopeGuard([this] { m_walking = false; });
        if (m_pPrompt == nullptr)
            work();
        else
        {
            const CProgressScope bar(m_pPrompt, kHistoryProgressLabel, std::string(), 0, frames);
            WaitForJob(
                *m_pPrompt, [&work](const std::atomic<bool>&) { work(); },
                [&framesDone] { return framesDone.load(std::memory_order_relaxed); });
            m_pPrompt->SetProgress(framesDone.load());
        }
        ShowWalkOutcome(path, outcome);
        asked = std::exchange(m_frameAskedDuringWalk, -1);
    }
    if (asked >= 0)
        PlayDesignatedFrame(static_cast<int>(asked));
    return outcome.written && outcome.damaged < 0;
}

void CModelData::ShowWalkOutcome(const std::string& path, const HistoryWalkOutcome& outcome)
{
    if (!outcome.written)
    {
        QString text = QString::fromUtf8("文件写入失败：%1").arg(QString::fromStdString(path));
        const QString reason = outcome.failure.empty() ? outcome.writeFailure : QString::fromStdString(outcome.failure);
        if (!reason.isEmpty())
            text += QChar('\n') + reason;
        ShowMessage(true, text.toStdString());
        return;
    }
    if (outcome.damaged >= 0)
        ShowMessage(true, "第 " + std::to_string(outcome.damaged) +
                              " 帧无法读取，导出在此帧前结束，此前各帧的数据已写入文件：" + path + "\n" +
                              outcome.damage);
    if (!outcome.back)
        ShowMessage(true, "无法重新读取当前帧数据。\n" + outcome.backError);
}

// The guards of the table of history exports, in order; true when the export may go on.
bool CModelData::CheckHistoryGuards(ExportKind kind, int dataType)
{
    switch (kind)
    {
    case ExportKind::Bolts: return Require(Requirement::SelectedBolts);
    case ExportKind::CuttingLines:
    case ExportKind::FixedLines:
    case ExportKind::MovableLines: return CheckLineForceGuards(kind);
    case ExportKind::OtherData:
        if (!Require(Requirement::DiskData))
            return false;
        if (dataType == 6)
        {
            // The bolt data file describes the bolts of one frame and has no whole-run form.
            ShowMessage(false, "锚杆数据只能按当前帧导出，请使用“导出当前数据”。");
            return false;
        }
        return true;
    default:
        if (!Require(Requirement::SelectedDisks))
            return false;
        if (dataType == DiskF2)
        {
            const qint64 frames = m_FileReader.GetFrameCount(), perFrame = CountDiskF2Blocks(Values());
            if (!DiskF2HistoryFits(frames, perFrame))
            {
                ShowMessage(true,
                            "数据量过大：" + std::to_string(frames) + " 帧 × " + std::to_string(perFrame) +
                                " 个圆盘超出.DiskF2文件的圆盘数据块上限2147483647，请减少选中的圆盘，未导出文件。");
                return false;
            }
        }
        return true;
    }
}

bool CModelData::ExportSelectedBoltHistoryData(int dataType, const std::string& path)
{
    if (!CheckHistoryGuards(ExportKind::Bolts, dataType) || dataType < 0 || dataType > 7)
        return false;
    // The natural lengths come from frame 0, the walk's first frame, and are kept.
    std::vector<double> naturalLengths;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64 f) {
        if (f == 0 && IsBoltElongationQuantity(dataType))
            for (int i : m_Selection.SelectedBolts)
                naturalLengths.push_back(i >= 0 && i < CountOf(m_Header.Bolts) ? BoltNaturalLength(m_Header.Bolts[i])
                                                                               : 0.0);
        return WriteBoltQuantity(out, Values(), dataType, naturalLengths);
    };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportCuttingLineHistoryForceData(int dataType, const std::string& path)
{
    if (!CheckHistoryGuards(ExportKind::CuttingLines, dataType))
        return false;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64) {
        return PutFixedLine(out, CuttingLineForceValue(Values(), ComputeCuttingLineForce(Values()), dataType));
    };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportFixedLineHistoryForceData(int dataType, const std::string& path)
{
    if (!CheckHistoryGuards(ExportKind::FixedLines, dataType))
        return false;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64) {
        return PutFixedLine(out, LineForceValue(ComputeFixedLineForce(Values()), dataType));
    };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportMovableLineHistoryForceData(int dataType, const std::string& path)
{
    if (!CheckHistoryGuards(ExportKind::MovableLines, dataType))
        return false;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64) {
        return PutFixedLine(out, LineForceValue(ComputeMovableLineForce(Values()), dataType));
    };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportOtherHistoryData(int dataType, const std::string& path)
{
    if (!CheckHistoryGuards(ExportKind::OtherData, dataType) || dataType < 0 || dataType > 5)
        return false;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64) { return WriteOtherValue(out, Values(), dataType) && Put(out, "\n"); };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportSelectedDiskHistoryData(int dataType, const std::string& path)
{
    if (dataType < 0 || dataType > 41 || !CheckHistoryGuards(ExportKind::Disks, dataType))
        return false;
    HistoryWalk walk;
    switch (dataType)
    {
    case DiskText:
        walk.Head = [](QIODevice& out) {
            return Put(out, "#圆盘数据文件格式：(x,y),r，其中x、y代表圆心坐标，r代表圆盘半径\n");
        };
        walk.Frame = [this](QIODevice& out, qint64) { return WriteDiskHistoryLines(out, Values()); };
        break;
    case Disk2: walk.Frame = [this](QIODevice& out, qint64) { return WriteDisk2Stream(out, Values()); }; break;
    case Sphere:
        walk.Head = [](QIODevice& out) {
            return Put(out, "#球颗粒数据文件格式：(x,y,z),r，其中x、y、z代表球心坐标，r代表圆盘半径\n");
        };
        walk.Frame = [this](QIODevice& out, qint64) { return WriteSphereLines(out, Values()); };
        break;
    case DiskGText:
        walk.Head = [](QIODevice& out) { return WriteDiskGHeader(out); };
        walk.Frame = [this](QIODevice& out, qint64) { return WriteDiskGLines(out, Values()); };
        break;
    case DiskG2: walk.Frame = [this](QIODevice& out, qint64) { return WriteDiskG2Stream(out, Values()); }; break;
    case DiskF2: {
        // The guard has checked that frames × blocks fits an int32, so every shifted position does.
        const qint64 perFrame = CountDiskF2Blocks(Values());
        walk.Head = [this, perFrame](QIODevice& out) { return PutInt32(out, m_FileReader.GetFrameCount() * perFrame); };
        walk.Frame = [this, perFrame](QIODevice& out, qint64 f) {
            return WriteDiskF2Blocks(out, Values(), static_cast<qint32>(f * perFrame));
        };
        // The count names the blocks written when a damaged frame ended the walk.
        walk.Stopped = [perFrame](QIODevice& out, qint64 written) {
            const qint64 end = out.pos();
            return out.seek(0) && PutInt32(out, written * perFrame) && out.seek(end);
        };
        break;
    }
    default:
        walk.Frame = [this, dataType](QIODevice& out, qint64) {
            return WriteDiskQuantity(out, Values(), dataType);
        };
        break;
    }
    return WriteHistoryFile(path, walk);
}
