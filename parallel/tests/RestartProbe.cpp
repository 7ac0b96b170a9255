// A program that starts as the three programs do, for the tests of that start. It writes "start"
// and the OpenMP places it found at each start and, once it runs on, "ran" with its process name,
// the cores it may use, the path it was started by, whether it was started in secure execution,
// its wait policy and its arguments, a line each.
#include "FreeCoreMeasure.h"
#include "PassiveOpenMPWait.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <omp.h>
#include <sys/auxv.h>
#include <unistd.h>

extern char** environ;

// The start again calls execv, which this program's own definition stands in for: asked to, it
// first points the link named by RESTART_PROBE_SWAPS_LINK at the program named by
// RESTART_PROBE_OTHER_PROGRAM, as someone could between the start's look at its own file and the
// start itself, then starts the path it was given.
extern "C" int execv(const char* path, char* const argv[])
{
    const char* link = std::getenv("RESTART_PROBE_SWAPS_LINK");
    const char* other = std::getenv("RESTART_PROBE_OTHER_PROGRAM");
    if (link != nullptr && other != nullptr)
    {
        const std::string swapped = std::string(link) + ".swapped";
        if (symlink(other, swapped.c_str()) == 0 && std::rename(swapped.c_str(), link) == 0)
            std::printf("link swapped\n");
        std::fflush(stdout);
        unsetenv("RESTART_PROBE_SWAPS_LINK");
    }
    return execve(path, argv, environ);
}

int main(int argc, char** argv)
{
    // Stands in for the loader of a secure-execution start, which drops the malloc tunables from
    // the environment before the program runs.
    if (std::getenv("RESTART_PROBE_DROPS_TUNABLES") != nullptr)
        unsetenv("GLIBC_TUNABLES");
    const char* counted = std::getenv("RESTART_PROBE_STARTS");
    const int starts = (counted == nullptr ? 0 : std::atoi(counted)) + 1;
    std::printf("start\nplaces %d\n", omp_get_num_places());
    std::fflush(stdout);
    if (starts > 5)
    {
        std::printf("too many starts\n");
        return 3;
    }
    setenv("RESTART_PROBE_STARTS", std::to_string(starts).c_str(), 1);
    // Stands in for an update that replaces the program's file while it starts.
    if (starts == 1 && std::getenv("RESTART_PROBE_REMOVES_ITSELF") != nullptr)
        std::remove(argv[0]);

    RestartWithPassiveOpenMPWaitUnlessChosen(argv);

    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    const char* policy = std::getenv("OMP_WAIT_POLICY");
    std::printf("ran\nallowed %d\ncomm %s\nstarted by %s\nsecure %lu\npolicy %s\n",
                VorexParallel::CMachineLoadSource().AllowedCores(), name.c_str(),
                reinterpret_cast<const char*>(getauxval(AT_EXECFN)), getauxval(AT_SECURE),
                policy == nullptr ? "none" : policy);
    for (int k = 0; k < argc; ++k)
        std::printf("arg %s\n", argv[k]);
    std::fflush(stdout);
    // A sanitizer build's leak check at exit cannot stop the threads of a set-user-ID process.
    if (getauxval(AT_SECURE) != 0)
        _exit(0);
    return 0;
}
