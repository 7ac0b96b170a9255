// The model-file writer: one pass over the records through the shared field tables.
#include "CModelFileWriter.h"

#include "CStreamCursor.h"

namespace DiskDDASolver
{
namespace
{

using CRecordWriter = CStreamRecordWriter;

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
        const std::size_t points = std::min(h.Times.size(), h.Values.size());
        out.Count(points);
        for (std::size_t k = 0; k < points; ++k)
        {
            stream.WriteDouble(h.Times[k]);
            stream.WriteDouble(h.Values[k]);
        }
    }
}

} // namespace

void WriteTaskModel(const CTaskModel& model, ETaskLayout layout, const std::string& solverVersion,
                    const std::vector<CTaskOldBolt>& boltSegments, CDataStream& stream)
{
    CRecordWriter out(stream);
    stream.WriteString(solverVersion);
    stream.WriteString(model.PreVersion);
    stream << model.OutputQuantitySet;
    out.Count(model.TaskDisks.size());
    for (const CTaskDisk& disk : model.TaskDisks)
    {
        VisitFields(out, disk);
        out.Records(disk.DiskDiskContacts);
        out.Records(disk.DiskFixedLineContacts);
        out.Records(disk.DiskMovableLineContacts);
        out.Records(disk.Bonds);
        out.Records(disk.MicroCracks);
    }
    out.Records(model.TaskFixedLines);
    out.Records(model.TaskMovableLines);
    if (layout == ETaskLayout::SolverTask)
        out.Records(model.TaskBolts);
    out.Records(boltSegments);
    stream.WriteDouble(model.CPLIT);
    WriteTimeHistories(out, stream, model.TimeDependentLoads);
    WriteTimeHistories(out, stream, model.TimeDependentVelocities);
    VisitFields(out, model.Settings);
    stream << model.CustomData;
}

} // namespace DiskDDASolver
