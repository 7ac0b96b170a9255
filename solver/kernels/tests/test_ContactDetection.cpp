// Contact detection and the contact, pair and mirror lists against a brute-force oracle.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CellLists.h"
#include "StepStages.h"
#include "ContactDetection.h"
#include "ContactLists.h"
#include "ContactTestScenes.h"
#include "DiskMotion.h"
#include "KernelGrid.h"
#include "KernelParallel.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace DiskDDASolver {
namespace {

using Testing::CSceneBond;
using Testing::CSceneDisk;
using Testing::CSceneOptions;
using PairSet = std::set<std::pair<int32_t, int32_t>>;

// Every pair closer than the search distance and not bonded, by testing all pairs.
PairSet BruteForceContacts(const CKernelArrays& s, const std::set<std::pair<int32_t, int32_t>>& bonded) {
    // Pairs are built with a < b, the order in which the lists store them, so `bonded` must hold
    // its pairs lower index first too. The comparison is strict: a gap equal to the search
    // distance is no contact.
    PairSet pairs;
    for (int32_t a = 0; a < s.d_DiskCount; ++a)
        for (int32_t b = a + 1; b < s.d_DiskCount; ++b) {
            const double gap = std::hypot(s.d_DiskX[b] - s.d_DiskX[a], s.d_DiskY[b] - s.d_DiskY[a]) -
                               (s.d_DiskRadius[a] + s.d_DiskRadius[b]);
            if (gap < s.d_SearchDistance && !bonded.count({a, b})) pairs.insert({a, b});
        }
    return pairs;
}

// A set would silently swallow a contact listed twice, so the result of each insertion is checked
// while the set is built.
PairSet ListedContacts(const CKernelArrays& s) {
    PairSet pairs;
    for (int32_t a = 0; a < s.d_DiskCount; ++a)
        for (int32_t k = 0; k < s.d_DiskContactCount[a]; ++k) {
            const int32_t c = s.d_DiskContactStart[a] + k;
            EXPECT_TRUE(pairs.insert({a, s.d_ContactOtherDisk[c]}).second) << "duplicate contact " << a;
        }
    return pairs;
}

// Pair and mirror numbering invariants after a re-detection.
void ExpectListInvariants(const CKernelArrays& s) {
    // Walks each disk's contact, pair and mirror slices and marks every slot it meets, so that
    // overlap between disks shows up as a slot used twice. The ASSERTs guard the indices used
    // afterwards and end only this function.
    const int32_t n = s.d_DiskCount;
    std::vector<int32_t> mirrorsWanted(n, 0);
    std::vector<char> pairUsed(s.d_PairCapacity, 0), mirrorUsed(s.d_MirrorCapacity, 0), slotUsed(s.d_ContactSlotCount, 0);
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_LE(s.d_DiskContactCount[i], s.d_DiskContactCapacity[i]);
        // A breaking bond becomes a contact of the same disk, so the contact slice must have room
        // for all its bonds on top of the present contacts.
        ASSERT_LE(s.d_DiskBondCount[i] + s.d_DiskContactCount[i], s.d_DiskContactCapacity[i]) << "no room to convert a bond";
        ASSERT_LE(s.d_DiskContactStart[i] + s.d_DiskContactCapacity[i], s.d_ContactSlotCount);
        // The whole capacity is marked, not just the slots in use, because a slice may fill up
        // later without being moved.
        for (int32_t c = s.d_DiskContactStart[i]; c < s.d_DiskContactStart[i] + s.d_DiskContactCapacity[i]; ++c) {
            ASSERT_EQ(slotUsed[c], 0) << "contact slices overlap";
            slotUsed[c] = 1;
        }
        ASSERT_EQ(s.d_DiskPairCount[i], s.d_DiskBondCount[i] + s.d_DiskContactCount[i]);
        ASSERT_LE(s.d_DiskPairCount[i], s.d_DiskPairCapacity[i]);
        ASSERT_LE(s.d_DiskPairStart[i] + s.d_DiskPairCapacity[i], s.d_PairCapacity);
        ASSERT_LE(s.d_DiskMirrorCount[i], s.d_DiskMirrorCapacity[i]);
        ASSERT_LE(s.d_DiskMirrorStart[i] + s.d_DiskMirrorCapacity[i], s.d_MirrorCapacity);
        // The counter p runs on through both loops: a disk's pair entries are its bonds in order,
        // followed directly by its contacts. With one bond and two contacts, the bond has the
        // first slot and the contacts the next two.
        int32_t p = s.d_DiskPairStart[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < s.d_DiskBondStart[i] + s.d_DiskBondCount[i]; ++b, ++p) {
            EXPECT_EQ(s.d_BondPairSlot[b], p);
            EXPECT_EQ(s.d_PairColumnDisk[p], s.d_BondOtherDisk[b]);
        }
        for (int32_t c = s.d_DiskContactStart[i]; c < s.d_DiskContactStart[i] + s.d_DiskContactCount[i]; ++c, ++p) {
            EXPECT_EQ(s.d_ContactPairSlot[c], p);
            EXPECT_EQ(s.d_PairColumnDisk[p], s.d_ContactOtherDisk[c]);
            EXPECT_GT(s.d_ContactOtherDisk[c], i);
            EXPECT_TRUE(s.d_ContactState[c] >= -1 && s.d_ContactState[c] <= 4) << s.d_ContactState[c];
        }
        for (p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p) {
            // The check and the marking happen in one expression: the old value must be 0, and the
            // slot counts as used from here on.
            EXPECT_EQ(pairUsed[p]++, 0);
            EXPECT_EQ(s.d_PairRowDisk[p], i);
            const int32_t j = s.d_PairColumnDisk[p];
            const int32_t q = s.d_PairMirrorSlot[p];
            // Each pair asks for one mirror in its column disk's list. Since the mirror slots are
            // distinct and inside that list, the equal counts checked at the end prove that no
            // stray or missing mirror is left.
            ++mirrorsWanted[j];
            ASSERT_GE(q, s.d_DiskMirrorStart[j]);
            ASSERT_LT(q, s.d_DiskMirrorStart[j] + s.d_DiskMirrorCount[j]) << "mirror outside the column disk's list";
            EXPECT_EQ(mirrorUsed[q]++, 0);
            EXPECT_EQ(s.d_MirrorPairSlot[q], p);
            EXPECT_EQ(s.d_MirrorRowDisk[q], j);
            EXPECT_EQ(s.d_MirrorColumnDisk[q], i);
        }
    }
    for (int32_t j = 0; j < n; ++j) EXPECT_EQ(s.d_DiskMirrorCount[j], mirrorsWanted[j]) << "disk " << j;
}

