// The hooks of a CDiskDDA run: line contacts from the base, outputs here.
#include "CDiskDDAHooks.h"

#include "LineContactOutput.h"

#include "BoltPreparation.h"
#include "BoltSegmentation.h"
#include "StepStages.h"

#include "CDiskCalculation.h"
#include "CModelFileWriter.h"
#include "CTimeStepSequence.h"
#include "ContactOpenClose.h"

#include <stdexcept>

namespace DiskDDASolver
{

// Runs the bolt, disk contact and output stages of a calculation by passing the sequence's arrays
// to free functions, together with work data and records kept here between calls.
// PrepareKernelStages sets up m_contactWork, which the assembly, position update and contact check
// then share. Output goes through Source, which also notes the task that SerializeAutosaveModel
// writes later. A failed preparation, result fetch or task update throws, whereas a process file
// failure only becomes a text row for the observers.
CDiskDDAHooks::CDiskDDAHooks(CViewDataExporter& view, ObserverList observers, std::string version)
    : m_view(view), m_observers(std::move(observers)), m_version(std::move(version))
{
}

// Drops what the previous run left: with m_task null, SerializeAutosaveModel returns false until
// Source has run again, and old bolt segments cannot reach the new model file.
void CDiskDDAHooks::SetProcessFile(const std::filesystem::path& path)
{
    m_processFile = path;
    m_writer = std::make_unique<CCalculationProcessFileWriter>();
    m_task = nullptr;
    m_boltSegments.clear();
    m_segmentsFromRun = false;
    m_writerFailureReported = false;
}

void CDiskDDAHooks::PrepareBolts(CTimeStepSequence& s)
{
    // Degenerate bolts would divide by zero in the segmentation and the tension law.
    const std::string check = CheckTaskBolts(s.Task());
    if (check != "Success")
        throw std::runtime_error(check);
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    if (!DiskDDASolver::PrepareBolts(s.Task(), s.Arrays, s.Kernel))
        throw std::runtime_error("锚杆数据传递失败。");
}

void CDiskDDAHooks::PrepareKernelStages(CKernelArrays& kernel)
{
    if (!JointSideCodesValid(kernel))
        throw std::runtime_error("节理侧编号 1 无法与未定侧 -1 区分，任务不能计算。");
    PrepareContactWork(kernel, m_contactWork);
}

void CDiskDDAHooks::AssembleKernelSystem(CKernelArrays& kernel)
{
    AssembleStepSystem({kernel, &m_contactWork, &m_boltWork});
}

void CDiskDDAHooks::UpdateDiskPositions(CKernelArrays& kernel)
{
    UpdateStepDisks({kernel, &m_contactWork, &m_boltWork});
}

void CDiskDDAHooks::CheckDiskContactStates(CKernelArrays& kernel)
{
    DiskDDASolver::CheckDiskContactStates(kernel, m_contactWork);
}

CProcessOutputSource CDiskDDAHooks::Source(CTimeStepSequence& s)
{
    // Not owned: the sequence's task must outlive any later SerializeAutosaveModel call.
    m_task = &s.Task();
    // Gathered anew on each call, so the records match the current contact state before the source
    // is built from them.
    GatherLineContactOutput(s.Arrays, State(), m_records.FixedLineContacts, m_records.MovableLineContacts);
    return MakeProcessOutputSource(s.Task(), s.Arrays, s.StepCount(), s.CurrentTime(), m_records);
}

void CDiskDDAHooks::ReportWriterFailure(CTimeStepSequence& s)
{
    // Frames keep coming after a failure; the flag keeps them from sending the same row again.
    if (m_writerFailureReported || !m_writer || !m_writer->Failed())
        return;
    m_writerFailureReported = true;
    s.SendText(kCalculationErrorKey, m_writer->Error());
}

void CDiskDDAHooks::WriteCalculationProcessFileHeader(CTimeStepSequence& s)
{
    if (!m_writer)
        SetProcessFile(m_processFile);
    m_writer->WriteHeader(m_processFile, Source(s));
    ReportWriterFailure(s);
}

void CDiskDDAHooks::FetchResultsFromDevice(CTimeStepSequence& s)
{
    if (!DiskDDASolver::FetchResultsFromDevice(s.Kernel, s.Arrays))
        throw std::runtime_error("计算结果读取失败。");
}

void CDiskDDAHooks::WriteCalculationProcessFrame(CTimeStepSequence& s)
{
    if (!m_writer)
        return;
    m_writer->WriteFrame(Source(s));
    ReportWriterFailure(s);
}

void CDiskDDAHooks::FinishCalculationProcessFile(CTimeStepSequence& s, bool keep)
{
    if (!m_writer || m_writer->Finish(keep))
        return;
    // Clearing the flag lets a failure on closing be reported even if an earlier one already was.
    m_writerFailureReported = false;
    ReportWriterFailure(s);
}

void CDiskDDAHooks::ExportViewData(CTimeStepSequence& s, bool resultsFetched)
{
    // Handed over as a callback, not run here; an empty function stands for results already
    // fetched.
    const std::function<void()> fetch = [&s] { FetchViewResultsFromDevice(s.Kernel, s.Arrays); };
    const std::vector<VOREXInterface::CVOREXObserverBase*>& observers = m_observers();
    m_view.ExportViewData(Source(s), resultsFetched ? std::function<void()>() : fetch,
                          CViewDataExporter::Observers(observers.data(), observers.size()));
}

void CDiskDDAHooks::UpdateTaskModelFromResults(CTimeStepSequence& s)
{
    const CProcessOutputSource source = Source(s);
    std::string error;
    if (!DiskDDASolver::UpdateTaskModelFromResults(source, m_records.Constraints(), s.Task(), error))
        throw std::runtime_error(error);
    // Reached only after a successful update; from now on the model file gets these segments
    // instead of TaskOldBolts.
    m_boltSegments = ModelFileBoltSegments(source.Bolts);
    m_segmentsFromRun = true;
}

bool CDiskDDAHooks::SerializeAutosaveModel(CDataStream& stream)
{
    if (!m_task)
        return false;
    // Until a run has cut the bolts into segments, the carried-over segments are the only ones.
    WriteTaskModel(*m_task, ETaskLayout::ModelFile, m_version, m_segmentsFromRun ? m_boltSegments : m_task->TaskOldBolts,
                   stream);
    return true;
}

} // namespace DiskDDASolver
