// The outputs of a disk DDA run: process file, view layers, task update and final model file.
#include "CRunOutputs.h"

#include "CDiskCalculation.h"
#include "CModelFileWriter.h"
#include "CTimeStepSequence.h"
#include "HostKernelTransfers.h"
#include "LineContactOutput.h"

#include <stdexcept>

namespace DiskDDASolver
{

// Turns the state of a time-step sequence into the process file, the view layers, the updated task
// and the model file. The step outputs go through Source, which refreshes the shared line-contact
// records and remembers the task for a later SerializeAutosaveModel. SetProcessFile starts a run
// with a new writer and forgets the task and bolt segments of the run before.
CRunOutputs::CRunOutputs(CViewDataExporter& view, ObserverList observers, std::string version)
    : m_view(view), m_observers(std::move(observers)), m_version(std::move(version))
{
}

void CRunOutputs::SetProcessFile(const std::filesystem::path& path)
{
    m_processFile = path;
    m_writer = std::make_unique<CCalculationProcessFileWriter>();
    m_task = nullptr;
    m_boltSegments.clear();
    m_segmentsFromRun = false;
    m_writerFailureReported = false;
}

CProcessOutputSource CRunOutputs::Source(CTimeStepSequence& s)
{
    // Only the address is kept, so the task must outlive any later SerializeAutosaveModel call.
    m_task = &s.Task();
    GatherLineContactOutput(s.Arrays, s.LineContacts(), m_records.FixedLineContacts, m_records.MovableLineContacts);
    return MakeProcessOutputSource(s.Task(), s.Arrays, s.StepCount(), s.CurrentTime(), m_records);
}

void CRunOutputs::ReportWriterFailure(CTimeStepSequence& s)
{
    // The flag limits a writer that stays failed to one message, though this runs after each
    // frame.
    if (m_writerFailureReported || !m_writer || !m_writer->Failed())
        return;
    m_writerFailureReported = true;
    s.SendText(kCalculationErrorKey, m_writer->Error());
}

void CRunOutputs::WriteProcessFileHeader(CTimeStepSequence& s)
{
    // Without an earlier SetProcessFile the writer is made here, before Source sets the task that
    // SetProcessFile clears.
    if (!m_writer)
        SetProcessFile(m_processFile);
    m_writer->WriteHeader(m_processFile, Source(s));
    ReportWriterFailure(s);
}

void CRunOutputs::WriteProcessFrame(CTimeStepSequence& s)
{
    if (!m_writer)
        return;
    m_writer->WriteFrame(Source(s));
    ReportWriterFailure(s);
}

void CRunOutputs::FinishProcessFile(CTimeStepSequence& s, bool keep)
{
    if (!m_writer || m_writer->Finish(keep))
        return;
    // Clearing the flag lets a failed finish send its own message even if a frame failure was
    // already reported.
    m_writerFailureReported = false;
    ReportWriterFailure(s);
}

void CRunOutputs::ExportViewData(CTimeStepSequence& s, bool resultsFetched)
{
    // An empty function takes the place of the device fetch when the host arrays are already
    // current.
    const std::function<void()> fetch = [&s] { FetchViewResultsFromDevice(s.Kernel, s.Arrays); };
    const std::vector<VOREXInterface::CVOREXObserverBase*>& observers = m_observers();
    m_view.ExportViewData(Source(s), resultsFetched ? std::function<void()>() : fetch,
                          CViewDataExporter::Observers(observers.data(), observers.size()));
}

void CRunOutputs::UpdateTaskModelFromResults(CTimeStepSequence& s)
{
    const CProcessOutputSource source = Source(s);
    std::string error;
    if (!DiskDDASolver::UpdateTaskModelFromResults(source, m_records.Constraints(), s.Task(), error))
        throw std::runtime_error(error);
    // Stored only after the update succeeded; a throw leaves the earlier segments in use.
    m_boltSegments = ModelFileBoltSegments(source.Bolts);
    m_segmentsFromRun = true;
}

bool CRunOutputs::SerializeAutosaveModel(CDataStream& stream)
{
    if (!m_task)
        return false;
    // Until a run has cut the bolts into segments, the carried-over segments are the only ones.
    WriteTaskModel(*m_task, ETaskLayout::ModelFile, m_version,
                   m_segmentsFromRun ? m_boltSegments : m_task->TaskOldBolts, stream);
    return true;
}

} // namespace DiskDDASolver
