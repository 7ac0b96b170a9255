// Passive OpenMP waiting, after a short spin, and huge pages for big arrays, for the three programs.
#include "PassiveOpenMPWait.h"

#include "FreeCoreMeasure.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
// Set in the environment of the started-again program only, to the name the first start ran under.
// The loader keeps it even where it drops the variables chosen here (secure execution: a program
// with file capabilities, or set-user-ID, started by another user), so the program starts again at
// most once. The started-again program removes it, so the programs it starts choose for themselves.
constexpr const char* kStartedAgain = "VOREX_STARTED_AGAIN";

// The arguments the kernel started this process with (/proc/self/cmdline, one NUL after each):
// the program's own ones, or, for a program started by hand through the dynamic loader, the
// loader's argument 0, its options, the program's path and then the program's arguments.
bool ReadStartArguments(std::vector<std::string>& arguments)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.back() != '\0')
        return false;
    for (std::size_t begin = 0; begin < bytes.size();)
    {
        const std::size_t end = bytes.find('\0', begin);
        arguments.push_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    return true;
}

// Whether the command the kernel started ends with the program's arguments after argument 0, which
// the program must get again unchanged.
bool EndsWithProgramArguments(const std::vector<std::string>& started, char** argv)
{
    std::size_t count = 0;
    while (argv[count] != nullptr)
        ++count;
    if (count == 0 || started.size() < count)
        return false;
    const std::size_t first = started.size() - count;
    for (std::size_t k = 1; k < count; ++k)
        if (started[first + k] != argv[k])
            return false;
    return true;
}

// Gives the process back the processors of all the OpenMP places. Where the user binds threads to
// places (OMP_PROC_BIND), the runtime binds the main thread to the first place as the program
// loads, and a process started by execv keeps its starter's processors: the program started again
// would find one place only and bind every thread of every team to it (eight threads on one core,
// 25 times slower than one thread). The places were made of the processors the process had, so
// they give back exactly those. Without places (no binding) the mask was never narrowed.
void WidenToOpenMPPlaces()
{
    cpu_set_t places, current;
    CPU_ZERO(&current);
    if (VorexParallel::BoundPlaceProcessors(places) && sched_getaffinity(0, sizeof(current), &current) == 0 &&
        CPU_COUNT(&places) > CPU_COUNT(&current))
        sched_setaffinity(0, sizeof(places), &places);
}
} // namespace

bool ChoosePassiveOpenMPWait()
{
    bool changed = false;
    if (std::getenv("OMP_WAIT_POLICY") == nullptr)
    {
        if (setenv("OMP_WAIT_POLICY", "passive", 0) != 0 || setenv("GOMP_SPINCOUNT", "10000", 0) != 0)
            return false;
        changed = true;
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables == nullptr || std::strstr(tunables, "glibc.malloc.hugetlb") == nullptr)
    {
        const std::string hugePages = "glibc.malloc.hugetlb=1";
        const std::string value = tunables == nullptr || *tunables == '\0' ? hugePages : tunables + (":" + hugePages);
        if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
            return false;
        changed = true;
    }
    return changed;
}

void RestartWithPassiveOpenMPWaitUnlessChosen(char** argv)
{
    if (const char* name = std::getenv(kStartedAgain))
    {
        char current[16] = {};
        prctl(PR_GET_NAME, current);
        if (*name != '\0' && std::strncmp(current, name, 15) != 0)
            prctl(PR_SET_NAME, name);
        unsetenv(kStartedAgain);
        return;
    }
    std::vector<std::string> started;
    if (!ReadStartArguments(started) || !EndsWithProgramArguments(started, argv) || !ChoosePassiveOpenMPWait())
        return; // nothing to choose, or no /proc to start again by: the program runs on as it is
    char name[16] = {};
    prctl(PR_GET_NAME, name);
    if (setenv(kStartedAgain, name, 1) != 0)
        return;
    std::vector<char*> arguments;
    for (std::string& argument : started)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    // By the image this process runs, which no one can swap for another file: a path, even the one
    // the kernel was given, may name another program by the time it is started (a link pointed
    // elsewhere), which in a set-user-ID program would then run with its rights. The kernel names
    // the new process "exe"; it names itself back (kStartedAgain). Started through the dynamic
    // loader by hand, the image is the loader, which is given the program's path again as it was.
    WidenToOpenMPPlaces();
    execv("/proc/self/exe", arguments.data());
    // Not started again: run on with the policy the runtime already has.
    unsetenv(kStartedAgain);
}
