// Strict, bounded reading of the task layout: one cursor with a sticky failure, counts checked
// against the bytes left before anything is allocated.
#include "CTaskStreamReader.h"

#include "CStreamCursor.h"
#include "TaskLoadMessages.h"
#include "VOREXSolverFunctions.h"

#include <stdexcept>

namespace DiskDDASolver
{
namespace
{

// The stream cursor with the loader's texts: a count the bytes left cannot hold is reported as
// such, any other failure as damaged data at its byte.
class CStrictReader : public CStreamCursor
{
public:
    using CStreamCursor::CStreamCursor;

    // A failure of the loader's own, with its whole text; the first failure is kept.
    void Fail(std::string error)
    {
        if (Failed())
            return;
        CStreamCursor::Fail("", error);
        m_error = std::move(error);
    }

    std::string Error() const
    {
        switch (Failure())
        {
        case EFailure::None: return {};
        case EFailure::Refused: return m_error;
        case EFailure::NegativeCount:
        case EFailure::CountBeyondData:
            return TaskLoadMessages::BadCount(FailurePlace(), FailureValue(), FailurePosition());
        default: return TaskLoadMessages::Damaged(FailurePlace(), FailurePosition());
        }
    }

private:
    std::string m_error;
};

void ReadDisk(CStrictReader& in, CTaskDisk& disk)
{
    VisitFields(in, disk);
    in.Records(disk.DiskDiskContacts, RecordBytes::kDiskDiskContact);
    in.Records(disk.DiskFixedLineContacts, RecordBytes::kDiskFixedLineContact);
    in.Records(disk.DiskMovableLineContacts, RecordBytes::kDiskMovableLineContact);
    in.Records(disk.Bonds, RecordBytes::kBond);
    in.Records(disk.MicroCracks, RecordBytes::kMicroCrack);
}

void ReadTimeHistories(CStrictReader& in, std::vector<CTaskTimeHistory>& histories, const char* list)
{
    histories.assign(static_cast<std::size_t>(in.Count(RecordBytes::kTimeHistory, list)), CTaskTimeHistory{});
    for (std::size_t i = 0; i < histories.size(); ++i)
    {
        CTaskTimeHistory& h = histories[i];
        in.SetRecord(list, static_cast<std::int64_t>(i));
        h.DiskIds.resize(static_cast<std::size_t>(in.Count(RecordBytes::kInt)));
        for (int& id : h.DiskIds)
            in.Int(id);
        in.Double(h.DirectionX);
        in.Double(h.DirectionY);
        const auto points = static_cast<std::size_t>(in.Count(2 * RecordBytes::kDouble));
        h.Times.resize(points);
        h.Values.resize(points);
        for (std::size_t k = 0; k < points; ++k)
        {
            in.Double(h.Times[k]);
            in.Double(h.Values[k]);
        }
        if (in.Failed())
            return;
    }
    in.ClearRecord();
}

void ReadSettings(CStrictReader& in, CTaskSettings& s)
{
    in.SetSection("计算设置");
    VisitFields(in, s);
    in.SetSection(nullptr);
}

// The writer name before the version number; a task names the solver or no program at all.
bool HasSolverPrefix(const std::string& text, const std::string& solverVersion)
{
    const auto v = text.rfind('V');
    if (v == std::string::npos || text.find_first_not_of(' ') >= v)
        return true;
    const auto sv = solverVersion.rfind('V');
    return v == sv && text.compare(0, v, solverVersion, 0, sv) == 0;
}

} // namespace

std::string VersionNumber(const std::string& versionText)
{
    const auto v = versionText.rfind('V');
    return v == std::string::npos ? versionText : versionText.substr(v + 1);
}

std::string ReadTaskStream(CDataStream& stream, ETaskLayout layout, const std::string& solverVersion, CTaskModel& model)
{
    std::string writerVersion;
    stream.ReadString(writerVersion); // a missing text stays empty and mismatches below
    if (VersionNumber(writerVersion) != VersionNumber(solverVersion))
        return TaskLoadMessages::kVersionMismatch;
    if (!HasSolverPrefix(writerVersion, solverVersion))
        return TaskLoadMessages::kNotATask;

    CStrictReader in(stream);
    in.String(model.PreVersion);
    // The pre-processor writes the output-name set always; older writers left it out when empty.
    if (!in.Failed() && stream.Position() < stream.Size() &&
        static_cast<unsigned char>(stream.Data()[stream.Position()]) == CDataStream::SET &&
        !stream.Read(model.OutputQuantitySet))
        in.Fail(TaskLoadMessages::Damaged("输出量名称", stream.Position()));

    model.TaskDisks.assign(static_cast<std::size_t>(in.Count(RecordBytes::kDisk, "颗粒")), CTaskDisk{});
    for (std::size_t i = 0; i < model.TaskDisks.size(); ++i)
    {
        if (in.Failed())
            break;
        in.SetRecord("颗粒", static_cast<std::int64_t>(i));
        ReadDisk(in, model.TaskDisks[i]);
        if (i % 4096 == 4095)
            VOREXInterface::SetTaskLoadProgress(
                kTaskLoadReadEnd + static_cast<int>((kTaskLoadDisksEnd - kTaskLoadReadEnd) * static_cast<double>(i + 1) /
                                                    static_cast<double>(model.TaskDisks.size())));
    }
    VOREXInterface::SetTaskLoadProgress(kTaskLoadDisksEnd);
    in.ClearRecord();
    in.Records(model.TaskFixedLines, RecordBytes::kFixedLine, "固定线");
    in.Records(model.TaskMovableLines, RecordBytes::kMovableLine, "可动线");
    if (layout == ETaskLayout::SolverTask)
        in.Records(model.TaskBolts, RecordBytes::kBolt, "锚杆");
    in.Records(model.TaskOldBolts, RecordBytes::kOldBolt, "原有锚杆");
    in.Double(model.CPLIT);
    ReadTimeHistories(in, model.TimeDependentLoads, "随时间变化的荷载");
    ReadTimeHistories(in, model.TimeDependentVelocities, "随时间变化的速度");
    ReadSettings(in, model.Settings);
    if (in.Failed())
        return in.Error();

    const std::uint64_t customAt = stream.Position();
    try
    {
        model.CustomData = stream.ReadCustom();
    }
    catch (const std::runtime_error& error)
    {
        return TaskLoadMessages::BadNestedBlock(error.what(), customAt);
    }
    return TaskLoadMessages::kSuccess;
}

} // namespace DiskDDASolver
