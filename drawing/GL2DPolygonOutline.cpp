// Outline extraction: corners are keyed by an x group and their exact y, edges sorted by
// their corner keys, and the edges that occur once are kept. Sorting n edges keeps the
// cost at O(n log n); keys of integers and exact floats keep the order strict and weak.
#include "GL2DPolygonOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace VOREX2DView
{

namespace
{

constexpr double kSameXTolerance = 1e-6;

struct CornerKey
{
    size_t xGroup;
    float y;
    bool operator<(const CornerKey& other) const { return std::tie(xGroup, y) < std::tie(other.xGroup, other.y); }
    bool operator==(const CornerKey& other) const { return xGroup == other.xGroup && y == other.y; }
};

struct EdgeEntry
{
    CornerKey first, second;
    glm::vec2 from, to;
};

bool EdgeKeyLess(const EdgeEntry& a, const EdgeEntry& b)
{
    if (a.first == b.first)
        return a.second < b.second;
    return a.first < b.first;
}

bool FiniteTriangle(const float* t)
{
    for (int k = 0; k < kPolygonTriangleFloats; ++k)
    {
        if (!std::isfinite(t[k]))
            return false;
    }
    return true;
}

// Sorted distinct x values and the group of each: a new group starts where the gap to the
// previous value exceeds the tolerance.
struct XGroups
{
    std::vector<float> values;
    std::vector<size_t> groups;

    size_t GroupOf(float x) const
    {
        const auto it = std::lower_bound(values.begin(), values.end(), x);
        return groups[static_cast<size_t>(it - values.begin())];
    }
};

XGroups GroupXValues(const float* triangles, const std::vector<size_t>& kept)
{
    XGroups result;
    result.values.reserve(3 * kept.size());
    for (size_t t : kept)
    {
        for (int corner = 0; corner < 3; ++corner)
            result.values.push_back(triangles[kPolygonTriangleFloats * t + 2 * corner]);
    }
    std::sort(result.values.begin(), result.values.end());
    result.values.erase(std::unique(result.values.begin(), result.values.end()), result.values.end());
    result.groups.resize(result.values.size());
    size_t group = 0;
    for (size_t i = 0; i < result.values.size(); ++i)
    {
        if (i > 0 && double(result.values[i]) - double(result.values[i - 1]) > kSameXTolerance)
            ++group;
        result.groups[i] = group;
    }
    return result;
}

} // namespace

std::vector<glm::vec2> ExtractPolygonOutline(const float* triangles, size_t triangleCount)
{
    if (triangles == nullptr || triangleCount == 0)
        return {};
    std::vector<size_t> kept;
    kept.reserve(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t)
    {
        if (FiniteTriangle(triangles + kPolygonTriangleFloats * t))
            kept.push_back(t);
    }
    const XGroups xGroups = GroupXValues(triangles, kept);

    std::vector<EdgeEntry> edges;
    edges.reserve(3 * kept.size());
    for (size_t t : kept)
    {
        const float* tri = triangles + kPolygonTriangleFloats * t;
        const glm::vec2 corners[3] = {{tri[0], tri[1]}, {tri[2], tri[3]}, {tri[4], tri[5]}};
        for (int k = 0; k < 3; ++k)
        {
            const glm::vec2 a = corners[k];
            const glm::vec2 b = corners[(k + 1) % 3];
            const CornerKey keyA{xGroups.GroupOf(a.x), a.y};
            const CornerKey keyB{xGroups.GroupOf(b.x), b.y};
            if (keyB < keyA)
                edges.push_back({keyB, keyA, b, a});
            else
                edges.push_back({keyA, keyB, a, b});
        }
    }
    // Stable, so that the first triangle's copy of an edge gives its coordinates.
    std::stable_sort(edges.begin(), edges.end(), EdgeKeyLess);

    std::vector<glm::vec2> outline;
    for (size_t i = 0; i < edges.size();)
    {
        size_t end = i + 1;
        while (end < edges.size() && !EdgeKeyLess(edges[i], edges[end]))
            ++end;
        if (end - i == 1)
        {
            outline.push_back(edges[i].from);
            outline.push_back(edges[i].to);
        }
        i = end;
    }
    return outline;
}

} // namespace VOREX2DView
