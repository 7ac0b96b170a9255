// The autosave model-file name beside the calculation-process file.
#include "AutosaveModelPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace DiskDDASolver
{
namespace
{

TEST(AutosaveModelPath, StaysBesideTheProcessFileAndDropsOnlyATimeMark)
{
    struct Case
    {
        const char* process;
        const char* expected;
    };
    const Case cases[] = {
        // The window's names: the time mark goes, the blank before it stays.
        {"/data/run/model (20250314093000).VXFP2", "/data/run/model  (Autosave_20260102030405).VXF2"},
        // No time mark: the name stays whole and the folder is kept.
        {"/home/u/projects/m/task.VXFP2", "/home/u/projects/m/task (Autosave_20260102030405).VXF2"},
        {"short.VXFP2", "short (Autosave_20260102030405).VXF2"},
        {"/a/b.c/noext", "/a/b.c/noext (Autosave_20260102030405).VXF2"},
        // Not a time mark: thirteen digits, letters, no brackets.
        {"/d/m (2025031409300).VXFP2", "/d/m (2025031409300) (Autosave_20260102030405).VXF2"},
        {"/d/m (2025031409300x).VXFP2", "/d/m (2025031409300x) (Autosave_20260102030405).VXF2"},
        {"/d/20250314093000.VXFP2", "/d/20250314093000 (Autosave_20260102030405).VXF2"},
        // Non-ASCII names are kept byte for byte.
        {"/数据/模型 (20250314093000).VXFP2", "/数据/模型  (Autosave_20260102030405).VXF2"},
        {"", ""},
        {"/d/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutosaveModelPath(c.process, "20260102030405").string(), c.expected) << c.process;
}

TEST(AutosaveModelPath, TheTimestampHasFourteenDigits)
{
    const std::string stamp = LocalTimestamp14();
    ASSERT_EQ(stamp.size(), 14u);
    for (char ch : stamp)
        EXPECT_TRUE(ch >= '0' && ch <= '9') << stamp;
}

TEST(AutosaveModelPath, AClaimNeverReplacesAnExistingModelAndNeverNamesADevice)
{
    const auto dir = std::filesystem::temp_directory_path() / "vorex_autosave_claim";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto process = dir / "run.VXFP2";
    const auto first = ClaimAutosaveModelPath(process, "20260102030405");
    EXPECT_EQ(first, dir / "run (Autosave_20260102030405).VXF2");
    ASSERT_TRUE(std::filesystem::exists(first)) << "the name is held by an empty file";
    std::ofstream(first) << "model of the first run";
    // A second run in the same second gets the next free name; the first model stays.
    EXPECT_EQ(ClaimAutosaveModelPath(process, "20260102030405"), dir / "run (Autosave_20260102030405) (2).VXF2");
    EXPECT_EQ(ClaimAutosaveModelPath(process, "20260102030405"), dir / "run (Autosave_20260102030405) (3).VXF2");
    EXPECT_EQ(std::filesystem::file_size(first), 22u);
    // A process "file" that is a device or a directory gives no model name (and makes no file).
    if (std::filesystem::exists("/dev/full"))
    {
        EXPECT_TRUE(ClaimAutosaveModelPath("/dev/full", "20260102030405").empty());
    }
    EXPECT_TRUE(ClaimAutosaveModelPath(dir, "20260102030405").empty());
    // A folder that does not exist gives no name either.
    EXPECT_TRUE(ClaimAutosaveModelPath(dir / "missing" / "run.VXFP2", "20260102030405").empty());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace DiskDDASolver
