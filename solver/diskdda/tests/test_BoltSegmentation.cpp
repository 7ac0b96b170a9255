// Bolt segmentation: anchors, end anchors, thinning, segment values, determinism and the
// load-time refusal of degenerate bolts.
#include "BoltSegmentation.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Circle area as d² times π/4; a diameter of 0.02 gives about 3.14e-4.
constexpr double kArea(double d) { return d * 0.7853981633974483 * d; }

// Does not touch the task's radius extremes, so SetRadii has to follow once the disks are in
// place.
void AddDisk(CTaskModel& task, double x, double y, double r)
{
    CTaskDisk& d = task.TaskDisks.emplace_back();
    d.X = x, d.Y = y, d.Radius = r;
}

// Needs at least one disk, because the first one supplies the starting values. The extremes matter
// to the tests: thinning compares anchor distances with MinRadius.
void SetRadii(CTaskModel& task)
{
    task.MaxRadius = task.MinRadius = task.TaskDisks.front().Radius;
    for (const CTaskDisk& d : task.TaskDisks)
        task.MaxRadius = std::max(task.MaxRadius, d.Radius), task.MinRadius = std::min(task.MinRadius, d.Radius);
}

// The normal is the bolt direction turned clockwise by a right angle, and the offset makes normal
// · point + offset zero on the line. From (0,0) to (1,0) that gives the normal (0,-1) and offset
// 0. Equal end points divide 0 by 0 and leave NaN in the normal and offset, which the zero-length
// refusal case has to cope with.
CTaskBolt MakeBolt(double x1, double y1, double x2, double y2, int type = 0)
{
    CTaskBolt b;
    b.X1 = x1, b.Y1 = y1, b.X2 = x2, b.Y2 = y2;
    b.Length = std::hypot(x2 - x1, y2 - y1);
    b.NormalX = (y2 - y1) / b.Length, b.NormalY = -(x2 - x1) / b.Length;
    b.Offset = -(b.NormalX * x1 + b.NormalY * y1);
    b.BoltType = type;
    b.Diameter = 0.02;
    b.YoungModulus = 2e11;
    b.YieldStrength = 4e8;
    b.TensileStrength = 6e8;
    b.UltimateElongation = 0.1;
    b.Prestress = 1e8;
    b.VelocityReductionIndex = 0.3;
    b.ExtraParameters[0] = 7, b.ExtraParameters[1] = 8;
    return b;
}

// Five touching disks of radius 0.5 centred on the x axis at 0 .. 4.
CTaskModel Row()
{
    CTaskModel task;
    for (int k = 0; k < 5; ++k)
        AddDisk(task, k, 0, 0.5);
    SetRadii(task);
    return task;
}

