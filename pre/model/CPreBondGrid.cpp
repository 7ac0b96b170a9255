// The hashed uniform grid behind bond generation.
#include "CPreBondGrid.h"

#include "CPreBond.h"
#include "ParallelTeam.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Cell coordinates are clamped to this range; far-out circles then share border cells, which
// costs comparisons but loses no pair (the clamping keeps neighbours adjacent).
constexpr double kMaxCellCoordinate = 1 << 30;
// No cell key can equal this marker: CellCoordinate answers at most 2^30 + 1 and a neighbour adds
// at most 1, so the row half of a key stays far below 0xffffffff.
constexpr std::uint64_t kEmptySlot = std::numeric_limits<std::uint64_t>::max();

// Row in the high half, column in the low half, so both must fit 32 bits. Sorting by this key
// groups circles by row, then by column.
std::uint64_t CellKey(std::uint64_t row, std::uint64_t column) { return (row << 32) | column; }

// Stirs the high bits into the low ones. The table keeps just the low bits of the result, and
// without the mixing the cells of one column, which differ in the row half alone, would start at
// the same slot.
std::uint64_t Mix(std::uint64_t v)
{
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ULL;
    v ^= v >> 33;
    return v;
}

// Open addressing from cell key to the cell's index; built once, then only read.
class CellTable
{
public:
    // The capacity is a power of two, so that the mask can replace a modulo, and at least twice
    // the requested count. A request for 11 gives 32 slots.
    explicit CellTable(std::size_t cellCount)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * cellCount)
            capacity *= 2;
        m_mask = capacity - 1;
        m_keys.assign(capacity, kEmptySlot);
        m_cells.assign(capacity, 0);
    }

    // Linear probing with wrap-around. Equal keys are not looked for, so the caller inserts a key
    // once; here each run of the sorted list supplies one.
    void Insert(std::uint64_t key, std::uint32_t cell)
    {
        std::size_t slot = Mix(key) & m_mask;
        while (m_keys[slot] != kEmptySlot)
            slot = (slot + 1) & m_mask;
        m_keys[slot] = key;
        m_cells[slot] = cell;
    }

    // The cell's index, or -1.
    std::int64_t Find(std::uint64_t key) const
    {
        // The loop has no bound of its own: it ends because the table is at most half full, so a
        // probe reaches either the key or an empty slot.
        for (std::size_t slot = Mix(key) & m_mask;; slot = (slot + 1) & m_mask)
        {
            if (m_keys[slot] == key)
                return m_cells[slot];
            if (m_keys[slot] == kEmptySlot)
                return -1;
        }
    }

private:
    std::size_t m_mask = 0;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_cells;
};

// Both passes over the circles use this test, so the bounds and the largest radius cover exactly
// the circles that enter the grid. A zero radius is accepted.
bool TakesPart(const CPreGridCircle& c)
{
    return std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Radius) && c.Radius >= 0.0;
}

std::uint64_t CellCoordinate(double value, double origin, double cellSize)
{
    // +1 keeps the coordinate of the cell before the first one representable.
    const double cell = std::floor((value - origin) / cellSize);
    // Clamping comes before the cast, since converting a double beyond the integer's range is
    // undefined. With origin 0 and cell size 2, the value 5 gives floor(2.5) = 2 and coordinate 3.
    return static_cast<std::uint64_t>(std::clamp(cell, 0.0, kMaxCellCoordinate)) + 1;
}
} // namespace

