// Hashed grid of tolerance cells for tolerant point lookup.
#include "TolerantPointGrid.h"

#include <cmath>

namespace Geometry2D {

TolerantPointGrid::TolerantPointGrid(double tolerance, bool strictX)
    : m_tolerance(std::isfinite(tolerance) && tolerance > 0 ? tolerance : 0.0),
      m_cellSize(m_tolerance > 0 ? 2.0 * m_tolerance : 1.0), m_strictX(strictX) {}

int64_t TolerantPointGrid::CellOf(double v) const {
    // Far or non-finite coordinates share clamped cells: lookups stay correct (every candidate is
    // compared exactly), only slower.
    const double c = std::floor(v / m_cellSize);
    if (!(c > -4.0e18)) return c != c ? 0 : INT64_MIN / 2;
    if (c > 4.0e18) return INT64_MAX / 2;
    return static_cast<int64_t>(c);
}

uint64_t TolerantPointGrid::Key(int64_t cx, int64_t cy) {
    const uint64_t a = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    const uint64_t b = static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    return a ^ (b + 0x165667B19E3779F9ull + (a << 6) + (a >> 2));
}

bool TolerantPointGrid::Equal(Point2D a, Point2D b) const {
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    const bool xEqual = m_strictX && m_tolerance > 0 ? dx < m_tolerance : dx <= m_tolerance;
    return xEqual && dy <= m_tolerance;
}

// The neighbour cells that can hold a point within the tolerance of v: the cell on the near side
// only (cells are twice the tolerance wide), both when the position in the cell is unclear.
void TolerantPointGrid::NeighbourRange(double v, int64_t cell, int64_t& lo, int64_t& hi) const {
    lo = cell - 1;
    hi = cell + 1;
    const double q = v / m_cellSize;
    if (!(std::fabs(q) < 1e15)) return;
    const double frac = q - std::floor(q);
    if (frac > 0.51) lo = cell;
    if (frac < 0.49) hi = cell;
}

int TolerantPointGrid::Find(Point2D p) const {
    const int64_t cx = CellOf(p.x);
    const int64_t cy = CellOf(p.y);
    int64_t x0, x1, y0, y1;
    NeighbourRange(p.x, cx, x0, x1);
    NeighbourRange(p.y, cy, y0, y1);
    int best = -1;
    for (int64_t i = x0; i <= x1; ++i) {
        for (int64_t j = y0; j <= y1; ++j) {
            const auto it = m_cells.find(Key(i, j));
            if (it == m_cells.end()) continue;
            for (const Entry& e : it->second) {
                if ((best < 0 || e.number < best) && Equal(e.p, p)) best = e.number;
            }
        }
    }
    return best;
}

void TolerantPointGrid::CollectEqual(Point2D p, std::vector<int>& numbers) const {
    const int64_t cx = CellOf(p.x);
    const int64_t cy = CellOf(p.y);
    int64_t x0, x1, y0, y1;
    NeighbourRange(p.x, cx, x0, x1);
    NeighbourRange(p.y, cy, y0, y1);
    for (int64_t i = x0; i <= x1; ++i) {
        for (int64_t j = y0; j <= y1; ++j) {
            const auto it = m_cells.find(Key(i, j));
            if (it == m_cells.end()) continue;
            for (const Entry& e : it->second) {
                if (Equal(e.p, p)) numbers.push_back(e.number);
            }
        }
    }
}

void TolerantPointGrid::Insert(Point2D p, int number) {
    m_cells[Key(CellOf(p.x), CellOf(p.y))].push_back({p, number});
}

int TolerantPointGrid::FindOrInsert(Point2D p, int nextNumber) {
    const int found = Find(p);
    if (found >= 0) return found;
    Insert(p, nextNumber);
    return nextNumber;
}

void TolerantPointGrid::Clear() { m_cells.clear(); }

int& PointIndexMap::operator[](Point2D p) {
    const int number = m_grid.FindOrInsert(p, static_cast<int>(m_values.size()));
    if (number == static_cast<int>(m_values.size())) m_values.push_back(0);
    return m_values[static_cast<size_t>(number)];
}

} // namespace Geometry2D
