// CPU side of polygon drawing: the outline of a set of triangles (6 floats per triangle:
// x1, y1, x2, y2, x3, y3), made of the edges that belong to exactly one triangle.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace VOREX2DView
{

inline constexpr int kPolygonTriangleFloats = 6;

// Two points are the same corner when their y values are equal and their x values lie
// within 1e-6 of each other (x values closer than 1e-6 in a chain form one group, so the
// relation is a true equivalence). An edge is the unordered pair of its corners; the
// edges used by exactly one triangle are returned as point pairs, smaller corner first
// (by x group, then y), in the order of their corners. Triangles with a non-finite
// coordinate have no outline. May throw std::bad_alloc.
std::vector<glm::vec2> ExtractPolygonOutline(const float* triangles, size_t triangleCount);

} // namespace VOREX2DView
