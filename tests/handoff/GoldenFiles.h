// Golden files of the writers: a file written is compared byte for byte with the one kept in
// tests/handoff/golden/; a deliberate change of a layout rewrites them with VOREX_UPDATE_GOLDEN=1
// and says why in its commit.
#pragma once

#include "CDataStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first differing byte of two byte strings, for the failure message.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return "sizes " + std::to_string(actual.size()) + " (now) and " + std::to_string(expected.size()) +
           " (golden), first difference at byte " + std::to_string(i);
}

void ExpectGolden(const std::string& actual, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(VOREX_GOLDEN_DIR) / name;
    if (const char* update = std::getenv("VOREX_UPDATE_GOLDEN"); update && std::string(update) == "1")
    {
        std::ofstream(golden, std::ios::binary).write(actual.data(), static_cast<std::streamsize>(actual.size()));
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    const std::string expected = Bytes(golden);
    EXPECT_TRUE(actual == expected) << name << ": " << FirstDifference(actual, expected);
}

inline std::string BytesOf(const CDataStream& s) { return std::string(s.Data(), s.Size()); }

} // namespace
