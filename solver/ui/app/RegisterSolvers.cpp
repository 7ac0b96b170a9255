// The solvers the program offers, registered by their explicit calls before anything opens a task.
#include "RegisterSolvers.h"

#include "CDiskDDA.h"
#include "CSmoothDiskDDA.h"

void RegisterSolvers()
{
    DiskDDASolver::RegisterDiskDDASolver();             // ".Sol2"
    SmoothDiskDDASolver::RegisterSmoothDiskDDASolver(); // ".RUD2"
}
