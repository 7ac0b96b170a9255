// Fuzz target: the Voronoi generator on arbitrary float sites and boxes (duplicates, clusters,
// sites outside the box, huge and tiny coordinates); it must end, free everything and give
// cells that stay within the box.
#include "VoronoiDiagram.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Geometry2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const float scale = std::ldexp(1.0f, static_cast<int>(data[0] % 64) - 32);
    const bool withBox = data[1] & 1;
    std::vector<VoronoiPoint> pts;
    for (size_t k = 4; k + 4 <= size && pts.size() < 3000; k += 4)
    {
        int16_t x, y;
        std::memcpy(&x, data + k, 2);
        std::memcpy(&y, data + k + 2, 2);
        pts.push_back({x * scale, y * scale});
    }
    const VoronoiRect box{{-1000 * scale, -1000 * scale}, {(1000 + data[2]) * scale, (1000 + data[3]) * scale}};
    VoronoiDiagram d;
    GenerateVoronoiDiagram(static_cast<int>(pts.size()), pts.data(), withBox ? &box : nullptr, nullptr, nullptr,
                           VoronoiAllocDefault, VoronoiFreeDefault, &d);
    const VoronoiSite* sites = VoronoiSites(d);
    const float tol = 1e-3f * (d.max.x - d.min.x + d.max.y - d.min.y);
    for (int i = 0; i < d.numSites; ++i)
        for (const VoronoiCellEdge* e = sites[i].edges; e; e = e->next)
            for (const VoronoiPoint& p : e->pos)
                if (!(p.x >= d.min.x - tol && p.x <= d.max.x + tol && p.y >= d.min.y - tol && p.y <= d.max.y + tol))
                    std::abort();
    FreeVoronoiDiagram(&d);
    return 0;
}
