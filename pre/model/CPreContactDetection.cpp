// Initial contact detection on a hashed grid of occupied cells.
#include "CPreContactDetection.h"

#include "CPreDisk.h"
#include "CPreFixedLine.h"
#include "CPreJoint.h"
#include "CPreMovableLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace PreContactDetection
{
namespace
{

// Finds the contacts of disks with each other and with line segments, and marks the disks that lie
// along joints. For contacts, the disks are sorted into square cells at least one largest diameter
// wide, so that only neighbouring cells need an exact distance test. Disk pairs are tested cell by
// cell, lines against the cells around their bounding rectangle. Joint marking uses no grid: it
// tests each disk against each joint and writes the joint's values straight into the disk's
// current data.
constexpr double kMinCentreDistance = 1e-14;
// Cell coordinates are kept well inside 32 bits; a model wider than that many diameters only
// puts more disks into the outer cells, which stays correct.
constexpr double kMaxCellCoordinate = 1.0e9;

// One infinite or NaN value would spoil the cell size or the grid's corner for every other disk,
// so such disks are left out of the grid. A radius of zero is accepted.
bool IsFiniteDisk(const CPreDisk& disk)
{
    const CPreDiskData& d = disk.Current;
    return std::isfinite(d.X) && std::isfinite(d.Y) && std::isfinite(d.Radius) && d.Radius >= 0.0;
}

// The occupied cells of a disk list: disks sorted by cell, and each cell's range in that order.
class CCellGrid
{
public:
    // Works in two passes, since a cell index depends on the smallest coordinates and the largest
    // radius of all accepted disks. The grid keeps the disk pointers, so the disks must outlive it
    // and not move while it is in use.
    explicit CCellGrid(const std::vector<CPreDisk*>& disks)
    {
        double rmax = 0.0;
        m_minX = m_minY = 1e300;
        for (CPreDisk* disk : disks)
        {
            if (!IsFiniteDisk(*disk))
                continue;
            // The key is a placeholder until the corner and the cell size are known.
            m_items.push_back({0, disk});
            rmax = std::max(rmax, disk->Current.Radius);
            m_minX = std::min(m_minX, disk->Current.X);
            m_minY = std::min(m_minY, disk->Current.Y);
        }
        // A cell at least as wide as the largest diameter; zero radii still get a usable size.
        m_cell = std::max(2.0 * rmax * (1.0 + 1e-9), 1e-12);
        for (Item& item : m_items)
            item.key = Key(CellX(item.disk->Current.X), CellY(item.disk->Current.Y));
        // A stable sort keeps the disks of one cell in the order of the input list, which makes
        // the order of the contacts found repeatable.
        std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        m_cells.reserve(m_items.size());
        // Each run of equal keys becomes one half-open range: sorted keys 5, 5, 9 give the range 0
        // to 2 for cell 5 and 2 to 3 for cell 9.
        for (std::size_t i = 0; i < m_items.size();)
        {
            std::size_t j = i;
            while (j < m_items.size() && m_items[j].key == m_items[i].key)
                ++j;
            m_cells.emplace(m_items[i].key, std::make_pair(i, j));
            m_order.push_back(m_items[i].key);
            i = j;
        }
    }

    // With the smallest x at 0 and cells 2 wide, x = 5 falls into column 2. A line end left of all
    // the disks falls into column 0.
    std::int64_t CellX(double x) const { return Coordinate((x - m_minX) / m_cell); }
    std::int64_t CellY(double y) const { return Coordinate((y - m_minY) / m_cell); }
    // Column in the high half, row in the low half: column 1, row 2 gives 4294967298. Both must be
    // non-negative and fit 32 bits, which Coordinate ensures. Sorting by key therefore goes column
    // by column.
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy)
    {
        return (static_cast<std::uint64_t>(cx) << 32) | static_cast<std::uint32_t>(cy);
    }
    // The disks of a cell, or an empty range.
    std::pair<std::size_t, std::size_t> Range(std::int64_t cx, std::int64_t cy) const
    {
        // Neighbour steps from column 0 ask for column -1, which holds no disks.
        if (cx < 0 || cy < 0)
            return {0, 0};
        const auto it = m_cells.find(Key(cx, cy));
        return it == m_cells.end() ? std::make_pair<std::size_t, std::size_t>(0, 0) : it->second;
    }
    CPreDisk* DiskAt(std::size_t i) const { return m_items[i].disk; }
    const std::vector<std::uint64_t>& OccupiedCells() const { return m_order; }
    std::size_t CellCount() const { return m_order.size(); }
    // Takes only keys from OccupiedCells; at throws for a cell without disks.
    std::pair<std::size_t, std::size_t> RangeOfKey(std::uint64_t key) const { return m_cells.at(key); }

private:
    struct Item
    {
        std::uint64_t key;
        CPreDisk* disk;
    };
    static std::int64_t Coordinate(double value)
    {
        // Written as a negation so that NaN also ends up in cell 0.
        if (!(value > 0.0))
            return 0;
        // The limit is applied before the cast, because converting a double that does not fit the
        // integer type is undefined.
        return static_cast<std::int64_t>(std::min(std::floor(value), kMaxCellCoordinate));
    }

    double m_minX = 0.0, m_minY = 0.0, m_cell = 1.0;
    // The ranges in m_cells are positions in this list, so its order must not change after the
    // constructor.
    std::vector<Item> m_items;
    std::vector<std::uint64_t> m_order;
    std::unordered_map<std::uint64_t, std::pair<std::size_t, std::size_t>> m_cells;
};

void TestPair(CPreDisk* p, CPreDisk* q, std::vector<std::unique_ptr<CPreDiskDiskContact>>& out)
{
    const double dx = q->Current.X - p->Current.X;
    const double dy = q->Current.Y - p->Current.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Disks that just touch count: radii 1 and 2 at distance 3 make a contact, at 3.1 they do not.
    // Nearly coincident centres are rejected because they give no direction, and the negated test
    // rejects a NaN distance too.
    if (!(d >= kMinCentreDistance) || d - (p->Current.Radius + q->Current.Radius) > 0.0)
        return;
    // The disk with the smaller id comes first, so the result does not depend on which cell the
    // pair was found from.
    if (q->Id < p->Id)
        std::swap(p, q);
    auto contact = std::make_unique<CPreDiskDiskContact>();
    contact->FirstDisk = p;
    contact->SecondDisk = q;
    contact->FirstDiskId = p->Id;
    contact->SecondDiskId = 0;
    contact->Distance = d;
    out.push_back(std::move(contact));
}

template <class TContact, class TLine>
std::vector<std::unique_ptr<TContact>> FindDiskLineContacts(const std::vector<CPreDisk*>& disks,
                                                            const std::vector<TLine*>& lines)
{
    std::vector<std::unique_ptr<TContact>> result;
    if (disks.empty() || lines.empty())
        return result;
    // A disk sits in exactly one cell, so it is tested at most once per line and a pair cannot be
    // reported twice.
    const CCellGrid grid(disks);
    auto testCell = [&](std::pair<std::size_t, std::size_t> range, TLine* line) {
        for (std::size_t i = range.first; i < range.second; ++i)
        {
            CPreDisk* disk = grid.DiskAt(i);
            const double n = DistanceToSegment(*disk, *line);
            // Strict, unlike the test between disks: a disk that only touches the line makes no
            // contact.
            if (n < disk->Current.Radius)
            {
                auto contact = std::make_unique<TContact>();
                contact->Distance = n;
                contact->Line = line;
                contact->Disk = disk;
                contact->DiskId = disk->Id;
                contact->LineId = line->Id;
                result.push_back(std::move(contact));
            }
        }
    };
    for (TLine* line : lines)
    {
        if (!std::isfinite(line->X1) || !std::isfinite(line->Y1) || !std::isfinite(line->X2) ||
            !std::isfinite(line->Y2))
            continue;
        // The minimum and maximum allow for lines running in either direction. One extra cell on
        // each side is enough, since the centre of a disk that reaches the line is at most one
        // radius, half a cell, away from it.
        const std::int64_t x0 = std::max<std::int64_t>(0, std::min(grid.CellX(line->X1), grid.CellX(line->X2)) - 1);
        const std::int64_t x1 = std::max(grid.CellX(line->X1), grid.CellX(line->X2)) + 1;
        const std::int64_t y0 = std::max<std::int64_t>(0, std::min(grid.CellY(line->Y1), grid.CellY(line->Y2)) - 1);
        const std::int64_t y1 = std::max(grid.CellY(line->Y1), grid.CellY(line->Y2)) + 1;
        const double spanned = static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1);
        // Takes the cheaper walk: a rectangle of 3 by 40 cells is 120 lookups, so with 50 occupied
        // cells those 50 are checked instead. The two walks visit cells in different orders, by
        // row here and by column below, so the order of a line's contacts is not fixed.
        if (spanned <= static_cast<double>(grid.CellCount()))
        {
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                for (std::int64_t cx = x0; cx <= x1; ++cx)
                    testCell(grid.Range(cx, cy), line);
        }
        else
        {
            // A long line over few occupied cells: walk the occupied cells inside its rectangle.
            for (std::uint64_t key : grid.OccupiedCells())
            {
                // Undoes Key: the high half is the column, the low half the row.
                const auto cx = static_cast<std::int64_t>(key >> 32);
                const auto cy = static_cast<std::int64_t>(key & 0xffffffffu);
                if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1)
                    testCell(grid.RangeOfKey(key), line);
            }
        }
    }
    return result;
}

} // namespace

