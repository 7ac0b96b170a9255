// Disk grid cells, cell links of lines, fixed-line and movable-line contact detection, the
// collection of contact lists and the per-line contact counts.
#include "LineContactGrid.h"
#include "LineContactLists.h"
#include "LineContactTestSupport.h"
#include "MovableLineContactDetection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

// Disks of radius 0.5 in the area (0, 0)-(20, 20) with cells of size 2.
struct CScene
{
    // Disk values, grid layout, the fixed and movable lines and the collected results. The
    // constructor adds no lines, so a test puts them in here before it indexes or detects.
    CSolverArrays arrays;
    // Contact records and cell links that persist from one call to the next, so repeated
    // detections act as successive steps on the same records.
    CLineContactState state;
    // Filled by Collect with disk numbers, one for the single contact record in the small tests
    // here.
    std::vector<std::int32_t> entries;

    // The per-disk lists are sized first, because detection and the accessors index them by disk
    // number. Cells are then assigned to the disks before the disks are filed under them. Moving a
    // disk later does not refile it.
    explicit CScene(const std::vector<CTestDisk>& disks, double cellSize = 2.0)
        : arrays(MakeArrays(disks, 0, 0, 20, 20, cellSize))
    {
        state.FixedContacts.resize(disks.size());
        state.MovableContacts.resize(disks.size());
        state.DiskHasLineContact.assign(disks.size(), 0);
        AssignDiskGridCells(arrays, state);
        UpdateDiskGridCells(arrays, state);
    }
    // Call this after setting or changing the fixed lines; DetectFixed finds lines through the
    // links built here.
    void IndexFixed() { IndexFixedLineCells(arrays, state); }
    void DetectFixed() { DetectFixedLineContacts(arrays, state); }
    // The order matters: the rectangle comes from the line's end points, the links from the
    // rectangle, and the detection reads the links. Because every rectangle is computed anew, a
    // line emptied by hand would become active again through this helper.
    void DetectMovable()
    {
        for (CSolverMovableLine& line : arrays.SolverMovableLines)
            SetMovableLineCellRectangle(arrays, line);
        IndexMovableLineCells(arrays, state);
        DetectMovableLineContacts(arrays, state);
    }
    // Pass false for a step without a fixed-line re-detection: a fixed record that was not just
    // searched for must not count as lost. Movable records are pruned either way. The count per
    // movable line follows the collection, so it sees the lists that remain.
    void Collect(bool pruneFixed = true)
    {
        CollectLineContacts(arrays, state, pruneFixed, entries);
        CountMovableLineContacts(arrays, state);
    }
    // Returns the live list so that tests can set states and radii by hand. Fetch a record again
    // after a detection or collection, since insertion at the front and pruning can move it.
    std::vector<CDiskFixedLineContact>& Fixed(int d) { return state.FixedContacts[static_cast<std::size_t>(d)]; }
    std::vector<CDiskMovableLineContact>& Movable(int d) { return state.MovableContacts[static_cast<std::size_t>(d)]; }
};

} // namespace

