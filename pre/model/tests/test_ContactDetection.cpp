// Initial contact detection: the geometric tests, the grid against a brute-force oracle, and the
// joint marking.
#include "CPreContactDetection.h"
#include "CPreDisk.h"
#include "CPreFixedLine.h"
#include "CPreJoint.h"
#include "CPreMovableLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace
{

using namespace PreContactDetection;

struct DiskList
{
    std::vector<std::unique_ptr<CPreDisk>> owned;
    std::vector<CPreDisk*> list;
    CPreDisk* Add(double x, double y, double r)
    {
        auto disk = std::make_unique<CPreDisk>();
        disk->Id = static_cast<int>(owned.size());
        disk->Current.X = x, disk->Current.Y = y, disk->Current.Radius = r;
        list.push_back(disk.get());
        owned.push_back(std::move(disk));
        return list.back();
    }
};

template <class TLine> TLine Segment(double x1, double y1, double x2, double y2, int id = 0)
{
    TLine line;
    line.X1 = x1, line.Y1 = y1, line.X2 = x2, line.Y2 = y2;
    line.UpdateLineEquation();
    line.Id = id;
    return line;
}

std::set<std::pair<int, int>> Pairs(const std::vector<std::unique_ptr<CPreDiskDiskContact>>& contacts)
{
    std::set<std::pair<int, int>> pairs;
    for (const auto& c : contacts)
    {
        EXPECT_LT(c->FirstDisk->Id, c->SecondDisk->Id);
        EXPECT_TRUE(pairs.emplace(c->FirstDisk->Id, c->SecondDisk->Id).second) << "pair reported twice";
    }
    return pairs;
}

std::set<std::pair<int, int>> BruteForce(const std::vector<CPreDisk*>& disks)
{
    std::set<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < disks.size(); ++i)
        for (std::size_t j = i + 1; j < disks.size(); ++j)
        {
            const CPreDiskData& a = disks[i]->Current;
            const CPreDiskData& b = disks[j]->Current;
            const double d = std::hypot(b.X - a.X, b.Y - a.Y);
            if (d >= 1e-14 && d - (a.Radius + b.Radius) <= 0.0)
                pairs.emplace(std::min(disks[i]->Id, disks[j]->Id), std::max(disks[i]->Id, disks[j]->Id));
        }
    return pairs;
}

TEST(DiskDiskContacts, TouchingCountsCoincidentAndApartDoNot)
{
    DiskList d;
    d.Add(0, 0, 0.5);
    d.Add(1.0, 0, 0.5); // touching 0
    d.Add(5.0, 0, 0.5);
    d.Add(6.0 + 1e-9, 0, 0.5); // just apart from 2
    d.Add(5.0, 0, 0.5);        // same centre as 2: never
    const auto contacts = FindDiskDiskContacts(d.list);
    const auto pairs = Pairs(contacts);
    EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{0, 1}}));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_DOUBLE_EQ(contacts[0]->Distance, 1.0);
    EXPECT_EQ(contacts[0]->StateCode, -1);
    EXPECT_DOUBLE_EQ(contacts[0]->StateValue5, 888888.8);
    DiskList single;
    single.Add(0, 0, 1);
    EXPECT_TRUE(FindDiskDiskContacts(single.list).empty());
}

TEST(DiskDiskContacts, FarApartSmallDisksNeedNoDenseGrid)
{
    // Two millimetre disks a kilometre apart, and a touching pair beside one of them: a dense
    // grid over the extent would need about 10^11 cells.
    DiskList d;
    d.Add(0, 0, 1e-3);
    d.Add(1000.0, 1000.0, 1e-3);
    d.Add(1000.0 + 2e-3, 1000.0, 1e-3);
    d.Add(0, 0, 0.0); // radius zero at a shared centre
    EXPECT_EQ(Pairs(FindDiskDiskContacts(d.list)), (std::set<std::pair<int, int>>{{1, 2}}));
}

