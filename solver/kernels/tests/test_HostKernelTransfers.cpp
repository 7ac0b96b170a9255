// Host-kernel copies: field mapping, short host arrays, line-contact regrowth and gather.
#include "HostKernelTransfers.h"
#include "KernelTestSystems.h"

#include <gtest/gtest.h>

namespace DiskDDASolver
{
namespace
{

// Host arrays of a small task: every per-disk double array holds base + index, so a wrong
// mapping shows up as a wrong base.
struct CHostTask
{
    // N is the number of disks, M of prescribed disks, B of bonds, K of contact slots and Q of
    // cracks. N, B and K differ, so an array sized by the wrong one of them has the wrong length.
    static constexpr int32_t N = 4, M = 2, B = 3, K = 5, Q = 2;
    // These 19 arrays start empty and grow to N entries in the constructor; the other groups are
    // sized here and filled by index.
    std::vector<std::vector<double>> diskDoubles = std::vector<std::vector<double>>(19);
    std::vector<int64_t> listed = std::vector<int64_t>(N, -1), cells = {5, 6, 9, 10};
    std::vector<int32_t> sides = {0, 1, -1, 12};
    std::vector<int32_t> boundary = {3, 1};
    std::vector<std::vector<double>> bondDoubles = std::vector<std::vector<double>>(10, std::vector<double>(B));
    std::vector<int32_t> bondOther = {1, 2, 3}, bondType = {0, 1, 0}, bondState = {1, 0, 11};
    // Disk 3 has no bonds, and its start of 3 is one past the last bond. Such a start is valid as
    // long as the count is 0.
    std::vector<int32_t> bondStart = {0, 1, 2, 3}, bondCount = {1, 1, 1, 0};
    std::vector<std::vector<double>> contactDoubles = std::vector<std::vector<double>>(13, std::vector<double>(K));
    std::vector<std::vector<int32_t>> contactInts = std::vector<std::vector<int32_t>>(4, std::vector<int32_t>(K));
    // The capacities 2 + 1 + 1 + 1 fill all K slots. Disk 0 uses one of its two slots, and disk 2
    // owns a slot but uses none, so count and capacity cannot be mistaken for each other.
    std::vector<int32_t> contactStart = {0, 2, 3, 4}, contactCount = {1, 1, 0, 1}, contactSaved = {1, 1, 0, 1},
                         contactCapacity = {2, 1, 1, 1};
    std::vector<std::vector<double>> terms = std::vector<std::vector<double>>(9, std::vector<double>(N));
    std::vector<std::vector<double>> cracks = std::vector<std::vector<double>>(4, std::vector<double>(Q));
    std::vector<int32_t> crackType = {0, 2}, crackStart = {0, 1, 2, 2}, crackCount = {1, 1, 0, 0};

    CHostTask()
    {
        // An expected value can be read back to its source: 702 is field 7 of disk 2, and 1803 is
        // field 18 of disk 3.
        for (size_t f = 0; f < diskDoubles.size(); ++f)
            for (int32_t i = 0; i < N; ++i)
                diskDoubles[f].push_back(100.0 * f + i);
        // Steps of 10 are enough here because there are fewer than ten bonds, so 1051 can only be
        // field 5 of bond 1 within this group. The groups below follow the same scheme with other
        // bases.
        for (size_t f = 0; f < bondDoubles.size(); ++f)
            for (int32_t b = 0; b < B; ++b)
                bondDoubles[f][b] = 1000.0 + 10.0 * f + b;
        for (size_t f = 0; f < contactDoubles.size(); ++f)
            for (int32_t c = 0; c < K; ++c)
                contactDoubles[f][c] = 2000.0 + 10.0 * f + c;
        // The integer fields have no base: 32 is field 3 of slot 2.
        for (size_t f = 0; f < contactInts.size(); ++f)
            for (int32_t c = 0; c < K; ++c)
                contactInts[f][c] = static_cast<int32_t>(10 * f) + c;
        for (size_t f = 0; f < terms.size(); ++f)
            for (int32_t i = 0; i < N; ++i)
                terms[f][i] = 3000.0 + 10.0 * f + i;
        for (size_t f = 0; f < cracks.size(); ++f)
            for (int32_t k = 0; k < Q; ++k)
                cracks[f][k] = 4000.0 + 10.0 * f + k;
    }