// The anchors are the entry point at 4.5, the centres 3, 2 and 1, and the exit point at -0.5.
// Within a segment the lower disk index comes first, even though this bolt runs towards lower
// indices, so end 2 of the first segment is the bolt's entry point.
TEST(CutBoltIntoSegments, RowOfTouchingDisksGivesOneSegmentPerNeighbourPair)
{
    const CTaskModel task = Row();
    for (int type : {0, 1})
    {
        const CTaskBolt bolt = MakeBolt(5.5, 0, -1, 0, type); // drawn backwards: order follows the bolt
        const std::vector<CBoltSegment> segments = CutBoltIntoSegments(task, bolt);
        ASSERT_EQ(segments.size(), 4u);
        const double lb = 5.0; // entry at 4.5, exit at -0.5
        // Unstressed length of the whole bolt: 2e11 · 5 / (2e11 + 1e8), about 4.9975. Each
        // segment's initial length is shortened by the same ratio.
        const double l0 = bolt.YoungModulus * lb / (bolt.YoungModulus + bolt.Prestress);
        // The larger of the ultimate elongation 0.1 and the strength ratio 0.003 decides, so the
        // bolt breaks at 1.1 times its base length.
        const double f = std::max(0.1, 6e8 / 2e11) + 1;
        for (int k = 0; k < 4; ++k)
        {
            const CBoltSegment& s = segments[static_cast<std::size_t>(k)];
            EXPECT_EQ(s.Disk1, 3 - k);
            EXPECT_EQ(s.Disk2, 4 - k);
            EXPECT_DOUBLE_EQ(s.Force, 1e8 * kArea(0.02)) << "pretension σp·A";
            EXPECT_EQ(s.State, 0);
            EXPECT_EQ(s.AnchorMode, type);
            // The outer segments reach from the rim to the next centre, as from 4.5 to 3, and the
            // inner ones from centre to centre. Together 1.5 + 1 + 1 + 1.5 gives the 5.0 of lb.
            const double expectedLength = (k == 0 || k == 3) ? 1.5 : 1.0;
            EXPECT_NEAR(s.Length, expectedLength, 1e-12);
            EXPECT_NEAR(s.InitialLength, expectedLength * l0 / lb, 1e-12);
            EXPECT_NEAR(s.TotalInitialLength, l0, 1e-12);
            // End 1 lies in Disk1, end 2 in Disk2.
            EXPECT_LE(std::abs(s.End1X - s.Disk1), 0.5 + 1e-12);
            EXPECT_LE(std::abs(s.End2X - s.Disk2), 0.5 + 1e-12);
            // A type 1 segment stretches on its own unstressed length. A type 0 segment works as
            // part of the whole bolt, so its stiffness and limit lengths are based on the total
            // l0.
            const double base = type == 1 ? s.InitialLength : l0;
            EXPECT_NEAR(s.Stiffness, kArea(0.02) * 2e11 / base, 1e-6 * s.Stiffness);
            // The yield strain is 4e8 / 2e11 = 0.002, so yield comes at 1.002 times the base
            // length.
            EXPECT_NEAR(s.YieldLength, (4e8 / 2e11 + 1) * base, 1e-12);
            EXPECT_NEAR(s.BreakLength, f * base, 1e-12);
            // The force at yield divided by the stretch up to yield; with these values it equals
            // the plain stiffness. The tolerance is relative because subtracting two nearly equal
            // lengths loses digits.
            EXPECT_NEAR(s.ElasticStiffness, kArea(0.02) * 4e8 / (s.YieldLength - base), 1e-6 * s.ElasticStiffness);
            // The remaining strength, 6e8 - 4e8, is spread over the stretch from 1.002 to 1.1
            // times the base length.
            EXPECT_NEAR(s.PlasticStiffness, 2e8 * kArea(0.02) / (s.BreakLength - s.YieldLength),
                        1e-6 * s.PlasticStiffness);
            EXPECT_EQ(s.Damping, 0.3);
            EXPECT_EQ(s.ValueA, 7);
            EXPECT_EQ(s.ValueB, 8);
        }
        EXPECT_NEAR(segments.front().End2X, 4.5, 1e-12) << "entry point of the first disk along the bolt";
        EXPECT_NEAR(segments.back().End1X, -0.5, 1e-12) << "exit point of the last disk";
    }
}

