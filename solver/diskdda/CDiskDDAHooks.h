// CDiskDDAHooks: what a CDiskDDA run hands to the rest of the solver: the disk-line contacts and
// movable lines (its base), the disk-disk contacts and bonds of the kernels, the
// calculation-process file, the view layers for the observers, the end-of-run task update and the
// final model file.
#pragma once

#include "CCalculationProcessFileWriter.h"
#include "BoltKernels.h"
#include "CLineContactHooks.h"
#include "CViewDataExporter.h"
#include "ContactWork.h"
#include "ProcessOutputAdapters.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DiskDDASolver
{

class CDiskDDAHooks : public CLineContactHooks
{
public:
    using ObserverList = std::function<const std::vector<VOREXInterface::CVOREXObserverBase*>&()>;

    // view: the solver's view exporter (its lock is the solver's view-data lock); observers: the
    // solver's observer list; version: the model file's version text. None is owned.
    CDiskDDAHooks(CViewDataExporter& view, ObserverList observers, std::string version);

    // Before each run: the process file the run writes.
    void SetProcessFile(const std::filesystem::path& path);

    // Rock bolts: segments of the run, handed to the kernels.
    void PrepareBolts(CTimeStepSequence& s) override;

    // Disk-disk contacts, bonds and bolt segments.
    void PrepareKernelStages(CKernelArrays& kernel) override;
    void AssembleKernelSystem(CKernelArrays& kernel) override;
    void UpdateDiskPositions(CKernelArrays& kernel) override;
    void CheckDiskContactStates(CKernelArrays& kernel) override;

    void WriteCalculationProcessFileHeader(CTimeStepSequence& s) override;
    void FetchResultsFromDevice(CTimeStepSequence& s) override;
    void WriteCalculationProcessFrame(CTimeStepSequence& s) override;
    void FinishCalculationProcessFile(CTimeStepSequence& s, bool keep) override;
    void ExportViewData(CTimeStepSequence& s, bool resultsFetched) override;
    void UpdateTaskModelFromResults(CTimeStepSequence& s) override;
    bool SerializeAutosaveModel(CDataStream& stream) override;

    // The writer of the current or last run (null before the first).
    const CCalculationProcessFileWriter* Writer() const { return m_writer.get(); }

private:
    CProcessOutputSource Source(CTimeStepSequence& s);
    // File output never stops a calculation: its first failure becomes one error row.
    void ReportWriterFailure(CTimeStepSequence& s);

    CContactWork m_contactWork;
    CBoltWork m_boltWork;
    CViewDataExporter& m_view;
    ObserverList m_observers;
    std::string m_version;
    std::filesystem::path m_processFile;
    std::unique_ptr<CCalculationProcessFileWriter> m_writer;
    CProcessOutputRecords m_records;
    const CTaskModel* m_task = nullptr;
    std::vector<CTaskOldBolt> m_boltSegments;
    bool m_segmentsFromRun = false;
    bool m_writerFailureReported = false;
};

} // namespace DiskDDASolver