    // The fields are filled by position. The two cell index arrays stand between d[7] and d[8],
    // and the sides come last, so an added field moves every later one.
    CHostInitialData View() const
    {
        CHostInitialData h;
        const auto& d = diskDoubles;
        h.Disks = {d[0], d[1],  d[2],  d[3],  d[4],  d[5],  d[6],  d[7],  listed, cells, d[8],
                   d[9], d[10], d[11], d[12], d[13], d[14], d[15], d[16], d[17],  d[18], sides};
        h.BoundaryDiskIndex = boundary;
        const auto& b = bondDoubles;
        h.Bonds = {b[0], b[1], b[2],      b[3],     b[4],      b[5],      b[6],     b[7],
                   b[8], b[9], bondOther, bondType, bondState, bondStart, bondCount};
        const auto& c = contactDoubles;
        h.Contacts = {c[0],         c[1],           c[2],           c[3],           c[4],           c[5],
                      c[6],         c[7],           c[8],           c[9],           c[10],          c[11],
                      c[12],        contactInts[0], contactInts[1], contactInts[2], contactInts[3], contactStart,
                      contactCount, contactSaved,   contactCapacity};
        h.ConstantTerms = {terms[0], terms[1], terms[2], terms[3], terms[4], terms[5], terms[6], terms[7], terms[8]};
        h.Cracks = {cracks[0], cracks[1], cracks[2], cracks[3], crackType, crackStart, crackCount};
        return h;
    }
};

// Sizes that match the host task: MakeSizes takes the disks and contact slots, and the remaining
// counts are set here. With other sizes the transfers could refuse the task's arrays.
CKernelSizes TaskSizes()
{
    CKernelSizes z = Testing::MakeSizes(CHostTask::N, CHostTask::K);
    z.BoundaryDiskCount = CHostTask::M;
    z.BondCapacity = CHostTask::B;
    z.MicroCrackCapacity = CHostTask::Q;
    return z;
}

// Checks fields from every group, mostly at an index other than 0, so that both a swapped field
// and a shifted element show.
TEST(HostKernelTransfers, InitialDataLandsInTheKernelArraysOfTheSameMeaning)
{
    CHostTask task;
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, TaskSizes()));
    ASSERT_TRUE(SendInitialDataToDevice(s, task.View()));
    EXPECT_EQ(s.d_DiskX[3], 3.0);
    EXPECT_EQ(s.d_DiskJointNormalY[2], 702.0);
    // The listed cells are -1 and the current cells are 5, 6, 9 and 10, so the two index arrays
    // cannot be swapped unnoticed.
    EXPECT_EQ(s.d_DiskListedCellIndex[0], -1);
    EXPECT_EQ(s.d_DiskCellIndex[3], 10);
    EXPECT_EQ(s.d_DiskMass[1], 801.0);
    EXPECT_EQ(s.d_DiskFrictionalCoefficient[1], 1001.0);
    EXPECT_EQ(s.d_DiskJointWidth[2], 1402.0);
    EXPECT_EQ(s.d_DiskJointFrictionFactor[2], 1502.0);
    EXPECT_EQ(s.d_DiskInertiaTerm[3], 1803.0);
    EXPECT_EQ(s.d_DiskJointSide[3], 12);
    EXPECT_EQ(s.d_BoundaryDiskIndex[0], 3);
    EXPECT_EQ(s.d_BondLength[2], 1002.0);
    // Field 5 of bond 1: 1000 + 50 + 1.
    EXPECT_EQ(s.d_BondCohesionForce[1], 1051.0);
    EXPECT_EQ(s.d_BondNormalDeformation2[0], 1090.0);
    EXPECT_EQ(s.d_BondState[2], 11);
    EXPECT_EQ(s.d_DiskBondStart[3], 3);
    EXPECT_EQ(s.d_ContactDamping[4], 2054.0);
    EXPECT_EQ(s.d_ContactMinNormalForce[1], 2121.0);
    EXPECT_EQ(s.d_ContactRollingMode[2], 32);
    EXPECT_EQ(s.d_ContactNormalX[0], 0.0); // computed by the kernels, not copied
    EXPECT_EQ(s.d_DiskContactCapacity[0], 2);
    // The constant terms go to the base arrays. The step arrays have a transfer of their own and
    // must still be zero, as the check of the step load below shows.
    EXPECT_EQ(s.d_BaseDiagUU[1], 3001.0);
    EXPECT_EQ(s.d_BaseDiagRR[1], 3051.0);
    EXPECT_EQ(s.d_BaseLoadR[3], 3083.0);
    EXPECT_EQ(s.d_StepLoadR[3], 0.0);
    EXPECT_EQ(s.d_CrackY2[1], 4031.0);
    EXPECT_EQ(s.d_CrackType[1], 2);
    EXPECT_EQ(s.d_DiskCrackStart[2], 2);
}

