// CPU side of the pre-processor's polygon and mesh drawing: closed loops from a segment
// list, and the fill triangles and edges of a closed geometry or a partition mesh.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace VOREX2DView
{

inline constexpr int kSimplePolygonSegmentFloats = 4;

// One closed loop of a polygon: its corners in boundary order (the start points of its
// segments) and whether it is a hole.
struct GL2DPolygonLoop
{
    std::vector<glm::dvec2> points;
    bool hole = false;
};

// Fills a polygon given as its loops (the outer boundary first, counter-clockwise, then the
// holes, clockwise) with triangles: appends three points per triangle to `triangles` and
// returns false when it fails; triangles appended before a failure are kept. The
// pre-processor's geometry kernel provides it (hole join and ear clipping).
using GL2DPolygonTriangulator =
    std::function<bool(const std::vector<GL2DPolygonLoop>& loops, std::vector<glm::dvec2>& triangles)>;

// What a polygon or mesh object uploads.
struct GL2DSimpleAreaArrays
{
    std::vector<float> triangles; // 6 floats per triangle
    std::vector<float> edges;     // 4 floats per edge
    glm::vec2 aabbMin{0.0f};
    glm::vec2 aabbMax{0.0f};
};

// Closed loops of a segment list (4 floats per segment, each loop's segments consecutive,
// each starting where the previous one ended): a loop closes on the first later segment
// that ends within 1e-6 (in x and in y) of the loop's start; segments after the last
// closed loop are dropped. The first loop is the outer boundary, later loops are holes.
// Each loop is oriented by its signed area: the outer boundary counter-clockwise, holes
// clockwise, whatever direction they were drawn in.
std::vector<GL2DPolygonLoop> ExtractPolygonLoops(const float* segments, size_t segmentCount);

// Polygon: more than 5 floats give the box of all floatCount / 2 points, every whole
// segment as an edge, and the triangles of `triangulate` over the extracted loops (none
// when it is empty, when no loop closes, or for non-finite triangle points).
GL2DSimpleAreaArrays BuildSimplePolygonArrays(int floatCount, const float* segments,
                                              const GL2DPolygonTriangulator& triangulate);

// Mesh: more than 5 floats give the box of all floatCount / 2 points; each cell of k >= 3
// indices is fanned from its first point, and each cell of k >= 1 indices adds its k
// closing edges. A cell with an index outside the points is skipped.
GL2DSimpleAreaArrays BuildSimpleMeshArrays(int floatCount, const float* points,
                                           const std::vector<std::vector<int>>& cells);

} // namespace VOREX2DView
