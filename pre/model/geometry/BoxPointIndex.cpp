// Hashed grid over boxes for point queries.
#include "BoxPointIndex.h"

#include <algorithm>
#include <cmath>

namespace Geometry2D
{

namespace
{
// A box over more cells than this goes to m_large, so one long box cannot flood the map with
// entries.
constexpr int64_t kMaxCellsPerBox = 64;
bool Finite(const Box2D& b)
{
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY) &&
           !b.IsEmpty();
}
} // namespace

BoxPointIndex::BoxPointIndex(const std::vector<Box2D>& boxes, double margin) : m_boxes(boxes), m_margin(margin)
{
    Box2D all;
    double extentSum = 0.0;
    int finiteCount = 0;
    for (const Box2D& b : m_boxes)
    {
        if (!Finite(b))
            continue;
        all.Add({b.minX, b.minY});
        all.Add({b.maxX, b.maxY});
        extentSum += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++finiteCount;
    }
    if (finiteCount > 0)
    {
        const double global = std::max(all.maxX - all.minX, all.maxY - all.minY);
        // Cells are about as large as the average box, but at least 1/2048 of the whole extent and
        // four margins, and never 0. Boxes of side 1 and 3 spread over 100 give max(2, 0.049) = 2.
        m_cellSize = std::max({extentSum / finiteCount, global / 2048.0, 4.0 * margin, 1e-300});
        if (!std::isfinite(m_cellSize))
            m_cellSize = 1e300;
    }
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i)
    {
        const Box2D& b = m_boxes[static_cast<size_t>(i)];
        if (!Finite(b))
        {
            m_large.push_back(i);
            continue;
        }
        // Boxes are entered with their margin, so a query needs to look at one cell only.
        const int64_t x0 = CellOf(b.minX - margin), x1 = CellOf(b.maxX + margin);
        const int64_t y0 = CellOf(b.minY - margin), y1 = CellOf(b.maxY + margin);
        // The two span tests come first and keep the product at 64 * 64 or less, so it cannot
        // overflow.
        if (x1 - x0 >= kMaxCellsPerBox || y1 - y0 >= kMaxCellsPerBox || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox)
        {
            m_large.push_back(i);
            continue;
        }
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy)
                m_cells[Key(cx, cy)].push_back(i);
    }
}

int64_t BoxPointIndex::CellOf(double v) const
{
    const double c = std::floor(v / m_cellSize);
    // The negated test also catches NaN, which goes to cell 0. The halved limits keep the
    // difference of two cell numbers within int64_t.
    if (!(c > -4.0e18))
        return c != c ? 0 : INT64_MIN / 2;
    if (c > 4.0e18)
        return INT64_MAX / 2;
    return static_cast<int64_t>(c);
}

// Different cells may share a key; the products wrap, which is well defined for unsigned numbers.
uint64_t BoxPointIndex::Key(int64_t cx, int64_t cy)
{
    const uint64_t a = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    const uint64_t b = static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    return a ^ (b + 0x165667B19E3779F9ull + (a << 6) + (a >> 2));
}

void BoxPointIndex::Query(Point2D p, std::vector<int>& out) const
{
    out.clear();
    // Every candidate is tested against its real box, since a cell is coarser than its boxes and a
    // shared key brings in strangers.
    const auto holds = [&](int i) {
        const Box2D& b = m_boxes[static_cast<size_t>(i)];
        return !(p.x < b.minX - m_margin || p.x > b.maxX + m_margin || p.y < b.minY - m_margin ||
                 p.y > b.maxY + m_margin);
    };
    const auto it = m_cells.find(Key(CellOf(p.x), CellOf(p.y)));
    if (it != m_cells.end())
        for (int i : it->second)
            if (holds(i))
                out.push_back(i);
    for (int i : m_large)
        if (holds(i))
            out.push_back(i);
    // Colliding keys can list a box twice in one bucket, and the large boxes were appended out of
    // order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace Geometry2D
