// Passive OpenMP waiting for the programs that run the solver.
#pragma once

// OpenMP threads that wait for work spin by default, which on a busy machine takes the cores the
// working threads need (a run at four threads was eighty times slower than at one). The runtime
// reads its wait policy once, when it starts, so unless the user chose one (OMP_WAIT_POLICY) this
// starts the program again with passive waiting. Call it first in main, before any OpenMP use;
// it returns only when the program goes on as it is.
void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv);