struct CPackingCase {
    uint64_t Seed;
    int32_t Reserve;  // initial contact slots per disk; 0 forces regrowth with a rerun
};

class DetectionOracle : public ::testing::TestWithParam<CPackingCase> {};

// Random packings are re-detected four times, with moves in between, and compared with the
// brute-force set each time. Later rounds start from filled lists, so they also check that
// surviving contacts keep their data and separated ones disappear.
TEST_P(DetectionOracle, ListsMatchBruteForceThroughMovesAndRegrowth) {
    std::mt19937_64 rng(GetParam().Seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<CSceneDisk> disks(400);
    for (CSceneDisk& d : disks) {
        d.R = 0.5 + 0.5 * u(rng);
        d.X = 30.0 * u(rng);
        d.Y = 30.0 * u(rng);
    }
    // Bonds between some close pairs (listed under the lower index).
    std::vector<CSceneBond> bonds;
    std::set<std::pair<int32_t, int32_t>> bonded;
    // The break allows at most one bond per disk as the lower index, though a disk can gather
    // several as the higher one. Only overlapping pairs draw a random number here, so changing the
    // condition changes all later draws for the same seed.
    for (int32_t a = 0; a < 400 && bonds.size() < 60; ++a)
        for (int32_t b = a + 1; b < 400; ++b)
            if (std::hypot(disks[b].X - disks[a].X, disks[b].Y - disks[a].Y) < disks[a].R + disks[b].R &&
                u(rng) < 0.5 && bonded.insert({a, b}).second) {
                CSceneBond bond;
                bond.A = a;
                bond.B = b;
                bonds.push_back(bond);
                break;
            }
    CSceneOptions o;
    o.ContactReservePerDisk = GetParam().Reserve;
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, bonds, o));

    for (int round = 0; round < 4; ++round) {
        // Mark the surviving records so that a record move can be checked.
        for (int32_t a = 0; a < s.d_DiskCount; ++a)
            for (int32_t c = s.d_DiskContactStart[a]; c < s.d_DiskContactStart[a] + s.d_DiskContactCount[a]; ++c) {
                // The values never include -1, so a state of -1 after the re-detection can only
                // belong to a contact that is new in this round.
                s.d_ContactState[c] = static_cast<int32_t>(c % 5);  // as the steps leave them: 0 to 4
                // The label identifies the pair, since indices stay below 400: the contact of disk
                // 12 with disk 57 gets 12057. A record moved to the wrong slot would carry a label
                // that does not match its own disks.
                s.d_ContactShearDisplacement[c] = a * 1000.0 + s.d_ContactOtherDisk[c];
            }
        RedetectDiskContacts(s, w);
        // With no slots at all, the contacts found in the first round cannot be stored until the
        // lists have grown, hence the second pass. Later rounds already have room from this
        // growth, so they make no such demand.
        if (GetParam().Reserve == 0 && round == 0) {
            EXPECT_GE(w.ContactRegrowths, 1);
            EXPECT_EQ(w.DetectionPasses, 2) << "a full list reruns the detection once";
        }
        EXPECT_EQ(ListedContacts(s), BruteForceContacts(s, bonded)) << "round " << round;
        ExpectListInvariants(s);
        // The step's record of the tangential terms, which the open-close passes read, covers every slot.
        EXPECT_GE(s.m_ContactTangentTerms.size(), static_cast<size_t>(s.d_ContactSlotCount)) << "round " << round;
        for (int32_t a = 0; a < s.d_DiskCount; ++a)
            for (int32_t c = s.d_DiskContactStart[a]; c < s.d_DiskContactStart[a] + s.d_DiskContactCount[a]; ++c) {
                // New contacts have no label from before and are passed over.
                if (s.d_ContactState[c] != -1) {
                    EXPECT_EQ(s.d_ContactShearDisplacement[c], a * 1000.0 + s.d_ContactOtherDisk[c]);
                }
            }

        // Move every disk a little and a few across several cells.
        for (int32_t i = 0; i < s.d_DiskCount; ++i) {
            // Every 37th disk, 11 of the 400, can shift by up to 2 in each direction, the others
            // by up to 0.3. The clamp keeps them all inside the square they were created in.
            const double step = (i % 37 == 0) ? 4.0 : 0.6;
            s.d_DiskX[i] = std::clamp(s.d_DiskX[i] + step * (u(rng) - 0.5), 0.0, 30.0);
            s.d_DiskY[i] = std::clamp(s.d_DiskY[i] + step * (u(rng) - 0.5), 0.0, 30.0);
        }
        // The positions were written by hand, so the cell indices have to be brought up to date
        // before the next round searches the cells.
        ComputeDiskCellsKernel(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Packings, DetectionOracle,
                         ::testing::Values(CPackingCase{1, 4}, CPackingCase{2, 0}, CPackingCase{3, 1},
                                           CPackingCase{4, 0}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.Seed) + "Reserve" +
                                    std::to_string(info.param.Reserve);
                         });

