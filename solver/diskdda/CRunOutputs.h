// CRunOutputs: what a disk DDA run writes and shows: the calculation-process file, the view
// layers for the observers, the end-of-run task update and the final model file. The time step
// calls it at its output stages; it holds no step state of its own.
#pragma once

#include "CCalculationProcessFileWriter.h"
#include "CViewDataExporter.h"
#include "ProcessOutputAdapters.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DiskDDASolver
{

class CTimeStepSequence;

class CRunOutputs
{
public:
    using ObserverList = std::function<const std::vector<VOREXInterface::CVOREXObserverBase*>&()>;

    // view: the solver's view exporter (its lock is the solver's view-data lock); observers: the
    // solver's observer list; version: the model file's version text. None is owned.
    CRunOutputs(CViewDataExporter& view, ObserverList observers, std::string version);

    // Before each run: the process file the run writes.
    void SetProcessFile(const std::filesystem::path& path);

    void WriteProcessFileHeader(CTimeStepSequence& s);
    void WriteProcessFrame(CTimeStepSequence& s);
    // End of a run: the process file is closed and, when the run ended well (keep), takes the
    // place of the target.
    void FinishProcessFile(CTimeStepSequence& s, bool keep);
    // resultsFetched: the host arrays already hold the step's results.
    void ExportViewData(CTimeStepSequence& s, bool resultsFetched);
    void UpdateTaskModelFromResults(CTimeStepSequence& s);
    // Appends the final model file; false when there is nothing to write (no step has reached the
    // outputs).
    bool SerializeAutosaveModel(CDataStream& stream);

    // The writer of the current or last run (null before the first).
    const CCalculationProcessFileWriter* Writer() const { return m_writer.get(); }

private:
    CProcessOutputSource Source(CTimeStepSequence& s);
    // File output never stops a calculation: its first failure becomes one error row.
    void ReportWriterFailure(CTimeStepSequence& s);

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
