// The model-file writer: one pass over the records through the shared field tables.
#include "CModelFileWriter.h"

#include "CStreamCursor.h"
#include "TaskFileWalk.h"

namespace DiskDDASolver
{
namespace
{

using CRecordWriter = CStreamRecordWriter;

// Serves both the load and the velocity histories. Each history is stored as its counted disk ids,
// the two direction components, and its counted points as alternating time and value.
void WriteTimeHistories(CRecordWriter& out, CDataStream& stream, const std::vector<CTaskTimeHistory>& histories)
{
    out.Count(histories.size());
    for (const CTaskTimeHistory& h : histories)
    {
        out.Count(h.DiskIds.size());
        for (int id : h.DiskIds)
            stream.WriteInt32(id);
        stream.WriteDouble(h.DirectionX);
        stream.WriteDouble(h.DirectionY);
        // Times and Values may differ in length, so the surplus of the longer one is dropped. With
        // 5 times and 3 values the count is 3 and three pairs follow; taking either size alone
        // could index past the end of the other vector.
        const std::size_t points = std::min(h.Times.size(), h.Values.size());
        out.Count(points);
        for (std::size_t k = 0; k < points; ++k)
        {
            stream.WriteDouble(h.Times[k]);
            stream.WriteDouble(h.Values[k]);
        }
    }
}

// The body's sections from the model, in the walk's order.
class CBodyWriter
{
public:
    // Keeps references, so the model, the segments and the stream must outlive the walk. The
    // temporary made in WriteTaskModel lives until its WalkTaskBody call has returned.
    CBodyWriter(const CTaskModel& model, const std::vector<CTaskOldBolt>& boltSegments, CDataStream& stream)
        : m_model(model), m_boltSegments(boltSegments), m_stream(stream), m_out(stream)
    {
    }

    void operator()(TaskSection::Quantities) { m_stream << m_model.OutputQuantitySet; }
    void operator()(TaskSection::Disks)
    {
        m_out.Count(m_model.TaskDisks.size());
        for (const CTaskDisk& disk : m_model.TaskDisks)
        {
            // The disk's own fields come first, then its lists in the order WalkDiskLists visits
            // them.
            VisitFields(m_out, disk);
            WalkDiskLists([&](auto list) { m_out.Records(list.Of(disk)); });
        }
    }
    void operator()(TaskSection::FixedLines) { m_out.Records(m_model.TaskFixedLines); }
    void operator()(TaskSection::MovableLines) { m_out.Records(m_model.TaskMovableLines); }
    void operator()(TaskSection::Bolts) { m_out.Records(m_model.TaskBolts); }
    // These segments come from the caller, not from the model.
    void operator()(TaskSection::OldBolts) { m_out.Records(m_boltSegments); }
    void operator()(TaskSection::Cplit) { m_stream.WriteDouble(m_model.CPLIT); }
    void operator()(TaskSection::TimeDependentLoads)
    {
        WriteTimeHistories(m_out, m_stream, m_model.TimeDependentLoads);
    }
    void operator()(TaskSection::TimeDependentVelocities)
    {
        WriteTimeHistories(m_out, m_stream, m_model.TimeDependentVelocities);
    }
    void operator()(TaskSection::Settings) { VisitFields(m_out, m_model.Settings); }
    void operator()(TaskSection::Custom) { m_stream << m_model.CustomData; }

private:
    const CTaskModel& m_model;
    const std::vector<CTaskOldBolt>& m_boltSegments;
    CDataStream& m_stream;
    CRecordWriter m_out;
};

} // namespace

void WriteTaskModel(const CTaskModel& model, ETaskLayout layout, const std::string& solverVersion,
                    const std::vector<CTaskOldBolt>& boltSegments, CDataStream& stream)
{
    // Both version texts lie ahead of the walked body, so they must be written before WalkTaskBody
    // starts.
    stream.WriteString(solverVersion);
    stream.WriteString(model.PreVersion);
    WalkTaskBody(CBodyWriter(model, boltSegments, stream), layout == ETaskLayout::SolverTask);
}

} // namespace DiskDDASolver