// The pile, with its floor and walls, fills eight reduction blocks: the detection's loops form
// the team of eight they are compared at.
TEST(ContactLists, ResultsDoNotDependOnTheThreadCount) {
    auto run = [](int threads) {
        const VorexParallel::Testing::CScopedThreadCount count(threads);
        const auto disks = Testing::MakePile(8 * static_cast<int32_t>(kReductionBlock) - 500, 0.4, 0.6, 0.5, 7);
        std::vector<CSceneDisk> shaken = disks;
        // The generator is created inside the lambda with a fixed seed, so both runs shake the
        // pile identically and any difference comes from the thread count.
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        for (CSceneDisk& d : shaken)
            if (!d.Fixed) d.X += u(rng), d.Y += u(rng);
        auto s = std::make_unique<CKernelArrays>();
        CContactWork w;
        CSceneOptions o;
        o.ContactReservePerDisk = 1;
        EXPECT_TRUE(Testing::BuildScene(*s, w, shaken, {}, o));
        // Clearing the record after the scene is built makes the check below speak for the
        // detection alone. Without that check, the comparison could pass with both runs on a
        // single thread.
        s->d_LargestTeam = 0;
        RedetectDiskContacts(*s, w);
        EXPECT_EQ(s->d_LargestTeam, threads) << "the detection's team did not form";
        return s;
    };
    auto one = run(1);
    auto many = run(8);
    // The arrays are compared element by element, so the numbering and order of the entries must
    // agree, not merely the set of contacts.
    EXPECT_EQ(one->d_DiskContactStart, many->d_DiskContactStart);
    EXPECT_EQ(one->d_DiskContactCount, many->d_DiskContactCount);
    EXPECT_EQ(one->d_ContactOtherDisk, many->d_ContactOtherDisk);
    EXPECT_EQ(one->d_PairColumnDisk, many->d_PairColumnDisk);
    EXPECT_EQ(one->d_PairMirrorSlot, many->d_PairMirrorSlot);
    EXPECT_EQ(one->d_MirrorPairSlot, many->d_MirrorPairSlot);
    EXPECT_EQ(one->d_CellDiskList, many->d_CellDiskList);
}

