// Rock-bolt preparation: re-anchoring of carried-over segments, bolt numbering, link order, the
// hand-over to the kernels and the way broken segments travel through the model file.
#include "BoltPreparation.h"
#include "BoltSegmentation.h"
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"
#include "ProcessOutputAdapters.h"
#include "TaskModelUpdate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The round trip below passes the same text to the writer and the reader, so both work with one
// version.
const std::string kVersion = "KELMORATH.2D-Solver V1.1";

// Disks of radius 0.5 on the x axis at 0 .. n-1.
CTaskModel Row(int n)
{
    CTaskModel task;
    for (int k = 0; k < n; ++k)
    {
        CTaskDisk& d = task.TaskDisks.emplace_back();
        d.X = k, d.Y = 0, d.Radius = 0.5;
    }
    // The disks are added directly, so the radius extremes are set by hand and must match the 0.5
    // given above.
    task.MaxRadius = task.MinRadius = 0.5;
    return task;
}

// A carried-over segment from (x1, 0) to (x2, 0).
CTaskOldBolt OldSegment(int code, int type, double x1, double x2)
{
    CTaskOldBolt o;
    // A negative code is the complement of a bolt number, so the group follows the bolt and not
    // the sign: code 4 gives group 7, and ~0, which is -1, gives group 3 just as code 0 does.
    o.GroupId = 3 + (code < 0 ? ~code : code);
    o.BoltType = type;
    o.BoltCode = code;
    // Entries 3 to 6 are the two end points that re-anchoring looks up among the disks. The first
    // entry must not be 0, because CheckTaskBolts refuses a carried-over segment with 0 there.
    o.SegmentValues = {1.0, 5.0, 100.0, x1, 0, x2, 0, 0, 0, 0, 0, 2.0, 1.1, 1.3, 10, 1, 0.2, 7, 8};
    return o;
}

// Sets the end points and the strength values and leaves length, normal and offset at their
// defaults, so the tests that use it depend on the end points alone.
CTaskBolt Bolt(double x1, double x2, int type)
{
    CTaskBolt b;
    b.X1 = x1, b.X2 = x2;
    b.BoltType = type;
    b.Diameter = 0.02, b.YoungModulus = 2e11, b.YieldStrength = 4e8, b.TensileStrength = 6e8;
    b.Prestress = 1e7;
    return b;
}

// Segment values in bolt order (through BoltSegmentList).
std::vector<std::pair<int, int>> DisksInBoltOrder(const CSolverArrays& a)
{
    // The segment arrays are stored link by link, not bolt by bolt. Going through BoltSegmentList
    // makes the comparison independent of that storage order.
    std::vector<std::pair<int, int>> disks;
    for (int p : a.BoltSegmentList)
        disks.emplace_back(a.BoltSegmentDisk1[p], a.BoltSegmentDisk2[p]);
    return disks;
}

TEST(BuildBoltArrays, ReanchorsCarriedOverSegments)
{
    struct Case
    {
        const char* Name;
        std::vector<CTaskOldBolt> Old;
        std::vector<std::pair<int, int>> Kept;
        std::vector<int> States;
    };
    // The squared distance from the centre at 1 is (0.5 + 0.5e-8)², about 0.25 + 0.5e-8, which
    // exceeds r² by half the tolerance.
    const double edge = 1.5 + 0.5e-8 / 1.0; // just outside disk 1, inside the 1e-8 tolerance on r²
    const Case cases[] = {
        {"end on a disk boundary counts", {OldSegment(0, 1, 0, edge)}, {{0, 1}}, {0}},
        {"end-anchored bolt goes as a whole",
         {OldSegment(0, 0, 0, 1), OldSegment(0, 0, 1, 7.5), OldSegment(1, 0, 2, 3)},
         {{2, 3}},
         {1}},
        {"grouted bolt loses only the lost segment",
         {OldSegment(0, 1, 0, 1), OldSegment(0, 1, 1, 7.5), OldSegment(0, 1, 2, 2.1)},
         {{0, 1}},
         {0}},
        {"broken segment keeps its bolt and state",
         {OldSegment(0, 1, 0, 1), OldSegment(~0, 1, 1, 2)},
         {{0, 1}, {1, 2}},
         {0, ~0}},
    };
    for (const Case& c : cases)
    {
        CTaskModel task = Row(4);
        task.TaskOldBolts = c.Old;
        CSolverArrays a;
        CBoltLinks links;
        BuildBoltArrays(task, a, links);
        EXPECT_EQ(DisksInBoltOrder(a), c.Kept) << c.Name;
        // Read in the same bolt order as the disk pairs, so entry k of both lists belongs to the
        // same segment.
        std::vector<int> states;
        for (int p : a.BoltSegmentList)
            states.push_back(a.BoltSegmentState[p]);
        EXPECT_EQ(states, c.States) << c.Name;
    }
}