TEST(CutBoltIntoSegments, EdgeCases)
{
    CTaskModel row = Row();
    // A start inside the first disk is the first anchor point itself.
    const std::vector<CBoltSegment> inside = CutBoltIntoSegments(row, MakeBolt(0.2, 0, 2.0, 0));
    // The anchors are 0.2, the centre at 1 and the end at 2.0: an end inside a disk is used as it
    // is instead of the rim.
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_NEAR(inside.front().End1X, 0.2, 1e-12);
    EXPECT_NEAR(inside.back().End2X, 2.0, 1e-12);

    // One disk only, or a line that grazes every disk: no segments.
    EXPECT_TRUE(CutBoltIntoSegments(row, MakeBolt(-0.3, 0, 0.3, 0)).empty());
    // The line runs 1e-9 inside each rim, where the half chord is only about 3e-5, and such a
    // contact gives no anchor.
    EXPECT_TRUE(CutBoltIntoSegments(row, MakeBolt(-1, 0.5 - 1e-9, 5, 0.5 - 1e-9)).empty());

    // Prestress 0: unstressed lengths equal the lengths, no force.
    CTaskBolt slack = MakeBolt(-1, 0, 5, 0);
    // With no prestress the ratio E / (E + prestress) is 1.
    slack.Prestress = 0;
    for (const CBoltSegment& s : CutBoltIntoSegments(row, slack))
    {
        EXPECT_DOUBLE_EQ(s.InitialLength, s.Length);
        EXPECT_EQ(s.Force, 0.0);
    }

    // Ultimate elongation below the strength ratio: the strength ratio decides the break length.
    CTaskBolt brittle = MakeBolt(-1, 0, 5, 0, 1);
    // 1e-4 is below 6e8 / 2e11 = 0.003, so the break factor becomes 1.003. The bolt is of type 1,
    // so that factor applies to the segment's own initial length.
    brittle.UltimateElongation = 1e-4;
    const CBoltSegment s = CutBoltIntoSegments(row, brittle).front();
    EXPECT_NEAR(s.BreakLength, (6e8 / 2e11 + 1) * s.InitialLength, 1e-12);
}

// Depth is how far the line runs inside the rim: 0.7 for disk 1 against 1.0 for disk 2, so disk 1
// goes. Disk 3 is deeper than disk 4, 1.0 against 0.9, but disk 4 holds the bolt's end and stays.
// Anchors 0, 2 and 4 remain and form two segments.
TEST(CutBoltIntoSegments, ThinsCrowdedAnchors)
{
    CTaskModel task;
    AddDisk(task, 0, 0, 1.0);     // 0
    AddDisk(task, 4, 0.3, 1.0);   // 1: shallower of the middle pair
    AddDisk(task, 4.5, 0, 1.0);   // 2: foot points 0.5 apart, closer than MinRadius 1
    AddDisk(task, 9, 0, 1.0);     // 3
    AddDisk(task, 9.6, 0.1, 1.0); // 4: holds the bolt's end; anchor 3 crowds it however deep
    SetRadii(task);
    const std::vector<CBoltSegment> segments = CutBoltIntoSegments(task, MakeBolt(-2, 0, 9.7, 0));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].Disk1, 0);
    EXPECT_EQ(segments[0].Disk2, 2);
    EXPECT_EQ(segments[1].Disk1, 2);
    EXPECT_EQ(segments[1].Disk2, 4);

    // Equal depths: the later anchor along the bolt goes.
    task.TaskDisks[1].Y = 0;
    task.TaskDisks[2].Y = 0;
    const std::vector<CBoltSegment> equal = CutBoltIntoSegments(task, MakeBolt(-2, 0, 9.7, 0));
    ASSERT_EQ(equal.size(), 2u);
    // Disks 1 and 2 are now equally deep, and disk 1 comes first along the bolt, so it survives.
    EXPECT_EQ(equal[0].Disk2, 1);
}