// Three disks in a row: 0-1 bonded and overlapping, 1-2 at exactly the search distance, 0-2 far.
class DetectionEdges : public ::testing::Test {
protected:
    // Disk 2 sits so that its gap to disk 1 is exactly gap12: (3.5 + gap12 − 1.5) − 2. Its gap to
    // disk 0 is then 1.5 + gap12.
    void Build(int32_t reserve, double gap12) {
        std::vector<CSceneDisk> disks(3);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
        disks[1] = {.X = 1.5, .Y = 0.0, .R = 1.0};
        disks[2] = {.X = 3.5 + gap12, .Y = 0.0, .R = 1.0};
        CSceneBond bond;
        CSceneOptions o;
        o.ContactReservePerDisk = reserve;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {bond}, o));
    }
    CKernelArrays s;
    CContactWork w;
};

TEST_F(DetectionEdges, BondedPairsAndGapsAtTheSearchDistanceGetNoContact) {
    // The centres are 4 apart and the radii sum to 2, all exact in binary, so the gap equals the
    // search distance without rounding. Moving disk 2 by 1e-9 is then enough to bring the pair in.
    Build(4, 2.0);  // search distance = 2 x smallest radius = 2
    RedetectDiskContacts(s, w);
    EXPECT_EQ(s.d_DiskContactCount[0], 0);
    EXPECT_EQ(s.d_DiskContactCount[1], 0);
    s.d_DiskX[2] -= 1e-9;
    s.d_RedetectFlag = 1;
    RedetectDiskContacts(s, w);
    ASSERT_EQ(s.d_DiskContactCount[1], 1);
    const int32_t c = s.d_DiskContactStart[1];
    EXPECT_EQ(s.d_ContactOtherDisk[c], 2);
    EXPECT_EQ(s.d_ContactState[c], -1);
    // The centres are still almost 4 apart here, so the reference distance of a new contact is the
    // sum of the radii and not the distance at which it was found.
    EXPECT_EQ(s.d_ContactReferenceDistance[c], 2.0);
    EXPECT_EQ(s.d_ContactMinNormalForce[c], kNoMinNormalForce);
    // Found again: not duplicated, the mark is taken off again.
    s.d_ContactState[c] = 3;
    RedetectDiskContacts(s, w);
    EXPECT_EQ(s.d_DiskContactCount[1], 1);
    // The start is read again instead of reusing c, because a re-detection may lay out the slices
    // anew.
    EXPECT_EQ(s.d_ContactState[s.d_DiskContactStart[1]], 3);
}

TEST_F(DetectionEdges, RoomForBondsAndContactsRegrowsWithoutRerun) {
    // The gap between disks 0 and 2 is 1.5 + 0.5 = 2, again exactly the search distance, so disk 0
    // gets no contact and its bond is the only demand on its single slot.
    Build(1, 0.5);  // disk 0: one bond, capacity 1; disk 1: one new contact fits its one slot
    RedetectDiskContacts(s, w);
    EXPECT_EQ(w.DetectionPasses, 1);
    ExpectListInvariants(s);
    EXPECT_EQ(s.d_DiskContactCount[1], 1);
}

TEST(ContactLists, NoDisksAndNoCouplingsNeedNoGrowth) {
    // The empty scene must pass through a whole step, including the solve, without a disk to work
    // on. The same arrays then take a second scene, whose disks have gaps of 8.
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildScene(s, w, {}, {}, {}));
    EXPECT_TRUE(Testing::StepScene(s, w).SolvedOk);
    // Disks far apart: nothing is found, nothing grows, every count stays 0.
    std::vector<CSceneDisk> disks(3);
    for (int32_t i = 0; i < 3; ++i) disks[i] = {.X = 10.0 * i, .Y = 0.0, .R = 1.0};
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, {}));
    EXPECT_TRUE(Testing::StepScene(s, w).SolvedOk);
    EXPECT_EQ(w.ContactRegrowths + w.PairRegrowths + w.MirrorRegrowths, 0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.d_DiskContactCount[i], 0);
        EXPECT_EQ(s.d_DiskPairCount[i], 0);
        EXPECT_EQ(s.d_DiskMirrorCount[i], 0);
    }
}