// A transfer is all or nothing: the lengths are checked before the first copy, so a refused call
// leaves the kernel arrays as they were.
TEST(HostKernelTransfers, ShortHostArrayCopiesNothing)
{
    CHostTask task;
    // Leaves K - 1 = 4 entries in a contact array, a group that comes after the disks.
    task.contactInts[2].pop_back();
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, TaskSizes()));
    EXPECT_FALSE(SendInitialDataToDevice(s, task.View()));
    // A copy of the disks would have put 3.0 here, even though the short array belongs to the
    // contacts.
    EXPECT_EQ(s.d_DiskX[3], 0.0);

    std::vector<double> shortTerm(CHostTask::N - 1);
    // A second task, because the first one was made short above.
    CHostTask full;
    CHostEquationTerms t = full.View().ConstantTerms;
    // Only one of the nine arrays is short, by one entry, and that is enough to refuse them all.
    t.DiskTermLoadV = shortTerm;
    EXPECT_FALSE(SendEquationDataToDevice(s, t));
    // Would be 3000 if the arrays before the short one had been copied.
    EXPECT_EQ(s.d_StepDiagUU[0], 0.0);
    // Without an allocation there is nowhere to copy to, so even complete terms are refused.
    CKernelArrays unallocated;
    EXPECT_FALSE(SendEquationDataToDevice(unallocated, full.View().ConstantTerms));
}

// A large model's copies are split into blocks shared by a team: every element lands, the last
// partial block's included.
TEST(HostKernelTransfers, LargeCopiesLandWhole)
{
    // An odd count, so no block length that is a power of two divides it and the last block is a
    // partial one.
    constexpr int32_t n = 70001;
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(n, 4)));
    for (int32_t i = 0; i < n; ++i)
    {
        // Every element has its own value, so a block copied to the wrong place shows as well as a
        // missing one.
        s.d_DiskDisplacementX[i] = i + 0.25;
        s.d_DiskDisplacementY[i] = -i;
        s.d_DiskRotation[i] = 1e-3 * i;
    }
    // Prefilled with -1, which neither x nor r can hold after the copy, so an element left out
    // would be seen.
    std::vector<double> x(n, -1.0), y(n, -1.0), r(n, -1.0);
    ASSERT_TRUE(GetDisplacementIncrementsFromDevice(s, x, y, r));
    EXPECT_EQ(x, s.d_DiskDisplacementX);
    EXPECT_EQ(y, s.d_DiskDisplacementY);
    EXPECT_EQ(r, s.d_DiskRotation);
}

