// libFuzzer driver: any byte string handed to the task loader is refused or loaded, never crashes.
#include "CDiskDDA.h"
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDataStream stream;
    stream.Assign(data, size);
    DiskDDASolver::CDiskDDA solver;
    if (solver.ParseTaskFile(stream) != "Success")
        return 0;
    // A loaded task must survive its own model file.
    CDataStream file;
    solver.SerializeAutosaveModel(file);
    DiskDDASolver::CTaskModel back;
    if (DiskDDASolver::ReadTaskStream(file, DiskDDASolver::ETaskLayout::ModelFile, solver.GetVersion(), back) !=
        "Success")
        std::abort();
    return 0;
}
