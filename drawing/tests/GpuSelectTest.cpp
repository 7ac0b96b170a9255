// The GPU-selection data exports are reachable by name in the running program, as a
// graphics driver looks them up.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{

TEST(GpuSelect, BothSymbolsAreExportedWithValueOne)
{
    for (const char* name : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"})
    {
        const auto* value = static_cast<const int*>(dlsym(RTLD_DEFAULT, name));
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(*value, 1) << name;
    }
}

} // namespace
