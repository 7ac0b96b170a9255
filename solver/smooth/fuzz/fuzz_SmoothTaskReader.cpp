// libFuzzer driver: any byte string handed to the enlargement task reader is refused or loaded,
// never crashes; a loaded task gives a schedule and a grid within their bounds.
#include "CDataStream.h"
#include "CSmoothDiskDDA.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDataStream stream;
    stream.Assign(data, size);
    SmoothDiskDDASolver::CSmoothDiskDDA solver;
    if (solver.ParseTaskFile(stream) != "Success")
        return 0;
    const SmoothDiskDDASolver::CEnlargementSchedule& s = solver.Schedule();
    if (s.Steps < 20 || s.Steps > SmoothDiskDDASolver::kMaxEnlargementSteps)
        std::abort();
    if (solver.Task().DiskCount() > 0 &&
        (solver.Grid().Cells <= 0 ||
         solver.Grid().Cells > SmoothDiskDDASolver::MaxGridCells(solver.Task().DiskCount())))
        std::abort();
    // The reports of a loaded task are always computable.
    (void)solver.GetTaskInformation();
    (void)solver.GetCalculationStateInformation();
    solver.ExportViewLayer("All");
    return 0;
}
