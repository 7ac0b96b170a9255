// Passive OpenMP waiting, after a short spin, for the programs that run the solver.
#include "PassiveOpenMPWait.h"

#include <cstdlib>

#include <unistd.h>

void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv)
{
    if (std::getenv("OMP_WAIT_POLICY") != nullptr)
        return;
    if (setenv("OMP_WAIT_POLICY", "passive", 0) != 0 || setenv("GOMP_SPINCOUNT", "10000", 0) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again (no /proc): run on with the policy the runtime already has.
}
