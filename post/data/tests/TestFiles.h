// Temporary files for the post-processing data tests, removed when the test ends.
#pragma once

#include "ProcessFileTestWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

// Gives a test its own directory under the system temp path, created in the constructor and
// deleted with its contents in the destructor, so a path returned by Write is usable only while
// the object lives.
class TempFiles
{
public:
    TempFiles()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Two objects alive in one test share this directory, and the first one destroyed empties
        // it for both.
        m_dir = std::filesystem::temp_directory_path() / ("vorex_postdata_" + std::string(info->test_suite_name()) +
                                                          "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    ~TempFiles() { std::filesystem::remove_all(m_dir); }

    std::filesystem::path Write(const std::string& name, const std::vector<char>& bytes) const
    {
        const auto path = m_dir / name;
        ProcessFileTest::SaveBytes(path, bytes);
        return path;
    }

private:
    std::filesystem::path m_dir;
};

// Little-endian 8-byte length as the process file stores it.
inline void AppendLength(std::vector<char>& bytes, std::int64_t length)
{
    // Lowest byte first: 300 gives 2C 01 and six zero bytes, and -5 gives FB and seven FF bytes.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(length) >> (8 * i)) & 0xFF));
}
