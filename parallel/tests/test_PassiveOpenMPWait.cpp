// The start-up choice of OpenMP waiting: what it sets in the environment, with and without a
// policy or tunables the user chose.
#include "PassiveOpenMPWait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
const char* const kNames[] = {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT", "GLIBC_TUNABLES"};

std::optional<std::string> Get(const char* name)
{
    const char* v = std::getenv(name);
    return v == nullptr ? std::nullopt : std::optional<std::string>(v);
}

void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

struct Environment
{
    std::optional<std::string> policy, spin, tunables;
};

struct Case
{
    const char* what;
    Environment user;
    Environment after;
    bool changed;
};

// The test process's own variables are put back whatever a case leaves.
class PassiveOpenMPWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int k = 0; k < 3; ++k)
            m_saved[k] = Get(kNames[k]);
    }
    void TearDown() override
    {
        for (int k = 0; k < 3; ++k)
            Put(kNames[k], m_saved[k]);
    }

private:
    std::optional<std::string> m_saved[3];
};
} // namespace

TEST_F(PassiveOpenMPWait, SetsPassiveWaitAndHugePagesOnlyWhereTheUserChoseNothing)
{
    const std::string huge = "glibc.malloc.hugetlb=1";
    const Case cases[] = {
        {"nothing chosen", {}, {"passive", "10000", huge}, true},
        {"policy chosen", {"active", {}, {}}, {"active", {}, huge}, true},
        {"spin count chosen", {{}, "500", {}}, {"passive", "500", huge}, true},
        {"other tunables kept",
         {{}, {}, "glibc.malloc.arena_max=2"},
         {"passive", "10000", "glibc.malloc.arena_max=2:" + huge},
         true},
        {"everything chosen",
         {"passive", "0", "glibc.malloc.hugetlb=0"},
         {"passive", "0", "glibc.malloc.hugetlb=0"},
         false},
        {"already started again", {"passive", "10000", huge}, {"passive", "10000", huge}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Put("OMP_WAIT_POLICY", c.user.policy);
        Put("GOMP_SPINCOUNT", c.user.spin);
        Put("GLIBC_TUNABLES", c.user.tunables);
        EXPECT_EQ(ChoosePassiveOpenMPWait(), c.changed);
        EXPECT_EQ(Get("OMP_WAIT_POLICY"), c.after.policy);
        EXPECT_EQ(Get("GOMP_SPINCOUNT"), c.after.spin);
        EXPECT_EQ(Get("GLIBC_TUNABLES"), c.after.tunables);
    }
}