TEST(DiskDiskContacts, MatchesBruteForceOnMixedSizes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(0.0, 30.0), radius(0.05, 0.6);
    DiskList d;
    for (int i = 0; i < 1000; ++i)
        d.Add(position(random), position(random), radius(random));
    // Ids out of list order, to check that the smaller id comes first whatever the order.
    std::shuffle(d.list.begin(), d.list.end(), random);
    const auto pairs = Pairs(FindDiskDiskContacts(d.list));
    EXPECT_EQ(pairs, BruteForce(d.list));
    EXPECT_GT(pairs.size(), 100u);
}

TEST(DiskDiskContacts, LargeRandomModelMatchesOracleOnSubset)
{
    // 10^5 disks; the detection's pairs inside a subset of 10^3 disks equal the brute force there.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> position(0.0, 300.0), radius(0.2, 0.5);
    DiskList d;
    for (int i = 0; i < 100000; ++i)
        d.Add(position(random), position(random), radius(random));
    const auto all = Pairs(FindDiskDiskContacts(d.list));
    std::vector<CPreDisk*> subset(d.list.begin(), d.list.begin() + 1000);
    std::set<std::pair<int, int>> inSubset;
    for (const auto& p : all)
        if (p.first < 1000 && p.second < 1000)
            inSubset.insert(p);
    EXPECT_EQ(inSubset, BruteForce(subset));
}

TEST(DiskLineContacts, DistanceAndStrictTest)
{
    DiskList d;
    d.Add(5.0, 0.4, 0.5);  // 0.4 above the interior
    d.Add(-0.3, 0.3, 0.5); // beyond the first end: measured to (0, 0)
    d.Add(5.0, -0.5, 0.5); // exactly its radius away: no contact
    d.Add(20.0, 0.0, 0.5); // far beyond the end
    CPreFixedLine line = Segment<CPreFixedLine>(0, 0, 10, 0, 3);
    const auto contacts = FindDiskFixedLineContacts(d.list, {&line});
    ASSERT_EQ(contacts.size(), 2u);
    std::map<int, double> byDisk;
    for (const auto& c : contacts)
    {
        EXPECT_EQ(c->Line, &line);
        byDisk[c->Disk->Id] = c->Distance;
    }
    EXPECT_NEAR(byDisk.at(0), 0.4, 1e-12);
    EXPECT_NEAR(byDisk.at(1), std::hypot(0.3, 0.3), 1e-12);
    EXPECT_TRUE(FindDiskFixedLineContacts(d.list, {}).empty());
}

TEST(DiskLineContacts, LongLineOverSparseDisksMatchesBruteForce)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> position(-500.0, 500.0), radius(0.01, 0.05);
    DiskList d;
    for (int i = 0; i < 2000; ++i)
        d.Add(position(random), position(random) * 1e-3, radius(random));
    CPreMovableLine diagonal = Segment<CPreMovableLine>(-500, -0.5, 500, 0.5, 0);
    CPreMovableLine flat = Segment<CPreMovableLine>(-500, 0.0, 500, 0.0, 1);
    const auto contacts = FindDiskMovableLineContacts(d.list, {&diagonal, &flat});
    std::set<std::pair<int, int>> found, expected;
    for (const auto& c : contacts)
        EXPECT_TRUE(found.emplace(c->Disk->Id, c->Line->Id).second);
    for (CPreDisk* disk : d.list)
        for (CPreMovableLine* line : {&diagonal, &flat})
            if (DistanceToSegment(*disk, *line) < disk->Current.Radius)
                expected.emplace(disk->Id, line->Id);
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(found.empty());
}

