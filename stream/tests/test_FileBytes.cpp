// Whole-file reads and the atomic replacement of files.
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vorex_filebytes_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FileBytesTest, WriteThenReadGivesTheSameBytesAndLeavesNoTemporary)
{
    const fs::path file = m_dir / "a.bin";
    const std::string data("\x00\x01\xFFxyz", 6);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, data.data(), data.size(), error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, data.data(), 3, error)) << error; // replaces
    std::vector<char> back;
    ASSERT_TRUE(ReadFileBytes(file, back, error)) << error;
    EXPECT_EQ(std::string(back.begin(), back.end()), data.substr(0, 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FileBytesTest, FailedWriteKeepsTheOldFile)
{
    const fs::path file = m_dir / "keep.bin";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "old", 3, error));
    // A directory cannot be replaced by a file: the rename fails, the old content stays.
    const fs::path blocked = m_dir / "dir";
    fs::create_directories(blocked / "inner");
    EXPECT_FALSE(WriteFileAtomically(blocked, "new", 3, error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos);
    EXPECT_FALSE(WriteFileAtomically(m_dir / "missing" / "x.bin", "new", 3, error));
    std::vector<char> back;
    ASSERT_TRUE(ReadFileBytes(file, back, error));
    EXPECT_EQ(std::string(back.begin(), back.end()), "old");
}

TEST_F(FileBytesTest, ReadErrorsNameTheFile)
{
    std::vector<char> out{'k'};
    std::string error;
    EXPECT_FALSE(ReadFileBytes(m_dir / "none.bin", out, error));
    EXPECT_NE(error.find("none.bin"), std::string::npos);
    EXPECT_EQ(out, std::vector<char>{'k'});

    const fs::path big = m_dir / "big.bin";
    std::ofstream(big) << std::string(100, 'x');
    EXPECT_FALSE(ReadFileBytes(big, out, error, 99));
    EXPECT_TRUE(ReadFileBytes(big, out, error, 100));
    EXPECT_EQ(out.size(), 100u);
}

// What ended a read or a write, as the user reads it: a lack of memory in the words of the
// system's own texts, never the library's English name; any other failure in its own text.
TEST(ExceptionTextTest, AMemoryFailureIsSaidInChinese)
{
    const struct
    {
        const char* what;
        std::exception_ptr failure;
        std::string text;
    } cases[] = {
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), "内存不足"},
        {"bad_array_new_length", std::make_exception_ptr(std::bad_array_new_length()), "内存不足"},
        {"a reader's own failure", std::make_exception_ptr(std::runtime_error("数据缺失或类型不符")),
         "数据缺失或类型不符"},
    };
    for (const auto& c : cases)
    {
        try
        {
            std::rethrow_exception(c.failure);
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(ExceptionText(e), c.text) << c.what;
        }
    }
    EXPECT_EQ(ExceptionText(std::bad_alloc()), SystemErrorText(ENOMEM));
}
