// Allocation, growth, release and timing report of the kernel state.
#include "KernelArrays.h"
#include "KernelTestSystems.h"
#include "KernelTiming.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Follows the kernel state from allocation through slot growth to release. Apart from the scoped
// timer test, each test allocates from one shared valid set of sizes, 10 disks and 40 contact
// slots on a 5 x 6 grid, and alters only the fields it examines. Order matters: bolt arrays are
// refused until the main allocation has succeeded, and phase times must be set before the release
// call, which turns them into report lines and empties the arrays.
CKernelSizes Sizes()
{
    CKernelSizes z = Testing::MakeSizes(10, 40);
    z.GridRows = 5;
    z.GridColumns = 6;
    z.GridCellCount = 30;
    z.SolverTolerance = 1e-12;
    z.RedetectDistance = 0.05;
    z.StopMode = 2;
    return z;
}

TEST(KernelArrays, AllocationSizesFlagsAndSettings)
{
    CKernelArrays s;
    CKernelSizes z = Sizes();
    // Three different counts, none equal to the 10 disks, so an array sized from the wrong count
    // fails its check below.
    z.BondCapacity = 7;
    z.MicroCrackCapacity = 3;
    z.BoundaryDiskCount = 2;
    ASSERT_TRUE(AllocateKernelArrays(s, z));
    EXPECT_TRUE(s.d_Allocated);
// The field lists expand to one expectation per member, so a field added to either list is covered
// without touching this test. The upload list gives names without the d_ prefix, while the other
// list gives whole member names.
#define VOREX_EXPECT_DISK_LENGTH(T, Name) EXPECT_EQ(s.d_##Name.size(), 10u) << #Name;
#define VOREX_EXPECT_OWN_LENGTH(T, name)  EXPECT_EQ(s.name.size(), 10u) << #name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_EXPECT_DISK_LENGTH)
    VOREX_KERNEL_DISK_ARRAYS(VOREX_EXPECT_OWN_LENGTH)
#undef VOREX_EXPECT_DISK_LENGTH
#undef VOREX_EXPECT_OWN_LENGTH
    EXPECT_EQ(s.d_DiskX.size(), 10u);
    EXPECT_EQ(s.d_DiskRotation.size(), 10u);
    EXPECT_EQ(s.d_CellNeighbour7.size(), 30u);
    EXPECT_EQ(s.d_CellDiskList.size(), 90u);
    EXPECT_EQ(s.d_BondState.size(), 7u);
    EXPECT_EQ(s.d_CrackType.size(), 3u);
    EXPECT_EQ(s.d_BoundaryDiskIndex.size(), 2u);
    // The single contact capacity of 40 sizes three separate stores, which can later be grown to
    // different lengths.
    EXPECT_EQ(s.d_ContactSlotCount, 40);
    EXPECT_EQ(s.d_PairCapacity, 40);
    EXPECT_EQ(s.d_MirrorCapacity, 40);
    EXPECT_EQ(s.d_ContactRollingMode.size(), 40u);
    EXPECT_EQ(s.d_PairFlag.size(), 40u);
    EXPECT_EQ(s.d_MirrorColumnDisk.size(), 40u);
    // A new state starts with re-detection requested, so the first assembly clears the accumulated
    // displacements.
    EXPECT_EQ(s.d_RedetectFlag, 1);
    EXPECT_EQ(s.d_ContactStateChanged, 1);
    EXPECT_EQ(s.d_SolveTolerance, 1e-12);
    // Stored already squared: 0.05 * 0.05 = 0.0025. The product may be rounded, hence the tolerant
    // comparison.
    EXPECT_DOUBLE_EQ(s.d_RedetectDistanceSquared, 0.0025);
    EXPECT_EQ(s.d_SearchDistance, 0.1);
    // A square, like the value the disk update stores in it, so the two compare alike.
    EXPECT_DOUBLE_EQ(s.d_MaxDisplacementIncrementSquared, 0.0025);
    EXPECT_EQ(s.d_HasBolts, 0);
    EXPECT_EQ(s.d_LineContactCount, 0);
    for (float t : s.d_PhaseTime)
        EXPECT_EQ(t, 0.0f);
}

