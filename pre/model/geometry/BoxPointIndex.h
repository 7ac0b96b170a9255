// Which boxes of a list hold a point: a hashed grid over the boxes, so region and container
// searches do not compare every pair of loops.
#pragma once

#include "Geometry2D.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Geometry2D
{

class BoxPointIndex
{
public:
    // margin widens every box on all sides (the arrangement's eps).
    BoxPointIndex(const std::vector<Box2D>& boxes, double margin);

    // Numbers of the boxes that hold p within the margin, ascending. out is overwritten.
    void Query(Point2D p, std::vector<int>& out) const;

private:
    int64_t CellOf(double v) const;
    static uint64_t Key(int64_t cx, int64_t cy);

    std::vector<Box2D> m_boxes;
    double m_margin;
    double m_cellSize = 1.0;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_large; // boxes spanning many cells (or not finite): checked on every query
};

} // namespace Geometry2D
