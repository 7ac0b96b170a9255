// IsPointInPolygon: boundary tolerance first, then even-odd crossing count.
#include "IsPointInPolygon.h"

#include <algorithm>
#include <cstddef>

bool IsPointInPolygon(double x, double y, const std::vector<double>& edges, double tolerance)
{
    // Edges shorter than this (squared) are too short to project onto.
    constexpr double kDegenerateSquaredLength = 1e-12;
    // Keeps the crossing abscissa finite for a horizontal edge (which never counts anyway).
    constexpr double kDenominatorGuard = 1e-20;

    const std::size_t edgeCount = edges.size() / 4;
    const double toleranceSquared = tolerance * tolerance;
    bool inside = false;
    for (std::size_t e = 0; e < edgeCount; ++e)
    {
        const double x1 = edges[4 * e];
        const double y1 = edges[4 * e + 1];
        const double x2 = edges[4 * e + 2];
        const double y2 = edges[4 * e + 3];
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        const double lengthSquared = dx * dx + dy * dy;
        if (lengthSquared > kDegenerateSquaredLength)
        {
            const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / lengthSquared, 0.0, 1.0);
            const double px = x1 + t * dx - x;
            const double py = y1 + t * dy - y;
            if (px * px + py * py <= toleranceSquared)
                return true;
        }
        if ((y1 > y) != (y2 > y) && x < (y - y1) * dx / (dy + kDenominatorGuard) + x1)
            inside = !inside;
    }
    return inside;
}
