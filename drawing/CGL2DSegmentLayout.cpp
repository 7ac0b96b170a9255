// Planar vertex layout and bounds of a segment layer.
#include "CGL2DSegmentLayout.h"

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

size_t LayerRecordCount(int floatCount, const float* data, int floatsPerRecord)
{
    // The sign test comes before the casts, because a negative count turned into size_t would
    // become a huge number of records.
    if (data == nullptr || floatCount <= 0 || floatsPerRecord <= 0)
        return 0;
    // Integer division drops an incomplete last record: 13 floats at 6 per record give 2, and the
    // last float is ignored.
    return static_cast<size_t>(floatCount) / static_cast<size_t>(floatsPerRecord);
}

CGL2DSegmentLayout BuildSegmentLayout(int floatCount, const float* data)
{
    CGL2DSegmentLayout layout;
    const size_t n = LayerRecordCount(floatCount, data, kSegmentFloats);
    // Must be set before the offsets are asked for, as both are computed from it. With 2 segments
    // the values start at float 8 and the select flags at 12.
    layout.segmentCount = n;
    if (n == 0)
        return layout;

    layout.planar.resize(8 * n);
    float* positions = layout.planar.data();
    float* values = positions + layout.ValuesOffsetFloats();
    float* selects = positions + layout.SelectsOffsetFloats();
    // Starts as an inverted box, so the first finite coordinate replaces both limits. An axis
    // without a finite coordinate stays inverted.
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (size_t i = 0; i < n; ++i)
    {
        const float* record = data + kSegmentFloats * i;
        for (int k = 0; k < 4; ++k)
            positions[4 * i + k] = record[k];
        values[2 * i] = values[2 * i + 1] = record[4];
        selects[2 * i] = selects[2 * i + 1] = record[5];
        for (int end = 0; end < 2; ++end)
        {
            const double x = record[2 * end];
            const double y = record[2 * end + 1];
            // Each axis is tested on its own: the end point (NaN, 5) still widens the y range.
            if (std::isfinite(x))
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
            if (std::isfinite(y))
            {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    layout.boundsMin = {static_cast<float>(minX), static_cast<float>(minY)};
    layout.boundsMax = {static_cast<float>(maxX), static_cast<float>(maxY)};
    return layout;
}

} // namespace VOREX2DView
