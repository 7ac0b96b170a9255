// Finding points equal within a tolerance: a hashed grid of tolerance-sized cells. This replaces
// any ordered container keyed by tolerant comparison, which is not a strict weak order.
#pragma once

#include "Geometry2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Geometry2D
{

// Cells have side 2·tolerance, so two points equal within the tolerance lie in the same or in
// neighbouring cells whatever the rounding of the cell computation; a lookup checks the 3 x 3
// cells around the point (only those on the near side of its own cell). Among several stored points equal to the query, the one entered first
// (smallest number) is found, so results do not depend on hashing order.
class TolerantPointGrid
{
public:
    // strictX: x must differ by less than the tolerance (not at most), as the point order of
    // PointIndexMap has it. A tolerance that is not finite and positive compares exactly.
    explicit TolerantPointGrid(double tolerance, bool strictX = false);

    // Number of the first entered point equal to p within the tolerance, or -1.
    int Find(Point2D p) const;
    // Enters p under number; numbers must be entered in ascending order.
    void Insert(Point2D p, int number);
    // Find, or enter p under nextNumber when there is no equal point; returns the number.
    int FindOrInsert(Point2D p, int nextNumber);
    // Appends the numbers of every stored point equal to p within the tolerance (any order).
    void CollectEqual(Point2D p, std::vector<int>& numbers) const;
    void Clear();
    void Reserve(size_t n);

private:
    struct Entry
    {
        Point2D p;
        int number;
        int next; // next entry of the same cell, -1 at the end
    };
    int64_t CellOf(double v) const;
    // Open-addressing table from cell key to the cell's newest entry (linear probing).
    int Head(uint64_t key) const;
    void SetHead(uint64_t key, int entry);
    void Grow();
    void NeighbourRange(double v, int64_t cell, int64_t& lo, int64_t& hi) const;
    static uint64_t Key(int64_t cx, int64_t cy);
    bool Equal(Point2D a, Point2D b) const;

    double m_tolerance;
    double m_cellSize;
    bool m_strictX;
    std::vector<Entry> m_entries;
    std::vector<uint64_t> m_keys; // slot keys; kEmptyKey marks a free slot
    std::vector<int> m_heads;     // slot values
    size_t m_used = 0;
};

// Map from point to number with the point equality of the partition meshes: x differing by less
// than the tolerance (1e-6 unless given) and y by at most it. operator[] enters a new point with
// value 0.
class PointIndexMap
{
public:
    explicit PointIndexMap(double tolerance = 1e-6) : m_grid(tolerance, true) {}
    int& operator[](Point2D p);
    size_t size() const { return m_values.size(); }
    bool Contains(Point2D p) const { return m_grid.Find(p) >= 0; }

private:
    TolerantPointGrid m_grid;
    std::vector<int> m_values;
};

} // namespace Geometry2D