// The step terms use the same nine-array layout as the constant terms but land in the step arrays:
// 3012 is field 1 of disk 2, and 3060 is field 6 of disk 0.
TEST(HostKernelTransfers, StepTermsAndBoundaryVelocities)
{
    CHostTask task;
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, TaskSizes()));
    ASSERT_TRUE(SendEquationDataToDevice(s, task.View().ConstantTerms));
    EXPECT_EQ(s.d_StepDiagUV[2], 3012.0);
    EXPECT_EQ(s.d_StepLoadU[0], 3060.0);
    // One velocity per entry of the boundary list, so both arrays have M = 2 entries and are not
    // indexed by disk.
    const std::vector<double> vx = {1.5, 2.5}, vy = {-1.0, -2.0};
    ASSERT_TRUE(SendBoundaryDiskValuesToDevice(s, vx, vy));
    EXPECT_EQ(s.d_BoundaryDiskVelocityY[1], -2.0);

    // With no prescribed disks, empty arrays have the right length, so the call succeeds.
    CKernelArrays none;
    ASSERT_TRUE(AllocateKernelArrays(none, Testing::MakeSizes(2, 2)));
    EXPECT_TRUE(SendBoundaryDiskValuesToDevice(none, {}, {}));
}

// The exchange swaps whole arrays in place of copying them. Each array must hold exactly N
// entries, since the kernel goes on to use the host's array as its own; an array that is too long
// is refused just like a short one.
TEST(HostKernelTransfers, StepTermsChangePlacesWithTheKernelArraysOnlyWhenEveryArrayHoldsN)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(3, 2)));
    std::vector<std::vector<double>> host(9);
    for (size_t f = 0; f < host.size(); ++f)
        host[f] = {10.0 * f, 10.0 * f + 1, 10.0 * f + 2};
    // Hands over pointers to the vectors themselves, not to their elements, so they stay valid
    // when a vector grows or trades its storage.
    const auto terms = [&host] {
        return CHostEquationTermArrays{&host[0], &host[1], &host[2], &host[3], &host[4],
                                       &host[5], &host[6], &host[7], &host[8]};
    };
    host[4].push_back(0.0); // one array too long: nothing changes places
    EXPECT_FALSE(ExchangeEquationDataWithDevice(s, terms()));
    // Array 0 has the right length and still stays with the host, so the lengths are all checked
    // before the first swap.
    EXPECT_EQ(host[0][1], 1.0);
    EXPECT_EQ(s.d_StepDiagUU[1], 0.0);
    host[4].pop_back();
    CKernelArrays unallocated;
    EXPECT_FALSE(ExchangeEquationDataWithDevice(unallocated, terms()));

    ASSERT_TRUE(ExchangeEquationDataWithDevice(s, terms()));
    EXPECT_EQ(s.d_StepDiagUU[1], 1.0);
    // Field 4 of disk 2: 10·4 + 2.
    EXPECT_EQ(s.d_StepDiagVR[2], 42.0);
    EXPECT_EQ(s.d_StepLoadR[0], 80.0);
    for (const std::vector<double>& v : host)
        EXPECT_EQ(v, std::vector<double>(3, 0.0)); // the kernel's arrays
}

// The line-contact arrays take their length from the index list that is sent, so the indices must
// come before the terms. A new count gives new zeroed arrays, and the same count keeps the old
// ones.
TEST(HostKernelTransfers, LineContactArraysFollowTheHostCount)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(6, 4)));
    const std::vector<int32_t> three = {0, 2, 4};
    ASSERT_TRUE(SendLineContactIndicesToDevice(s, three));
    const std::vector<double> k3 = {1.0, 2.0, 3.0};
    // Puts nonzero values into the three entries, so that the zeros expected after the regrowth
    // are known to be new.
    ASSERT_TRUE(SendLineContactTermsToDevice(s, k3, k3, k3));

    const std::vector<int32_t> five = {5, 4, 3, 1, 0};
    ASSERT_TRUE(SendLineContactIndicesToDevice(s, five));
    EXPECT_EQ(s.d_LineContactCount, 5);
    EXPECT_EQ(s.d_LineContactDisk, five);
    // The first three entries are zero too: going from 3 to 5 entries drops the old stiffness and
    // does not carry it over.
    for (const auto* v : {&s.d_LineContactStiffnessUU, &s.d_LineContactStiffnessUV, &s.d_LineContactStiffnessVV,
                          &s.d_LineContactDisplacementX, &s.d_LineContactDisplacementY})
        EXPECT_EQ(*v, std::vector<double>(5, 0.0));

    const std::vector<double> k5 = {1, 2, 3, 4, 5};
    ASSERT_TRUE(SendLineContactTermsToDevice(s, k5, k5, k5));
    // Five entries again, but in another order. The stiffness stays with the position and not with
    // the disk: entry 0 keeps its 1 while its disk changes from 5 to 0, so a caller that changes
    // the disks has to send the terms again.
    const std::vector<int32_t> same = {0, 1, 2, 3, 4};
    ASSERT_TRUE(SendLineContactIndicesToDevice(s, same));
    EXPECT_EQ(s.d_LineContactDisk, same);
    EXPECT_EQ(s.d_LineContactStiffnessVV, k5); // same count: arrays and values kept

    // With 6 disks the valid indices are 0 to 5, so 6 is the first one out of range. The whole
    // list is refused and the former five stay, although its first entry is valid.
    const std::vector<int32_t> bad = {0, 6};
    EXPECT_FALSE(SendLineContactIndicesToDevice(s, bad));
    EXPECT_EQ(s.d_LineContactDisk, same);
    // One short array among the three is enough to refuse the terms.
    const std::vector<double> tooShort = {1.0};
    EXPECT_FALSE(SendLineContactTermsToDevice(s, tooShort, k5, k5));
}

