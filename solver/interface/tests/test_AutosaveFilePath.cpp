// The final-file name rule the solvers share.
#include "AutosaveFilePath.h"

#include <gtest/gtest.h>

namespace VOREXInterface
{
namespace
{

// Runs a table of process-file paths through AutosaveFilePath with one fixed time stamp and
// compares the whole resulting path.
TEST(AutosaveFilePath, DropsOnlyATrailingTimeMarkAndAddsTheExtension)
{
    struct Case
    {
        const char* process;
        const char* extension;
        const char* expected;
    };
    // The space before a removed mark stays and another is added, hence two spaces before
    // "(Autosave". "(2026121313000)" has thirteen digits, not fourteen, so it counts as part of
    // the name. An empty process path gives an empty result.
    const Case cases[] = {
        {"/d/box (20261213130000).VXFP2", ".DiskC2", "/d/box  (Autosave_20261213140000).DiskC2"},
        {"/d/box (20261213130000).VXFP2", ".VXF2", "/d/box  (Autosave_20261213140000).VXF2"},
        {"/d/box.VXFP2", ".DiskC2", "/d/box (Autosave_20261213140000).DiskC2"},
        {"/d/box (2026121313000).VXFP2", ".DiskC2", "/d/box (2026121313000) (Autosave_20261213140000).DiskC2"},
        {"/数据/颗粒 (20261213130000).VXFP2", ".DiskC2", "/数据/颗粒  (Autosave_20261213140000).DiskC2"},
        {"", ".DiskC2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutosaveFilePath(c.process, "20261213140000", c.extension).string(), c.expected) << c.process;
}

} // namespace
} // namespace VOREXInterface
