// The kernel's planar arrangement: loose segments split at their crossings, cut into directed
// edges, walked into loops, and classified into regions (outer loop, holes, dangling edges).
//
// Pipeline: add segments, IntersectSegments, BuildEdges, SearchAndClassifyLoops, then BuildRegions
// (polygon import: islands inside holes are not regions) or BuildRegionsByMatchingLoops (filling
// polygon cut by fractures: every outer loop is a region). Every test uses KernelTolerance.
// An arrangement is used by one thread at a time; its OpenMP loops write only their own element.
// Once BuildEdges has run, the segment list must not change (edges point into it).
#pragma once

#include "Geometry2D.h"
#include "TolerantPointGrid.h"

#include <memory>
#include <optional>
#include <vector>

namespace Geometry2D
{

// Loops over fewer elements than this run on the calling thread: forking the pool costs more
// than the work. Results do not depend on it (each iteration writes only its own element).
inline constexpr int kParallelMinimum = 256;

struct Edge2D
{
    int from = -1;
    int to = -1;
    int direction = 1; // +1 along its segment (start to end), -1 against it
    const Segment2D* segment = nullptr;

    Point2D UnitDirection() const { return {direction * segment->direction.x, direction * segment->direction.y}; }
};

struct Loop2D
{
    double area = 0.0; // signed: > 0 counter-clockwise
    Box2D bounds;
    std::vector<Edge2D> edges; // in walking order
};

struct Region2D
{
    double area = 0.0; // outer loop's area plus its holes' (zero or negative) areas
    Box2D bounds;
    std::vector<const Loop2D*> loops; // outer loop first, then its holes
    std::vector<const Edge2D*> danglingEdges;
    const std::vector<Point2D>* points = nullptr;

    // Every loop's edges as outline segments (start of edge i to start of edge i + 1).
    SegmentPolygon2D ToSegmentPolygon() const;
    // A point strictly inside the region: 0.2 of the way along two sides of the first triangle of
    // its triangulation (of its three vertices when it is one triangle). False when the holes
    // cannot be joined or no triangle comes out: the caller skips the region.
    bool InteriorPoint(Point2D& point) const;
};

// What the arrangement dropped, besides its console texts, so callers can warn that regions were
// lost. Counted over the arrangement's lifetime.
struct ArrangementDropCounts
{
    int discardedWalks = 0;    // loop walks ended at a dead end or at the step cap
    int droppedLoops = 0;      // loops with one or two single edges
    int refusedEdgeGroups = 0; // vertex pairs whose overlapping edges yielded no edge
    // Clockwise loops that found no container although another loop encloses them: holes lost to
    // their region. The outside walk of a piece that lies in no other loop is no hole and is not
    // counted.
    int innerLoopsWithoutContainer = 0;
};

// A loop during the search: indices into the edge list it was searched in.
using EdgeLoop = std::vector<int>;

class PlanarGraph2D
{
public:
    PlanarGraph2D();
    // An arrangement whose boundary is the square (-1e10, -1e10)-(1e10, 1e10), given
    // counter-clockwise; in practice this boundary drops nothing.
    static PlanarGraph2D CreateUnbounded();

    // Moving keeps every record where it is (vector buffers move); the regions are re-pointed at
    // the new point list.
    PlanarGraph2D(PlanarGraph2D&& other) noexcept;
    PlanarGraph2D& operator=(PlanarGraph2D&& other) noexcept;
    PlanarGraph2D(const PlanarGraph2D&) = delete;
    PlanarGraph2D& operator=(const PlanarGraph2D&) = delete;

    void AddSegment(const Segment2D& segment) { segments.push_back(segment); }
    void SetBoundary(const SegmentPolygon2D& polygon) { boundary = std::make_unique<SegmentPolygon2D>(polygon); }

    // Records on every segment where others cross or overlap it: interior split points in
    // ascending t (ties by position), then the end point with t = 1.0. Only pairs whose boxes can
    // meet are tested (a sweep over the segments sorted by box).
    void IntersectSegments();
    // The all-pairs form of the pair pass; same split lists, quadratic: a test oracle.
    void IntersectSegmentsAllPairs();
    static void IntersectSegmentPair(Segment2D& a, Segment2D& b);

    void BuildEdges();
    // The edges to keep of a group joining one pair of vertices. refused is set when the group
    // yields no edge although it held edges.
    std::vector<Edge2D> FilterValidEdge(const std::vector<Edge2D>& group);
    // Walks loops over the given edges; each walk takes the sharpest left turn at every vertex and
    // is capped at edges + 1 steps.
    std::vector<EdgeLoop> SearchLoop(const std::vector<Edge2D>& edgeList);
    void ClassificationLoop(const EdgeLoop& loop);
    void SearchAndClassifyLoops();
    void BuildRegions();
    void BuildRegionsByMatchingLoops(bool assignDangling);
    void AssignDanglingEdges();

    const ArrangementDropCounts& DropCounts() const { return m_dropCounts; }
    // The outline of a loop (its edges' from and to points) and of a region (all its loops).
    SegmentPolygon2D LoopOutline(const Loop2D& loop) const;
    SegmentPolygon2D RegionOutline(const Region2D& region) const;

    std::vector<Point2D> points;
    std::vector<Edge2D> edges;
    std::vector<Edge2D> danglingEdges;
    std::vector<Loop2D> outerLoops;
    std::vector<Loop2D> innerLoops;
    std::vector<Region2D> regions;
    std::vector<Segment2D> segments;
    std::unique_ptr<SegmentPolygon2D> boundary;

private:
    void PairPassFinish();
    void FileLoop(const std::vector<Edge2D>& loopEdges);
    int PointNumber(Point2D p);
    // Container of every inner loop (or -1) and, for the twin rule of BuildRegions, its twin;
    // lost marks an inner loop without container that some outer loop encloses all the same.
    void FindContainers(bool matchingTwins, std::vector<int>& container, std::vector<int>& twin,
                        std::vector<char>& lost) const;

    TolerantPointGrid m_pointGrid;
    ArrangementDropCounts m_dropCounts;
};

// Where a point lies against a closed outline, by the arrangement's crossing rule: on it when it
// equals an endpoint within eps or lies within eps of a straddling segment; otherwise inside when
// the segments crossing its height to its right are odd in number.
enum class OutlinePosition
{
    Outside,
    Inside,
    OnOutline
};
OutlinePosition ClassifyPoint(Point2D p, const SegmentPolygon2D& outline, double eps);

} // namespace Geometry2D
