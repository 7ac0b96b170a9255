// Hashed grid of tolerance cells for tolerant point lookup.
#include "TolerantPointGrid.h"

#include <algorithm>
#include <cmath>

namespace Geometry2D
{

// A tolerance that is zero, negative, infinite or NaN becomes 0, and the cell side then falls back
// to 1 because CellOf divides by it. A tolerance of 0.5 gives cells of side 1.
TolerantPointGrid::TolerantPointGrid(double tolerance, bool strictX)
    : m_tolerance(std::isfinite(tolerance) && tolerance > 0 ? tolerance : 0.0),
      m_cellSize(m_tolerance > 0 ? 2.0 * m_tolerance : 1.0), m_strictX(strictX)
{
}

int64_t TolerantPointGrid::CellOf(double v) const
{
    // Far or non-finite coordinates share clamped cells: lookups stay correct (every candidate is
    // compared exactly), only slower.
    const double c = std::floor(v / m_cellSize);
    // The negated comparison lets NaN in here too, and c != c then tells it from minus infinity.
    // Casting a double outside the int64_t range is undefined, hence the clamps before the cast.
    if (!(c > -4.0e18))
        return c != c ? 0 : INT64_MIN / 2;
    if (c > 4.0e18)
        return INT64_MAX / 2;
    return static_cast<int64_t>(c);
}

namespace
{
constexpr uint64_t kEmptyKey = ~0ull;
uint64_t Mix(uint64_t k)
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return k;
}
} // namespace

// Cell keys hash both cell coordinates; two cells sharing a key only cost exact comparisons.
uint64_t TolerantPointGrid::Key(int64_t cx, int64_t cy)
{
    const uint64_t a = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    const uint64_t b = static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    const uint64_t k = a ^ (b + 0x165667B19E3779F9ull + (a << 6) + (a >> 2));
    // kEmptyKey marks a free slot, so a real key must not have that value. It moves to 0, where it
    // may share a chain with another cell.
    return k == kEmptyKey ? 0 : k;
}

int TolerantPointGrid::Head(uint64_t key) const
{
    if (m_keys.empty())
        return -1;
    const size_t mask = m_keys.size() - 1;
    // The probe ends because SetHead keeps at least half of the slots free. The mask acts as a
    // modulo because the table size is a power of two.
    for (size_t slot = Mix(key) & mask;; slot = (slot + 1) & mask)
    {
        if (m_keys[slot] == key)
            return m_heads[slot];
        if (m_keys[slot] == kEmptyKey)
            return -1;
    }
}

void TolerantPointGrid::SetHead(uint64_t key, int entry)
{
    if ((m_used + 1) * 2 > m_keys.size())
        Grow();
    const size_t mask = m_keys.size() - 1;
    for (size_t slot = Mix(key) & mask;; slot = (slot + 1) & mask)
    {
        if (m_keys[slot] == key)
        {
            m_heads[slot] = entry;
            return;
        }
        if (m_keys[slot] == kEmptyKey)
        {
            m_keys[slot] = key;
            m_heads[slot] = entry;
            ++m_used;
            return;
        }
    }
}

void TolerantPointGrid::Grow()
{
    std::vector<uint64_t> oldKeys = std::move(m_keys);
    std::vector<int> oldHeads = std::move(m_heads);
    const size_t capacity = std::max<size_t>(64, oldKeys.size() * 2);
    m_keys.assign(capacity, kEmptyKey);
    m_heads.assign(capacity, -1);
    m_used = 0;
    // A key's slot depends on the table size, so the keys are entered afresh. SetHead counts
    // m_used up again from 0.
    for (size_t i = 0; i < oldKeys.size(); ++i)
        if (oldKeys[i] != kEmptyKey)
            SetHead(oldKeys[i], oldHeads[i]);
}

void TolerantPointGrid::Reserve(size_t n)
{
    m_entries.reserve(n);
    size_t capacity = 64;
    // This size keeps n insertions into an empty grid from calling Grow: n = 32 needs 66 slots and
    // gets 128.
    while (capacity < 2 * n + 2)
        capacity *= 2;
    if (capacity > m_keys.size())
    {
        std::vector<uint64_t> oldKeys = std::move(m_keys);
        std::vector<int> oldHeads = std::move(m_heads);
        m_keys.assign(capacity, kEmptyKey);
        m_heads.assign(capacity, -1);
        m_used = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != kEmptyKey)
                SetHead(oldKeys[i], oldHeads[i]);
    }
}

