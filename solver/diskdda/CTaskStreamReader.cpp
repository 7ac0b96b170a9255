// Strict, bounded reading of the task layout: one cursor with a sticky failure, counts checked
// against the bytes left before anything is allocated.
#include "CTaskStreamReader.h"

#include "CStreamCursor.h"
#include "TaskFileWalk.h"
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
    WalkDiskLists([&](auto list) { in.Records(list.Of(disk), list.MinBytes); });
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

// The body's sections into the model, in the walk's order. The first failure is kept; the
// sections after it read nothing. Result() is the loader's text for what was read.
class CBodyReader
{
public:
    CBodyReader(CDataStream& stream, CTaskModel& model) : m_stream(stream), m_in(stream), m_model(model) {}

    CStrictReader& Cursor() { return m_in; }
    const std::string& Result() const { return m_result; }

    // The pre-processor writes the output-name set always; older writers left it out when empty.
    void operator()(TaskSection::Quantities)
    {
        if (!m_in.Failed() && m_stream.Position() < m_stream.Size() &&
            static_cast<unsigned char>(m_stream.Data()[m_stream.Position()]) == CDataStream::SET &&
            !m_stream.Read(m_model.OutputQuantitySet))
            m_in.Fail(TaskLoadMessages::Damaged("输出量名称", m_stream.Position()));
    }
    void operator()(TaskSection::Disks)
    {
        std::vector<CTaskDisk>& disks = m_model.TaskDisks;
        disks.assign(static_cast<std::size_t>(m_in.Count(RecordBytes::kDisk, "颗粒")), CTaskDisk{});
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            if (m_in.Failed())
                break;
            m_in.SetRecord("颗粒", static_cast<std::int64_t>(i));
            ReadDisk(m_in, disks[i]);
            if (i % 4096 == 4095)
                VOREXInterface::SetTaskLoadProgress(
                    kTaskLoadReadEnd +
                    static_cast<int>((kTaskLoadDisksEnd - kTaskLoadReadEnd) * static_cast<double>(i + 1) /
                                     static_cast<double>(disks.size())));
        }
        VOREXInterface::SetTaskLoadProgress(kTaskLoadDisksEnd);
        m_in.ClearRecord();
    }
    void operator()(TaskSection::FixedLines)
    {
        m_in.Records(m_model.TaskFixedLines, RecordBytes::kFixedLine, "固定线");
    }
    void operator()(TaskSection::MovableLines)
    {
        m_in.Records(m_model.TaskMovableLines, RecordBytes::kMovableLine, "可动线");
    }
    void operator()(TaskSection::Bolts) { m_in.Records(m_model.TaskBolts, RecordBytes::kBolt, "锚杆"); }
    void operator()(TaskSection::OldBolts) { m_in.Records(m_model.TaskOldBolts, RecordBytes::kOldBolt, "原有锚杆"); }
    void operator()(TaskSection::Cplit)
    {
        m_in.SetSection("计算设置");
        m_in.Take(m_model.CPLIT, "恒定荷载增加时间");
        m_in.SetSection(nullptr);
    }
    void operator()(TaskSection::TimeDependentLoads)
    {
        ReadTimeHistories(m_in, m_model.TimeDependentLoads, "随时间变化的荷载");
    }
    void operator()(TaskSection::TimeDependentVelocities)
    {
        ReadTimeHistories(m_in, m_model.TimeDependentVelocities, "随时间变化的速度");
    }
    void operator()(TaskSection::Settings) { ReadSettings(m_in, m_model.Settings); }
    void operator()(TaskSection::Custom)
    {
        if (m_in.Failed())
        {
            m_result = m_in.Error();
            return;
        }
        const std::uint64_t customAt = m_stream.Position();
        try
        {
            m_model.CustomData = m_stream.ReadCustom();
            m_result = TaskLoadMessages::kSuccess;
        }
        catch (const std::runtime_error& error)
        {
            m_result = TaskLoadMessages::BadNestedBlock(error.what(), customAt);
        }
    }

private:
    CDataStream& m_stream;
    CStrictReader m_in;
    CTaskModel& m_model;
    std::string m_result;
};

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

    CBodyReader body(stream, model);
    body.Cursor().String(model.PreVersion);
    WalkTaskBody(body, layout == ETaskLayout::SolverTask);
    return body.Result();
}

} // namespace DiskDDASolver