TEST(JointSides, SidesCodesAndWidthLimit)
{
    DiskList d;
    CPreDisk* above = d.Add(1.0, 0.3, 0.25);
    CPreDisk* below = d.Add(1.0, -0.3, 0.25);
    CPreDisk* far = d.Add(1.0, 5.0, 0.25);
    CPreJoint joint = Segment<CPreJoint>(0, 0, 2, 0);
    joint.JointWidth = 0.1;
    joint.FrictionFactor = 0.4;
    joint.YoungModulus = 3e9;
    const double s = joint.NormalX * 1.0 + joint.NormalY * 0.3 + joint.Offset;
    MarkJointSides(d.list, {&joint});
    const CPreDisk* positive = s > 0 ? above : below;
    const CPreDisk* negative = s > 0 ? below : above;
    EXPECT_EQ(positive->Current.JointSideCode, 11);
    EXPECT_EQ(negative->Current.JointSideCode, -11);
    EXPECT_DOUBLE_EQ(positive->Current.JointNormalX, -joint.NormalX);
    EXPECT_DOUBLE_EQ(positive->Current.JointNormalY, -joint.NormalY);
    EXPECT_NEAR(above->Current.JointOffset, 0.3 - 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(above->Current.JointFrictionFactor, 0.4);
    EXPECT_EQ(far->Current.JointSideCode, 0);

    DiskList wide;
    CPreDisk* disk = wide.Add(1.0, 0.3, 0.25);
    joint.JointWidth = 0.6; // above twice the smallest radius
    MarkJointSides(wide.list, {&joint});
    EXPECT_EQ(disk->Current.JointSideCode, 0);
}

// Disks of radii 1:3 beside a joint of width w: every disk that can touch a disk across it once the
// joint closes (its centre within its radius, the largest radius and w of the joint line) is marked,
// and a disk whose centre lies inside the joint's width has its face on the joint's edge, behind its
// centre.
TEST(JointSides, EveryDiskThatCanTouchAcrossTheJointIsMarked)
{
    struct CCase
    {
        double Y, Radius;
        bool Marked;
        double Offset;
    };
    const double w = 0.01;
    const std::vector<CCase> cases = {
        {0.055, 0.03, true, 0.05},  // a large disk reaching a large one across: beyond 2 rmin + rmax
        {-0.065, 0.03, true, 0.06}, // the same below the joint
        {0.035, 0.01, true, 0.03},  // a small disk a large one across reaches
        {0.003, 0.01, true, -0.002}, // inside the joint's width: its face on the joint's edge
        {0.051, 0.01, false, 0.0},  // a small disk beyond the reach of the largest across
        {0.075, 0.03, false, 0.0},  // a large disk beyond its reach
    };
    DiskList d;
    std::vector<CPreDisk*> disks;
    for (size_t i = 0; i < cases.size(); ++i)
        disks.push_back(d.Add(0.1 * static_cast<double>(i + 1), cases[i].Y, cases[i].Radius));
    CPreJoint joint = Segment<CPreJoint>(0, 0, 1, 0);
    joint.JointWidth = w;
    MarkJointSides(d.list, {&joint});
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(disks[i]->Current.JointSideCode != 0, cases[i].Marked);
        if (cases[i].Marked)
        {
            EXPECT_NEAR(disks[i]->Current.JointOffset, cases[i].Offset, 1e-12);
        }
    }
}

TEST(JointSides, CodeCarriedInIsNotASecondJoint)
{
    // A disk that comes in with a code from an earlier run is marked afresh, not made undecided;
    // a second joint within the same export does make it undecided.
    DiskList d;
    CPreDisk* disk = d.Add(1.0, 0.3, 0.25);
    disk->Current.JointSideCode = 12;
    CPreJoint first = Segment<CPreJoint>(0, 0, 2, 0);
    CPreJoint second = Segment<CPreJoint>(0.5, -1, 0.5, 1);
    std::unordered_set<const CPreDisk*> marked;
    MarkJointSides(d.list, {&first}, &marked);
    EXPECT_EQ(std::abs(disk->Current.JointSideCode), 11);
    MarkJointSides(d.list, {&second}, &marked);
    EXPECT_EQ(disk->Current.JointSideCode, -1);
}

} // namespace
