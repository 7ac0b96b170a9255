// Shared pieces of the process-output tests: a per-test scratch folder and the small model
// most tests start from.
#pragma once

#include "ProcessSourceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace DiskDDASolver::Testing
{

inline std::filesystem::path ScratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorex_process_output" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Four disks in a row, bonds 0-1 and 1-2, contacts 0-2 and 2-3, cracks on disks 1 and 3 (a
// broken bond's crack in both lists), two fixed lines, one movable line, line contacts (one
// with a calculation-area edge), and two bolts of which one segment is broken.
inline void BuildSmallModel(CProcessSourceFixture& f)
{
    f.SetOutputNames(CProcessSourceFixture::AllOutputNames());
    for (int i = 0; i < 4; ++i)
        f.AddDisk(0.5 * i, 0.1 * i, 0.25 + 0.01 * i);
    f.AddBond(0, 1);
    f.AddBond(1, 2);
    f.AddContact(0, 2);
    f.AddContact(2, 3);
    f.AddCrack(1, 2);
    f.AddCrack(3, 1);
    f.AddCrack(1, 1);
    f.AddFixedLine();
    f.AddFixedLine();
    f.AddMovableLine();
    f.AddFixedLineContact(0, 1);
    f.AddFixedLineContact(3, 2); // the first calculation-area edge
    f.AddFixedLineContact(3, 0);
    f.AddMovableLineContact(2, 0);
    f.AddBolt(2, 0b10);
    f.AddBolt(1);
}

} // namespace DiskDDASolver::Testing
