// Bolt segments inside the assembly and update sequence: pair entries shared with bonds and
// grown on demand, and a bolt that holds, yields and breaks under a pulling load.
#include "StepStages.h"
#include "ContactTestScenes.h"
#include "ContactOpenClose.h"
#include "KernelSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneBond;
using Testing::CSceneDisk;
using Testing::CSceneOptions;

// One bolt of `partners.size()` segments from disk 0 to each partner, anchored 0.4 from the
// centres along the line between them. Law values are per segment (fully grouted).
void AddBolt(CKernelArrays& s, const std::vector<int32_t>& partners, double stiffness, double yieldFactor,
             double breakFactor, double plasticShare)
{
    const int32_t n = static_cast<int32_t>(partners.size());
    ASSERT_TRUE(AllocateBoltKernelArrays(s, 1, n, 1));
    s.d_BoltSegmentBegin[0] = 0, s.d_BoltSegmentEnd[0] = n;
    s.d_BoltLinkStart[0] = 0, s.d_BoltLinkEnd[0] = n;
    for (int32_t k = 0; k < n; ++k)
    {
        const int32_t j = partners[k];
        const double dx = s.d_DiskX[j] - s.d_DiskX[0], dy = s.d_DiskY[j] - s.d_DiskY[0];
        const double d = std::hypot(dx, dy);
        s.d_BoltSegmentList[k] = k;
        s.d_BoltSegmentDisk1[k] = 0, s.d_BoltSegmentDisk2[k] = j;
        s.d_BoltSegmentEnd1X[k] = s.d_DiskX[0] + 0.4 * dx / d, s.d_BoltSegmentEnd1Y[k] = s.d_DiskY[0] + 0.4 * dy / d;
        s.d_BoltSegmentEnd2X[k] = s.d_DiskX[j] - 0.4 * dx / d, s.d_BoltSegmentEnd2Y[k] = s.d_DiskY[j] - 0.4 * dy / d;
        const double length = d - 0.8;
        s.d_BoltSegmentLength[k] = s.d_BoltSegmentInitialLength[k] = s.d_BoltTotalInitialLength[k] = length;
        s.d_BoltSegmentStiffness[k] = s.d_BoltSegmentElasticStiffness[k] = stiffness / length;
        s.d_BoltSegmentYieldLength[k] = yieldFactor * length;
        s.d_BoltSegmentBreakLength[k] = breakFactor * length;
        s.d_BoltSegmentPlasticStiffness[k] = plasticShare * stiffness / length;
        s.d_BoltSegmentAnchorMode[k] = 1;
    }
}

void Step(CKernelArrays& s, CContactWork& w, CBoltWork& b)
{
    AssembleStepSystem({s, &w, &b});
    AddDiskEquationData(s);
    for (int pass = 0; pass < 32; ++pass)
    {
        const CSolveReport report = SolveKernelSystem(s);
        ASSERT_TRUE(report.Status == ESolveStatus::Converged || report.Status == ESolveStatus::IterationLimit);
        CheckDiskContactStates(s, w);
        if (s.d_ContactStateChanged == 0)
            break;
    }
    UpdateStepDisks({s, &w, &b});
}