// Bolts are numbered by first appearance, not by code: code 4 comes first and becomes bolt 0 with
// group 7, code 2 becomes bolt 1 with group 5, and the new bolt follows as bolt 2. The end at 9
// lies beyond the last disk, yet bolt 0 keeps its place without segments.
TEST(BuildBoltArrays, NumbersOldBoltsFirstAndKeepsEmptyBolts)
{
    CTaskModel task = Row(5);
    task.TaskOldBolts = {OldSegment(4, 0, 0, 9), OldSegment(2, 1, 1, 2)}; // bolt 4 loses its segment
    task.TaskBolts = {Bolt(2.2, 4.2, 1)};
    CSolverArrays a;
    CBoltLinks links;
    BuildBoltArrays(task, a, links);
    ASSERT_EQ(a.SolverBoltCount, 3);
    EXPECT_EQ(a.SolverBolts[0].GroupId, 7);
    EXPECT_EQ(a.SolverBolts[1].GroupId, 5);
    EXPECT_EQ(a.SolverBolts[1].BoltType, 1);
    EXPECT_EQ(a.SolverBolts[1].Selected, 0);
    // Begin and end form half-open ranges: 0 to 0 is the emptied bolt, 0 to 1 the kept segment,
    // and 1 to 3 the two segments cut from the new bolt through disks 2, 3 and 4.
    EXPECT_EQ(a.BoltSegmentBegin, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(a.BoltSegmentEnd, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(DisksInBoltOrder(a), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}}));
}

