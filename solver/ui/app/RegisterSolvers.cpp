// The solvers the program offers, registered by their explicit calls before anything opens a task.
#include "RegisterSolvers.h"

#include "CDiskDDA.h"

void RegisterSolvers()
{
    DiskDDASolver::RegisterDiskDDASolver(); // ".Sol2"
    // The enlargement solver (".RUD2") registers here.
}