TEST(AssignBoltPairEntries, SharesBondEntriesAndGrowsPairLists)
{
    // Disk 0 in the middle, bonded to disk 1 (touching); six more partners far from it.
    std::vector<CSceneDisk> disks(8);
    disks[0].Fixed = true;
    disks[1].X = 2.0;
    for (int k = 2; k < 8; ++k)
    {
        const double a = 0.9 * k;
        disks[k].X = 8.0 * std::cos(a), disks[k].Y = 8.0 * std::sin(a);
    }
    for (auto& d : disks)
        d.R = 1.0;
    CSceneOptions options;
    options.GravityY = 0.0;
    options.ContactReservePerDisk = 1;
    CKernelArrays s;
    CContactWork w;
    CBoltWork b;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {CSceneBond{0, 1}}, options));
    AddBolt(s, {1, 2, 3, 4, 5, 6, 7, 2}, 1e6, 1.5, 2.0, 0.1);
    AssembleStepSystem({s, &w, &b});

    ASSERT_EQ(s.d_DiskBondCount[0], 1);
    const int32_t bondPair = s.d_BondPairSlot[s.d_DiskBondStart[0]];
    EXPECT_EQ(s.d_PairColumnDisk[bondPair], 1);
    EXPECT_EQ(s.d_BoltSegmentState[0], bondPair) << "the segment shares the bond's entry";
    EXPECT_EQ(s.d_BoltSegmentState[7], s.d_BoltSegmentState[1]) << "a second segment to disk 2 shares the first";
    ASSERT_EQ(s.d_DiskContactCount[0], 0);
    EXPECT_EQ(s.d_DiskPairCount[0], 7);
    EXPECT_GE(b.PairRegrowths, 1);
    EXPECT_LE(s.d_DiskPairCount[0], s.d_DiskPairCapacity[0]);
    for (int32_t k = 0; k < 8; ++k)
    {
        const int32_t p = s.d_BoltSegmentState[k];
        ASSERT_GE(p, s.d_DiskPairStart[0]);
        ASSERT_LT(p, s.d_DiskPairStart[0] + s.d_DiskPairCount[0]);
        EXPECT_EQ(s.d_PairRowDisk[p], 0);
        EXPECT_EQ(s.d_PairColumnDisk[p], s.d_BoltSegmentDisk2[k]);
        const int32_t q = s.d_PairMirrorSlot[p];
        EXPECT_EQ(s.d_MirrorPairSlot[q], p);
        EXPECT_EQ(s.d_MirrorRowDisk[q], s.d_BoltSegmentDisk2[k]);
    }
    // Every disk's pair list still fits its capacity and every pair has its mirror.
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        EXPECT_LE(s.d_DiskPairCount[i], s.d_DiskPairCapacity[i]);
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p)
            EXPECT_EQ(s.d_MirrorPairSlot[s.d_PairMirrorSlot[p]], p);
    }
}

// A fully grouted segment between a fixed disk and a free one pulled by a rising load: the
// tension follows the elastic line, then the plastic one, and the segment breaks past its break
// length, after which the disk runs free.
TEST(BoltStages, PulledSegmentYieldsAndBreaks)
{
    std::vector<CSceneDisk> disks(2);
    disks[0].Fixed = true;
    disks[0].R = disks[1].R = 0.5;
    disks[1].X = 2.0;
    CSceneOptions options;
    options.GravityY = 0.0;
    options.TimeStep = 0.1;
    options.DynamicLevel = 1;
    CKernelArrays s;
    CContactWork w;
    CBoltWork b;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, options));
    const double k = 1e7; // axial stiffness E·A of the segment; length 1.2
    AddBolt(s, {1}, k * 1.2, 1.01, 1.05, 0.1);
    const double length0 = 1.2, k1 = k, yieldForce = k1 * 0.012;

    bool broke = false;
    double peak = 0.0;
    for (int step = 0; step < 150 && !broke; ++step)
    {
        // Raise the pulling load slowly; at level 1 each step moves towards equilibrium.
        const double load = 2e3 * step;
        s.d_BaseLoadU[1] = load;
        Step(s, w, b);
        const double length = s.d_BoltSegmentLength[0];
        if (s.d_BoltSegmentState[0] < 0)
        {
            broke = true;
            EXPECT_GT(length, 1.05 * length0);
            break;
        }
        // The tension always sits on the law for the present length.
        const double expected =
            length <= 1.01 * length0 ? k1 * (length - length0) : yieldForce + 0.1 * k1 * (length - 1.01 * length0);
        EXPECT_NEAR(s.d_BoltSegmentForce[0], std::max(0.0, expected), 1e-6 * yieldForce + 1e-9) << "step " << step;
        // Quasi-static: the bolt carries the load while elastic, and never more than the load.
        if (length <= 1.01 * length0)
        {
            EXPECT_NEAR(s.d_BoltSegmentForce[0], load, 0.02 * yieldForce) << "step " << step;
        }
        EXPECT_LE(s.d_BoltSegmentForce[0], load + 0.02 * yieldForce) << "step " << step;
        peak = std::max(peak, s.d_BoltSegmentForce[0]);
    }
    EXPECT_TRUE(broke);
    EXPECT_GT(peak, 1.3 * yieldForce) << "the segment went through its plastic range";
    const double x = s.d_DiskX[1];
    s.d_BaseLoadU[1] = 1e5;
    for (int step = 0; step < 5; ++step)
        Step(s, w, b);
    EXPECT_GT(s.d_DiskX[1] - x, 0.0) << "a broken segment holds nothing";
    EXPECT_LT(s.d_BoltSegmentPiece1X[0], s.d_BoltSegmentPiece2X[0]);
}

} // namespace
} // namespace DiskDDASolver
