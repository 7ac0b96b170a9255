// Fuzz target: triangulation, regular packing and seed points on arbitrary outlines, radii,
// modes and obstacles (flat, tiny, huge, self-crossing). Each must end with a bounded result.
#include "PolygonTriangulation.h"
#include "RegularPacking.h"
#include "SeedKernels.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Geometry2D;

namespace
{
// Decodes one outline with up to two holes and feeds it to three kernels in turn. The holes are
// joined and triangulated, then the outer ring alone, as a list of sides, serves as the boundary
// for regular packing and for random seed points among obstacles. The checks cover the form and
// size of the results, not their geometry: whole triples, point ids in range and counts within
// their limits. Once the bytes run out the reader returns zeros, so any input decodes fully.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    double Coord(double scale)
    {
        int16_t v = static_cast<int16_t>(Byte() | (Byte() << 8));
        return v * scale;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    // A power of two from 2^-24 to 2^23, so scaling a 16-bit value is exact and adds no rounding
    // of its own.
    const double scale = std::ldexp(1.0, static_cast<int>(in.Byte() % 48) - 24);
    const int points = 3 + in.Byte() % 60;
    const int holes = in.Byte() % 3;
    std::vector<TriangulationPolygon> polys(1);
    std::vector<double> outline;
    // Ids run on from the outline through the holes, so a valid triangle index lies in [0, next).
    int next = 0;
    for (int i = 0; i < points; ++i)
        polys[0].points.push_back({in.Coord(scale), in.Coord(scale), next++});
    for (int h = 0; h < holes; ++h)
    {
        TriangulationPolygon hole;
        hole.hole = true;
        // The bound is drawn again at each test, which uses up a byte each time; it lies between 3
        // and 8, so a hole gets 3 to 8 points.
        for (int i = 0; i < 3 + in.Byte() % 6; ++i)
            hole.points.push_back({in.Coord(scale), in.Coord(scale), next++});
        polys.push_back(hole);
    }
    std::vector<TriangulationPolygon> joined;
    if (JoinPolygonHoles(polys, joined))
    {
        std::vector<int> tris;
        for (const auto& p : joined)
        {
            TriangulatePolygon(p, tris);
            if (tris.size() % 3 != 0)
                std::abort();
        }
        for (int idx : tris)
            if (idx < 0 || idx >= next)
                std::abort();
    }
    // The index wraps at the last point, so the side back to the first one closes the ring.
    const auto& ring = polys[0].points;
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        outline.insert(outline.end(), {a.x, a.y, b.x, b.y});
    }
    // The size runs from 2^-40 to just under 2^24, and an even sign byte makes it negative, so
    // packing also meets radii below zero.
    const double radius =
        std::ldexp(1.0 + in.Byte() / 256.0, static_cast<int>(in.Byte() % 64) - 40) * ((in.Byte() & 1) ? 1 : -1);
    const int mode = in.Byte() % 7;
    const std::vector<double> disks = GenerateRegularPacking(outline, radius, mode);
    // A disk takes three doubles, hence the division before the comparison with the limit.
    if (disks.size() % 3 != 0 || disks.size() / 3 > kMaxPackingCandidates)
        std::abort();

    std::vector<Point2D> ends;
    for (size_t k = 0; k < outline.size(); k += 4)
    {
        ends.push_back({outline[k], outline[k + 1]});
        ends.push_back({outline[k + 2], outline[k + 3]});
    }
    SegmentPolygon2D polygon;
    polygon.SetSegments(ends);
    std::vector<ObstacleSegment> obstacles;
    // The count is drawn again before each obstacle, giving at most 7; exhausted input draws 0 and
    // ends the loop.
    for (int k = 0; k < in.Byte() % 8; ++k)
        obstacles.push_back({0, in.Coord(scale), in.Coord(scale), in.Coord(scale), in.Coord(scale)});
    // A fixed seed makes a failing input fail again in the same way.
    std::mt19937 engine(1);
    // The seed points get the magnitude only, unlike the packing above.
    double r = std::fabs(radius);
    const int n = in.Byte() * 8;
    const std::vector<Point2D> seeds = GenerateRandomSeedPoints(polygon, obstacles, r, n, &engine);
    if (seeds.size() > static_cast<size_t>(std::max(n, 0)))
        std::abort();
    return 0;
}
