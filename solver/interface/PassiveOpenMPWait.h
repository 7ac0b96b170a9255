// Passive OpenMP waiting, after a short spin, for the programs that run the solver.
#pragma once

// OpenMP threads that wait for work spin for milliseconds by default, which on a busy machine takes
// the cores the working threads need (a run at four threads was eighty times slower than at one).
// Sleeping at once costs a wake-up of 40-100 µs at every barrier instead, more than a whole
// iteration of a solve of 10^4 disks. So unless the user chose a policy (OMP_WAIT_POLICY) this
// starts the program again with passive waiting after a short spin (GOMP_SPINCOUNT 10000, some
// microseconds; kept when the user set it): barriers of a team on free cores take a few
// microseconds, and a thread waiting beside other work gives its core up almost at once. The
// runtime reads both once, when it starts. Call it first in main, before any OpenMP use; it
// returns only when the program goes on as it is.
void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv);