// Entry k takes the displacement of the disk its index names. The list {3, 0} runs backwards and
// skips disks, so a plain copy of the first two displacements would fail.
TEST(HostKernelTransfers, LineContactDisplacementsAreGatheredFromTheirDisks)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(4, 4)));
    for (int32_t i = 0; i < 4; ++i)
    {
        s.d_DiskDisplacementX[i] = 0.1 * (i + 1);
        s.d_DiskDisplacementY[i] = -0.01 * (i + 1);
    }
    const std::vector<int32_t> disks = {3, 0};
    ASSERT_TRUE(SendLineContactIndicesToDevice(s, disks));
    std::vector<double> x(2), y(2);
    ASSERT_TRUE(GetLineContactDataFromDevice(s, x, y));
    // Exact comparison holds because the factors are 4 and 1, and multiplying by them adds no
    // rounding.
    EXPECT_EQ(x, (std::vector<double>{0.4, 0.1}));
    EXPECT_EQ(y, (std::vector<double>{-0.04, -0.01}));
}

TEST(HostKernelTransfers, ResultsReadBackIncludingGrownContactSlots)
{
    CHostTask task;
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, TaskSizes()));
    ASSERT_TRUE(SendInitialDataToDevice(s, task.View()));
    // Changed in the kernel after the sending, so the values read back must come from the kernel
    // arrays and not from the host's.
    s.d_DiskDisplacementY[2] = 0.5;
    s.d_DiskCellIndex[1] = 99;
    s.d_RedetectFlag = 0;
    s.d_MaxDisplacementIncrementSquared = 0.25;

    std::vector<double> dx(4), dy(4), dr(4);
    ASSERT_TRUE(GetDisplacementIncrementsFromDevice(s, dx, dy, dr));
    EXPECT_EQ(dy[2], 0.5);
    std::vector<std::vector<double>> d(8, std::vector<double>(4));
    std::vector<int64_t> cells(4);
    ASSERT_TRUE(GetDiskUpdateDataFromDevice(s, {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], cells}));
    // Field 2 of disk 1. The disk results come in the order of the first eight disk arrays that
    // were sent.
    EXPECT_EQ(d[2][1], 201.0);
    EXPECT_EQ(cells[1], 99);
    EXPECT_EQ(GetRedetectionFlagFromDevice(s), 0);
    EXPECT_EQ(GetMaxDisplacementIncrementFromDevice(s), 0.25);

    // Grows the contact slots from 5 to 9, as new contacts can do during a run. The host's arrays
    // are then too small, so it must ask for the count first and size its arrays from it, as the
    // next lines do.
    ResizeContactSlots(s, 9);
    s.d_ContactState[8] = 3;
    const int32_t k = GetDiskContactCountFromDevice(s);
    ASSERT_EQ(k, 9);
    std::vector<std::vector<double>> cd(6, std::vector<double>(k));
    std::vector<std::vector<int32_t>> ci(4, std::vector<int32_t>(k));
    std::vector<int32_t> start(4), count(4);
    const CHostContactResults contacts{cd[0], cd[1], cd[2], cd[3], cd[4], cd[5],
                                       ci[0], ci[1], ci[2], ci[3], start, count};
    ASSERT_TRUE(GetDiskContactDataFromDevice(s, contacts));
    // Slot 8 exists only since the growth, so this fails if the copy stops at the slot count of
    // the allocation.
    EXPECT_EQ(ci[1][8], 3);
    // Field 0 of slot 4, sent before the growth: resizing keeps what the old slots held.
    EXPECT_EQ(cd[0][4], 2004.0);
    EXPECT_EQ(start[3], 4);

    std::vector<std::vector<double>> bd(4, std::vector<double>(3));
    std::vector<int32_t> other(3), bondStart(4), bondCount(4);
    // Only part of the bond arrays is read back, so the positions differ from those sent: index 1
    // here is field 7 there, which gives 1072 for bond 2.
    ASSERT_TRUE(GetBondDataFromDevice(s, {bd[0], bd[1], bd[2], bd[3], other, bondStart, bondCount}));
    EXPECT_EQ(bd[1][2], 1072.0); // shear deformation
    EXPECT_EQ(other[2], 3);

    std::vector<std::vector<double>> kd(4, std::vector<double>(2));
    std::vector<int32_t> type(2), crackCount(4);
    ASSERT_TRUE(GetMicroCrackDataFromDevice(s, {kd[0], kd[1], kd[2], kd[3], type, crackCount}));
    EXPECT_EQ(kd[2][0], 4020.0);
    EXPECT_EQ(crackCount[1], 1);
    // One entry where the two cracks need two.
    std::vector<int32_t> tooShort(1);
    EXPECT_FALSE(GetMicroCrackDataFromDevice(s, {kd[0], kd[1], kd[2], kd[3], tooShort, crackCount}));
}