// A link is a run of stored segments that share their first disk, given by a start and an
// exclusive end. Segments of different bolts can meet in one link, as (1,2) of bolt 0 and (1,3) of
// bolt 1 do here.
TEST(BuildBoltArrays, SegmentsWithTheSameFirstDiskFormOneLink)
{
    CTaskModel task = Row(4);
    task.TaskOldBolts = {OldSegment(0, 1, 0, 1), OldSegment(0, 1, 1, 2), OldSegment(1, 1, 1.1, 3)};
    CSolverArrays a;
    CBoltLinks links;
    BuildBoltArrays(task, a, links);
    // Bolt order: (0,1) (1,2) (1,3); links: disk 0 then disk 1 with both of its segments.
    EXPECT_EQ(a.BoltSegmentList, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(links.Start, (std::vector<int>{0, 1}));
    EXPECT_EQ(links.End, (std::vector<int>{1, 3}));
    EXPECT_EQ(a.BoltSegmentDisk2[2], 3);

    task.TaskOldBolts = {OldSegment(0, 1, 1, 2), OldSegment(0, 1, 0, 1), OldSegment(1, 1, 1.1, 3)};
    // The same arrays and links are filled again, so earlier contents must be replaced, not
    // appended to. Bolt order is now (1,2) (0,1) (1,3). The link of disk 1 appears first and takes
    // positions 0 and 1, and (0,1) moves to position 2, hence the list 0, 2, 1.
    BuildBoltArrays(task, a, links);
    EXPECT_EQ(a.BoltSegmentList, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(a.BoltSegmentDisk2[1], 3);
}

// BuildBoltArrays keeps an empty bolt in the numbering, but when no bolt of the run has a segment
// PrepareBolts clears the bolts altogether and still returns true. A bolt within one disk is
// therefore no error.
TEST(PrepareBolts, WithoutSegmentsTheRunHasNoBolts)
{
    CTaskModel task = Row(3);
    task.TaskBolts = {Bolt(-0.3, 0.3, 0)}; // one disk only
    CSolverArrays a;
    CKernelArrays kernel;
    CKernelSizes z;
    z.DiskCount = 3, z.GridCellSize = 1, z.GridRows = z.GridColumns = 3, z.GridCellCount = 9;
    ASSERT_TRUE(AllocateKernelArrays(kernel, z));
    EXPECT_TRUE(PrepareBolts(task, a, kernel));
    EXPECT_EQ(a.SolverBoltCount, 0);
    EXPECT_TRUE(a.SolverBolts.empty());
    EXPECT_EQ(kernel.d_HasBolts, 0);

    // This bolt crosses all three disks, giving (0,1) and (1,2). Their first disks differ, so
    // there are as many links as segments. The reused arrays also show that an earlier run without
    // bolts leaves nothing behind.
    task.TaskBolts = {Bolt(-1, 3, 0)};
    EXPECT_TRUE(PrepareBolts(task, a, kernel));
    EXPECT_EQ(kernel.d_HasBolts, 1);
    EXPECT_EQ(kernel.d_BoltSegmentCount, 2);
    EXPECT_EQ(kernel.d_BoltLinkCount, 2);
    EXPECT_EQ(kernel.d_BoltSegmentDisk1, a.BoltSegmentDisk1);
}

// A run's segments go to the model file as bolt segments; a broken one carries the complement of
// its bolt's number, and a follow-up run re-anchors all of them with their states.
TEST(BuildBoltArrays, BrokenSegmentsTravelThroughTheModelFile)
{
    CTaskModel task = Row(5);
    task.TaskBolts = {Bolt(-1, 2, 1), Bolt(2.1, 5, 0)};
    CSolverArrays a;
    CBoltLinks links;
    BuildBoltArrays(task, a, links);
    ASSERT_EQ(a.BoltSegmentCount, 4);
    // Second segment of bolt 0, between disks 1 and 2. It is looked up through the list because
    // its storage position may differ from its place in the bolt.
    const int broken = a.BoltSegmentList[1];
    // The sign alone marks a break: -100 here reaches the file as ~0, the complement of bolt
    // number 0.
    a.BoltSegmentState[broken] = -100;
    a.BoltSegmentPiece1X[broken] = 1.4, a.BoltSegmentPiece2X[broken] = 1.6;

    CProcessOutputRecords records;
    const CProcessOutputSource source = MakeProcessOutputSource(task, a, 10, 0.1, records);
    const std::vector<CTaskOldBolt> segments = ModelFileBoltSegments(source.Bolts);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[1].BoltCode, ~0);

    CDataStream file;
    WriteTaskModel(task, ETaskLayout::ModelFile, kVersion, segments, file);
    // Reading has to start at the beginning of what was just written.
    file.SetPosition(0);
    CTaskModel next;
    ASSERT_EQ(ReadTaskStream(file, ETaskLayout::ModelFile, kVersion, next), "Success");
    next.MaxRadius = next.MinRadius = 0.5;
    // With the bolt definitions gone, the two bolts expected below can come from nothing but the
    // carried-over segments.
    next.TaskBolts.clear();
    CSolverArrays b;
    BuildBoltArrays(next, b, links);
    ASSERT_EQ(b.SolverBoltCount, 2);
    EXPECT_EQ(DisksInBoltOrder(b), DisksInBoltOrder(a));
    const int p = b.BoltSegmentList[1];
    // Just the sign is checked, since the value -100 itself does not travel through the file.
    EXPECT_LT(b.BoltSegmentState[p], 0);
    EXPECT_EQ(b.BoltSegmentPiece1X[p], 1.4);
    EXPECT_EQ(b.BoltSegmentPiece2X[p], 1.6);
    // The last segment belongs to the second bolt, which is of type 0, so the anchor mode follows
    // the bolt type through the file.
    EXPECT_EQ(b.BoltSegmentAnchorMode[b.BoltSegmentList[3]], 0);
    for (int e = 0; e < 4; ++e)
    {
        // The positions are looked up separately in each run, so the comparison pairs segments by
        // their place in the bolts even if the storage differs.
        const int pa = a.BoltSegmentList[e], pb = b.BoltSegmentList[e];
        EXPECT_EQ(a.BoltSegmentInitialLength[pa], b.BoltSegmentInitialLength[pb]);
        EXPECT_EQ(a.BoltSegmentEnd1X[pa], b.BoltSegmentEnd1X[pb]);
        // Length may differ in the last few bits, while the initial length and the end point must
        // come back exactly.
        EXPECT_DOUBLE_EQ(a.BoltSegmentLength[pa], b.BoltSegmentLength[pb]);
    }
}

} // namespace
} // namespace DiskDDASolver
