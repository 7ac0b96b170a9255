// Passive OpenMP waiting, after a short spin, and huge pages for big arrays, for the three programs.
#include "PassiveOpenMPWait.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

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
    if (ChoosePassiveOpenMPWait())
        execv("/proc/self/exe", argv);
    // Not started again (no /proc): run on with the policy the runtime already has.
}