// Bolt arrays have an allocation of their own, separate from the disks and contacts, and it has to
// come before any bolt data can be sent.
TEST(HostKernelTransfers, BoltDataRoundTrip)
{
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(3, 3)));
    CHostBoltArrays none;
    EXPECT_FALSE(SendBoltDataToDevice(s, none)); // no bolt arrays yet
    ASSERT_TRUE(AllocateBoltKernelArrays(s, 1, 2, 1));
    // Each array has one entry for each of the two segments. Field f holds 10·f and 10·f + 1, so
    // the 171 checked below is field 17 of segment 1.
    std::vector<std::vector<double>> d(18, std::vector<double>(2));
    for (size_t f = 0; f < d.size(); ++f)
        d[f] = {10.0 * f, 10.0 * f + 1};
    std::vector<std::vector<int32_t>> g(5, std::vector<int32_t>(2, 1));
    std::vector<int32_t> one = {0}, two = {2};
    const CHostBoltArrays h{one,   two,   d[0],  d[1],  d[2],  d[3],  d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11],
                            d[12], d[13], d[14], d[15], d[16], d[17], g[0], g[1], g[2], g[3], g[4], one,  two};
    ASSERT_TRUE(SendBoltDataToDevice(s, h));
    EXPECT_EQ(s.d_BoltSegmentDamping[1], 171.0);
    EXPECT_EQ(s.d_BoltLinkEnd[0], 2);
    // All the states were sent as 1, so -100 on the way back proves that the kernel's value is
    // read.
    s.d_BoltSegmentState[1] = -100;
    std::vector<int32_t> state(2);
    std::vector<std::vector<double>> r(9, std::vector<double>(2));
    // The results are a selection in their own order: r[0] is the field sent as d[2], and r[8] the
    // one sent as d[11].
    ASSERT_TRUE(GetBoltDataFromDevice(s, {state, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]}));
    EXPECT_EQ(state[1], -100);
    EXPECT_EQ(r[0][1], 21.0);  // force
    EXPECT_EQ(r[8][0], 110.0); // piece 2 y
}

} // namespace
} // namespace DiskDDASolver
