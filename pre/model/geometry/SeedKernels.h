// Disk-generation kernels of the enlargement solver: fracture strips, the grid of square cells,
// the box tree over cells, and the seed points drawn inside a region away from fractures.
#pragma once

#include "Geometry2D.h"
#include "PlanarGraph2D.h"

#include <random>
#include <vector>

namespace Geometry2D
{

// A fracture of width w around the segment a-b.
struct OrientedStrip2D
{
    Point2D centre;
    double halfLength = 0.0;
    double halfWidth = 0.0;
    Vector2D direction{1.0, 0.0};
    Vector2D normal{0.0, 1.0};
    double area = 0.0;

    OrientedStrip2D() = default;
    OrientedStrip2D(Point2D a, Point2D b, double width);
};

struct IndexedBox2D
{
    int index = 0; // grid cell number
    Box2D box;
};

// A node of the box tree: a leaf owns items first .. first + count - 1 of the (reordered) array.
struct Box2DTreeNode
{
    Box2DTreeNode* left = nullptr;  // owned
    Box2DTreeNode* right = nullptr; // owned
    int count = 0;
    int first = 0;
    Box2D bounds;

    // Deletes both subtrees, then this node itself when bit 0 of flags is set.
    void DeleteTree(unsigned flags);
};

struct ObstacleSegment
{
    int id = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// a*x + b*y + c = 0 with (a, b) of unit length.
struct Line2D
{
    double a = 1.0, b = 0.0, c = 0.0;
};
Line2D LineThroughTwoPoints(double x1, double y1, double x2, double y2);

// More cells than this are refused (empty list), so a corrupt size cannot exhaust memory.
inline constexpr double kMaxGridCells = 8.0e6;

// Square cells over the bounds, column by column (index = column * rows + row); empty when there
// is no row or column, the size is not finite and positive, or the count passes the cap.
std::vector<Box2D> BuildGridCells(const Box2D& bounds, double size);

// Sets flag i to 1 for each cell whose centre lies strictly inside the polygon and whose four test
// corners lie inside or on it (tolerance 1e-7); other flags are left as they are.
void MarkCellsInsidePolygon(std::vector<int>& flags, const std::vector<Box2D>& cells, double size,
                            const SegmentPolygon2D& polygon);

// Clears the flag of every region that is the inside of one of the strips: a region with a
// fracture edge, an area at most 1.01 times the strip's and its interior point inside the strip.
void MarkFractureStripRegions(std::vector<int>& flags, const std::vector<Region2D>& regions,
                              const std::vector<OrientedStrip2D>& strips);

// The box tree over items first .. last (reordered); null when last < first.
Box2DTreeNode* BuildBox2DTree(std::vector<IndexedBox2D>& items, int first, int last, int leafSize);
void QueryBox2DTree(const Box2D& query, const Line2D& line, const std::vector<IndexedBox2D>& items,
                    const Box2DTreeNode* node, std::vector<int>& hits);

// Up to n seed points inside the outline, in candidate order, away from the obstacle segments.
// radius: on entry the largest disk radius, on return half the cell size used. Returns nothing
// for n < 1, an outline whose bounds have no width or height, or a radius that is not finite and
// positive; the cell shrinking is capped. engine: the caller's engine, or one seeded from the
// random device.
std::vector<Point2D> GenerateRandomSeedPoints(const SegmentPolygon2D& outline,
                                              const std::vector<ObstacleSegment>& obstacles, double& radius, int n,
                                              std::mt19937* engine = nullptr);

} // namespace Geometry2D