// With no bonds, cracks or boundary disks their record arrays have length zero, but the per-disk
// counters still hold one zero per disk, so code that loops over disks can read a count without a
// special case.
TEST(KernelArrays, EmptyKindsAllocateNoSlotsButKeepPerDiskLists)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Sizes()));
    EXPECT_TRUE(s.d_BondLength.empty());
    EXPECT_TRUE(s.d_CrackX1.empty());
    EXPECT_TRUE(s.d_BoundaryDiskVelocityX.empty());
    EXPECT_EQ(s.d_DiskBondCount.size(), 10u);
    EXPECT_EQ(s.d_DiskCrackCount.size(), 10u);
    EXPECT_EQ(s.d_DiskBondCount[9], 0);
}

struct CBadSizes
{
    const char* Name;
    // A plain function pointer, so the lambdas passed in must not capture anything.
    void (*Spoil)(CKernelSizes&);
};

class KernelArraysRejects : public ::testing::TestWithParam<CBadSizes>
{
};

TEST_P(KernelArraysRejects, InvalidSizesLeaveTheStateUnallocated)
{
    CKernelArrays s;
    // A good allocation comes first, so the refused call has to drop the existing arrays as well,
    // not merely leave an empty state alone.
    ASSERT_TRUE(AllocateKernelArrays(s, Sizes()));
    CKernelSizes z = Sizes();
    GetParam().Spoil(z);
    EXPECT_FALSE(AllocateKernelArrays(s, z)) << GetParam().Name;
    EXPECT_FALSE(s.d_Allocated);
    EXPECT_TRUE(s.d_DiskX.empty());
}

// Each case breaks one rule of an otherwise valid set: 29 cells contradict 5 x 6 = 30, and
// INT64_MAX / 2 squared does not fit in 64 bits. NaN compares false with everything, so a check
// for "zero or less" alone would let it through. Tests are named by index because the labels
// contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Kernels, KernelArraysRejects,
    ::testing::Values(CBadSizes{"negative disks", [](CKernelSizes& z) { z.DiskCount = -1; }},
                      CBadSizes{"negative contacts", [](CKernelSizes& z) { z.ContactCapacity = -4; }},
                      CBadSizes{"cell count not rows x columns", [](CKernelSizes& z) { z.GridCellCount = 29; }},
                      CBadSizes{"rows x columns overflows",
                                [](CKernelSizes& z) { z.GridRows = z.GridColumns = INT64_MAX / 2; }},
                      CBadSizes{"zero cell size", [](CKernelSizes& z) { z.GridCellSize = 0.0; }},
                      CBadSizes{"NaN cell size", [](CKernelSizes& z) { z.GridCellSize = std::nan(""); }},
                      CBadSizes{"infinite origin", [](CKernelSizes& z) { z.GridOriginX = INFINITY; }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(KernelArrays, SlotGrowthKeepsRecordsAndZeroFillsNewSlots)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Sizes()));
    // Slot 39 is the last of the 40 old slots, so a copy that stops one short loses it.
    s.d_ContactState[39] = 3;
    s.d_ContactMinNormalForce[39] = 888888.8;
    s.d_PairFlag[5] = 1;
    s.d_MirrorPairSlot[6] = 17;
    // Contact, pair and mirror stores grow by separate calls and keep separate capacities, here
    // 100, 90 and 80.
    ResizeContactSlots(s, 100);
    ResizePairEntries(s, 90);
    ResizeMirrorEntries(s, 80);
    EXPECT_EQ(s.d_ContactSlotCount, 100);
    EXPECT_EQ(s.d_ContactCohesion.size(), 100u);
    EXPECT_EQ(s.d_ContactState[39], 3);
    EXPECT_EQ(s.d_ContactMinNormalForce[39], 888888.8);
    EXPECT_EQ(s.d_ContactState[99], 0);
    EXPECT_EQ(s.d_PairCapacity, 90);
    EXPECT_EQ(s.d_PairBlockRR.size(), 90u);
    EXPECT_EQ(s.d_PairFlag[5], 1);
    EXPECT_EQ(s.d_MirrorCapacity, 80);
    EXPECT_EQ(s.d_MirrorPairSlot[6], 17);
}

