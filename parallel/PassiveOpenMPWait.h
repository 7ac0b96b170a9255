// Passive OpenMP waiting, after a short spin, for the three programs.
#pragma once

// OpenMP threads that wait for work spin for milliseconds by default, which on a busy machine takes
// the cores the working threads need (a solver run at four threads was eighty times slower than at
// one, and the post-processor's frame load beside a run a thousand times slower). Sleeping at once
// costs a wake-up of 40-100 µs at every barrier instead, more than a whole iteration of a solve of
// 10^4 disks. So unless the user chose a policy (OMP_WAIT_POLICY) the programs wait passively after
// a short spin (GOMP_SPINCOUNT 10000, some microseconds; kept when the user set it): barriers of a
// team on free cores take a few microseconds, and a thread waiting beside other work gives its core
// up almost at once. Malloc is also asked for transparent huge pages for its big blocks
// (GLIBC_TUNABLES glibc.malloc.hugetlb=1, added unless the user's tunables name it): a run's start
// fills gigabytes of fresh arrays at 10^6 disks, and with 4 KiB pages most of that time went to
// page faults (a task's load took three times as long).

// Sets those variables in this process's environment where the user did not; returns whether it
// set any (false also when setting one failed, leaving the rest as it was).
bool ChoosePassiveOpenMPWait();

// The OpenMP runtime and malloc read those variables once, when the program is loaded, so the
// program must start again to use them: calls ChoosePassiveOpenMPWait and, when it set anything,
// starts the program again, once, with the new environment and the command it was started with
// (so argument 0 as the user gave it, and a program started by hand through the dynamic loader is
// started through it again), under the same process name (/proc/PID/comm). It starts the image
// the process runs (/proc/self/exe), never a path, which could name another program by then. The
// started-again program runs on even where the loader dropped some of the variables (secure
// execution), and with the processors of the first start also where the user binds OpenMP's
// threads to places (which narrows the main thread to the first place as the program loads).
// `argv` is main's; the program goes on as it is when it cannot start again (no /proc). Call it
// first in main, before any OpenMP use or other thread; it returns only when the program goes on
// as it is.
void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv);