std::vector<CPreTouchingPair> FindTouchingPairs(const std::vector<CPreGridCircle>& circles, double gap,
                                                const std::function<bool(std::uint64_t)>& skip)
{
    double largestRadius = 0.0;
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = xmin;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted; // (cell key, circle index)
    sorted.reserve(circles.size());
    for (const CPreGridCircle& c : circles)
    {
        if (!TakesPart(c))
            continue;
        largestRadius = std::max(largestRadius, c.Radius);
        xmin = std::min(xmin, c.X - c.Radius);
        ymin = std::min(ymin, c.Y - c.Radius);
    }
    const double cellSize = 2.0 * largestRadius + gap;
    // A gap that is NaN or infinite fails the isfinite test, and a negative gap that eats up the
    // largest diameter fails the last one.
    if (!(largestRadius > 0.0) || !std::isfinite(cellSize) || !(cellSize > 0.0))
        return {};

    for (std::size_t i = 0; i < circles.size(); ++i)
    {
        const CPreGridCircle& c = circles[i];
        if (TakesPart(c))
            sorted.emplace_back(CellKey(CellCoordinate(c.Y, ymin, cellSize), CellCoordinate(c.X, xmin, cellSize)),
                                static_cast<std::uint32_t>(i));
    }
    std::sort(sorted.begin(), sorted.end());

    // Runs of equal keys are the cells; cellStart[c] .. cellStart[c + 1] are cell c's circles.
    std::vector<std::uint32_t> cellStart;
    // Cell keys 5, 5, 9 give the starts 0 and 2; the end marker 3 is appended after the cells are
    // counted, so that cellStart[c + 1] also exists for the last cell.
    for (std::size_t p = 0; p < sorted.size(); ++p)
        if (p == 0 || sorted[p].first != sorted[p - 1].first)
            cellStart.push_back(static_cast<std::uint32_t>(p));
    const std::int64_t cellCount = static_cast<std::int64_t>(cellStart.size());
    cellStart.push_back(static_cast<std::uint32_t>(sorted.size()));
    CellTable table(cellStart.size());
    for (std::int64_t c = 0; c < cellCount; ++c)
        table.Insert(sorted[cellStart[c]].first, static_cast<std::uint32_t>(c));

    // One result list per thread, so that the threads append without a lock.
    std::vector<std::vector<CPreTouchingPair>> found(static_cast<std::size_t>(omp_get_max_threads()));
#pragma omp parallel num_threads(VorexParallel::TeamFor(cellCount, VorexParallel::kMediumItemsPerThread))
    {
        VorexParallel::NoteTeamThatFormed();
        std::vector<CPreTouchingPair>& out = found[static_cast<std::size_t>(omp_get_thread_num())];
        const auto test = [&](std::uint32_t t, std::uint32_t v) {
            const CPreGridCircle& a = circles[t];
            const CPreGridCircle& b = circles[v];
            if (a.Id == b.Id)
                return;
            const double dx = b.X - a.X;
            const double dy = b.Y - a.Y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Radii 1 and 1 with gap 2e-8 pair at distance 2.00000001 but not at 2.00000003. The
            // negated comparison also drops a distance that overflowed to infinity.
            if (distance < kCoincidentDistance || !(distance < a.Radius + b.Radius + gap))
                return;
            const std::uint64_t key = MakeBondKey(a.Id, b.Id);
            // The callback runs last, for pairs that already passed the distance test.
            if (skip && skip(key))
                return;
            out.push_back(a.Id < b.Id ? CPreTouchingPair{t, v, key} : CPreTouchingPair{v, t, key});
        };
#pragma omp for schedule(static)
        for (std::int64_t c = 0; c < cellCount; ++c)
        {
            const std::uint32_t begin = cellStart[c];
            const std::uint32_t end = cellStart[c + 1];
            const std::uint64_t key = sorted[begin].first;
            const std::uint64_t row = key >> 32;
            const std::uint64_t column = key & 0xffffffffULL;
            // These are half of the eight neighbours; the other half find this cell from their
            // side, so no pair is tested twice. Cell (3, 5) looks at (4, 4), but (4, 4) does not
            // look back at (3, 5). Column - 1 cannot underflow because coordinates start at 1.
            const std::int64_t neighbours[4] = {
                table.Find(CellKey(row, column + 1)), table.Find(CellKey(row + 1, column - 1)),
                table.Find(CellKey(row + 1, column)), table.Find(CellKey(row + 1, column + 1))};
            for (std::uint32_t p = begin; p < end; ++p)
            {
                const std::uint32_t t = sorted[p].second;
                for (std::uint32_t q = p + 1; q < end; ++q)
                    test(t, sorted[q].second);
                for (const std::int64_t n : neighbours)
                {
                    if (n < 0)
                        continue;
                    for (std::uint32_t q = cellStart[n]; q < cellStart[n + 1]; ++q)
                        test(t, sorted[q].second);
                }
            }
        }
    }

    std::vector<CPreTouchingPair> pairs;
    std::size_t total = 0;
    for (const auto& part : found)
        total += part.size();
    pairs.reserve(total);
    for (const auto& part : found)
        pairs.insert(pairs.end(), part.begin(), part.end());
    // The lists depend on how cells were shared among threads; sorting by the distinct keys makes
    // the result independent of that.
    std::sort(pairs.begin(), pairs.end(),
              [](const CPreTouchingPair& a, const CPreTouchingPair& b) { return a.Key < b.Key; });
    return pairs;
}
