// Assembly stages: base and inertia terms, prescribed velocities, entry clearing, re-detection start.
#include "KernelAssembly.h"
#include "StepStages.h"
#include "KernelTestSystems.h"

#include <gtest/gtest.h>

namespace DiskDDASolver
{
namespace
{

class KernelAssemblyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CKernelSizes z = Testing::MakeSizes(4, 8);
        z.BoundaryDiskCount = 3;
        ASSERT_TRUE(AllocateKernelArrays(s, z));
        for (int32_t i = 0; i < 4; ++i)
        {
            s.d_BaseDiagUU[i] = 10.0 + i;
            s.d_BaseDiagUV[i] = 0.5;
            s.d_BaseDiagUR[i] = 0.25;
            s.d_BaseDiagVV[i] = 20.0 + i;
            s.d_BaseDiagVR[i] = 0.125;
            s.d_BaseDiagRR[i] = 30.0 + i;
            s.d_BaseLoadU[i] = 1.0;
            s.d_BaseLoadV[i] = -9.81 * (i + 1);
            s.d_BaseLoadR[i] = 0.5;
            s.d_DiskMassTerm[i] = 2.0 * (i + 1);
            s.d_DiskInertiaTerm[i] = 0.5 * (i + 1);
            s.d_DiskVelocityX[i] = 0.1 * i;
            s.d_DiskVelocityY[i] = -0.2 * i;
            s.d_DiskAngularVelocity[i] = 3.0;
            // Each disk owns two pair and two mirror slots holding stale values of a previous step.
            s.d_DiskPairStart[i] = s.d_DiskMirrorStart[i] = 2 * i;
            s.d_DiskPairCount[i] = s.d_DiskMirrorCount[i] = 2;
        }
        for (int32_t p = 0; p < 8; ++p)
        {
            s.d_PairFlag[p] = s.d_MirrorFlag[p] = 0;
            s.d_PairBlockUU[p] = s.d_PairBlockRR[p] = 5.0;
            s.d_MirrorBlockUU[p] = s.d_MirrorBlockRV[p] = 6.0;
        }
    }

    CKernelArrays s;
};

TEST_F(KernelAssemblyTest, WithoutCouplingsBlocksAreBaseAndLoadsAddInertia)
{
    AssembleStepSystem({s});
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(s.d_DiagUU[i], s.d_BaseDiagUU[i]);
        EXPECT_EQ(s.d_DiagUV[i], 0.5);
        EXPECT_EQ(s.d_DiagVR[i], 0.125);
        EXPECT_EQ(s.d_DiagRR[i], s.d_BaseDiagRR[i]);
        EXPECT_DOUBLE_EQ(s.d_LoadU[i], 0.1 * i * 2.0 * (i + 1) + 1.0);
        EXPECT_DOUBLE_EQ(s.d_LoadV[i], -0.2 * i * 2.0 * (i + 1) + -9.81 * (i + 1));
        EXPECT_DOUBLE_EQ(s.d_LoadR[i], 0.5 * (i + 1) * 3.0 + 0.5);
    }
    for (int32_t p = 0; p < 8; ++p)
    {
        EXPECT_EQ(s.d_PairFlag[p], 1);
        EXPECT_EQ(s.d_MirrorFlag[p], 1);
        EXPECT_EQ(s.d_PairBlockUU[p], 0.0);
        EXPECT_EQ(s.d_PairBlockRR[p], 0.0);
        EXPECT_EQ(s.d_MirrorBlockUU[p], 0.0);
        EXPECT_EQ(s.d_MirrorBlockRV[p], 0.0);
    }
}

// A step's kernels add into open entries they close (the closing kernel, bolts), so every entry they
// used in one step must be cleared for the next, whichever mark it carries: used (0) or closed and
// not yet folded in (-1).
TEST_F(KernelAssemblyTest, EntriesUsedInAStepAreClearedForTheNext)
{
    AssembleStepSystem({s});
    // As the closing kernel leaves a contact it closed: pair entry used, mirror entry marked -1.
    s.d_PairFlag[3] = 0;
    s.d_PairBlockUU[3] -= 7.0;
    s.d_MirrorFlag[5] = -1;
    s.d_MirrorBlockUU[5] = 7.0;
    s.d_MirrorBlockRV[5] = 2.0;
    AssembleStepSystem({s});
    for (int32_t p = 0; p < 8; ++p)
    {
        EXPECT_EQ(s.d_PairFlag[p], 1) << p;
        EXPECT_EQ(s.d_MirrorFlag[p], 1) << p;
        EXPECT_EQ(s.d_PairBlockUU[p], 0.0) << p;
        EXPECT_EQ(s.d_MirrorBlockUU[p], 0.0) << p;
        EXPECT_EQ(s.d_MirrorBlockRV[p], 0.0) << p;
    }
    // The next step's closing starts from zeros.
    s.d_PairFlag[3] = 0;
    s.d_PairBlockUU[3] -= 7.0;
    EXPECT_EQ(s.d_PairBlockUU[3], -7.0);
}