// An area of 20 with cells of 2 has 10 interior cells each way, and the border ring makes 12. The
// index is row * 12 + column, with interior cells counted from 1: x = 5.5 gives floor(5.5 / 2) + 1
// = 3, so disk 0 lies in cell 3 * 12 + 3 = 39.
TEST(LineContactGrid, DisksAreFiledUnderTheirCellInAscendingOrder)
{
    CScene s({{5.5, 5.5}, {1.0, 1.0}, {5.9, 4.1}, {0.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 3.0}});
    const CSolverArrays& a = s.arrays;
    EXPECT_EQ(a.GridRows, 12);
    EXPECT_EQ(a.GridColumns, 12);
    EXPECT_EQ(a.DiskCellIndex[0], 3 * 12 + 3);
    EXPECT_EQ(a.DiskCellIndex[2], 3 * 12 + 3);
    EXPECT_EQ(a.DiskCellIndex[1], 1 * 12 + 1);
    // A centre on the area's corner lies in the first interior cell, never in the border ring.
    EXPECT_EQ(a.DiskCellIndex[3], 1 * 12 + 1);
    // A centre that is not a number belongs to no cell; -1 marks the disk as unlisted.
    EXPECT_EQ(a.DiskListedCellIndex[4], -1);
    // All cells share one flat disk list. A cell's disks run from its own start up to the start of
    // the next cell, so the start array needs one entry more than there are cells.
    const auto disksOf = [&](std::int64_t cell) {
        return std::vector<std::int32_t>(s.state.CellDisks.begin() + s.state.CellDiskStart[cell],
                                         s.state.CellDisks.begin() + s.state.CellDiskStart[cell + 1]);
    };
    EXPECT_EQ(disksOf(39), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(disksOf(13), (std::vector<std::int32_t>{1, 3}));

    // A disk that moved is re-filed; one whose index left the grid is in no cell.
    s.arrays.DiskCellIndex[0] = 5 * 12 + 5;
    // The grid's last index is 12 * 12 - 1 = 143; this one is 147, in a row past the end.
    s.arrays.DiskCellIndex[1] = 12 * 12 + 3;
    UpdateDiskGridCells(s.arrays, s.state);
    EXPECT_EQ(disksOf(39), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(disksOf(65), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(s.arrays.DiskListedCellIndex[1], -1);
}

// Links pair a cell with a line that may touch disks filed there. They are sorted so that the
// links of one cell form a run, and the run starts end with the total number of links, which
// closes the last run.
TEST(LineContactGrid, FixedLineLinksStayNearTheLineAndInsideTheBorderRing)
{
    CScene s({});
    s.arrays.SolverLines = {FixedLine(1, 9, 19, 9), FixedLine(0, 0, 20, 0), FixedLine(3, 3, 3, 3)};
    s.IndexFixed();
    const auto& links = s.state.FixedLineCellLinks;
    ASSERT_FALSE(links.empty());
    EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
    for (const CCellLineLink& l : links)
    {
        const std::int64_t row = l.Cell / 12, column = l.Cell % 12;
        EXPECT_GE(row, 1);
        EXPECT_LE(row, 10);
        EXPECT_GE(column, 1);
        EXPECT_LE(column, 10);
        EXPECT_NE(l.LineIndex, 2) << "a line without length reaches no cell";
        // Height of the row's centre: row 1 is the first interior row, so row 4 gives (4 - 0.5) *
        // 2 = 7.
        const double yc = (static_cast<double>(row) - 0.5) * 2.0;
        if (l.LineIndex == 0)
        {
            // The bound is 2.4144. Rows 4 and 6 lie 2 from the line and pass, while rows 3 and 7
            // lie 4 away and would fail.
            EXPECT_LT(std::abs(yc - 9.0), 1.2072 * 2.0);
        }
    }
    // The line y = 9 reaches rows 4 to 6 (centres 7, 9, 11) over columns 1 to 10; the bottom
    // edge reaches row 1 only.
    EXPECT_EQ(std::count_if(links.begin(), links.end(), [](const CCellLineLink& l) { return l.LineIndex == 0; }), 30);
    // The bottom edge is 1 from the centre of row 1 and 3 from that of row 2. Row 0 would be just
    // as near as row 1, but it belongs to the border ring.
    EXPECT_EQ(std::count_if(links.begin(), links.end(), [](const CCellLineLink& l) { return l.LineIndex == 1; }), 10);
    EXPECT_EQ(s.state.FixedLinkRunStart.back(), static_cast<std::int64_t>(links.size()));
}

TEST(FixedLineContactDetection, NearTheInfiniteLineMakesOneRecordUntilTheDiskLeaves)
{
    // Disk 0 sits above the line's extension, beyond the segment's end; disk 1 is out of reach.
    CScene s({{4.5, 5.3}, {4.5, 6.2}});
    // The segment ends at x = 3, but the distance is taken to its infinite line: 0.3 for disk 0
    // and 1.2 for disk 1.
    s.arrays.SolverLines = {FixedLine(1, 5, 3, 5)};
    s.IndexFixed();
    s.DetectFixed();
    ASSERT_EQ(s.Fixed(0).size(), 1u);
    EXPECT_TRUE(s.Fixed(1).empty());
    const CDiskFixedLineContact& c = s.Fixed(0)[0];
    // -1 marks a record that no assembly has seen yet.
    EXPECT_EQ(c.ContactState, -1);
    EXPECT_EQ(c.ReferenceRadius, 0.5);
    EXPECT_DOUBLE_EQ(c.NormalStiffness, 2e9);
    EXPECT_DOUBLE_EQ(c.ShearStiffness, 0.8e9);
    EXPECT_EQ(c.RollingMode, 0);
    s.Collect();
    EXPECT_EQ(s.arrays.DisksWithLineContacts, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(s.entries, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(s.Fixed(0)[0].ContactState, -1) << "a new record is never pruned";

    // The assembly leaves it open (0); found again it survives, then it is forgotten.
    s.Fixed(0)[0].ContactState = 0;
    // Finding a known record again adds 10 to its state, here 0 + 10. The collection takes the 10
    // off and can tell found records from those left behind.
    s.DetectFixed();
    ASSERT_EQ(s.Fixed(0).size(), 1u);
    EXPECT_EQ(s.Fixed(0)[0].ContactState, 10);
    s.Collect();
    EXPECT_EQ(s.Fixed(0)[0].ContactState, 0);
    s.arrays.DiskY[0] = 6.2;
    // At a distance of 1.2 the record is not found, so its state stays 0 without the added 10.
    // That missing mark is what the pruning collection acts on.
    s.DetectFixed();
    s.Collect(false);
    EXPECT_EQ(s.Fixed(0).size(), 1u) << "fixed lists are pruned only after a re-detection";
    s.Collect(true);
    EXPECT_TRUE(s.Fixed(0).empty());
    EXPECT_TRUE(s.arrays.DisksWithLineContacts.empty());
    EXPECT_TRUE(s.entries.empty());
}

TEST(FixedLineContactDetection, CollinearLinesShareTheContactRadius)
{
    CScene s({{5.0, 5.3}});
    // The second line lies on the first one's line, drawn the other way.
    s.arrays.SolverLines = {FixedLine(1, 5, 5, 5), FixedLine(9, 5, 5, 5), FixedLine(5, 1, 5, 9)};
    // The disk is 0.3 from the common line of the first two and its centre lies on the third, so
    // all three make a record.
    s.IndexFixed();
    s.DetectFixed();
    ASSERT_EQ(s.Fixed(0).size(), 3u);
    // Gives the records the radii 0.40, 0.41 and 0.42, all different from the disk's 0.5, so the
    // radius of the new record shows where it came from.
    for (CDiskFixedLineContact& c : s.Fixed(0))
        c.ReferenceRadius = 0.4 + 0.01 * c.LineIndex;
    s.Fixed(0).erase(std::remove_if(s.Fixed(0).begin(), s.Fixed(0).end(),
                                    [](const CDiskFixedLineContact& c) { return c.LineIndex == 1; }),
                     s.Fixed(0).end());
    s.DetectFixed();
    ASSERT_EQ(s.Fixed(0).size(), 3u);
    EXPECT_EQ(s.Fixed(0).front().LineIndex, 1) << "a new record goes to the front";
    EXPECT_DOUBLE_EQ(s.Fixed(0).front().ReferenceRadius, 0.4);
}

TEST(FixedLineContactDetection, CoefficientsFollowTheLineAndTheDisk)
{
    CScene s({{5.0, 5.3, 0.5, 4.0, 3e9, 1e-14, 0.05}});
    CSolverLine line = FixedLine(1, 5, 9, 5);
    line.YoungModulus = 5e9;
    line.FrictionalCoefficient = 0.7;
    line.VelocityReductionIndex = 0.2;
    line.AntiRollingCoefficient = 0.02;
    s.arrays.DiskVelocityReductionIndex[0] = 0.4;
    s.arrays.SolverLines = {line};
    s.IndexFixed();
    s.DetectFixed();
    ASSERT_EQ(s.Fixed(0).size(), 1u);
    const CDiskFixedLineContact& c = s.Fixed(0)[0];
    // Twice the disk's 3e9; the line's larger 5e9 does not raise it. The movable line further down
    // gets 1e9 + 3e9 = 4e9 instead, so the two kinds of line do not share this rule.
    EXPECT_DOUBLE_EQ(c.NormalStiffness, 6e9);
    // The disk's 1e-14 counts as zero, and the line's 0.7 does not replace it.
    EXPECT_EQ(c.FrictionCoefficient, 0.0) << "a disk without friction gets none";
    // The factor 0.3 is the mean of the line's 0.2 and the disk's 0.4.
    EXPECT_DOUBLE_EQ(c.Damping, 2.0 * 0.3);
    // The disk's 0.05 is used rather than the line's smaller 0.02, times the radius 0.5.
    EXPECT_DOUBLE_EQ(c.RollingResistance, 0.05 * 0.5);
    EXPECT_DOUBLE_EQ(c.RollingStiffness, 0.4 * 6e9 * 0.5);
    EXPECT_EQ(c.RollingMode, 2);
}

// Unlike a fixed line, a movable line is tested as a segment with ends. Between the ends the
// contact velocity is interpolated: at x = 2.5, a quarter of the way, it is (1 + 0.25 * 2, 0.25 *
// 4) = (1.5, 1). Beyond an end, the end point itself is the contact.
TEST(MovableLineContactDetection, HitGeometry)
{
    const CSolverMovableLine line = [] {
        CSolverMovableLine l = MovableLine(0, 0, 10, 0);
        l.End1VelocityX = 1, l.End1VelocityY = 0;
        l.End2VelocityX = 3, l.End2VelocityY = 4;
        return l;
    }();
    struct CCase
    {
        const char* name;
        double x, y;
        bool found, onSegment;
        double nx, ny, px, py, vx, vy, penetration;
    } cases[] = {
        {"touching exactly", 5, 0.5, false, false, 0, 0, 0, 0, 0, 0, 0},
        {"interior", 2.5, 0.3, true, true, 0, 1, 2.5, 0, 1.5, 1, 0.2},
        {"centre on the line", 5, 0, true, true, 0, 1, 5, 0, 2, 2, 0.5},
        {"below", 5, -0.3, true, true, 0, -1, 5, 0, 2, 2, 0.2},
        {"beyond end 2", 10.3, 0.3, true, false, std::sqrt(0.5), std::sqrt(0.5), 10, 0, 3, 4, 0.5 - std::sqrt(0.18)},
        {"beyond end 1 out of reach", -0.4, 0.4, false, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CMovableLineHit hit = TestDiskAgainstMovableLine(line, c.x, c.y, 0.5);
        EXPECT_EQ(hit.Found, c.found);
        // Without a hit only the flag is checked. This covers exact touching, where distance
        // equals radius, and the point beyond end 1: it is only 0.4 from the infinite line but
        // about 0.57 from the end.
        if (!c.found)
            continue;
        EXPECT_EQ(hit.OnSegment, c.onSegment);
        EXPECT_NEAR(hit.NormalX, c.nx, 1e-12);
        EXPECT_NEAR(hit.NormalY, c.ny, 1e-12);
        EXPECT_NEAR(hit.ContactX, c.px, 1e-12);
        EXPECT_NEAR(hit.ContactY, c.py, 1e-12);
        EXPECT_NEAR(hit.VelocityX, c.vx, 1e-12);
        EXPECT_NEAR(hit.VelocityY, c.vy, 1e-12);
        EXPECT_NEAR(hit.Penetration, c.penetration, 1e-12);
    }
}

TEST(MovableLineContactDetection, ContactPersistsAcrossStepsAndGoesWithItsLine)
{
    CScene s({{5.0, 5.3, 0.5, 4.0, 3e9}, {15.0, 15.0}});
    CSolverMovableLine line = MovableLine(1, 5, 9, 5);
    line.YoungModulus = 1e9;
    line.FrictionalCoefficient = 0.4;
    line.VelocityReductionIndex = 0.5;
    s.arrays.DiskVelocityReductionIndex[0] = 0.5;
    s.arrays.SolverMovableLines = {line};
    s.DetectMovable();
    ASSERT_EQ(s.Movable(0).size(), 1u);
    EXPECT_TRUE(s.Movable(1).empty());
    // A copy, so the values of the first detection stay fixed while the list changes.
    const CDiskMovableLineContact first = s.Movable(0)[0];
    EXPECT_EQ(first.ContactState, -1);
    EXPECT_DOUBLE_EQ(first.NormalStiffness, 4e9);
    EXPECT_DOUBLE_EQ(first.FrictionCoefficient, 0.4);
    EXPECT_DOUBLE_EQ(first.Damping, 2.0 * 0.5);
    EXPECT_NEAR(first.Overlap, 0.2, 1e-12);
    s.Collect();
    EXPECT_EQ(s.arrays.SolverMovableLines[0].ContactDiskCount, 1);
    EXPECT_EQ(s.arrays.DisksWithLineContacts, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(s.entries, (std::vector<std::int32_t>{0})) << "a movable-line contact makes a line-contact entry";

    // Three more steps: the terms set 1, the detection adds 10, the collection takes it off.
    for (int step = 0; step < 3; ++step)
    {
        // Sets by hand the state an assembly would leave, since no terms are assembled in this
        // test.
        s.Movable(0)[0].ContactState = 1;
        s.arrays.DiskRadius[0] = 0.45; // the disk shrinks, the contact keeps its radius
        s.DetectMovable();
        ASSERT_EQ(s.Movable(0).size(), 1u);
        EXPECT_EQ(s.Movable(0)[0].ContactState, 11);
        s.Collect();
        EXPECT_EQ(s.Movable(0)[0].ContactState, 1);
        EXPECT_EQ(s.Movable(0)[0].ReferenceRadius, 0.5);
        // The overlap against the record's radius: 0.2, as a fixed-line record's (0.15 against the
        // disk's own).
        EXPECT_NEAR(s.Movable(0)[0].Overlap, 0.2, 1e-12);
    }

    // An inactive line (empty rectangle) tests nothing, and its contact is dropped.
    SetEmptyCellRectangle(s.arrays.SolverMovableLines[0]);
    // The steps are called one by one because DetectMovable would first rebuild the rectangle from
    // the end points and so bring the line back.
    IndexMovableLineCells(s.arrays, s.state);
    EXPECT_TRUE(s.state.MovableLineCellLinks.empty());
    DetectMovableLineContacts(s.arrays, s.state);
    // The movable record goes although pruning is off, as that flag governs the fixed lists alone.
    s.Collect(false);
    EXPECT_TRUE(s.Movable(0).empty());
    EXPECT_TRUE(s.arrays.DisksWithLineContacts.empty());
    EXPECT_EQ(s.arrays.SolverMovableLines[0].ContactDiskCount, 0);
}

// The disk starts in row 8, far from the links of a line at y = 5. Detection looks disks up by
// their filed cell, so a changed position alone has no effect until the disk is filed again, here
// in row 3.
TEST(MovableLineContactDetection, DetectionUsesTheCellsOfTheLastRedetection)
{
    CScene s({{5.0, 15.0}});
    s.arrays.SolverMovableLines = {MovableLine(1, 5, 9, 5)};
    // The disk moved onto the line, but no re-detection refiled it: it is not seen.
    s.arrays.DiskY[0] = 5.3;
    s.DetectMovable();
    EXPECT_TRUE(s.Movable(0).empty());
    s.arrays.DiskCellIndex[0] = DiskGridCellOf(s.arrays, 5.0, 5.3);
    UpdateDiskGridCells(s.arrays, s.state);
    s.DetectMovable();
    EXPECT_EQ(s.Movable(0).size(), 1u);
}

// Seen from the cell centres, rows 2 to 4 have centres 3, 5 and 7, all within 2 of y = 5. From y =
// 0 only centre 1 is that near, and the ring row below is cut off.
TEST(LineContactGrid, MovableLineRectangleIsClampedInsideTheBorderRing)
{
    CSolverArrays a = MakeArrays({}, 0, 0, 20, 20, 2.0);
    struct CCase
    {
        const char* name;
        double x1, y1, x2, y2;
        std::int64_t rowMin, rowMax, columnMin, columnMax, cells;
    } cases[] = {
        {"inside", 3, 5, 9, 5, 2, 4, 1, 6, 18},
        {"along the bottom edge", -5, 0, 25, 0, 1, 1, 1, 10, 10},
        {"far outside", 100, 100, 120, 100, 49, 10, 49, 10, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolverMovableLine line = MovableLine(c.x1, c.y1, c.x2, c.y2);
        SetMovableLineCellRectangle(a, line);
        EXPECT_EQ(line.CellRowMin, c.rowMin);
        EXPECT_EQ(line.CellRowMax, c.rowMax);
        EXPECT_EQ(line.CellColumnMin, c.columnMin);
        EXPECT_EQ(line.CellColumnMax, c.columnMax);
        // Far outside, the minimum stays at 49 while the maximum is clamped to 10, which means
        // empty. Multiplying the two ranges blindly would give (-38) * (-38) = 1444 cells, so the
        // size has to treat a reversed range as zero.
        EXPECT_EQ(CellRectangleSize(line), c.cells);
    }
}

#include "DiskLineContactTerms.h"
#include "MovableLineMotion.h"

#include <omp.h>

namespace
{

// Detection, collection, motion and terms of a crowded scene on the given team size; returns the
// nine equation arrays, the disks with line contacts and the plate position.
std::vector<double> RunCrowdedScene(int threads)
{
    omp_set_num_threads(threads);
    std::vector<CTestDisk> disks;
    const int n = 20000;
    // 37 and 91 share no factor with 20000, so each x slot and each y slot is used exactly once.
    // The scene is scattered but the same in every run, and the largest product, 19999 * 91, fits
    // an int.
    for (int k = 0; k < n; ++k)
        disks.push_back({0.3 + 19.4 / n * ((k * 37) % n), 0.3 + 19.4 / n * ((k * 91) % n), 0.05 + 0.002 * (k % 7)});
    // Small cells and a wide reach, so that the cell loops and the per-disk loops run in parallel.
    CScene s(disks, 0.25);
    s.arrays.LineContactDetectDistance = 0.3;
    s.arrays.SolverLines = {FixedLine(0.2, 0.5, 19.8, 0.5), FixedLine(19.5, 0.2, 19.5, 19.8),
                            FixedLine(0.2, 3, 19.8, 12), FixedLine(5, 19.8, 5, 0.2)};
    CSolverMovableLine plate = MovableLine(19.8, 10, 0.2, 10);
    plate.MoveMode = 5;
    plate.ModeParameter = {1.0, 0, -1, 1e3, 0, 0};
    s.arrays.SolverMovableLines = {plate};
    s.IndexFixed();
    std::vector<double> out;
    for (int step = 0; step < 3; ++step)
    {
        s.DetectFixed();
        // The plate moves before its cells are indexed, so links and contacts belong to this
        // step's position.
        MoveMovableLines(s.arrays, s.state, 0.001 * step);
        IndexMovableLineCells(s.arrays, s.state);
        DetectMovableLineContacts(s.arrays, s.state);
        s.Collect();
        // Cleared before each assembly, so the values saved below are those of one step alone.
        for (auto* v : {&s.arrays.DiskTermUU, &s.arrays.DiskTermVV, &s.arrays.DiskTermLoadU, &s.arrays.DiskTermLoadV,
                        &s.arrays.DiskTermLoadR})
            std::fill(v->begin(), v->end(), 0.0);
        AssembleDiskLineContacts(s.arrays, s.state);
        for (auto* v : {&s.arrays.DiskTermUU, &s.arrays.DiskTermVV, &s.arrays.DiskTermLoadU, &s.arrays.DiskTermLoadV,
                        &s.arrays.DiskTermLoadR})
            out.insert(out.end(), v->begin(), v->end());
        out.insert(out.end(), s.arrays.DisksWithLineContacts.begin(), s.arrays.DisksWithLineContacts.end());
        out.push_back(s.arrays.SolverMovableLines[0].Y1);
        out.push_back(static_cast<double>(s.entries.size()));
    }
    // The team size outlives this function; tests that run afterwards start with one thread.
    omp_set_num_threads(1);
    return out;
}

} // namespace

TEST(LineContactDetection, ResultsDoNotDependOnTheThreadCount)
{
    const std::vector<double> one = RunCrowdedScene(1);
    const std::vector<double> four = RunCrowdedScene(4);
    ASSERT_EQ(one.size(), four.size());
    // Compared exactly, without a tolerance: even a sum taken in another order, differing in its
    // last bit, fails here.
    EXPECT_TRUE(one == four);
    // The term arrays give 3 steps * 5 arrays * 20000 disks = 300000 values. What exceeds them is
    // the contact disk lists plus two values a step, so this demands lists long enough for the
    // comparison to mean something.
    EXPECT_GT(one.size(), 3u * 5u * 20000u + 3u * static_cast<std::size_t>(kParallelDiskMinimum));
}