// Disks mirrored about the bolt line give anchors with equal t; ties go by disk index, so the
// segments are the same at any thread count.
TEST(CutBoltIntoSegments, AnchorOrderDoesNotDependOnThreads)
{
    CTaskModel task;
    for (int k = 0; k < 400; ++k)
    {
        // Integer division gives disks 2n and 2n + 1 the same x, hence equal foot points on the
        // bolt. The sideways distance stays at or below 0.306, within the radius 0.5, so the bolt
        // meets all 400 disks.
        const double x = 0.25 * (k / 2);
        AddDisk(task, x, (k % 2 == 0 ? 1 : -1) * (0.3 + 0.001 * (k % 7)), 0.5);
    }
    SetRadii(task);
    const CTaskBolt bolt = MakeBolt(-1, 0, 60, 0);

    // The thread count is a setting that outlives the test. It is put back before the first
    // assertion, because a failing ASSERT returns at once and would otherwise leave 8 threads for
    // later tests.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::vector<CBoltAnchor> serialAnchors = FindBoltAnchors(task, bolt);
    const std::vector<CBoltSegment> serial = CutBoltIntoSegments(task, bolt);
    omp_set_num_threads(8);
    const std::vector<CBoltAnchor> parallelAnchors = FindBoltAnchors(task, bolt);
    const std::vector<CBoltSegment> parallel = CutBoltIntoSegments(task, bolt);
    omp_set_num_threads(threads);

    ASSERT_EQ(serialAnchors.size(), 400u);
    for (std::size_t k = 0; k + 1 < serialAnchors.size(); ++k)
    {
        EXPECT_EQ(serialAnchors[k].Disk, parallelAnchors[k].Disk);
        if (serialAnchors[k].T == serialAnchors[k + 1].T)
        {
            EXPECT_LT(serialAnchors[k].Disk, serialAnchors[k + 1].Disk);
        }
    }
    ASSERT_FALSE(serial.empty());
    ASSERT_EQ(serial.size(), parallel.size());
    for (std::size_t k = 0; k < serial.size(); ++k)
    {
        EXPECT_EQ(serial[k].Disk1, parallel[k].Disk1);
        EXPECT_EQ(serial[k].Disk2, parallel[k].Disk2);
        // Compared exactly, not within a tolerance, so that even a rounding difference between
        // thread counts shows up.
        EXPECT_EQ(serial[k].End1X, parallel[k].End1X);
        EXPECT_EQ(serial[k].InitialLength, parallel[k].InitialLength);
    }
}

// A bolt inside one disk is accepted although it yields no segments, while a refused bolt has to
// yield none as well, so cutting must cope with values that the check rejects.
TEST(CheckTaskBolts, RefusesDegenerateBoltsWithAMessage)
{
    const CTaskModel row = Row();
    struct Case
    {
        const char* Name;
        CTaskBolt Bolt;
        bool Accepted;
    };
    CTaskBolt zero = MakeBolt(1, 0, 1, 0);
    CTaskBolt nowhere = MakeBolt(20, 20, 30, 20);
    CTaskBolt weak = MakeBolt(-1, 0, 5, 0);
    // Equal strengths are refused too: the tensile strength has to lie strictly above the yield
    // strength.
    weak.TensileStrength = weak.YieldStrength;
    CTaskBolt balanced = MakeBolt(-1, 0, 5, 0);
    // Makes E + prestress zero, which is the divisor of the unstressed length.
    balanced.Prestress = -balanced.YoungModulus;
    CTaskBolt notANumber = MakeBolt(-1, 0, 5, 0);
    notANumber.Diameter = std::nan("");
    const Case cases[] = {{"valid", MakeBolt(-1, 0, 5, 0), true},
                          {"one disk", MakeBolt(-0.3, 0, 0.3, 0), true},
                          {"zero length", zero, false},
                          {"in no disk", nowhere, false},
                          {"tensile not above yield", weak, false},
                          {"E + prestress = 0", balanced, false},
                          {"NaN diameter", notANumber, false}};
    for (const Case& c : cases)
    {
        CTaskModel task = row;
        // A valid bolt goes first, so the message must name bolt 2, counted from 1, and not simply
        // the first bolt.
        task.TaskBolts = {MakeBolt(-1, 0, 5, 0), c.Bolt};
        const std::string result = CheckTaskBolts(task);
        if (c.Accepted)
            EXPECT_EQ(result, "Success") << c.Name;
        else
        {
            EXPECT_NE(result.find("锚杆 2"), std::string::npos) << c.Name << ": " << result;
            EXPECT_TRUE(CutBoltIntoSegments(task, c.Bolt).empty()) << c.Name;
        }
    }
    CTaskModel old = row;
    old.TaskOldBolts.resize(1);
    // No new bolts are present, so the refusal can come from nothing but the carried-over segment.
    old.TaskOldBolts[0].SegmentValues[0] = 0;
    EXPECT_NE(CheckTaskBolts(old), "Success");
}

} // namespace
} // namespace DiskDDASolver
