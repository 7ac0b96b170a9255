// Bounding box and value ranges of a pre-processor disk group.
#include "GL2DSimpleDiskData.h"

#include "GL2DSimpleBox.h"

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

namespace
{

// Reduces a disk group to its box and the extremes of six quantities, and merges such extremes
// across groups. Quantity q has its minimum at place 2q and its maximum at 2q + 1, so speed,
// quantity 2, sits at 4 and 5. The summary and the merge both rely on this even and odd layout.
void Extend(GL2DSimpleValueRange& range, int quantity, float value)
{
    range[2 * quantity] = std::min(range[2 * quantity], value);
    range[2 * quantity + 1] = std::max(range[2 * quantity + 1], value);
}

} // namespace

GL2DSimpleDiskSummary SummarizeSimpleDisks(const float* disks, size_t diskCount)
{
    GL2DSimpleDiskSummary summary;
    GL2DSimpleBox box;
    GL2DSimpleValueRange range;
    // The start values lose to ordinary data, so the first disk sets both ends of each pair.
    for (int i = 0; i < kSimpleValueRangeFloats; ++i)
        range[i] = i % 2 == 0 ? 1e30f : -1e30f;
    for (size_t i = 0; i < diskCount; ++i)
    {
        const float* d = disks + kSimpleDiskFloats * i;
        const float cx = d[0], cy = d[1], r = d[2], vx = d[3], vy = d[4], dx = d[5], dy = d[6];
        // Two opposite corners are enough: centre (10, 20) with radius 3 adds (7, 17) and (13,
        // 23).
        box.Add(cx - r, cy - r);
        box.Add(cx + r, cy + r);
        Extend(range, 0, vx);
        Extend(range, 1, vy);
        Extend(range, 2, std::sqrt(vx * vx + vy * vy));
        Extend(range, 3, dx);
        Extend(range, 4, dy);
        Extend(range, 5, std::sqrt(dx * dx + dy * dy));
    }
    summary.aabbMin = box.min;
    summary.aabbMax = box.max;
    summary.valueRange = range;
    return summary;
}

void MergeSimpleValueRange(const GL2DSimpleValueRange& own, std::vector<float>& range)
{
    // Only missing places are added; entries beyond the twelfth are left untouched.
    for (size_t i = range.size(); i < kSimpleValueRangeFloats; ++i)
        range.push_back(i % 2 == 0 ? 1e30f : -1e30f);
    for (size_t i = 0; i < kSimpleValueRangeFloats; ++i)
        range[i] = i % 2 == 0 ? std::min(range[i], own[i]) : std::max(range[i], own[i]);
}

} // namespace VOREX2DView