TEST(KernelArrays, BoltArraysOnlyAfterTheirAllocation)
{
    CKernelArrays s;
    EXPECT_FALSE(AllocateBoltKernelArrays(s, 1, 2, 1));
    ASSERT_TRUE(AllocateKernelArrays(s, Sizes()));
    EXPECT_FALSE(AllocateBoltKernelArrays(s, -1, 2, 1));
    // Three different counts show which argument sizes what: 2 the segment ranges, 5 the segment
    // arrays and 3 the link ranges.
    ASSERT_TRUE(AllocateBoltKernelArrays(s, 2, 5, 3));
    EXPECT_EQ(s.d_HasBolts, 1);
    EXPECT_EQ(s.d_BoltSegmentDamping.size(), 5u);
    EXPECT_EQ(s.d_BoltSegmentList.size(), 5u);
    EXPECT_EQ(s.d_BoltSegmentBegin.size(), 2u);
    EXPECT_EQ(s.d_BoltLinkEnd.size(), 3u);
}

TEST(KernelArrays, ReleaseReportsAllTimersAndKeepsCounts)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Sizes()));
    // Phase times are held in microseconds and reported in milliseconds, so 12 prints as 0.012 and
    // 1e7 as 10000.000.
    s.d_PhaseTime[0] = 12.0f;
    s.d_PhaseTime[36] = 1500.0f;
    s.d_PhaseTime[46] = 1e7f;
    const std::vector<std::string> lines = FreeKernelArraysAndReportTiming(s);
    // A title, one line per phase that is timed (every slot but the unused ones), an empty line.
    ASSERT_EQ(lines.size(), 1u + 38u + 1u);
    EXPECT_EQ(lines[0], "Kernel phase times of the calculation (milliseconds, whole run):");
    EXPECT_EQ(lines.back(), "");
    // Finds a report line by its start: two spaces, the phase name, one space. An unknown name
    // gives an empty string.
    const auto line = [&](const std::string& name) {
        for (const std::string& l : lines)
            if (l.rfind("  " + name + " ", 0) == 0)
                return l;
        return std::string();
    };
    // Each figure carries its phase's name and unit; the value is in milliseconds.
    const std::pair<const char*, const char*> cases[] = {
        {"copy: equation data to the kernel arrays", " 0.012 ms"},
        {"solve: preconditioned matrix product", " 1.500 ms"},
        {"update: disk cells", " 10000.000 ms"},
        {"contacts: detection", " 0.000 ms"},
    };
    for (const auto& [name, value] : cases)
    {
        const std::string l = line(name);
        // Must stop the test here: on an empty line the unsigned subtraction below would wrap and
        // substr would throw.
        ASSERT_FALSE(l.empty()) << name;
        EXPECT_EQ(l.substr(l.size() - std::string(value).size()), value) << l;
    }
    EXPECT_FALSE(line("other: set-up, grid, untimed copies, release").empty());
    // Skips the title and the closing empty line, which carry no figure.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].substr(lines[i].size() - 3), " ms") << lines[i];
        EXPECT_NE(lines[i].find(':'), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("GPU"), std::string::npos) << lines[i];
    }
    EXPECT_FALSE(s.d_Allocated);
    EXPECT_TRUE(s.d_DiskX.empty());
    EXPECT_TRUE(s.d_ContactState.empty());
    EXPECT_TRUE(s.d_CellDiskList.empty());
#define VOREX_EXPECT_DISK_RELEASED(T, Name) EXPECT_TRUE(s.d_##Name.empty()) << #Name;
#define VOREX_EXPECT_OWN_RELEASED(T, name)  EXPECT_TRUE(s.name.empty()) << #name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_EXPECT_DISK_RELEASED)
    VOREX_KERNEL_DISK_ARRAYS(VOREX_EXPECT_OWN_RELEASED)
#undef VOREX_EXPECT_DISK_RELEASED
#undef VOREX_EXPECT_OWN_RELEASED
    EXPECT_EQ(s.d_DiskCount, 10);
}

TEST(KernelArrays, ScopedPhaseAddsWholeMicroseconds)
{
    CKernelArrays s;
    {
        // The time is added when the object goes out of scope, so the inner block has to close
        // before the timer is read.
        CScopedPhase phase(s, EKernelTimer::Other);
    }
    // Equal to its own floor means a whole number. Zero passes too, since an empty scope may last
    // under a microsecond.
    EXPECT_EQ(PhaseTime(s, EKernelTimer::Other), std::floor(PhaseTime(s, EKernelTimer::Other)));
    EXPECT_GE(s.d_PhaseEndStamp, s.d_PhaseStartStamp);
}

} // namespace
} // namespace DiskDDASolver
