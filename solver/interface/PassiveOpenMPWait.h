// Passive OpenMP waiting, after a short spin, for the programs that run the solver.
#pragma once

// OpenMP threads that wait for work spin for milliseconds by default, which on a busy machine takes
// the cores the working threads need (a run at four threads was eighty times slower than at one).
// Sleeping at once costs a wake-up of 40-100 µs at every barrier instead, more than a whole
// iteration of a solve of 10^4 disks. So unless the user chose a policy (OMP_WAIT_POLICY) this
// starts the program again with passive waiting after a short spin (GOMP_SPINCOUNT 10000, some
// microseconds; kept when the user set it): barriers of a team on free cores take a few
// microseconds, and a thread waiting beside other work gives its core up almost at once. The
// same restart has malloc ask for transparent huge pages for its big blocks (GLIBC_TUNABLES
// glibc.malloc.hugetlb=1, added unless the user's tunables name it): a run's start fills
// gigabytes of fresh arrays at 10^6 disks, and with 4 KiB pages most of that time went to page
// faults (a task's load took three times as long). The runtimes read both once, when they start. Call it first in main, before any OpenMP use; it
// returns only when the program goes on as it is.
void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv);
