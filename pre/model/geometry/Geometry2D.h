// Value types shared by every algorithm of the geometry kernel: points, vectors, boxes, arrangement
// segments with their split points, closed segment lists, the kernel tolerance and VertData areas.
#pragma once

#include <cstdint>
#include <vector>

namespace Geometry2D
{

// Absolute tolerance of every test of the planar arrangement (model units, metres): entry 7 of
// the table of negative powers of ten (0.1, 0.1, 0.01, ..., 1e-14); the precision level is fixed.
double PrecisionTableEntry(int level);
inline constexpr int kPrecisionLevel = 7;
inline constexpr double KernelTolerance = 1e-7;

struct Point2D
{
    double x = 0.0;
    double y = 0.0;

    // Coordinate i (0: x, 1: y). Any other index reports the assertion "(i >= 0 && i < 2)" and
    // gives 0.
    double operator[](int i) const;

    friend Point2D operator+(Point2D a, Point2D b) { return {a.x + b.x, a.y + b.y}; }
    friend Point2D operator-(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }
    friend Point2D operator*(double s, Point2D a) { return {s * a.x, s * a.y}; }
    friend bool operator==(Point2D a, Point2D b) { return a.x == b.x && a.y == b.y; }
};

struct Vector2D
{
    double x = 0.0;
    double y = 0.0;

    // Divides both components by the length; a zero vector stays as it is, a NaN component
    // reports the assertion "(len >= 0)" and leaves the vector unchanged.
    void Normalize();
    double Length() const;
};

inline double Dot(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }
// The 2D cross product a x b = a.x * b.y - a.y * b.x.
inline double Cross(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }
inline Point2D AsPoint(Vector2D v) { return {v.x, v.y}; }

struct Box2D
{
    double minX = 1e30;
    double minY = 1e30;
    double maxX = -1e30;
    double maxY = -1e30;

    static Box2D FromPoints(Point2D a, Point2D b);
    void Add(Point2D p);
    bool IsEmpty() const { return minX > maxX || minY > maxY; }
    // Both box tests of the arrangement: this box lies within other, allowing eps on every side.
    // Overlap allowing the tolerance of the given precision level (entry of the table above).
    bool OverlapsWithTolerance(const Box2D& other, int level) const;
    bool LiesWithin(const Box2D& other, double eps) const
    {
        return minX >= other.minX - eps && minY >= other.minY - eps && other.maxX >= maxX - eps &&
               other.maxY >= maxY - eps;
    }
};

struct SegmentSplitPoint
{
    Point2D position;
    double t = 0.0; // along the segment: 0 at its start, 1 at its end
};

// One segment of a planar arrangement. side: 1 outline segment, -1 ordinary segment, 0 a kind
// that is never intersected with another of kind 0.
struct Segment2D
{
    uint32_t id = 0;
    Point2D start;
    Point2D end;
    int side = -1;
    Vector2D direction; // unit, (0, 0) for a zero-length segment
    Box2D bounds;
    std::vector<SegmentSplitPoint> splits;

    Segment2D() = default;
    Segment2D(Point2D start, Point2D end, uint32_t id, int side);
    void AddSplitPoint(Point2D position, double t) { splits.push_back({position, t}); }
};

// A closed boundary or outline given as loose segments: endpoints 2k and 2k+1 are segment k.
struct SegmentPolygon2D
{
    std::vector<Point2D> endpoints;
    int count = 0; // 0 marks an unusable polygon
    Box2D bounds;

    // Takes over 2n endpoints by exchange. An empty or odd list sets count 0 and changes nothing
    // else (the caller keeps its list).
    void SetSegments(std::vector<Point2D>& points);
};

// Area enclosed by a closed outline given as VertData (x1, y1, x2, y2 per segment): |sum of
// x1*y2 - x2*y1 (each term in single precision)| / 2. A trailing incomplete group is ignored.
double ComputeVertDataArea(const std::vector<float>& vertData);

// Tolerant comparison of two segments given as x1, y1, x2, y2: the first coordinate differing by
// more than the tolerance decides. It is not a strict weak order, so it compares pairs only; it
// never orders a sorted container (equal segments are found through a tolerance grid instead).
struct SegmentKeyLess
{
    double tolerance = 1e-6;
    bool operator()(const double* a, const double* b) const;
};

} // namespace Geometry2D