// Exact only when the result is below the disk's radius; otherwise it may be the distance to the
// endless line, which is enough to rule out a contact. The segment's normal must have unit length
// for the result to be a distance.
double DistanceToSegment(const CPreDisk& disk, const CPreLineSegment& s)
{
    const double x = disk.Current.X;
    const double y = disk.Current.Y;
    const double r = disk.Current.Radius;
    const double dl = std::fabs(s.NormalX * x + s.NormalY * y + s.Offset);
    // The segment can't be nearer than the endless line through it, so the ends need no look.
    if (r <= dl)
        return dl;
    // Position of the centre along the segment, 0 at the first end and 1 at the second. For (0,0)
    // to (4,0) with normal (0,-1), a centre at (5,1) gives 5 / 4 = 1.25, so its distance is taken
    // to the second end: about 1.41. A segment without length gets -1 and is treated as its first
    // point.
    const double t = s.Length > 0.0 ? ((y - s.Y1) * s.NormalX - (x - s.X1) * s.NormalY) / s.Length : -1.0;
    if (t >= 0.0 && t <= 1.0)
        return dl;
    if (t < 0.0)
        return std::hypot(x - s.X1, y - s.Y1);
    return std::hypot(x - s.X2, y - s.Y2);
}

// Touching disks are at most one cell apart in each direction, because a cell is at least as wide
// as the largest diameter. Each pair of cells is visited from one side only, so a contact is
// reported once.
std::vector<std::unique_ptr<CPreDiskDiskContact>> FindDiskDiskContacts(const std::vector<CPreDisk*>& disks)
{
    std::vector<std::unique_ptr<CPreDiskDiskContact>> result;
    if (disks.size() < 2)
        return result;
    const CCellGrid grid(disks);
    // Half of the eight neighbours: cells (3,3) and (4,3) meet through the step {1, 0} from the
    // first, and the second has no step back. Adding the opposite steps would report those pairs
    // twice.
    static constexpr int kForward[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (std::uint64_t key : grid.OccupiedCells())
    {
        const auto cx = static_cast<std::int64_t>(key >> 32);
        const auto cy = static_cast<std::int64_t>(key & 0xffffffffu);
        const auto own = grid.RangeOfKey(key);
        for (std::size_t i = own.first; i < own.second; ++i)
        {
            CPreDisk* p = grid.DiskAt(i);
            // Starting after i keeps a disk from being tested against itself and a pair from being
            // tested twice.
            for (std::size_t j = i + 1; j < own.second; ++j)
                TestPair(p, grid.DiskAt(j), result);
            for (const auto& step : kForward)
            {
                const auto other = grid.Range(cx + step[0], cy + step[1]);
                for (std::size_t j = other.first; j < other.second; ++j)
                    TestPair(p, grid.DiskAt(j), result);
            }
        }
    }
    return result;
}

std::vector<std::unique_ptr<CPreDiskFixedLineContact>> FindDiskFixedLineContacts(
    const std::vector<CPreDisk*>& disks, const std::vector<CPreFixedLine*>& lines)
{
    return FindDiskLineContacts<CPreDiskFixedLineContact>(disks, lines);
}

std::vector<std::unique_ptr<CPreDiskMovableLineContact>> FindDiskMovableLineContacts(
    const std::vector<CPreDisk*>& disks, const std::vector<CPreMovableLine*>& lines)
{
    return FindDiskLineContacts<CPreDiskMovableLineContact>(disks, lines);
}

// Returns, for each joint in list order, how many disks it marked. Joints are applied in that
// order, so where several reach one disk, the friction, stiffness, offset and normal of the last
// one remain.
std::vector<std::size_t> MarkJointSides(const std::vector<CPreDisk*>& disks, const std::vector<CPreJoint*>& joints,
                                        std::unordered_set<const CPreDisk*>* marked)
{
    std::vector<std::size_t> markedBy(joints.size(), 0);
    if (disks.empty())
        return markedBy;
    double rmax = disks.front()->Current.Radius;
    double rmin = rmax;
    for (const CPreDisk* disk : disks)
    {
        rmax = std::max(rmax, disk->Current.Radius);
        rmin = std::min(rmin, disk->Current.Radius);
    }
    for (CPreDisk* disk : disks)
    {
        CPreDiskData& d = disk->Current;
        for (std::size_t k = 0; k < joints.size(); ++k)
        {
            const CPreJoint& joint = *joints[k];
            // A joint wider than the smallest disk's diameter marks nothing: with a smallest
            // radius of 0.5, width 1.0 is still used and 1.1 is skipped. A joint without length is
            // skipped before the division below.
            if (joint.JointWidth > 2.0 * rmin || !(joint.Length > 0.0))
                continue;
            // The same measure along the line as in DistanceToSegment, but a centre beyond either
            // end is left out instead of being measured to that end.
            const double t = ((d.Y - joint.Y1) * joint.NormalX - (d.X - joint.X1) * joint.NormalY) / joint.Length;
            if (!(t >= 0.0 && t <= 1.0))
                continue;
            // A disk can touch a disk across the joint while its centre lies within its own
            // radius and the largest radius of the joint's line, once the joint has closed by its
            // width; every such disk must act as the joint there, or it meets the disks across as
            // intact rock and holds the blocks together.
            const double s = joint.NormalX * d.X + joint.NormalY * d.Y + joint.Offset;
            // With radius 1, largest radius 2 and width 0.1, centres up to 3.1 from the joint line
            // are marked.
            if (!(std::fabs(s) <= d.Radius + rmax + joint.JointWidth))
                continue;
            ++markedBy[k];
            d.JointFrictionFactor = joint.FrictionFactor;
            d.JointYoungModulus = joint.YoungModulus;
            // The face lies half the joint's width from the joint line: behind the centre of a disk
            // whose centre lies inside the width (a negative offset), which keeps the faces across
            // the joint meeting where the joint's edges do.
            d.JointOffset = std::fabs(s) - 0.5 * joint.JointWidth;
            // Joint 0 gives 11, joint 1 gives 12, so joint codes lie outside -10 to 10, which is
            // how the test below recognises them.
            const int code = static_cast<int>(k) + 11;
            int newCode;
            // The stored normal points from the disk towards the joint line, so it is reversed on
            // the positive side. The sign of the code tells the sides apart; a centre exactly on
            // the line counts as negative.
            if (s > 0.0)
            {
                d.JointNormalX = -joint.NormalX;
                d.JointNormalY = -joint.NormalY;
                newCode = code;
            }
            else
            {
                d.JointNormalX = joint.NormalX;
                d.JointNormalY = joint.NormalY;
                newCode = -code;
            }
            // With a set given, a joint code counts only if the disk was marked through that set;
            // a code left from an earlier run is overwritten. Without a set, any joint code
            // already on the disk counts.
            const bool markedAlready = marked
                                           ? marked->count(disk) != 0 && (d.JointSideCode < -10 || d.JointSideCode > 10)
                                           : (d.JointSideCode < -10 || d.JointSideCode > 10);
            // A disk holding 11 from joint 0 that is then reached by joint 2 gets -1 instead of 13
            // or -13, as it no longer belongs to one side of one joint.
            d.JointSideCode = markedAlready ? -1 : newCode;
            if (marked)
                marked->insert(disk);
        }
    }
    return markedBy;
}

} // namespace PreContactDetection