TEST(CellLists, EveryDiskIsListedOnceInItsOwnCellInIndexOrder) {
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> u(0.0, 20.0);
    std::vector<CSceneDisk> disks(300);
    for (CSceneDisk& d : disks) d = {.X = u(rng), .Y = u(rng), .R = 0.5};
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, {}));
    // Both spoilt indices must be put right by the rebuild itself, as no cell computation is
    // called in between.
    s.d_DiskCellIndex[7] = -1;                   // not computed yet
    s.d_DiskX[8] = -50.0;                   // left the calculation area
    s.d_DiskCellIndex[8] = s.d_GridCellCount + 3;  // and carries a cell outside the grid
    RebuildCellListsKernel(s);
    std::vector<int32_t> seen(300, 0);
    int32_t placed = 0;
    for (int64_t c = 0; c < s.d_GridCellCount; ++c) {
        if (s.d_CellListCount[c] == 0) continue;
        // `placed` is the number of disks in all earlier cells, so each list must begin where the
        // previous occupied one ended, with no holes in the disk list.
        EXPECT_EQ(s.d_CellListStart[c], placed) << "occupied cells lie in ascending order";
        placed += s.d_CellListCount[c];
        int32_t last = -1;
        for (int32_t e = s.d_CellListStart[c]; e < s.d_CellListStart[c] + s.d_CellListCount[c]; ++e) {
            const int32_t i = s.d_CellDiskList[e];
            EXPECT_GT(i, last);
            last = i;
            ++seen[i];
            EXPECT_EQ(s.d_DiskCellIndex[i], c);
            EXPECT_EQ(s.d_DiskListedCellIndex[i], c);
        }
    }
    for (int32_t i = 0; i < 300; ++i) EXPECT_EQ(seen[i], 1) << "disk " << i;
    EXPECT_EQ(s.d_DiskCellIndex[7], KernelCellOfPoint(s, s.d_DiskX[7], s.d_DiskY[7]));
    // The remainder is the column, as cells are numbered row by row. The disk at x = -50 lands in
    // column 1, so column 0 stays a border that holds no such disk.
    EXPECT_EQ(s.d_DiskCellIndex[8] % s.d_GridColumns, 1) << "clamped into the first interior column";
}

// A disk beside two joints (-1) meets every disk as an ordinary contact, never inertly, and with
// the joint's friction and stiffness where its partner is marked.
TEST(JointContactTypes, FollowTheSideCodes) {
    struct Case {
        int32_t A, B, Type;
        bool JointMaterial;
    };
    // Only opposite codes of the same number, such as 3 and -3, give type 1. Code -1 takes the
    // joint material with any partner that is not 0, itself included, while 12 and -13 share no
    // joint and stay ordinary. The unequal pairs are tried in both orders where the result must be
    // symmetric.
    const Case cases[] = {{3, -3, 1, true},   {-3, 3, 1, true},  {3, -1, 0, true},   {-1, 3, 0, true},
                          {0, -1, 0, false},  {-1, 0, 0, false}, {3, 4, 0, false},   {0, 0, 0, false},
                          {14, -14, 1, true}, {-1, -1, 0, true}, {12, 0, 0, false},  {12, -13, 0, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(DiskJointContactType(c.A, c.B), c.Type) << c.A << " " << c.B;
        EXPECT_EQ(TakesJointMaterial(c.A, c.B), c.JointMaterial) << c.A << " " << c.B;
    }
}

TEST(JointContactTypes, SideCodeOneIsRefused) {
    CKernelArrays s;
    CContactWork w;
    std::vector<CSceneDisk> disks(2);
    disks[1].X = 3.0;
    disks[0].JointSide = 12;
    disks[1].JointSide = -12;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, {}));
    EXPECT_TRUE(JointSideCodesValid(s));
    // Only this code changes after the valid check, so the refusal must come from it.
    s.d_DiskJointSide[0] = 1;  // would pair with the undecided code -1
    EXPECT_FALSE(JointSideCodesValid(s));
}

TEST(ListGrowthRule, SharesTwiceTheDemandInProportion) {
    const int32_t demand[4] = {7, 0, 3, 1};
    int32_t capacity[4], start[4];
    double factor = 0.0;
    // The demands sum to 11 against a total of 10, so the list grows to 4 + 2·11 = 26. Each disk
    // gets one slot plus twice its demand: 15, 1, 7 and 3, starting at 0, 15, 16 and 23. The extra
    // slot keeps a disk without demand from having no room at all.
    const int32_t total = ApplyListGrowthRule(4, demand, 10, factor, capacity, start);
    EXPECT_EQ(total, 4 + 2 * 11);
    EXPECT_DOUBLE_EQ(factor, 2.0);
    EXPECT_EQ(capacity[0], 15);
    EXPECT_EQ(capacity[1], 1);
    EXPECT_EQ(start[2], 16);
    EXPECT_LE(start[3] + capacity[3], total);
    // Enough room already: the total stays.
    EXPECT_EQ(ApplyListGrowthRule(4, demand, 100, factor, capacity, start), 100);
}

}  // namespace
}  // namespace DiskDDASolver
