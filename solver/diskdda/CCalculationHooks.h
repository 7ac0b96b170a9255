// CCalculationHooks: the work a calculation hands to the rest of the solver at fixed points of
// the preparation and of every time step (line contacts and movable lines, rock bolts, the
// calculation-process file, view data, results and the model file). Every hook has a neutral
// default, so a model without lines, bolts or outputs runs on the defaults alone.
#pragma once

#include "CDataStream.h"
#include "DiskMotion.h"
#include "KernelArrays.h"
#include "StepStages.h"

namespace DiskDDASolver
{

class CTimeStepSequence;

class CCalculationHooks
{
public:
    virtual ~CCalculationHooks() = default;

    // Preparation, after the constant disk terms and before the kernel arrays are allocated:
    // line cells, line-contact records of the task, disk grid cells.
    virtual void PrepareLineContacts(CTimeStepSequence&) {}
    // Preparation, after the initial upload: rock bolts.
    virtual void PrepareBolts(CTimeStepSequence&) {}

    // Host phases of a step, in the order the sequence calls them.
    virtual void UpdateDiskGridCells(CTimeStepSequence&) {}
    virtual void DetectFixedLineContacts(CTimeStepSequence&) {}
    virtual void MoveMovableLines(CTimeStepSequence&) {}
    virtual void DetectMovableLineContacts(CTimeStepSequence&) {}
    // Fills the sequence's line-contact entries (LineContactDisk and its count).
    virtual void CollectLineContacts(CTimeStepSequence&) {}
    virtual void AssembleDiskLineContacts(CTimeStepSequence&) {}
    // Open-close check of the disk-line contacts after a solve; sets LineContactChanged.
    virtual void ClearLineContactTerms(CTimeStepSequence&) {}
    virtual void CloseOpenLineContacts(CTimeStepSequence&) {}
    // Kernel stages of a step. The defaults are the kernel core's without disk-disk contacts; a
    // solver with contacts and bonds replaces all four. PrepareKernelStages runs once, after the
    // kernel grid is built.
    virtual void PrepareKernelStages(CKernelArrays& kernel) { (void)kernel; }
    virtual void AssembleKernelSystem(CKernelArrays& kernel) { AssembleStepSystem({kernel}); }
    virtual void UpdateDiskPositions(CKernelArrays& kernel) { UpdateStepDisks({kernel}); }
    // Open-close check of the disk-disk contacts; sets d_ContactStateChanged (0: nothing changed).
    virtual void CheckDiskContactStates(CKernelArrays& kernel) { kernel.d_ContactStateChanged = 0; }
    // End of a step: line contacts follow the step's displacement increments.
    virtual void UpdateLineContactsAfterStep(CTimeStepSequence&) {}

    // Outputs.
    virtual void WriteCalculationProcessFileHeader(CTimeStepSequence&) {}
    virtual void FetchResultsFromDevice(CTimeStepSequence&) {}
    virtual void WriteCalculationProcessFrame(CTimeStepSequence&) {}
    // End of a run: the process file is closed and, when the run ended well (keep), takes the
    // place of the target.
    virtual void FinishCalculationProcessFile(CTimeStepSequence&, bool keep) { (void)keep; }
    virtual void ExportViewData(CTimeStepSequence&, bool resultsFetched) { (void)resultsFetched; }
    virtual void UpdateTaskModelFromResults(CTimeStepSequence&) {}
    // Appends the final model file; false when there is nothing to write.
    virtual bool SerializeAutosaveModel(CDataStream& stream)
    {
        (void)stream;
        return false;
    }
};

} // namespace DiskDDASolver
