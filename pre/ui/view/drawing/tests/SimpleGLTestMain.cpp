// Test main of the pre-processor's pixel tests. Mesa's on-disk shader cache is switched
// off before any context exists: the runs stay independent of what earlier runs left in
// the cache, and the cache's loading path no longer leaves thread-local storage behind
// that the leak sanitizer's end-of-process scan trips over (a crash of the scanner, not a
// leak).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
