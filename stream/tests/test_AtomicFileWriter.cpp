// A file streamed into a temporary file and renamed over its target on commit.
#include "CAtomicFileWriter.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Checks CAtomicFileWriter against real files in a folder that is made afresh for each test and
// removed afterwards. The tests open a writer, write, then commit, discard or destroy it, and look
// at the target through Read and at leftover temporaries through Entries. They also cover a
// symbolic link, a device and targets that cannot be opened.
class AtomicFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("vorex_atomicwriter_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Read(const fs::path& path)
    {
        std::vector<char> bytes;
        std::string error;
        // EXPECT is used because ASSERT macros return without a value and so do not compile in a
        // function that returns a string.
        EXPECT_TRUE(ReadFileBytes(path, bytes, error)) << error;
        return std::string(bytes.begin(), bytes.end());
    }
    long Entries() const { return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()); }

    fs::path m_dir;
};

TEST_F(AtomicFileWriterTest, TargetChangesOnlyOnCommit)
{
    const fs::path file = m_dir / "out.bin";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "old", 3, error));

    // Discard comes first, so the target still holds "old" when the committing pass begins.
    for (const bool commit : {false, true})
    {
        CAtomicFileWriter w;
        ASSERT_TRUE(w.Open(file)) << w.Error();
        EXPECT_NE(w.WorkingPath(), file);
        ASSERT_TRUE(w.Write("new ", 4));
        ASSERT_TRUE(w.Write("bytes", 5));
        EXPECT_EQ(w.BytesWritten(), 9u);
        EXPECT_EQ(Read(file), "old") << "the target is untouched while writing";
        if (commit)
            ASSERT_TRUE(w.Commit()) << w.Error();
        else
            w.Discard();
        EXPECT_EQ(Read(file), commit ? "new bytes" : "old");
        // The one entry left is the target itself.
        EXPECT_EQ(Entries(), 1) << "no temporary file stays";
    }
}

TEST_F(AtomicFileWriterTest, DestructionWithoutCommitRemovesTheTemporary)
{
    {
        // The inner scope ends the writer's life before the folder is counted.
        CAtomicFileWriter w;
        ASSERT_TRUE(w.Open(m_dir / "never.bin"));
        w.Write("x", 1);
    }
    EXPECT_EQ(Entries(), 0);
}

TEST_F(AtomicFileWriterTest, LinkIsReplacedAtTheFileItNames)
{
    const fs::path real = m_dir / "real.bin", link = m_dir / "link.bin";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(real, "old", 3, error));
    fs::create_symlink(real, link);
    CAtomicFileWriter w;
    ASSERT_TRUE(w.Open(link));
    ASSERT_TRUE(w.Write("abc", 3));
    ASSERT_TRUE(w.Commit()) << w.Error();
    // The link must survive and the new bytes must land in real.bin; a rename over the link's own
    // path would have turned it into a plain file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "abc");
}

// A device cannot be replaced by a rename: its writes are checked in place.
TEST_F(AtomicFileWriterTest, FullDeviceFailsAndStaysADevice)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CAtomicFileWriter w;
    ASSERT_TRUE(w.Open("/dev/full")) << w.Error();
    // /dev/full opens normally but refuses written data with ENOSPC, so the failure shows up at
    // the write.
    EXPECT_FALSE(w.Write("abc", 3));
    EXPECT_TRUE(w.Failed());
    EXPECT_FALSE(w.Write("d", 1)) << "a failure is sticky";
    EXPECT_FALSE(w.Commit());
    EXPECT_NE(w.Error().find("/dev/full"), std::string::npos) << w.Error();
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(AtomicFileWriterTest, UnwritableTargetsFailToOpen)
{
    // The first target lies in a folder that does not exist, the second is itself a folder.
    for (const fs::path& target : {m_dir / "missing" / "a.bin", m_dir})
    {
        CAtomicFileWriter w;
        EXPECT_FALSE(w.Open(target)) << target;
        EXPECT_FALSE(w.Error().empty());
        EXPECT_FALSE(w.Commit());
    }
}
} // namespace