bool TolerantPointGrid::Equal(Point2D a, Point2D b) const
{
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    // With a tolerance of 0, a strict test would make a point differ from itself, so x then allows
    // equality. A NaN difference fails both tests, so such a point equals nothing.
    const bool xEqual = m_strictX && m_tolerance > 0 ? dx < m_tolerance : dx <= m_tolerance;
    return xEqual && dy <= m_tolerance;
}

// The neighbour cells that can hold a point within the tolerance of v: the cell on the near side
// only (cells are twice the tolerance wide), both when the position in the cell is unclear.
void TolerantPointGrid::NeighbourRange(double v, int64_t cell, int64_t& lo, int64_t& hi) const
{
    lo = cell - 1;
    hi = cell + 1;
    const double q = v / m_cellSize;
    // Beyond this size a double keeps too few fraction bits to place v within its cell, so both
    // neighbours stay in the range; NaN lands here too.
    if (!(std::fabs(q) < 1e15))
        return;
    const double frac = q - std::floor(q);
    // The tolerance is half a cell. With tolerance 0.5, v = 3.7 reaches from 3.2 to 4.2, so cell 2
    // is left out. The span from 0.49 to 0.51 absorbs rounding.
    if (frac > 0.51)
        lo = cell;
    if (frac < 0.49)
        hi = cell;
}

int TolerantPointGrid::Find(Point2D p) const
{
    const int64_t cx = CellOf(p.x);
    const int64_t cy = CellOf(p.y);
    int64_t x0, x1, y0, y1;
    NeighbourRange(p.x, cx, x0, x1);
    NeighbourRange(p.y, cy, y0, y1);
    int best = -1;
    for (int64_t i = x0; i <= x1; ++i)
    {
        for (int64_t j = y0; j <= y1; ++j)
        {
            for (int k = Head(Key(i, j)); k >= 0; k = m_entries[static_cast<size_t>(k)].next)
            {
                const Entry& e = m_entries[static_cast<size_t>(k)];
                // Chains run from the newest entry back and several cells are searched, so the
                // first hit need not have the smallest number.
                if ((best < 0 || e.number < best) && Equal(e.p, p))
                    best = e.number;
            }
        }
    }
    return best;
}

void TolerantPointGrid::CollectEqual(Point2D p, std::vector<int>& numbers) const
{
    const int64_t cx = CellOf(p.x);
    const int64_t cy = CellOf(p.y);
    int64_t x0, x1, y0, y1;
    NeighbourRange(p.x, cx, x0, x1);
    NeighbourRange(p.y, cy, y0, y1);
    for (int64_t i = x0; i <= x1; ++i)
    {
        for (int64_t j = y0; j <= y1; ++j)
        {
            for (int k = Head(Key(i, j)); k >= 0; k = m_entries[static_cast<size_t>(k)].next)
            {
                const Entry& e = m_entries[static_cast<size_t>(k)];
                if (Equal(e.p, p))
                    numbers.push_back(e.number);
            }
        }
    }
}

void TolerantPointGrid::Insert(Point2D p, int number)
{
    const uint64_t key = Key(CellOf(p.x), CellOf(p.y));
    // The entry links to the old chain head, so Head must be read before SetHead replaces it.
    // Indexes as links survive a reallocation of m_entries.
    m_entries.push_back({p, number, Head(key)});
    SetHead(key, static_cast<int>(m_entries.size()) - 1);
}

int TolerantPointGrid::FindOrInsert(Point2D p, int nextNumber)
{
    const int found = Find(p);
    if (found >= 0)
        return found;
    Insert(p, nextNumber);
    return nextNumber;
}

void TolerantPointGrid::Clear()
{
    m_entries.clear();
    m_keys.clear();
    m_heads.clear();
    m_used = 0;
}

int& PointIndexMap::operator[](Point2D p)
{
    const int number = m_grid.FindOrInsert(p, static_cast<int>(m_values.size()));
    if (number == static_cast<int>(m_values.size()))
        m_values.push_back(0);
    // The reference points into m_values and becomes invalid when a later new point makes the
    // vector reallocate.
    return m_values[static_cast<size_t>(number)];
}

} // namespace Geometry2D