TEST_F(KernelAssemblyTest, PrescribedVelocitiesEnterTheInertiaLoadOfTheSameStep)
{
    s.d_BoundaryDiskIndex = {2, 1, 2};
    s.d_BoundaryDiskVelocityX = {1.0, 4.0, 7.0};
    s.d_BoundaryDiskVelocityY = {2.0, 5.0, 8.0};
    AssembleStepSystem({s});
    EXPECT_EQ(s.d_DiskVelocityX[1], 4.0);
    EXPECT_EQ(s.d_DiskVelocityY[1], 5.0);
    EXPECT_EQ(s.d_DiskVelocityX[2], 7.0); // the later entry wins
    EXPECT_EQ(s.d_DiskVelocityY[2], 8.0);
    EXPECT_EQ(s.d_DiskAngularVelocity[2], 3.0); // rotation is not prescribed
    EXPECT_EQ(s.d_LoadU[2], 7.0 * 6.0 + 1.0);
    EXPECT_EQ(s.d_LoadV[1], 5.0 * 4.0 - 9.81 * 2);
}

TEST_F(KernelAssemblyTest, BoundaryEntryNamingNoDiskIsIgnored)
{
    s.d_BoundaryDiskIndex = {-1, 4, 0};
    s.d_BoundaryDiskVelocityX = {9.0, 9.0, 1.5};
    s.d_BoundaryDiskVelocityY = {9.0, 9.0, 2.5};
    AssembleStepSystem({s});
    EXPECT_EQ(s.d_DiskVelocityX[0], 1.5);
    EXPECT_EQ(s.d_DiskVelocityX[3], 0.1 * 3);
}

TEST_F(KernelAssemblyTest, AccumulatedDisplacementClearedOnlyWhenRedetecting)
{
    s.d_DiskAccumulatedX[1] = 0.3;
    s.d_DiskAccumulatedY[2] = -0.4;
    s.d_RedetectFlag = 0;
    AssembleStepSystem({s});
    EXPECT_EQ(s.d_DiskAccumulatedX[1], 0.3);
    s.d_RedetectFlag = 1;
    AssembleStepSystem({s});
    EXPECT_EQ(s.d_DiskAccumulatedX[1], 0.0);
    EXPECT_EQ(s.d_DiskAccumulatedY[2], 0.0);
    EXPECT_EQ(s.d_RedetectFlag, 1); // cleared by the disk update, not here
}

TEST_F(KernelAssemblyTest, GatherFoldsUsedMirrorEntriesIntoTheColumnDisk)
{
    InitializeDiskBlocksKernel(s);
    // Pair 0 of disk 0 couples to disk 1 through mirror 2 (disk 1's first slot).
    s.d_PairFlag[0] = 0;
    s.d_PairMirrorSlot[0] = 2;
    s.d_PairColumnDisk[0] = 1;
    const double block[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    double* pair[9] = {&s.d_PairBlockUU[0], &s.d_PairBlockUV[0], &s.d_PairBlockUR[0],
                       &s.d_PairBlockVU[0], &s.d_PairBlockVV[0], &s.d_PairBlockVR[0],
                       &s.d_PairBlockRU[0], &s.d_PairBlockRV[0], &s.d_PairBlockRR[0]};
    for (int k = 0; k < 9; ++k)
        *pair[k] = block[k];
    s.d_MirrorFlag[2] = 0;
    s.d_MirrorPairSlot[2] = 0;
    const double partial[9] = {10, 11, 12, 13, 14, 15, 16, 17, 18}; // UU UV UR loadU VV VR loadV loadR RR
    double* mirror[9] = {&s.d_MirrorBlockUU[2], &s.d_MirrorBlockUV[2], &s.d_MirrorBlockUR[2],
                         &s.d_MirrorBlockVU[2], &s.d_MirrorBlockVV[2], &s.d_MirrorBlockVR[2],
                         &s.d_MirrorBlockRU[2], &s.d_MirrorBlockRV[2], &s.d_MirrorBlockRR[2]};
    for (int k = 0; k < 9; ++k)
        *mirror[k] = partial[k];
    const double uu = s.d_DiagUU[1], uv = s.d_DiagUV[1], ur = s.d_DiagUR[1], vv = s.d_DiagVV[1];
    const double vr = s.d_DiagVR[1], rr = s.d_DiagRR[1], lu = s.d_LoadU[1], lv = s.d_LoadV[1], lr = s.d_LoadR[1];
    GatherMirrorEntriesKernel(s);
    EXPECT_EQ(s.d_DiagUU[1], uu + 10);
    EXPECT_EQ(s.d_DiagUV[1], uv + 11);
    EXPECT_EQ(s.d_DiagUR[1], ur + 12);
    EXPECT_EQ(s.d_LoadU[1], lu + 13);
    EXPECT_EQ(s.d_DiagVV[1], vv + 14);
    EXPECT_EQ(s.d_DiagVR[1], vr + 15);
    EXPECT_EQ(s.d_LoadV[1], lv + 16);
    EXPECT_EQ(s.d_LoadR[1], lr + 17);
    EXPECT_EQ(s.d_DiagRR[1], rr + 18);
    const double transposed[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(*mirror[k], transposed[k]) << k;
    EXPECT_EQ(s.d_MirrorBlockUU[3], 0.0); // flag 1: left as zeros
}

} // namespace
} // namespace DiskDDASolver
